// SPDX-License-Identifier: MIT
// Hint windows and the application's hint timing.  When the mouse rests on a control that
// shows hints for HintPause milliseconds, the control gets CM_HINTSHOW with a THintInfo it
// may change (text, position, the cursor rectangle the hint belongs to, timeouts) or
// refuse with a non-zero Result; the hint then shows in a THintWindow until HintHidePause
// passes, the mouse leaves the cursor rectangle, a button or key is pressed, or the
// application cancels it.  Moving on to another control while a hint shows brings the next
// hint after the shorter HintShortPause.  All timing runs on the timer clock, so a virtual
// clock makes it deterministic.  The timing follows the mouse and the presses through the
// input manager's seams and serves the application's CancelHint and ActivateHint.
#pragma once

#include "platform/widgets/PopupWindow.h"

namespace zrk {

// The part of a "short|long" hint shown in the hint window, and the part for status bars
// (the whole text when there is no '|').
String GetShortHint(StringView hint);
String GetLongHint(StringView hint);

struct THintInfo {
    TControl* HintControl = nullptr;
    TPoint HintPos;       // screen position of the hint window's top-left corner
    int HintMaxWidth = 0; // wider text wraps
    TColor HintColor = clInfoBk;
    TRect CursorRect;      // HintControl's client coordinates; leaving it ends the hint
    TPoint CursorPos;      // HintControl's client coordinates
    int ReshowTimeout = 0; // > 0: asks again after this many milliseconds
    int HideTimeout = 0;   // milliseconds the hint stays; < 0 keeps it
    String HintStr;
    void* HintData = nullptr;
};

class THintWindow : public TPopupWindow {
    ZRK_CLASS(THintWindow)
public:
    explicit THintWindow(TComponent* owner);

    // The window rectangle for a text, at the origin.
    virtual TRect CalcHintRect(int maxWidth, const String& hint, void* data);
    // Shows the text in `rect` (screen coordinates).
    virtual void ActivateHint(const TRect& rect, const String& hint);
    void ReleaseHandle() { CloseUp(); }

    static constexpr int Padding = 2; // between the frame and the text

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
};

// The hint window now showing, or nullptr.
THintWindow* ShownHintWindow() noexcept;

} // namespace zrk
