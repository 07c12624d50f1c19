// SPDX-License-Identifier: MIT
// Checking style text before it is trusted: picture data bounds, hex, and the line-by-line
// check behind `zrktool style check`.
#include "appearance/StyleCheck.h"

#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace zrk;

namespace {

// Writes v little-endian into the four bytes starting at at, low byte first; the string must
// already hold at + 4 bytes, which is why Bmp and Ico size their strings before any write.
void Put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}

// A 3 x 2 bitmap of 24 bits per pixel: rows of 9 bytes padded to 12, so 24 bytes of pixels.
std::string Bmp() {
    // 14 bytes of file header, 40 of info header, then the 24 pixel bytes, 78 in all; every byte
    // not set below stays zero.
    std::string b(14 + 40 + 24, '\0');
    b[0] = 'B', b[1] = 'M';
    // The standard fields in order: file size, pixel data offset 54 (14 + 40), info header size
    // 40, width 3, height 2, one plane and 24 bits per pixel.
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, 3);
    Put32(b, 22, 2);
    b[26] = 1;
    b[28] = 24;
    return b;
}

// Two icon images of 3 and 5 bytes after a directory of two 16-byte entries.
std::string Ico() {
    // A 6-byte header, two 16-byte directory entries, then 3 + 5 image bytes, 46 in all.
    std::string b(6 + 32 + 8, '\0');
    // Type 1 marks an icon, and the image count 2 matches the two entries.
    b[2] = 1, b[4] = 2;
    // Each entry keeps its image size 8 bytes in and its offset 12 bytes in, so the first image
    // spans bytes 38..40 and the second 41..45, ending exactly at byte 46.
    Put32(b, 6 + 8, 3);
    Put32(b, 6 + 12, 38);
    Put32(b, 22 + 8, 5);
    Put32(b, 22 + 12, 41);
    return b;
}

TEST(StyleCheck, BitmapDataMustLieInsideTheBytes) {
    struct {
        const char* Name;
        std::string Data;
        bool Ok;
    } cases[] = {
        {"whole", Bmp(), true},
        {"a pixel row short", Bmp().substr(0, Bmp().size() - 1), false},
        {"not BM", "XM" + Bmp().substr(2), false},
        {"empty", "", false},
        {"header past the data", Bmp().substr(0, 40), false},
        {"pixel offset past the end", Bmp(), false},
        {"huge width", Bmp(), false},
        {"odd depth", Bmp(), false},
        {"top-down rows", Bmp(), true},
    };
    // These edits turn four copies of the whole bitmap into their named cases: a pixel offset of
    // 1000 in a 78-byte file, a width whose rows cannot fit, a depth of 7, and a height of -2,
    // which marks rows stored top-down and is accepted.
    Put32(cases[5].Data, 10, 1000);
    Put32(cases[6].Data, 18, 0x7FFFFFFF);
    cases[7].Data[28] = 7;
    Put32(cases[8].Data, 22, uint32_t(-2));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ZRKCheckBmpData(c.Data).empty(), c.Ok);
    }
}

// Cutting to 30 bytes ends inside the second entry, which runs to byte 38, and a header with a
// count of 0 has no images at all.
TEST(StyleCheck, IconEntriesMustLieInsideTheBytes) {
    struct {
        const char* Name;
        std::string Data;
        bool Ok;
    } cases[] = {
        {"whole", Ico(), true},
        {"last image cut", Ico().substr(0, Ico().size() - 1), false},
        {"directory cut", Ico().substr(0, 30), false},
        {"no images", std::string("\0\0\1\0\0\0", 6), false},
        {"cursor type", Ico(), false},
        {"offset inside the directory", Ico(), false},
        {"size wraps", Ico(), false},
    };
    // Type 2 is a cursor, offset 20 points into the directory at bytes 6..37, and a size of
    // 0xFFFFFFFF added to offset 41 wraps past 32 bits.
    cases[4].Data[2] = 2;
    Put32(cases[5].Data, 6 + 12, 20);
    Put32(cases[6].Data, 22 + 8, 0xFFFFFFFF);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ZRKCheckIcoData(c.Data).empty(), c.Ok);
    }
}

TEST(StyleCheck, HexPairs) {
    std::string bytes;
    // Upper and lower case digits both decode; odd length, a non-hex letter and a blank each
    // reject the whole text.
    EXPECT_TRUE(ZRKHexToBytes(u"00aFfF", bytes));
    EXPECT_EQ(bytes, std::string("\x00\xAF\xFF", 3));
    EXPECT_FALSE(ZRKHexToBytes(u"ABC", bytes));
    EXPECT_FALSE(ZRKHexToBytes(u"0G", bytes));
    EXPECT_FALSE(ZRKHexToBytes(u"0 ", bytes));
}

TEST(StyleCheck, EachFaultIsReportedWithItsLine) {
    struct {
        const char* Line;
        const char* Message; // a part of the message
    } const cases[] = {
        {"Width:Byte=256", "outside Byte (0..255)"},
        {"Size:Integer=ten", "'ten' is not an integer"},
        {"Flag:Boolean=2", "outside Boolean (0..1)"},
        {"Color:TColor=clNoSuchColour", "'clNoSuchColour' is not a colour"},
        {"Color:TColor=$123456789", "'$123456789' is not a colour"},
        {"Ratio:Double=1,5,6", "is not a number"},
        {"When:TDateTime=someday", "is not a date-time"},
        {"Glyph:TBitmap=ABC", "not hex data"},
        {"Glyph:TBitmap=424D00", "not bitmap data"},
        {"Icon:TIcon=000001000000", "no image"},
        {"Icon:TIcon=000001000100", "directory runs past the data"},
        {"Options:TProbeOptions=[poBold", "no closing ']'"},
        {"Font..Color:TColor=clRed", "is not a property path"},
        {"Font.Color:T Color=clRed", "is not a type name"},
        {":TColor=clRed", "property path is empty"},
        {"no equals sign", "not a section header"},
        {"[Blue", "no closing ']'"},
        {"[]", "style name is empty"},
        {"[...Temp]", "reserved"},
        {"[.]", "not a valid style name"},
        {"[Blue|]", "state style after '|' is empty"},
        {"[|hot]", "not a valid style name"},
        {"[S]", "appears twice"},
        {"Count:Integer=1", "appears twice in the style"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        std::string text =
            "; header comment\r\n[S]\r\nCount:Integer=1\r\n\r\n" + std::string(c.Line) + "\r\nNote=x\r\n";
        auto issues = ZRKCheckStyleText(U(text));
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].Line, 5);
        EXPECT_NE(ToUtf8(issues[0].Message).find(c.Message), std::string::npos) << ToUtf8(issues[0].Message);
    }
}

TEST(StyleCheck, CleanTextAndLinesOutsideAStyle) {
    // Accepted forms include (Default), a state style after '|', an untyped line, an empty set and
    // an integer too large for 32 bits.
    EXPECT_TRUE(ZRKCheckStyleText(u"[(Default)]\nColor:TColor=clRed\n[Blue.TButton|Blue.hot]\nCaption=x\n"
                                  u"[A]\nWhen:TDateTime=45000.5\nOptions=[]\nBig:Int64=123456789012\n")
                    .empty());
    // A property line before any section is reported at its own line, while the empty section [A]
    // that follows is no fault.
    auto issues = ZRKCheckStyleText(u"Color:TColor=clRed\n[A]\n");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].Line, 1);
    EXPECT_EQ(issues[0].Message, u"a property line outside any style");
}

} // namespace
