// SPDX-License-Identifier: MIT
#include "platform/controls/DragDrop.h"

#include "platform/controls/Backend.h"
#include "platform/controls/WinControl.h"
#include "platform/core/ScopeGuard.h"

#include <cstdlib>
#include <memory>

namespace zrk {

// Returns the control rather than the drag object, so OnDragOver and OnDragDrop see the dragged
// control itself as the source.
TObject* TDragControlObject::Source() {
    return FControl;
}

// Uses the control's own DragCursor over a target that accepts, and crNoDrop otherwise. The x and
// y arguments are not used here.
TCursor TDragControlObject::GetDragCursor(bool accepted, int x, int y) {
    return accepted ? FControl->DragCursor() : crNoDrop;
}

// Every caller shares this one manager, a function-local static created on the first call.
TDragManager& TDragManager::Get() {
    static TDragManager m;
    return m;
}

// Records the source and the cursor position, then installs the manager as the input tracker so
// mouse and key input reaches MouseMove, MouseButton and KeyDown. A drag that had started is
// cancelled with its events; a waiting one is only cleared. A threshold of -1 takes DragThreshold,
// 5 by default.
void TDragManager::Begin(TControl* source, bool immediate, int threshold) {
    if (!source) return;
    if (FSource) End(false);
    FSource = source;
    FStarted = false;
    FThreshold = threshold < 0 ? DragThreshold : threshold;
    FStartPos = TInputManager::Get().CursorPos();
    TInputManager::Get().SetInputTracker(this);
    if (immediate) Start();
}

void TDragManager::Start() {
    TControl* source = FSource;
    // The press now belongs to the drag: the source lets the mouse go and makes no click.
    auto& im = TInputManager::Get();
    if (im.Capture()) {
        TControl* holder = im.Capture();
        im.ReleaseCapture();
        holder->SetControlState(holder->ControlState()
                                    .Exclude(TControlStateFlag::csClicked)
                                    .Exclude(TControlStateFlag::csLButtonDown));
    }
    // FStarted is set before OnStartDrag runs. If DoStartDrag throws, the guard clears the drag,
    // but only when FSource is still this source.
    FStarted = true;
    TDragObject* obj = nullptr;
    {
        TScopeGuard failed([&] {
            if (FSource == source) Clear(); // no drag without its start
        });
        source->DoStartDrag(obj);
        failed.Dismiss();
    }
    // A handler that called End or Begin has already replaced or cleared FSource, so nothing more
    // may be set up for this source.
    if (FSource != source) return; // the handler ended the drag
    // The manager deletes only the TDragControlObject it makes itself. An object handed out of
    // OnStartDrag stays with the program.
    FOwnsObject = obj == nullptr;
    FObject = obj ? obj : new TDragControlObject(source);
    // The flags are reset because a program may hand out the same object for more than one drag.
    FObject->FDropped = FObject->FCancelling = false;
    FObject->FDragTarget = nullptr;
    DragTo(im.CursorPos());
}

// The TDragRec lives on the stack and is valid only while Perform runs. End passes obj explicitly
// because Clear has already set FObject to null by then.
LRESULT TDragManager::SendDrag(TControl* target, TDragMessage msg, TPoint screen, TDragObject* obj) {
    TDragRec rec{screen, obj ? obj : FObject, target, false};
    return target->Perform(CM_DRAG, msg, LPARAM(&rec));
}

void TDragManager::DragTo(TPoint screen) {
    FObject->FDragPos = screen;
    TControl* under = TInputManager::Get().ControlAtPoint(screen);
    // The answer to dmFindTarget is read as a control pointer, so the control under the mouse can
    // hand the drag to another control.
    TControl* target = under ? reinterpret_cast<TControl*>(SendDrag(under, dmFindTarget, screen)) : nullptr;
    // A handler may have ended the drag, either through End or by destroying the source, so the
    // state is checked again after each round of messages.
    if (!FSource) return;
    if (target != FTarget) {
        if (FTarget) SendDrag(FTarget, dmDragLeave, screen);
        FTarget = target;
        FAccepted = FTarget && SendDrag(FTarget, dmDragEnter, screen) != 0;
    } else if (FTarget) {
        FAccepted = SendDrag(FTarget, dmDragMove, screen) != 0;
    }
    if (!FSource) return;
    FObject->FDragTarget = FTarget;
    // The cursor query gets client coordinates of the target, or screen coordinates when there is
    // no target.
    TPoint p = FTarget ? FTarget->ScreenToClient(screen) : screen;
    Backend().SetCursor(FObject->GetDragCursor(FAccepted, p.X, p.Y));
}

void TDragManager::End(bool drop) {
    if (!FSource) return;
    // A drag that never passed its threshold ends silently: no CM_DRAG messages are sent and no
    // OnEndDrag is raised.
    if (!FStarted) {
        Clear();
        return;
    }
    TControl* source = FSource;
    TDragObject* obj = FObject;
    bool owns = FOwnsObject;
    TControl* target = FTarget;
    bool accepted = FAccepted && drop;
    TPoint screen = obj->FDragPos;
    std::unique_ptr<TDragObject> owned(owns ? obj : nullptr); // also when a handler raises
    // Everything the events below need is first copied into locals, so a handler may Begin a new
    // drag without disturbing this one.
    Clear();                                                  // events below may start another drag
    obj->FCancelling = !drop;
    // The target hears the mouse leave; a drop follows when it accepted.
    if (target) SendDrag(target, dmDragLeave, screen, obj);
    TObject* droppedOn = nullptr;
    // On a cancel, OnEndDrag gets nullptr and a point in the source's client coordinates. On a
    // drop, it gets the target and a point in the target's client coordinates.
    TPoint p = source->ScreenToClient(screen);
    if (target && accepted) {
        SendDrag(target, dmDragDrop, screen, obj);
        obj->FDropped = true;
        droppedOn = target;
        p = target->ScreenToClient(screen);
    }
    source->DoEndDrag(droppedOn, p.X, p.Y);
    owned.reset();
    // The controls under the mouse hear of it again (enter and leave, their cursor).
    if (!FSource) TInputManager::Get().MouseMove(TInputManager::Get().CursorPos());
}

// The tracker is removed only when it is still this manager, so a tracker installed by someone
// else stays in place. The drag object is not freed here.
void TDragManager::Clear() noexcept {
    if (TInputManager::Get().InputTracker() == this) TInputManager::Get().SetInputTracker(nullptr);
    FSource = nullptr;
    FStarted = false;
    FObject = nullptr;
    FOwnsObject = false;
    FTarget = nullptr;
    FAccepted = false;
}

// While waiting, the drag starts once either axis has moved at least the threshold. For example,
// with a start at (100,100) and a threshold of 5, a move to (104,103) returns false so ordinary
// handling goes on, while a move to (105,100) starts the drag.
bool TDragManager::MouseMove(TPoint screen) {
    if (!FSource) return false;
    if (!FStarted) {
        if (std::abs(screen.X - FStartPos.X) < FThreshold && std::abs(screen.Y - FStartPos.Y) < FThreshold)
            return false;
        Start();
        return true;
    }
    DragTo(screen);
    return true;
}

// While waiting, input is not consumed, so the press and release still make a normal click. Once
// the drag has started, every button event is swallowed: a left release drops, and a right press
// cancels.
bool TDragManager::MouseButton(TMouseButton button, bool down, TPoint screen) {
    if (!FSource) return false;
    if (!FStarted) {
        // Released before the threshold: an ordinary click after all.
        if (button == TMouseButton::mbLeft && !down) Clear();
        return false;
    }
    if (button == TMouseButton::mbLeft && !down)
        End(true);
    else if (button == TMouseButton::mbRight && down)
        End(false);
    return true;
}

// During a drag every key is swallowed, and only Escape cancels it.
bool TDragManager::KeyDown(Word vk) {
    if (!Dragging()) return false;
    if (vk == VK_ESCAPE) End(false);
    return true;
}

// Losing the target clears it, so the next DragTo sends dmDragEnter to whatever control is under
// the mouse then.
void TDragManager::ControlDestroying(TControl* c) noexcept {
    if (c == FTarget) {
        FTarget = nullptr;
        FAccepted = false;
        if (FObject) FObject->FDragTarget = nullptr;
    }
    if (c != FSource) return;
    // A source that goes away takes its drag along, without events.
    if (FOwnsObject) delete FObject;
    Clear();
}

} // namespace zrk
