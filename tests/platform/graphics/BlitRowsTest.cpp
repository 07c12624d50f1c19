// SPDX-License-Identifier: MIT
// Block transfers between every pair of pixel depths against a plain per-pixel model built
// from the bitmaps' own accessors: for each raster operation, brush kind, clip, odd size,
// negative offset, stretch and mask, every stored value must match.
#include "platform/graphics/GdiObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace zrk;

namespace {

// The sizes are odd and unequal, so low-depth rows end mid-byte and rectangles can run past either
// bitmap.
constexpr int kSrcW = 13, kSrcH = 9, kDstW = 17, kDstH = 11;
constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
// Pixels at 16 bits and above are drawn from these four colours, so the source background appears
// often enough for keyed and 1-bit conversions.
const std::uint32_t kInk[] = {0x00C08040, 0x00102030, 0x00FFFFFF,
                              0x00000000}; // BGRA; the first is the source background

// Wraps a DIB section selected into its own memory DC and fills it with seeded random pixels. It
// frees both on destruction, so copying is deleted.
struct TBmp {
    HBITMAP Bmp = nullptr;
    HDC Dc = nullptr;
    TBmp(int w, int h, int bits, bool topDown, std::mt19937& gen) {
        TBitmapInfo bi;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = topDown ? -h : h;
        bi.bmiHeader.biBitCount = Word(bits);
        // The 1-bit table is black then white. The 4- and 8-bit tables are random, except that
        // every fifth entry is kInk[0].
        if (bits == 1) bi.bmiColors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        if (bits == 4 || bits == 8)
            for (int i = 0; i < (1 << bits); ++i) {
                // Some entries repeat the source background so colour-to-mono finds it.
                std::uint32_t c = i % 5 == 0 ? kInk[0] : gen() & 0xFFFFFF;
                bi.bmiColors.push_back({Byte(c), Byte(c >> 8), Byte(c >> 16), 0});
            }
        void* bits_ = nullptr;
        Bmp = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits_);
        Dc = CreateCompatibleDC(nullptr);
        SelectObject(Dc, Bmp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Up to 8 bits a pixel is a random index; above that it is one of the kInk colours
                // in the bitmap's native form. At 32 bits random high bytes are added, and at 16
                // bits bit 15 may be set, so the byte comparison also covers how these bits are
                // handled.
                std::uint32_t v = bits <= 8 ? gen() & ((1u << bits) - 1) : Bmp->NativeOf(kInk[gen() % 4]);
                if (bits == 32) v |= gen() & 0xFF000000u; // the fourth byte is data
                if (bits == 16) v |= gen() & 0x8000u;
                Bmp->SetNative(x, y, v);
            }
    }
    ~TBmp() {
        DeleteDC(Dc);
        DeleteObject(Bmp);
    }
    TBmp(const TBmp&) = delete;
    TBmp& operator=(const TBmp&) = delete;
    // Returns the whole pixel store, row padding included.
    std::vector<Byte> Store() const {
        return {Bmp->Bits(), Bmp->Bits() + size_t(Bmp->Stride) * size_t(Bmp->Height)};
    }
};

// Evaluates a ternary raster operation bit by bit. The pattern, source and destination bits form
// an index 0..7, with the pattern highest, and that bit of op is the result. For op 0xCC, index
// 0b110 (p=1, s=1, d=0) picks bit 6, which is 1, so the source is copied.
std::uint32_t TruthTable(Byte op, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t r = 0;
    for (int bit = 0; bit < 32; ++bit) {
        int idx = int(((p >> bit) & 1) << 2 | ((s >> bit) & 1) << 1 | ((d >> bit) & 1));
        r |= std::uint32_t((op >> idx) & 1) << bit;
    }
    return r;
}

// Gives a remainder in 0..m-1 even for negative a; Mod(-1, 3) is 2.
int Mod(int a, int m) {
    return ((a % m) + m) % m;
}

// Destination rectangle (left, top, width, height) read from a source rectangle; a flip
// mirrors the source along that axis.
struct TGeom {
    int X, Y, W, H, SX, SY, SW, SH;
    bool FlipX = false, FlipY = false;
};

const TGeom kGeoms[] = {
    {3, 2, 7, 5, -2, -1, 7, 5},                // source starts above and left of its bitmap
    {-3, -2, 9, 6, 1, 2, 9, 6},                // destination starts off the surface
    {5, 4, 15, 9, 0, 0, 15, 9},                // runs past both right edges
    {0, 0, 1, 1, 12, 8, 1, 1},                 // one pixel, last source pixel
    {1, 1, 11, 7, 2, 1, 5, 3},                 // enlarged
    {2, 3, 5, 3, -1, 0, 12, 8},                // shrunk, partly outside the source
    {4, 1, 11, 9, 1, 2, 5, 4, true, false},    // mirrored left to right
    {-2, 1, 13, 7, 0, -1, 13, 7, false, true}, // upside down
};

enum TBrushKind { bkSolid, bkPattern };

// One blit configuration. Fore applies where the mask bit is 1 and Back where it is 0.
struct TCase {
    int SrcBits, DstBits;
    Byte Fore, Back; // Back != Fore: through a mask
    TGeom G;
    bool Clip;
    TBrushKind Brush;
    bool Keyed = false; // a colour-keyed copy: source pixels of the source background stay out
};

// Formats the configuration for failure messages; the keyed flag is not included.
std::string Describe(const TCase& c) {
    char b[160];
    std::snprintf(b, sizeof b,
                  "src %d dst %d op %02X/%02X at %d,%d %dx%d from %d,%d %dx%d flip %d%d clip %d brush %d",
                  c.SrcBits, c.DstBits, c.Fore, c.Back, c.G.X, c.G.Y, c.G.W, c.G.H, c.G.SX, c.G.SY, c.G.SW,
                  c.G.SH, c.G.FlipX, c.G.FlipY, c.Clip, int(c.Brush));
    return b;
}

// The clip is the union of two overlapping rectangles, so clipping is tested on a non-rectangular
// area.
const TRect kClip[] = {{1, 1, 12, 6}, {6, 5, 16, 10}};

// Runs the real blit on dst, replays it on model with per-pixel accessors, and compares the raw
// stores. The seed depends on depths and op, so each case is reproducible. model becomes a byte
// copy of dst with the same colour table. Sources are top-down unless the depth is a multiple of
// 3, and 4-bit destinations are bottom-up, so both orientations are exercised.
void Check(const TCase& c) {
    std::mt19937 gen(unsigned(c.SrcBits * 131 + c.DstBits * 7 + c.Fore));
    TBmp src(kSrcW, kSrcH, c.SrcBits, c.SrcBits % 3 != 0, gen);
    TBmp dst(kDstW, kDstH, c.DstBits, c.DstBits != 4, gen);
    TBmp model(kDstW, kDstH, c.DstBits, c.DstBits != 4, gen);
    TBmp pattern(3, 2, 32, true, gen);
    TBmp mask(6, 5, 1, true, gen);
    TGdiBitmap *S = src.Bmp, *D = model.Bmp, *P = pattern.Bmp;
    D->Colors = dst.Bmp->Colors;
    std::memcpy(D->Bits(), dst.Bmp->Bits(), size_t(D->Stride) * size_t(D->Height));
    // When the source is 1 bit and the destination is not, a 0 bit becomes dst's text colour and a
    // 1 its background. Going from colour to 1 bit, the source's background colour turns into 1.
    const TColorRef text = 0x3366CC, back = 0xCC9900;
    SetTextColor(dst.Dc, TColor(text));
    SetBkColor(dst.Dc, TColor(back));
    SetBkColor(src.Dc, TColor(RefFromBgra(kInk[0])));
    const TColorRef solid = 0x2040F0;
    HBRUSH br = c.Brush == bkSolid ? CreateSolidBrush(TColor(solid)) : CreatePatternBrush(pattern.Bmp);
    HGDIOBJ oldBrush = SelectObject(dst.Dc, br);
    if (c.Clip) {
        HRGN a = CreateRectRgnIndirect(kClip[0]), b = CreateRectRgnIndirect(kClip[1]);
        CombineRgn(a, a, b, RGN_OR);
        SelectClipRgn(dst.Dc, a);
        DeleteObject(a);
        DeleteObject(b);
    }
    const TGeom& g = c.G;
    bool masked = c.Fore != c.Back;
    // The mask is read at an offset of (-1, 1), so its column 0 lines up with x - g.X = 1.
    // Positions outside the mask count as 0 and take Back.
    const int mx = -1, my = 1;
    if (c.Keyed)
        ASSERT_TRUE(
            TransparentBlt(dst.Dc, g.X, g.Y, g.W, g.H, src.Dc, g.SX, g.SY, g.SW, g.SH, RefFromBgra(kInk[0])));
    else if (masked)
        ASSERT_TRUE(MaskBlt(dst.Dc, g.X, g.Y, g.W, g.H, src.Dc, g.SX, g.SY, mask.Bmp, mx, my,
                            DWORD(c.Fore) << 16 | DWORD(c.Back) << 24));
    else if (g.FlipX || g.FlipY)
        ASSERT_TRUE(StretchBlt(dst.Dc, g.FlipX ? g.X + g.W - 1 : g.X, g.FlipY ? g.Y + g.H - 1 : g.Y,
                               g.FlipX ? -g.W : g.W, g.FlipY ? -g.H : g.H, src.Dc, g.SX, g.SY, g.SW, g.SH,
                               DWORD(c.Fore) << 16));
    else
        ASSERT_TRUE(
            StretchBlt(dst.Dc, g.X, g.Y, g.W, g.H, src.Dc, g.SX, g.SY, g.SW, g.SH, DWORD(c.Fore) << 16));
    SelectObject(dst.Dc, oldBrush);
    DeleteObject(br);

    // The model, one pixel at a time.
    bool usesSrc = c.Keyed || ((c.Fore >> 2) ^ c.Fore) & 0x33 || ((c.Back >> 2) ^ c.Back) & 0x33;
    // Results are cut to the destination depth because TruthTable fills all 32 bits.
    std::uint32_t dmask = c.DstBits == 32 ? 0xFFFFFFFFu : (1u << c.DstBits) - 1;
    // Only pixels inside both the surface and the rectangle are visited. Stretching takes source
    // pixel g.SX + i * g.SW / g.W, with truncating division; i = 3, SW = 5, W = 11 gives 15 / 11 =
    // 1.
    for (int y = std::max(g.Y, 0); y < std::min(g.Y + g.H, kDstH); ++y)
        for (int x = std::max(g.X, 0); x < std::min(g.X + g.W, kDstW); ++x) {
            if (c.Clip && !PtInRect(kClip[0], {x, y}) && !PtInRect(kClip[1], {x, y})) continue;
            int i = x - g.X, j = y - g.Y;
            if (g.FlipX) i = g.W - 1 - i;
            if (g.FlipY) j = g.H - 1 - j;
            int sx = g.SX + i * g.SW / g.W, sy = g.SY + j * g.SH / g.H;
            std::uint32_t sv = 0;
            if (usesSrc) {
                // Destination pixels whose source lies outside the source bitmap are left
                // unchanged.
                if (sx < 0 || sy < 0 || sx >= kSrcW || sy >= kSrcH) continue;
                std::uint32_t v = S->GetNative(sx, sy);
                // A 1-bit source maps to colour through the text and background colours. A colour
                // source gives 1 in a 1-bit destination only for the source background. Equal
                // depths copy raw values when there is no palette or the palettes match; otherwise
                // the colour is converted to the destination's native form.
                if (c.SrcBits == 1 && c.DstBits != 1)
                    sv = D->NativeOf(BgraFromRef(v ? back : text));
                else if (c.SrcBits == 1)
                    sv = v;
                else if (c.DstBits == 1)
                    sv = (S->ColorOf(v) & 0xFFFFFF) == kInk[0] ? 1 : 0;
                else if (c.SrcBits == c.DstBits && (c.SrcBits >= 16 || S->Colors == D->Colors))
                    sv = v;
                else
                    sv = D->NativeOf(S->ColorOf(v));
            }
            if (c.Keyed) {
                // A keyed copy writes only source pixels whose colour differs from the key,
                // ignoring the op and the brush.
                if ((S->ColorOf(S->GetNative(sx, sy)) & 0xFFFFFF) != kInk[0]) D->SetNative(x, y, sv);
                continue;
            }
            // The pattern brush tiles its 3x2 bitmap from the surface origin, so the brush pixel
            // depends on x and y, not on where the blit starts.
            std::uint32_t pv = c.Brush == bkSolid ? D->NativeOf(BgraFromRef(solid))
                                                  : D->NativeOf(P->GetColor(Mod(x, 3), Mod(y, 2)));
            Byte op = c.Fore;
            if (masked) {
                int px = mx + (x - g.X), py = my + (y - g.Y);
                bool fore = px >= 0 && py >= 0 && px < mask.Bmp->Width && py < mask.Bmp->Height &&
                            mask.Bmp->GetNative(px, py);
                op = fore ? c.Fore : c.Back;
            }
            // The destination operand is the value already in model, which is dst's value before
            // the blit.
            D->SetNative(x, y, TruthTable(op, pv, sv, D->GetNative(x, y)) & dmask);
        }
    ASSERT_EQ(dst.Store(), model.Store()) << Describe(c);
}

} // namespace

// Every depth pair runs every op over every geometry, with and without the clip, using a solid
// brush and no mask.
TEST(BlitRows, EveryDepthPairMatchesThePerPixelModel) {
    // SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY, DSTINVERT, PATINVERT,
    // MERGECOPY, PATCOPY (a brush fill) and two without a fast form.
    const Byte ops[] = {0xCC, 0xEE, 0x88, 0x66, 0x44, 0x33, 0x55, 0x5A, 0xC0, 0xF0, 0xB8, 0x1D};
    for (int sb : kDepths)
        for (int db : kDepths)
            for (Byte op : ops)
                for (const TGeom& g : kGeoms)
                    for (bool clip : {false, true}) Check({sb, db, op, op, g, clip, bkSolid});
}

// Most pairs differ and so go through MaskBlt; the equal pairs take the plain path with a pattern
// brush.
TEST(BlitRows, PatternBrushesAndMasksMatchThePerPixelModel) {
    const Byte pairs[][2] = {{0xCC, 0xAA}, {0x66, 0xF0}, {0xB8, 0x33}, {0x5A, 0x5A}, {0xF0, 0xF0}};
    for (int sb : kDepths)
        for (int db : kDepths)
            for (const auto& pr : pairs)
                for (int k = 0; k < 4; ++k) {
                    TGeom g = kGeoms[k]; // the mask needs equal source and destination sizes
                    for (bool clip : {false, true}) Check({sb, db, pr[0], pr[1], g, clip, bkPattern});
                }
}

// Keyed copies go through TransparentBlt with the source background as the key. Op and brush stay
// fixed because the model ignores them.
TEST(BlitRows, ColourKeyedCopiesMatchThePerPixelModel) {
    for (int sb : kDepths)
        for (int db : kDepths)
            for (const TGeom& g : kGeoms) {
                if (g.FlipX || g.FlipY) continue; // keyed copies take no mirrored rectangles
                for (bool clip : {false, true}) Check({sb, db, 0xCC, 0xCC, g, clip, bkSolid, true});
            }
}
