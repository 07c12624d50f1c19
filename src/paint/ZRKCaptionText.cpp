// SPDX-License-Identifier: MIT
// Drawing and measuring of captions with their 3D effects.  Plain and effect captions at
// angle 0 without tracing go through DrawTextEx (or ExtTextOut with CaptionExtTextOut);
// turned or traced ones are put line by line with ExtTextOut, since a layout of whole lines
// neither turns nor spaces characters apart.
#include "paint/ZRKCaptions.h"
#include "paint/ZRKColorUtils.h"
#include "paint/ZRKFillUtils.h"
#include "platform/core/NumberFormat.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zrk {

namespace {

using TS = TZRKThreeDStyle;

// Exact for the quarter turns, so turned text lands on whole pixels there.
void SinCos(int degrees, long double& s, long double& c) {
    // Other angles, including ones outside 0..359 such as 450, go through sin and cos in long
    // double and need not be exact.
    switch (degrees) {
    case 0:
        s = 0, c = 1;
        return;
    case 90:
        s = 1, c = 0;
        return;
    case 180:
        s = 0, c = -1;
        return;
    case 270:
        s = -1, c = 0;
        return;
    default: {
        const long double a = degrees * std::numbers::pi_v<long double> / 180;
        s = std::sin(a), c = std::cos(a);
    }
    }
}

// The lines of a text cut at each line feed (the feed and a carriage return before it are
// not part of the line); the part after the last feed is a line too.
std::vector<StringView> SplitLines(StringView text) {
    // Example: "a\r\nb\n" gives "a", "b" and "". An empty text gives one empty line. Only a
    // carriage return directly before a feed is dropped.
    std::vector<StringView> lines;
    size_t start = 0;
    for (;;) {
        const size_t lf = text.find(u'\n', start);
        StringView line = text.substr(start, lf == StringView::npos ? StringView::npos : lf - start);
        if (lf != StringView::npos && !line.empty() && line.back() == u'\r') line.remove_suffix(1);
        lines.push_back(line);
        if (lf == StringView::npos) return lines;
        start = lf + 1;
    }
}

// What an effect adds to the right and below the text.
int EffectSize(const TZRK3DCaption& c) {
    // These sizes match the pass offsets in DrawCaptionText; for example, tdSunkenShadow with
    // light depth 1 and shadow depth 2 adds 3.
    switch (c.Style()) {
    case TS::tdSunken:
    case TS::tdRaised:
        return c.LightDepth();
    case TS::tdSunkenShadow:
    case TS::tdRaisedShadow:
    case TS::tdPColorSunken:
    case TS::tdPColorRaised:
        return c.LightDepth() + c.ShadowDepth();
    case TS::tdShadow:
    case TS::tdOutline:
    case TS::tdExtrude:
    case TS::tdExtrudeEnh:
        return c.ShadowDepth();
    default:
        return 0;
    }
}

// Device-context state a drawing changes for its duration, put back on every way out.
class TDcStateGuard {
public:
    explicit TDcStateGuard(HDC dc) : FDc(dc) {}
    // Each piece is restored only if it was changed. An open path is aborted first, then the
    // character extra and the clip are put back.
    ~TDcStateGuard() {
        if (FPathOpen) AbortPath(FDc);
        if (FExtraTaken) SetTextCharacterExtra(FDc, FExtra);
        if (FSavedClip) {
            // When the DC had no clip region, selecting null removes the narrowing. The saved
            // region is deleted once selected, since SelectClipRgn uses a copy.
            SelectClipRgn(FDc, FHadClip ? FSavedClip : nullptr);
            DeleteObject(FSavedClip);
        }
    }
    TDcStateGuard(const TDcStateGuard&) = delete;
    TDcStateGuard& operator=(const TDcStateGuard&) = delete;

    // Narrows the clip to r: drawing stays inside both the caller's clip and r.
    void ClipTo(const TRect& r) {
        if (!FSavedClip) {
            FSavedClip = CreateRectRgn(0, 0, 0, 0);
            // GetClipRgn returns 1 only when the DC has a clip region; otherwise the empty region
            // is kept just as a marker.
            FHadClip = GetClipRgn(FDc, FSavedClip) == 1;
        }
        IntersectClipRect(FDc, r.Left, r.Top, r.Right, r.Bottom);
    }
    void SetCharExtra(int extra) {
        // Only the first call records the original value, so repeated calls still restore the
        // value from before the guard.
        if (!FExtraTaken) FExtra = GetTextCharacterExtra(FDc), FExtraTaken = true;
        SetTextCharacterExtra(FDc, extra);
    }
    // The flag is set only when BeginPath succeeds. EndPath clears it, so the destructor does not
    // abort a path closed for stroking.
    void BeginPath() { FPathOpen = zrk::BeginPath(FDc) != 0; }
    void EndPath() {
        zrk::EndPath(FDc);
        FPathOpen = false;
    }

private:
    HDC FDc;
    HRGN FSavedClip = nullptr;
    bool FHadClip = false;
    bool FExtraTaken = false;
    int FExtra = 0;
    bool FPathOpen = false;
};

// A canvas on a screen DC for measuring, with the font selected; released on every way out.
class TMeasureCanvas {
public:
    // Measuring uses the screen DC with a copy of the given font's settings. The destructor
    // detaches the handle before releasing the DC, so the canvas never keeps a released DC.
    explicit TMeasureCanvas(TFont* font) : FDc(GetDC(nullptr)) {
        Canvas.SetHandle(FDc);
        if (font) Canvas.Font().Assign(font);
    }
    ~TMeasureCanvas() {
        Canvas.SetHandle(nullptr);
        ReleaseDC(nullptr, FDc);
    }
    TMeasureCanvas(const TMeasureCanvas&) = delete;
    TMeasureCanvas& operator=(const TMeasureCanvas&) = delete;
    TCanvas Canvas;

private:
    HDC FDc;
};

// Width and height of a text put line by line; true when it has line feeds, in which case
// each line counts with a trailing space and the height gains one more line of "W".
bool MeasureLines(TCanvas& canvas, StringView text, int& w, int& h) {
    if (text.find(u'\n') == StringView::npos) {
        const TSize s = canvas.TextExtent(text);
        w = s.cx, h = s.cy;
        return false;
    }
    w = h = 0;
    for (StringView line : SplitLines(text)) {
        String spaced(line);
        spaced += u' ';
        w = std::max(w, canvas.TextWidth(spaced));
        h += canvas.TextHeight(line);
    }
    // Example: two lines of height 10 with "W" also 10 give h = 30.
    h += canvas.TextHeight(u"W");
    return true;
}

} // namespace

void DrawCaptionText(TCanvas& canvas, StringView text, TZRK3DCaption* caption, const TRect& r, Cardinal flags,
                     TZRKDrawTextStyles styles, const TRect* clip) {
    // Empty text or an empty rectangle: nothing drawn and no DC state touched.
    if (text.empty() || r.IsEmpty()) return;
    const bool extOut = (flags & CaptionExtTextOut) != 0;
    // The CaptionExtTextOut bit is removed so only the real text flags reach DrawTextEx or
    // ExtTextOut.
    flags &= ~CaptionExtTextOut;
    auto output = [&](const TRect& t) {
        HDC dc = canvas.Handle();
        if (extOut) {
            ExtTextOut(dc, t.Left, t.Top, flags, &t, text, nullptr);
        } else {
            // DrawTextEx may change the rectangle it gets, so it receives a copy and t stays
            // intact for later passes.
            TRect box = t;
            DrawTextEx(dc, text, box, flags, nullptr);
        }
    };
    // Without a caption, a single plain output with no guard and no colour change.
    if (!caption) {
        output(r);
        return;
    }

    auto* fx = dynamic_cast<TZRKFxCaption*>(caption);
    const int tracing = caption->Tracing();
    const int angle = fx ? fx->Angle() : 0;
    // Mode 0 is a plain 3D caption, mode 1 an unturned, untraced Fx caption, and mode 2 a turned
    // or traced Fx caption. A traced plain caption stays in mode 0 but still goes line by line,
    // because pass also checks tracing.
    const int mode = !fx ? 0 : angle == 0 && tracing == 0 ? 1 : 2;

    HDC dc = canvas.Handle();
    TDcStateGuard state(dc);
    // The clip is the given one, else r; the guard restores it.
    if (styles.Contains(TZRKDrawTextStyle::dtClip)) state.ClipTo(clip ? *clip : r);

    TS style = caption->Style();
    TColor color;
    if (styles.Contains(TZRKDrawTextStyle::dtEnabled) ||
        caption->DisabledStyle() == TZRKDisabledStyle::dsNone) {
        color = style == TS::tdPColorSunken || style == TS::tdPColorRaised ? canvas.Brush().Color()
                                                                           : canvas.Font().Color();
    } else {
        color = clGrayText;
        const TZRKDisabledStyle ds = caption->DisabledStyle();
        if (ds == TZRKDisabledStyle::ds3d ||
            (ds == TZRKDisabledStyle::dsAuto && styles.Contains(TZRKDrawTextStyle::dt3DDisabled)))
            style = TS::tdSunken;
    }

    // Orientation is in tenths of a degree, so 90 becomes 900; the guard does not restore it on
    // the font.
    if (mode == 2 && angle != 0) canvas.Font().SetOrientation(angle * 10);
    TRect t = r;
    // PosX and PosY are the offsets MeasureCaptionText stored for an Fx caption.
    if (fx) t.Left += fx->PosX(), t.Top += fx->PosY();
    if (tracing != 0) state.SetCharExtra(tracing);

    long double sinA = 0, cosA = 1;
    SinCos(angle, sinA, cosA);
    const bool multiLine = !(flags & DT_SINGLELINE) && text.find(u'\n') != StringView::npos;

    // Turned or traced text: put at T's top-left (moved for centred or right-aligned text),
    // line after line, clipped to r.
    auto putLines = [&](const TRect& t) {
        HDC dc = canvas.Handle();
        TPoint p{t.Left, t.Top};
        bool aligned = false;
        UINT oldAlign = 0;
        // Alignment is adjusted only for multi-line or traced text. An Fx caption moves along its
        // turned baseline by the larger half-extent. For example, centred in 100 x 40 at 90
        // degrees gives m = 50 and p.Y -= 50, while 0 degrees gives p.X += 50.
        if ((flags & (DT_CENTER | DT_RIGHT)) && (multiLine || tracing != 0)) {
            const bool center = (flags & DT_CENTER) != 0;
            const long double hx = center ? r.Width() / 2.0L : r.Width();
            const long double hy = center ? r.Height() / 2.0L : r.Height();
            oldAlign = SetTextAlign(dc, center ? TA_CENTER : TA_RIGHT);
            aligned = true;
            if (fx) {
                const long double m = std::max(hx, hy);
                p.X += int(Round(cosA * m));
                p.Y -= int(Round(sinA * m));
            } else {
                p.X += int(Round(hx));
            }
        }
        if (multiLine) {
            for (StringView line : SplitLines(text)) {
                // Each line is clipped to r, not t. The next line starts one line height across
                // the baseline: at 90 degrees sin is 1 and cos is 0, so x grows by the height.
                ExtTextOut(dc, p.X, p.Y, ETO_CLIPPED, &r, line, nullptr);
                const int lh = canvas.TextHeight(line);
                if (fx) {
                    p.X += int(Round(sinA * lh));
                    p.Y += int(Round(cosA * lh));
                } else {
                    p.Y += lh;
                }
            }
        } else {
            ExtTextOut(dc, p.X, p.Y, ETO_CLIPPED, &r, text, nullptr);
        }
        if (aligned) SetTextAlign(dc, oldAlign);
    };
    auto pass = [&](int dx, int dy, TColor c) {
        canvas.Font().SetColor(c);
        // Offsets accumulate on t. For tdSunken with L = 1, light is drawn at (+1,+1), then the
        // colour pass at (-1,-1) returns to the start.
        OffsetRect(t, dx, dy);
        if (mode < 2 && tracing == 0)
            output(t);
        else
            putLines(t);
    };

    const int L = caption->LightDepth(), S = caption->ShadowDepth();
    const TColor light = caption->LightColor(), shadow = caption->ShadowColor();
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    switch (style) {
    case TS::tdNone:
        pass(0, 0, color);
        break;
    case TS::tdSunken:
        // Narrowing t by the effect depth keeps the shifted copies within the layout width.
        t.Right -= L;
        pass(L, L, light);
        pass(-L, -L, color);
        break;
    case TS::tdRaised:
        t.Right -= L;
        pass(0, 0, light);
        pass(L, L, color);
        break;
    case TS::tdSunkenShadow:
    // Example with L = 1 and S = 2: shadow at 0, light at +3, text colour at +2.
    case TS::tdPColorSunken:
        t.Right -= L + S;
        pass(0, 0, shadow);
        pass(L + S, L + S, light);
        pass(-L, -L, color);
        break;
    case TS::tdRaisedShadow:
    // Shadow at +L+S, light back at 0, text colour at +L.
    case TS::tdPColorRaised:
        t.Right -= L + S;
        pass(L + S, L + S, shadow);
        pass(-L - S, -L - S, light);
        pass(L, L, color);
        break;
    case TS::tdShadow:
        t.Right -= S;
        pass(S, S, shadow);
        pass(-S, -S, color);
        break;
    case TS::tdOutline:
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        state.BeginPath();
        // The text is drawn into a path offset by half the shadow depth (S = 3 gives 1). The path
        // is then stroked with a pen S wide in the text colour.
        pass(S >> 1, S >> 1, color);
        state.EndPath();
        canvas.Pen().SetColor(color);
        canvas.Pen().SetWidth(S);
        StrokePath(canvas.Handle());
        break;
    case TS::tdExtrude:
    case TS::tdExtrudeEnh: {
        // The start is shifted by orientation, then D passes each move one pixel in the signs of
        // dx and dy. With toTopLeft the layers step down and right, and the face ends D pixels
        // from the start.
        const int D = S;
        int dx = 0, dy = 0;
        switch (caption->Orientation()) {
        case TZRKThreeDOrientation::toBottomLeft:
            dx = D, dy = -D;
            OffsetRect(t, 0, D + 1);
            break;
        case TZRKThreeDOrientation::toBottomRight:
            dx = -D, dy = -D;
            OffsetRect(t, D + 1, D + 1);
            break;
        case TZRKThreeDOrientation::toTopLeft:
            dx = D, dy = D;
            break;
        case TZRKThreeDOrientation::toTopRight:
            dx = -D, dy = D;
            OffsetRect(t, D + 1, 0);
            break;
        }
        const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
        for (int k = D - 1; k >= 0; --k)
            pass(sx, sy, style == TS::tdExtrude ? shadow : BlendColor(shadow, light, k, D));
        // The last pass draws the face where the last layer ended.
        pass(0, 0, color);
        break;
    }
    }
}

void MeasureCaptionText(StringView text, TZRK3DCaption* caption, TRect& r, Cardinal flags, int margin,
                        bool showAccel, bool wordBreak, TFont* font) {
    auto* fx = dynamic_cast<TZRKFxCaption*>(caption);
    const int tracing = caption ? caption->Tracing() : 0;
    const int angle = fx ? fx->Angle() : 0;
    const int mode = !fx ? 0 : angle == 0 && tracing == 0 ? 1 : 2;

    TMeasureCanvas m(font);
    HDC dc = m.Canvas.Handle();
    TDcStateGuard state(dc);
    // For turned text the measured box becomes the rotated bounding box from the origin. For
    // example, 100 x 20 at 90 degrees becomes 20 x 100.
    if (mode == 2) {
        if (tracing != 0) state.SetCharExtra(tracing);
        int w = 0, h = 0;
        // Only for multi-line text is r.Bottom set from the measured height.
        if (MeasureLines(m.Canvas, text, w, h)) r.Bottom = r.Top + h;
        const int w2 = w / 2, h2 = h / 2;
        const int effect = EffectSize(*caption);
        r.Right += effect, r.Bottom += effect;
        long double s = 0, c = 1;
        SinCos(angle, s, c);
        if (angle != 0) {
            const long double W = r.Width(), H = r.Height();
            r = {0, 0, int(Round(std::fabs(W * c) + std::fabs(H * s))),
                 int(Round(std::fabs(W * s) + std::fabs(H * c)))};
        }
        const int L = caption->LightDepth(), S = caption->ShadowDepth();
        int pad = 0;
        switch (caption->Style()) {
        case TS::tdSunken:
        case TS::tdRaised:
            pad = L / 2 - 1;
            break;
        case TS::tdSunkenShadow:
        case TS::tdRaisedShadow:
        case TS::tdPColorSunken:
        case TS::tdPColorRaised:
            pad = ((L + S) >> 1) - 1;
            break;
        case TS::tdShadow:
        case TS::tdExtrude:
        case TS::tdExtrudeEnh:
            pad = S / 2 - 1;
            break;
        default:
            break;
        }
        pad = std::max(pad, 0);
        // The positions put the text's centre at the box centre, less a pad of half the effect
        // depth. At angle 0, PosX = cx - w2 - pad.
        const long double cx = (r.Left + r.Right) / 2.0L, cy = (r.Top + r.Bottom) / 2.0L;
        fx->SetPosX(int(Round(cx - w2 * c - h2 * s)) - pad);
        fx->SetPosY(int(Round(cy + w2 * s - h2 * c)) - pad);
    } else {
        if (fx) fx->SetPosXY(0, 0);
        // DT_CALCRECT makes DrawTextEx only compute r, not draw.
        flags = (flags & ~CaptionExtTextOut) | DT_CALCRECT | DT_EXPANDTABS;
        if (wordBreak) flags |= DT_WORDBREAK;
        if (!showAccel) flags |= DT_NOPREFIX;
        // Empty text, or a lone "&" when accelerators show, is measured as one space so the height
        // is not zero.
        StringView measured = text.empty() || (showAccel && text == u"&") ? StringView(u" ") : text;
        if (tracing != 0) {
            state.SetCharExtra(tracing);
            int w = 0, h = 0;
            MeasureLines(m.Canvas, measured, w, h);
            r.Right = r.Left + w;
            r.Bottom = r.Top + h;
        } else {
            DrawTextEx(dc, measured, r, flags, nullptr);
        }
        if (caption) {
            const int effect = EffectSize(*caption);
            r.Right += effect, r.Bottom += effect;
        }
    }
    // The margin counts on both sides plus 2 pixels: a margin of 3 adds 8 to each dimension.
    r.Right += 2 * margin + 2;
    r.Bottom += 2 * margin + 2;
}

TRect AlignCaptionRect(TZRKAlignment alignment, StringView text, TZRK3DCaption* caption, TRect& out,
                       Cardinal flags, bool showAccel, bool wordBreak, TFont* font, const TRect& area) {
    // Measuring starts one pixel narrower than area; AlignRect then places the result within area,
    // and it is stored in out and returned.
    TRect measured{area.Left, area.Top, area.Right - 1, area.Bottom};
    MeasureCaptionText(text, caption, measured, flags, 0, showAccel, wordBreak, font);
    out = AlignRect(alignment, measured, area);
    return out;
}

// The "W" height plus what the style adds. Here tdOutline and the extrude styles add nothing,
// unlike EffectSize.
int CaptionTextHeight(const TZRK3DCaption* caption, TFont* font) {
    TMeasureCanvas m(font);
    int h = m.Canvas.TextHeight(u"W");
    if (!caption) return h;
    switch (caption->Style()) {
    case TS::tdSunken:
    case TS::tdRaised:
        return h + caption->LightDepth();
    case TS::tdSunkenShadow:
    case TS::tdRaisedShadow:
    case TS::tdPColorSunken:
    case TS::tdPColorRaised:
        return h + caption->LightDepth() + caption->ShadowDepth();
    case TS::tdShadow:
        return h + caption->ShadowDepth();
    default:
        return h;
    }
}

bool IsTrueTypeFont(TFont& font) {
    // The font is checked through a screen canvas that carries it.
    TMeasureCanvas m(&font);
    return IsTrueTypeFont(m.Canvas);
}

} // namespace zrk
