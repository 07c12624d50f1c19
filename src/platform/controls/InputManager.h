// SPDX-License-Identifier: MIT
// Keyboard and mouse state of the process and the routing of input to controls: focus,
// capture, the control under the cursor (enter and leave), double-click synthesis, the
// dialog keys, and WM_MOUSEACTIVATE ahead of a press on a form that is not the active one.
// Backends and tests feed it screen coordinates and virtual keys; everything then runs
// through the ordinary message dispatch.
#pragma once

#include "platform/controls/ControlTypes.h"

#include <functional>
#include <vector>

namespace zrk {

// Sees mouse presses and key presses before they are routed to a control (popups close on
// a press outside them, hints go away).  Answering true swallows the press; a swallowed
// button's release is dropped too.
class TInputFilter {
public:
    virtual ~TInputFilter() = default;
    virtual bool MouseDown(TMouseButton button, TPoint screen) { return false; }
    // Modifier keys alone do not come here.
    virtual bool KeyDown(Word vk, TShiftState shift) { return false; }
};

// Told after every mouse move has been delivered: `under` is the control under the cursor,
// nullptr while the mouse is captured or over nothing of ours.
class TMouseMoveObserver {
public:
    virtual ~TMouseMoveObserver() = default;
    virtual void MouseMoved(TControl* under, TPoint screen) = 0;
};

// Takes the mouse and the keys ahead of everything else while a gesture that spans controls
// runs (a drag).  Answering true keeps the input from the controls.
class TInputTracker {
public:
    virtual ~TInputTracker() = default;
    virtual bool MouseMove(TPoint screen) { return false; }
    virtual bool MouseButton(TMouseButton button, bool down, TPoint screen) { return false; }
    virtual bool KeyDown(Word vk) { return false; }
    virtual void ControlDestroying(TControl* c) noexcept {}
};

class TInputManager {
public:
    static TInputManager& Get();

    // ---- injection ----
    void MouseMove(TPoint screen);
    void MouseButton(TMouseButton button, bool down, TPoint screen);
    void MouseWheel(int delta, TPoint screen);
    // True when the key reached the control as WM_KEYDOWN (not eaten as a dialog key or by
    // a key hook); only then does a keyboard also produce its character.
    bool KeyDown(Word vk, bool repeat = false);
    void KeyUp(Word vk);
    // Typed text: one WM_CHAR per UTF-16 unit.
    void Text(StringView text);
    // Input-method composition, to the control that gets the keys (none while its ImeMode
    // is imDisable).  A composition string: WM_IME_STARTCOMPOSITION when none is going on,
    // then WM_IME_COMPOSITION with GCS_COMPSTR; an empty string ends the composition
    // (WM_IME_ENDCOMPOSITION).  A result: WM_IME_COMPOSITION with GCS_RESULTSTR, then the
    // end of the composition if one was going on.  The strings are read with
    // ImeCompositionString / ImeResultString (or ImmGetCompositionString) while handled.
    void ImeComposition(StringView text);
    void ImeResult(StringView text);
    void ImeStartComposition();
    // A whole composition that ends in `text`: start, composition string, result, end.
    void ImeCompose(StringView text);
    bool ImeComposing() const noexcept { return FImeComposing; }
    const String& ImeResultString() const noexcept { return FImeResult; }
    const String& ImeCompositionString() const noexcept { return FImeComposition; }

    // ---- state ----
    TShiftState ShiftState() const noexcept;
    UINT MouseKeys() const noexcept; // MK_ flags
    // Bit 15: down; bit 0: toggled (lock keys).
    short GetKeyState(Word vk) const noexcept;
    void SetLockState(Word vk, bool on) noexcept;
    TPoint CursorPos() const noexcept { return FCursor; }
    void SetCursorPos(TPoint p) { MouseMove(p); }

    TControl* Capture() const noexcept { return FCapture; }
    void SetCapture(TControl* c);
    void ReleaseCapture();
    TControl* Hover() const noexcept { return FHover; }
    TWinControl* Focus() const noexcept { return FFocus; }
    // Moves the keyboard focus; answers false when the change was refused or superseded.
    bool SetFocus(TWinControl* c);
    // A popup window that reads the keyboard while it is open, leaving the focus where it
    // is; nullptr gives the keys back to the focused control.
    TWinControl* KeyboardGrab() const noexcept { return FKeyGrab; }
    void SetKeyboardGrab(TWinControl* w) noexcept { FKeyGrab = w; }

    // The top-level control at a screen point; installed by the screen object.
    std::function<TWinControl*(TPoint)> WindowAtPoint;
    // The form that receives keys when no control has the focus.
    std::function<TWinControl*()> ActiveWindow;
    // Asked before input reaches a top-level window (modal loops block the others).
    std::function<bool(TWinControl*)> AcceptsInput;

    // Filters run by ascending `order`, equal orders in the order they were added; a filter
    // or observer added twice is kept once.  They survive Reset.
    void AddInputFilter(TInputFilter* filter, int order = 0);
    void RemoveInputFilter(TInputFilter* filter) noexcept;
    void AddMouseMoveObserver(TMouseMoveObserver* observer);
    void RemoveMouseMoveObserver(TMouseMoveObserver* observer) noexcept;

    // One tracker at a time; nullptr ends tracking.  Reset forgets it.
    TInputTracker* InputTracker() const noexcept { return FTracker; }
    void SetInputTracker(TInputTracker* tracker) noexcept { FTracker = tracker; }
    // The control the mouse would reach at a screen point (input-blocked windows give none).
    TControl* ControlAtPoint(TPoint screen) const { return TargetAt(screen); }

    // Shows the cursor that belongs under the mouse now (after Screen.Cursor or a control's
    // Cursor changed).
    void UpdateCursor();
    void ControlDestroying(TControl* c) noexcept;
    void ControlHiding(TControl* c);
    void Reset() noexcept; // forget all state (tests)

private:
    TControl* TargetAt(TPoint screen) const;
    void UpdateHover(TControl* target);
    TCursor CursorFor(TControl* target);
    bool MouseActivate(TControl* target, UINT press, TPoint screen);
    void SendMouse(TControl* c, UINT msg, TPoint screen, WPARAM extra = 0);
    TWinControl* KeyTarget() const;
    bool StartSizing(TControl* target, TPoint screen);
    void TrackSizing(TPoint screen);
    bool FilterMouseDown(TMouseButton button, TPoint screen);
    bool FilterKeyDown(Word vk);
    // WM_CONTEXTMENU at a screen point; (-1, -1) when the keyboard asked.
    void SendContextMenu(TControl* c, TPoint screen);

    struct TFilterEntry {
        TInputFilter* Filter;
        int Order;
    };
    std::vector<TFilterEntry> FFilters;
    std::vector<TMouseMoveObserver*> FMoveObservers;
    TInputTracker* FTracker = nullptr;

    bool FKeys[256] = {};
    bool FToggled[256] = {};
    TPoint FCursor;
    TControl* FCapture = nullptr;
    TControl* FHover = nullptr;
    TWinControl* FFocus = nullptr;
    TWinControl* FKeyGrab = nullptr;
    // Presses a filter swallowed; their releases are dropped too.
    bool FSwallowed[3] = {};
    // Keys that went down while a popup held the keyboard; their release stays there.
    bool FGrabbedKeys[256] = {};
    int FFocusSerial = 0;
    bool FFocusAnnounced = false; // FFocus has had its WM_SETFOCUS
    // Double-click synthesis.
    TControl* FLastDownControl = nullptr;
    TMouseButton FLastDownButton = TMouseButton::mbLeft;
    Int64 FLastDownTime = -1000000;
    TPoint FLastDownPos;
    String FImeResult;
    String FImeComposition;
    bool FImeComposing = false;
    TWinControl* ImeTarget() const;
    // A child control being moved or sized after a WM_NCHITTEST answer.
    TWinControl* FSizing = nullptr;
    int FSizingHit = 0;
    TPoint FSizingStart;
    TRect FSizingBounds;
};

} // namespace zrk
