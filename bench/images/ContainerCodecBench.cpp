// SPDX-License-Identifier: MIT
// The container block codec against LZ4 and zlib at level 1 on the same data: text (the XML
// conformance files), a picture as a 24-bit bitmap file would hold it, and random bytes.
// Throughput counts the uncompressed bytes; "ratio" is compressed / uncompressed.
#include "images/ZRKBlockCodec.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <lz4.h>
#include <random>
#include <stdexcept>
#include <zlib.h>

using namespace zrk;

namespace {

// Text and random data are exactly this size, 1,048,576 bytes; the picture comes out a little
// smaller.
constexpr size_t DataSize = size_t(1) << 20;

std::string Text() {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    const fs::path root = ZRK_TESTDATA_DIR "/xmlconf";
    if (fs::is_directory(root))
        for (auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() == ".xml") files.push_back(e.path());
    // Sorted so the same files are joined in the same order on every run, which keeps the text set
    // identical between runs.
    std::sort(files.begin(), files.end());
    std::string s;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        s.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Stops once enough text has been gathered; the overshoot from the last file is cut off
        // below.
        if (s.size() >= DataSize) break;
    }
    // Fewer than DataSize bytes in total, including when the directory does not exist, is an error
    // rather than a smaller set.
    if (s.size() < DataSize) throw std::runtime_error("the XML conformance files are missing");
    s.resize(DataSize);
    return s;
}

// A 24-bit 592 x 590 picture (just under 1 MiB of rows): a sky gradient, flat shapes, a
// dithered band and a noisy corner, behind a bitmap file header.
std::string Picture() {
    const int w = 592, h = 590, stride = w * 3;
    // 54 header bytes plus rows of 592 * 3 = 1776 bytes, a multiple of four so rows need no
    // padding: 54 + 1776 * 590 = 1,047,894 bytes. Only the 'BM' signature is written; the rest of
    // the header stays zero.
    std::string s(54 + size_t(stride) * h, '\0');
    s[0] = 'B', s[1] = 'M';
    std::mt19937 rng(11);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Later tests overwrite earlier ones, so the noisy corner wins over everything and the
            // band wins over the shapes. For example, the gradient at y = 500 gives r = 140, g =
            // 215, b = 117.
            Byte r = Byte(40 + y / 5), g = Byte(90 + y / 4), b = Byte(200 - y / 6);
            if ((x - 300) * (x - 300) + (y - 250) * (y - 250) < 120 * 120) r = 230, g = 200, b = 40;
            if (x > 60 && x < 220 && y > 380 && y < 540) r = 20, g = 120, b = 30;
            // Alternating black and white pixels, since (x ^ y) & 1 flips with each step in x or
            // in y.
            if (y > 560) r = g = b = Byte(((x ^ y) & 1) ? 255 : 0);
            if (x > 480 && y < 100) r = Byte(rng()), g = Byte(rng()), b = Byte(rng());
            char* p = s.data() + 54 + size_t(y) * stride + size_t(x) * 3;
            // Stored blue, green, red, the byte order of a bitmap pixel.
            p[0] = char(b), p[1] = char(g), p[2] = char(r);
        }
    }
    return s;
}

std::string Random() {
    std::mt19937 rng(5);
    std::string s(DataSize, '\0');
    // Each byte keeps the low 8 bits of a 32-bit draw.
    for (char& c : s) c = char(rng());
    return s;
}

const std::string& Data(int which) {
    // Built once, all three together, on the first call, so the first benchmark to run pays for
    // them outside its timed loop; the index follows the order of DataNames.
    static const std::string sets[] = {Text(), Picture(), Random()};
    return sets[which];
}

struct Codec {
    const char* Name;
    std::string (*Compress)(const std::string&);
    // Takes the uncompressed size because the raw LZ4 and zlib calls need the output size from the
    // caller.
    std::string (*Decompress)(const std::string&, size_t size);
};

std::string ZrkCompress(const std::string& s) {
    return BlockCompress(s);
}
std::string ZrkDecompress(const std::string& c, size_t size) {
    return BlockDecompress(c, size);
}

std::string Lz4Compress(const std::string& s) {
    // Sized to the worst case the library reports, then shrunk to the bytes actually written.
    std::string out(size_t(LZ4_compressBound(int(s.size()))), '\0');
    const int n = LZ4_compress_default(s.data(), out.data(), int(s.size()), int(out.size()));
    out.resize(size_t(n));
    return out;
}
std::string Lz4Decompress(const std::string& c, size_t size) {
    std::string out(size, '\0');
    // Any count other than the full original size, including a negative error result, throws.
    if (LZ4_decompress_safe(c.data(), out.data(), int(c.size()), int(size)) != int(size))
        throw std::runtime_error("lz4");
    return out;
}

std::string ZlibCompress(const std::string& s) {
    // n is the buffer size going into compress2 and the compressed length coming out of it.
    uLongf n = compressBound(uLong(s.size()));
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(s.data()),
              uLong(s.size()), 1);
    out.resize(n);
    return out;
}
std::string ZlibDecompress(const std::string& c, size_t size) {
    std::string out(size, '\0');
    // Starts as the capacity; if the output does not fit, uncompress fails and the call below
    // throws.
    uLongf n = uLongf(size);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(c.data()),
                   uLong(c.size())) != Z_OK)
        throw std::runtime_error("zlib");
    return out;
}

// Order here sets the registration order; each entry is passed by address to its benchmarks and
// lives for the whole program.
const Codec Codecs[] = {{"zrk", ZrkCompress, ZrkDecompress},
                        {"lz4", Lz4Compress, Lz4Decompress},
                        {"zlib1", ZlibCompress, ZlibDecompress}};
const char* DataNames[] = {"text", "picture", "random"};

void Compress(benchmark::State& state, const Codec* codec, int which) {
    const std::string& data = Data(which);
    size_t packed = 0;
    for (auto _ : state) {
        std::string c = codec->Compress(data);
        // Only the last iteration's size is kept; every iteration compresses the same input.
        packed = c.size();
        benchmark::DoNotOptimize(c);
    }
    state.SetBytesProcessed(Int64(state.iterations()) * Int64(data.size()));
    // Compressed over uncompressed: 300,000 bytes out of 1,048,576 gives about 0.29; a value above
    // 1 means the data grew.
    state.counters["ratio"] = double(packed) / double(data.size());
}

void Decompress(benchmark::State& state, const Codec* codec, int which) {
    const std::string& data = Data(which);
    // Compressed once, untimed, so the loop measures decompression alone.
    const std::string packed = codec->Compress(data);
    // A codec that does not give back the original bytes is reported as an error instead of being
    // timed.
    if (codec->Decompress(packed, data.size()) != data) {
        state.SkipWithError("round trip failed");
        return;
    }
    for (auto _ : state) {
        std::string d = codec->Decompress(packed, data.size());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(Int64(state.iterations()) * Int64(data.size()));
}

} // namespace

int main(int argc, char** argv) {
    // Registers a compress and a decompress benchmark for every codec and data set, 18 in all,
    // with names like compress/lz4/text.
    for (const Codec& c : Codecs)
        for (int d = 0; d < 3; ++d) {
            benchmark::RegisterBenchmark((std::string("compress/") + c.Name + "/" + DataNames[d]).c_str(),
                                         Compress, &c, d);
            benchmark::RegisterBenchmark((std::string("decompress/") + c.Name + "/" + DataNames[d]).c_str(),
                                         Decompress, &c, d);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
