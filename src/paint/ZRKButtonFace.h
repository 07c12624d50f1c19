// SPDX-License-Identifier: MIT
// Button faces: the fourteen button styles in nine states, drawn classic with edges and
// frames or themed through the theme service, plus the small scroll arrow of scroll buttons.
// The face's theme element is a pure function (ButtonFaceDetails) so tests and callers can
// ask what a face would draw.  The routines change the canvas's brush and pen and do not
// restore them (the scroll arrow restores its pen colour).
#pragma once

#include "paint/ZRKButtonState.h"
#include "paint/ZRKGraph.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/styles/ThemedElements.h"
#include "services/ZRKThemeMode.h"

namespace zrk {

class TCanvas;
class TControl;
struct TTypeInfo;

enum class TZRKUserButtonStyle : Byte {
    ubsWin31,
    ubsWin40,
    ubsBrimo,
    ubsBrimoFlat,
    ubsFlat,
    ubsFlatUnColored,
    ubsNavigator,
    ubsExplorer,
    ubsExplorerColored,
    ubsIntegrated,
    ubsCombo,
    ubsOffice,
    ubsOfficeTransp,
    ubsWin40Ext
};
enum class TZRKNormalButtonStyle : Byte { nbsAutoDetect, nbsWin31, nbsWin40 };

// Bits of DrawButtonFace's flags.
enum : Word {
    bfRounded = 0x1, // ubsWin31: rounded corners
    bfFocused = 0x2, // focus rectangle (and the frame of an unpressed face)
    bf3D = 0x4,      // ubsWin40: three-dimensional
    bfSunken = 0x8,  // pressed three-dimensional ubsWin40: a sunken edge
    bfFramed = 0x20, // default button: a window-frame frame around an unpressed face
    bfMouseOver = 0x40,
    bfSplit = 0x80,     // the split-button part of a tool-bar button
    bfDropDown = 0x100, // with bfSplit: its drop-down part
    bfThemed = 0x200,
};

// The published type of button-style properties.  Reading also accepts the old identifiers
// "ubsWinXP" (ubsWin40), "ubsWinXPCombo" (ubsCombo) and "ubsWinXPTool" (ubsExplorer), each
// of which also sets the instance's published "CtlXP" to True.
const TTypeInfo& UserButtonStyleType();
const TTypeInfo& ButtonStateType();
// The old identifiers alone: false for any other.
bool ReadOldUserButtonStyle(StringView ident, TZRKUserButtonStyle& style) noexcept;

// A state that shows the face pushed in.
bool IsPressedButtonState(TZRKButtonState state) noexcept;
// The theme element a themed face draws (hot: the argument, bfMouseOver or the control's
// mouse).
TThemedElementDetails ButtonFaceDetails(TZRKUserButtonStyle style, TZRKButtonState state, Word flags,
                                        bool hot) noexcept;

// Draws the face into r and leaves r as the content rectangle.  True when the face was
// drawn themed or classic, false for the Office looks.
bool DrawButtonFace(TControl* control, TCanvas& canvas, bool hot, TRect& r, TZRKUserButtonStyle style,
                    TZRKButtonState state, Word flags, TColor face, TZRKThemeMode themeMode);

// A 4 x 7 (left, right) or 7 x 4 (up, down) solid triangle centred in r.  Direction: 0 left,
// 1 up, 2 right, 3 down.  Disabled: embossed in the highlight and shadow colours.
void DrawScrollArrow(TCanvas& canvas, int direction, const TRect& r, bool enabled, TColor color);

} // namespace zrk
