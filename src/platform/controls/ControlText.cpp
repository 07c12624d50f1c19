// SPDX-License-Identifier: MIT
#include "platform/controls/ControlText.h"

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/text/TextFont.h"
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zrk {

namespace {

// Builds the text layer's description of a TFont. Weight has only two values: FW_BOLD when fsBold
// is set, FW_NORMAL otherwise.
TFontDesc DescOf(const TFont& f) {
    TFontDesc d;
    d.FaceName = f.Name();
    d.Height = f.Height();
    d.Escapement = f.Orientation();
    d.Weight = f.Style().Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
    d.Italic = f.Style().Contains(TFontStyle::fsItalic);
    d.Underline = f.Style().Contains(TFontStyle::fsUnderline);
    d.StrikeOut = f.Style().Contains(TFontStyle::fsStrikeOut);
    d.Charset = f.Charset();
    return d;
}

// Compares in place so that a hit builds no description (and copies no face name).
bool SameFont(const TFontDesc& d, const TFont& f) {
    // Must agree field for field with DescOf, or a cached slot would never match again. The face
    // name, the only string, is compared last.
    return d.Height == f.Height() && d.Escapement == f.Orientation() && d.Charset == f.Charset() &&
           (d.Weight == FW_BOLD) == f.Style().Contains(TFontStyle::fsBold) &&
           d.Italic == f.Style().Contains(TFontStyle::fsItalic) &&
           d.Underline == f.Style().Contains(TFontStyle::fsUnderline) &&
           d.StrikeOut == f.Style().Contains(TFontStyle::fsStrikeOut) && d.FaceName == f.Name();
}

// Most recently used first.  Controls of one form share few fonts, so a handful of slots
// keeps the common case a hit; a miss falls back to the text layer's own cache.
struct TFontCache {
    // A slot whose Font is null is empty. Filled slots always come before empty ones, because new
    // slots go in at index 0.
    struct Slot {
        TFontDesc Desc;
        const TTextFont* Font = nullptr;
    };
    std::array<Slot, 8> Slots;

    // The scan stops at the first empty slot. A hit at index i is rotated to the front, and slots
    // 0..i-1 move down one. A hit at 3 gives the order 3,0,1,2,4,5,6,7.
    const TTextFont& Get(const TFont& f) {
        for (size_t i = 0; i < Slots.size() && Slots[i].Font; ++i)
            if (SameFont(Slots[i].Desc, f)) {
                if (i) std::rotate(Slots.begin(), Slots.begin() + i, Slots.begin() + i + 1);
                return *Slots[0].Font;
            }
        Slot s;
        s.Desc = DescOf(f);
        // The slot stores this address, so the font TTextFont::Get returns must stay valid for as
        // long as the slot holds it.
        s.Font = &TTextFont::Get(s.Desc);
        // On a miss, every slot moves down one place and the eighth one drops out. The new slot
        // then takes index 0.
        std::move_backward(Slots.begin(), Slots.end() - 1, Slots.end());
        Slots[0] = std::move(s);
        return *Slots[0].Font;
    }
};

// A default-constructed TFont, built once on first use and shared by the overloads that take no
// font.
const TFont& DefaultFont() {
    static const TFont f;
    return f;
}

int DrawWithFont(HDC dc, const TTextFont& font, StringView text, TRect& r, UINT format, TColor color) {
    // Measuring needs no DC. The laid-out rectangle is written back into r, and its height is
    // returned.
    if (format & DT_CALCRECT) {
        TTextLayout l = LayoutText(font, text, {r.Left, r.Top, r.Right, r.Bottom}, format);
        r = Rect(l.Rect.Left, l.Rect.Top, l.Rect.Right, l.Rect.Bottom);
        return l.Height;
    }
    if (!dc) return 0;
    TGdiBitmap* s = dc->Surface();
    // Draws only onto a 32-bit surface that has pixels. Otherwise it returns 0 and draws nothing.
    if (!s || s->BitCount != 32 || !s->Bits()) return 0;
    TPoint o = dc->Offset();
    // r is in the DC's logical coordinates, and adding the DC's offset gives surface pixel
    // coordinates. An offset of (4,2) moves a rectangle at 10,10 to 14,12.
    TTextRect dr{r.Left + o.X, r.Top + o.Y, r.Right + o.X, r.Bottom + o.Y};
    TTextLayout l = LayoutText(font, text, dr, format);
    std::vector<TTextRect> clips;
    for (const TRect& c : dc->ClipRects()) clips.push_back({c.Left, c.Top, c.Right, c.Bottom});
    // With no clip rectangles nothing is drawn, but the layout height is still returned.
    if (clips.empty()) return l.Height;
    TBgraTarget t;
    t.Pixels = s->Row(0);
    t.Width = s->Width;
    t.Height = s->Height;
    // For a surface that is not top-down, the stride is negated, so stepping on from Row(0) goes
    // the other way in memory.
    t.Stride = s->TopDown ? s->Stride : -s->Stride;
    TTextLayoutStyle style;
    style.Color = ColorToRGB(color);
    style.Clip = clips.data();
    style.ClipCount = int(clips.size());
    DrawTextLayout(t, font, l, style);
    return l.Height;
}

} // namespace

const TTextFont& ControlTextFont(const TFont& font) {
    // One user-interface thread paints; the text layer below is thread-safe on a miss.
    thread_local TFontCache cache;
    return cache.Get(font);
}

int ControlTextHeight(const TFont& font) {
    return ControlTextFont(font).Metrics().Height;
}

TSize MeasureControlText(const TFont& font, StringView text, UINT format, int maxWidth) {
    // A width of zero or less becomes 0, which the header gives as a single line.
    TTextRect r{0, 0, maxWidth > 0 ? maxWidth : 0, 0};
    TTextLayout l = LayoutText(ControlTextFont(font), text, r, format | DT_CALCRECT);
    // The size is the measured rectangle's extent. A result of 0,0,57,13 gives 57 x 13.
    return {l.Rect.Right - l.Rect.Left, l.Rect.Bottom - l.Rect.Top};
}

int DrawControlText(HDC dc, const TFont& font, StringView text, TRect& r, UINT format, TColor color) {
    return DrawWithFont(dc, ControlTextFont(font), text, r, format, color);
}

int DrawControlText(HDC dc, const TFont& font, StringView text, TRect& r, UINT format) {
    // No colour is passed, so the font's own colour is used.
    return DrawWithFont(dc, ControlTextFont(font), text, r, format, font.Color());
}

int ControlTextHeight() {
    return ControlTextHeight(DefaultFont());
}

TSize MeasureControlText(StringView text, UINT format, int maxWidth) {
    return MeasureControlText(DefaultFont(), text, format, maxWidth);
}

int DrawControlText(HDC dc, StringView text, TRect& r, UINT format, TColor color) {
    return DrawControlText(dc, DefaultFont(), text, r, format, color);
}

} // namespace zrk
