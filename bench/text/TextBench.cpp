// SPDX-License-Identifier: MIT
// Text costs with warm caches: measuring and DrawText of a tab caption, extents per unit,
// and a cold font request for comparison.
#include "platform/text/TextFont.h"
#include "platform/text/TextLayout.h"

#include <benchmark/benchmark.h>

#if ZRK_TEXT_BENCH_CAIRO
#include <cairo-ft.h>
#include <cairo.h>
#endif

#include <vector>

using namespace zrk;

namespace {

// The leading & is a prefix mark, so 19 characters are visible.
const String Caption = u"&Appearance settings"; // 20 characters

// Every call asks TTextFont::Get for an 11 px (height -11) face, Tahoma unless given, and keeps
// only a reference to the font it returns.
const TTextFont& UiFont(const char16_t* face = u"Tahoma") {
    TFontDesc d;
    d.FaceName = face;
    d.Height = -11;
    return TTextFont::Get(d);
}

struct TSurface {
    // A 200 x 40 BGRA buffer, 4 bytes a pixel with a stride of 800, filled with 0xFF.
    std::vector<Byte> Pixels = std::vector<Byte>(200 * 40 * 4, 0xFF);
    TBgraTarget Target() { return {Pixels.data(), 200, 40, 200 * 4}; }
};

// Layout is redone in every iteration, so each timing covers both measuring and drawing the
// caption, centred on one line.
void BM_DrawTextCaption(benchmark::State& state, const char16_t* face) {
    const TTextFont& f = UiFont(face);
    TSurface s;
    const TTextRect r{0, 0, 200, 40};
    for (auto _ : state) {
        TTextLayout l = LayoutText(f, Caption, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        DrawTextLayout(s.Target(), f, l, {});
        benchmark::DoNotOptimize(s.Pixels.data());
    }
}
// One run per face; the caption, rectangle and flags are the same in each.
BENCHMARK_CAPTURE(BM_DrawTextCaption, Tahoma, u"Tahoma");
BENCHMARK_CAPTURE(BM_DrawTextCaption, MSSansSerif, u"MS Sans Serif");
BENCHMARK_CAPTURE(BM_DrawTextCaption, SegoeUI, u"Segoe UI");
BENCHMARK_CAPTURE(BM_DrawTextCaption, Arial, u"Arial");

// The same caption (without the prefix mark) in the same face file and pixel size, drawn
// by cairo into an image surface: positioned at a point, no layout.
#if ZRK_TEXT_BENCH_CAIRO
void BM_CairoShowTextCaption(benchmark::State& state) {
    // The same font file that TTextFont resolved for Arial is opened again through FreeType, so
    // both engines rasterize the same face.
    const TTextFont& f = UiFont(u"Arial");
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    // FT_New_Face returns nonzero on failure; the benchmark is then skipped with an error instead
    // of timing nothing.
    if (FT_New_Face(lib, f.FileName().c_str(), 0, &face)) {
        state.SkipWithError("cannot open the face");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 40);
    cairo_t* cr = cairo_create(surface);
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_set_font_face(cr, cf);
    // Uses the same pixel size as our font, so glyph sizes match.
    cairo_set_font_size(cr, f.PixelSize());
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (auto _ : state) {
        // cairo_show_text advances the current point, so it is moved back every iteration to keep
        // the text in the same place.
        cairo_move_to(cr, 10, 30);
        cairo_show_text(cr, "Appearance settings");
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    // The cairo objects that use the FreeType face are destroyed before the face, and the face
    // before the library.
    cairo_destroy(cr);
    cairo_font_face_destroy(cf);
    cairo_surface_destroy(surface);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}
BENCHMARK(BM_CairoShowTextCaption);

// Ours without layout: one TextOut of the same 19 characters.
void BM_TextOutCaption(benchmark::State& state) {
    // The baseline sits at (10, 30), the point the cairo run uses, so both place the text the same
    // way.
    const TTextFont& f = UiFont(u"Arial");
    TSurface s;
    TTextDrawParams p;
    p.X = 10;
    p.Y = 30;
    p.Align = TA_BASELINE;
    for (auto _ : state) benchmark::DoNotOptimize(f.Draw(s.Target(), u"Appearance settings", p));
}
BENCHMARK(BM_TextOutCaption);
#endif

// DT_CALCRECT only computes the bounding rectangle, with nothing drawn.
void BM_CalcRectCaption(benchmark::State& state) {
    const TTextFont& f = UiFont();
    const TTextRect r{0, 0, 200, 40};
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutText(f, Caption, r, DT_SINGLELINE | DT_CALCRECT).Rect);
}
BENCHMARK(BM_CalcRectCaption);

void BM_TextExtentCaption(benchmark::State& state) {
    const TTextFont& f = UiFont();
    // Measures the whole 20-unit string in one call.
    for (auto _ : state) benchmark::DoNotOptimize(f.TextExtent(Caption));
}
BENCHMARK(BM_TextExtentCaption);

void BM_TextExtentsPerUnit(benchmark::State& state) {
    const TTextFont& f = UiFont();
    // 64 slots leave room for the 20 values; reading ext[19], the last, keeps the fill from being
    // discarded.
    int ext[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.TextExtents(Caption, 1, ext));
        benchmark::DoNotOptimize(ext[19]);
    }
}
BENCHMARK(BM_TextExtentsPerUnit);

void BM_TextOutRotated(benchmark::State& state) {
    TFontDesc d;
    d.FaceName = u"Arial";
    d.Height = -11;
    // An escapement of 900 tenths of a degree turns the text 90 degrees, so the target is 40 wide
    // and 200 tall and drawing starts near the bottom at y = 190.
    d.Escapement = 900;
    const TTextFont& f = TTextFont::Get(d);
    std::vector<Byte> px(40 * 200 * 4, 0xFF);
    TBgraTarget t{px.data(), 40, 200, 40 * 4};
    TTextDrawParams p;
    p.X = 5;
    p.Y = 190;
    for (auto _ : state) benchmark::DoNotOptimize(f.Draw(t, Caption, p));
}
BENCHMARK(BM_TextOutRotated);

void BM_FontLookupWarm(benchmark::State& state) {
    TFontDesc d;
    d.FaceName = u"Tahoma";
    d.Height = -11;
    // The first lookup is made before the loop, so the loop times only the cache hit.
    TTextFont::Get(d);
    for (auto _ : state) benchmark::DoNotOptimize(&TTextFont::Get(d));
}
BENCHMARK(BM_FontLookupWarm);

// A different string every time: shaping and measuring without the run cache's help.
void BM_TextExtentUncached(benchmark::State& state) {
    // Each iteration writes the counter as six base-26 letters over the first six characters
    // (including the &), so no string repeats for 26^6 iterations; for example n = 27 gives
    // "bbaaaa".
    const TTextFont& f = UiFont();
    String s = Caption;
    unsigned n = 0;
    for (auto _ : state) {
        unsigned v = n++;
        for (int i = 0; i < 6; ++i, v /= 26) s[i] = static_cast<char16_t>(u'a' + v % 26);
        benchmark::DoNotOptimize(f.TextExtent(s));
    }
}
BENCHMARK(BM_TextExtentUncached);

} // namespace

BENCHMARK_MAIN();
