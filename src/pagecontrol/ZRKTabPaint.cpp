// SPDX-License-Identifier: MIT
// Tabs and tab buttons, classic and themed.
#include "pagecontrol/ZRKTabPaint.h"

#include "paint/ZRKBmp.h"
#include "paint/ZRKButtonFace.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKFillUtils.h"
#include "paint/ZRKGraphUtils.h"
#include "paint/ZRKImageAccess.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/styles/ThemedElements.h"
#include "platform/text/TextLayout.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>
#include <initializer_list>
#include <numbers>

namespace zrk {

namespace {

using TS = TZRKTabStyle;
using TP = TTabPosition;
using M = TZRKThemeMode;

bool Vertical(TP p) noexcept {
    return p == TP::tpLeft || p == TP::tpRight;
}
bool ButtonStyle(TS s) noexcept {
    return s == TS::tsButtons || s == TS::tsFlatButtons;
}

// A run of one-pixel lines in one colour: each point after the first is drawn to from the pen
// position, so a run may go on where the previous colour stopped.
struct TLines {
    TCanvas& C;
    void Pen(TColor c) { C.Pen().SetColor(c); }
    void Move(int x, int y) { C.MoveTo(x, y); }
    void To(std::initializer_list<TPoint> pts) {
        for (const TPoint& p : pts) C.LineTo(p.X, p.Y);
    }
};

} // namespace

// Adds delta to each of the red, green and blue channels and clamps each to 0..255. ColorToRGB
// first turns a system colour into its RGB value. Example: RGB(250, 100, 0) with delta 20 gives
// RGB(255, 120, 20).
TColor LightenColor(TColor c, int delta) {
    const TColorRef v = ColorToRGB(c);
    auto ch = [delta](int x) { return std::clamp(x + delta, 0, 255); };
    return TColor(RGB(ch(GetRValue(v)), ch(GetGValue(v)), ch(GetBValue(v))));
}

// The colour behind the tabs. Unthemed, it is the tab background colour, made 20 lighter for net
// tabs. Under the native theme outside design mode, it is the theme's tab item fill colour.
// Otherwise it is clInfoBk when platform themes are off. When they are on, the pane element is
// painted into a 16×16 bitmap and its centre pixel is read.
TColor TabAreaColor(TZRKTabStyle style, TColor tabBkColor, TZRKThemeMode theme, bool designMode) {
    if (theme == M::ttmNone) return style == TS::tsNetTabs ? LightenColor(tabBkColor, 20) : tabBkColor;
    TZRKThemeServices& ts = ThemeServicesInstance();
    if (theme == M::ttmNative && !designMode)
        return ts.GetThemeColor(theme, TThemedElement::teTab, TABP_TABITEM, 0, TMT_FILLCOLOR);
    if (!ts.ThemesEnabled(M::ttmPlatform)) return clInfoBk;
    TBitmap b(16, 16);
    b.SetPixelFormat(TPixelFormat::pf32bit);
    ts.DrawElement(theme, b.Canvas()->Handle(), TThemedTab::ttPane, {0, 0, 16, 16});
    return b.Canvas()->Pixel(8, 8);
}

// Maps the alignment's ordinal to DrawText flags: indexes 0..2 are top rows, 3..5 vertically
// centred and 6..8 bottom, each as left, centre, right. Example: index 4 gives DT_VCENTER |
// DT_CENTER. Any index past the table gives 0, the same as index 0.
Cardinal TabAlignmentFlags(TZRKAlignment a) noexcept {
    static constexpr Cardinal flags[] = {0,
                                         DT_CENTER,
                                         DT_RIGHT,
                                         DT_VCENTER,
                                         DT_VCENTER | DT_CENTER,
                                         DT_VCENTER | DT_RIGHT,
                                         DT_BOTTOM,
                                         DT_BOTTOM | DT_CENTER,
                                         DT_BOTTOM | DT_RIGHT};
    const auto i = size_t(a);
    return i < std::size(flags) ? flags[i] : 0;
}

// The rectangle a tab's frame is drawn in, derived from its placed rectangle. Themed tabs are
// always treated as tsTabs here. Button styles lose 4 pixels on the side toward the pages, and
// flat buttons also lose 4 at each horizontal end.
TRect TabFrameRect(const TZRKTabPaint& p) noexcept {
    TRect r = p.Rect;
    const bool themed = p.Theme != M::ttmNone;
    const TS style = themed ? TS::tsTabs : p.Style;
    switch (style) {
    case TS::tsButtons:
        if (p.Position == TP::tpTop) r.Bottom -= 4;
        if (p.Position == TP::tpBottom) r.Top += 4;
        return r;
    case TS::tsFlatButtons:
        r.Left += 4, r.Right -= 4;
        if (p.Position == TP::tpTop) r.Bottom -= 4;
        if (p.Position == TP::tpBottom) r.Top += 4;
        return r;
    default:
        break;
    }
    // The active tab grows by 2 on every side. Example: a top tab at {10, 2, 60, 22} becomes {8,
    // 0, 62, 24}. Themed bottom and right tabs reach 1 or 2 more pixels toward the pages, active
    // or not.
    if (p.Active) {
        r.Left -= 2, r.Top -= 2, r.Right += 2, r.Bottom += 2;
        if (themed && p.Position == TP::tpBottom) r.Top -= 1;
        if (themed && p.Position == TP::tpRight) r.Left -= 2;
        // Along the row the enlarged tab is clamped into the client, with themed tabs kept 2
        // pixels (horizontal) or 1 pixel (vertical) short of the far edge. Example: client width
        // 200 and a themed right edge of 199+2 gives 198.
        if (!Vertical(p.Position)) {
            r.Left = std::max(r.Left, 0);
            r.Right = std::min(r.Right, p.Client.cx - (themed ? 2 : 0));
        } else {
            r.Top = std::max(r.Top, 0);
            r.Bottom = std::min(r.Bottom, p.Client.cy - (themed ? 1 : 0));
        }
    } else if (themed) {
        if (p.Position == TP::tpBottom) r.Top -= 1;
        if (p.Position == TP::tpRight) r.Left -= 2;
    }
    return r;
}

// Draws an unthemed tab: first the background callback or a plain fill, then the edges. The side
// facing the pages gets no line in any branch, so the tab opens into the page area.
void DrawClassicTabFrame(TCanvas& canvas, const TRect& r, TZRKTabStyle style, TTabPosition position,
                         TColor tabColor, const TZRKTabBackground& background) {
    if (background) {
        background(canvas, r);
    } else {
        canvas.Brush().SetColor(tabColor);
        canvas.FillRect(r);
    }
    if (style == TS::tsSquareTabs) {
        // The table is indexed in TTabPosition order: top, bottom, left, right.
        static constexpr int sides[] = {7, 11, 13, 14}; // the three sides away from the pages
        DrawColorFrame(canvas.Handle(), r, true, sides[size_t(position)], false, clBtnFace, false);
        return;
    }
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    const int L = r.Left, T = r.Top, Rt = r.Right, B = r.Bottom;
    TLines l{canvas};
    // Net tabs get a highlight 20 lighter on their leading edges and one dark-shadow line on the
    // trailing edge, with no bevelled corners.
    if (style == TS::tsNetTabs) {
        const TColor light = LightenColor(clBtnHighlight, 20);
        switch (position) {
        case TP::tpTop:
            l.Pen(light), l.Move(L, B - 1), l.To({{L, T}, {Rt, T}});
            l.Pen(cl3DDkShadow), l.Move(Rt - 1, T + 1), l.To({{Rt - 1, B - 1}});
            break;
        case TP::tpBottom:
            l.Pen(light), l.Move(L, T), l.To({{L, B + 1}});
            l.Pen(cl3DDkShadow), l.Move(Rt, T), l.To({{Rt, B}, {L, B}});
            break;
        case TP::tpLeft:
            l.Pen(light), l.Move(Rt - 1, T), l.To({{L, T}, {L, B + 1}});
            l.Pen(cl3DDkShadow), l.Move(L + 1, B), l.To({{Rt, B}});
            break;
        case TP::tpRight:
            l.Pen(light), l.Move(L, T), l.To({{Rt, T}});
            l.Pen(cl3DDkShadow), l.To({{Rt, B + 1}}), l.Move(L, B), l.To({{Rt, B}});
            break;
        }
        return;
    }
    // Classic tabs get a highlight along the outer edges with 2-pixel cut corners. They then get a
    // dark-shadow outer line and a shadow inner line on the right or lower side.
    switch (position) {
    case TP::tpTop:
        l.Pen(clBtnHighlight), l.Move(L, B - 1), l.To({{L, T + 2}, {L + 2, T}, {Rt - 2, T}});
        l.Pen(cl3DDkShadow), l.Move(Rt - 2, T + 1), l.To({{Rt - 1, T + 2}, {Rt - 1, B}});
        l.Pen(clBtnShadow), l.Move(Rt - 2, T + 2), l.To({{Rt - 2, B}});
        break;
    case TP::tpBottom:
        l.Pen(clBtnHighlight), l.Move(L, T), l.To({{L, B - 3}, {L + 2, B - 1}});
        l.Pen(cl3DDkShadow), l.To({{Rt - 3, B - 1}, {Rt, B - 4}}), l.Move(Rt - 1, B - 3),
            l.To({{Rt - 1, T - 1}});
        l.Pen(clBtnShadow), l.Move(L + 2, B - 2), l.To({{Rt - 2, B - 2}}), l.Move(Rt - 2, B - 3),
            l.To({{Rt - 2, T - 1}});
        break;
    case TP::tpLeft:
        l.Pen(clBtnHighlight), l.Move(Rt, T), l.To({{L + 2, T}, {L, T + 2}, {L, B - 2}});
        l.Pen(cl3DDkShadow), l.Move(L + 1, B - 2), l.To({{L + 2, B - 1}, {Rt, B - 1}});
        l.Pen(clBtnShadow), l.Move(L + 2, B - 2), l.To({{Rt, B - 2}});
        break;
    case TP::tpRight:
        l.Pen(clBtnHighlight), l.Move(L, T), l.To({{Rt - 3, T}, {Rt - 1, T + 2}});
        l.Pen(cl3DDkShadow), l.To({{Rt - 1, B - 3}, {Rt - 3, B - 1}, {L - 1, B - 1}});
        l.Pen(clBtnShadow), l.Move(Rt - 2, T + 2), l.To({{Rt - 2, B - 2}}), l.Move(Rt - 3, B - 2),
            l.To({{L - 1, B - 2}});
        break;
    }
}

// Draws a themed tab from a top-tab element. Top tabs are drawn straight onto the canvas within
// clip. For other positions, the element is drawn upright into a bitmap, with width and height
// swapped for vertical tabs. The bitmap is then flipped for bottom tabs, or turned a quarter
// (left) or three quarters (right). Example: a left tab of 24×80 is drawn as 80×24 and turned into
// 24×80.
void DrawThemedTab(TCanvas& canvas, TZRKThemeMode theme, int element, TTabPosition position, const TRect& r,
                   const TRect& clip, TColor areaColor) {
    TZRKThemeServices& ts = ThemeServicesInstance();
    const TThemedElementDetails details = GetThemedDetails(TThemedTab(element));
    if (position == TP::tpTop) {
        ts.DrawElement(theme, canvas.Handle(), details, r, &clip);
        return;
    }
    int w = r.Width(), h = r.Height();
    // An empty rectangle draws nothing and never creates a zero-sized bitmap.
    if (w <= 0 || h <= 0) return;
    if (Vertical(position)) std::swap(w, h);
    TBitmap work;
    work.SetPixelFormat(TPixelFormat::pf32bit);
    work.SetSize(w, h);
    // The element leaves its rounded or cut corners alone: they must show the tab area, not
    // the fresh bitmap's black.
    work.Canvas()->Brush().SetColor(areaColor);
    work.Canvas()->FillRect({0, 0, w, h});
    ts.DrawElement(theme, work.Canvas()->Handle(), details, {0, 0, w, h});
    TBitmap turned;
    TBitmap* out = &work;
    switch (position) {
    case TP::tpBottom:
        FlipBitmapVertical(&work, &work);
        break;
    case TP::tpLeft:
        RotateBitmap(&work, &turned, std::numbers::pi / 2);
        out = &turned;
        break;
    default:
        RotateBitmap(&work, &turned, 3 * std::numbers::pi / 2);
        out = &turned;
        break;
    }
    // The bitmap's origin stands for r's top-left corner, so the source offset is clip's position
    // relative to r. Only the clip part is copied.
    BitBlt(canvas.Handle(), clip.Left, clip.Top, clip.Width(), clip.Height(), out->Canvas()->Handle(),
           clip.Left - r.Left, clip.Top - r.Top, SRCCOPY);
}

// Draws one tab in this order. First come the font and then the frame chosen by style. Then the
// inner box is shrunk by 2 and the image is placed at the caption's starting end. Last come the
// text colour, the caption (turned on vertical tabs) and the focus rectangle.
void DrawTab(TCanvas& canvas, const TZRKTabPaint& p) {
    if (p.Font) canvas.Font().Assign(p.Font);
    // A font that is not TrueType is replaced by Arial on every tab, horizontal ones included.
    if (!IsTrueTypeFont(canvas)) canvas.Font().SetName(u"Arial");
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Brush().SetColor(p.TabColor);

    const bool themed = p.Theme != M::ttmNone;
    const TS style = themed ? TS::tsTabs : p.Style;
    const bool vertical = Vertical(p.Position);
    TRect r = TabFrameRect(p);
    switch (style) {
    case TS::tsButtons:
        DrawButtonFace(nullptr, canvas, false, r, TZRKUserButtonStyle::ubsWin40,
                       p.Active ? TZRKButtonState::bsOptionSet : TZRKButtonState::bsUp, bf3D, clBtnFace,
                       M::ttmNone);
        break;
    case TS::tsFlatButtons:
        // Every flat button except the last gets an etched separator at its right end. Only the
        // active one gets a pressed face.
        if (!p.Last) {
            TRect sep{p.Rect.Right - 1, p.Rect.Top + 1, p.Rect.Right, p.Rect.Bottom - 1};
            DrawEdge(canvas.Handle(), sep, EDGE_ETCHED, BF_LEFT);
        }
        if (p.Active)
            DrawButtonFace(nullptr, canvas, false, r, TZRKUserButtonStyle::ubsWin40,
                           TZRKButtonState::bsOptionSet, bf3D, clBtnFace, M::ttmNone);
        break;
    default:
        if (themed) {
            const TThemedTab e = p.Active ? TThemedTab::ttTopTabItemSelected
                                 : p.Hot  ? TThemedTab::ttTopTabItemHot
                                          : TThemedTab::ttTopTabItemNormal;
            TRect clip = r;
            // For the active tab, the pixel line next to the pages is left out of the copy. The
            // pane, painted earlier by PaintTabArea, shows there instead.
            if (p.Active) {
                switch (p.Position) {
                case TP::tpTop:
                    clip.Bottom -= 1;
                    break;
                case TP::tpBottom:
                    clip.Top += 1;
                    break;
                case TP::tpLeft:
                    clip.Right -= 1;
                    break;
                case TP::tpRight:
                    clip.Left += 1;
                    break;
                }
            }
            DrawThemedTab(canvas, p.Theme, int(e), p.Position, r, clip, p.AreaColor);
        } else if (style == TS::tsNetTabs && !p.Active) {
            if (!p.Last) {
                canvas.Pen().SetColor(clBtnFace);
                if (!vertical) {
                    canvas.MoveTo(r.Right, r.Top + 2);
                    canvas.LineTo(r.Right, r.Bottom - 2);
                } else {
                    canvas.MoveTo(r.Left + 2, r.Bottom);
                    canvas.LineTo(r.Right - 2, r.Bottom);
                }
            }
        } else {
            DrawClassicTabFrame(canvas, r, style, p.Position, p.TabColor, p.Background);
        }
        break;
    }

    // t0 keeps the whole frame rectangle: it bounds the caption drawing and places the focus
    // rectangle. r becomes the inner text box.
    const TRect t0 = r;
    r = {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    const int g = p.ImageGap;
    // An image of zero width counts as none. The image goes at the bottom of left tabs, the top of
    // right tabs and the left end otherwise. The text box is then shortened by the image width
    // plus a gap on each side. Example: inner left 12, image 16 wide, gap 2 draws the image at x
    // 14 and starts the text at 32.
    if (p.Image && p.Image->Width() > 0) {
        const int w = p.Image->Width(), h = p.Image->Height();
        p.Image->SetTransparent(true);
        switch (p.Position) {
        case TP::tpLeft:
            canvas.Draw(r.Left + (r.Width() - w) / 2, r.Bottom - g - h, p.Image);
            r.Bottom -= w + 2 * g;
            break;
        case TP::tpRight:
            canvas.Draw(r.Left + (r.Width() - w) / 2, r.Top + g, p.Image);
            r.Top += w + 2 * g;
            break;
        default:
            canvas.Draw(r.Left + g, r.Top + (r.Height() - h) / 2, p.Image);
            r.Left += w + 2 * g;
            break;
        }
    } else if (p.Position == TP::tpLeft) {
        r.Bottom -= 3;
    } else if (p.Position == TP::tpRight) {
        r.Top += 3;
    } else {
        r.Left += 3;
    }

    Cardinal flags = DT_SINGLELINE | (p.RightToLeft ? DT_RTLREADING : 0) | TabAlignmentFlags(p.Alignment);
    // Outside design mode, a themed tab takes its text colour from the theme for its state, unless
    // the theme gives clNone. The hot colour then overrides it under every theme mode except
    // native.
    if (themed && !p.DesignMode) {
        const TThemedTab e = p.Active ? TThemedTab::ttTabItemSelected
                             : p.Hot  ? TThemedTab::ttTabItemHot
                                      : TThemedTab::ttTabItemNormal;
        const TColor c = ThemeServicesInstance().GetThemeColor(p.Theme, GetThemedDetails(e), TMT_TEXTCOLOR);
        if (c != clNone) canvas.Font().SetColor(c);
    }
    if (p.Hot && p.Theme != M::ttmNative) canvas.Font().SetColor(p.HotColor);

    // A work copy of the effect: turning and placing the caption must not tell its owner.
    static thread_local TZRKFxCaption fx, plain;
    // fx is reset from the owner's effect, or from plain, which nothing here changes, so a tab
    // without an effect gets default settings. Both statics are per thread and reused between
    // calls.
    fx.Assign(p.Effect ? static_cast<TPersistent*>(p.Effect) : &plain);
    fx.SetPosXY(0, 0);
    StringView caption = p.Caption;
    String stripped;
    if (vertical) {
        // Turned text is put as it is: an accelerator's marker would show.
        if (p.ShowAccelChar) caption = stripped = StripPrefix(p.Caption);
        // The caption's own box, turned, placed at the image end of the tab: measured along
        // the text (a turned one-line caption keeps the box it is given, text-wise).
        fx.SetAngle(p.Position == TP::tpLeft ? 90 : 270);
        // The extent is measured with an unturned font, so cx is the caption's length along the
        // text.
        canvas.Font().SetOrientation(0);
        // An empty caption is measured as one space, so its box still has a line's height.
        const TSize ext = canvas.TextExtent(caption.empty() ? StringView(u" ") : caption);
        TRect box{0, 0, ext.cx, ext.cy};
        MeasureCaptionText(caption, &fx, box, flags, 0, false, false, &canvas.Font());
        // The turned box sits at the image end of what is left: bottom centre for left tabs, top
        // centre for right tabs.
        r = AlignRect(p.Position == TP::tpLeft ? TZRKAlignment::agBottomCenter : TZRKAlignment::agTopCenter,
                      box, r);
    } else {
        // Without toShowAccelChar, horizontal captions print '&' as it is.
        if (!p.ShowAccelChar) flags |= DT_NOPREFIX;
        fx.SetAngle(0);
    }
    TZRKDrawTextStyles styles{TZRKDrawTextStyle::dt3DDisabled, TZRKDrawTextStyle::dtClip};
    styles.Include(p.Enabled ? TZRKDrawTextStyle::dtEnabled : TZRKDrawTextStyle::dtDisabled);
    DrawCaptionText(canvas, caption, &fx, r, flags, styles, &t0);
    // The font is set back when one is given, since the theme and hot colours changed it.
    if (p.Font) canvas.Font().Assign(p.Font);

    // The focus rectangle is inset from t0 by 1 pixel for button styles and 3 for tab styles. A
    // solid brush and black text colour are set first, so its look does not depend on what the
    // caption left on the canvas.
    if (p.FocusRect && p.Active) {
        const int d = ButtonStyle(style) ? 1 : 3;
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        SetTextColor(canvas.Handle(), TColor(0));
        canvas.DrawFocusRect({t0.Left + d, t0.Top + d, t0.Right - d, t0.Bottom - d});
    }
}

// Themed, the page area is the theme's pane. Unthemed, only a border is drawn, and only with
// showBorder and a tab style. The fill comes from PaintTabArea.
void DrawTabPageArea(TCanvas& canvas, const TRect& pageArea, TZRKTabStyle style, bool showBorder,
                     TZRKThemeMode theme) {
    if (theme != M::ttmNone) {
        ThemeServicesInstance().DrawElement(theme, canvas.Handle(), TThemedTab::ttPane, pageArea);
        return;
    }
    if (showBorder && !ButtonStyle(style))
        DrawColorFrame(canvas.Handle(), pageArea, true, 15, false, clBtnFace, false);
}

void DrawTabButton(TCanvas& canvas, const TZRKTabButtonPaint& b) {
    using K = TZRKTabButtonKind;
    // Only the close and the two scroll kinds are drawn; tbkNone and tbkTab draw nothing.
    if (b.Kind != K::tbkClose && b.Kind != K::tbkScrollLeft && b.Kind != K::tbkScrollRight) return;
    const bool left = b.Kind == K::tbkScrollLeft;
    if (b.Style != TS::tsNetTabs) {
        if (b.Theme != M::ttmNone) {
            // The offset added to the normal element is 3 when disabled, else 2 when pressed, else
            // 1 when hot, else 0. Disabled takes precedence here, while in the unthemed branch
            // pressed and hot take precedence over disabled.
            const int state = !b.Enabled ? 3 : b.Pressed ? 2 : b.Hot ? 1 : 0;
            TZRKThemeServices& ts = ThemeServicesInstance();
            if (b.Kind == K::tbkClose) {
                ts.DrawElement(b.Theme, canvas.Handle(),
                               TThemedWindow(int(TThemedWindow::twSmallCloseButtonNormal) + state), b.Rect);
            } else {
                // On vertical tab positions the left and right scroll buttons show up and down
                // arrows.
                const TThemedScrollBar base = left ? (b.Vertical ? TThemedScrollBar::tsArrowBtnUpNormal
                                                                 : TThemedScrollBar::tsArrowBtnLeftNormal)
                                                   : (b.Vertical ? TThemedScrollBar::tsArrowBtnDownNormal
                                                                 : TThemedScrollBar::tsArrowBtnRightNormal);
                ts.DrawElement(b.Theme, canvas.Handle(), TThemedScrollBar(int(base) + state), b.Rect);
            }
            return;
        }
        UINT type = DFC_SCROLL, state = 0;
        if (b.Kind == K::tbkClose)
            type = DFC_CAPTION, state = DFCS_CAPTIONCLOSE;
        else if (left)
            state = b.Vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
        else
            state = b.Vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
        if (b.Pressed)
            state |= DFCS_PUSHED;
        else if (b.Hot)
            state |= DFCS_HOT;
        else if (!b.Enabled)
            state |= DFCS_INACTIVE;
        // DrawFrameControl takes a writable rectangle, so a copy is passed.
        TRect r = b.Rect;
        DrawFrameControl(canvas.Handle(), r, type, state);
        return;
    }
    // Net-tab buttons are drawn flat and get a frame only while enabled and hot or pressed.
    if (b.Enabled && (b.Pressed || b.Hot))
        DrawColorFrame(canvas.Handle(), b.Rect, false, 15, false, b.AreaColor, b.Pressed);
    if (b.Kind == K::tbkClose) {
        // The shared glyph is built once, on first use, and serves whenever no close glyph is
        // given.
        static const std::unique_ptr<TBitmap> shared = NewTabCloseGlyph();
        canvas.Draw(b.Rect.Left + 2, b.Rect.Top + 2, b.CloseGlyph ? b.CloseGlyph : shared.get());
        return;
    }
    // The arrow code is 0 or 1 for the left button and 2 or 3 for the right, with the odd value on
    // vertical positions.
    const int dir = left ? (b.Vertical ? 1 : 0) : (b.Vertical ? 3 : 2);
    DrawScrollArrow(canvas, dir, b.Rect, b.Enabled, clBlack);
}

// Copies the layout's geometry and the input's options into a paint record. Slots 0, 1 and 2 hold
// the close, left and right buttons, and only shown ones get a kind. The others stay tbkNone and
// PaintTabArea skips them. Theme, colours, fonts, images, pages and the hot page are not set here.
TZRKTabAreaPaint TabAreaPaintOf(const TZRKTabLayoutInput& in, const TZRKTabLayout& layout) {
    TZRKTabAreaPaint a;
    a.Client = {in.ClientWidth, in.ClientHeight};
    a.TabArea = layout.TabArea;
    a.ShowTabs = in.ShowTabs;
    a.AnyIncluded =
        std::any_of(in.Pages.begin(), in.Pages.end(), [](const TZRKTabLayoutPage& p) { return p.Included; });
    a.NoTabIfEmpty = in.Options.Contains(TZRKTabOption::toNoTabIfEmpty);
    a.Style = in.Style, a.Position = in.Position;
    a.ShowBorder = in.Options.Contains(TZRKTabOption::toShowBorder);
    a.ShowAccelChar = in.Options.Contains(TZRKTabOption::toShowAccelChar);
    a.Tabs = layout.Tabs;
    a.ActivePage = in.ActiveIndex;
    using K = TZRKTabButtonKind;
    const K kinds[3] = {K::tbkClose, K::tbkScrollLeft, K::tbkScrollRight};
    for (int i = 0; i < 3; ++i) {
        const TZRKTabButtonPlace& b = layout.Button(kinds[i]);
        if (!b.Shown) continue;
        a.Buttons[i].Kind = kinds[i];
        a.Buttons[i].Rect = b.Rect;
        a.Buttons[i].Enabled = b.Enabled;
    }
    return a;
}

// The client minus the tab strip on its side, or the whole client without a tab area. Example:
// tpTop with the tab area ending at 26 in a 300×200 client gives {0, 26, 300, 200}.
TRect TabPageArea(const TZRKTabAreaPaint& a) noexcept {
    TRect r{0, 0, a.Client.cx, a.Client.cy};
    if (a.TabArea.IsEmpty()) return r;
    switch (a.Position) {
    case TP::tpTop:
        r.Top = a.TabArea.Bottom;
        break;
    case TP::tpBottom:
        r.Bottom = a.TabArea.Top;
        break;
    case TP::tpLeft:
        r.Left = a.TabArea.Right;
        break;
    case TP::tpRight:
        r.Right = a.TabArea.Left;
        break;
    }
    return r;
}

// The painting order is the client fill (unthemed only), then the page area, then the tab strip
// fill, inactive tabs, the active tab and finally the buttons. The active tab comes after the
// inactive ones so that its enlarged frame covers its neighbours.
void PaintTabArea(TCanvas& canvas, const TZRKTabAreaPaint& a) {
    const bool themed = a.Theme != M::ttmNone;
    const TRect client{0, 0, a.Client.cx, a.Client.cy};
    const bool noTabs = !a.AnyIncluded && a.NoTabIfEmpty;
    // With tabs hidden nothing is painted, unless there is no included page and toNoTabIfEmpty is
    // set. In that case the whole client becomes the page area.
    if (!a.ShowTabs && !noTabs) return;
    const TRect pages = noTabs ? client : TabPageArea(a);
    if (!themed) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(a.Color);
        canvas.FillRect(client);
    }
    DrawTabPageArea(canvas, pages, a.Style, a.ShowBorder, a.Theme);
    if (noTabs || a.TabArea.IsEmpty()) return;

    const TColor area = TabAreaColor(a.Style, a.TabBkColor, a.Theme, a.DesignMode);
    // The strip is filled unless the area is transparent; themed strips are filled only when
    // opaque.
    if (!a.Transparent && (!themed || a.Opaque)) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(area);
        canvas.FillRect(a.TabArea);
    }
    // Pages at or past the image count get no image. One bitmap is reused for every tab.
    const int images = a.ImageList ? ListImageCount(a.ImageList, a.ListIndex) : 0;
    TBitmap image;
    // Tabs wholly outside what may be painted are passed over: with thousands of rows most
    // of them lie beyond the client.  5 pixels cover the active tab's growth and separators.
    const TRect visible = canvas.ClipRect();
    auto draw = [&](size_t i) {
        const TZRKTabListItem& t = a.Tabs[i];
        // Example: a tab at {0, 0, 60, 24} reaches {-5, -5, 65, 29} and is skipped when the clip
        // rectangle starts at x 65 or further right.
        const TRect reach{t.pRect.Left - 5, t.pRect.Top - 5, t.pRect.Right + 5, t.pRect.Bottom + 5};
        if (reach.Right <= visible.Left || reach.Left >= visible.Right || reach.Bottom <= visible.Top ||
            reach.Top >= visible.Bottom)
            return;
        // In owner-draw mode the callback gets the page, rectangle and active flag, and nothing
        // else is drawn for that tab. Without a callback the tab is left blank.
        if (a.OwnerDraw) {
            if (a.OnDrawTab) a.OnDrawTab(t.RefIndex, t.pRect, t.RefIndex == a.ActivePage);
            return;
        }
        TZRKTabPaint p;
        p.Rect = t.pRect, p.Style = a.Style, p.Position = a.Position, p.Theme = a.Theme;
        p.Active = t.RefIndex == a.ActivePage, p.Hot = t.RefIndex == a.HotPage;
        p.FocusRect = a.FocusRect, p.Last = i + 1 == a.Tabs.size(), p.DesignMode = a.DesignMode;
        p.Client = a.Client, p.AreaColor = area, p.HotColor = a.HotColor;
        // A tab whose page index is out of range keeps the default caption, enabled state and
        // colour.
        if (t.RefIndex >= 0 && size_t(t.RefIndex) < a.Pages.size()) {
            const TZRKTabPage& page = a.Pages[size_t(t.RefIndex)];
            p.Caption = page.Caption, p.Enabled = page.Enabled, p.TabColor = page.Color;
        }
        if (t.RefIndex >= 0 && t.RefIndex < images) {
            CopyListImage(a.ImageList, a.ListIndex, t.RefIndex, &image);
            p.Image = &image;
        }
        p.ImageGap = a.ImageGap, p.Alignment = a.Alignment, p.ShowAccelChar = a.ShowAccelChar;
        p.Effect = a.Effect, p.Font = a.Font, p.Background = a.Background;
        DrawTab(canvas, p);
    };
    // Only the first tab of the active page is held back and drawn last. Example: tabs for pages
    // 3, 1, 4 with page 1 active draw in the order 3, 4, 1.
    size_t active = a.Tabs.size();
    for (size_t i = 0; i < a.Tabs.size(); ++i)
        if (a.Tabs[i].RefIndex == a.ActivePage && active == a.Tabs.size())
            active = i;
        else
            draw(i);
    if (active < a.Tabs.size()) draw(active);
    // Buttons are drawn after the tabs, taking the style, theme, area colour and orientation from
    // the area record.
    for (const TZRKTabButtonPaint& b : a.Buttons) {
        if (b.Kind == TZRKTabButtonKind::tbkNone) continue;
        TZRKTabButtonPaint bb = b;
        bb.Style = a.Style, bb.Theme = a.Theme, bb.AreaColor = area;
        bb.Vertical = Vertical(a.Position);
        DrawTabButton(canvas, bb);
    }
    if (a.Font) canvas.Font().Assign(a.Font);
}

// A 14×13 transparent glyph. The flat caption-close control is drawn one pixel past every edge of
// the bitmap, so its outermost pixels fall outside.
std::unique_ptr<TBitmap> NewTabCloseGlyph() {
    auto b = std::make_unique<TBitmap>(14, 13);
    TRect r{-1, -1, 15, 14};
    DrawFrameControl(b->Canvas()->Handle(), r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT);
    b->SetTransparent(true);
    return b;
}

} // namespace zrk
