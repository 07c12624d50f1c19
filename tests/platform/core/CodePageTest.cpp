// SPDX-License-Identifier: MIT
// The 8-bit tables against glibc's own converters, byte by byte, and round trips.
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <iconv.h>

using namespace zrk;

namespace {
// glibc's decoding of one byte, or -1 when it rejects the byte.
int IconvDecode(const char* charset, unsigned char byte) {
    // UTF-16LE makes one BMP code point exactly 2 output bytes, low byte first.
    iconv_t cd = iconv_open("UTF-16LE", charset);
    // -2 means glibc lacks the charset, kept apart from -1 for a rejected byte.
    if (cd == iconv_t(-1)) return -2;
    char in[1] = {char(byte)};
    char out[16];
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    int result = -1;
    // The second call, with null input, flushes any pending state. A result is accepted only when
    // exactly 2 bytes came out, so anything else counts as rejected.
    if (iconv(cd, &ip, &il, &op, &ol) != size_t(-1) && iconv(cd, nullptr, nullptr, &op, &ol) != size_t(-1) &&
        sizeof out - ol == 2)
        result = (unsigned char)out[0] | ((unsigned char)out[1] << 8);
    iconv_close(cd);
    return result;
}
} // namespace

TEST(CodePages, EveryPageMatchesTheSystemConverter) {
    struct Page {
        int cp;
        const char* iconvName;
    } pages[] = {{1250, "CP1250"}, {1251, "CP1251"},     {1252, "CP1252"}, {1253, "CP1253"},
                 {1254, "CP1254"}, {1255, "CP1255"},     {1256, "CP1256"}, {1257, "CP1257"},
                 {1258, "CP1258"}, {28591, "ISO-8859-1"}};
    for (const auto& p : pages) {
        int defined = 0;
        for (int b = 0; b < 256; ++b) {
            const int want = IconvDecode(p.iconvName, (unsigned char)b);
            ASSERT_NE(want, -2) << p.iconvName << " missing";
            // Each single byte is decoded through the page under test and must give one UTF-16
            // unit.
            const String got = AnsiToString(std::string(1, char(b)), p.cp);
            ASSERT_EQ(got.size(), 1u);
            if (want < 0) {
                // Undefined: U+FFFD, except the five windows-1252 holes kept as C1 controls.
                const bool hole =
                    p.cp == 1252 && (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D);
                // A hole decodes to the code point equal to its byte, such as 0x81 to U+0081.
                EXPECT_EQ(int(got[0]), hole ? b : 0xFFFD) << p.cp << " byte " << b;
                // Rejected bytes other than the holes skip the round trip and the count.
                if (!hole) continue;
            } else {
                EXPECT_EQ(int(got[0]), want) << p.cp << " byte " << b;
            }
            ++defined;
            // Every defined byte encodes back to itself.
            EXPECT_EQ(StringToAnsi(got, p.cp), std::string(1, char(b))) << p.cp << " byte " << b;
            EXPECT_TRUE(CanEncode(got, p.cp));
        }
        // At least 228 of the 256 bytes must be defined.
        EXPECT_GE(defined, 128 + 100) << p.cp; // ASCII plus most of the upper half
        // Both unencodable characters become '?'.
        EXPECT_EQ(StringToAnsi(u"\uFFFD\u4E00", p.cp), "??");
        EXPECT_FALSE(CanEncode(u"\u4E00", p.cp));
        EXPECT_EQ(CodePageFromName(CodePageName(p.cp)), p.cp);
    }
}

TEST(CodePages, AnsiPageIsAProcessSetting) {
    const int saved = AnsiCodePage();
    EXPECT_EQ(saved, 1252);
    SetAnsiCodePage(1251);
    EXPECT_EQ(AnsiToString("\xC0"), u"\u0410");
    EXPECT_EQ(StringToAnsi(u"\u044F"), "\xFF");
    // Restored before the throwing call, so the process keeps 1252 for other tests.
    SetAnsiCodePage(saved);
    EXPECT_EQ(AnsiToString("\xC0"), u"\u00C0");
    EXPECT_THROW(SetAnsiCodePage(CP_UTF8), EConvertError);
}
