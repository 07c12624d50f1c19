// SPDX-License-Identifier: MIT
// The family's choice controls and edits report their own state to a face controller: a
// held mouse button reads as Pressed, an edit's Modified, ReadOnly and error mark read as
// such, and every change of them brings the matching state style (or takes it away).
#include "../platform/controls/ControlTestEnv.h"
#include "appearance/ZRKFaceController.h"
#include "appearance/ZRKStyleManager.h"
#include "buttons/ZRKCheckBox.h"
#include "edits/ZRKCustomEdit.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace zrk;
using namespace zrk::test;

namespace {

// One colour per state style ($00BBGGRR); the choice controls publish FocusColor, the edit
// Color, so each style sets both.
const char* const kStyles = "[(Default)]\n"
                            "Color:TColor=$00FFFFFF\n"
                            "FocusColor:TColor=$00FFFFFF\n"
                            "[Plain]\n"
                            "Color:TColor=$00EEEEEE\n"
                            "FocusColor:TColor=$00EEEEEE\n"
                            "[Plain|Plain.pressed]\n"
                            "Color:TColor=$000000C0\n"
                            "FocusColor:TColor=$000000C0\n"
                            "[Plain|Plain.modified]\n"
                            "Color:TColor=$0000C000\n"
                            "FocusColor:TColor=$0000C000\n"
                            "[Plain|Plain.readonly]\n"
                            "Color:TColor=$00C00000\n"
                            "FocusColor:TColor=$00C00000\n"
                            "[Plain|Plain.error]\n"
                            "Color:TColor=$000080FF\n"
                            "FocusColor:TColor=$000080FF\n";
// The expected colours repeat the style text's values, so each assertion shows which state style
// the controller applied; kPlain is the Plain style with no state style on top.
const TColor kPlain = TColor(0x00EEEEEE), kPressed = TColor(0x000000C0), kModified = TColor(0x0000C000),
             kReadOnly = TColor(0x00C00000), kError = TColor(0x000080FF);

// Each test gets a style manager loaded from kStyles, a face controller set to the Plain style
// with four state entries, and a 300x200 form that holds Other.
struct FaceStates : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TZRKStyleManager M{nullptr};
    TZRKFaceController FC{nullptr};
    TForm* F = nullptr;
    // A check box without the controller, to take the focus away.
    TZRKCheckBox* Other = nullptr;

    void SetUp() override {
        ControlEnv::SetUp();
        // A TZRKApplication is created only when none exists yet, with CheckInstance turned off,
        // and App owns it only then, so TearDown's reset leaves an existing one alone.
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        // The position goes back to 0 so that LoadFromStream reads the style text from its start.
        TStringStream s(U(kStyles));
        s.SetPosition(0);
        M.LoadFromStream(s);
        // Each state kind is tied to the kStyles section of the same name, which is based on
        // Plain.
        StateStyle(TZRKStateKind::skPressed, u"Plain.pressed");
        StateStyle(TZRKStateKind::skModified, u"Plain.modified");
        StateStyle(TZRKStateKind::skReadOnly, u"Plain.readonly");
        StateStyle(TZRKStateKind::skError, u"Plain.error");
        FC.SetStyleManager(&M);
        FC.SetStyleName(u"Plain");
        F = MakeForm(300, 200);
        Other = new TZRKCheckBox(F);
        Other->SetBounds(10, 150, 100, 17);
        Other->SetParent(F);
    }
    void TearDown() override {
        // The form goes first, freeing every control created on it, including any linked to FC,
        // while FC still has its style manager; theme services and the application are freed only
        // after ControlEnv's own teardown.
        delete F;
        FC.SetStyleManager(nullptr);
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    // Builds a style object named after a kStyles section, hands it to FC, and adds a state entry
    // of the given kind holding it; a failing ASSERT only leaves this helper, so SetUp would go
    // on.
    void StateStyle(TZRKStateKind kind, const char16_t* style) {
        auto* o = new TZRKStyleObject();
        o->SetStyleName(style);
        FC.AddSettingObject(o);
        TZRKCFCStateObject* s = FC.States()->Add();
        s->setKind(kind);
        ASSERT_TRUE(s->Add(o, false));
    }
    // Shows the form with the focus on Other and the mouse away from every control.
    void Show(TZRKCustomControl* c) {
        // The controller is linked before the form is shown, and UpdateStyle runs after the focus
        // and the mouse have settled, so the first check sees the style for a control that is
        // neither focused nor hot.
        c->SetFaceController(&FC);
        F->Show();
        Other->SetFocus();
        TInputManager::Get().MouseMove(At(F, 290, 190));
        Application().ProcessMessages();
        FC.UpdateStyle();
    }
};

TEST_F(FaceStates, AHeldChoiceControlWearsThePressedStyleUntilReleased) {
    // Pressed counts only without focus and mouse: the press takes the focus, so the mouse
    // leaves the control and Tab moves the focus on while the button is still held.
    const std::function<TZRKButtonControl*(TComponent*)> makers[] = {
        [](TComponent* o) { return new TZRKCheckBox(o); },
        [](TComponent* o) { return new TZRKRadioButton(o); },
    };
    // Both control kinds run the same sequence, and each is deleted at the end, so the next one
    // starts on a form that holds only Other.
    for (const auto& make : makers) {
        TZRKButtonControl* b = make(F);
        SCOPED_TRACE(ToUtf8(b->ClassName()));
        b->SetBounds(10, 10, 100, 17);
        b->SetParent(F);
        Show(b);
        ASSERT_EQ(b->FocusColor(), kPlain);
        auto& im = TInputManager::Get();
        // Pressing inside b also gives it the focus, so the pressed style can't show yet.
        im.MouseButton(TMouseButton::mbLeft, true, At(b, 5, 5));
        EXPECT_TRUE(ZRKReadStateFlags(b)[2]) << "the held button reads as pressed";
        EXPECT_EQ(b->FocusColor(), kPlain) << "focused and hot come before pressed";
        // With the mouse moved off and the focus tabbed away while the button is still held,
        // pressed is the only state left.
        im.MouseMove(At(F, 290, 190));
        im.KeyDown(VK_TAB);
        im.KeyUp(VK_TAB);
        Application().ProcessMessages();
        ASSERT_FALSE(b->Focused());
        EXPECT_EQ(b->FocusColor(), kPressed);
        // The release happens away from b, so it ends the press without b becoming hot again.
        im.MouseButton(TMouseButton::mbLeft, false, At(F, 290, 190));
        Application().ProcessMessages();
        EXPECT_FALSE(ZRKReadStateFlags(b)[2]);
        EXPECT_EQ(b->FocusColor(), kPlain) << "the release takes the pressed style away";
        delete b;
    }
}

// SetReadOnly changes the colour at once, without a message loop, both when set and when cleared.
TEST_F(FaceStates, ACheckBoxMadeReadOnlyWearsTheReadOnlyStyle) {
    auto* b = new TZRKCheckBox(F);
    b->SetBounds(10, 10, 100, 17);
    b->SetParent(F);
    Show(b);
    b->SetReadOnly(true);
    EXPECT_EQ(b->FocusColor(), kReadOnly);
    b->SetReadOnly(false);
    EXPECT_EQ(b->FocusColor(), kPlain);
}

TEST_F(FaceStates, EachEditMarkBringsItsStateStyle) {
    auto* e = new TZRKCustomEdit(F);
    e->SetBounds(10, 10, 200, 24);
    e->SetParent(F);
    Show(e);
    struct Case {
        const char* what;
        bool modified, readOnly;
        int errorLevel;
        TColor expected;
    };
    // The rows give the order of precedence: error beats read only, which beats modified; error
    // levels 1 and 2 both show the error style.
    const Case cases[] = {
        {"nothing", false, false, 0, kPlain},
        {"modified", true, false, 0, kModified},
        {"read only", false, true, 0, kReadOnly},
        {"read only comes before modified", true, true, 0, kReadOnly},
        {"an error", false, false, 2, kError},
        {"an error comes before read only", true, true, 1, kError},
    };
    // Each row is followed by a full reset, so no mark carries over into the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e->SetModified(c.modified);
        e->SetReadOnly(c.readOnly);
        e->RespondToError(c.errorLevel);
        EXPECT_EQ(e->Color(), c.expected);
        // Clearing every mark again brings the plain style back.
        e->SetModified(false);
        e->SetReadOnly(false);
        e->RespondToError(0);
        EXPECT_EQ(e->Color(), kPlain);
    }
}

// Typed text marks the edit Modified, but the modified style shows only after Tab takes the focus
// away.
TEST_F(FaceStates, AnEditTypedIntoWearsTheModifiedStyleOnceTheFocusLeaves) {
    auto* e = new TZRKCustomEdit(F);
    e->SetBounds(10, 10, 200, 24);
    e->SetParent(F);
    Show(e);
    e->SetFocus();
    auto& im = TInputManager::Get();
    im.Text(u"abc");
    Application().ProcessMessages();
    ASSERT_TRUE(e->Modified());
    EXPECT_EQ(e->Color(), kPlain) << "focused comes before modified";
    im.KeyDown(VK_TAB);
    im.KeyUp(VK_TAB);
    Application().ProcessMessages();
    ASSERT_FALSE(e->Focused());
    EXPECT_EQ(e->Color(), kModified);
}

// The edit is never parented or shown; Sink's member function is bound as the validation handler
// and records every level it is passed.
TEST_F(FaceStates, AValidationErrorIsReportedAndCleared) {
    auto* e = new TZRKCustomEdit(F);
    std::vector<int> levels;
    struct Sink : TObject {
        std::vector<int>* Levels = nullptr;
        void Error(TObject*, int level) { Levels->push_back(level); }
    } sink;
    sink.Levels = &levels;
    e->OnValidationError = TZRKValidationErrorEvent(&sink, &Sink::Error);
    e->RespondToError(3);
    EXPECT_TRUE(e->ErrorIndication());
    // Clearing with level 0 ends the indication without raising the event, so levels holds only
    // the 3.
    e->RespondToError(0);
    EXPECT_FALSE(e->ErrorIndication());
    EXPECT_EQ(levels, std::vector<int>{3}) << "only a failed validation raises the event";
    // e is deleted here, while sink, which its event points at, still exists.
    delete e;
}

} // namespace
