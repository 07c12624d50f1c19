// SPDX-License-Identifier: MIT
// Full-HD fills, blits (between depths and with operations that read the destination too), an
// ellipse and caption text against memset/memcpy and cairo's image backend on the same sizes.
#include "platform/graphics/Gdi.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <vector>

using namespace zrk;

namespace {

// One 32-bit frame is 1920 * 1080 * 4 = 8,294,400 bytes.
constexpr int W = 1920, H = 1080;

// A DIB section selected into a memory DC. Bits points at its pixels. The destructor deletes the
// DC before the bitmap.
struct TTarget {
    HBITMAP Bmp;
    HDC Dc;
    void* Bits;
    explicit TTarget(int bitCount = 32) {
        TBitmapInfo bi;
        bi.bmiHeader.biWidth = W;
        // A negative height follows the Win32 DIB convention for top-down rows.
        bi.bmiHeader.biHeight = -H;
        bi.bmiHeader.biBitCount = Word(bitCount);
        Bmp = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &Bits);
        Dc = CreateCompatibleDC(nullptr);
        SelectObject(Dc, Bmp);
    }
    ~TTarget() {
        DeleteDC(Dc);
        DeleteObject(Bmp);
    }
};

// Counts 4 bytes per pixel over the whole frame, whatever the depths involved. Rates from
// different benchmarks can then be compared with memset and memcpy.
void SetBytes(benchmark::State& s) {
    s.SetBytesProcessed(Int64(s.iterations()) * W * H * 4);
}

void BM_Memset(benchmark::State& s) {
    std::vector<Byte> buf(size_t(W) * H * 4);
    for (auto _ : s) {
        std::memset(buf.data(), 0x5A, buf.size());
        // Keeps the compiler from dropping the writes to the buffer.
        benchmark::ClobberMemory();
    }
    SetBytes(s);
}
BENCHMARK(BM_Memset);

void BM_FillRect(benchmark::State& s) {
    TTarget t;
    HBRUSH b = CreateSolidBrush(TColor(0x123456));
    for (auto _ : s) {
        FillRect(t.Dc, Rect(0, 0, W, H), b);
        benchmark::ClobberMemory();
    }
    DeleteObject(b);
    SetBytes(s);
}
BENCHMARK(BM_FillRect);

// With the SOURCE operator, the fill replaces pixels instead of blending them, as FillRect does.
void BM_CairoFill(benchmark::State& s) {
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(surf);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0.3, 0.2, 0.1);
    for (auto _ : s) {
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);
        // Makes cairo finish its drawing before the next iteration.
        cairo_surface_flush(surf);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
    SetBytes(s);
}
BENCHMARK(BM_CairoFill);

void BM_Memcpy(benchmark::State& s) {
    std::vector<Byte> a(size_t(W) * H * 4, 1), b(size_t(W) * H * 4);
    for (auto _ : s) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::ClobberMemory();
    }
    SetBytes(s);
}
BENCHMARK(BM_Memcpy);

void BM_BitBlt(benchmark::State& s) {
    TTarget a, b;
    for (auto _ : s) {
        BitBlt(b.Dc, 0, 0, W, H, a.Dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    SetBytes(s);
}
BENCHMARK(BM_BitBlt);

// Copies between depths and operations that read the destination, as painting back buffers
// and masks does.
void BlitFrom(benchmark::State& s, int srcBits, int dstBits, DWORD rop) {
    TTarget a(srcBits), b(dstBits);
    // Sizes the fill by the source depth. For 24 bits that is 1920 * 1080 * 3 = 6,220,800 bytes.
    // Rows of 5760 or 1920 bytes are already multiples of 4, so no row padding needs covering.
    std::memset(a.Bits, 0x5A, size_t(W) * H * size_t(srcBits) / 8);
    for (auto _ : s) {
        BitBlt(b.Dc, 0, 0, W, H, a.Dc, 0, 0, rop);
        benchmark::ClobberMemory();
    }
    SetBytes(s);
}
void BM_BitBlt24To32(benchmark::State& s) {
    BlitFrom(s, 24, 32, SRCCOPY);
}
BENCHMARK(BM_BitBlt24To32);
void BM_BitBlt32To24(benchmark::State& s) {
    BlitFrom(s, 32, 24, SRCCOPY);
}
BENCHMARK(BM_BitBlt32To24);
void BM_BitBlt8To32(benchmark::State& s) {
    BlitFrom(s, 8, 32, SRCCOPY);
}
BENCHMARK(BM_BitBlt8To32);
// SRCPAINT ORs the source into the destination, so every destination pixel is read as well as
// written.
void BM_BitBltSrcPaint(benchmark::State& s) {
    BlitFrom(s, 32, 32, SRCPAINT);
}
BENCHMARK(BM_BitBltSrcPaint);

void BM_TransparentBlt(benchmark::State& s) {
    TTarget a, b;
    auto* px = static_cast<std::uint32_t*>(a.Bits);
    // Pixels whose index is a multiple of 3 (0, 3, 6, ...) get 0x123456. All others get the
    // magenta key.
    for (size_t i = 0; i < size_t(W) * H; ++i) px[i] = i % 3 ? 0x00FF00FF : 0x00123456; // a third opaque
    for (auto _ : s) {
        // Magenta has the same bytes in RGB and BGR order, so the key matches the pixels whichever
        // order TColor uses.
        TransparentBlt(b.Dc, 0, 0, W, H, a.Dc, 0, 0, W, H, 0xFF00FF);
        benchmark::ClobberMemory();
    }
    SetBytes(s);
}
BENCHMARK(BM_TransparentBlt);

void BM_StretchBltHalf(benchmark::State& s) {
    TTarget a, b;
    for (auto _ : s) {
        StretchBlt(b.Dc, 0, 0, W / 2, H / 2, a.Dc, 0, 0, W, H, SRCCOPY);
        benchmark::ClobberMemory();
    }
    // Counted as one byte per source pixel: 2,073,600 bytes per pass, although only a quarter of
    // that many pixels are written.
    s.SetBytesProcessed(Int64(s.iterations()) * W * H);
}
BENCHMARK(BM_StretchBltHalf);

void BM_FillRect24(benchmark::State& s) {
    TTarget t(24);
    HBRUSH b = CreateSolidBrush(TColor(0x123456));
    for (auto _ : s) {
        FillRect(t.Dc, Rect(0, 0, W, H), b);
        benchmark::ClobberMemory();
    }
    DeleteObject(b);
    // Counted at 3 bytes per pixel to match the 24-bit target.
    s.SetBytesProcessed(Int64(s.iterations()) * W * H * 3);
}
BENCHMARK(BM_FillRect24);

void BM_CairoBlit(benchmark::State& s) {
    cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    // Real pixels in the source, so cairo cannot treat it as clear.
    cairo_surface_flush(src);
    // cairo requires a flush before the pixels are touched directly and mark_dirty afterwards.
    // These bytes fill stride * H, the whole surface.
    std::memset(cairo_image_surface_get_data(src), 0x5A, size_t(cairo_image_surface_get_stride(src)) * H);
    cairo_surface_mark_dirty(src);
    cairo_t* cr = cairo_create(dst);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (auto _ : s) {
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        cairo_surface_flush(dst);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(src);
    cairo_surface_destroy(dst);
    SetBytes(s);
}
BENCHMARK(BM_CairoBlit);

void BM_Ellipse(benchmark::State& s) {
    TTarget t;
    // A null pen removes the outline, so only the brush fills. The old pen and brush are put back
    // before the brush is deleted.
    HGDIOBJ pen = SelectObject(t.Dc, GetStockObject(NULL_PEN));
    HBRUSH b = CreateSolidBrush(TColor(0x123456));
    HGDIOBJ old = SelectObject(t.Dc, b);
    for (auto _ : s) {
        Ellipse(t.Dc, 0, 0, W, H);
        benchmark::ClobberMemory();
    }
    SelectObject(t.Dc, old);
    SelectObject(t.Dc, pen);
    DeleteObject(b);
}
BENCHMARK(BM_Ellipse);

void BM_CairoEllipse(benchmark::State& s) {
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(surf);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); // aliased, like ours
    cairo_set_source_rgb(cr, 0.3, 0.2, 0.1);
    for (auto _ : s) {
        // The save and restore scope the transform. cairo records the path in device space, so the
        // unit circle stays a full-frame ellipse when it is filled after the restore.
        cairo_save(cr);
        cairo_translate(cr, W / 2.0, H / 2.0);
        cairo_scale(cr, W / 2.0, H / 2.0);
        // The arc spans 2π radians, a full turn.
        cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
        cairo_restore(cr);
        cairo_fill(cr);
        cairo_surface_flush(surf);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
}
BENCHMARK(BM_CairoEllipse);

const char16_t kCaption[] = u"Options and settings"; // 20 characters

void BM_DrawTextCaption(benchmark::State& s) {
    TTarget t;
    TLogFont lf;
    lf.lfFaceName = u"Arial";
    // A negative height asks for an 11-pixel character height, matching the cairo font size of 11.
    lf.lfHeight = -11;
    HFONT f = CreateFontIndirect(lf);
    HGDIOBJ old = SelectObject(t.Dc, f);
    SetBkMode(t.Dc, TRANSPARENT);
    for (auto _ : s) {
        // The rectangle is rebuilt each pass so every draw starts from the same box.
        TRect r = Rect(10, 10, 300, 40);
        DrawText(t.Dc, kCaption, r, DT_SINGLELINE | DT_VCENTER);
        benchmark::ClobberMemory();
    }
    // SelectObject returns the font f, which is then deleted.
    DeleteObject(SelectObject(t.Dc, old));
}
BENCHMARK(BM_DrawTextCaption);

void BM_MeasureCaption(benchmark::State& s) {
    TTarget t;
    TLogFont lf;
    lf.lfFaceName = u"Arial";
    lf.lfHeight = -11;
    HFONT f = CreateFontIndirect(lf);
    HGDIOBJ old = SelectObject(t.Dc, f);
    for (auto _ : s) {
        // DT_CALCRECT writes the text's extent back into r, so r is reset to empty on every pass.
        TRect r = Rect(0, 0, 0, 0);
        benchmark::DoNotOptimize(DrawText(t.Dc, kCaption, r, DT_SINGLELINE | DT_CALCRECT));
    }
    DeleteObject(SelectObject(t.Dc, old));
}
BENCHMARK(BM_MeasureCaption);

void BM_CairoText(benchmark::State& s) {
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(surf);
    // Uses cairo's simple font API. Face lookup is done once here, outside the loop.
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (auto _ : s) {
        cairo_move_to(cr, 10, 30);
        cairo_show_text(cr, "Options and settings");
        cairo_surface_flush(surf);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
}
BENCHMARK(BM_CairoText);

} // namespace

// Supplies main, which runs every benchmark registered in this file.
BENCHMARK_MAIN();
