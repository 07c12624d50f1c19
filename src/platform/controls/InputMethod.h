// SPDX-License-Identifier: MIT
// Input methods per control.  The focused control's ImeMode decides whether the backend's
// text input runs (imDisable switches it off, every other mode leaves it on), and the
// composition area follows the caret, or the point a control names, in the client
// coordinates of its top-level window.  Controls read the composition and result strings
// while WM_IME_COMPOSITION is handled and may place the composition window themselves.
#pragma once

#include "platform/controls/ControlTypes.h"

namespace zrk {

// Composition window styles.
enum : UINT { CFS_DEFAULT = 0x0000, CFS_RECT = 0x0001, CFS_POINT = 0x0002, CFS_FORCE_POSITION = 0x0020 };

struct TCompositionForm {
    UINT Style = CFS_DEFAULT;
    TPoint CurrentPos; // client coordinates of the window
    TRect Area;        // client coordinates; the composition stays inside it
};

// The string of the composition going on (GCS_COMPSTR) or its result (GCS_RESULTSTR);
// empty outside WM_IME_COMPOSITION.
String ImmGetCompositionString(UINT index);
// Places the composition window of `wnd` until its caret moves or the focus leaves;
// false for an unknown window or style.
bool ImmSetCompositionWindow(HWND wnd, const TCompositionForm& form);
// The font the composition is shown in: its height sizes the point-style area.
bool ImmSetCompositionFont(HWND wnd, const TFont* font);

// Brings the backend's text input in line with the focused control: switched on or off as
// its ImeMode says, with the area at its caret.  The input manager and the caret call it;
// a change of ImeMode on the focused control does too.  Calls the backend only on change.
void UpdateTextInput();

// What the backend was last told (tests, diagnostics).
struct TTextInputState {
    bool Active = false;
    TWinControl* Top = nullptr;
    TRect Area;
};
const TTextInputState& TextInputState() noexcept;
// A top-level window goes away: the backend is told afresh next time.
void TextInputWindowDestroyed(TWinControl* top) noexcept;
// Forgets the state, so the next update calls the backend whatever it holds (tests).
void ResetTextInput() noexcept;

} // namespace zrk
