// SPDX-License-Identifier: MIT
// The image data: inflating and unfiltering rows into the image in memory, and filtering and
// deflating them back into IDAT chunks.
#include "images/PngCrc.h"
#include "images/ZRKPNGObject.h"
#include "platform/core/Stream.h"

#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace zrk {

namespace {

struct Adam7Pass {
    int x0, y0, dx, dy;
};
constexpr Adam7Pass Adam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Adam7Pass NoInterlace = {0, 0, 1, 1};
constexpr Int64 InputBufferSize = 65535;

int Channels(int colorType) {
    switch (colorType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

inline int PassSize(int size, int start, int step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

inline Byte Paeth(int a, int b, int c) {
    // Written for conditional moves: the branches of the textbook form mispredict on photos.
    const int p = b - c, q = a - c;
    const int pa = std::abs(p), pb = std::abs(q), pc = std::abs(p + q);
    int best = a, dist = pa;
    if (pb < dist) best = b, dist = pb;
    if (pc < dist) best = c;
    return Byte(best);
}

// Paeth with the pixel size known at compile time, so the inner loop runs per pixel.
template <size_t Bpp> void UnfilterPaeth(Byte* row, const Byte* prior, size_t n) {
    for (size_t i = 0; i < Bpp && i < n; ++i) row[i] = Byte(row[i] + prior[i]);
    for (size_t i = Bpp; i + Bpp <= n; i += Bpp)
        for (size_t k = 0; k < Bpp; ++k)
            row[i + k] = Byte(row[i + k] + Paeth(row[i + k - Bpp], prior[i + k], prior[i + k - Bpp]));
}

template <size_t Bpp> void UnfilterAverage(Byte* row, const Byte* prior, size_t n) {
    for (size_t i = 0; i < Bpp && i < n; ++i) row[i] = Byte(row[i] + (prior[i] >> 1));
    for (size_t i = Bpp; i + Bpp <= n; i += Bpp)
        for (size_t k = 0; k < Bpp; ++k)
            row[i + k] = Byte(row[i + k] + ((row[i + k - Bpp] + prior[i + k]) >> 1));
}

#if defined(__SSE2__)
// Four-byte pixels, one pixel per step in the low lanes: the chain from pixel to pixel is
// the only serial part, and it is a few vector operations long.
inline __m128i Load4(const Byte* p) {
    int v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline void Store4(Byte* p, __m128i v) {
    const int x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

void UnfilterAverage4(Byte* row, const Byte* prior, size_t n) {
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (size_t i = 0; i + 4 <= n; i += 4) {
        const __m128i b = Load4(prior + i);
        // pavgb rounds up; the floor drops the carry where the two sums are odd.
        const __m128i avg = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(Load4(row + i), avg);
        Store4(row + i, a);
    }
}

void UnfilterPaeth4(Byte* row, const Byte* prior, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero; // 16-bit lanes
    auto abs16 = [zero](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    for (size_t i = 0; i + 4 <= n; i += 4) {
        const __m128i b = _mm_unpacklo_epi8(Load4(prior + i), zero);
        const __m128i x = _mm_unpacklo_epi8(Load4(row + i), zero);
        const __m128i pa = abs16(_mm_sub_epi16(b, c)), pb = abs16(_mm_sub_epi16(a, c));
        const __m128i pc = abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
        // a unless pb or pc is smaller than pa; then b unless pc is smaller than pb.
        const __m128i notA = _mm_cmplt_epi16(_mm_min_epi16(pb, pc), pa);
        const __m128i useC = _mm_cmplt_epi16(pc, pb);
        const __m128i bc = _mm_or_si128(_mm_andnot_si128(useC, b), _mm_and_si128(useC, c));
        const __m128i pred = _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bc));
        a = _mm_and_si128(_mm_add_epi16(x, pred), _mm_set1_epi16(0xFF));
        Store4(row + i, _mm_packus_epi16(a, a));
        c = b;
    }
}
#endif

// Whole rows of 8-bit colour: red, green, blue (and alpha) to blue, green, red and the
// alpha bytes, four pixels per byte shuffle where the processor has one.  Each returns the
// pixels done; the caller finishes the row.  The 16-byte loads and stores stay inside the
// rows: they stop six pixels before the end.
#if defined(__x86_64__)
__attribute__((target("ssse3"))) size_t SplitRgbaSsse3(const Byte* src, Byte* bgr, Byte* alpha, size_t n) {
    const __m128i toBgr = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m128i toAlpha = _mm_setr_epi8(3, 7, 11, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    size_t i = 0;
    for (; i + 6 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr + 3 * i), _mm_shuffle_epi8(v, toBgr));
        const int a = _mm_cvtsi128_si32(_mm_shuffle_epi8(v, toAlpha));
        std::memcpy(alpha + i, &a, 4);
    }
    return i;
}
__attribute__((target("ssse3"))) size_t SwapRgbSsse3(const Byte* src, Byte* bgr, size_t n) {
    const __m128i toBgr = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, -1, -1, -1, -1);
    size_t i = 0;
    for (; i + 6 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr + 3 * i), _mm_shuffle_epi8(v, toBgr));
    }
    return i;
}
const bool HasSsse3 =
    (__builtin_cpu_init(), __builtin_cpu_supports("ssse3")); // may run before other constructors
size_t SplitRgba(const Byte* src, Byte* bgr, Byte* alpha, size_t n) {
    return HasSsse3 ? SplitRgbaSsse3(src, bgr, alpha, n) : 0;
}
size_t SwapRgb(const Byte* src, Byte* bgr, size_t n) {
    return HasSsse3 ? SwapRgbSsse3(src, bgr, n) : 0;
}
#else
size_t SplitRgba(const Byte*, Byte*, Byte*, size_t) {
    return 0;
}
size_t SwapRgb(const Byte*, Byte*, size_t) {
    return 0;
}
#endif

void Unfilter(int type, Byte* row, const Byte* prior, size_t n, size_t bpp) {
    switch (type) {
    case 1:
        for (size_t i = bpp; i < n; ++i) row[i] = Byte(row[i] + row[i - bpp]);
        break;
    case 2:
        for (size_t i = 0; i < n; ++i) row[i] = Byte(row[i] + prior[i]);
        break;
    case 3:
        // Rows are whole pixels except for packed samples (bpp 1), which the generic loop covers.
        switch (bpp) {
        case 3:
            UnfilterAverage<3>(row, prior, n);
            break;
        case 4:
#if defined(__SSE2__)
            UnfilterAverage4(row, prior, n);
#else
            UnfilterAverage<4>(row, prior, n);
#endif
            break;
        case 6:
            UnfilterAverage<6>(row, prior, n);
            break;
        case 8:
            UnfilterAverage<8>(row, prior, n);
            break;
        default:
            for (size_t i = 0; i < bpp && i < n; ++i) row[i] = Byte(row[i] + (prior[i] >> 1));
            for (size_t i = bpp; i < n; ++i) row[i] = Byte(row[i] + ((row[i - bpp] + prior[i]) >> 1));
        }
        break;
    case 4:
        switch (bpp) {
        case 3:
            UnfilterPaeth<3>(row, prior, n);
            break;
        case 4:
#if defined(__SSE2__)
            UnfilterPaeth4(row, prior, n);
#else
            UnfilterPaeth<4>(row, prior, n);
#endif
            break;
        case 6:
            UnfilterPaeth<6>(row, prior, n);
            break;
        case 8:
            UnfilterPaeth<8>(row, prior, n);
            break;
        default:
            for (size_t i = 0; i < bpp && i < n; ++i) row[i] = Byte(row[i] + prior[i]);
            for (size_t i = bpp; i < n; ++i)
                row[i] = Byte(row[i] + Paeth(row[i - bpp], prior[i], prior[i - bpp]));
        }
        break;
    default:
        break; // 0, and unknown types leave the row as it is
    }
}

// --- Decoding -----------------------------------------------------------------------------

class Decoder {
public:
    Decoder(TZRKPNGObject& owner, TStream& stream, Int64 size)
        : FOwner(owner), FHeader(owner.Header()), FStream(stream),
          FMemory(dynamic_cast<TCustomMemoryStream*>(&stream)) {
        if (!FMemory) FIn.reset(new Byte[size_t(InputBufferSize)]);
        FEndPos = stream.Position() + size;
        // Raw inflate: the two header bytes are checked here and the Adler-32 trailer is
        // not, just as chunk CRCs are not.
        if (inflateInit2(&FZ, -15) != Z_OK) Fail(Z_MEM_ERROR);
        FZInit = true;
    }
    ~Decoder() {
        if (FZInit) inflateEnd(&FZ);
    }
    // False when the file ended before the image was complete.
    bool Run();
    // The whole image data inflated in one call when every IDAT chunk is in the stream in
    // full; false (stream untouched) when that cannot be done, and the streamed inflate
    // then gives the same result, errors and tolerance of a cut image included.
    bool RunWhole();

private:
    struct Segment {
        Int64 Pos, Size; // data of one IDAT chunk in the stream
    };
    bool GatherSegments(std::vector<Segment>& segments);
    void PrepareRows();
    Int64 RawSize() const;
    [[noreturn]] void Fail(int code) {
        FOwner.RaiseError<EZRKPNGZLIBError>(PngMsg::ZLIBError + ZlibErrorText(code));
    }
    bool NextChunk();
    bool FillInput();
    // Inflates n bytes; returns how many arrived (fewer when the file ends).
    size_t ReadBytes(Byte* dst, size_t n);
    bool ReadZlibHeader();
    void StoreRow(const Byte* src, int y, const Adam7Pass& pass, int pw);

    TZRKPNGObject& FOwner;
    TZRKPNGChunkIHDR& FHeader;
    TStream& FStream;
    TCustomMemoryStream* FMemory; // read in place instead of copying
    std::unique_ptr<Byte[]> FIn;
    z_stream FZ{};
    bool FZInit = false;
    Int64 FEndPos;
    bool FIdentity = true; // the gamma table changes nothing
    bool FHeaderRead = false;
    int FBitsPerPixel = 0;
    size_t FOffset = 1;
};

// Moves to the next chunk when the current one is used up: it must be image data too.
bool Decoder::NextChunk() {
    FStream.SetPosition(FEndPos);
    Byte head[12];
    if (FStream.Read(head, 12) != 12) return false;
    if (std::memcmp(head + 8, "IDAT", 4) != 0)
        FOwner.RaiseError<EZRKPNGMissingMultipleIDAT>(PngMsg::MissingMultipleIDAT);
    Cardinal len = PngReadBE32(head + 4);
    if (len > 0x7FFFFFFFu) FOwner.RaiseError<EZRKPNGUnexpectedEnd>(PngMsg::UnexpectedEnd);
    FEndPos = FStream.Position() + len;
    return true;
}

bool Decoder::FillInput() {
    for (;;) {
        Int64 pos = FStream.Position();
        if (pos < FEndPos) {
            Int64 want = std::min(InputBufferSize, FEndPos - pos);
            Int64 got;
            if (FMemory) {
                got = std::max<Int64>(0, std::min(want, FMemory->Size() - pos));
                FZ.next_in = static_cast<Byte*>(FMemory->Memory()) + pos;
                FMemory->Seek(got, TSeekOrigin::soCurrent);
            } else {
                got = FStream.Read(FIn.get(), want);
                FZ.next_in = FIn.get();
            }
            if (got <= 0) return false;
            FZ.avail_in = uInt(got);
            return true;
        }
        if (!NextChunk()) return false;
    }
}

bool Decoder::ReadZlibHeader() {
    Byte head[2];
    for (Byte& b : head) {
        if (FZ.avail_in == 0 && !FillInput()) return false;
        b = *FZ.next_in++;
        --FZ.avail_in;
    }
    if ((head[0] & 0x0F) != Z_DEFLATED || (head[0] >> 4) > 7 || (head[0] * 256 + head[1]) % 31 != 0)
        Fail(Z_DATA_ERROR);
    if (head[1] & 0x20) Fail(Z_NEED_DICT); // a preset dictionary cannot be given
    FHeaderRead = true;
    return true;
}

size_t Decoder::ReadBytes(Byte* dst, size_t n) {
    FZ.next_out = dst;
    FZ.avail_out = uInt(n);
    while (FZ.avail_out > 0) {
        if (!FHeaderRead && !ReadZlibHeader()) break;
        if (FZ.avail_in == 0 && !FillInput()) break;
        int ret = inflate(&FZ, Z_NO_FLUSH);
        if (ret == Z_STREAM_END) {
            if (FZ.avail_out == 0) break;
            // Rows are still missing: they can only come from a further image data chunk.
            FZ.avail_in = 0;
            if (!NextChunk()) break;
            if (inflateReset(&FZ) != Z_OK) Fail(Z_STREAM_ERROR);
            FHeaderRead = false;
            continue;
        }
        if (ret == Z_BUF_ERROR && FZ.avail_in == 0) continue;
        if (ret != Z_OK) Fail(ret);
    }
    return n - FZ.avail_out;
}

void Decoder::StoreRow(const Byte* src, int y, const Adam7Pass& pass, int pw) {
    const auto& h = FHeader.IHDRData;
    const int depth = h.BitDepth;
    Byte* dst = FHeader.Scanline(y);
    Byte* alpha = FHeader.AlphaScanline(y);
    const Byte* g = FOwner.GammaTable;
    const bool whole = pass.dx == 1;
    int x = pass.x0;
    const int dx = pass.dx;
    switch (h.ColorType) {
    case 0:
    case 3:
        if (depth == 16) {
            for (int i = 0; i < pw; ++i, x += dx) dst[x] = src[2 * i];
        } else if (whole && depth != 2) {
            std::memcpy(dst, src, (size_t(pw) * depth + 7) / 8);
        } else {
            const int b = TZRKPNGChunkIHDR::MemoryBitsPerPixel(h.ColorType, depth);
            const int widen = depth == 2 && h.ColorType == 0 ? 5 : 1; // keeps 2-bit grey levels exact
            for (int i = 0; i < pw; ++i, x += dx)
                TZRKPNGObject::SetPackedValue(dst, x, b, TZRKPNGObject::PackedValue(src, i, depth) * widen);
        }
        break;
    case 2:
        if (depth == 8 && FIdentity) {
            if (whole) {
                const int done = int(SwapRgb(src, dst, size_t(pw)));
                src += 3 * done, x += done;
                for (int i = done; i < pw; ++i, ++x, src += 3) {
                    Byte* d = dst + 3 * x;
                    d[0] = src[2], d[1] = src[1], d[2] = src[0];
                }
                break;
            }
            for (int i = 0; i < pw; ++i, x += dx, src += 3) {
                Byte* d = dst + 3 * x;
                d[0] = src[2], d[1] = src[1], d[2] = src[0];
            }
        } else if (depth == 8) {
            for (int i = 0; i < pw; ++i, x += dx, src += 3) {
                Byte* d = dst + 3 * x;
                d[0] = g[src[2]], d[1] = g[src[1]], d[2] = g[src[0]];
            }
        } else {
            for (int i = 0; i < pw; ++i, x += dx, src += 6) {
                Byte* d = dst + 3 * x;
                d[0] = g[src[4]], d[1] = g[src[2]], d[2] = g[src[0]];
            }
        }
        break;
    case 4: {
        const int step = depth / 4; // bytes per pixel
        const int a = depth / 8;    // offset of the alpha sample: 1 or 2
        for (int i = 0; i < pw; ++i, x += dx, src += step) {
            dst[x] = src[0];
            alpha[x] = src[a];
        }
        break;
    }
    case 6:
        if (depth == 8 && FIdentity) {
            if (whole) {
                const int done = int(SplitRgba(src, dst, alpha, size_t(pw)));
                src += 4 * done, x += done;
                for (int i = done; i < pw; ++i, ++x, src += 4) {
                    Byte* d = dst + 3 * x;
                    d[0] = src[2], d[1] = src[1], d[2] = src[0];
                    alpha[x] = src[3];
                }
                break;
            }
            for (int i = 0; i < pw; ++i, x += dx, src += 4) {
                Byte* d = dst + 3 * x;
                d[0] = src[2], d[1] = src[1], d[2] = src[0];
                alpha[x] = src[3];
            }
        } else if (depth == 8) {
            for (int i = 0; i < pw; ++i, x += dx, src += 4) {
                Byte* d = dst + 3 * x;
                d[0] = g[src[2]], d[1] = g[src[1]], d[2] = g[src[0]];
                alpha[x] = src[3];
            }
        } else {
            for (int i = 0; i < pw; ++i, x += dx, src += 8) {
                Byte* d = dst + 3 * x;
                d[0] = g[src[4]], d[1] = g[src[2]], d[2] = g[src[0]];
                alpha[x] = src[6];
            }
        }
        break;
    default:
        break;
    }
}

void Decoder::PrepareRows() {
    auto& h = FHeader.IHDRData;
    FIdentity = true;
    for (int i = 0; i < 256; ++i) FIdentity = FIdentity && FOwner.GammaTable[i] == i;
    if (h.ColorType == 0 || h.ColorType == 4) {
        if (FHeader.HasPalette) FHeader.Palette = PngGreyRamp(FOwner.GammaTable, 1 << FHeader.BitsPerPixel());
    }
    FBitsPerPixel = Channels(h.ColorType) * h.BitDepth;
    FOffset = size_t(std::max(1, FBitsPerPixel / 8));
}

// Bytes of filtered rows (filter bytes included) over all passes.
Int64 Decoder::RawSize() const {
    const auto& h = FHeader.IHDRData;
    const bool adam7 = h.InterlaceMethod == 1;
    Int64 total = 0;
    for (int p = 0; p < (adam7 ? 7 : 1); ++p) {
        const Adam7Pass& pass = adam7 ? Adam7[p] : NoInterlace;
        const int pw = PassSize(int(h.Width), pass.x0, pass.dx);
        const int ph = PassSize(int(h.Height), pass.y0, pass.dy);
        if (pw == 0 || ph == 0) continue;
        total += Int64(ph) * Int64((Int64(pw) * FBitsPerPixel + 7) / 8 + 1);
    }
    return total;
}

// The data of this and every following complete IDAT chunk; false when this one is cut.
bool Decoder::GatherSegments(std::vector<Segment>& segments) {
    const Int64 size = FStream.Size();
    Int64 pos = FStream.Position(), len = FEndPos - pos;
    Byte head[8];
    while (pos + len + 4 <= size) {
        segments.push_back({pos, len});
        const Int64 next = pos + len + 4;
        if (next + 8 > size) break;
        if (FMemory) {
            std::memcpy(head, static_cast<const Byte*>(FMemory->Memory()) + next, 8);
        } else {
            FStream.SetPosition(next);
            if (FStream.Read(head, 8) != 8) break;
        }
        const Cardinal n = PngReadBE32(head);
        if (std::memcmp(head + 4, "IDAT", 4) != 0 || n > 0x7FFFFFFFu) break;
        pos = next + 8;
        len = Int64(n);
    }
    return !segments.empty();
}

bool Decoder::RunWhole() {
    const Int64 start = FStream.Position();
    if (start < 0 || FStream.Size() < 0) return false;
    std::vector<Segment> segments;
    if (!GatherSegments(segments)) {
        FStream.SetPosition(start);
        return false;
    }
    PrepareRows();
    const Int64 raw = RawSize();
    Int64 inSize = 0;
    for (const Segment& sg : segments) inSize += sg.Size;
    // The filtered rows are held whole, about the image's size again, so images above
    // 256 MB of rows keep to the streamed path and its few row buffers.  Deflate cannot
    // expand data more than about 1032 times: less input than that is cut short or corrupt,
    // and the streamed path keeps what it can without a buffer of the full size.
    if (raw <= 0 || raw > (Int64(1) << 28) || raw / 1032 > inSize) {
        FStream.SetPosition(start);
        return false;
    }
    // The compressed data read in place when one chunk in memory holds them, else gathered.
    std::vector<Byte> gathered;
    const Byte* in;
    if (FMemory && segments.size() == 1) {
        in = static_cast<const Byte*>(FMemory->Memory()) + segments[0].Pos;
    } else {
        try {
            gathered.resize(size_t(inSize));
        } catch (const std::bad_alloc&) {
            FStream.SetPosition(start);
            return false;
        }
        Byte* dst = gathered.data();
        for (const Segment& sg : segments) {
            if (FMemory) {
                std::memcpy(dst, static_cast<const Byte*>(FMemory->Memory()) + sg.Pos, size_t(sg.Size));
            } else {
                FStream.SetPosition(sg.Pos);
                if (FStream.Read(dst, sg.Size) != sg.Size) {
                    FStream.SetPosition(start);
                    return false;
                }
            }
            dst += sg.Size;
        }
        in = gathered.data();
    }
    TZRKPNGBuffer rows;
    try {
        rows = AllocPngBuffer(UInt64(raw));
    } catch (const EZRKPNGOutMemory&) {
        FStream.SetPosition(start);
        return false;
    }
    struct Inflater {
        libdeflate_decompressor* D = libdeflate_alloc_decompressor();
        ~Inflater() { libdeflate_free_decompressor(D); }
    };
    thread_local Inflater inflater;
    size_t used = 0;
    if (!inflater.D || libdeflate_zlib_decompress_ex(inflater.D, in, size_t(inSize), rows.get(), size_t(raw),
                                                     &used, nullptr) != LIBDEFLATE_SUCCESS) {
        FStream.SetPosition(start);
        return false;
    }
    gathered = {};

    const auto& h = FHeader.IHDRData;
    const bool adam7 = h.InterlaceMethod == 1;
    const size_t maxRow = (size_t(h.Width) * FBitsPerPixel + 7) / 8;
    std::vector<Byte> zero(maxRow, 0);
    // Rows already stored go back to the system a megabyte at a time while the image fills
    // up, so that the two together stay about one image in size.
    constexpr size_t ReleaseStep = size_t(1) << 20;
    size_t released = 0;
    Byte* row = rows.get();
    for (int p = 0; p < (adam7 ? 7 : 1); ++p) {
        const Adam7Pass& pass = adam7 ? Adam7[p] : NoInterlace;
        const int pw = PassSize(int(h.Width), pass.x0, pass.dx);
        const int ph = PassSize(int(h.Height), pass.y0, pass.dy);
        if (pw == 0 || ph == 0) continue;
        const size_t rb = (size_t(pw) * FBitsPerPixel + 7) / 8;
        const Byte* prior = zero.data();
        for (int r = 0; r < ph; ++r, row += rb + 1) {
            Unfilter(row[0], row + 1, prior, rb, FOffset);
            StoreRow(row + 1, pass.y0 + r * pass.dy, pass, pw);
            prior = row + 1;
            // Everything before the prior row is done with.
            const size_t done = size_t(row - rows.get());
            if (done - released >= ReleaseStep) {
                ReleasePngBufferPages(rows.get(), released, done);
                released = done;
            }
        }
    }
    // Behind the CRC of the chunk that held the last byte the inflate used.
    Int64 seen = 0;
    for (const Segment& sg : segments) {
        seen += sg.Size;
        if (Int64(used) <= seen || &sg == &segments.back()) {
            FEndPos = sg.Pos + sg.Size;
            break;
        }
    }
    FStream.SetPosition(FEndPos + 4);
    return true;
}

bool Decoder::Run() {
    auto& h = FHeader.IHDRData;
    PrepareRows();
    const int bitsPerPixel = FBitsPerPixel;
    const size_t offset = FOffset;
    const size_t maxRow = (size_t(h.Width) * bitsPerPixel + 7) / 8;
    // Rows are inflated several at a time (up to about 64 KB) so that zlib can use its fast
    // loop on small images too; slot 0 holds the prior row of the batch's first row.
    const size_t stride = maxRow + 1;
    const size_t batch = std::max<size_t>(1, std::min<size_t>(h.Height, 65536 / stride));
    std::unique_ptr<Byte[]> rows(new Byte[stride * (batch + 1)]);

    const bool adam7 = h.InterlaceMethod == 1;
    const int passes = adam7 ? 7 : 1;
    for (int p = 0; p < passes; ++p) {
        const Adam7Pass& pass = adam7 ? Adam7[p] : NoInterlace;
        const int pw = PassSize(int(h.Width), pass.x0, pass.dx);
        const int ph = PassSize(int(h.Height), pass.y0, pass.dy);
        if (pw == 0 || ph == 0) continue;
        const size_t rb = (size_t(pw) * bitsPerPixel + 7) / 8;
        std::memset(rows.get(), 0, rb + 1);
        for (int r = 0; r < ph;) {
            const size_t k = std::min(batch, size_t(ph - r));
            const size_t got = ReadBytes(rows.get() + rb + 1, k * (rb + 1));
            const size_t complete = got / (rb + 1);
            for (size_t j = 0; j < complete; ++j, ++r) {
                Byte* row = rows.get() + (j + 1) * (rb + 1);
                Unfilter(row[0], row + 1, row - rb, rb, offset);
                StoreRow(row + 1, pass.y0 + r * pass.dy, pass, pw);
            }
            if (complete < k) return false; // the file ended inside the image
            std::memcpy(rows.get(), rows.get() + k * (rb + 1), rb + 1);
        }
    }
    // Behind the CRC of the chunk that held the end of the data.
    if (FStream.Size() < FEndPos + 4) return false;
    FStream.SetPosition(FEndPos + 4);
    return true;
}

// --- Encoding -----------------------------------------------------------------------------

class Encoder {
public:
    Encoder(TZRKPNGObject& owner, TStream& stream)
        : FOwner(owner), FHeader(owner.Header()), FStream(stream), FOut(size_t(owner.MaxIdatSize()) + 12) {
        int ret = deflateInit(&FZ, owner.CompressionLevel());
        if (ret != Z_OK) Fail(ret);
        FZInit = true;
        FZ.next_out = FOut.data() + 8;
        FZ.avail_out = uInt(owner.MaxIdatSize());
    }
    ~Encoder() {
        if (FZInit) deflateEnd(&FZ);
    }
    void Run();

private:
    [[noreturn]] void Fail(int code) {
        FOwner.RaiseError<EZRKPNGZLIBError>(PngMsg::ZLIBCompressError + ZlibErrorText(code));
    }
    void Feed(const Byte* data, size_t n, int flush);
    void FlushChunk();
    void LoadRow(Byte* dst, int y, const Adam7Pass& pass, int pw);
    int ChooseFilter(size_t rowBytes, size_t offset);

    TZRKPNGObject& FOwner;
    TZRKPNGChunkIHDR& FHeader;
    TStream& FStream;
    std::vector<Byte> FOut; // length and type, MaxIdatSize data bytes, CRC
    z_stream FZ{};
    bool FZInit = false;
    Byte* FBuf[6] = {};
};

void Encoder::FlushChunk() {
    const size_t n = size_t(FOwner.MaxIdatSize()) - FZ.avail_out;
    if (n == 0) return;
    Byte* p = FOut.data();
    PngWriteBE32(p, Cardinal(n));
    std::memcpy(p + 4, "IDAT", 4);
    PngWriteBE32(p + 8 + n, PngUpdateCrc(0, p + 4, n + 4));
    FStream.WriteBuffer(p, Int64(n + 12));
    FZ.next_out = p + 8;
    FZ.avail_out = uInt(FOwner.MaxIdatSize());
}

void Encoder::Feed(const Byte* data, size_t n, int flush) {
    FZ.next_in = const_cast<Byte*>(data);
    FZ.avail_in = uInt(n);
    for (;;) {
        int ret = deflate(&FZ, flush);
        if (ret == Z_STREAM_ERROR) Fail(ret);
        if (FZ.avail_out == 0) {
            FlushChunk();
            continue;
        }
        if (flush == Z_FINISH ? ret == Z_STREAM_END : FZ.avail_in == 0) break;
        if (ret == Z_BUF_ERROR) Fail(ret);
    }
}

void Encoder::LoadRow(Byte* dst, int y, const Adam7Pass& pass, int pw) {
    const auto& h = FHeader.IHDRData;
    const int depth = h.BitDepth == 2 ? 4 : h.BitDepth;
    const Byte* src = FHeader.Scanline(y);
    const Byte* alpha = FHeader.AlphaScanline(y);
    const Byte* inv = FOwner.InverseGamma;
    int x = pass.x0;
    const int dx = pass.dx;
    switch (h.ColorType) {
    case 0:
    case 3:
        if (depth == 16) {
            for (int i = 0; i < pw; ++i, x += dx) dst[2 * i] = dst[2 * i + 1] = src[x];
        } else if (dx == 1) {
            std::memcpy(dst, src, (size_t(pw) * depth + 7) / 8);
        } else {
            std::memset(dst, 0, (size_t(pw) * depth + 7) / 8);
            for (int i = 0; i < pw; ++i, x += dx)
                TZRKPNGObject::SetPackedValue(dst, i, depth, TZRKPNGObject::PackedValue(src, x, depth));
        }
        break;
    case 2:
    case 6: {
        const bool a = h.ColorType == 6;
        for (int i = 0; i < pw; ++i, x += dx) {
            const Byte* s = src + 3 * x;
            Byte r = inv[s[2]], g = inv[s[1]], b = inv[s[0]];
            if (depth == 8) {
                dst[0] = r, dst[1] = g, dst[2] = b;
                dst += 3;
                if (a) *dst++ = alpha[x];
            } else {
                dst[0] = dst[1] = r, dst[2] = dst[3] = g, dst[4] = dst[5] = b;
                dst += 6;
                if (a) dst[0] = dst[1] = alpha[x], dst += 2;
            }
        }
        break;
    }
    case 4:
        for (int i = 0; i < pw; ++i, x += dx) {
            if (depth == 8) {
                dst[0] = src[x], dst[1] = alpha[x];
                dst += 2;
            } else {
                dst[0] = dst[1] = src[x], dst[2] = dst[3] = alpha[x];
                dst += 4;
            }
        }
        break;
    default:
        break;
    }
}

int Encoder::ChooseFilter(size_t n, size_t bpp) {
    const TFilters filters = FOwner.Filters();
    Byte* raw = FBuf[0] + 1;
    Byte* prior = FBuf[5] + 1;
    if (filters & FilterSet(pfSub)) {
        Byte* f = FBuf[1] + 1;
        for (size_t i = 0; i < n; ++i) f[i] = Byte(raw[i] - (i >= bpp ? raw[i - bpp] : 0));
    }
    if (filters & FilterSet(pfUp)) {
        Byte* f = FBuf[2] + 1;
        for (size_t i = 0; i < n; ++i) f[i] = Byte(raw[i] - prior[i]);
    }
    if (filters & FilterSet(pfAverage)) {
        Byte* f = FBuf[3] + 1;
        for (size_t i = 0; i < n; ++i)
            f[i] = Byte(raw[i] - (((i >= bpp ? raw[i - bpp] : 0) + prior[i]) >> 1));
    }
    if (filters & FilterSet(pfPaeth)) {
        Byte* f = FBuf[4] + 1;
        for (size_t i = 0; i < n; ++i)
            f[i] = Byte(raw[i] - Paeth(i >= bpp ? raw[i - bpp] : 0, prior[i], i >= bpp ? prior[i - bpp] : 0));
    }
    if (filters == 0 || filters == FilterSet(pfNone)) return 0;
    int best = 0;
    size_t bestScore = 0;
    for (int t = 0; t <= 4; ++t) {
        if (!(filters & (1 << t))) continue;
        if (filters == (1 << t)) return t;
        const Byte* f = FBuf[t] + 1;
        size_t score = 0;
        for (size_t k = 2; k < n; ++k) score += f[k] == f[k - 1] || f[k] == f[k - 2];
        if (score > bestScore) best = t, bestScore = score;
    }
    return best;
}

void Encoder::Run() {
    const auto& h = FHeader.IHDRData;
    const int depth = h.BitDepth == 2 ? 4 : h.BitDepth;
    const int bitsPerPixel = Channels(h.ColorType) * depth;
    const size_t offset = std::max(1, bitsPerPixel / 8);
    const size_t maxRow = (size_t(h.Width) * bitsPerPixel + 7) / 8;
    // 0 the unfiltered row, 1..4 the filter results, 5 the prior row.
    std::vector<Byte> buffers(6 * (maxRow + 1), 0);
    for (int i = 0; i < 6; ++i) FBuf[i] = buffers.data() + i * (maxRow + 1);
    const bool adam7 = FOwner.InterlaceMethod() == imAdam7;
    for (int p = 0; p < (adam7 ? 7 : 1); ++p) {
        const Adam7Pass& pass = adam7 ? Adam7[p] : NoInterlace;
        const int pw = PassSize(int(h.Width), pass.x0, pass.dx);
        const int ph = PassSize(int(h.Height), pass.y0, pass.dy);
        if (pw == 0 || ph == 0) continue;
        const size_t rowBytes = (size_t(pw) * bitsPerPixel + 7) / 8;
        std::memset(FBuf[5], 0, rowBytes + 1);
        for (int r = 0; r < ph; ++r) {
            LoadRow(FBuf[0] + 1, pass.y0 + r * pass.dy, pass, pw);
            const int t = ChooseFilter(rowBytes, offset);
            Byte* out = FBuf[t];
            out[0] = Byte(t);
            Feed(out, rowBytes + 1, Z_NO_FLUSH);
            std::swap(FBuf[0], FBuf[5]); // this row is the prior of the next
        }
    }
    Feed(nullptr, 0, Z_FINISH);
    FlushChunk();
}

} // namespace

bool TZRKPNGChunkIDAT::LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) {
    FName = name;
    {
        Decoder whole(*FOwner, stream, size);
        if (whole.RunWhole()) return true;
    }
    Decoder decoder(*FOwner, stream, size);
    return decoder.Run();
}

bool TZRKPNGChunkIDAT::SaveToStream(TStream& stream) {
    Encoder encoder(*FOwner, stream);
    encoder.Run();
    return true;
}

} // namespace zrk
