// SPDX-License-Identifier: MIT
// Input methods per control: ImeMode switches the backend's text input as the focus moves,
// the composition area follows the caret, and the composition messages with their strings
// reach the focused control in order (also from a script's "ime" command).
#include "ControlTestEnv.h"

#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/ScriptRunner.h"
#include "platform/controls/Caret.h"
#include "platform/controls/InputMethod.h"
#include "platform/graphics/Font.h"

#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

// Logs the composition messages with the strings read while they are handled, and the
// characters they turn into.
class TImeProbe : public TTestWin {
public:
    using TTestWin::TTestWin;
    // One entry per handled message, in arrival order. The composition strings are read with
    // ImmGetCompositionString while the message is handled, so each entry shows what the input
    // manager held at that moment.
    std::vector<std::string> Seen;
    void WndProc(TMessage& m) override {
        switch (m.Msg) {
        case WM_IME_STARTCOMPOSITION:
            Seen.push_back("start");
            break;
        case WM_IME_ENDCOMPOSITION:
            Seen.push_back("end");
            break;
        case WM_IME_COMPOSITION:
            // One WM_IME_COMPOSITION can carry both flags, and then the composition entry is
            // logged before the result entry.
            if (m.LParam & GCS_COMPSTR)
                Seen.push_back("comp:" + ToUtf8(ImmGetCompositionString(GCS_COMPSTR)));
            if (m.LParam & GCS_RESULTSTR)
                Seen.push_back("result:" + ToUtf8(ImmGetCompositionString(GCS_RESULTSTR)));
            break;
        case WM_CHAR: {
            // Each WM_CHAR carries a single UTF-16 unit in WParam, so a result gives one "char:"
            // entry per unit.
            char16_t ch = char16_t(m.WParam);
            Seen.push_back("char:" + ToUtf8(StringView(&ch, 1)));
            break;
        }
        default:
            break;
        }
        // Logging only observes the message: the base class still handles every message
        // afterwards.
        TTestWin::WndProc(m);
    }
};

// Three probes are stacked 50 pixels apart on one form. This lets focus move between controls
// whose bounds and IME modes differ.
struct InputMethod : ControlEnv {
    THeadlessBackend Backend;
    std::unique_ptr<TForm> F;
    TImeProbe* A = nullptr; // client at form (10, 10)
    TImeProbe* B = nullptr; // client at form (10, 60)
    TImeProbe* C = nullptr; // client at form (10, 110)
    void SetUp() override {
        ControlEnv::SetUp();
        SetBackend(&Backend);
        // The backend's text-input state is reset before the form exists, so the switch counts in
        // a test start from zero. TearDown resets it again after the form is gone so the next test
        // also starts clean.
        ResetTextInput();
        F.reset(MakeForm());
        // Bounds takes left, top, width, height. So A covers (10, 10, 110, 50) in the form's
        // client coordinates, as the composition-area test expects.
        A = new TImeProbe(F.get(), "A", F.get(), Bounds(10, 10, 100, 40));
        B = new TImeProbe(F.get(), "B", F.get(), Bounds(10, 60, 100, 40));
        C = new TImeProbe(F.get(), "C", F.get(), Bounds(10, 110, 100, 40));
        F->Show();
    }
    void TearDown() override {
        // The caret belongs to one probe's handle, so it is destroyed before the form that owns
        // the probes.
        DestroyCaret();
        F.reset();
        ControlEnv::TearDown();
        ResetTextInput();
        SetBackend(nullptr);
    }
};

} // namespace

TEST_F(InputMethod, ImeModeSwitchesTheBackendsTextInputAsTheFocusMoves) {
    B->SetImeMode(TImeMode::imDisable);
    C->SetImeMode(TImeMode::imOpen);
    struct Step {
        TImeProbe* focus;
        bool active;
        int switches;
    };
    // The count rises by one at every step, because each move goes between a disabled control and
    // an enabled one. Both the default mode on A and imOpen on C leave text input active.
    const Step steps[] = {{A, true, 0}, {B, false, 1}, {C, true, 2}, {B, false, 3}, {A, true, 4}};
    for (const Step& s : steps) {
        s.focus->SetFocus();
        EXPECT_EQ(Backend.TextInputActive(), s.active) << s.focus->Tag;
        EXPECT_EQ(Backend.TextInputSwitches(), s.switches) << s.focus->Tag;
        if (s.active) {
            // Text input is bound to the form, not to the focused child control.
            EXPECT_EQ(Backend.TextInputWindow(), F.get()) << s.focus->Tag;
        }
    }
    // A change of mode on the focused control takes effect at once.
    A->SetImeMode(TImeMode::imDisable);
    EXPECT_FALSE(Backend.TextInputActive());
    // imClose is not imDisable: text input is active again, with no change of focus.
    A->SetImeMode(TImeMode::imClose);
    EXPECT_TRUE(Backend.TextInputActive());
}

TEST_F(InputMethod, CompositionAreaFollowsTheCaretInTheFormsClientCoordinates) {
    A->SetFocus();
    // The caret is created at 2 by 14 pixels. Its point (5, 3) in A plus A's origin (10, 10) gives
    // (15, 13), so the area is (15, 13, 17, 27).
    EXPECT_EQ(Backend.TextInputArea(), Rect(10, 10, 110, 50)) << "no caret: the whole control";
    ASSERT_TRUE(CreateCaret(A->Handle(), nullptr, 2, 14));
    SetCaretPos(5, 3);
    EXPECT_EQ(Backend.TextInputArea(), Rect(15, 13, 17, 27));
    SetCaretPos(30, 3);
    EXPECT_EQ(Backend.TextInputArea(), Rect(40, 13, 42, 27));

    // A control may place the composition itself, at a point sized by its font...
    TFont font;
    // With a font height of 16, the point (7, 2) becomes (17, 12) in the form. The area is one
    // pixel wide and 16 high: (17, 12, 18, 28).
    font.SetHeight(-16);
    ASSERT_TRUE(ImmSetCompositionFont(A->Handle(), &font));
    TCompositionForm form;
    form.Style = CFS_POINT;
    form.CurrentPos = {7, 2};
    ASSERT_TRUE(ImmSetCompositionWindow(A->Handle(), form));
    EXPECT_EQ(Backend.TextInputArea(), Rect(17, 12, 18, 28));
    // ...until the caret moves on.
    SetCaretPos(50, 20);
    EXPECT_EQ(Backend.TextInputArea(), Rect(60, 30, 62, 44));
    form.Style = 0x7777;
    EXPECT_FALSE(ImmSetCompositionWindow(A->Handle(), form)) << "unknown style";
}

TEST_F(InputMethod, CompositionThenResultReachTheFocusedControlInOrder) {
    A->SetFocus();
    // The backend only queues these events. Nothing reaches A until the message loop runs.
    Backend.ImeComposition(u"ni");
    Backend.ImeComposition(u"\u4f60");
    Backend.ImeResult(u"\u4f60\u597d");
    Backend.ImeComposition(u"x");
    Backend.ImeComposition(u""); // given up
    EXPECT_TRUE(A->Seen.empty()) << "nothing before the loop runs";
    Application().ProcessMessages();
    // A new composition opens with "start". A result is followed by one WM_CHAR per unit and then
    // "end". An empty composition ends the session with no result.
    EXPECT_EQ(A->Seen, (Strings{"start", "comp:ni", "comp:\u4f60", "result:\u4f60\u597d", "char:\u4f60",
                                "char:\u597d", "end", "start", "comp:x", "end"}));
    EXPECT_FALSE(TInputManager::Get().ImeComposing());
}

// A's composition is ended by the focus change without a result. Because B is disabled, the later
// ImeCompose delivers nothing to either probe.
TEST_F(InputMethod, FocusLeavingEndsTheCompositionAndADisabledControlGetsNone) {
    auto& im = TInputManager::Get();
    A->SetFocus();
    im.ImeComposition(u"ka");
    B->SetImeMode(TImeMode::imDisable);
    B->SetFocus();
    im.ImeCompose(u"\u304b");
    EXPECT_EQ(A->Seen, (Strings{"start", "comp:ka", "end"}));
    EXPECT_TRUE(B->Seen.empty());
}

TEST_F(InputMethod, ScriptImeCommandDeliversAFinishedComposition) {
    Application().SetMainForm(F.get());
    C->SetFocus();
    TScriptRunner script;
    // The script has two commands. "ime" delivers a finished composition and "quit" ends Run.
    script.Load(u"ime h\u00e9\nquit\n", u"ime.txt");
    // The idle hook advances the script by one step each time the loop goes idle, so the commands
    // run inside the real loop.
    Application().IdleHook = [&] { return script.Step(); };
    Application().Run();
    EXPECT_FALSE(script.Failed());
    EXPECT_EQ(C->Seen, (Strings{"start", "comp:h\u00e9", "result:h\u00e9", "char:h", "char:\u00e9", "end"}));
}
