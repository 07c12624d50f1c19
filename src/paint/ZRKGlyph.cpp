// SPDX-License-Identifier: MIT
#include "paint/ZRKGlyph.h"

#include "paint/ZRKGlyphTextLayout.h"
#include "paint/ZRKGlyphUtils.h"
#include "paint/ZRKXGlyphCache.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GdiObjects.h"

namespace zrk {

namespace {
// The default drawer: it forwards the request to DrawGlyphText and collects the glyph and text
// rectangles it places.
TZRKGlyphDrawnRects DrawThroughLayout(const TZRKGlyphTextRequest& rq) {
    TZRKGlyphTextResult placed;
    TRect glyphRect = rq.GlyphRect; // comes back as the focus rectangle
    DrawGlyphText(*rq.Canvas, rq.Text, rq.Caption, placed, rq.TextFlags, rq.Styles, rq.TransparentGlyph,
                  rq.ShowAccelerator, rq.WordBreak, rq.Layout, rq.TransparentColor, rq.MaskCanvas, glyphRect,
                  rq.GlyphCanvas, rq.Area);
    return {glyphRect, placed.Glyph, placed.Text};
}

// One drawer is shared by every glyph.
TZRKGlyphTextDrawer gDrawer = &DrawThroughLayout;
} // namespace

void SetGlyphTextDrawer(TZRKGlyphTextDrawer drawer) noexcept {
    // Passing null restores the default, so gDrawer is never null.
    gDrawer = drawer ? drawer : &DrawThroughLayout;
}

// Slot -1 means that state's image has not been cut yet. Hooking OnChange makes any edit of the
// bitmap release the cached images.
TZRKGlyph::TZRKGlyph() : FBitmap(std::make_unique<TBitmap>()) {
    FIndexs.fill(-1);
    FBitmap->OnChange = TNotifyEvent(this, &TZRKGlyph::BitmapChanged);
}

TZRKGlyph::~TZRKGlyph() {
    // Unhooked first, so a change during teardown cannot call back into this glyph.
    FBitmap->OnChange = {};
    ReleaseImages();
    ReleaseGlyphCacheIfEmpty();
}

// Removes each cached image from the shared list and hands the list back to the cache. Slots are
// reset even when there is no list.
void TZRKGlyph::ReleaseImages() {
    for (int& slot : FIndexs) {
        if (slot != -1 && FGlyphList) FGlyphList->Delete(slot);
        slot = -1;
    }
    if (!FGlyphList) return;
    if (TZRKXGlyphCache* cache = GlyphCache()) cache->FreeList(FGlyphList);
    FGlyphList = nullptr;
}

void TZRKGlyph::SetGlyph(TBitmap* value) {
    ReleaseImages();
    FBitmap->Assign(value);
    if (!value || value->Height() <= 0) return;
    FTransparentColor = FBitmap->TransparentColor();
    int w = value->Width(), h = value->Height();
    // The frame count comes from the strip's shape: 64×16 gives 4, while 128×16 gives 8, which is
    // above 5, so it becomes 1. A width that is not a multiple of the height keeps the current
    // count.
    if (w % h == 0) SetNumGlyphs(w / h < 6 ? w / h : 1);
}

void TZRKGlyph::SetNumGlyphs(TZRKNumGlyphs value) {
    // Counts outside 1 to 5, or equal to the current count, are ignored and keep the cached
    // images.
    if (value < 1 || value > 5 || value == FNumGlyphs) return;
    ReleaseImages();
    FNumGlyphs = value;
}

void TZRKGlyph::SetStyle(TZRKGlyphStyle value) {
    if (value == FStyle) return;
    ReleaseImages();
    FStyle = value;
}

void TZRKGlyph::BitmapChanged(TObject*) {
    if (!FBitmap->Empty()) FTransparentColor = FBitmap->TransparentColor();
    ReleaseImages();
    OnChange(this);
}

int TZRKGlyph::GetButtonGlyph(TZRKButtonState state) {
    using S = TZRKButtonState;
    // Both disabled states share one slot. A state beyond the strip's frames falls back: explorer
    // style uses down for an open drop-down and mouse-over otherwise; other styles use up.
    if (state == S::bsDisabledUp || state == S::bsDisabledDown)
        state = S::bsDisabledUp;
    else if (int(state) >= FNumGlyphs) {
        if (FStyle == TZRKGlyphStyle::gsExplorer)
            state = state == S::bsDropDownOpen ? S::bsDown : S::bsMouseOver;
        else
            state = S::bsUp;
    }
    int& slot = FIndexs[size_t(state)];
    if (slot != -1) return slot;
    if (FBitmap->Empty()) return -1;
    // Each frame is the bitmap's width divided by the frame count.
    int w = FBitmap->Width() / FNumGlyphs, h = FBitmap->Height();
    if (w <= 0) return -1;
    // The list is taken from the cache on first use, sized for one frame.
    if (!FGlyphList) FGlyphList = NeedGlyphCache().GetList(w, h);

    auto cut = [&](int k, TBitmap& into) {
        // Read straight from the pixel store: drawing through the glyph bitmap's canvas
        // would report a change and release the images being made.
        into.SetPixelFormat(TPixelFormat::pf32bit);
        into.SetSize(w, h);
        const TGdiBitmap* src = FBitmap->Image();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) into.Image()->SetColor(x, y, src->GetColor(k * w + x, y) & 0xFFFFFF);
    };
    TBitmap image;
    // A state beyond the strip, or explorer style's up, is built from frame 0: explorer up and
    // disabled images go through the Make functions, and any other state copies frame 0.
    bool derived = int(state) >= FNumGlyphs || (FStyle == TZRKGlyphStyle::gsExplorer && state == S::bsUp);
    if (!derived)
        cut(int(state), image);
    else if (state == S::bsUp || state == S::bsDisabledUp) {
        TBitmap first;
        cut(0, first);
        first.SetTransparentColor(FTransparentColor);
        if (state == S::bsUp)
            MakeExplorerGlyph(&image, &first);
        else
            MakeDisabledGlyph(&image, &first, 0, 0);
    } else
        cut(0, image);
    // The masked image's index is stored in the slot, so later calls reuse it.
    slot = FGlyphList->AddMasked(&image, FTransparentColor);
    return slot;
}

void TZRKGlyph::GetStateBitmap(TZRKButtonState state, TBitmap* bmp) {
    int slot = GetButtonGlyph(state);
    if (slot == -1 || !bmp) return;
    // Copies the slot's area out of the list's shared image strip; bmp is resized to fit.
    TRect r = FGlyphList->ImageRect(slot);
    bmp->SetSize(r.Width(), r.Height());
    BitBlt(bmp->Canvas()->Handle(), 0, 0, r.Width(), r.Height(),
           FGlyphList->ImageBitmap()->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
}

void TZRKGlyph::DrawButtonGlyphAndText(TCanvas& canvas, const String& text, TZRKFxCaption* effects,
                                       const TRect& dest, TZRKButtonState state, TZRKGlyphTextLayout* layout,
                                       TZRKDrawTextStyles extFlags, bool multiLine, Cardinal flags) {
    int slot = GetButtonGlyph(state);
    TZRKGlyphTextRequest rq;
    rq.Canvas = &canvas;
    rq.Text = text;
    rq.Caption = effects;
    rq.TextFlags = flags;
    rq.Styles = extFlags;
    rq.TransparentGlyph = true;
    rq.ShowAccelerator = true;
    rq.WordBreak = multiLine;
    rq.Layout = layout;
    rq.Area = dest;
    // Without an image, the request carries only text.
    if (slot != -1) {
        rq.GlyphCanvas = FGlyphList->ImageBitmap()->Canvas();
        rq.MaskCanvas = FGlyphList->MaskBitmap()->Canvas();
        rq.GlyphRect = FGlyphList->ImageRect(slot);
        rq.TransparentColor = FGlyphList->TransparentColor(slot);
    }
    // The drawer's focus, glyph and text rectangles are kept for later queries.
    TZRKGlyphDrawnRects r = gDrawer(rq);
    FDrawnRect = r.Focus;
    FGlyphRect = r.Glyph;
    FTextRect = r.Text;
}

} // namespace zrk
