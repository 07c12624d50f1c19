// SPDX-License-Identifier: MIT
// zrktool's container commands driven as the command line would: pack bitmap files, list
// them, extract one back byte for byte, and refuse what cannot be done with a message.
#include "images/ContainerTool.h"

#include "ContainerTestUtil.h"
#include "images/ZRKContainerFile.h"
#include "platform/core/Unicode.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zrk;
using zrk::containertest::MakeBmp;
namespace fs = std::filesystem;

namespace {

// Each process gets its own temporary folder, named with its pid, and TearDown deletes the folder
// with everything written into it.
class ContainerTool : public testing::Test {
protected:
    void SetUp() override {
        FDir = fs::temp_directory_path() / ("zrk_containertool_" + std::to_string(getpid()));
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }
    std::string Path(const std::string& name) const { return (FDir / name).string(); }
    // Binary mode, so the bitmap bytes reach the disk unchanged.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // Reads back through the library's own file reader, with the path turned into its string type
    // by U.
    std::string Read(const std::string& name) const { return ReadFileBytes(U(Path(name))); }
    fs::path FDir;
};

// Packs a 24-bit and an 8-bit bitmap twice, once plain and once with --compress, then lists the
// container and extracts item 1. The first command starts with the word "container" and the later
// ones don't; both forms are expected to succeed.
TEST_F(ContainerTool, PackListExtract) {
    const std::string a = MakeBmp(12, 5, 24, 1), b = MakeBmp(33, 7, 8, 2);
    Write("a.bmp", a);
    Write("b.bmp", b);
    for (const char* option : {"", "--compress"}) {
        std::vector<std::string> args = {"container", "pack", Path("set.zbl"), Path("a.bmp"), Path("b.bmp")};
        if (*option) args.push_back(option);
        ASSERT_EQ(RunContainerTool(args), 0) << option;

        testing::internal::CaptureStdout();
        ASSERT_EQ(RunContainerTool({"list", Path("set.zbl")}), 0);
        const std::string listing = testing::internal::GetCapturedStdout();
        EXPECT_NE(listing.find("bitmap list (ZRKBML30), 2 items"), std::string::npos) << listing;
        EXPECT_NE(listing.find("0 \"a.bmp\""), std::string::npos) << listing;
        EXPECT_NE(listing.find("12 x 5, 24 bits"), std::string::npos) << listing;
        EXPECT_NE(listing.find("1 \"b.bmp\""), std::string::npos) << listing;
        EXPECT_NE(listing.find("33 x 7, 8 bits"), std::string::npos) << listing;
        // "compressed" must show up in the listing exactly when the --compress pass packed the
        // file.
        EXPECT_EQ(listing.find("compressed") != std::string::npos, *option != '\0') << listing;

        ASSERT_EQ(RunContainerTool({"extract", Path("set.zbl"), "1", Path("out.bmp")}), 0);
        // Extraction gives back the packed file byte for byte, not just the same picture.
        EXPECT_EQ(Read("out.bmp"), b);
    }
}

// A 48 x 16 bitmap holding Count = 3 is listed as three 16 x 16 images (48 / 3 = 16), and
// extracting item 0 gives the whole strip back unchanged.
TEST_F(ContainerTool, ExtractsAStripImage) {
    TZRKContainerFile file(TZRKListItemClassType::icImageList);
    TZRKContainerItem strip;
    strip.Count = 3;
    strip.Image = MakeBmp(48, 16, 24, 9);
    file.Items.push_back(strip);
    file.SaveToFile(U(Path("strips.zil")));
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunContainerTool({"list", Path("strips.zil")}), 0);
    const std::string listing = testing::internal::GetCapturedStdout();
    EXPECT_NE(listing.find("strip of 3 images of 16 x 16"), std::string::npos) << listing;
    ASSERT_EQ(RunContainerTool({"extract", Path("strips.zil"), "0", Path("strip.bmp")}), 0);
    EXPECT_EQ(Read("strip.bmp"), strip.Image);
}

// The arguments, the exit code expected, and a piece of text stderr must contain.
struct Refusal {
    std::vector<std::string> Args;
    int Exit;
    const char* Message;
};

TEST_F(ContainerTool, RefusalsExplainThemselves) {
    Write("a.bmp", MakeBmp(4, 4, 24, 3));
    Write("text.txt", "not a bitmap");
    ASSERT_EQ(RunContainerTool({"pack", Path("one.zbl"), Path("a.bmp")}), 0);
    std::string damaged = Read("one.zbl");
    // Cutting 10 bytes off a valid container gives a damaged file for the list case.
    damaged.resize(damaged.size() - 10);
    Write("cut.zbl", damaged);
    // The cases are an index past the one item, a negative index taken as not a number, a
    // truncated file, a missing file named in the message, a non-bitmap input named in the
    // message, and an unknown command that exits with 2 and prints the usage.
    const Refusal cases[] = {
        {{"extract", Path("one.zbl"), "1", Path("x.bmp")}, 1, "has no item 1 (it holds 1)"},
        {{"extract", Path("one.zbl"), "-1", Path("x.bmp")}, 1, "INDEX must be a number"},
        {{"list", Path("cut.zbl")}, 1, "Cannot open file"},
        {{"list", Path("missing.zbl")}, 1, "missing.zbl"},
        {{"pack", Path("x.zbl"), Path("text.txt")}, 1, "text.txt"},
        {{"frobnicate"}, 2, "usage:"},
    };
    for (const Refusal& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunContainerTool(c.Args), c.Exit) << c.Args[0];
        const std::string err = testing::internal::GetCapturedStderr();
        // Stdout is captured only so the output of each case stays off the test log, and is thrown
        // away.
        testing::internal::GetCapturedStdout();
        EXPECT_NE(err.find(c.Message), std::string::npos) << c.Args[0] << ": " << err;
    }
    // Neither the failed extract nor the failed pack may leave an output file behind.
    EXPECT_FALSE(fs::exists(Path("x.bmp")));
    EXPECT_FALSE(fs::exists(Path("x.zbl")));
}

} // namespace
