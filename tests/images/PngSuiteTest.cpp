// SPDX-License-Identifier: MIT
// Every PngSuite image decodes to what libpng reads from it, survives a save, and the corrupt
// files are refused with the matching error.
#include "PngOracle.h"
#include "PngTestUtil.h"
#include "images/ZRKPNGObject.h"
#include "platform/core/Stream.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace zrk;
namespace fs = std::filesystem;

namespace {

// ZRK_TESTDATA_DIR comes from the build.
std::string SuiteDir() {
    return std::string(ZRK_TESTDATA_DIR) + "/pngsuite/png";
}

// Names starting with 'x' are the corrupt files, except the two whose only fault is a CRC. Those
// count as good, so they also run through the libpng comparison, which ignores CRCs.
bool IsCorrupt(const std::string& name) {
    return name[0] == 'x' && name != "xcsn0g01.png" && name != "xhdn0g08.png";
}

bool HaveSuite() {
    return fs::is_directory(SuiteDir());
}

// Empty without the suite, so the parameterised tests simply have no instances.
std::vector<std::string> SuiteFiles(bool corrupt) {
    std::vector<std::string> names;
    if (!HaveSuite()) return names;
    for (auto& e : fs::directory_iterator(SuiteDir()))
        if (e.path().extension() == ".png" && IsCorrupt(e.path().filename().string()) == corrupt)
            names.push_back(e.path().filename().string());
    // Sorting keeps the order of the test instances the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// A load error escapes as an exception, which the corrupt-file test catches.
std::vector<uint8_t> Decode(TZRKPNGObject& png, const std::string& bytes) {
    TPointerStream stream(bytes.data(), Int64(bytes.size()));
    png.LoadFromStream(stream);
    return png.ToRGBA();
}

// First differing pixel, for a readable failure.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    // With width 32, a first difference at byte 13 is pixel 3, reported as (3,0) channel 1. An
    // empty result means equal, so EXPECT_EQ against "" prints where the pictures part.
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            size_t p = i / 4;
            return "pixel (" + std::to_string(p % size_t(width)) + "," + std::to_string(p / size_t(width)) +
                   ") channel " + std::to_string(i % 4) + ": " + std::to_string(a[i]) + " vs " +
                   std::to_string(b[i]);
        }
    return "";
}

class PngSuite : public testing::TestWithParam<std::string> {};

// libpng must accept the file first, and the sizes must match before pixels are compared.
TEST_P(PngSuite, DecodesLikeLibpng) {
    const std::string name = GetParam();
    const std::string bytes = pngtest::ReadFile(SuiteDir() + "/" + name);
    pngtest::OracleImage ref;
    std::string error;
    ASSERT_TRUE(pngtest::OracleDecode(bytes, ref, error)) << error;
    TZRKPNGObject png;
    const auto ours = Decode(png, bytes);
    ASSERT_EQ(png.Width(), ref.Width);
    ASSERT_EQ(png.Height(), ref.Height);
    EXPECT_EQ(FirstDifference(ours, pngtest::ExpectedRGBA(ref), ref.Width), "");
}

// Saved with every filter and read back by libpng, the image is still the same.
TEST_P(PngSuite, SavesWhatLibpngReadsBack) {
    const std::string name = GetParam();
    TZRKPNGObject png;
    const auto before = Decode(png, pngtest::ReadFile(SuiteDir() + "/" + name));
    png.SetFilters(AllFilters);
    png.SetCompressionLevel(6);
    TMemoryStream out;
    png.SaveToStream(out);
    const std::string saved(out.Bytes());
    pngtest::OracleImage ref;
    std::string error;
    ASSERT_TRUE(pngtest::OracleDecode(saved, ref, error)) << error;
    // Both libpng's reading of the saved file and a second decode of our own must equal the first
    // decode.
    EXPECT_EQ(FirstDifference(pngtest::ExpectedRGBA(ref), before, ref.Width), "");
    TZRKPNGObject again;
    EXPECT_EQ(FirstDifference(Decode(again, saved), before, ref.Width), "");
}

// Without the suite SuiteFiles is empty, and this stops gtest from failing on a test with no
// instances.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PngSuite);
// Each instance is named after its file with the ".png" cut off.
INSTANTIATE_TEST_SUITE_P(All, PngSuite, testing::ValuesIn(SuiteFiles(false)),
                         [](const auto& info) { return info.param.substr(0, info.param.size() - 4); });

// Rows of arbitrary filtered bytes under every filter type, for each pixel size the
// unfiltering handles on its own: whatever they mean, libpng's reading is the reference.
TEST(PngFilters, EveryTypeAtEveryPixelSize) {
    struct Case {
        int Type, Depth, Channels;
        int W = 37, H = 25; // an odd width leaves a partial last pixel group
    };
    // The large one has more than a megabyte of rows, which are given back while decoding.
    for (Case c : {Case{0, 8, 1}, Case{2, 8, 3}, Case{6, 8, 4}, Case{4, 16, 2}, Case{2, 16, 3},
                   Case{6, 16, 4}, Case{3, 4, 1}, Case{6, 8, 4, 701, 450}}) {
        const int w = c.W, h = c.H;
        // For the 4-bit palette case this is (37 × 4 + 7) / 8 = 19 bytes.
        const size_t rowBytes = (size_t(w) * size_t(c.Channels * c.Depth) + 7) / 8;
        std::string rows;
        uint32_t seed = uint32_t(c.Type * 31 + c.Depth);
        for (int y = 0; y < h; ++y) {
            // Each row starts with a filter byte running 0 to 4, so every filter type occurs.
            rows += char(y % 5);
            for (size_t i = 0; i < rowBytes; ++i) {
                // A linear congruential step; char keeps the low 8 bits of the 9 taken from the
                // top of the seed.
                seed = seed * 1103515245u + 12345u;
                rows += char(seed >> 23);
            }
        }
        std::string extra;
        // Sixteen entries cover every 4-bit index, 0 to 15.
        if (c.Type == 3) {
            std::string plte;
            for (int i = 0; i < 16; ++i) plte += std::string{char(i * 16), char(255 - i * 16), char(i * 7)};
            extra = pngtest::Chunk("PLTE", plte);
        }
        const std::string file = pngtest::MakePng(uint32_t(w), uint32_t(h), c.Depth, c.Type, rows, extra);
        pngtest::OracleImage ref;
        std::string error;
        ASSERT_TRUE(pngtest::OracleDecode(file, ref, error)) << error;
        TZRKPNGObject png;
        EXPECT_EQ(FirstDifference(Decode(png, file), pngtest::ExpectedRGBA(ref), w), "")
            << "colour type " << c.Type << ", depth " << c.Depth;
    }
}

TEST(PngSuiteCorrupt, RejectedWithTheirErrors) {
    if (!HaveSuite()) GTEST_SKIP() << "no PNG suite at " << SuiteDir();
    // The suite is expected to hold 175 files in all.
    ASSERT_EQ(SuiteFiles(false).size() + SuiteFiles(true).size(), 175u);
    const std::map<std::string, const TMetaClass*> expected{
        {"xc1n0g08.png", &EZRKPNGInvalidIHDR::StaticClass()},
        {"xc9n2c08.png", &EZRKPNGInvalidIHDR::StaticClass()},
        {"xcrn0g04.png", &EZRKPNGInvalidFileHeader::StaticClass()},
        {"xd0n2c08.png", &EZRKPNGInvalidIHDR::StaticClass()},
        {"xd3n2c08.png", &EZRKPNGInvalidIHDR::StaticClass()},
        {"xd9n2c08.png", &EZRKPNGInvalidIHDR::StaticClass()},
        {"xdtn0g01.png", &EZRKPNGNoImageData::StaticClass()},
        {"xlfn0g04.png", &EZRKPNGInvalidFileHeader::StaticClass()},
        {"xs1n0g01.png", &EZRKPNGInvalidFileHeader::StaticClass()},
        {"xs2n0g01.png", &EZRKPNGInvalidFileHeader::StaticClass()},
        {"xs4n0g01.png", &EZRKPNGInvalidFileHeader::StaticClass()},
        {"xs7n0g01.png", &EZRKPNGInvalidFileHeader::StaticClass()},
    };
    int seen = 0;
    for (const auto& name : SuiteFiles(true)) {
        ++seen;
        auto it = expected.find(name);
        // Every corrupt file must have an expected error, and the count check below makes every
        // listed file turn up.
        ASSERT_NE(it, expected.end()) << name << " has no expected error";
        TZRKPNGObject png;
        try {
            Decode(png, pngtest::ReadFile(SuiteDir() + "/" + name));
            ADD_FAILURE() << name << " loaded";
        } catch (const EZRKPNGError& e) {
            // The exact error class must match; a parent or sibling class fails.
            EXPECT_EQ(&e.ClassType(), it->second) << name << ": " << e.what();
        }
    }
    EXPECT_EQ(seen, int(expected.size()));
}

// The two files whose only fault is a CRC load, since CRCs are not checked.
TEST(PngSuiteCorrupt, CrcOnlyFaultsLoad) {
    if (!HaveSuite()) GTEST_SKIP() << "no PNG suite at " << SuiteDir();
    for (const char* name : {"xcsn0g01.png", "xhdn0g08.png"}) {
        TZRKPNGObject png;
        EXPECT_NO_THROW(Decode(png, pngtest::ReadFile(SuiteDir() + "/" + name))) << name;
        // Both of these suite images are 32 pixels wide.
        EXPECT_EQ(png.Width(), 32);
    }
}

} // namespace
