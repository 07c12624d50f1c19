// SPDX-License-Identifier: MIT
#include "platform/controls/ControlText.h"

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/text/TextFont.h"
#include "platform/text/TextLayout.h"

#include <vector>

namespace zrk {

namespace {

const TTextFont& DefaultFont() {
    TFontDesc d;
    d.FaceName = u"MS Sans Serif";
    d.Height = -11; // 8 points at 96 ppi
    return TTextFont::Get(d);
}

} // namespace

int ControlTextHeight() {
    return DefaultFont().Metrics().Height;
}

TSize MeasureControlText(StringView text, UINT format, int maxWidth) {
    TTextRect r{0, 0, maxWidth > 0 ? maxWidth : 0, 0};
    TTextLayout l = LayoutText(DefaultFont(), text, r, format | DT_CALCRECT);
    return {l.Rect.Right - l.Rect.Left, l.Rect.Bottom - l.Rect.Top};
}

int DrawControlText(HDC dc, StringView text, TRect& r, UINT format, TColor color) {
    const TTextFont& font = DefaultFont();
    if (format & DT_CALCRECT) {
        TTextLayout l = LayoutText(font, text, {r.Left, r.Top, r.Right, r.Bottom}, format);
        r = Rect(l.Rect.Left, l.Rect.Top, l.Rect.Right, l.Rect.Bottom);
        return l.Height;
    }
    if (!dc) return 0;
    TGdiBitmap* s = dc->Surface();
    if (!s || s->BitCount != 32 || !s->Bits()) return 0;
    TPoint o = dc->Offset();
    TTextRect dr{r.Left + o.X, r.Top + o.Y, r.Right + o.X, r.Bottom + o.Y};
    TTextLayout l = LayoutText(font, text, dr, format);
    std::vector<TTextRect> clips;
    for (const TRect& c : dc->ClipRects()) clips.push_back({c.Left, c.Top, c.Right, c.Bottom});
    if (clips.empty()) return l.Height;
    TBgraTarget t;
    t.Pixels = s->Row(0);
    t.Width = s->Width;
    t.Height = s->Height;
    t.Stride = s->TopDown ? s->Stride : -s->Stride;
    TTextLayoutStyle style;
    style.Color = ColorToRGB(color);
    style.Clip = clips.data();
    style.ClipCount = int(clips.size());
    DrawTextLayout(t, font, l, style);
    return l.Height;
}

} // namespace zrk
