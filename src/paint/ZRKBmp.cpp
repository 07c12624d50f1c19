// SPDX-License-Identifier: MIT
#include "paint/ZRKBmp.h"

#include "platform/core/NumberFormat.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace zrk {

ZRK_CLASS_IMPL(EZRKWrongPixelFormat, Exception, nullptr)

namespace {

int PixelBytes(TBitmap* b) noexcept {
    int bpp = b->BitsPerPixel();
    // Zero marks every format other than 24 or 32 bits, which none of the pixel routines handle.
    return bpp == 24 ? 3 : bpp == 32 ? 4 : 0;
}

// Whether the routine goes on; otherwise the target has become a copy of an unsupported source.
bool Prepare(TBitmap* source, TBitmap* target) {
    if (!source || !target) return false;
    if (!PixelBytes(source)) {
        // An unsupported source is passed through unchanged: the target becomes a plain copy, and
        // the effect is skipped.
        if (source != target) target->Assign(source);
        return false;
    }
    if (target != source && target->PixelFormat() != source->PixelFormat())
        target->SetPixelFormat(source->PixelFormat());
    // The target's format is matched to the source's; if the two still differ in bytes per pixel,
    // the routine stops.
    return PixelBytes(target) == PixelBytes(source);
}

struct TRange {
    int Lo, Hi;
    // Ranges are half-open, so Lo equal to Hi means nothing to do.
    bool Empty() const noexcept { return Lo >= Hi; }
};

// The offsets k of [a, b) whose target position tp + k lies in [0, tlen) and whose source
// index (a + k, or b - 1 - k when mirrored) lies in [0, slen).
TRange ClipRange(int a, int b, int tp, int slen, int tlen, bool mirror) noexcept {
    // The work is done in 64 bits so that subtracting large positions cannot overflow; for a=2,
    // b=6, tp=-1, tlen=10, slen=5 with no mirror, lo ends at 1 and hi at 3, so source columns 3
    // and 4 land on target columns 0 and 1.
    long long lo = 0, hi = (long long)b - a;
    lo = std::max(lo, -(long long)tp);
    hi = std::min(hi, (long long)tlen - tp);
    if (mirror) {
        // When mirrored, offset k reads b - 1 - k, so the source limit gives k >= b - slen and k <
        // b.
        lo = std::max(lo, (long long)b - slen);
        hi = std::min(hi, (long long)b);
    } else {
        lo = std::max(lo, -(long long)a);
        hi = std::min(hi, (long long)slen - a);
    }
    // A range that is clipped away entirely collapses to an empty one at lo rather than becoming
    // inverted.
    if (hi < lo) hi = lo;
    return {int(lo), int(hi)};
}

// The rows of a bitmap to read from; a copy of them when the same bitmap is written.
class TSourceRows {
public:
    TSourceRows(TBitmap* b, bool snapshot) : FBitmap(b) {
        if (!snapshot) return;
        int h = b->Height();
        if (h == 0) return;
        // Rows are padded to 32 bits: 10 pixels at 24 bits are 240 bits, which rounds up to 32
        // bytes.
        FStride = size_t(((b->Width() * b->BitsPerPixel() + 31) / 32) * 4);
        FCopy.resize(FStride * size_t(h));
        for (int y = 0; y < h; ++y) std::memcpy(&FCopy[FStride * size_t(y)], b->ScanLine(y), FStride);
    }
    const Byte* Row(int y) const {
        if (!FCopy.empty()) return &FCopy[FStride * size_t(y)];
        return static_cast<const Byte*>(FBitmap->ScanLine(y));
    }

private:
    TBitmap* FBitmap;
    std::vector<Byte> FCopy;
    size_t FStride = 0;
};

// Calls op(sourcePixel, targetPixel, count) row by row over the clipped area; with a
// horizontal mirror the source pointer is the rightmost pixel and runs backwards.
template <class Op>
void ForEachRow(TBitmap* source, const TRect& r, TBitmap* target, TPoint tp, bool flipV, bool flipH, Op op) {
    const int n = PixelBytes(source);
    TRange rows = ClipRange(r.Top, r.Bottom, tp.Y, source->Height(), target->Height(), flipV);
    TRange cols = ClipRange(r.Left, r.Right, tp.X, source->Width(), target->Width(), flipH);
    if (rows.Empty() || cols.Empty()) return;
    // Only when each pixel reads itself can the same bitmap be used directly; any flip or shift
    // reads from a snapshot, so rows already written are never read back as source.
    bool inPlace = source == target && !flipV && !flipH && tp.X == r.Left && tp.Y == r.Top;
    TSourceRows src(source, source == target && !inPlace);
    for (int i = rows.Lo; i < rows.Hi; ++i) {
        // With a vertical mirror, offset i reads row r.Bottom - 1 - i, so the first target row
        // takes the last source row.
        const Byte* s = src.Row(flipV ? r.Bottom - 1 - i : r.Top + i);
        Byte* d = static_cast<Byte*>(target->ScanLine(tp.Y + i)) + size_t(tp.X + cols.Lo) * size_t(n);
        s += size_t(flipH ? r.Right - 1 - cols.Lo : r.Left + cols.Lo) * size_t(n);
        // The pixel size comes from the source; Prepare has already made the target's size equal
        // to it.
        op(s, d, cols.Hi - cols.Lo, n);
    }
}

// A per-byte table applied to the three colour bytes.
void MapColors(TBitmap* source, const TRect& r, TBitmap* target, TPoint tp, const Byte (&table)[256]) {
    ForEachRow(source, r, target, tp, false, false, [&](const Byte* s, Byte* d, int count, int n) {
        for (int k = 0; k < count; ++k, s += n, d += n) {
            // Only the three colour bytes are mapped; in 32-bit pixels the fourth byte of the
            // target is left as it was.
            d[0] = table[s[0]];
            d[1] = table[s[1]];
            d[2] = table[s[2]];
        }
    });
}

// The rotation's source coordinates advance linearly along a row, so they are stepped in
// 32.32 fixed point; a value within a hair of a half is decided by the extended-precision
// products the mapping is defined by.
template <int N>
void RotateRows(TBitmap& dest, const std::vector<const Byte*>& src, const Byte* back, int W, int H, int W2,
                int H2, long double s, long double c) {
    constexpr double kOne = 4294967296.0; // 2^32
    constexpr std::int64_t kHalf = std::int64_t(1) << 31, kMask = (std::int64_t(1) << 32) - 1;
    // Coordinates are doubled so that pixel centres are integers, x2 = 2x - W2 + 1; one pixel to
    // the right adds 2 to x2, hence the steps of 2c and 2s.
    const std::int64_t du = std::llround(double(2 * c) * kOne), dv = std::llround(double(2 * s) * kOne);
    // Each step may add half a unit of error; the band around a half covers all of them.
    const std::int64_t kNear = 8192 + std::int64_t(W2) + std::int64_t(H2);
    auto exactRound = [](long double v) { return (long long)nearbyintl(v); };
    // u = x2 c - y2 s and v = x2 s + y2 c at each row's first pixel.
    std::vector<std::int64_t> u0(static_cast<size_t>(H2)), v0(static_cast<size_t>(H2));
    std::vector<Byte*> rows(static_cast<size_t>(H2));
    for (int y = 0; y < H2; ++y) {
        const int y2 = 2 * y - H2 + 1, x20 = 1 - W2;
        u0[size_t(y)] = std::llround(double(x20 * c - y2 * s) * kOne);
        v0[size_t(y)] = std::llround(double(x20 * s + y2 * c) * kOne);
        rows[size_t(y)] = static_cast<Byte*>(dest.ScanLine(y));
    }
    // Square blocks keep the source reads of a turned picture within a few cache lines.
    constexpr int kBlock = 64;
    for (int yb = 0; yb < H2; yb += kBlock)
        for (int xb = 0; xb < W2; xb += kBlock) {
            const int xe = std::min(W2, xb + kBlock);
            for (int y = yb; y < std::min(H2, yb + kBlock); ++y) {
                const int y2 = 2 * y - H2 + 1;
                Byte* d = rows[size_t(y)] + size_t(xb) * N;
                std::int64_t u = u0[size_t(y)] + std::int64_t(xb) * du,
                             v = v0[size_t(y)] + std::int64_t(xb) * dv;
                for (int x = xb; x < xe; ++x, d += N, u += du, v += dv) {
                    long long ru, rv;
                    std::int64_t fu = u & kMask, fv = v & kMask;
                    // (u + half) >> 32 rounds half up; inside the band the exact product is
                    // rounded with nearbyintl under the current rounding mode instead.
                    if (fu > kHalf - kNear && fu < kHalf + kNear)
                        ru = exactRound((2 * x - W2 + 1) * c - y2 * s);
                    else
                        ru = (u + kHalf) >> 32;
                    if (fv > kHalf - kNear && fv < kHalf + kNear)
                        rv = exactRound((2 * x - W2 + 1) * s + y2 * c);
                    else
                        rv = (v + kHalf) >> 32;
                    // This maps a doubled, centred coordinate back to a column: with W=4, ru=-3
                    // gives column 0 and ru=3 gives column 3.
                    const long long sx = (ru + W - 1) / 2, sy = (rv + H - 1) / 2;
                    const Byte* p =
                        sx >= 0 && sx < W && sy >= 0 && sy < H ? src[size_t(sy)] + size_t(sx) * N : back;
                    std::memcpy(d, p, N);
                }
            }
        }
}

} // namespace

void FlipBitmapVertical(TBitmap* source, const TRect& sourceRect, TBitmap* target, TPoint targetPoint) {
    // Each target row is a straight copy of the mirrored source row, so rows are copied whole with
    // one memcpy.
    if (!Prepare(source, target)) return;
    ForEachRow(
        source, sourceRect, target, targetPoint, true, false,
        [](const Byte* s, Byte* d, int count, int n) { std::memcpy(d, s, size_t(count) * size_t(n)); });
}

void FlipBitmapVertical(TBitmap* source, TBitmap* target) {
    if (!source) return;
    // The whole source is mirrored onto the target at the origin.
    FlipBitmapVertical(source, {0, 0, source->Width(), source->Height()}, target, {0, 0});
}

void FlipBitmapHorizontal(TBitmap* source, const TRect& sourceRect, TBitmap* target, TPoint targetPoint) {
    if (!Prepare(source, target)) return;
    ForEachRow(source, sourceRect, target, targetPoint, false, true,
               [](const Byte* s, Byte* d, int count, int n) {
                   // The source pointer starts at the rightmost pixel and steps backwards, while
                   // the target steps forwards.
                   for (int k = 0; k < count; ++k, s -= n, d += n) std::memcpy(d, s, size_t(n));
               });
}

void GrayScaleBitmap(TBitmap* source, const TRect& sourceRect, TBitmap* target, TPoint targetPoint) {
    if (!Prepare(source, target)) return;
    // Extended precision decides the halves: 95 x 0.3 lies just above 28.5, 50 x 0.59 just below 29.5.
    Byte r3[256], g59[256], b11[256];
    for (int i = 0; i < 256; ++i) {
        r3[i] = Byte(Round((long double)i * 0.3L));
        g59[i] = Byte(Round((long double)i * 0.59L));
        b11[i] = Byte(Round((long double)i * 0.11L));
    }
    ForEachRow(source, sourceRect, target, targetPoint, false, false,
               [&](const Byte* s, Byte* d, int count, int n) {
                   for (int k = 0; k < count; ++k, s += n, d += n) {
                       // Bytes are taken in the order blue, green, red, so s[2] carries the 0.3
                       // weight; an even grey of 100 gives 30 + 59 + 11 = 100.
                       Byte g = Byte(r3[s[2]] + g59[s[1]] + b11[s[0]]);
                       d[0] = d[1] = d[2] = g;
                   }
               });
}

void InvertBitmap(TBitmap* source, const TRect& sourceRect, TBitmap* target, TPoint targetPoint) {
    if (!Prepare(source, target)) return;
    Byte t[256];
    // The table maps each channel byte i to 255 - i, so 10 becomes 245.
    for (int i = 0; i < 256; ++i) t[i] = Byte(255 - i);
    MapColors(source, sourceRect, target, targetPoint, t);
}

void BrightenBitmap(TBitmap* source, const TRect& sourceRect, TBitmap* target, TZRKBrightness delta,
                    TPoint targetPoint) {
    if (!Prepare(source, target)) return;
    Byte t[256];
    // With delta 40, 230 stops at 255 and 10 becomes 50; with -40, 10 stops at 0.
    for (int i = 0; i < 256; ++i) t[i] = Byte(std::clamp(i + int(delta), 0, 255));
    MapColors(source, sourceRect, target, targetPoint, t);
}

void BlendBitmaps(TBitmap* source1, TBitmap* source2, const TRect& rect, TPoint targetPoint, float strength,
                  TBitmap* target, TPoint source2Point) {
    const std::pair<TBitmap*, const char16_t*> checks[] = {
        {source1, u"Source 1"}, {source2, u"Source 2"}, {target, u"Target"}};
    // The first bitmap that is null or not 24/32-bit raises the exception, named in its message.
    for (auto [b, name] : checks)
        if (!b || !PixelBytes(b))
            throw EZRKWrongPixelFormat(u"Wrong PixelFormat in " + String(name) + u" bitmap!");
    if (target != source1 && target->PixelFormat() != source1->PixelFormat())
        target->SetPixelFormat(source1->PixelFormat());
    const int n1 = PixelBytes(source1), n2 = PixelBytes(source2), nt = PixelBytes(target);
    // Differences -255..255, weighted in extended precision; a strength outside 0..1 can
    // only push the sum out of range, where it stops at 0 or 255.
    int table[511];
    // The clamp bounds the table entries near 255 x 1024, well within int; strength 1 reproduces
    // source 1, and 0 reproduces source 2.
    long double st = std::clamp<long double>(strength, -1024.0L, 1024.0L);
    for (int d = -255; d <= 255; ++d) table[d + 255] = int(Round((long double)d * st));
    // Offsets are clipped against source 1 and the target first, then narrowed to where source 2
    // also has pixels.
    TRange rows = ClipRange(rect.Top, rect.Bottom, targetPoint.Y, source1->Height(), target->Height(), false);
    TRange cols = ClipRange(rect.Left, rect.Right, targetPoint.X, source1->Width(), target->Width(), false);
    // Source 2 is read at source2Point + the offset.
    rows = {std::max(rows.Lo, -source2Point.Y), std::min(rows.Hi, source2->Height() - source2Point.Y)};
    cols = {std::max(cols.Lo, -source2Point.X), std::min(cols.Hi, source2->Width() - source2Point.X)};
    if (rows.Empty() || cols.Empty()) return;
    // A snapshot is taken only when the target is also a source read at a shifted position; an
    // unshifted read of the same pixel needs none.
    bool copy1 = source1 == target && (targetPoint.X != rect.Left || targetPoint.Y != rect.Top);
    bool copy2 = source2 == target && (targetPoint.X != source2Point.X || targetPoint.Y != source2Point.Y);
    TSourceRows s1rows(source1, copy1), s2rows(source2, copy2);
    for (int i = rows.Lo; i < rows.Hi; ++i) {
        const Byte* a = s1rows.Row(rect.Top + i) + size_t(rect.Left + cols.Lo) * size_t(n1);
        const Byte* b = s2rows.Row(source2Point.Y + i) + size_t(source2Point.X + cols.Lo) * size_t(n2);
        Byte* d = static_cast<Byte*>(target->ScanLine(targetPoint.Y + i)) +
                  size_t(targetPoint.X + cols.Lo) * size_t(nt);
        for (int k = cols.Lo; k < cols.Hi; ++k, a += n1, b += n2, d += nt)
            for (int c = 0; c < 3; ++c) d[c] = Byte(std::clamp(b[c] + table[a[c] - b[c] + 255], 0, 255));
    }
}

void RotateBitmap(TBitmap* source, TBitmap* dest, double angle) {
    if (!source || !dest) return;
    int n;
    switch (source->PixelFormat()) {
    case TPixelFormat::pf1bit:
    case TPixelFormat::pf4bit:
        // 1-bit and 4-bit sources are converted to 8 bits in place, so the caller's source bitmap
        // changes format.
        source->SetPixelFormat(TPixelFormat::pf8bit);
        n = 1;
        break;
    case TPixelFormat::pf8bit:
        n = 1;
        break;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit:
        n = 2;
        break;
    case TPixelFormat::pf24bit:
        n = 3;
        break;
    case TPixelFormat::pf32bit:
        n = 4;
        break;
    default: {
        int bpp = source->BitsPerPixel();
        // Other formats whose bits per pixel are not a whole number of bytes leave dest untouched.
        if (bpp % 8 != 0) return;
        n = bpp / 8;
        break;
    }
    }
    std::unique_ptr<TBitmap> copy;
    // Rotating in place reads from a copy; otherwise dest first becomes a full copy of source,
    // which is what remains when the angle is too small.
    if (source == dest) {
        copy = std::make_unique<TBitmap>();
        copy->Assign(source);
        source = copy.get();
    } else {
        dest->Assign(source);
    }
    const long double s = sinl((long double)angle), c = cosl((long double)angle);
    const int W = source->Width(), H = source->Height();
    // The bounding box of the turned picture: W=100 and H=50 at a quarter turn give W2=50 and
    // H2=100.
    const int W2 = int(std::abs(Round(H * s)) + std::abs(Round(W * c)));
    const int H2 = int(std::abs(Round(W * s)) + std::abs(Round(H * c)));
    // When the longest side times the angle is at most 1, the far corner moves by a pixel or less,
    // so the copy is kept as it is: W=H=100 at 0.01 returns here.
    if ((long double)std::max(W, H) * std::fabs((long double)angle) <= 1) return;
    dest->SetSize(W2, H2);
    if (W2 == 0 || H2 == 0) return;
    std::vector<const Byte*> src(size_t(H), nullptr);
    for (int y = 0; y < H; ++y) src[size_t(y)] = static_cast<const Byte*>(source->ScanLine(y));
    Byte back[4] = {0, 0, 0, 0};
    // The background is the first n bytes of scan line H - 1.
    std::memcpy(back, src[size_t(H - 1)], size_t(n));
    switch (n) {
    case 4:
        RotateRows<4>(*dest, src, back, W, H, W2, H2, s, c);
        break;
    case 3:
        RotateRows<3>(*dest, src, back, W, H, W2, H2, s, c);
        break;
    case 2:
        RotateRows<2>(*dest, src, back, W, H, W2, H2, s, c);
        break;
    default:
        RotateRows<1>(*dest, src, back, W, H, W2, H2, s, c);
        break;
    }
}

} // namespace zrk
