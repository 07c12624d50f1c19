// SPDX-License-Identifier: MIT
// Decoding and encoding against libpng, libspng and stb_image, and zlib's inflate alone on
// the same image data as the floor.
#include "images/ZRKPNGObject.h"
#include "platform/core/Stream.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <libdeflate.h>
#include <png.h>
#include <spng.h>
#include <stb_image.h>
#include <zlib.h>

using namespace zrk;

namespace {

// --- libpng ---------------------------------------------------------------------------------

struct MemReader {
    // Points at the caller's file bytes, which must outlive the reader.
    const std::string* bytes;
    // Offset of the next byte that will be handed to libpng.
    size_t pos;
};

void ReadFn(png_structp png, png_bytep data, png_size_t n) {
    auto* r = static_cast<MemReader*>(png_get_io_ptr(png));
    // A read past the end raises a libpng error, which jumps back to the setjmp in LibpngDecode
    // instead of returning.
    if (r->pos + n > r->bytes->size()) png_error(png, "eof");
    std::memcpy(data, r->bytes->data() + r->pos, n);
    r->pos += n;
}

// Appends each block libpng emits to the std::string given as the I/O pointer, so the whole file
// builds up in memory.
void WriteFn(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}

// Rows as stored (no transforms), like the others' native formats.
bool LibpngDecode(const std::string& bytes, std::vector<uint8_t>& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemReader r{&bytes, 0};
    std::vector<png_bytep> rows;
    // libpng reports errors by jumping here; the structs are freed and false is returned, with out
    // left at whatever size it had reached.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &r, ReadFn);
    png_read_info(png, info);
    // Lets png_read_image deinterlace Adam7 files so every row comes out complete; no other
    // transform is requested, so rows keep the file's bit depth and color type.
    png_set_interlace_handling(png);
    // Applies the interlace setting to info so that the row bytes read next match what
    // png_read_image writes.
    png_read_update_info(png, info);
    const size_t rb = png_get_rowbytes(png, info), h = png_get_image_height(png, info);
    out.resize(rb * h);
    // Row pointers into one contiguous buffer, rb bytes apart, so out holds the image top to
    // bottom.
    for (size_t y = 0; y < h; ++y) rows.push_back(out.data() + rb * y);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Writes 8-bit, non-interlaced rows of w * channels bytes from pixels; returns an empty string if
// libpng raises an error.
std::string LibpngEncode(const uint8_t* pixels, int w, int h, int colorType, int channels, int level,
                         int filters, const std::vector<png_color>& palette = {}) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteFn, nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A palette is written only when one is passed, as the palette color type requires.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_set_compression_level(png, level);
    // filters is a libpng filter mask; when it holds more than one filter, libpng picks among them
    // row by row.
    png_set_filter(png, 0, filters);
    png_write_info(png, info);
    // Rows are read from a tightly packed buffer with no gap between them.
    for (int y = 0; y < h; ++y) png_write_row(png, pixels + size_t(y) * size_t(w) * size_t(channels));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// --- Test images ----------------------------------------------------------------------------

struct Image {
    int W, H;
    std::vector<uint8_t> Pixels; // RGBA or palette indexes
    std::string File;            // as libpng writes it at level 6 with its adaptive filters
    std::string Idat;            // the zlib stream alone
    size_t Raw;                  // bytes of filtered rows
};

std::string IdatOf(const std::string& file) {
    std::string z;
    // Starts after the 8-byte signature and walks chunk by chunk; each chunk costs 12 bytes of
    // length, type and CRC plus its data. Stops when fewer than 12 bytes remain.
    for (size_t pos = 8; pos + 12 <= file.size();) {
        // Chunk length, read as a big-endian 32-bit number.
        uint32_t len = uint32_t(uint8_t(file[pos])) << 24 | uint32_t(uint8_t(file[pos + 1])) << 16 |
                       uint32_t(uint8_t(file[pos + 2])) << 8 | uint8_t(file[pos + 3]);
        // The data of every IDAT chunk is joined in file order, which gives back the single zlib
        // stream they were split from.
        if (file.compare(pos + 4, 4, "IDAT") == 0) z += file.substr(pos + 8, len);
        pos += 12 + len;
    }
    return z;
}

const Image& Photo() {
    static const Image img = [] {
        // Built once, on the first call, by this lambda, including the libpng encode; later
        // callers share the result.
        Image im{2048, 2048, {}, {}, {}, 0};
        im.Pixels.resize(size_t(im.W) * size_t(im.H) * 4);
        uint32_t seed = 1;
        for (int y = 0; y < im.H; ++y)
            for (int x = 0; x < im.W; ++x) {
                uint8_t* p = &im.Pixels[(size_t(y) * size_t(im.W) + size_t(x)) * 4];
                // A linear congruential step; the top four bits, shifted down by 8, give noise
                // from -8 to 7.
                seed = seed * 1664525u + 1013904223u;
                const int noise = int(seed >> 28) - 8;
                const double s = std::sin(x / 97.0) * std::cos(y / 61.0), t = std::sin((x + y) / 143.0);
                p[0] = uint8_t(std::clamp(int(128 + 90 * s + noise), 0, 255));
                p[1] = uint8_t(std::clamp(int(120 + 70 * t + noise / 2), 0, 255));
                p[2] = uint8_t(std::clamp(int(100 + 60 * s * t + noise), 0, 255));
                // Alpha is opaque up to x = 1799, then falls by one per column, down to 8 at x =
                // 2047.
                p[3] = uint8_t(x < 1800 ? 255 : 255 - (x - 1800));
            }
        // The reference file that every decoder and encoder benchmark starts from: libpng at level
        // 6 with all filters.
        im.File = LibpngEncode(im.Pixels.data(), im.W, im.H, PNG_COLOR_TYPE_RGBA, 4, 6, PNG_ALL_FILTERS);
        im.Idat = IdatOf(im.File);
        // One filter byte per row ahead of the pixel bytes: 2048 * (2048 * 4 + 1) = 16,779,264
        // bytes.
        im.Raw = size_t(im.H) * (size_t(im.W) * 4 + 1);
        return im;
    }();
    return img;
}

std::vector<png_color> BenchPalette() {
    std::vector<png_color> pal(256);
    // The third entry wraps at 256; for example, i = 40 gives 280 - 256 = 24.
    for (int i = 0; i < 256; ++i) pal[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    return pal;
}

const Image& PaletteImage() {
    static const Image img = [] {
        Image im{1024, 1024, {}, {}, {}, 0};
        im.Pixels.resize(size_t(im.W) * size_t(im.H));
        uint32_t seed = 7;
        for (int y = 0; y < im.H; ++y)
            for (int x = 0; x < im.W; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // Flat regions with some dithering, as palette images usually are.
                int v = ((x / 64) * 16 + (y / 64) * 3) & 0xFF;
                // The top three bits are zero one time in eight, which nudges that pixel to the
                // next index.
                if ((seed >> 29) == 0) v = (v + 1) & 0xFF;
                // The index changes every 64 pixels across and down; for example, x = 100, y = 200
                // gives 1 * 16 + 3 * 3 = 25 before dithering.
                im.Pixels[size_t(y) * size_t(im.W) + size_t(x)] = uint8_t(v);
            }
        im.File = LibpngEncode(im.Pixels.data(), im.W, im.H, PNG_COLOR_TYPE_PALETTE, 1, 6, PNG_ALL_FILTERS,
                               BenchPalette());
        im.Idat = IdatOf(im.File);
        // One index byte per pixel plus a filter byte per row: 1024 * 1025 = 1,049,600 bytes.
        im.Raw = size_t(im.H) * (size_t(im.W) + 1);
        return im;
    }();
    return img;
}

const std::vector<std::string>& Suite() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        std::vector<std::filesystem::path> paths;
        // Takes the .png files in the suite directory whose names do not start with 'x'.
        for (auto& e : std::filesystem::directory_iterator(ZRK_PNGSUITE_DIR))
            if (e.path().extension() == ".png" && e.path().filename().string()[0] != 'x')
                paths.push_back(e.path());
        // Sorted so every run decodes the files in the same order.
        std::sort(paths.begin(), paths.end());
        for (auto& p : paths) {
            std::ifstream in(p, std::ios::binary);
            v.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return v;
    }();
    return files;
}

// --- Decoders ---------------------------------------------------------------------------------

void Ours(const std::string& f) {
    TZRKPNGObject png;
    // Reads straight from the string's bytes instead of a copy.
    TPointerStream s(f.data(), Int64(f.size()));
    png.LoadFromStream(s);
    // Reading the first row keeps the decode from being optimised away.
    benchmark::DoNotOptimize(png.Scanline(0));
}

void Libpng(const std::string& f) {
    std::vector<uint8_t> out;
    LibpngDecode(f, out);
    benchmark::DoNotOptimize(out.data());
}

void Spng(const std::string& f) {
    spng_ctx* ctx = spng_ctx_new(0);
    // SPNG_CRC_USE for both critical and ancillary chunks, so a CRC mismatch does not stop the
    // decode.
    spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_png_buffer(ctx, f.data(), f.size());
    size_t n = 0;
    // Decodes only when spng can report the output size; SPNG_FMT_PNG keeps the file's own pixel
    // format, like the untransformed libpng rows.
    if (spng_decoded_image_size(ctx, SPNG_FMT_PNG, &n) == 0) {
        std::vector<uint8_t> out(n);
        spng_decode_image(ctx, out.data(), n, SPNG_FMT_PNG, 0);
        benchmark::DoNotOptimize(out.data());
    }
    spng_ctx_free(ctx);
}

void Stb(const std::string& f) {
    int w, h, c;
    stbi_uc* p =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(f.data()), int(f.size()), &w, &h, &c, 0);
    // The final 0 asks stb for the file's own number of components.
    benchmark::DoNotOptimize(p);
    stbi_image_free(p);
}

// The images are made before the timed loops.
template <void (*Decode)(const std::string&)> void BM_DecodePhoto(benchmark::State& st) {
    // Each iteration decodes the whole file.
    const std::string& file = Photo().File;
    for (auto _ : st) Decode(file);
}
template <void (*Decode)(const std::string&)> void BM_DecodePalette(benchmark::State& st) {
    const std::string& file = PaletteImage().File;
    for (auto _ : st) Decode(file);
}
template <void (*Decode)(const std::string&)> void BM_DecodeSuite(benchmark::State& st) {
    const auto& files = Suite();
    // One iteration decodes every suite file once, so the time is per full pass over the suite.
    for (auto _ : st)
        for (const auto& f : files) Decode(f);
}

void InflateOnly(const Image& im, benchmark::State& st) {
    // Allocated once, outside the loop, unlike in the libdeflate case below.
    std::vector<uint8_t> out(im.Raw);
    for (auto _ : st) {
        // Reset each time because uncompress overwrites n with the decoded length.
        uLongf n = uLongf(out.size());
        uncompress(out.data(), &n, reinterpret_cast<const Bytef*>(im.Idat.data()), uLong(im.Idat.size()));
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_DecodePhoto_InflateOnly(benchmark::State& st) {
    InflateOnly(Photo(), st);
}
// libdeflate's whole-buffer inflate of the same data, the output buffer made anew each time.
void BM_DecodePhoto_LibdeflateOnly(benchmark::State& st) {
    const Image& im = Photo();
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : st) {
        std::unique_ptr<uint8_t[]> out(new uint8_t[im.Raw]);
        libdeflate_zlib_decompress(d, im.Idat.data(), im.Idat.size(), out.get(), im.Raw, nullptr);
        benchmark::DoNotOptimize(out.get());
    }
    libdeflate_free_decompressor(d);
}
void BM_DecodePalette_InflateOnly(benchmark::State& st) {
    InflateOnly(PaletteImage(), st);
}

BENCHMARK(BM_DecodePhoto<Ours>)->Name("Decode/Photo/zrk")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePhoto<Libpng>)->Name("Decode/Photo/libpng")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePhoto<Spng>)->Name("Decode/Photo/spng")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePhoto<Stb>)->Name("Decode/Photo/stb")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePhoto_InflateOnly)->Name("Decode/Photo/inflate")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePhoto_LibdeflateOnly)->Name("Decode/Photo/libdeflate")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePalette<Ours>)->Name("Decode/Palette/zrk")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePalette<Libpng>)->Name("Decode/Palette/libpng")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePalette<Spng>)->Name("Decode/Palette/spng")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePalette<Stb>)->Name("Decode/Palette/stb")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePalette_InflateOnly)->Name("Decode/Palette/inflate")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSuite<Ours>)->Name("Decode/PngSuite/zrk")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSuite<Libpng>)->Name("Decode/PngSuite/libpng")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSuite<Spng>)->Name("Decode/PngSuite/spng")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSuite<Stb>)->Name("Decode/PngSuite/stb")->Unit(benchmark::kMillisecond);

// --- Encoders: the same level and filters on both sides ----------------------------------------

std::unique_ptr<TZRKPNGObject> LoadOurs(const std::string& f) {
    auto png = std::make_unique<TZRKPNGObject>();
    TPointerStream s(f.data(), Int64(f.size()));
    png->LoadFromStream(s);
    return png;
}

void BM_EncodeOurs(benchmark::State& st, const Image& (*image)(), TFilters filters) {
    // Encodes from a decoded copy of the libpng-written file, so both encoders start from the same
    // pixels.
    auto png = LoadOurs(image().File);
    // Level 6, the same level BM_EncodeLibpng passes to LibpngEncode.
    png->SetCompressionLevel(6);
    png->SetFilters(filters);
    size_t size = 0;
    for (auto _ : st) {
        TMemoryStream out;
        png->SaveToStream(out);
        // Only the last output's size is kept; the counter reports the encoded file size.
        size = size_t(out.Size());
    }
    st.counters["bytes"] = double(size);
}

void BM_EncodeLibpng(benchmark::State& st, const Image& (*image)(), int filters) {
    const Image& im = image();
    // The palette image is recognised by comparing addresses with the single PaletteImage()
    // object.
    const bool palette = &im == &PaletteImage();
    size_t size = 0;
    // Built outside the loop so only encoding is timed; it is passed only for the palette image.
    const auto pal = BenchPalette();
    for (auto _ : st)
        size =
            LibpngEncode(im.Pixels.data(), im.W, im.H, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA,
                         palette ? 1 : 4, 6, filters, palette ? pal : std::vector<png_color>{})
                .size();
    st.counters["bytes"] = double(size);
}

// Each pair gives both encoders the same image and the same filter choice: FilterSet(pfSub)
// against PNG_FILTER_SUB, AllFilters against PNG_ALL_FILTERS, and unfiltered palette rows.
BENCHMARK_CAPTURE(BM_EncodeOurs, Photo_sub, Photo, FilterSet(pfSub))
    ->Name("Encode/Photo/sub/zrk")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeLibpng, Photo_sub, Photo, PNG_FILTER_SUB)
    ->Name("Encode/Photo/sub/libpng")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeOurs, Photo_all, Photo, AllFilters)
    ->Name("Encode/Photo/all/zrk")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeLibpng, Photo_all, Photo, PNG_ALL_FILTERS)
    ->Name("Encode/Photo/all/libpng")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeOurs, Pal_none, PaletteImage, FilterSet(pfNone))
    ->Name("Encode/Palette/none/zrk")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeLibpng, Pal_none, PaletteImage, PNG_FILTER_NONE)
    ->Name("Encode/Palette/none/libpng")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
