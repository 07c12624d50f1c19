// SPDX-License-Identifier: MIT
#include "paint/ZRKGlyphUtils.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GdiObjects.h"

#include <cmath>

namespace zrk {

namespace {
constexpr DWORD DSPDxax = 0x00E20746; // source ? brush : destination
}

// Kinds 1..KindGlyphCount load the whole strip, copy that kind's cell to the left edge, then cut
// the width to one cell. For example, kind 3 copies from x = 2·KindGlyphWidth. Any other kind
// clears the bitmap to 0x0.
void LoadKindGlyph(TBitmap* bitmap, int kind) {
    if (!bitmap) return;
    if (kind < 1 || kind > KindGlyphCount) {
        bitmap->SetSize(0, 0);
        return;
    }
    RegisterKindGlyphStrip();
    bitmap->LoadFromResourceName(u"ZRKBMPGLYPH");
    if (kind != 1) {
        HDC dc = bitmap->Canvas()->Handle();
        BitBlt(dc, 0, 0, KindGlyphWidth, KindGlyphHeight, dc, KindGlyphWidth * (kind - 1), 0, SRCCOPY);
    }
    bitmap->SetWidth(KindGlyphWidth);
}

TBitmap* MakeCloseGlyph(TBitmap* bitmap) {
    if (!bitmap) bitmap = new TBitmap;
    bitmap->SetSize(14, 13);
    TRect r{-1, -1, 15, 14}; // the button's own frame falls outside the glyph
    DrawFrameControl(bitmap->Canvas()->Handle(), r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT);
    bitmap->SetTransparent(true);
    return bitmap;
}

void MakeDisabledGlyph(TBitmap* dest, TBitmap* source, int x, int y) {
    if (!dest || !source || source->Empty()) return;
    int w = source->Width(), h = source->Height();
    // A non-empty dest keeps its size, and the silhouette is drawn at (x, y) inside it.
    if (dest->Empty()) dest->SetSize(w, h);
    // Colour to mono turns the pixels of the source's background colour into 1, so with a
    // black background the black ink becomes the silhouette.
    TBitmap mono;
    mono.SetPixelFormat(TPixelFormat::pf1bit);
    mono.SetSize(w, h);
    HDC src = source->Canvas()->Handle();
    int savedSrc = SaveDC(src);
    SetBkColor(src, clBlack);
    BitBlt(mono.Canvas()->Handle(), 0, 0, w, h, src, 0, 0, SRCCOPY);
    RestoreDC(src, savedSrc);

    TCanvas* canvas = dest->Canvas();
    // The background is filled with the source's transparent colour, so key-colour drawing still
    // drops it.
    canvas->Brush().SetColor(source->TransparentColor());
    canvas->FillRect({0, 0, dest->Width(), dest->Height()});
    HDC dc = canvas->Handle();
    int saved = SaveDC(dc);
    SetTextColor(dc, clBlack);
    SetBkColor(dc, clWhite);
    HDC m = mono.Canvas()->Handle();
    HBRUSH hl = CreateSolidBrush(clBtnHighlight), sh = CreateSolidBrush(clBtnShadow);
    HGDIOBJ old = SelectObject(dc, hl);
    // The highlight copy goes one pixel down-right first. The shadow copy at (x, y) then covers it
    // except along the lower-right edges, which gives the embossed look.
    BitBlt(dc, x + 1, y + 1, w, h, m, 0, 0, DSPDxax);
    SelectObject(dc, sh);
    BitBlt(dc, x, y, w, h, m, 0, 0, DSPDxax);
    SelectObject(dc, old);
    DeleteObject(hl);
    DeleteObject(sh);
    RestoreDC(dc, saved);
    canvas->Refresh(); // the raw selections replaced the canvas's brush
}

void MakeExplorerGlyph(TBitmap* dest, TBitmap* source) {
    if (!dest || !source || source->Empty()) return;
    int w = source->Width(), h = source->Height();
    dest->SetPixelFormat(TPixelFormat::pf32bit);
    dest->SetSize(w, h);
    const TGdiBitmap* s = source->Image();
    TGdiBitmap* d = dest->Image();
    // The colour at (0,0) is taken as the background. Alpha is masked off so that comparisons use
    // RGB only.
    std::uint32_t back = s->GetColor(0, 0) & 0xFFFFFF;
    auto brightness = [](std::uint32_t bgra) {
        return int(bgra & 0xFF) + int((bgra >> 8) & 0xFF) + int((bgra >> 16) & 0xFF);
    };
    long long sum = 0, n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = s->GetColor(x, y) & 0xFFFFFF;
            d->SetColor(x, y, c);
            if (c == back) continue;
            sum += brightness(c);
            ++n;
        }
    // Rounding halves to even, as the system's Round does.
    int b = n ? -int(std::nearbyint(200.0 - double(sum) / double(n))) : 0;
    std::uint32_t white = 0xFFFFFF, light = BgraFromRef(ColorToRGB(clBtnHighlight)),
                  dark = BgraFromRef(ColorToRGB(clBtnShadow)), black = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = s->GetColor(x, y) & 0xFFFFFF;
            if (c == back) continue;
            int e = brightness(c);
            d->SetColor(x, y, e > b + 550 ? white : e > b + 250 ? light : e > b + 50 ? dark : black);
        }
}

} // namespace zrk
