// SPDX-License-Identifier: MIT
// A button's glyph: the user's bitmap, holding up to five images side by side (one per
// button state by ordinal), turned lazily into one image per state.  States without their
// own image are derived from the first one (embossed when disabled, greyed for the explorer
// style's resting look, else unchanged).  The images live in the shared glyph strips of the
// glyph cache and stay there until the bitmap, NumGlyphs or Style changes.
#pragma once

#include "paint/ZRKButtonState.h"
#include "paint/ZRKCaptions.h"
#include "platform/graphics/Gdi.h"

#include <array>
#include <memory>

namespace zrk {

class TBitmap;
class TCanvas;
class TZRKFxCaption;
class TZRKGlyphTextLayout;
class TZRKXGlyphList;

enum class TZRKGlyphStyle : Byte { gsStandard, gsExplorer };
using TZRKNumGlyphs = int; // 1..5 in use; 0 is ignored

// What a glyph hands to the glyph-and-caption layout routine, and what it gets back.
struct TZRKGlyphTextRequest {
    TCanvas* Canvas = nullptr;
    String Text;
    TZRKFxCaption* Caption = nullptr;
    Cardinal TextFlags = 0;
    TZRKDrawTextStyles Styles;
    bool TransparentGlyph = true;
    bool ShowAccelerator = true;
    bool WordBreak = false;
    TZRKGlyphTextLayout* Layout = nullptr;
    TColor TransparentColor = clNone;
    TCanvas* MaskCanvas = nullptr;  // none without a glyph
    TCanvas* GlyphCanvas = nullptr; // none without a glyph
    TRect GlyphRect;                // the image inside GlyphCanvas; empty without a glyph
    TRect Area;
};
struct TZRKGlyphDrawnRects {
    TRect Focus, Glyph, Text;
};
// The layout routine glyphs draw through: DrawGlyphText unless replaced (nullptr restores it).
using TZRKGlyphTextDrawer = TZRKGlyphDrawnRects (*)(const TZRKGlyphTextRequest&);
void SetGlyphTextDrawer(TZRKGlyphTextDrawer drawer) noexcept;

class TZRKGlyph : public TObject {
public:
    TZRKGlyph();
    ~TZRKGlyph() override;
    TZRKGlyph(const TZRKGlyph&) = delete;
    TZRKGlyph& operator=(const TZRKGlyph&) = delete;

    TBitmap* Glyph() const noexcept { return FBitmap.get(); }
    // Copies value.  A bitmap whose width is a whole multiple (n) of its height sets
    // NumGlyphs to n, or to 1 when n is above 5.
    void SetGlyph(TBitmap* value);
    TZRKNumGlyphs NumGlyphs() const noexcept { return FNumGlyphs; }
    void SetNumGlyphs(TZRKNumGlyphs value); // values outside 1..5 are ignored
    TZRKGlyphStyle Style() const noexcept { return FStyle; }
    void SetStyle(TZRKGlyphStyle value);
    TRect DrawnRect() const noexcept { return FDrawnRect; }
    TRect GlyphRect() const noexcept { return FGlyphRect; }
    TRect TextRect() const noexcept { return FTextRect; }
    TColor TransparentColor() const noexcept { return FTransparentColor; }
    // The strip that holds this glyph's images, once one has been made.
    TZRKXGlyphList* GlyphList() const noexcept { return FGlyphList; }
    TNotifyEvent OnChange; // the glyph bitmap changed

    // The strip slot of the state's image, made on first use; -1 without a glyph bitmap.
    int GetButtonGlyph(TZRKButtonState state);
    // bmp becomes a copy of the state's image (without its mask); untouched without one.
    void GetStateBitmap(TZRKButtonState state, TBitmap* bmp);
    // Lays out and draws the state's image and the caption in dest; afterwards DrawnRect
    // holds the focus rectangle, GlyphRect and TextRect where glyph and caption went.
    void DrawButtonGlyphAndText(TCanvas& canvas, const String& text, TZRKFxCaption* effects,
                                const TRect& dest, TZRKButtonState state, TZRKGlyphTextLayout* layout,
                                TZRKDrawTextStyles extFlags, bool multiLine, Cardinal flags);

private:
    void ReleaseImages();
    void BitmapChanged(TObject* sender);
    std::unique_ptr<TBitmap> FBitmap;
    std::array<int, ZRKButtonStateCount> FIndexs;
    TZRKXGlyphList* FGlyphList = nullptr;
    TZRKNumGlyphs FNumGlyphs = 1;
    TZRKGlyphStyle FStyle = TZRKGlyphStyle::gsStandard;
    TRect FDrawnRect, FGlyphRect, FTextRect;
    TColor FTransparentColor = clNone;
};

} // namespace zrk
