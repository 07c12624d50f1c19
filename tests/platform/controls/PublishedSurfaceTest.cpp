// SPDX-License-Identifier: MIT
// The published surface of controls and forms: every property a form file may hold is
// written as the file would spell it and read back; a form builds from its stored text held
// in the program; bad form text fails naming what is wrong and leaves nothing behind; and
// the resize, border and context events act where the runtime meets them.
#include "ControlTestEnv.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/ControlTypeInfo.h"
#include "platform/controls/CustomControl.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Font.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Menus.h"

#include <memory>

namespace zrk {

// A form class of an application: handlers bound by name from its stored form.
class TSurfaceForm : public TForm {
    ZRK_CLASS(TSurfaceForm)
public:
    using TForm::TForm;
    // Counters raised by the create and click handlers. The other handlers exist only so the form
    // text can bind them by name.
    int Created = 0, Clicks = 0;
    void FormCreate(TObject*) { ++Created; }
    void FormShow(TObject*) {}
    void FormDestroy(TObject*) {}
    void FormClose(TObject*, TCloseAction&) {}
    void FormCloseQuery(TObject*, bool&) {}
    void OkClick(TObject*) { ++Clicks; }
    void OkCanResize(TObject*, int&, int&, bool&) {}
    void OkContextPopup(TObject*, TPoint, bool&) {}
    void OkDragOver(TObject*, TObject*, int, int, TDragState, bool&) {}
    void OkEndDrag(TObject*, TObject*, int, int) {}
};
// Publishes each handler under its name, which lets form text such as "OnClick = OkClick" resolve
// to the method.
ZRK_CLASS_IMPL_PUBLISHED(TSurfaceForm, TForm, &ComponentFactory<TSurfaceForm>) {
    P.Method<&TSurfaceForm::FormCreate>(u"FormCreate");
    P.Method<&TSurfaceForm::FormShow>(u"FormShow");
    P.Method<&TSurfaceForm::FormDestroy>(u"FormDestroy");
    P.Method<&TSurfaceForm::FormClose>(u"FormClose");
    P.Method<&TSurfaceForm::FormCloseQuery>(u"FormCloseQuery");
    P.Method<&TSurfaceForm::OkClick>(u"OkClick");
    P.Method<&TSurfaceForm::OkCanResize>(u"OkCanResize");
    P.Method<&TSurfaceForm::OkContextPopup>(u"OkContextPopup");
    P.Method<&TSurfaceForm::OkDragOver>(u"OkDragOver");
    P.Method<&TSurfaceForm::OkEndDrag>(u"OkEndDrag");
}

// A custom control that accepts child controls, so Ok can be parented into it, both in code and
// when read from form text.
class TSurfaceBox : public TCustomControl {
    ZRK_CLASS(TSurfaceBox)
public:
    explicit TSurfaceBox(TComponent* owner) : TCustomControl(owner) {
        FControlStyle.Include(TControlStyleFlag::csAcceptsControls);
    }
};
ZRK_CLASS_IMPL(TSurfaceBox, TCustomControl, &ComponentFactory<TSurfaceBox>)

} // namespace zrk

using namespace zrk;
using namespace zrk::test;

namespace {

struct PublishedSurface : ControlEnv {
    void SetUp() override {
        ControlEnv::SetUp();
        // The reader finds classes by name, so every class the form text names must be registered
        // first.
        RegisterClasses({&TSurfaceForm::StaticClass(), &TButton::StaticClass(), &TSurfaceBox::StaticClass(),
                         &TPopupMenu::StaticClass()});
    }
    static bool Has(const std::string& text, const char* part) {
        return text.find(part) != std::string::npos;
    }
};

// Builds a form where every property under test differs from its starting value. The menu, box and
// button are given the form as owner, and the handlers are bound to the form itself.
std::unique_ptr<TSurfaceForm> MakeSurfaceForm() {
    auto form = std::make_unique<TSurfaceForm>(nullptr);
    form->SetName(u"Main");
    auto* menu = new TPopupMenu(form.get());
    menu->SetName(u"Menu");
    auto* box = new TSurfaceBox(form.get());
    box->SetName(u"Box");
    box->SetParent(form.get());
    box->SetBounds(0, 0, 200, 100);
    box->SetBorderWidth(6);
    auto* ok = new TButton(form.get());
    ok->SetName(u"Ok");
    ok->SetParent(box);
    ok->SetBounds(10, 10, 80, 25);
    ok->SetAnchors(TAnchors{TAnchorKind::akLeft, TAnchorKind::akRight, TAnchorKind::akBottom});
    ok->Constraints()->SetMinWidth(40);
    ok->Constraints()->SetMaxHeight(60);
    ok->SetCursor(crHandPoint);
    ok->SetDragCursor(crNoDrop);
    ok->SetDragMode(TDragMode::dmAutomatic);
    ok->SetDragKind(TDragKind::dkDock);
    ok->SetCtl3D(false);
    ok->SetBiDiMode(TBiDiMode::bdRightToLeft);
    ok->SetImeMode(TImeMode::imClose);
    ok->SetImeName(u"Pinyin");
    ok->SetPopupMenu(menu);
    ok->SetStyleElements(TStyleElements{TStyleElement::seFont});
    ok->SetTag(7);
    ok->OnClick = TNotifyEvent(form.get(), &TSurfaceForm::OkClick);
    ok->OnCanResize = TCanResizeEvent(form.get(), &TSurfaceForm::OkCanResize);
    ok->OnContextPopup = TContextPopupEvent(form.get(), &TSurfaceForm::OkContextPopup);
    ok->OnDragOver = TDragOverEvent(form.get(), &TSurfaceForm::OkDragOver);
    ok->OnEndDrag = TEndDragEvent(form.get(), &TSurfaceForm::OkEndDrag);
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    form->SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biHelp});
    form->SetClientSize(400, 300);
    form->SetPosition(TPosition::poOwnerFormCenter);
    form->SetKeyPreview(true);
    form->Font()->SetName(u"Arial");
    form->SetActiveControl(ok);
    form->OnCreate = TNotifyEvent(form.get(), &TSurfaceForm::FormCreate);
    form->OnShow = TNotifyEvent(form.get(), &TSurfaceForm::FormShow);
    form->OnDestroy = TNotifyEvent(form.get(), &TSurfaceForm::FormDestroy);
    form->OnClose = TCloseEvent(form.get(), &TSurfaceForm::FormClose);
    form->OnCloseQuery = TCloseQueryEvent(form.get(), &TSurfaceForm::FormCloseQuery);
    return form;
}

// Checks every value MakeSurfaceForm sets. The asserts stop early if a named component is missing.
// Cursors compare as the numbers the reader yields for crHandPoint and crNoDrop.
void ExpectSurface(TSurfaceForm* form) {
    auto* ok = dynamic_cast<TButton*>(form->FindComponent(u"Ok"));
    auto* box = dynamic_cast<TSurfaceBox*>(form->FindComponent(u"Box"));
    auto* menu = form->FindComponent(u"Menu");
    ASSERT_TRUE(ok && box && menu);
    EXPECT_EQ(box->BorderWidth(), 6);
    EXPECT_EQ(ok->Anchors(), (TAnchors{TAnchorKind::akLeft, TAnchorKind::akRight, TAnchorKind::akBottom}));
    EXPECT_EQ(ok->Constraints()->MinWidth(), 40);
    EXPECT_EQ(ok->Constraints()->MaxHeight(), 60);
    EXPECT_EQ(ok->Cursor(), -21);
    EXPECT_EQ(ok->DragCursor(), -13);
    EXPECT_EQ(ok->DragMode(), TDragMode::dmAutomatic);
    EXPECT_EQ(ok->DragKind(), TDragKind::dkDock);
    EXPECT_FALSE(ok->Ctl3D());
    EXPECT_FALSE(ok->ParentCtl3D());
    EXPECT_EQ(ok->BiDiMode(), TBiDiMode::bdRightToLeft);
    EXPECT_EQ(ok->ImeMode(), TImeMode::imClose);
    EXPECT_EQ(ok->ImeName(), u"Pinyin");
    EXPECT_EQ(ok->PopupMenu(), menu);
    EXPECT_EQ(ok->StyleElements(), TStyleElements{TStyleElement::seFont});
    EXPECT_EQ(ok->Tag(), 7);
    EXPECT_TRUE(ok->OnClick && ok->OnCanResize && ok->OnContextPopup && ok->OnDragOver && ok->OnEndDrag);
    EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsDialog);
    EXPECT_EQ(form->BorderIcons(), (TBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biHelp}));
    EXPECT_EQ(form->ClientWidth(), 400);
    EXPECT_EQ(form->ClientHeight(), 300);
    EXPECT_EQ(form->Position(), TPosition::poOwnerFormCenter);
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->Font()->Name(), u"Arial");
    EXPECT_EQ(form->ActiveControl(), ok);
    EXPECT_TRUE(form->OnCreate && form->OnShow && form->OnDestroy && form->OnClose && form->OnCloseQuery);
}

TEST_F(PublishedSurface, EveryNewPropertyIsWrittenReadBackAndWrittenAlike) {
    auto form = MakeSurfaceForm();
    ExpectSurface(form.get());
    std::string text = WriteFormText(form.get());
    for (const char* part : {"BorderWidth = 6",
                             "Anchors = [akLeft, akRight, akBottom]",
                             "Constraints.MaxHeight = 60",
                             "Constraints.MinWidth = 40",
                             "Cursor = crHandPoint",
                             "DragCursor = crNoDrop",
                             "DragMode = dmAutomatic",
                             "DragKind = dkDock",
                             "Ctl3D = False",
                             "ParentCtl3D = False",
                             "BiDiMode = bdRightToLeft",
                             "ImeMode = imClose",
                             "ImeName = 'Pinyin'",
                             "PopupMenu = Menu",
                             "StyleElements = [seFont]",
                             "Tag = 7",
                             "OnClick = OkClick",
                             "OnCanResize = OkCanResize",
                             "OnContextPopup = OkContextPopup",
                             "OnDragOver = OkDragOver",
                             "OnEndDrag = OkEndDrag",
                             "ActiveControl = Ok",
                             "BorderIcons = [biSystemMenu, biHelp]",
                             "BorderStyle = bsDialog",
                             "ClientHeight = 300",
                             "ClientWidth = 400",
                             "KeyPreview = True",
                             "Position = poOwnerFormCenter",
                             "Font.Name = 'Arial'",
                             "OnCreate = FormCreate",
                             "OnShow = FormShow",
                             "OnDestroy = FormDestroy",
                             "OnClose = FormClose",
                             "OnCloseQuery = FormCloseQuery"})
        EXPECT_TRUE(Has(text, part)) << part << " missing from\n" << text;
    // Starting values stay out, and a form stores its client size rather than its outer one.
    for (const char* part : {"DragKind = dkDrag", "ImeMode = imDontCare", "StyleElements = [seFont, seClient",
                             "Cursor = crDefault", "\n  Width = ", "\n  Height = "})
        EXPECT_FALSE(Has(text, part)) << part << " written in\n" << text;

    auto fromText = std::make_unique<TSurfaceForm>(nullptr);
    // Reading the text into a fresh form, and also the binary stream, must reproduce the same
    // text, so both paths round-trip byte for byte.
    ReadForm(text, fromText.get());
    ExpectSurface(fromText.get());
    EXPECT_EQ(WriteFormText(fromText.get()), text);

    auto fromBinary = std::make_unique<TSurfaceForm>(nullptr);
    ReadForm(WriteFormBinary(form.get()), fromBinary.get());
    ExpectSurface(fromBinary.get());
    EXPECT_EQ(WriteFormText(fromBinary.get()), text);
}

// A cursor may be read as a name, a negative number or a positive number. Writing maps -21 back to
// crHandPoint but leaves 5 as a number.
TEST_F(PublishedSurface, CursorsReadAsIdentifiersOrNumbers) {
    auto form = std::make_unique<TSurfaceForm>(nullptr);
    ReadForm("object Main: TSurfaceForm\n"
             "  object A: TButton\n    Cursor = crIBeam\n  end\n"
             "  object B: TButton\n    Cursor = -21\n  end\n"
             "  object C: TButton\n    Cursor = 5\n  end\n"
             "end\n",
             form.get());
    EXPECT_EQ(static_cast<TControl*>(form->FindComponent(u"A"))->Cursor(), -4);
    EXPECT_EQ(static_cast<TControl*>(form->FindComponent(u"B"))->Cursor(), -21);
    EXPECT_EQ(static_cast<TControl*>(form->FindComponent(u"C"))->Cursor(), 5);
    std::string text = WriteFormText(form.get());
    EXPECT_TRUE(Has(text, "Cursor = crIBeam"));
    EXPECT_TRUE(Has(text, "Cursor = crHandPoint"));
    EXPECT_TRUE(Has(text, "Cursor = 5")); // a user cursor has no name
}

// The program's main form, stored as text inside the program.
const char kEmbeddedForm[] = R"(object Main: TSurfaceForm
  BorderStyle = bsSingle
  Caption = 'Embedded'
  ClientHeight = 120
  ClientWidth = 240
  Position = poScreenCenter
  OnCreate = FormCreate
  object Ok: TButton
    Left = 8
    Top = 8
    Caption = 'OK'
    OnClick = OkClick
  end
end
)";

TEST_F(PublishedSurface, StoredTextBuildsTheForm) {
    // Builds and loads the form from the embedded text. OnCreate is bound by name and must run
    // exactly once.
    std::unique_ptr<TSurfaceForm> form(CreateFormFromData<TSurfaceForm>(nullptr, kEmbeddedForm));
    EXPECT_EQ(form->Name(), u"Main");
    EXPECT_EQ(form->Caption(), u"Embedded");
    EXPECT_EQ(form->ClientWidth(), 240);
    EXPECT_EQ(form->ClientHeight(), 120);
    EXPECT_EQ(form->Position(), TPosition::poScreenCenter);
    EXPECT_EQ(form->Created, 1) << "OnCreate runs once, after loading";
    auto* ok = dynamic_cast<TButton*>(form->FindComponent(u"Ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Parent(), form.get());
    EXPECT_EQ(ok->Caption(), u"OK");
    ok->Click();
    EXPECT_EQ(form->Clicks, 1);
}

// A bad form text, paired with a substring its error message must contain.
struct BadForm {
    const char* Text;
    const char* Named; // what the error names
};

class BadFormText : public PublishedSurface, public ::testing::WithParamInterface<BadForm> {};

// Either reader error type is accepted. The form count taken before must be unchanged afterwards,
// so a partly read form may not stay registered.
TEST_P(BadFormText, FailsNamingItAndLeavesNothing) {
    int forms = Screen().FormCount();
    std::string message;
    try {
        // Deleting the result keeps a wrongly successful read from leaking before the failure is
        // recorded.
        delete CreateFormFromData<TSurfaceForm>(nullptr, GetParam().Text);
        ADD_FAILURE() << "read without error";
    } catch (const EReadError& e) {
        message = ToUtf8(e.Message());
    } catch (const EFilerError& e) {
        message = ToUtf8(e.Message());
    }
    EXPECT_NE(message.find(GetParam().Named), std::string::npos) << message;
    EXPECT_EQ(Screen().FormCount(), forms) << "the half-read form is freed";
}

// Cases: an unknown property on a child, an unknown property after a valid one on the form, an
// unknown class after a valid child, and an unknown enum identifier.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadFormText,
    ::testing::Values(
        BadForm{"object Main: TSurfaceForm\n  object Ok: TButton\n    Colour = clRed\n  end\nend\n",
                "Colour"},
        BadForm{"object Main: TSurfaceForm\n  ClientWidth = 100\n  Shade = 3\nend\n", "Shade"},
        BadForm{"object Main: TSurfaceForm\n  object Ok: TButton\n  end\n"
                "  object Odd: TNoSuchWidget\n  end\nend\n",
                "TNoSuchWidget"},
        BadForm{"object Main: TSurfaceForm\n  object Ok: TButton\n    DragMode = dmSometimes\n"
                "  end\nend\n",
                "dmSometimes"}));

TEST_F(PublishedSurface, ConstraintsAndResizeEventsLimitTheSize) {
    std::unique_ptr<TForm> form(MakeForm());
    auto* box = new TSurfaceBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(0, 0, 100, 50);
    box->Constraints()->SetMaxWidth(60);
    // Setting a max width on a box 100 wide clamps it to 60 right away. Raising the min width
    // later lifts a width of 20 to 30.
    EXPECT_EQ(box->Width(), 60) << "a new limit applies at once";
    box->SetWidth(20);
    box->Constraints()->SetMinWidth(30);
    EXPECT_EQ(box->Width(), 30);

    struct Handlers : TObject {
        // Allows only widths up to 45, so 50 is refused and 40 is taken. The constrained handler
        // caps the height at 35, so asking for 80 gives 35.
        void CanResize(TObject*, int& w, int&, bool& resize) { resize = w <= 45; }
        void Constrained(TObject*, int&, int&, int&, int& maxH) { maxH = 35; }
    } h;
    box->OnCanResize = TCanResizeEvent(&h, &Handlers::CanResize);
    box->SetWidth(50);
    EXPECT_EQ(box->Width(), 30) << "OnCanResize refused";
    box->SetWidth(40);
    EXPECT_EQ(box->Width(), 40);
    box->OnConstrainedResize = TConstrainedResizeEvent(&h, &Handlers::Constrained);
    box->SetHeight(80);
    EXPECT_EQ(box->Height(), 35);
}

TEST_F(PublishedSurface, BorderWidthKeepsAlignedChildrenInside) {
    std::unique_ptr<TForm> form(MakeForm());
    auto* box = new TSurfaceBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(0, 0, 100, 60);
    auto* inner = new TSurfaceBox(form.get());
    inner->SetParent(box);
    inner->SetAlign(TAlign::alClient);
    // An alClient child fills all 100x60 until the border width of 5 insets it on each side,
    // giving (5,5) to (95,55).
    EXPECT_EQ(inner->BoundsRect(), Rect(0, 0, 100, 60));
    box->SetBorderWidth(5);
    EXPECT_EQ(inner->BoundsRect(), Rect(5, 5, 95, 55));
}

TEST_F(PublishedSurface, ContextPopupAnswersFirstWithTheClientPoint) {
    std::unique_ptr<TForm> form(MakeForm());
    form->Show();
    auto* box = new TSurfaceBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(10, 20, 100, 60);
    struct Handler : TObject {
        std::vector<TPoint> Points;
        bool Handle = true;
        void Popup(TObject*, TPoint p, bool& handled) {
            Points.push_back(p);
            handled = Handle;
        }
    } h;
    box->OnContextPopup = TContextPopupEvent(&h, &Handler::Popup);
    // The form's client area is at screen (100, 100): the box's (3, 4) is (113, 124).
    EXPECT_EQ(box->Perform(WM_CONTEXTMENU, box->Handle(), MakeLParam(113, 124)), 1);
    // The (-1,-1) point reaches the handler unchanged rather than converted.
    EXPECT_EQ(box->Perform(WM_CONTEXTMENU, box->Handle(), MakeLParam(-1, -1)), 1);
    h.Handle = false;
    // With the handler declining and no popup menu, the result is 0. The handler was still called,
    // which makes three recorded points.
    EXPECT_EQ(box->Perform(WM_CONTEXTMENU, box->Handle(), MakeLParam(113, 124)), 0)
        << "no menu to fall back on";
    ASSERT_EQ(h.Points.size(), 3u);
    EXPECT_EQ(h.Points[0], (TPoint{3, 4}));
    EXPECT_EQ(h.Points[1], (TPoint{-1, -1}));
}

} // namespace

namespace {

// Properties carry their declared type names, which property editors and stores dispatch on.
struct DeclaredType {
    // Pairs a class getter and a property name with the type name that property must declare.
    const TMetaClass& (*Class)();
    const char16_t* Property;
    const char16_t* TypeName;
};

TEST(PublishedTypes, PropertiesCarryTheirDeclaredTypeNames) {
    const DeclaredType cases[] = {
        {&TButton::StaticClass, u"Cursor", u"TCursor"},
        {&TButton::StaticClass, u"DragCursor", u"TCursor"},
        {&TButton::StaticClass, u"Anchors", u"TAnchors"},
        {&TButton::StaticClass, u"Align", u"TAlign"},
        {&TButton::StaticClass, u"BiDiMode", u"TBiDiMode"},
        {&TButton::StaticClass, u"Constraints", u"TSizeConstraints"},
        {&TButton::StaticClass, u"ImeMode", u"TImeMode"},
        {&TButton::StaticClass, u"ImeName", u"TImeName"},
        {&TButton::StaticClass, u"StyleElements", u"TStyleElements"},
        {&TButton::StaticClass, u"OnContextPopup", u"TContextPopupEvent"},
        {&TButton::StaticClass, u"OnMouseActivate", u"TMouseActivateEvent"},
        {&TButton::StaticClass, u"OnEndDrag", u"TEndDragEvent"},
        {&TButton::StaticClass, u"OnDragDrop", u"TDragDropEvent"},
        {&TForm::StaticClass, u"BorderStyle", u"TFormBorderStyle"},
        {&TForm::StaticClass, u"BorderIcons", u"TBorderIcons"},
        {&TForm::StaticClass, u"Position", u"TPosition"},
        {&TForm::StaticClass, u"OnCloseQuery", u"TCloseQueryEvent"},
    };
    for (const auto& c : cases) {
        // Each property must exist on the class, and its type must carry the expected name.
        const TPropInfo* p = GetPropInfo(c.Class(), c.Property);
        ASSERT_NE(p, nullptr) << ToUtf8(c.Property);
        EXPECT_EQ(p->Type->Name, c.TypeName) << ToUtf8(c.Property);
    }
    // The enumerations the family's controls publish, by their names.
    EXPECT_EQ(GetEnumName(LeftRightType(), 1), u"taRightJustify");
    // Ordinal 2 is outside TLeftRight, so its name comes back empty.
    EXPECT_EQ(GetEnumName(LeftRightType(), 2), u"") << "TLeftRight stops before taCenter";
    EXPECT_EQ(GetEnumValue(CheckBoxStateType(), u"cbGrayed"), 2);
    EXPECT_EQ(GetEnumValue(EditCharCaseType(), u"ecLowerCase"), 2);
    EXPECT_EQ(GetEnumValue(LabelPositionType(), u"lpRight"), 3);
    EXPECT_EQ(GetEnumValue(ScrollStyleType(), u"ssBoth"), 3);
    EXPECT_EQ(GetEnumValue(BorderStyleType(), u"bsSingle"), 1);
    EXPECT_EQ(GetEnumValue(ImeModeType(), u"imHanguel"), 11);
    // The set's bits sit at the members' ordinals, 2 and 11.
    EXPECT_EQ(StringToSet(HitTestsType(), u"[htNowhere, htToRight]"), (1u << 2) | (1u << 11));
}

} // namespace
