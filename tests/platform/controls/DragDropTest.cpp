// SPDX-License-Identifier: MIT
// Dragging one control onto another through the real input dispatch: the threshold of an
// automatic drag, the events in order with the target's accept flag, the drag cursors,
// and Escape cancelling.
#include "ControlTestEnv.h"

#include "platform/controls/Backend.h"
#include "platform/controls/DragDrop.h"

#include <map>
#include <stdexcept>

using namespace zrk;
using namespace zrk::test;

namespace {

// Handlers for every drag event, logging "Tag:event..." with the controls by their tags.
struct TDragLog : TObject {
    // Tags maps controls to their test tags. Any object not in the map, including a null target,
    // prints as "none", as in "A:end:none:105,5".
    std::map<const TObject*, std::string> Tags;
    bool Accept = true;
    std::string Name(const TObject* o) {
        auto it = Tags.find(o);
        return it == Tags.end() ? "none" : it->second;
    }
    void StartDrag(TObject* sender, TDragObject*&) { Log().push_back(Name(sender) + ":start"); }
    void DragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept) {
        // This is indexed by int(state), so it depends on TDragState listing enter, leave and move
        // in that order.
        static const char* const states[] = {"enter", "leave", "move"};
        Log().push_back(Name(sender) + ":over:" + states[int(state)] + ":" + Name(source) + ":" +
                        std::to_string(x) + "," + std::to_string(y));
        // Every OnDragOver answer comes from this one flag, so A and B accept or refuse alike.
        accept = Accept;
    }
    void DragDrop(TObject* sender, TObject* source, int x, int y) {
        Log().push_back(Name(sender) + ":drop:" + Name(source) + ":" + std::to_string(x) + "," +
                        std::to_string(y));
    }
    void EndDrag(TObject* sender, TObject* target, int x, int y) {
        Log().push_back(Name(sender) + ":end:" + Name(target) + ":" + std::to_string(x) + "," +
                        std::to_string(y));
    }
    void Click(TObject* sender) { Log().push_back(Name(sender) + ":click"); }
    // This handler raises from OnStartDrag, for the test that checks no drag is left half started.
    void RaiseOnStart(TObject*, TDragObject*&) { throw std::runtime_error("no drag today"); }
};

// Counts the context menu requests that reach it.
class TMenuTarget : public TTestWin {
public:
    using TTestWin::TTestWin;
    int Requests = 0;

protected:
    // Each request is counted and marked handled, so it does not go on to the form.
    void DoContextPopup(TPoint, bool& handled) override {
        ++Requests;
        handled = true;
    }
};

struct DragDrop : ControlEnv {
    TForm* F = nullptr;
    TTestWin* A = nullptr;    // the source: client at screen (110, 110)
    TMenuTarget* B = nullptr; // a target: client at screen (210, 110)
    TTestWin* C = nullptr;    // no OnDragOver: client at screen (110, 210)
    TDragLog H;
    void SetUp() override {
        ControlEnv::SetUp();
        F = MakeForm();
        A = new TTestWin(F, "A", F, Bounds(10, 10, 50, 50));
        B = new TMenuTarget(F, "B", F, Bounds(110, 10, 50, 50));
        C = new TTestWin(F, "C", F, Bounds(10, 110, 50, 50));
        // B is cast so all three controls share the loop. Only A and B get OnDragOver, so C never
        // accepts a drop.
        for (TTestWin* w : {A, static_cast<TTestWin*>(B), C}) {
            w->LogPaint = false;
            H.Tags[w] = w->Tag;
            w->OnStartDrag = TStartDragEvent(&H, &TDragLog::StartDrag);
            w->OnDragDrop = TDragDropEvent(&H, &TDragLog::DragDrop);
            w->OnEndDrag = TEndDragEvent(&H, &TDragLog::EndDrag);
            w->OnClick = TNotifyEvent(&H, &TDragLog::Click);
        }
        A->OnDragOver = B->OnDragOver = TDragOverEvent(&H, &TDragLog::DragOver);
        // With dmAutomatic, a left press followed by a move past the threshold starts a drag.
        A->SetDragMode(TDragMode::dmAutomatic);
        A->SetDragCursor(crMultiDrag);
        F->Show();
        A->SetFocus();
        // The mouse is placed over A and the log is cleared, so set-up traffic does not appear in
        // Events.
        TInputManager::Get().MouseMove({120, 120});
        Take();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
    }
    // The drag events only (the message log holds the mouse messages too).
    static Strings Events() {
        // Mouse-message entries are filtered out. ":down" also matches "rdown", and "mouse"
        // matches mouseenter and mouseleave, so only drag events, clicks and focus entries remain.
        Strings out;
        for (const std::string& e : Take())
            if (e.find(":down") == std::string::npos && e.find(":up") == std::string::npos &&
                e.find("capturechanged") == std::string::npos && e.find("mouse") == std::string::npos)
                out.push_back(e);
        return out;
    }
};

} // namespace

TEST_F(DragDrop, AutomaticDragWaitsForTheThresholdAndAReleaseBeforeItIsAClick) {
    auto& im = TInputManager::Get();
    im.MouseButton(TMouseButton::mbLeft, true, {120, 120});
    // A moves 4 pixels on each axis. The threshold compares each axis on its own, so this stays
    // below it.
    im.MouseMove({124, 116}); // 4 pixels each way: below the 5-pixel threshold
    EXPECT_FALSE(A->Dragging());
    im.MouseButton(TMouseButton::mbLeft, false, {124, 116});
    EXPECT_EQ(Events(), (Strings{"A:click"}));

    // The clock is moved on so this press is not taken together with the previous click.
    Clock.Set(Clock.Milliseconds() + 5000);
    im.MouseButton(TMouseButton::mbLeft, true, {120, 120});
    // A move of 5 pixels on one axis reaches the threshold. A's client starts at (110, 110), so
    // (120, 125) becomes the point (10, 15) in the enter event.
    im.MouseMove({120, 125}); // 5 pixels down
    EXPECT_TRUE(A->Dragging());
    EXPECT_EQ(Events(), (Strings{"A:start", "A:over:enter:A:10,15"}));
    im.MouseButton(TMouseButton::mbLeft, false, {120, 125});
    EXPECT_FALSE(A->Dragging());
    EXPECT_EQ(Events(), (Strings{"A:over:leave:A:10,15", "A:drop:A:10,15", "A:end:A:10,15"}))
        << "dropped on itself, which accepts; no click";
}

TEST_F(DragDrop, DropOnAnAcceptingTargetInOrderWithTheDragCursors) {
    auto& im = TInputManager::Get();
    im.MouseButton(TMouseButton::mbLeft, true, {120, 120});
    im.MouseMove({140, 120});
    // Over a target that accepts, the source's drag cursor crMultiDrag is shown.
    EXPECT_EQ(Backend().CurrentCursor(), crMultiDrag) << "over A, which accepts: A's drag cursor";
    im.MouseMove({215, 125}); // into B
    im.MouseMove({220, 130});
    EXPECT_EQ(Backend().CurrentCursor(), crMultiDrag);
    im.MouseButton(TMouseButton::mbLeft, false, {220, 130});
    EXPECT_EQ(Events(),
              (Strings{"A:start", "A:over:enter:A:30,10", "A:over:leave:A:105,15", "B:over:enter:A:5,15",
                       "B:over:move:A:10,20", "B:over:leave:A:10,20", "B:drop:A:10,20", "A:end:B:10,20"}));
    // The mouse is over B, which has no cursor of its own, so crDefault shows after the drop.
    EXPECT_EQ(Backend().CurrentCursor(), crDefault) << "the cursor of the control under the mouse again";
}

TEST_F(DragDrop, RefusingTargetsGetNoDropAndTheSourceEndsWithNone) {
    struct Case {
        const char* name;
        TPoint release;     // screen
        bool targetAccepts; // B's answer
        Strings events;
    };
    // In the first case the release at (120, 215) lies over C, which has no OnDragOver, and A sees
    // it at (10, 105). In the second case B is asked and answers no. In both cases there is no
    // drop, and the end names no target.
    const Case cases[] = {
        {"no OnDragOver",
         {120, 215},
         true,
         {"A:start", "A:over:enter:A:10,25", "A:over:leave:A:10,105", "A:end:none:10,105"}},
        {"answers no",
         {215, 115},
         false,
         {"A:start", "A:over:enter:A:10,25", "A:over:leave:A:105,5", "B:over:enter:A:5,5",
          "B:over:leave:A:5,5", "A:end:none:105,5"}},
    };
    auto& im = TInputManager::Get();
    // With dmManual the press no longer starts a drag, so each case starts it through BeginDrag.
    A->SetDragMode(TDragMode::dmManual);
    for (const Case& c : cases) {
        H.Accept = c.targetAccepts;
        A->BeginDrag(false, 0);
        im.MouseButton(TMouseButton::mbLeft, true, {120, 120});
        im.MouseMove({120, 135});
        im.MouseMove(c.release);
        // Over a target that refuses, crNoDrop is shown instead of the source's drag cursor.
        EXPECT_EQ(Backend().CurrentCursor(), crNoDrop) << c.name;
        im.MouseButton(TMouseButton::mbLeft, false, c.release);
        EXPECT_EQ(Events(), c.events) << c.name;
        H.Accept = true;
        // The accept flag, the mouse position and the clock are all put back, so the next case
        // starts from the same state.
        im.MouseMove({120, 120});
        Clock.Set(Clock.Milliseconds() + 5000);
        Take();
    }
}

TEST_F(DragDrop, EscapeCancelsAndTheKeyGoesNowhereElse) {
    auto& im = TInputManager::Get();
    A->SetFocus();
    im.MouseButton(TMouseButton::mbLeft, true, {120, 120});
    im.MouseMove({215, 115});
    EXPECT_EQ(Events(), (Strings{"A:start", "B:over:enter:A:5,5"}));
    // Escape ends the drag: the current target gets a leave, and the source ends with no target at
    // the last point.
    im.KeyDown(VK_ESCAPE);
    EXPECT_FALSE(A->Dragging());
    EXPECT_EQ(Events(), (Strings{"B:over:leave:A:5,5", "A:end:none:105,5"}));
    im.MouseButton(TMouseButton::mbLeft, false, {215, 115});
    EXPECT_EQ(Events(), Strings{}) << "no drop and no click after the cancel";
}

TEST_F(DragDrop, StartHandlerThatRaisesLeavesNoHalfStartedDrag) {
    A->OnStartDrag = TStartDragEvent(&H, &TDragLog::RaiseOnStart);
    auto& im = TInputManager::Get();
    im.MouseButton(TMouseButton::mbLeft, true, {120, 120});
    // The exception from OnStartDrag propagates out of MouseMove to the caller.
    EXPECT_THROW(im.MouseMove({140, 120}), std::runtime_error);
    EXPECT_FALSE(A->Dragging());
    im.MouseMove({215, 115}); // an ordinary move now, over B
    im.MouseButton(TMouseButton::mbLeft, false, {215, 115});
    EXPECT_EQ(Events(), Strings{}) << "no drag events at all";
    // No input tracker is left in place after the failed start.
    EXPECT_EQ(im.InputTracker(), nullptr);
}

TEST_F(DragDrop, RightButtonCancelsAndItsReleaseAsksForNoContextMenu) {
    auto& im = TInputManager::Get();
    im.MouseButton(TMouseButton::mbLeft, true, {120, 120});
    im.MouseMove({215, 115});
    Take();
    // A right press during the drag cancels it at once, in the same order as Escape.
    im.MouseButton(TMouseButton::mbRight, true, {215, 115});
    EXPECT_EQ(Events(), (Strings{"B:over:leave:A:5,5", "A:end:none:105,5"}));
    im.MouseButton(TMouseButton::mbRight, false, {215, 115});
    im.MouseButton(TMouseButton::mbLeft, false, {215, 115});
    // The right release that follows the cancel does not reach B as a context menu request.
    EXPECT_EQ(B->Requests, 0);
    // Outside a drag the same click asks B.
    Clock.Set(Clock.Milliseconds() + 5000);
    im.MouseButton(TMouseButton::mbRight, true, {215, 115});
    im.MouseButton(TMouseButton::mbRight, false, {215, 115});
    EXPECT_EQ(B->Requests, 1);
}
