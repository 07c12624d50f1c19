// SPDX-License-Identifier: MIT
// Dragging controls onto controls inside the program.  A drag begins with BeginDrag (or a
// left press on a dmAutomatic control) and, unless immediate, waits until the mouse has
// moved the threshold away.  It then owns the mouse: the control under it is asked with
// CM_DRAG whether it accepts (the cursor shows the source's DragCursor or crNoDrop), a
// release drops on a control that accepted, and Escape or the right button cancels.  The
// source hears OnEndDrag last, with the target or nullptr.  Docking is not done here.
#pragma once

#include "platform/controls/InputManager.h"
#include "platform/core/Object.h"

namespace zrk {

// CM_DRAG: WParam one of these, LParam a TDragRec*.  Answers: enter and move give 1 when
// the control accepts the source; dmFindTarget gives the control that takes the drag
// (the receiver by default).
enum TDragMessage : WPARAM { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };

struct TDragRec {
    TPoint Pos; // screen
    TDragObject* Source = nullptr;
    TControl* Target = nullptr;
    bool Docking = false;
};

// What is being dragged.  Programs may derive their own and hand it out of OnStartDrag;
// they keep owning it.
class TDragObject : public TObject {
public:
    // What OnDragOver and OnDragDrop see as the source.
    virtual TObject* Source() { return this; }
    // The cursor over a target that accepts or refuses.
    virtual TCursor GetDragCursor(bool accepted, int x, int y) { return accepted ? crDrag : crNoDrop; }
    TPoint DragPos() const noexcept { return FDragPos; }
    TControl* DragTarget() const noexcept { return FDragTarget; }
    bool Dropped() const noexcept { return FDropped; }
    bool Cancelling() const noexcept { return FCancelling; }

private:
    friend class TDragManager;
    TPoint FDragPos;
    TControl* FDragTarget = nullptr;
    bool FDropped = false, FCancelling = false;
};

// The drag object made for a control when OnStartDrag supplies none.
class TDragControlObject : public TDragObject {
public:
    explicit TDragControlObject(TControl* control) noexcept : FControl(control) {}
    TControl* Control() const noexcept { return FControl; }
    TObject* Source() override;
    TCursor GetDragCursor(bool accepted, int x, int y) override;

private:
    TControl* FControl;
};

class TDragManager : public TInputTracker {
public:
    static TDragManager& Get();

    // Pixels the mouse must move, in either direction, before a waiting drag starts.
    int DragThreshold = 5;

    // threshold < 0: DragThreshold.  A drag already going on is cancelled first.
    void Begin(TControl* source, bool immediate, int threshold = -1);
    // Ends the drag at the mouse: drops when asked and the target accepts, else cancels.
    void End(bool drop);
    TControl* Source() const noexcept { return FSource; }
    bool Dragging() const noexcept { return FSource && FStarted; }
    bool Waiting() const noexcept { return FSource && !FStarted; }

    bool MouseMove(TPoint screen) override;
    bool MouseButton(TMouseButton button, bool down, TPoint screen) override;
    bool KeyDown(Word vk) override;
    void ControlDestroying(TControl* c) noexcept override;

private:
    void Start();
    void DragTo(TPoint screen);
    LRESULT SendDrag(TControl* target, TDragMessage msg, TPoint screen, TDragObject* obj = nullptr);
    void Clear() noexcept;

    TControl* FSource = nullptr;
    bool FStarted = false;
    int FThreshold = 0;
    TPoint FStartPos;
    TDragObject* FObject = nullptr;
    bool FOwnsObject = false;
    TControl* FTarget = nullptr;
    bool FAccepted = false;
};

} // namespace zrk
