// SPDX-License-Identifier: MIT
// A resolved font: one face file at one pixel size, with its metrics, measuring, drawing
// into a 32-bit surface and outline extraction.  Objects are made and cached by Get(); they
// live until the program ends, so callers may keep the reference (a font handle can be a
// plain pointer to one).
//
// Every advance is a whole pixel, without kerning or sub-pixel positioning, and drawing
// places glyphs at exactly the advances measuring returns.  The library is not tied to any
// device context: callers pass the reference point, colour, clip and options per call.
// All calls are thread-safe (one lock guards the font engine).
#pragma once

#include "platform/text/TextTypes.h"

#include <memory>
#include <vector>

namespace zrk {

struct TFontFaceData;
struct TShapedRun;

class TTextFont {
public:
    // The cached font for a request.  The first request for a face name locates its file
    // (fontconfig is consulted once per process); later ones are a hash lookup.
    static const TTextFont& Get(const TFontDesc& desc);

    TTextFont(const TTextFont&) = delete;
    TTextFont& operator=(const TTextFont&) = delete;
    ~TTextFont();

    const TFontDesc& Desc() const noexcept { return FDesc; }
    const TTextMetric& Metrics() const noexcept { return FMetric; }
    const TTextDecoration& Decoration() const noexcept { return FDecoration; }
    // The TrueType bit of tmPitchAndFamily: clear for the raster family names.
    bool IsTrueType() const noexcept { return (FMetric.PitchAndFamily & TMPF_TRUETYPE) != 0; }
    // Glyphs come from a bitmap strike (a raster face): crisp, and never turned.
    bool IsRaster() const noexcept { return FRaster; }
    // The escapement that drawing applies: the requested one, or 0 for non-TrueType faces,
    // which ignore it as raster fonts always have.
    int Escapement() const noexcept { return FEscapement; }
    // Family and file the request resolved to, e.g. "Liberation Sans".
    const String& ResolvedFamily() const noexcept { return FFamily; }
    const std::string& FileName() const noexcept { return FFile; }
    // Pixel size (em) the glyphs are rendered at.
    int PixelSize() const noexcept { return FPixelSize; }

    // GetTextExtentPoint32: width (advances plus CharExtra per character) and tmHeight.
    // Extents of a turned font are the unturned extents.
    TTextSize TextExtent(StringView text, int charExtra = 0) const;
    // GetTextExtentExPoint: extents[i] is the right edge after UTF-16 unit i.  A surrogate
    // pair puts its advance (and its CharExtra) on the second unit; the first repeats the
    // previous edge.  extents must hold text.size() entries (nullptr to skip).  Returns the
    // total size.
    TTextSize TextExtents(StringView text, int charExtra, int* extents) const;
    std::vector<int> TextExtents(StringView text, int charExtra = 0) const;

    // TextOut/ExtTextOut of one run.  The baseline turns Escapement()/10 degrees
    // counter-clockwise about the reference point; alignment applies along it.  Underline
    // and strike-out come from the request.  Returns the advance (TextExtent().Cx, or the
    // sum of Dx) so the caller can move its current position.
    int Draw(const TBgraTarget& target, StringView text, const TTextDrawParams& params) const;

    // Glyph outlines of the run as TextOut would place them (reference point, alignment,
    // escapement, Dx and CharExtra of params), appended to out.  Raster faces give one
    // rectangle per run of set pixels.
    void AppendOutline(StringView text, const TTextDrawParams& params, std::vector<TPathPoint>& out) const;

    // Ink box of the run as Draw would render it (turned glyphs included, decorations not):
    // the smallest rectangle holding every pixel with coverage.  Empty for blank text.
    TTextRect InkBounds(StringView text, const TTextDrawParams& params) const;

private:
    explicit TTextFont(const TFontDesc& desc);
    friend struct TFontEngine;

    TFontDesc FDesc;
    TTextMetric FMetric;
    TTextDecoration FDecoration;
    String FFamily;
    std::string FFile;
    int FPixelSize = 0;
    int FEscapement = 0;
    bool FRaster = false;
    std::unique_ptr<TFontFaceData> FFace;
};

} // namespace zrk
