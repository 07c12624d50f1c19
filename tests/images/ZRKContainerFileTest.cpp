// SPDX-License-Identifier: MIT
// Container files: the layout of what is written, every item read back as written, and damaged
// files refused with the item and the reason.
#include "images/ZRKContainerFile.h"

#include "ContainerTestUtil.h"
#include "platform/core/Unicode.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zrk;
using zrk::containertest::MakeBmp;
using K = TZRKListItemClassType;
namespace fs = std::filesystem;

namespace {

// Each int keeps only its low 8 bits as a char, so byte lists can be written as plain numbers up
// to 255.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(char(b));
    return s;
}

// Little-endian, low byte first: 25 gives 19 00 00 00, the form the tests expect for counts,
// offsets and block lengths.
std::string LE32(Cardinal v) {
    return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}

// Serialises into a memory stream and copies its bytes out for byte-level checks.
std::string FileForm(const TZRKContainerFile& file) {
    TMemoryStream s;
    file.WriteFileForm(s);
    return std::string(s.Bytes());
}

// Reads in place through a pointer stream, so bytes must outlive the call; with no expected kind
// the tests read both bitmap-list and image-list signatures, while a given kind refuses any other.
TZRKContainerFile ReadFile(const std::string& bytes, std::optional<K> expected = std::nullopt) {
    TZRKContainerFile file;
    TPointerStream s(bytes.data(), Int64(bytes.size()));
    file.ReadFileForm(s, expected);
    return file;
}

// Setting HasPayload gives the record its 0x08 flag and a data block; an item without it, like the
// third one in the layout test, carries no block.
TZRKContainerItem BitmapItem(const std::string& description, Word ident, bool compressed, std::string bmp) {
    TZRKContainerItem item;
    item.Description = U(description);
    item.Ident = ident;
    item.Compressed = compressed;
    item.HasPayload = true;
    item.Data = std::move(bmp);
    return item;
}

TEST(ZRKContainerFile, BitmapListLayoutAndReadBack) {
    TZRKContainerFile file(K::icBitmap);
    TZRKContainerItem first = BitmapItem("first.bmp", 7, true, MakeBmp(20, 10, 24, 1));
    first.PixelFormat = TZRKSavePixelFormat::spf8bit;
    file.Items.push_back(first);
    file.Items.push_back(BitmapItem("", 0, false, MakeBmp(9, 3, 1, 2)));
    TZRKContainerItem empty;
    empty.Description = U("nothing");
    file.Items.push_back(empty);
    const std::string bytes = FileForm(file);

    // The signature is length-prefixed: byte 8, then its eight characters; a wrong length byte is
    // refused in the damaged-file cases.
    EXPECT_EQ(bytes.substr(0, 9), "\x08ZRKBML30");
    // Then the item count, followed by one 4-byte offset per item.
    EXPECT_EQ(bytes.substr(9, 4), LE32(3));
    // Three offsets follow, the first record right after them at 9 + 4 + 12 = 25.
    EXPECT_EQ(bytes.substr(13, 4), LE32(25));
    // compressed 0x01 | description 0x02 | ident 0x04 | payload 0x08 | 8-bit 0x40.
    EXPECT_EQ(bytes.substr(25, 13), Bytes({0x4F, 9, 'f', 'i', 'r', 's', 't', '.', 'b', 'm', 'p', 7, 0}));
    // The second record: payload only, a plain block of the bitmap file's size.
    const Cardinal second = Byte(bytes[17]) | Byte(bytes[18]) << 8;
    // The offset is rebuilt from its two low bytes, enough for this small file; the uncompressed
    // record is flag 0x08 and a length equal to the bitmap file's size.
    EXPECT_EQ(bytes.substr(second, 5), Bytes({0x08}) + LE32(Cardinal(file.Items[1].Data.size())));
    const Cardinal third = Byte(bytes[21]) | Byte(bytes[22]) << 8;
    // The description-only record is last, so it runs to the end: flag 0x02, a one-byte length 7,
    // the text and no payload.
    EXPECT_EQ(bytes.substr(third), Bytes({0x02, 7, 'n', 'o', 't', 'h', 'i', 'n', 'g'}));

    // A bitmap list is no image list.
    try {
        // Asking for another kind fails on the signature, and the message names the one expected.
        ReadFile(bytes, K::icImageList);
        ADD_FAILURE() << "a bitmap list read as an image list";
    } catch (const EZRKContainerError& e) {
        EXPECT_STREQ(e.what(), "signature ZRKIML30 expected (image list)");
    }
    const TZRKContainerFile back = ReadFile(bytes, K::icBitmap);
    EXPECT_EQ(back.Kind, K::icBitmap);
    ASSERT_EQ(back.Items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back.Items[i], file.Items[i]) << "item " << i;
}

class ContainerFiles : public testing::Test {
protected:
    // A per-process temporary directory, removed with its contents after each test.
    void SetUp() override {
        FDir = fs::temp_directory_path() / ("zrk_container_" + std::to_string(getpid()));
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }
    String Path(const std::string& name) const { return U((FDir / name).string()); }
    fs::path FDir;
};

TEST_F(ContainerFiles, StripsRoundTripThroughAFile) {
    TZRKContainerFile file(K::icImageList);
    TZRKContainerItem strip;
    strip.Description = U("Tools");
    // Five 16 x 16 images make a strip 80 pixels wide, matching the 80 x 16 image and its 1-bit
    // mask.
    strip.Width = 16, strip.Height = 16, strip.AllocBy = 4, strip.Count = 5, strip.Masked = true;
    strip.Compressed = true;
    strip.Image = MakeBmp(80, 16, 24, 3);
    strip.Mask = MakeBmp(80, 16, 1, 4);
    file.Items.push_back(strip);
    TZRKContainerItem widest; // 2048 images of 16 pixels fill the 32768-pixel strip exactly
    widest.Count = 2048;
    widest.Image = MakeBmp(8, 2, 24, 5);
    file.Items.push_back(widest);
    TZRKContainerItem none; // no images: the geometry and nothing else
    none.Width = 32, none.Height = 24, none.AllocBy = 2, none.Ident = 0x1234;
    file.Items.push_back(none);
    file.SaveToFile(Path("strips.zil"));

    TZRKContainerFile back;
    back.LoadFromFile(Path("strips.zil"), K::icImageList);
    ASSERT_EQ(back.Items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back.Items[i], file.Items[i]) << "item " << i;
    // The last record: ident flag, 0x1234, height 24, width 32, growth 2, not masked, 0 images.
    const std::string bytes = ReadFileBytes(Path("strips.zil"));
    // Flag 0x04, ident 0x1234 low byte first, height before width as 16-bit values, growth 2, mask
    // byte 0 and a 4-byte count: 1 + 2 + 2 + 2 + 2 + 1 + 4 = 14 bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 14), Bytes({0x04, 0x34, 0x12, 24, 0, 32, 0, 2, 0, 0, 0, 0, 0, 0}));

    // The same file refused as a bitmap list, with the file's name.
    TZRKContainerFile other;
    try {
        other.LoadFromFile(Path("strips.zil"), K::icBitmap);
        ADD_FAILURE() << "an image list file loaded as a bitmap list";
    } catch (const EZRKContainerError& e) {
        const std::string message = e.what();
        // The message begins with the file's name in UTF-8 and keeps the signature reason after
        // it.
        EXPECT_EQ(message.find("Cannot open file " + ToUtf8(Path("strips.zil")) + ": "), 0u) << message;
        EXPECT_NE(message.find("ZRKBML30"), std::string::npos) << message;
    }
}

TEST(ZRKContainerFile, StreamFormHasNoSignatureNorTable) {
    // Each of these three kinds must write and read the same stream form.
    for (K kind : {K::icStringList, K::icWave, K::icGeneric}) {
        TZRKContainerFile file(kind);
        TZRKContainerItem text;
        text.HasPayload = true;
        text.Data = "first line\r\nsecond line\r\n";
        file.Items.push_back(text);
        // The second item reuses text with compression on; 3000 equal bytes give the compressor
        // something to shorten.
        text.Compressed = true;
        text.Data = std::string(3000, 'x');
        file.Items.push_back(text);
        TMemoryStream s;
        file.WriteStreamForm(s);
        // The first text is 25 bytes: "first line" with its CRLF is 12, the second line with its
        // CRLF 13.
        const std::string bytes(s.Bytes());
        // Count 2, then the first record: payload flag and a plain block of 25 bytes.
        EXPECT_EQ(bytes.substr(0, 9), LE32(2) + Bytes({0x08}) + LE32(25));
        TZRKContainerFile back(kind);
        // The write left the position at the end, so it is rewound before reading.
        s.SetPosition(0);
        back.ReadStreamForm(s);
        EXPECT_EQ(back.Items, file.Items);
        // The reader stops exactly at the end of what was written and consumes nothing more.
        EXPECT_EQ(s.Position(), s.Size());
    }
}

struct BadFile {
    const char* Name;
    std::string Bytes;
    const char* Reason;
};

TEST(ZRKContainerFile, DamagedFilesAreRefused) {
    const std::string bml = "\x08ZRKBML30";
    const std::string iml = "\x08ZRKIML30";
    const std::string bmp = MakeBmp(2, 2, 24, 6);
    // One bitmap item with its payload; the record starts at 9 + 4 + 4 = 17.
    const std::string good = bml + LE32(1) + LE32(17) + Bytes({0x08}) + LE32(Cardinal(bmp.size())) + bmp;
    // The well-formed base reads, so each damaged case below fails through its own defect.
    ASSERT_EQ(ReadFile(good).Items.at(0).Data, bmp);
    // Wraps one record at offset 17, where a single-item table points: 9 + 4 + 4.
    const auto record = [&](const std::string& sig, const std::string& rec) {
        return sig + LE32(1) + LE32(17) + rec;
    };
    // A strip record's fixed part: height 16, width 16, growth 4, then the mask flag and count.
    const auto strip = [](int masked, Cardinal count) {
        // Twelve bytes in all; the leading 0x00 is the flag byte with nothing set, so the geometry
        // follows it directly.
        return Bytes({0x00, 16, 0, 16, 0, 4, 0, masked}) + LE32(count);
    };
    // Numbers behind some cases: a 1000-item table needs 4000 bytes where 8 remain; 2049 images of
    // width 16 are 32784 pixels, past 32768; "strip image missing" declares one image and stops,
    // "strip mask missing" supplies the image but not the mask.
    const BadFile cases[] = {
        {"cut signature", "\x08ZRK", "Signature needs 9 bytes but only 4 remain"},
        {"unknown signature", "\x08ZRKXXX30" + LE32(0), "unknown container signature"},
        {"wrong length byte", "\x07ZRKBML30" + LE32(0), "unknown container signature"},
        {"offset table past the end", bml + LE32(1000) + std::string(8, '\0'), "offset table of 1000 items"},
        {"offset not at its record", bml + LE32(1) + LE32(18) + good.substr(17), "offset table gives 18"},
        {"more items than bytes", bml + LE32(2) + LE32(21) + LE32(22) + Bytes({0}), "2 items cannot fit"},
        {"description past the end", record(bml, Bytes({0x02, 50, 'a', 'b', 'c'})),
         "Item 0: Description needs 50 bytes but only 3 remain"},
        {"ident cut", record(bml, Bytes({0x04, 1})), "Ident needs 2 bytes"},
        {"pixel format bits", record(bml, Bytes({0x30})), "unknown pixel format bits $30"},
        {"block past the end", record(bml, Bytes({0x08}) + LE32(1000) + "BM"), "Block needs 1000 bytes"},
        {"block not a bitmap", record(bml, Bytes({0x08}) + LE32(3) + "XYZ"), "holds no bitmap file"},
        {"bad compressed block", record(bml, Bytes({0x09}) + LE32(6) + LE32(2) + Bytes({7, 0})),
         "Item 0: Compressed block has the unknown type 7"},
        {"strip too wide", record(iml, strip(0, 2049)), "2049 images of width 16 exceed"},
        {"strip mask flag", record(iml, strip(2, 1)), "mask flag 2"},
        {"strip of no width", record(iml, Bytes({0x00, 16, 0, 0, 0, 4, 0, 0}) + LE32(1)), "size 0 x 16"},
        {"strip count cut", record(iml, Bytes({0x00, 16, 0, 16, 0, 4, 0, 0, 1})),
         "1 items cannot fit in the 9 bytes"},
        {"strip image missing", record(iml, strip(0, 1)), "Block byte count needs 4"},
        {"strip mask missing", record(iml, strip(1, 1) + LE32(Cardinal(bmp.size())) + bmp),
         "Block byte count needs 4"},
    };
    // Each case must throw EZRKContainerError whose message contains the reason; a case that reads
    // without error is reported by name.
    for (const BadFile& c : cases) {
        try {
            ReadFile(c.Bytes);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const EZRKContainerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << c.Name << ": " << e.what();
        }
    }
}

TEST(ZRKContainerFile, DecodedSizeIsBounded) {
    // 5000 bytes, plain and compressed, against ceilings of 4999 and 5000.
    for (bool compressed : {false, true}) {
        TZRKContainerFile file(K::icStringList);
        TZRKContainerItem item;
        item.HasPayload = true;
        item.Compressed = compressed;
        item.Data = std::string(5000, 'a');
        file.Items.push_back(item);
        const std::string bytes = FileForm(file);
        TZRKContainerFile back;
        // A ceiling equal to the data size passes; one byte less must fail.
        back.MaxDecoded = 5000;
        TPointerStream s(bytes.data(), Int64(bytes.size()));
        back.ReadFileForm(s);
        EXPECT_EQ(back.Items, file.Items);
        back.MaxDecoded = 4999;
        // The same object reads the rewound stream again with the lower ceiling; the plain block
        // is refused by its stated size, the compressed one while decoding, hence the two
        // messages.
        s.SetPosition(0);
        try {
            back.ReadFileForm(s);
            ADD_FAILURE() << "5000 bytes passed a ceiling of 4999";
        } catch (const EZRKContainerError& e) {
            EXPECT_STREQ(e.what(), compressed
                                       ? "Item 0: Compressed data decodes to more than the 4999 bytes allowed"
                                       : "Item 0: block of 5000 bytes exceeds the 4999 bytes allowed");
        }
    }
}

TEST(ZRKContainerFile, WriterRefusesWhatTheFormatCannotHold) {
    TZRKContainerFile file(K::icBitmap);
    // A 256-character description is refused on writing, since its length is stored in one byte,
    // as the 9 in the layout test shows; 255 characters are written and read back.
    file.Items.push_back(BitmapItem(std::string(256, 'd'), 0, false, ""));
    TMemoryStream s;
    EXPECT_THROW(file.WriteFileForm(s), EZRKContainerError);
    file.Items[0].Description = U(std::string(255, 'd'));
    TMemoryStream ok;
    file.WriteFileForm(ok);
    EXPECT_EQ(ReadFile(std::string(ok.Bytes())).Items, file.Items);

    TZRKContainerFile strips(K::icImageList);
    TZRKContainerItem strip;
    // 100 x 328 = 32800 pixels exceeds the 32768-pixel strip, so the writer refuses it.
    strip.Width = 100, strip.Count = 328; // 32800 pixels
    strip.Image = MakeBmp(1, 1, 24, 0);
    strips.Items.push_back(strip);
    TMemoryStream t;
    EXPECT_THROW(strips.WriteFileForm(t), EZRKContainerError);
}

} // namespace
