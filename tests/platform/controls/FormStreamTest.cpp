// SPDX-License-Identifier: MIT
// Controls written to and read from form streams: positions, captions, state, colours and
// tab order survive; values at their class defaults stay out of the stream.
#include "ControlTestEnv.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/controls/CustomControl.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

#include <memory>

namespace zrk {

// A plain windowed container that streams can create.
class TBox : public TCustomControl {
    // Together with ZRK_CLASS_IMPL below, which gives TCustomControl as the base and
    // ComponentFactory<TBox> as the factory, this lets the reader build a TBox from the name
    // "TBox" once SetUp registers it.
    ZRK_CLASS(TBox)
public:
    explicit TBox(TComponent* owner) : TCustomControl(owner) {
        // Marks the box as accepting child controls; the tests place Inner inside it.
        FControlStyle.Include(TControlStyleFlag::csAcceptsControls);
    }
};
ZRK_CLASS_IMPL(TBox, TCustomControl, &ComponentFactory<TBox>)

} // namespace zrk

using namespace zrk;
using namespace zrk::test;

namespace {

struct FormStreams : ControlEnv {
    void SetUp() override {
        ControlEnv::SetUp();
        // Every class named in the streams below must be registered, or ReadForm cannot create it.
        RegisterClasses(
            {&TForm::StaticClass(), &TLabel::StaticClass(), &TButton::StaticClass(), &TBox::StaticClass()});
    }
    // Creates T owned by form, then names it before parenting it, so a caption that follows the
    // name is already set when the control joins its parent.
    template <class T> static T* Add(TForm* form, TWinControl* parent, const char16_t* name) {
        auto* c = new T(form);
        c->SetName(name);
        c->SetParent(parent);
        return c;
    }
    // Substring check used to look for single property lines in written text.
    static bool Has(const std::string& text, const char* part) {
        return text.find(part) != std::string::npos;
    }
};

// Builds a form whose controls leave many defaults: the reader must restore every value.
std::unique_ptr<TForm> MakeOrderForm() {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName(u"Main");
    form->SetCaption(u"Order entry");
    form->SetBounds(30, 40, 400, 300);
    // Children that keep ParentShowHint take this flag; ExpectSameAsMade checks that ok's ShowHint
    // is true.
    form->SetShowHint(true);
    form->SetColor(clWindow);

    auto* title = FormStreams::Add<TLabel>(form.get(), form.get(), u"Title");
    // With AutoSize off, the 120 by 30 bounds set next are kept instead of being remeasured from
    // the caption.
    title->SetAutoSize(false);
    title->SetWordWrap(true);
    title->SetBounds(8, 6, 120, 30);
    title->SetCaption(u"Na&me of the order");
    // An own colour clears the label's ParentColor, so the reader must not replace it with the
    // form's clWindow.
    title->SetColor(clRed);

    auto* ok = FormStreams::Add<TButton>(form.get(), form.get(), u"Ok");
    ok->SetCaption(u"&OK");
    ok->SetDefault(true);
    // The stream writes this as "ModalResult = 1", as the round-trip test checks.
    ok->SetModalResult(mrOk);
    ok->SetBounds(220, 260, 80, 26);
    ok->SetHint(u"Saves the order");

    auto* box = FormStreams::Add<TBox>(form.get(), form.get(), u"Box");
    box->SetBounds(8, 50, 300, 150);
    box->SetColor(clYellow);

    auto* no = FormStreams::Add<TButton>(form.get(), form.get(), u"No");
    no->SetCaption(u"Cancel");
    no->SetCancel(true);
    // Not at its default, so "Enabled = False" must appear in the stream.
    no->SetEnabled(false);
    no->SetBounds(310, 260, 80, 26);

    auto* inner = FormStreams::Add<TButton>(form.get(), box, u"Inner");
    inner->SetBounds(12, 14, 60, 22);
    inner->SetVisible(false);
    inner->SetTabStop(false);
    inner->SetShowHint(false); // leaves ParentShowHint
    inner->SetCursor(crHandPoint);
    // A non-zero HelpContext is written; zero stays out, as the defaults test checks.
    inner->SetHelpContext(42);

    // Tab order against creation order, so a reader that places each child as it arrives
    // cannot get it right.
    no->SetTabOrder(0);
    // Creation order was ok, box, no; the tab order is the reverse, no 0, box 1, ok 2.
    box->SetTabOrder(1);
    ok->SetTabOrder(2);
    return form;
}

// Checks every value MakeOrderForm set, so it serves for the built form and for forms read from
// text or binary.
void ExpectSameAsMade(TForm* f) {
    EXPECT_EQ(f->Caption(), u"Order entry");
    EXPECT_EQ(f->BoundsRect(), Bounds(30, 40, 400, 300));
    EXPECT_EQ(f->Color(), clWindow);
    EXPECT_TRUE(f->ShowHint());
    // The form was never shown, and reading it back must not make it visible.
    EXPECT_FALSE(f->Visible());

    auto* title = dynamic_cast<TLabel*>(f->FindComponent(u"Title"));
    auto* ok = dynamic_cast<TButton*>(f->FindComponent(u"Ok"));
    auto* box = dynamic_cast<TBox*>(f->FindComponent(u"Box"));
    auto* no = dynamic_cast<TButton*>(f->FindComponent(u"No"));
    auto* inner = dynamic_cast<TButton*>(f->FindComponent(u"Inner"));
    // A failed ASSERT leaves only this helper; the caller's own checks after the call still run.
    ASSERT_TRUE(title && ok && box && no && inner);

    EXPECT_EQ(title->Parent(), f);
    EXPECT_EQ(title->Caption(), u"Na&me of the order");
    EXPECT_EQ(title->BoundsRect(), Bounds(8, 6, 120, 30)) << "AutoSize off keeps the streamed size";
    EXPECT_FALSE(title->AutoSize());
    EXPECT_TRUE(title->WordWrap());
    EXPECT_EQ(title->Color(), clRed) << "an own colour is not replaced by the parent's";
    EXPECT_FALSE(title->ParentColor());

    EXPECT_EQ(ok->Caption(), u"&OK");
    EXPECT_TRUE(ok->Default());
    EXPECT_FALSE(ok->Cancel());
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_EQ(ok->BoundsRect(), Bounds(220, 260, 80, 26));
    EXPECT_EQ(ok->Hint(), u"Saves the order");
    // ok never set ShowHint; it inherits true from the form through ParentShowHint.
    EXPECT_TRUE(ok->ShowHint()) << "taken from the form";
    // The button's class colour, which the writer leaves out and the reader must restore.
    EXPECT_EQ(ok->Color(), clBtnFace);

    EXPECT_EQ(box->BoundsRect(), Bounds(8, 50, 300, 150));
    EXPECT_EQ(box->Color(), clYellow);

    EXPECT_EQ(no->Caption(), u"Cancel");
    EXPECT_TRUE(no->Cancel());
    EXPECT_FALSE(no->Enabled());

    EXPECT_EQ(inner->Parent(), box);
    EXPECT_EQ(inner->BoundsRect(), Bounds(12, 14, 60, 22));
    EXPECT_FALSE(inner->Visible());
    EXPECT_FALSE(inner->TabStop());
    EXPECT_TRUE(ok->TabStop());
    EXPECT_FALSE(inner->ParentShowHint());
    // Without a written "ShowHint = False", Inner would inherit the form's true again on reading.
    EXPECT_FALSE(inner->ShowHint()) << "written although false: the form's flag must not come back";
    EXPECT_EQ(inner->Cursor(), crHandPoint);
    EXPECT_EQ(inner->HelpContext(), 42);

    EXPECT_EQ(no->TabOrder(), 0);
    EXPECT_EQ(box->TabOrder(), 1);
    EXPECT_EQ(ok->TabOrder(), 2);
    // Inner is the only child of box, so its tab order there is 0.
    EXPECT_EQ(inner->TabOrder(), 0);
}

TEST_F(FormStreams, ControlsRoundTripThroughTextAndBinaryForms) {
    auto form = MakeOrderForm();
    ExpectSameAsMade(form.get());
    std::string text = WriteFormText(form.get());
    // Each substring is a value MakeOrderForm moved away from its default, so each must appear in
    // the text.
    for (const char* part : {"Caption = '&OK'", "Default = True", "ModalResult = 1", "Color = clRed",
                             "Color = clYellow", "Left = 220", "TabOrder = 2", "Visible = False",
                             "Enabled = False", "ShowHint = False", "Cursor = crHandPoint"})
        EXPECT_TRUE(Has(text, part)) << part << " missing from\n" << text;

    auto fromText = std::make_unique<TForm>(nullptr);
    ReadForm(text, fromText.get());
    ExpectSameAsMade(fromText.get());
    // Reading then writing again must reproduce the text exactly, so nothing is lost or added on
    // the way.
    EXPECT_EQ(WriteFormText(fromText.get()), text);

    auto fromBinary = std::make_unique<TForm>(nullptr);
    // The binary stream of the same form must read back into the same controls and write the same
    // text.
    ReadForm(WriteFormBinary(form.get()), fromBinary.get());
    ExpectSameAsMade(fromBinary.get());
    EXPECT_EQ(WriteFormText(fromBinary.get()), text);
}

TEST_F(FormStreams, ValuesAtTheirDefaultsAreNotWritten) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName(u"Main");
    Add<TLabel>(form.get(), form.get(), u"Lbl");
    Add<TButton>(form.get(), form.get(), u"Btn");
    auto* box = Add<TBox>(form.get(), form.get(), u"Box");
    Add<TButton>(form.get(), box, u"Inner");
    std::string text = WriteFormText(form.get());
    // Freshly created controls leave all these properties at their class defaults, so none may be
    // written.
    for (const char* part :
         {" Visible = ", " Enabled = ", " Color = ", " ParentColor = ", " ShowHint = ", " ParentShowHint = ",
          " TabStop = ", " Align = ", " Cursor = ", " HelpContext = ", " Hint = ", " AutoSize = ",
          " WordWrap = ", " Transparent = ", " Default = ", " Cancel = ", " ModalResult = ", " Alignment = "})
        EXPECT_FALSE(Has(text, part)) << part << " written in\n" << text;
    // Bounds and places are always written; captions that followed the name too.
    for (const char* part : {"Width = 75", "Height = 25", "Left = 0", "TabOrder = 1", "Caption = 'Btn'"})
        EXPECT_TRUE(Has(text, part)) << part << " missing from\n" << text;
}

TEST_F(FormStreams, ReadingTakesPropertiesInAnyOrder) {
    auto form = std::make_unique<TForm>(nullptr);
    // Height comes before Width and Top before Left, and Lbl's AutoSize = False comes after its
    // Width, so the reader must not depend on property order.
    ReadForm("object Main: TForm\n"
             "  Height = 200\n  Width = 300\n"
             "  object Lbl: TLabel\n    Top = 7\n    Width = 50\n    AutoSize = False\n"
             "    Left = 5\n    Height = 20\n  end\n"
             "  object Btn: TButton\n    Caption = 'Go'\n  end\n"
             "  object Bar: TBox\n    Height = 30\n    Align = alBottom\n  end\n"
             "end\n",
             form.get());
    auto* lbl = dynamic_cast<TLabel*>(form->FindComponent(u"Lbl"));
    auto* btn = dynamic_cast<TButton*>(form->FindComponent(u"Btn"));
    auto* bar = dynamic_cast<TBox*>(form->FindComponent(u"Bar"));
    ASSERT_TRUE(lbl && btn && bar);
    EXPECT_EQ(lbl->BoundsRect(), Bounds(5, 7, 50, 20));
    // Lbl's name was set by the reader, and without a streamed caption the caption stays empty.
    EXPECT_EQ(lbl->Caption(), u"") << "a caption left out of the stream does not follow the name";
    EXPECT_EQ(btn->Caption(), u"Go") << "the streamed caption wins over the name";
    // Btn's stream has no Width, so the class's 75 is kept.
    EXPECT_EQ(btn->Width(), 75) << "unwritten bounds keep the class's";
    EXPECT_EQ(bar->Align(), TAlign::alBottom);
    TRect client = form->ClientRect();
    // Height 30 is read before alBottom, yet the bar ends up 30 high, full width, at the bottom of
    // the form's client area.
    EXPECT_EQ(bar->BoundsRect(), Rect(0, client.Bottom - 30, client.Right, client.Bottom));
}

TEST_F(FormStreams, BadControlValuesRaiseReadErrors) {
    for (const char* text : {
             "object Main: TForm\n  Align = alSideways\nend\n",
             "object Main: TForm\n  Color = clNoSuchColour\nend\n",
             "object Main: TForm\n  Left = 'far'\nend\n",
             "object Main: TForm\n  object B: TButton\n    TabOrder = True\n  end\nend\n",
         }) {
        auto form = std::make_unique<TForm>(nullptr);
        // Each text carries one value the reader rejects: an unknown Align name, an unknown colour
        // name, a string for a number and a boolean for TabOrder.
        EXPECT_THROW(ReadForm(text, form.get()), EReadError) << text;
    }
}

} // namespace
