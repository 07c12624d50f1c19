// SPDX-License-Identifier: MIT
// Block transfers.  Every ternary raster operation is evaluated from its truth-table byte:
// result bit = bit ((P << 2) | (S << 1) | D) of the operation.  Operations act on the stored
// values of the destination (all 32 bits of a 32-bit pixel, palette indices on palette
// surfaces), so SRCCOPY between 32-bit surfaces carries the fourth byte as data.
#include "platform/graphics/Raster.h"

#include <cstring>
#include <vector>

namespace zrk {

// Each set bit i of op selects the bits where P, S and D equal bits 2, 1 and 0 of i; the union of
// those selections is the result. For example, SRCCOPY 0xCC sets bits 2, 3, 6 and 7, which are
// exactly the cases with S set, giving s.
std::uint32_t Rop3(Byte op, std::uint32_t p, std::uint32_t s, std::uint32_t d) noexcept {
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if ((op >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

namespace {

// Shifting by two lines up each S=1 entry of the truth table with its S=0 twin, and mask 0x33
// keeps the pairs. Any difference means S matters. For example, PATCOPY 0xF0 gives (0x3C ^ 0xF0) &
// 0x33 = 0.
bool UsesSource(Byte op) {
    return ((op >> 2) ^ op) & 0x33;
}
// The same test for P, pairing entries four apart under mask 0x0F.
bool UsesPattern(Byte op) {
    return ((op >> 4) ^ op) & 0x0F;
}

// Native values of n pixels of a row from column x0, and back; the depth switch stays out of
// the pixel loop.
void LoadRow(const Byte* row, int bitCount, int x0, int n, std::uint32_t* out) noexcept {
    if (bitCount == 32) {
        std::memcpy(out, row + size_t(x0) * 4, size_t(n) * 4);
    } else if (bitCount == 24) {
        // Four-byte loads; the last pixel alone, as its fourth byte may lie past the store.
        const Byte* p = row + size_t(x0) * 3;
        int i = 0;
        for (; i + 1 < n; ++i, p += 3) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            out[i] = v & 0xFFFFFF;
        }
        // The final pixel is assembled from exactly three bytes.
        if (i < n) out[i] = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    } else if (bitCount == 16) {
        const Byte* p = row + size_t(x0) * 2;
        // 16-bit values are little-endian byte pairs.
        for (int i = 0; i < n; ++i) out[i] = std::uint32_t(p[2 * i]) | std::uint32_t(p[2 * i + 1]) << 8;
    } else if (bitCount == 8) {
        for (int i = 0; i < n; ++i) out[i] = row[x0 + i];
    } else {
        for (int i = 0; i < n; ++i) out[i] = ReadNative(row, x0 + i, bitCount);
    }
}

// Gathers pixels at arbitrary column indices, for stretched or mirrored reads.
void LoadColumns(const Byte* row, int bitCount, const int* cols, int n, std::uint32_t* out) noexcept {
    if (bitCount == 32) {
        for (int i = 0; i < n; ++i) std::memcpy(&out[i], row + size_t(cols[i]) * 4, 4);
    } else {
        for (int i = 0; i < n; ++i) out[i] = ReadNative(row, cols[i], bitCount);
    }
}

// The inverse of LoadRow. 24-bit and 16-bit pixels write exactly three and two bytes, so
// neighbouring pixels are left alone.
void StoreRow(Byte* row, int bitCount, int x0, int n, const std::uint32_t* in) noexcept {
    if (bitCount == 32) {
        std::memcpy(row + size_t(x0) * 4, in, size_t(n) * 4);
    } else if (bitCount == 24) {
        Byte* p = row + size_t(x0) * 3;
        for (int i = 0; i < n; ++i, p += 3)
            p[0] = Byte(in[i]), p[1] = Byte(in[i] >> 8), p[2] = Byte(in[i] >> 16);
    } else if (bitCount == 16) {
        Byte* p = row + size_t(x0) * 2;
        for (int i = 0; i < n; ++i) p[2 * i] = Byte(in[i]), p[2 * i + 1] = Byte(in[i] >> 8);
    } else if (bitCount == 8) {
        for (int i = 0; i < n; ++i) row[x0 + i] = Byte(in[i]);
    } else {
        for (int i = 0; i < n; ++i) WriteNative(row, x0 + i, bitCount, in[i]);
    }
}

// Source pixels converted into the destination's stored values.
class TSourceReader {
public:
    TSourceReader(TDeviceContext* src, TDeviceContext& dst)
        : FSrc(src ? src->Surface() : nullptr), FDst(dst.Surface()) {
        if (!FSrc || !FDst) return;
        FSrcMono = FSrc->BitCount == 1;
        FDstMono = FDst->BitCount == 1;
        // Equal depths carry values over unchanged from 16 bits up. At 8 bits or below they also
        // need identical colour tables, because the values are indices.
        FRaw = FSrc->BitCount == FDst->BitCount && (FSrc->BitCount >= 16 || FSrc->Colors == FDst->Colors);
        if (FSrcMono && !FDstMono) {
            // Mono to colour: 0 takes the destination's text colour, 1 its background colour.
            FZero = FDst->NativeOf(BgraFromRef(dst.S.TextColor));
            FOne = FDst->NativeOf(BgraFromRef(dst.S.BkColor));
        }
        // The colour to compare is taken from the source DC's background, and matching pixels
        // become 1.
        if (!FSrcMono && FDstMono) FSrcBk = src->S.BkColor; // colour to mono: background becomes 1
        // The kinds are Same when loaded values already match, for example 24-bit values moving
        // into 32-bit pixels with a zero fourth byte; Low24 for 32 to 24, which drops the fourth
        // byte; Table for palette sources; and Each for everything else.
        if (FRaw || (FSrcMono && FDstMono) || (FSrc->BitCount == 24 && FDst->BitCount == 32))
            FKind = Same;
        else if (FSrc->BitCount == 32 && FDst->BitCount == 24)
            FKind = Low24;
        else if (FSrc->BitCount <= 8)
            FKind = Table;
    }
    bool Valid() const { return FSrc && FDst; }
    // Stored values carry over unchanged.
    bool Raw() const { return FRaw || (FSrcMono && FDstMono); }
    // Loaded values need no conversion.
    bool Unconverted() const { return FKind == Same; }
    // Reads the same pixels from a copy of the source store.
    void ReadFrom(TGdiBitmap* copy) { FSrc = copy; }
    TGdiBitmap* Bitmap() const { return FSrc; }
    // Converts n native source values in place.
    void ConvertRow(std::uint32_t* v, int n) {
        switch (FKind) {
        case Same:
            return;
        case Low24:
            for (int i = 0; i < n; ++i) v[i] &= 0xFFFFFF;
            return;
        case Table:
            // Palette sources have few values: each is converted once per transfer.
            for (int i = 0; i < n; ++i) {
                std::uint32_t k = v[i] & 0xFF;
                // The cache lives in the reader, and the reader is built per transfer, so at most
                // 256 conversions happen per call.
                if (!FKnown[k]) FTable[k] = Convert(k), FKnown[k] = true;
                v[i] = FTable[k];
            }
            return;
        case Each:
            for (int i = 0; i < n; ++i) v[i] = Convert(v[i]);
            return;
        }
    }

private:
    std::uint32_t Convert(std::uint32_t v) const {
        // The cases are checked in order: mono to colour, mono to mono, colour to mono, then raw
        // and general colour conversion.
        if (FSrcMono && !FDstMono) return v ? FOne : FZero;
        if (FSrcMono && FDstMono) return v;
        if (FDstMono) return RefFromBgra(FSrc->ColorOf(v)) == FSrcBk ? 1 : 0;
        if (FRaw) return v;
        return FDst->NativeOf(FSrc->ColorOf(v));
    }

    enum TKind { Same, Low24, Table, Each };
    TGdiBitmap *FSrc, *FDst;
    bool FSrcMono = false, FDstMono = false, FRaw = false;
    std::uint32_t FZero = 0, FOne = 0;
    TColorRef FSrcBk = 0;
    TKind FKind = Each;
    std::uint32_t FTable[256] = {};
    bool FKnown[256] = {};
};

// A deep copy with the same stride and orientation, so Row addresses match the original.
std::unique_ptr<TGdiBitmap> CopyStore(const TGdiBitmap& b) {
    auto c = std::make_unique<TGdiBitmap>();
    c->Width = b.Width;
    c->Height = b.Height;
    c->BitCount = b.BitCount;
    c->Stride = b.Stride;
    c->TopDown = b.TopDown;
    c->Colors = b.Colors;
    std::copy(std::begin(b.Masks), std::end(b.Masks), std::begin(c->Masks));
    size_t bytes = size_t(b.Stride) * size_t(b.Height);
    c->Storage.reset(new Byte[bytes]);
    std::memcpy(c->Storage.get(), b.Storage.get(), bytes);
    return c;
}

struct TMapping {
    int DstX, DstY, DstW, DstH; // surface coordinates, positive sizes
    int SrcX, SrcY, SrcW, SrcH; // source surface coordinates, positive sizes
    bool FlipX, FlipY;
    // Nearest neighbour: destination column i reads source column srcX + (i * srcW) div dstW.
    int SrcCol(int dx) const {
        int i = dx - DstX;
        if (FlipX) i = DstW - 1 - i;
        // The product is taken in 64 bits so large sizes cannot overflow. For example, DstW 4 and
        // SrcW 2 map destination columns 0 to 3 onto source columns 0, 0, 1, 1.
        return SrcX + int(Int64(i) * SrcW / DstW);
    }
    int SrcRow(int dy) const {
        int i = dy - DstY;
        if (FlipY) i = DstH - 1 - i;
        return SrcY + int(Int64(i) * SrcH / DstH);
    }
};

// A copy of the source store when source and destination areas overlap in one surface.
std::unique_ptr<TGdiBitmap> OverlapCopy(const TGdiBitmap* s, const TGdiBitmap* d, const TMapping& m) {
    // A copy is needed only when the source and destination are one surface and their rectangles
    // intersect; the whole store is copied.
    if (!s || s != d) return nullptr;
    TRect from{m.SrcX, m.SrcY, m.SrcX + m.SrcW, m.SrcY + m.SrcH},
        to{m.DstX, m.DstY, m.DstX + m.DstW, m.DstY + m.DstH}, both;
    return IntersectRect(both, from, to) ? CopyStore(*s) : nullptr;
}

bool MakeMapping(TDeviceContext& dst, TDeviceContext* src, int x, int y, int w, int h, int sx, int sy, int sw,
                 int sh, TMapping& m) {
    // A zero extent yields no mapping. Callers then report success without drawing.
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return false;
    TPoint d = dst.ToDevice({x, y});
    // A mirror is needed only when the two extents have opposite signs; when both are negative,
    // the result is an ordinary copy.
    m.FlipX = (w < 0) != (sw < 0);
    m.FlipY = (h < 0) != (sh < 0);
    // A negative extent reaches back from the point and includes it. For example, w = -3 at device
    // x 10 covers columns 8 to 10.
    m.DstX = w < 0 ? d.X + w + 1 : d.X;
    m.DstY = h < 0 ? d.Y + h + 1 : d.Y;
    m.DstW = std::abs(w);
    m.DstH = std::abs(h);
    // Without a source DC the source coordinates are used as given.
    TPoint s = src ? src->ToDevice({sx, sy}) : TPoint{sx, sy};
    m.SrcX = sw < 0 ? s.X + sw + 1 : s.X;
    m.SrcY = sh < 0 ? s.Y + sh + 1 : s.Y;
    m.SrcW = std::abs(sw);
    m.SrcH = std::abs(sh);
    return true;
}

// Visits the destination pixels of the mapping inside the clip whose source pixel exists.
template <class F> void ForEachRow(TDeviceContext& dst, const TMapping& m, const TGdiBitmap* srcBmp, F row) {
    TRect target{m.DstX, m.DstY, m.DstX + m.DstW, m.DstY + m.DstH};
    for (const TRect& c : dst.ClipRects()) {
        TRect t;
        if (!IntersectRect(t, c, target)) continue;
        for (int y = t.Top; y < t.Bottom; ++y) {
            int sy = m.SrcRow(y);
            // Only rows are checked against the source; columns are left to the callback.
            if (srcBmp && (sy < 0 || sy >= srcBmp->Height)) continue;
            row(y, sy, t.Left, t.Right);
        }
    }
}

// The common operations row-wise; the others through the truth table.
void CombineRow(Byte op, const std::uint32_t* p, std::uint32_t pc, const std::uint32_t* s, std::uint32_t* d,
                int n) noexcept {
    // Without per-pixel pattern values, the constant pc stands for the pattern.
    if (!p) {
        switch (op) {
        case 0xEE: // SRCPAINT
            for (int i = 0; i < n; ++i) d[i] |= s[i];
            return;
        case 0x88: // SRCAND
            for (int i = 0; i < n; ++i) d[i] &= s[i];
            return;
        case 0x66: // SRCINVERT
            for (int i = 0; i < n; ++i) d[i] ^= s[i];
            return;
        case 0x44: // SRCERASE
            for (int i = 0; i < n; ++i) d[i] = s[i] & ~d[i];
            return;
        case 0x33: // NOTSRCCOPY
            for (int i = 0; i < n; ++i) d[i] = ~s[i];
            return;
        case 0x55: // DSTINVERT
            for (int i = 0; i < n; ++i) d[i] = ~d[i];
            return;
        case 0x5A: // PATINVERT
            for (int i = 0; i < n; ++i) d[i] ^= pc;
            return;
        default:
            for (int i = 0; i < n; ++i) d[i] = Rop3(op, pc, s[i], d[i]);
            return;
        }
    }
    for (int i = 0; i < n; ++i) d[i] = Rop3(op, p[i], s[i], d[i]);
}

// Visits the runs of destination pixels inside the clip whose source pixel exists, with the
// source column of each; the columns are worked out once per clip rectangle.
template <class F> void ForEachRun(TDeviceContext& dst, const TMapping& m, const TGdiBitmap* s, F run) {
    TRect target{m.DstX, m.DstY, m.DstX + m.DstW, m.DstY + m.DstH};
    std::vector<int> cols;
    for (const TRect& c : dst.ClipRects()) {
        TRect t;
        if (!IntersectRect(t, c, target)) continue;
        int x0 = t.Left, x1 = t.Right;
        while (x0 < x1 && (m.SrcCol(x0) < 0 || m.SrcCol(x0) >= s->Width)) ++x0;
        while (x1 > x0 && (m.SrcCol(x1 - 1) < 0 || m.SrcCol(x1 - 1) >= s->Width)) --x1;
        if (x0 >= x1) continue;
        cols.resize(size_t(x1 - x0));
        for (int x = x0; x < x1; ++x) cols[size_t(x - x0)] = m.SrcCol(x);
        for (int y = t.Top; y < t.Bottom; ++y) {
            int sy = m.SrcRow(y);
            if (sy >= 0 && sy < s->Height) run(y, sy, x0, x1 - x0, cols.data());
        }
    }
}

BOOL Transfer(TDeviceContext& dst, TDeviceContext* src, const TMapping& m, Byte op, const TGdiBitmap* mask,
              int mx, int my, Byte backOp) {
    TGdiBitmap* d = dst.Surface();
    // A DC without a surface accepts the call and draws nothing.
    if (!d) return true;
    bool needSrc = UsesSource(op) || (mask && UsesSource(backOp));
    TSourceReader reader(needSrc ? src : nullptr, dst);
    // A source that is needed but has no surface fails the transfer.
    if (needSrc && !reader.Valid()) return false;
    TGdiBitmap* s = needSrc ? reader.Bitmap() : nullptr;
    TPaint pat = BrushPaint(dst, dst.S.Brush, R2_COPYPEN);
    bool needPat = UsesPattern(op) || (mask && UsesPattern(backOp));
    // Results are masked to the destination's value range, since operations such as NOTSRCCOPY set
    // bits above the pixel depth.
    std::uint32_t dmask = d->NativeMask();
    bool stretch = m.SrcW != m.DstW || m.SrcH != m.DstH || m.FlipX || m.FlipY;
    // Solid and null brushes give every pixel the same pattern value.
    bool patVaries = needPat && pat.K != TPaint::Solid && pat.K != TPaint::None;
    std::uint32_t pc = 0;
    // The constant pattern value is the solid colour, or the background for a null brush.
    if (needPat && !patVaries) pc = d->NativeOf(pat.K == TPaint::Solid ? pat.Color : pat.Bk);

    // Within one surface an overlapping source is read from a copy taken before any write, so
    // rows and columns may be visited in any order.
    std::unique_ptr<TGdiBitmap> before = OverlapCopy(s, d, m);
    if (before) {
        reader.ReadFrom(before.get());
        s = before.get();
    }
    // Straight copies between equal layouts move each row with one block copy.
    bool copy = op == 0xCC && !mask;
    // The block copy needs a plain copy with no mask or stretch, unchanged stored values and
    // byte-aligned pixels. It has the highest priority, and expand is used only when it does not
    // apply.
    int rawBytes = copy && s && !stretch && reader.Raw() && s->BitCount >= 8 ? s->BitCount / 8 : 0;
    // When the destination is 32-bit and the loaded source values need no conversion, they are
    // loaded straight into the destination row.
    bool expand = copy && s && !stretch && d->BitCount == 32 && reader.Unconverted();
    std::vector<std::uint32_t> sv, dv, pv;
    std::vector<int> cols;
    TRect target{m.DstX, m.DstY, m.DstX + m.DstW, m.DstY + m.DstH};
    for (const TRect& c : dst.ClipRects()) {
        TRect t;
        if (!IntersectRect(t, c, target)) continue;
        int x0 = t.Left, x1 = t.Right;
        // Only source columns inside the bitmap are read.  Source columns grow (or shrink)
        // with the destination's, so the readable ones form one run.
        if (s && !stretch) {
            // Unstretched source column = x + off. For example, SrcX 5, DstX 0 and a source 8 wide
            // keep x from 0 to 2, so the bitmap's last three columns are read.
            int off = m.SrcX - m.DstX;
            x0 = std::max(x0, -off);
            x1 = std::min(x1, s->Width - off);
        } else if (s) {
            while (x0 < x1 && (m.SrcCol(x0) < 0 || m.SrcCol(x0) >= s->Width)) ++x0;
            while (x1 > x0 && (m.SrcCol(x1 - 1) < 0 || m.SrcCol(x1 - 1) >= s->Width)) --x1;
            cols.resize(size_t(std::max(x1 - x0, 0)));
            for (int x = x0; x < x1; ++x) cols[size_t(x - x0)] = m.SrcCol(x);
        }
        if (x0 >= x1) continue;
        int n = x1 - x0;
        // With no source, zeros fill the S operand.
        sv.assign(size_t(n), 0);
        dv.resize(size_t(n));
        if (patVaries) pv.resize(size_t(n));
        for (int y = t.Top; y < t.Bottom; ++y) {
            int sy = m.SrcRow(y);
            if (s && (sy < 0 || sy >= s->Height)) continue;
            Byte* row = d->Row(y);
            if (rawBytes) {
                CopyBytes(row + size_t(x0) * size_t(rawBytes),
                          s->Row(sy) + size_t(x0 + m.SrcX - m.DstX) * size_t(rawBytes),
                          size_t(n) * size_t(rawBytes));
                continue;
            }
            if (expand) {
                // Unconverted values land straight in a 32-bit row.
                LoadRow(s->Row(sy), s->BitCount, x0 + m.SrcX - m.DstX, n,
                        reinterpret_cast<std::uint32_t*>(row) + x0);
                continue;
            }
            if (s) {
                if (stretch)
                    LoadColumns(s->Row(sy), s->BitCount, cols.data(), n, sv.data());
                else
                    LoadRow(s->Row(sy), s->BitCount, x0 + m.SrcX - m.DstX, n, sv.data());
                reader.ConvertRow(sv.data(), n);
            }
            if (patVaries)
                for (int x = x0; x < x1; ++x) {
                    std::uint32_t col;
                    // Where the brush gives no colour, the pixel takes the brush background.
                    if (!PaintColorAt(pat, x, y, col)) col = pat.Bk;
                    pv[size_t(x - x0)] = d->NativeOf(col);
                }
            if (copy) {
                // The converted source is the result.
                if (dmask != 0xFFFFFFFFu)
                    for (std::uint32_t& v : sv) v &= dmask;
                StoreRow(row, d->BitCount, x0, n, sv.data());
                continue;
            }
            LoadRow(row, d->BitCount, x0, n, dv.data());
            if (mask) {
                // The mask is addressed from (mx, my) at the destination's top-left. Mask pixels
                // that are 1 take the foreground operation; 0, and positions outside the mask,
                // take the background operation.
                int py = my + (y - m.DstY);
                const Byte* mrow = py >= 0 && py < mask->Height ? mask->Row(py) : nullptr;
                for (int x = x0; x < x1; ++x) {
                    int px = mx + (x - m.DstX), i = x - x0;
                    bool fore = mrow && px >= 0 && px < mask->Width && ReadNative(mrow, px, 1);
                    dv[size_t(i)] = Rop3(fore ? op : backOp, patVaries ? pv[size_t(i)] : pc, sv[size_t(i)],
                                         dv[size_t(i)]);
                }
            } else {
                CombineRow(op, patVaries ? pv.data() : nullptr, pc, sv.data(), dv.data(), n);
            }
            if (dmask != 0xFFFFFFFFu)
                for (std::uint32_t& v : dv) v &= dmask;
            StoreRow(row, d->BitCount, x0, n, dv.data());
        }
    }
    return true;
}

} // namespace

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    if (!DcIsLive(dst)) return false;
    // The ternary operation code is bits 16 to 23 of the raster operation.
    Byte op = Byte(rop >> 16);
    // The source DC is checked only when the operation reads it.
    if (UsesSource(op) && !DcIsLive(src)) return false;
    TMapping m;
    if (!MakeMapping(*dst, UsesSource(op) ? src : nullptr, x, y, w, h, sx, sy, sw, sh, m)) return true;
    if (op == 0xF0 && !UsesSource(op)) {
        // PATCOPY is a plain brush fill.
        PaintRect(*dst, BrushPaint(*dst, dst->S.Brush, R2_COPYPEN),
                  {m.DstX, m.DstY, m.DstX + m.DstW, m.DstY + m.DstH});
        return true;
    }
    // This path is reached only with a non-zero mapping; StretchBlt passes op as the background
    // too, but with no mask it is never consulted.
    return Transfer(*dst, UsesSource(op) ? src : nullptr, m, op, nullptr, 0, 0, op);
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    // Negative sizes are refused here, so BitBlt never mirrors.
    if (w < 0 || h < 0) return false;
    return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
    // Operations that read a source are refused, because no source DC is given.
    if (UsesSource(Byte(rop >> 16))) return false;
    return StretchBlt(dc, x, y, w, h, nullptr, 0, 0, w, h, rop);
}

BOOL MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, HBITMAP mask, int mx, int my,
             DWORD rop4) {
    if (!DcIsLive(dst) || w < 0 || h < 0) return false;
    // rop4 holds the foreground operation in bits 16 to 23 and the background operation in bits 24
    // to 31.
    Byte fore = Byte(rop4 >> 16), back = Byte(rop4 >> 24);
    // Without a mask, only the foreground operation applies, as a plain BitBlt.
    if (!mask) return BitBlt(dst, x, y, w, h, src, sx, sy, DWORD(fore) << 16);
    if (GetObjectType(mask) != OBJ_BITMAP || mask->BitCount != 1) return false;
    bool needSrc = UsesSource(fore) || UsesSource(back);
    if (needSrc && !DcIsLive(src)) return false;
    TMapping m;
    if (!MakeMapping(*dst, needSrc ? src : nullptr, x, y, w, h, sx, sy, w, h, m)) return true;
    return Transfer(*dst, needSrc ? src : nullptr, m, fore, mask, mx, my, back);
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key) {
    if (!DcIsLive(dst) || !DcIsLive(src) || w < 0 || h < 0 || sw < 0 || sh < 0) return false;
    TMapping m;
    if (!MakeMapping(*dst, src, x, y, w, h, sx, sy, sw, sh, m)) return true;
    TGdiBitmap *d = dst->Surface(), *s = src->Surface();
    if (!d || !s) return false;
    TSourceReader reader(src, *dst);
    std::unique_ptr<TGdiBitmap> before = OverlapCopy(s, d, m);
    if (before) {
        reader.ReadFrom(before.get());
        s = before.get();
    }
    TColorRef k = key & 0xFFFFFF;
    std::uint32_t kb = BgraFromRef(k);
    // Sources of 24 bits and up compare raw values with the key in BGRA order. Lower depths
    // compare each pixel's colour as a colour reference.
    bool direct = s->BitCount >= 24; // the colour is the stored value's low three bytes
    std::vector<std::uint32_t> raw, conv;
    ForEachRun(*dst, m, s, [&](int y, int srow, int x0, int n, const int* cols) {
        raw.resize(size_t(n));
        LoadColumns(s->Row(srow), s->BitCount, cols, n, raw.data());
        conv = raw;
        reader.ConvertRow(conv.data(), n);
        Byte* row = d->Row(y);
        for (int i = 0; i < n; ++i) {
            // Key pixels are skipped, so the destination shows through; the others are written
            // already converted.
            if (direct ? (raw[size_t(i)] & 0xFFFFFF) == kb : RefFromBgra(s->ColorOf(raw[size_t(i)])) == k)
                continue;
            WriteNative(row, x0 + i, d->BitCount, conv[size_t(i)]);
        }
    });
    return true;
}

BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                TBlendFunction bf) {
    if (!DcIsLive(dst) || !DcIsLive(src) || w < 0 || h < 0 || sw < 0 || sh < 0 || bf.BlendOp != AC_SRC_OVER)
        return false;
    TGdiBitmap *d = dst->Surface(), *s = src->Surface();
    if (!d || !s) return false;
    bool perPixel = bf.AlphaFormat & AC_SRC_ALPHA;
    // Per-pixel alpha needs a fourth byte, so it is accepted only from 32-bit sources.
    if (perPixel && s->BitCount != 32) return false;
    TMapping m;
    if (!MakeMapping(*dst, src, x, y, w, h, sx, sy, sw, sh, m)) return true;
    std::unique_ptr<TGdiBitmap> before = OverlapCopy(s, d, m);
    if (before) s = before.get();
    std::uint32_t ca = bf.SourceConstantAlpha;
    // Divides by 255 with rounding. For example, 255 x 128 = 32640 gives (32640 + 127) / 255 =
    // 128.
    auto div255 = [](std::uint32_t v) { return (v + 127) / 255; };
    ForEachRow(*dst, m, s, [&](int y, int srow, int x0, int x1) {
        for (int xx = x0; xx < x1; ++xx) {
            int scol = m.SrcCol(xx);
            // ForEachRow checks only source rows, so columns are checked here for each pixel.
            if (scol < 0 || scol >= s->Width) continue;
            // 32-bit surfaces take part with all four bytes. Others are read as colours whose
            // fourth byte is whatever GetColor returns, and only the low 24 bits are written back.
            std::uint32_t sp = s->BitCount == 32 ? s->GetNative(scol, srow) : s->GetColor(scol, srow);
            std::uint32_t dp = d->BitCount == 32 ? d->GetNative(xx, y) : d->GetColor(xx, y);
            std::uint32_t out = 0;
            if (perPixel) {
                // Premultiplied source: scale it by the constant, then source-over.
                std::uint32_t sa = div255(((sp >> 24) & 0xFF) * ca);
                for (int sh8 = 0; sh8 < 32; sh8 += 8) {
                    std::uint32_t sc = div255(((sp >> sh8) & 0xFF) * ca);
                    std::uint32_t dc = (dp >> sh8) & 0xFF;
                    out |= std::min<std::uint32_t>(255, sc + div255(dc * (255 - sa))) << sh8;
                }
            } else {
                for (int sh8 = 0; sh8 < 32; sh8 += 8) {
                    std::uint32_t sc = (sp >> sh8) & 0xFF, dc = (dp >> sh8) & 0xFF;
                    // Constant alpha mixes every byte. For example, ca 128, source 255 and
                    // destination 0 give 128.
                    out |= div255(sc * ca + dc * (255 - ca)) << sh8;
                }
            }
            if (d->BitCount == 32)
                d->SetNative(xx, y, out);
            else
                d->SetColor(xx, y, out & 0xFFFFFF);
        }
    });
    return true;
}

int StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const TBitmapInfo& info, UINT, DWORD rop) {
    if (!DcIsLive(dc)) return 0;
    // A negative biHeight marks a top-down image; only its magnitude sizes the buffer.
    int height = info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight : info.bmiHeader.biHeight;
    int stride = StrideFor(info.bmiHeader.biWidth, info.bmiHeader.biBitCount);
    if (stride == 0) return 0;
    auto bmp = BitmapFromDib(info, bits, size_t(stride) * size_t(height));
    if (!bmp) return 0;
    HDC mem = CreateCompatibleDC(dc);
    TGdiBitmap* raw = bmp.release();
    SelectObject(mem, raw);
    // DIB source rectangles count rows from the bottom for bottom-up images.
    int top = info.bmiHeader.biHeight < 0 ? sy : height - sy - sh;
    BOOL ok = StretchBlt(dc, x, y, w, h, mem, sx, top, sw, sh, rop);
    DeleteDC(mem);
    DeleteObject(raw);
    // Success reports sh as the number of lines; failure reports 0.
    return ok ? sh : 0;
}

} // namespace zrk
