// SPDX-License-Identifier: MIT
#include "images/PngTool.h"
#include "PngTestUtil.h"
#include "images/ZRKPNGObject.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zrk;
namespace fs = std::filesystem;

namespace {

// Each test gets a temporary directory named by process id, so concurrent test processes do not
// share files; TearDown removes it with everything written.
class PngTool : public testing::Test {
protected:
    void SetUp() override {
        FDir = fs::temp_directory_path() / ("zrk_pngtool_" + std::to_string(getpid()));
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }
    std::string Path(const std::string& name) const { return (FDir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary ofstream is flushed and closed at the end of the statement, so the file is
        // complete before the tool reads it.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const { return ReadFileBytes(U(Path(name))); }
    fs::path FDir;
};

// A 2 x 2 RGBA header: four bytes per pixel, so exactly 16 pixel bytes must follow it.
const std::string PamHeader = "P7\nWIDTH 2\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";

TEST_F(PngTool, EncodeThenDecodeGivesThePixelsBack) {
    // The explicit length 16 keeps the embedded zero bytes; the alphas are 0xff, 0x00, 0x7f and
    // 0x08, so partial and full transparency must both survive the round trip.
    const std::string pixels("\x10\x20\x30\xff\x00\x00\x00\x00\xff\x80\x01\x7f\x05\x06\x07\x08", 16);
    Write("in.pam", PamHeader + pixels);
    ASSERT_EQ(RunPngTool({"png", "encode", Path("in.pam"), Path("out.png"), "--level", "9", "--filters",
                          "none,paeth", "--interlace"}),
              0);
    TZRKPNGObject png;
    png.LoadFromFile(U(Path("out.png")));
    EXPECT_EQ(png.InterlaceMethod(), imAdam7);
    // Colour type 6 is PNG's truecolour with alpha, matching the RGB_ALPHA input.
    EXPECT_EQ(png.Header().IHDRData.ColorType, 6);
    ASSERT_EQ(RunPngTool({"decode", Path("out.png"), Path("back.pam")}), 0);
    EXPECT_EQ(Read("back.pam"), PamHeader + pixels);
    ASSERT_EQ(RunPngTool({"resave", Path("out.png"), Path("again.png")}), 0);
    EXPECT_EQ(pngtest::SplitChunks(Read("again.png")).size(), pngtest::SplitChunks(Read("out.png")).size());
    EXPECT_EQ(RunPngTool({"info", Path("again.png")}), 0);
}

TEST_F(PngTool, DecodeMarksTheKeyColourTransparent) {
    // 8-bit grey 5, 9 with the key 9.
    Write("key.png", pngtest::MakePng(2, 1, 8, 0, std::string("\0\x05\x09", 3),
                                      pngtest::Chunk("tRNS", std::string("\0\x09", 2))));
    ASSERT_EQ(RunPngTool({"decode", Path("key.png"), Path("key.pam")}), 0);
    const std::string pam = Read("key.pam");
    // Each grey sample becomes three equal bytes plus alpha, 255 for grey 5 and 0 for grey 9,
    // which equals the tRNS key; the last 8 bytes are those two 4-byte pixels.
    EXPECT_EQ(pam.substr(pam.size() - 8), std::string("\x05\x05\x05\xff\x09\x09\x09\x00", 8));
}

TEST_F(PngTool, ErrorsGiveNonZeroExit) {
    Write("bad.png", "not a png at all");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunPngTool({"decode", Path("bad.png"), Path("x.pam")}), 1);
    // A file without the PNG signature exits with 1 and reports the header on stderr.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("invalid header"), std::string::npos);
    testing::internal::CaptureStderr();
    EXPECT_NE(RunPngTool({"encode", Path("missing.pam"), Path("x.png")}), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.pam"), std::string::npos);
    Write("short.pam", PamHeader + "abc");
    testing::internal::CaptureStderr();
    // "abc" is 13 bytes short of the 16 the header promises.
    EXPECT_EQ(RunPngTool({"encode", Path("short.pam"), Path("x.png")}), 1);
    testing::internal::GetCapturedStderr();
    Write("in.pam", PamHeader + std::string(16, '\0'));
    testing::internal::CaptureStderr();
    EXPECT_NE(RunPngTool({"encode", Path("in.pam"), Path("x.png"), "--filters", "sideways"}), 0);
    EXPECT_NE(RunPngTool({"frobnicate"}), 0);
    testing::internal::GetCapturedStderr();
    // None of the failing encodes leaves an output file behind.
    EXPECT_FALSE(fs::exists(Path("x.png")));
}

} // namespace
