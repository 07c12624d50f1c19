// SPDX-License-Identifier: MIT
// Button faces, classic and themed, and the scroll arrow.
#include "paint/ZRKButtonFace.h"

#include "paint/ZRKGraphUtils.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Control.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>
#include <memory>

namespace zrk {

namespace {

using BS = TZRKButtonState;
using US = TZRKUserButtonStyle;

// Hook given to the button-style enum type. It takes an identifier and maps it through
// ReadOldUserButtonStyle, storing the ordinal in value. It returns false for any identifier that
// function does not know, and then leaves value and the instance untouched.
bool ReadButtonStyleHook(TObject* instance, StringView ident, Int64& value) {
    TZRKUserButtonStyle style;
    if (!ReadOldUserButtonStyle(ident, style)) return false;
    value = Int64(style);
    // Those faces were always themed: the form meant platform theming.
    if (instance && GetPropInfo(instance, u"CtlXP")) SetOrdProp(instance, u"CtlXP", 1);
    return true;
}

// Without an application object (tools, tests) the checked pattern is kept here.
TBitmap* CheckedPattern(TColor face) {
    // When an application object exists, its brush bitmap for the face colour is returned and the
    // local bitmap is never created.
    if (TZRKApplication* app = ZRKApplicationIfExists()) return app->GetBrushBitmap(face);
    // One local bitmap serves every colour and keeps the colour it was last painted with across
    // calls. A call with a different face colour repaints it, so a pointer returned earlier then
    // shows the new colour.
    static std::unique_ptr<TBitmap> own;
    static TColor painted = clNone;
    if (!own) own = std::make_unique<TBitmap>(8, 8);
    if (face != painted) {
        TCanvas* c = own->Canvas();
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) c->SetPixel(i, j, i % 2 != j % 2 ? face : clWhite);
        painted = face;
    }
    return own.get();
}

// Right and Bottom are exclusive, hence the -1. The four corner pixels take the button-face colour
// so a frame drawn on r looks rounded.
void RoundCorners(TCanvas& canvas, const TRect& r) {
    canvas.SetPixel(r.Left, r.Top, clBtnFace);
    canvas.SetPixel(r.Left, r.Bottom - 1, clBtnFace);
    canvas.SetPixel(r.Right - 1, r.Top, clBtnFace);
    canvas.SetPixel(r.Right - 1, r.Bottom - 1, clBtnFace);
}

void SetPen(TCanvas& canvas, TColor color) {
    TPen& pen = canvas.Pen();
    pen.SetStyle(TPenStyle::psSolid);
    pen.SetWidth(1);
    pen.SetColor(color);
}

// An outline only.
void Outline(TCanvas& canvas, const TRect& r, TColor color) {
    SetPen(canvas, color);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Rectangle(r);
}

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

void FocusFrame(TCanvas& canvas, const TRect& r) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    HDC dc = canvas.Handle();
    // Text colour 0 holds only while DrawFocusRect runs; the caller's text colour is put back
    // afterwards.
    const TColorRef old = SetTextColor(dc, 0);
    canvas.DrawFocusRect(r);
    SetTextColor(dc, old);
}

// Styles map to a drawing kind: 1 for Win31, 2 or 3 for Win40 with or without bf3D, 5 for Brimo,
// 10 for Integrated and Combo, 14 for Win40Ext, and 4 for every other style. The face is filled,
// optionally framed, given the kind's edges and focus frame, and r is left as the content
// rectangle. Always true.
bool ClassicFace(TCanvas& canvas, TRect& r, bool hot, TColor face, Word flags, BS state, US style) {
    int kind = 4;
    switch (style) {
    case US::ubsWin31:
        kind = 1;
        break;
    case US::ubsWin40:
        kind = flags & bf3D ? 2 : 3;
        break;
    case US::ubsBrimo:
        kind = 5;
        break;
    case US::ubsIntegrated:
    case US::ubsCombo:
        kind = 10;
        break;
    case US::ubsWin40Ext:
        kind = 14;
        break;
    default:
        break;
    }
    const bool pressed = IsPressedButtonState(state);
    const bool explorer = style == US::ubsExplorer || style == US::ubsExplorerColored;
    HDC dc = canvas.Handle();
    TBrush& brush = canvas.Brush();

    // The face brush: the checked pattern for a set option, else the face colour.
    const bool pattern = state == BS::bsOptionSet && !(kind == 4 && hot);
    auto faceBrush = [&] {
        if (pattern) {
            brush.SetBitmap(CheckedPattern(face));
        } else {
            brush.SetBitmap(nullptr);
            brush.SetColor(face);
        }
    };
    // Explorer styles are not filled, so what lies beneath shows through; kind 4 also skips its
    // later refill for them.
    if (!explorer) {
        faceBrush();
        canvas.FillRect(r);
    }

    // Only an unpressed focused or framed face gets the window-frame outline. r shrinks by one so
    // the edges sit inside it.
    if (!pressed && (flags & (bfFocused | bfFramed))) {
        Outline(canvas, r, clWindowFrame);
        if (style == US::ubsWin31 && (flags & bfRounded)) {
            RoundCorners(canvas, r);
            // Clearing bfRounded stops kind 1 from rounding the corners again, one pixel further
            // in.
            flags &= Word(~bfRounded);
        }
        InflateRect(r, -1, -1);
    }

    // DrawEdge with BF_ADJUST shrinks r as edges go on. c keeps the rectangle from before the
    // edges, and the focus frame and content rectangle are measured from it.
    TRect c = r;
    switch (kind) {
    case 1:
        // Soft sunken outer edge on top and left, raised on bottom and right. After a one-pixel
        // inset, a pressed face gets a sunken inner top-left and an unpressed one two raised inner
        // rings, each BF_ADJUST moving in a pixel.
        DrawEdge(dc, r, BDR_SUNKENOUTER, BF_SOFT | BF_TOPLEFT);
        DrawEdge(dc, r, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        if (flags & bfRounded) RoundCorners(canvas, r);
        InflateRect(r, -1, -1);
        if (pressed) {
            DrawEdge(dc, r, BDR_SUNKENINNER, BF_TOPLEFT);
        } else {
            DrawEdge(dc, r, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
            DrawEdge(dc, r, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
        }
        // Kind 1 measures its content one pixel deeper than the other kinds.
        InflateRect(c, -1, -1);
        break;
    case 2:
        if (!pressed)
            DrawStandardBorder(canvas, r, TZRKBorderStyle::lsRaisedspb, BF_RECT);
        else if (flags & bfSunken)
            DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT);
        else
            DrawStandardBorder(canvas, r, TZRKBorderStyle::lsLowered, BF_RECT);
        break;
    case 3:
        // Pressed: a black outline filled with the face brush, then a grey outline one pixel
        // inside; r is restored to its size before the frame.
        if (pressed) {
            SetPen(canvas, clBlack);
            faceBrush();
            canvas.Rectangle(r);
            InflateRect(r, -1, -1);
            SetPen(canvas, clGray);
            canvas.Rectangle(r);
            InflateRect(r, 1, 1);
        } else if (flags & bfFocused) {
            DrawEdge(dc, r, BDR_RAISEDOUTER, BF_ADJUST | BF_SOFT | BF_RECT);
            DrawEdge(dc, r, BDR_RAISEDINNER, BF_ADJUST | BF_BOTTOMRIGHT);
        } else {
            DrawStandardBorder(canvas, r, TZRKBorderStyle::lsRaisedspb, BF_RECT);
        }
        break;
    case 4:
        // Navigator and BrimoFlat draw a rectangle with the current pen and the face brush first,
        // then put the edge inside it.
        if ((style == US::ubsNavigator || style == US::ubsBrimoFlat) && (pressed || hot)) {
            canvas.Rectangle(r);
            InflateRect(r, -1, -1);
        }
        if (pressed) {
            DrawEdge(dc, r, BDR_SUNKENOUTER, BF_ADJUST | BF_RECT);
        } else if (hot) {
            DrawEdge(dc, r, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
        } else if (!explorer) {
            // Not pressed and not hot: the face is refilled plain in the face colour.
            brush.SetBitmap(nullptr);
            brush.SetColor(face);
            canvas.FillRect(r);
        }
        break;
    case 5:
        // Black outline. Pressed adds grey lines along the inner top and left; unpressed adds a
        // raised inner edge one pixel inside the outline, and r is restored.
        Outline(canvas, r, clBlack);
        if (pressed) {
            SetPen(canvas, clGray);
            Line(canvas, r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 1);
            Line(canvas, r.Left + 1, r.Top + 1, r.Left + 1, r.Bottom - 1);
        } else {
            InflateRect(r, -1, -1);
            DrawEdge(dc, r, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
            InflateRect(r, 1, 1);
        }
        break;
    case 10:
        if (pressed) {
            Outline(canvas, r, clGray);
        } else {
            // Unpressed: a black outline whose top and left are redrawn in face colour, then a
            // white inner outline and grey inner right and bottom lines. LineTo stops before its
            // end point.
            Outline(canvas, r, clBlack);
            SetPen(canvas, clBtnFace);
            canvas.MoveTo(r.Right - 2, r.Top);
            canvas.LineTo(r.Left, r.Top);
            canvas.LineTo(r.Left, r.Bottom - 1);
            Outline(canvas, TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, clWhite);
            SetPen(canvas, clGray);
            canvas.MoveTo(r.Right - 2, r.Top + 1);
            canvas.LineTo(r.Right - 2, r.Bottom - 2);
            canvas.LineTo(r.Left, r.Bottom - 2);
        }
        break;
    case 14:
        // Pressed: a sunken edge. Hot: the standard raised border. Otherwise: one raised inner
        // ring.
        if (pressed)
            DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT);
        else if (hot)
            DrawStandardBorder(canvas, r, TZRKBorderStyle::lsRaisedspb, BF_RECT);
        else
            DrawEdge(dc, r, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
        break;
    }
    // The shared pattern bitmap must not stay referenced by the canvas's brush.
    if (pattern) brush.SetBitmap(nullptr);

    if (flags & bfFocused) {
        TRect f = c;
        // Example: c = (0,0,40,20) unpressed gives a focus frame at (3,3,37,17); pressed gives
        // (4,4,36,16).
        InflateRect(f, pressed ? -4 : -3, pressed ? -4 : -3);
        FocusFrame(canvas, f);
    }
    InflateRect(c, -3, -3);
    // Example: c = (0,0,40,20) pressed yields content (4,4,38,18).
    if (pressed) OffsetRect(c, 1, 1);
    r = c;
    return true;
}

} // namespace

const TTypeInfo& UserButtonStyleType() {
    // Built once, on the first call, and the same object is returned afterwards. The hook lets the
    // old identifiers be read.
    static const TTypeInfo t =
        MakeEnumType(u"TZRKUserButtonStyle",
                     {u"ubsWin31", u"ubsWin40", u"ubsBrimo", u"ubsBrimoFlat", u"ubsFlat", u"ubsFlatUnColored",
                      u"ubsNavigator", u"ubsExplorer", u"ubsExplorerColored", u"ubsIntegrated", u"ubsCombo",
                      u"ubsOffice", u"ubsOfficeTransp", u"ubsWin40Ext"},
                     &ReadButtonStyleHook);
    return t;
}

const TTypeInfo& ButtonStateType() {
    static const TTypeInfo t = MakeEnumType(
        u"TZRKButtonState", {u"bsUp", u"bsDisabledUp", u"bsMouseOver", u"bsOptionSet", u"bsDown",
                             u"bsDragOver", u"bsDropDownOpen", u"bsDisabledDown", u"bsDefaultEd"});
    return t;
}

bool ReadOldUserButtonStyle(StringView ident, TZRKUserButtonStyle& style) noexcept {
    // Comparisons are exact; on false, style is left untouched.
    if (ident == u"ubsWinXP")
        style = US::ubsWin40;
    else if (ident == u"ubsWinXPCombo")
        style = US::ubsCombo;
    else if (ident == u"ubsWinXPTool")
        style = US::ubsExplorer;
    else
        return false;
    return true;
}

bool IsPressedButtonState(TZRKButtonState state) noexcept {
    // bsUp, bsDisabledUp, bsMouseOver, bsDragOver and bsDefaultEd do not count as pressed.
    return state == BS::bsOptionSet || state == BS::bsDown || state == BS::bsDropDownOpen ||
           state == BS::bsDisabledDown;
}

TThemedElementDetails ButtonFaceDetails(TZRKUserButtonStyle style, TZRKButtonState state, Word flags,
                                        bool hot) noexcept {
    hot = hot || (flags & bfMouseOver);
    const bool down = state == BS::bsDown || state == BS::bsDropDownOpen || state == BS::bsDisabledDown;
    const bool disabled = state == BS::bsDisabledUp || state == BS::bsDisabledDown;
    // Later assignments override earlier ones. Priority runs disabled, then pressed or option set,
    // then defaulted, then hot. bfFramed gives PBS_DEFAULTED only when not hot, and bsDisabledDown
    // ends as disabled.
    switch (style) {
    case US::ubsWin31:
    case US::ubsWin40:
    case US::ubsBrimo:
    case US::ubsIntegrated:
    case US::ubsWin40Ext: {
        int s = PBS_NORMAL;
        if (hot) s = PBS_HOT;
        if ((flags & bfFramed) && !hot) s = PBS_DEFAULTED;
        if (down || state == BS::bsOptionSet) s = PBS_PRESSED;
        if (disabled) s = PBS_DISABLED;
        return {TThemedElement::teButton, BP_PUSHBUTTON, s};
    }
    case US::ubsCombo: {
        int s = CBXS_NORMAL;
        if (hot) s = CBXS_HOT;
        if (down || state == BS::bsOptionSet) s = CBXS_PRESSED;
        if (disabled) s = CBXS_DISABLED;
        return {TThemedElement::teComboBox, CP_DROPDOWNBUTTON, s};
    }
    // Every other style draws as a tool-bar button; with bfSplit it draws the split part, or the
    // drop-down part when bfDropDown is set too.
    default: {
        int part = TP_BUTTON;
        if (flags & bfSplit) part = flags & bfDropDown ? TP_SPLITBUTTONDROPDOWN : TP_SPLITBUTTON;
        int s = TS_NORMAL;
        if (hot) s = state == BS::bsOptionSet ? TS_HOTCHECKED : TS_HOT;
        if (state == BS::bsOptionSet && !hot) s = TS_CHECKED;
        if (down) s = TS_PRESSED;
        if (disabled) s = TS_DISABLED;
        return {TThemedElement::teToolBar, part, s};
    }
    }
}

bool DrawButtonFace(TControl* control, TCanvas& canvas, bool hot, TRect& r, TZRKUserButtonStyle style,
                    TZRKButtonState state, Word flags, TColor face, TZRKThemeMode themeMode) {
    // Themed only when bfThemed is set, a mode is asked for, and the theme service's UseTheme
    // yields something other than ttmNone.
    const TZRKThemeMode mode = (flags & bfThemed) && themeMode != TZRKThemeMode::ttmNone
                                   ? ThemeServicesInstance().UseTheme(themeMode)
                                   : TZRKThemeMode::ttmNone;
    const bool office = style == US::ubsOffice || style == US::ubsOfficeTransp;
    if (mode == TZRKThemeMode::ttmNone && !office)
        return ClassicFace(canvas, r, hot || (flags & bfMouseOver), face, flags, state, style);

    const bool pressed = IsPressedButtonState(state);
    bool result = true;
    if (mode != TZRKThemeMode::ttmNone) {
        // Themed hover also follows the control's mouse; the classic and Office paths ignore the
        // control.
        const bool mouse = hot || (control && control->MouseInControl());
        ThemeServicesInstance().DrawElement(mode, canvas.Handle(),
                                            ButtonFaceDetails(style, state, flags, mouse), r);
    } else {
        hot = hot || (flags & bfMouseOver);
        TColor fill = face;
        // Hot overrides the pressed fill. Only a fill other than face draws the accented
        // rectangle; otherwise ubsOffice draws a plain face rectangle and ubsOfficeTransp draws
        // nothing, so the background stays.
        if (pressed) fill = TColor(0xF7DFD6);
        if (hot) fill = TColor(state == BS::bsOptionSet ? 0xE0A88D : 0xEFD3C6);
        if (fill != face) {
            SetPen(canvas, TColor(0xC66931));
            canvas.Brush().SetBitmap(nullptr);
            canvas.Brush().SetColor(fill);
            canvas.Rectangle(r);
        } else if (style == US::ubsOffice) {
            SetPen(canvas, face);
            canvas.Brush().SetBitmap(nullptr);
            canvas.Brush().SetColor(face);
            canvas.Rectangle(r);
        }
        result = false;
    }
    // The focus frame goes on the content rectangle. Only an Office face shifts it when pressed; a
    // themed face does not.
    InflateRect(r, -3, -3);
    if (flags & bfFocused) FocusFrame(canvas, r);
    if (!result && pressed) OffsetRect(r, 1, 1);
    return result;
}

void DrawScrollArrow(TCanvas& canvas, int direction, const TRect& r, bool enabled, TColor color) {
    const bool across = direction == 0 || direction == 2; // a vertical base: left or right
    // Left and right arrows use a box 4 wide and 7 tall; up and down arrows use 7 wide and 4 tall.
    const int bw = across ? 4 : 7, bh = across ? 7 : 4;
    // A rectangle too small for the arrow draws nothing; for example, a left arrow needs width 3
    // and height 6.
    if (r.Width() < (across ? 3 : 6) || r.Height() < (across ? 6 : 3)) return;
    // Centring: a 20-wide r with an up arrow (bw 7) gives bx = Left + 10 - 3 = Left + 7. The max
    // keeps the box from starting before r.
    const int bx = r.Left + std::max(r.Width() / 2 - bw / 2, 0);
    const int by = r.Top + std::max(r.Height() / 2 - bh / 2, 0);
    TPen& pen = canvas.Pen();
    const TColor oldColor = pen.Color();
    // One pass of the triangle with its box at (x, y): lines of 7, 5, 3, 1 pixels from the
    // base to the tip, clipped to r.
    auto pass = [&](int x, int y, TColor c) {
        SetPen(canvas, c);
        for (int i = 0; i < 4; ++i) {
            if (across) {
                // A left arrow has its base at column x+3 and its tip at x; a right arrow has its
                // base at x. Each segment runs y+i to y+7-i with the end pixel excluded, so
                // lengths are 7, 5, 3, 1. Clipping the end to r.Bottom works because the end pixel
                // is never drawn.
                const int col = direction == 0 ? x + 3 - i : x + i;
                const int y0 = std::max(y + i, r.Top), y1 = std::min(y + 7 - i, r.Bottom);
                if (col < r.Left || col >= r.Right || y0 >= y1) continue;
                Line(canvas, col, y0, col, y1);
            } else {
                const int row = direction == 1 ? y + 3 - i : y + i;
                const int x0 = std::max(x + i, r.Left), x1 = std::min(x + 7 - i, r.Right);
                if (row < r.Top || row >= r.Bottom || x0 >= x1) continue;
                Line(canvas, x0, row, x1, row);
            }
        }
    };
    if (enabled) {
        pass(bx, by, color);
    } else {
        // The highlight copy, one pixel down and right, is drawn first, and the shadow copy is
        // laid over it.
        pass(bx + 1, by + 1, clBtnHighlight);
        pass(bx, by, clBtnShadow);
    }
    // Only the colour is restored; the style and width stay as SetPen left them.
    pen.SetColor(oldColor);
}

} // namespace zrk
