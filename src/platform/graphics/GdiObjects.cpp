// SPDX-License-Identifier: MIT
// Object lifetime, stock objects, pens, brushes, fonts, palettes and the bitmap pixel store.
#include "platform/graphics/Raster.h"

#include "platform/core/Exceptions.h"

#include <bit>
#include <cstring>
#include <unordered_set>

namespace zrk {

namespace {
// Every TGdiObject currently constructed is registered here. GdiIsLive only tests pointer
// membership, so a stale handle is rejected without being dereferenced.
std::unordered_set<const TGdiObject*>& Live() {
    static std::unordered_set<const TGdiObject*> live;
    return live;
}
} // namespace

TGdiObject::TGdiObject(int type) : Type(type) {
    Live().insert(this);
}
TGdiObject::~TGdiObject() {
    Live().erase(this);
}

bool GdiIsLive(const TGdiObject* obj) noexcept {
    return obj && Live().count(obj) != 0;
}
void GdiAddRef(TGdiObject* obj) noexcept {
    if (obj) ++obj->RefCount;
}
void GdiRelease(TGdiObject* obj) noexcept {
    // Stock objects are never freed. Others are deleted once the count reaches zero or below.
    if (obj && !obj->Stock && --obj->RefCount <= 0) delete obj;
}

BOOL DeleteObject(HGDIOBJ obj) {
    // A second DeleteObject on the same handle fails. A stock object reports success but is left
    // untouched.
    if (!GdiIsLive(obj) || obj->Deleted) return false;
    if (obj->Stock) return true;
    // The object is marked before the release. If references remain it stays allocated, yet
    // GetObjectType already reports 0 for it.
    obj->Deleted = true;
    GdiRelease(obj);
    return true;
}

int GetObjectType(HGDIOBJ obj) {
    // Returns 0 for null, destroyed and deleted handles alike.
    return GdiIsLive(obj) && !obj->Deleted ? obj->Type : 0;
}

// ---- pixel store ---------------------------------------------------------------------------

int StrideFor(int width, int bitCount) noexcept {
    // Rows are padded to 32 bits. For example, width 10 at 1 bpp gives 4 bytes, and width 3 at 24
    // bpp gives 72 bits, so 12 bytes. Negative width, non-positive depth and strides beyond int
    // range give 0.
    if (width < 0 || bitCount <= 0) return 0;
    Int64 bits = Int64(width) * bitCount;
    Int64 stride = (bits + 31) / 32 * 4;
    return stride > 0x7FFFFFFF ? 0 : int(stride);
}

void TGdiBitmap::Allocate(int width, int height, int bitCount, bool topDown) {
    // Every check runs before any member changes, so a throw leaves the bitmap as it was.
    if (width < 0 || height < 0) throw EInvalidGraphic(u"Invalid bitmap size");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        throw EInvalidGraphic(u"Invalid pixel format");
    int stride = StrideFor(width, bitCount);
    if (width > 0 && stride == 0) throw EOutOfResources(u"Out of system resources");
    Int64 bytes = Int64(stride) * height;
    // Images larger than 1 GiB are refused.
    if (bytes > (Int64(1) << 30)) throw EOutOfResources(u"Out of system resources");
    Width = width;
    Height = height;
    BitCount = bitCount;
    Stride = stride;
    TopDown = topDown;
    // The value-initialising new zero-fills the pixels.
    Storage.reset(bytes > 0 ? new Byte[size_t(bytes)]() : nullptr);
    // A zero width or height gives an empty bitmap with both dimensions 0 and no storage.
    if (Width == 0 || Height == 0) Width = Height = 0, Storage.reset();
    // No masked 24-bit key can equal 0xFFFFFFFF, so this empties the NativeOf lookup cache.
    FLastColor = 0xFFFFFFFFu;
    SetDefaultColors();
}

// The table is black/white at 1 bpp, the 16 standard colours at 4 bpp and the 256 halftone colours
// at 8 bpp. Deeper formats have no table. Clearing the masks makes 16 bpp fall back to 5-5-5.
void TGdiBitmap::SetDefaultColors() {
    FLastColor = 0xFFFFFFFFu;
    switch (BitCount) {
    case 1:
        Colors = {0x000000, 0xFFFFFF};
        break;
    case 4:
        Colors = StandardColors16();
        break;
    case 8:
        Colors = HalftoneColors();
        break;
    default:
        Colors.clear();
    }
    Masks[0] = Masks[1] = Masks[2] = 0;
}

namespace {
struct TChannel {
    int Shift, Width;
};
// Shift is the lowest set bit and width the number of set bits. For example, 0x03E0 gives shift 5
// and width 5.
TChannel ChannelOf(std::uint32_t mask) noexcept {
    if (!mask) return {0, 0};
    return {std::countr_zero(mask), std::popcount(mask)};
}
// Scales by shifting. For example, 200 into the 5-bit red mask 0x7C00 is 200 >> 3 = 25, placed at
// bit 10. Widths above 8 shift left and leave the low bits zero.
std::uint32_t Encode(int c8, std::uint32_t mask) noexcept {
    TChannel ch = ChannelOf(mask);
    if (!ch.Width) return 0;
    std::uint32_t v =
        ch.Width >= 8 ? std::uint32_t(c8) << (ch.Width - 8) : std::uint32_t(c8) >> (8 - ch.Width);
    return (v << ch.Shift) & mask;
}
// Rounds to 0-255. For example, a 5-bit value of 25 gives (25*255 + 15) / 31 = 206. The 64-bit
// maths keeps 32-bit-wide masks from overflowing.
int Decode(std::uint32_t p, std::uint32_t mask) noexcept {
    TChannel ch = ChannelOf(mask);
    if (!ch.Width) return 0;
    std::uint64_t v = (p & mask) >> ch.Shift;
    std::uint64_t max = (std::uint64_t(1) << ch.Width) - 1;
    return int((v * 255 + max / 2) / max);
}
} // namespace

std::uint32_t TGdiBitmap::NativeOf(std::uint32_t bgra) const noexcept {
    switch (BitCount) {
    case 32:
        return bgra;
    case 24:
        return bgra & 0xFFFFFF;
    case 16: {
        std::uint32_t rm = Masks[0] ? Masks[0] : 0x7C00, gm = Masks[1] ? Masks[1] : 0x03E0,
                      bm = Masks[2] ? Masks[2] : 0x001F;
        return Encode(int((bgra >> 16) & 0xFF), rm) | Encode(int((bgra >> 8) & 0xFF), gm) |
               Encode(int(bgra & 0xFF), bm);
    }
    // Palette depths search for the smallest squared RGB distance over at most 2^bpp entries. Ties
    // keep the lower index, an exact match stops the search, and an empty table yields 0. The last
    // key and its index are cached, and Allocate and SetDefaultColors clear that cache.
    default: {
        std::uint32_t key = bgra & 0xFFFFFF;
        if (key == FLastColor) return FLastIndex;
        std::uint32_t best = 0;
        int bestDist = INT32_MAX;
        for (size_t i = 0; i < Colors.size() && i < (size_t(1) << BitCount); ++i) {
            std::uint32_t c = Colors[i];
            int db = int(c & 0xFF) - int(key & 0xFF), dg = int((c >> 8) & 0xFF) - int((key >> 8) & 0xFF),
                dr = int((c >> 16) & 0xFF) - int((key >> 16) & 0xFF);
            int d = db * db + dg * dg + dr * dr;
            if (d < bestDist) bestDist = d, best = std::uint32_t(i);
            if (!d) break;
        }
        FLastColor = key;
        FLastIndex = best;
        return best;
    }
    }
}

std::uint32_t TGdiBitmap::ColorOf(std::uint32_t native) const noexcept {
    switch (BitCount) {
    case 32:
        return native;
    case 24:
        return native & 0xFFFFFF;
    case 16: {
        std::uint32_t rm = Masks[0] ? Masks[0] : 0x7C00, gm = Masks[1] ? Masks[1] : 0x03E0,
                      bm = Masks[2] ? Masks[2] : 0x001F;
        return std::uint32_t(Decode(native, rm)) << 16 | std::uint32_t(Decode(native, gm)) << 8 |
               std::uint32_t(Decode(native, bm));
    }
    default:
        // An index past the table reads as black.
        return native < Colors.size() ? Colors[native] & 0xFFFFFF : 0;
    }
}

// Multi-byte pixels are little-endian. At 4 bpp the even pixel is the high nibble. At 1 bpp pixel
// 0 is the top bit, so x = 3 reads bit 4 of byte 0.
std::uint32_t ReadNative(const Byte* row, int x, int bitCount) noexcept {
    switch (bitCount) {
    case 32: {
        std::uint32_t v;
        std::memcpy(&v, row + size_t(x) * 4, 4);
        return v;
    }
    case 24: {
        const Byte* p = row + size_t(x) * 3;
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    }
    case 16:
        return std::uint32_t(row[size_t(x) * 2]) | std::uint32_t(row[size_t(x) * 2 + 1]) << 8;
    case 8:
        return row[x];
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return 0;
}

void WriteNative(Byte* row, int x, int bitCount, std::uint32_t v) noexcept {
    switch (bitCount) {
    case 32:
        std::memcpy(row + size_t(x) * 4, &v, 4);
        break;
    case 24: {
        Byte* p = row + size_t(x) * 3;
        p[0] = Byte(v), p[1] = Byte(v >> 8), p[2] = Byte(v >> 16);
        break;
    }
    case 16:
        row[size_t(x) * 2] = Byte(v), row[size_t(x) * 2 + 1] = Byte(v >> 8);
        break;
    case 8:
        row[x] = Byte(v);
        break;
    // Sub-byte writes mask in only their own bits, leaving neighbouring pixels intact.
    case 4: {
        int sh = (x & 1) ? 0 : 4;
        row[x >> 1] = Byte((row[x >> 1] & ~(0xF << sh)) | ((v & 0xF) << sh));
        break;
    }
    case 1: {
        Byte bit = Byte(0x80 >> (x & 7));
        if (v & 1)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= Byte(~bit);
        break;
    }
    }
}

std::uint32_t TGdiBitmap::GetNative(int x, int y) const noexcept {
    return ReadNative(Row(y), x, BitCount);
}
void TGdiBitmap::SetNative(int x, int y, std::uint32_t v) noexcept {
    WriteNative(Row(y), x, BitCount, v);
}

// ---- colour tables -------------------------------------------------------------------------

const std::vector<std::uint32_t>& StandardColors16() {
    // This order is the 4 bpp default table and also seeds the stock palette.
    static const std::vector<std::uint32_t> t = {
        BgraFromRef(0x000000), BgraFromRef(0x000080), BgraFromRef(0x008000), BgraFromRef(0x008080),
        BgraFromRef(0x800000), BgraFromRef(0x800080), BgraFromRef(0x808000), BgraFromRef(0xC0C0C0),
        BgraFromRef(0x808080), BgraFromRef(0x0000FF), BgraFromRef(0x00FF00), BgraFromRef(0x00FFFF),
        BgraFromRef(0xFF0000), BgraFromRef(0xFF00FF), BgraFromRef(0xFFFF00), BgraFromRef(0xFFFFFF)};
    return t;
}

// The halftone table: the 10 static colours at each end, a 6x6x6 cube and 20 greys between.
const std::vector<std::uint32_t>& HalftoneColors() {
    static const std::vector<std::uint32_t> t = [] {
        std::vector<std::uint32_t> v;
        const TColorRef first[10] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000,
                                     0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6};
        const TColorRef last[10] = {0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00,
                                    0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
        for (TColorRef c : first) v.push_back(BgraFromRef(c));
        // The cube uses steps of 51, so six levels span 0-255. Cube colour (r, g, b) lands at
        // index 10 + 36r + 6g + b, and the whole table is 10 + 216 + 20 + 10 = 256 entries.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    v.push_back(std::uint32_t(r * 51) << 16 | std::uint32_t(g * 51) << 8 |
                                std::uint32_t(b * 51));
        for (int i = 1; i <= 20; ++i) {
            // The greys run i*255/21, from 12 at i = 1 to 242 at i = 20. This excludes pure black
            // and white, which the fixed lists already hold.
            std::uint32_t g = std::uint32_t(i * 255 / 21);
            v.push_back(g << 16 | g << 8 | g);
        }
        for (TColorRef c : last) v.push_back(BgraFromRef(c));
        return v;
    }();
    return t;
}

// ---- stock objects and creation ------------------------------------------------------------

namespace {
// The Stock flag makes GdiRelease and DeleteObject leave the object alive for the program's
// lifetime.
template <class T> T* MakeStock(T* obj) {
    obj->Stock = true;
    return obj;
}
TGdiBrush* NewBrush(UINT style, TColor color, int hatch) {
    auto* b = new TGdiBrush;
    b->Log = {style, color, hatch};
    return b;
}
TGdiPen* NewPen(int style, int width, TColor color) {
    auto* p = new TGdiPen;
    p->Log = {UINT(style), width, color};
    return p;
}
} // namespace

// Each stock object is built on its first request and cached. An in-range index with no case
// returns null and is not cached. The two font indices get separate but identical objects.
HGDIOBJ GetStockObject(int index) {
    static TGdiObject* stock[20] = {};
    if (index < 0 || index >= 20) return nullptr;
    if (!stock[index]) {
        switch (index) {
        case WHITE_BRUSH:
            stock[index] = MakeStock(NewBrush(BS_SOLID, 0xFFFFFF, 0));
            break;
        case LTGRAY_BRUSH:
            stock[index] = MakeStock(NewBrush(BS_SOLID, 0xC0C0C0, 0));
            break;
        case GRAY_BRUSH:
            stock[index] = MakeStock(NewBrush(BS_SOLID, 0x808080, 0));
            break;
        case DKGRAY_BRUSH:
            stock[index] = MakeStock(NewBrush(BS_SOLID, 0x404040, 0));
            break;
        case BLACK_BRUSH:
            stock[index] = MakeStock(NewBrush(BS_SOLID, 0x000000, 0));
            break;
        case NULL_BRUSH:
            stock[index] = MakeStock(NewBrush(BS_NULL, 0, 0));
            break;
        case WHITE_PEN:
            stock[index] = MakeStock(NewPen(PS_SOLID, 1, 0xFFFFFF));
            break;
        case BLACK_PEN:
            stock[index] = MakeStock(NewPen(PS_SOLID, 1, 0x000000));
            break;
        case NULL_PEN:
            stock[index] = MakeStock(NewPen(PS_NULL, 1, 0));
            break;
        case SYSTEM_FONT:
        case DEFAULT_GUI_FONT: {
            auto* f = new TGdiFont;
            f->Log.lfHeight = -11;
            f->Log.lfFaceName = u"MS Sans Serif";
            stock[index] = MakeStock(f);
            break;
        }
        case DEFAULT_PALETTE: {
            auto* p = new TGdiPalette;
            const auto& c = StandardColors16();
            for (std::uint32_t w : c) p->Entries.push_back({Byte(w >> 16), Byte(w >> 8), Byte(w), 0});
            stock[index] = MakeStock(p);
            break;
        }
        default:
            return nullptr;
        }
    }
    return stock[index];
}

HPEN CreatePen(int style, int width, TColor color) {
    // Bits outside PS_STYLE_MASK are dropped, styles past PS_INSIDEFRAME become solid, and a
    // negative width becomes 0.
    if ((style & PS_STYLE_MASK) > PS_INSIDEFRAME) style = PS_SOLID;
    return NewPen(style & PS_STYLE_MASK, width < 0 ? 0 : width, color);
}
HPEN CreatePenIndirect(const TLogPen& lp) {
    return CreatePen(int(lp.lopnStyle), lp.lopnWidth, lp.lopnColor);
}
HBRUSH CreateSolidBrush(TColor color) {
    return NewBrush(BS_SOLID, color, 0);
}
HBRUSH CreateHatchBrush(int hatch, TColor color) {
    // An out-of-range hatch falls back to HS_HORIZONTAL.
    return NewBrush(BS_HATCHED, color, hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS ? HS_HORIZONTAL : hatch);
}

HBRUSH CreatePatternBrush(HBITMAP pattern) {
    // Empty patterns are refused. Allocate leaves Width at 0 whenever either dimension is 0.
    if (!GdiIsLive(pattern) || pattern->Type != OBJ_BITMAP || pattern->Width == 0) return nullptr;
    auto* b = NewBrush(BS_PATTERN, 0, 0);
    // The brush keeps its own copy, so later changes to or deletion of the source bitmap do not
    // reach it. Rows are copied one at a time using the source stride, which matches the copy's
    // because both come from StrideFor.
    auto copy = std::make_unique<TGdiBitmap>();
    copy->Allocate(pattern->Width, pattern->Height, pattern->BitCount);
    copy->Colors = pattern->Colors;
    std::memcpy(copy->Masks, pattern->Masks, sizeof copy->Masks);
    for (int y = 0; y < pattern->Height; ++y)
        std::memcpy(copy->Row(y), pattern->Row(y), size_t(pattern->Stride));
    b->MonoPattern = pattern->BitCount == 1;
    b->Pattern = std::move(copy);
    return b;
}

HBRUSH CreateBrushIndirect(const TLogBrush& lb) {
    // Only the null and hatched styles are kept. Every other style, pattern included, becomes a
    // solid brush of lbColor.
    switch (lb.lbStyle) {
    case BS_NULL:
        return NewBrush(BS_NULL, 0, 0);
    case BS_HATCHED:
        return CreateHatchBrush(lb.lbHatch, lb.lbColor);
    default:
        return CreateSolidBrush(lb.lbColor);
    }
}

HBRUSH GetSysColorBrush(int index) {
    static TGdiBrush* brushes[SysColorCount] = {};
    if (index < 0 || index >= SysColorCount) return nullptr;
    // The brush stores the system-colour reference (clSystemColor | index) rather than an RGB
    // value, and is cached as a stock object.
    if (!brushes[index]) brushes[index] = MakeStock(NewBrush(BS_SOLID, clSystemColor | index, 0));
    return brushes[index];
}

HFONT CreateFontIndirect(const TLogFont& lf) {
    auto* f = new TGdiFont;
    f->Log = lf;
    return f;
}

// Each GetObject overload returns the size written, or 0 when the handle is not live, is deleted,
// or is of another type.
int GetObject(HGDIOBJ obj, TLogPen& out) {
    if (GetObjectType(obj) != OBJ_PEN) return 0;
    out = static_cast<TGdiPen*>(obj)->Log;
    return int(sizeof(TLogPen));
}
int GetObject(HGDIOBJ obj, TLogBrush& out) {
    if (GetObjectType(obj) != OBJ_BRUSH) return 0;
    out = static_cast<TGdiBrush*>(obj)->Log;
    return int(sizeof(TLogBrush));
}
int GetObject(HGDIOBJ obj, TLogFont& out) {
    if (GetObjectType(obj) != OBJ_FONT) return 0;
    out = static_cast<TGdiFont*>(obj)->Log;
    return int(sizeof(TLogFont));
}
int GetObject(HGDIOBJ obj, TBitmapRecord& out) {
    if (GetObjectType(obj) != OBJ_BITMAP) return 0;
    auto* b = static_cast<TGdiBitmap*>(obj);
    // The pixel pointer is exposed only for DIB sections, and planes is always 1.
    out = {0, b->Width, b->Height, b->Stride, 1, Word(b->BitCount), b->DibSection ? b->Bits() : nullptr};
    return int(sizeof(TBitmapRecord));
}

// ---- palettes ------------------------------------------------------------------------------

HPALETTE CreatePalette(const TLogPalette& lp) {
    // Only version 0x300 with 1 to 1024 entries is accepted.
    if (lp.palVersion != 0x300 || lp.palPalEntry.empty() || lp.palPalEntry.size() > 1024) return nullptr;
    auto* p = new TGdiPalette;
    p->Entries = lp.palPalEntry;
    return p;
}

HPALETTE CreateHalftonePalette(HDC) {
    auto* p = new TGdiPalette;
    for (std::uint32_t w : HalftoneColors()) p->Entries.push_back({Byte(w >> 16), Byte(w >> 8), Byte(w), 0});
    return p;
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, TPaletteEntry* entries) {
    if (GetObjectType(pal) != OBJ_PAL) return 0;
    // With a null buffer this reports the palette's entry count instead of copying.
    if (!entries) return UINT(pal->Entries.size());
    UINT n = 0;
    for (; n < count && start + n < pal->Entries.size(); ++n) entries[n] = pal->Entries[start + n];
    return n;
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const TPaletteEntry* entries) {
    // Stock palettes cannot be edited, and writes stop at the palette's end.
    if (GetObjectType(pal) != OBJ_PAL || pal->Stock || !entries) return 0;
    UINT n = 0;
    for (; n < count && start + n < pal->Entries.size(); ++n) pal->Entries[start + n] = entries[n];
    return n;
}

BOOL ResizePalette(HPALETTE pal, UINT count) {
    if (GetObjectType(pal) != OBJ_PAL || pal->Stock || count == 0 || count > 1024) return false;
    // Growing appends default-constructed entries, and shrinking drops entries from the end.
    pal->Entries.resize(count);
    return true;
}

// The search uses squared RGB distance with no early exit, and ties keep the lower index. An
// invalid or empty palette yields 0xFFFFFFFF.
UINT GetNearestPaletteIndex(HPALETTE pal, TColorRef color) {
    if (GetObjectType(pal) != OBJ_PAL || pal->Entries.empty()) return 0xFFFFFFFFu;
    UINT best = 0;
    int bestDist = INT32_MAX;
    for (size_t i = 0; i < pal->Entries.size(); ++i) {
        const auto& e = pal->Entries[i];
        int dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color),
            db = e.peBlue - GetBValue(color);
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) bestDist = d, best = UINT(i);
    }
    return best;
}

} // namespace zrk
