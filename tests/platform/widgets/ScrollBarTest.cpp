// SPDX-License-Identifier: MIT
// The scroll-bar control driven through the input dispatcher: arrows, keys and the thumb
// reach OnScroll with the proposed position, Position follows and OnChange reports it;
// the range rules; streaming; the themed look.
#include "platform/controls/ControlTestEnv.h"
#include "platform/graphics/Surface.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/core/Exceptions.h"
#include "platform/styles/StyleServices.h"
#include "platform/widgets/ScrollBar.h"

#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

// Drives a vertical scroll bar through the real input dispatcher and checks the trail of events it
// leaves. TBarEvents logs every OnScroll call as code:position and every OnChange as the bar's
// current position, and can overwrite the proposed position through Forced. ScrollBarEnv builds
// the bar, wires both events, focuses it and clears the log, so each test starts from an empty
// trail. Tests read the trail with Take and compare it, or the bar's Position and Layout, against
// values worked out from the 17 x 100 geometry. The last test calls the styled painter directly,
// with the style engine switched on and then off.
struct TBarEvents : TObject {
    TScrollBar* Bar = nullptr;
    int Forced = -1; // a position the OnScroll handler imposes
    void Scroll(TObject*, TScrollCode code, int& pos) {
        static const char* names[] = {"lineup", "linedown", "pageup", "pagedown", "position",
                                      "track",  "top",      "bottom", "end"};
        Log().push_back(std::string(names[int(code)]) + ":" + std::to_string(pos));
        // A negative Forced leaves the proposal as it came, so most tests see the bar's own
        // arithmetic.
        if (Forced >= 0) pos = Forced;
    }
    void Change(TObject*) { Log().push_back("change:" + std::to_string(Bar->Position())); }
};

// A vertical bar 17 x 100: arrows of 17, a track of 66.  With Max 99 and PageSize 10 the
// thumb is 8 long (66 * 10 / 100 = 6.6, raised to the minimum 8) and travels 58 pixels
// for positions 0..90.
struct ScrollBarEnv : ControlEnv {
    TForm* F = nullptr;
    TScrollBar* B = nullptr;
    TBarEvents Ev;
    // The log is cleared last, so nothing logged by these setup steps reaches a test.
    void SetUp() override {
        ControlEnv::SetUp();
        F = MakeForm();
        B = new TScrollBar(F);
        B->SetKind(TScrollBarKind::sbVertical);
        B->SetBounds(10, 10, 17, 100);
        // The arguments are position, min and max, so the range is 0..99. With page 10 the last
        // reachable position is 99 - 10 + 1 = 90.
        B->SetParams(0, 0, 99);
        B->SetPageSize(10);
        B->SetParent(F);
        Ev.Bar = B;
        B->OnScroll = {&Ev, &TBarEvents::Scroll};
        B->OnChange = {&Ev, &TBarEvents::Change};
        F->Show();
        B->SetFocus();
        Log().clear();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
    }
    // x 8 is the middle of the 17-pixel width. y picks the part: 0..16 is the up arrow, 83..99 the
    // down arrow, and the track lies between.
    void Press(int y) { TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(B, 8, y)); }
    void Release(int y) { TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(B, 8, y)); }
    void Move(int y) { TInputManager::Get().MouseMove(At(B, 8, y)); }
    // Both edges are sent because the release is what produces the end event.
    void Key(Word vk) {
        TInputManager::Get().KeyDown(vk);
        TInputManager::Get().KeyUp(vk);
    }
};

} // namespace

// y 95 hits the down arrow: one linedown step of SmallChange 3, its change, then end on release.
// The press at y 5 hits the up arrow and steps 3 back to 0.
TEST_F(ScrollBarEnv, ArrowClickStepsBySmallChange) {
    B->SetSmallChange(3);
    Press(95);
    Release(95);
    EXPECT_EQ(Take(), (Strings{"linedown:3", "change:3", "end:3"}));
    EXPECT_EQ(B->Position(), 3);
    Clock.Advance(1000);
    Press(5);
    Release(5);
    EXPECT_EQ(B->Position(), 0);
}

// Down and Right step by 1 and Next by 20 (2 to 22). End proposes 99, which is held to 90. Next at
// 90 stays. Prior gives 70, Up gives 69, Home gives 0, and Left at 0 stays. Of the nine keys,
// seven move the position.
TEST_F(ScrollBarEnv, KeysScrollByTheChangesAndStopAtTheLastPage) {
    B->SetLargeChange(20);
    struct {
        Word Key;
        int Position;
    } steps[] = {{VK_DOWN, 1},   {VK_RIGHT, 2}, {VK_NEXT, 22}, {VK_END, 90}, {VK_NEXT, 90},
                 {VK_PRIOR, 70}, {VK_UP, 69},   {VK_HOME, 0},  {VK_LEFT, 0}};
    for (const auto& s : steps) {
        Key(s.Key);
        EXPECT_EQ(B->Position(), s.Position) << "key " << s.Key;
    }
    Strings log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "end:0"), 2) << "each key release ends the scroll";
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("change", 0) == 0; }),
        7)
        << "no change when the position stays";
    EXPECT_EQ(log[0], "linedown:1");
    EXPECT_NE(std::find(log.begin(), log.end(), "bottom:90"), log.end())
        << "End proposes Max, held to the last page";
}

// Forced 7 replaces the proposed 1. Forced 500 is still clamped to the last page, 90.
TEST_F(ScrollBarEnv, OnScrollMayChangeTheProposedPosition) {
    Ev.Forced = 7;
    Key(VK_DOWN);
    EXPECT_EQ(B->Position(), 7);
    Ev.Forced = 500;
    Key(VK_DOWN);
    EXPECT_EQ(B->Position(), 90) << "still clamped to the range";
}

// The press at y 20 lands on the thumb at 17..25. The move to 49 shifts it 29 pixels to 46, which
// is 29/58 of 90 = 45. The move to 400 is clamped to 90. Each move logs track and change, and the
// release adds position and end.
TEST_F(ScrollBarEnv, DraggingTheThumbTracksThePosition) {
    Press(20); // the thumb covers 17..25
    Move(49);  // thumb at 46: 29 of 58 pixels, half of 90
    EXPECT_EQ(B->Position(), 45);
    EXPECT_EQ(B->Layout().Thumb, Rect(0, 46, 17, 54));
    Move(400);
    Release(400);
    EXPECT_EQ(Take(), (Strings{"track:45", "change:45", "track:90", "change:90", "position:90", "end:90"}));
    EXPECT_EQ(B->Position(), 90);
    EXPECT_FALSE(B->Info().Tracking());
}

// The hot part tracks the part under the cursor. It is spNone during a drag and when the cursor is
// off the bar.
TEST_F(ScrollBarEnv, HotPartFollowsTheCursorUntilAPress) {
    Move(95);
    EXPECT_EQ(B->HotPart(), TScrollBarPart::spLineDown);
    Move(20);
    EXPECT_EQ(B->HotPart(), TScrollBarPart::spThumb);
    Press(20);
    Move(60);
    EXPECT_EQ(B->HotPart(), TScrollBarPart::spNone) << "a drag shows the pressed part instead";
    Release(60);
    Move(95);
    EXPECT_EQ(B->HotPart(), TScrollBarPart::spLineDown);
    TInputManager::Get().MouseMove(At(F, 200, 150)); // off the bar
    EXPECT_EQ(B->HotPart(), TScrollBarPart::spNone);
}

// Max -1 is rejected while Min is 0, and Max keeps 99. A page of 101 is larger than the 100
// positions, while 100 is accepted. SetParams clamps 150 to Max 100, and page 30 then pulls the
// position back to 71. Changing the kind swaps width and height.
TEST_F(ScrollBarEnv, RangeRulesAndKind) {
    EXPECT_THROW(B->SetMax(-1), EInvalidOperation);
    EXPECT_EQ(B->Max(), 99);
    EXPECT_THROW(B->SetPageSize(101), EInvalidOperation) << "the range holds 100 positions";
    B->SetPageSize(100);
    EXPECT_EQ(B->Position(), 0);
    B->SetPageSize(0);
    B->SetParams(150, 0, 100);
    EXPECT_EQ(B->Position(), 100);
    B->SetPageSize(30);
    EXPECT_EQ(B->Position(), 71) << "100 - 30 + 1";
    EXPECT_THROW(B->SetSmallChange(0), EInvalidOperation);
    EXPECT_THROW(B->SetLargeChange(40000), EInvalidOperation);
    B->SetKind(TScrollBarKind::sbHorizontal);
    EXPECT_EQ(B->Width(), 100);
    EXPECT_EQ(B->Height(), 17);
}

// Position -20 lies inside -50..-10 with page 5. SmallChange keeps its default, so it is not
// written.
TEST_F(ScrollBarEnv, StreamsItsPropertiesInAnyOrder) {
    RegisterClasses({&TForm::StaticClass(), &TScrollBar::StaticClass()});
    B->SetName(u"Bar");
    B->SetPageSize(0);
    B->SetParams(-20, -50, -10);
    B->SetPageSize(5);
    B->SetLargeChange(4);
    F->SetName(u"Main");
    std::string text = WriteFormText(F);
    for (const char* part :
         {"Kind = sbVertical", "Max = -10", "Min = -50", "PageSize = 5", "Position = -20", "LargeChange = 4"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " missing from\n" << text;
    EXPECT_EQ(text.find("SmallChange"), std::string::npos) << "defaults stay out";
    // Max = -10 arrives while Min is still 0: the check waits until everything is read.
    auto copy = std::make_unique<TForm>(nullptr);
    ReadForm(text, copy.get());
    auto* b = dynamic_cast<TScrollBar*>(copy->FindComponent(u"Bar"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Kind(), TScrollBarKind::sbVertical);
    EXPECT_EQ(b->Min(), -50);
    EXPECT_EQ(b->Max(), -10);
    EXPECT_EQ(b->PageSize(), 5);
    EXPECT_EQ(b->Position(), -20);
    // Only a SetKind call swaps the size. Reading Kind keeps the streamed 17 x 100 bounds.
    EXPECT_EQ(b->Height(), 100) << "a streamed Kind does not swap the stored size";
    // Min 5 above Max 1 passes each property on its own and fails once the whole object has been
    // read.
    EXPECT_THROW(
        ReadForm("object Main: TForm\n  object Bad: TScrollBar\n    Min = 5\n    Max = 1\n  end\nend\n",
                 std::make_unique<TForm>(nullptr).get()),
        Exception);
}

// With the engine on, the painter reports success and covers the sentinel pixel at the centre.
// With the engine off, it returns false and leaves the surface as it was.
TEST(StyledScrollBar, DrawsWhileTheStyleEngineIsOn) {
    TDistinctSysColors colors;
    TScrollBarPartPaint p;
    p.Part = TScrollBarPart::spLineUp;
    p.Rect = Rect(0, 0, 17, 17);
    TSurface on(17, 17);
    p.Dc = on.Dc;
    StyleServices().SetEnabled(true);
    EXPECT_TRUE(DrawStyledScrollBarPart(p));
    EXPECT_NE(on.At(8, 8), kSentinel);
    TSurface off(17, 17);
    p.Dc = off.Dc;
    StyleServices().SetEnabled(false);
    EXPECT_FALSE(DrawStyledScrollBarPart(p));
    EXPECT_EQ(off.At(8, 8), kSentinel);
    // The engine is switched back on so later tests find it in its usual state.
    StyleServices().SetEnabled(true);
}
