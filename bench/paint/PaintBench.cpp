// SPDX-License-Identifier: MIT
// Full-HD gradients, a full-HD constant-alpha blend and the rotation of a megapixel picture,
// with pixman's linear and radial gradients over the same area for comparison.
#include "paint/ZRKBmp.h"
#include "paint/ZRKFillUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h" // the tests' pixel surface

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <numbers>

using namespace zrk;
using zrk::test::TSurface;

namespace {

// Full-HD area shared by every gradient, blend and pixman benchmark, so their times compare
// directly.
constexpr int kW = 1920, kH = 1080;

TZRKColorList Ramp256() {
    TZRKColorList l;
    // A 256-entry ramp from RGB(250, 240, 100) to RGB(20, 30, 120); the pixman stops below use the
    // same two end colours.
    AddColorRamp(TColor(RGB(250, 240, 100)), TColor(RGB(20, 30, 120)), 256, true, &l);
    return l;
}

// The colour list is built once, outside the loop, so only the fill of the 1920 x 1080 area is
// timed. ClobberMemory keeps the pixel writes from being treated as dead.
void Gradient(benchmark::State& state, TZRKGradientStyle style) {
    TSurface s(kW, kH);
    TCanvas c;
    c.SetHandle(s.Dc);
    TZRKColorList l = Ramp256();
    for (auto _ : state) {
        PaintGradientList(c, {0, 0, kW, kH}, style, 0, 0, nullptr, &l);
        benchmark::ClobberMemory();
    }
    c.SetHandle(nullptr);
}

void BM_VerticalGradient256(benchmark::State& state) {
    Gradient(state, TZRKGradientStyle::gstVertical);
}
void BM_EllipticGradient256(benchmark::State& state) {
    Gradient(state, TZRKGradientStyle::gstElliptic);
}
void BM_SquareGradient256(benchmark::State& state) {
    Gradient(state, TZRKGradientStyle::gstSquare);
}

void BM_AlphaBlendRect1080p(benchmark::State& state) {
    TSurface d(kW, kH), s(kW, kH);
    for (auto _ : state) {
        // Source and destination are both full-HD surfaces, and the constant alpha 128 makes a
        // half-and-half blend of every pixel.
        AlphaBlendRect(d.Dc, {0, 0, kW, kH}, s.Dc, true, 128, {0, 0, kW, kH});
        benchmark::ClobberMemory();
    }
}

// The 1000 x 1000, 32-bit source is one megapixel, and its contents are never set. The destination
// bitmap is reused across iterations.
void Rotate(benchmark::State& state, double angle) {
    TBitmap src;
    src.SetPixelFormat(TPixelFormat::pf32bit);
    src.SetSize(1000, 1000);
    TBitmap dst;
    for (auto _ : state) {
        RotateBitmap(&src, &dst, angle);
        benchmark::ClobberMemory();
    }
}
void BM_RotateBitmap1MP_Quarter(benchmark::State& state) {
    // A quarter turn, pi / 2.
    Rotate(state, std::numbers::pi / 2);
}
void BM_RotateBitmap1MP_30deg(benchmark::State& state) {
    // pi / 6, that is 30 degrees.
    Rotate(state, std::numbers::pi / 6);
}

// pixman: the same area from a two-stop gradient composited onto an a8r8g8b8 image.
void Pixman(benchmark::State& state, bool radial) {
    // Null bits and a stride of 0 let pixman allocate the full-HD destination itself.
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, nullptr, 0);
    // Stop colours are 16-bit per channel, each 8-bit value times 257: 0xFAFA is 250, 0xF0F0 is
    // 240 and 0x6464 is 100, so the two stops match the ends of Ramp256.
    pixman_gradient_stop_t stops[2] = {{pixman_int_to_fixed(0), {0xFAFA, 0xF0F0, 0x6464, 0xFFFF}},
                                       {pixman_int_to_fixed(1), {0x1414, 0x1E1E, 0x7878, 0xFFFF}}};
    pixman_image_t* src;
    if (radial) {
        pixman_point_fixed_t c{pixman_int_to_fixed(kW / 2), pixman_int_to_fixed(kH / 2)};
        // Both circles share the centre (960, 540), with an inner radius of 0 and an outer radius
        // of 1920 * 10 / 14 = 1371 px, which is past the corners at about 1101 px.
        src = pixman_image_create_radial_gradient(&c, &c, 0, pixman_int_to_fixed(kW * 10 / 14), stops, 2);
    } else {
        // From (0, 0) to (0, 1080): a top-to-bottom gradient like gstVertical.
        pixman_point_fixed_t p1{0, 0}, p2{0, pixman_int_to_fixed(kH)};
        src = pixman_image_create_linear_gradient(&p1, &p2, stops, 2);
    }
    for (auto _ : state) {
        // PIXMAN_OP_SRC replaces the destination, so the result does not depend on the previous
        // iteration's pixels.
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    // Each image was created once and is released once, after the loop.
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
void BM_PixmanLinear(benchmark::State& state) {
    Pixman(state, false);
}
void BM_PixmanRadial(benchmark::State& state) {
    Pixman(state, true);
}

} // namespace

// All benchmarks report milliseconds, so the pixman rows can be read against the gradient rows.
BENCHMARK(BM_VerticalGradient256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EllipticGradient256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquareGradient256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanRadial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaBlendRect1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateBitmap1MP_Quarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateBitmap1MP_30deg)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
