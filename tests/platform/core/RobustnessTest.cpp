// SPDX-License-Identifier: MIT
// Random text through the parsers: each either succeeds with a value that survives a round
// trip or raises its documented error, and nothing reads out of bounds (the sanitizers watch).
#include "platform/core/DateTime.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <random>

using namespace zrk;

namespace {
String RandomText(std::mt19937& rng, StringView alphabet, int maxLen) {
    String s;
    int n = int(rng() % unsigned(maxLen + 1));
    for (int i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
    return s;
}
} // namespace

TEST(Robustness, NumberParsersRoundTrip) {
    ResetFormatSettings();
    std::mt19937 rng(12345);
    for (int k = 0; k < 3000; ++k) {
        String s = RandomText(rng, u"0123456789$xX-+ .eEaF", 12);
        int i;
        if (TryStrToInt(s, i))
            EXPECT_EQ(StrToInt(IntToStr(i)), i) << StringToUtf8(s);
        else
            EXPECT_THROW(StrToInt(s), EConvertError) << StringToUtf8(s);
        long double f;
        if (TryStrToFloat(s, f))
            EXPECT_EQ(StrToFloat(FloatToStrF(f, TFloatFormat::ffGeneral, 18, 0)), f);
        else
            EXPECT_THROW(StrToFloat(s), EConvertError) << StringToUtf8(s);
    }
}

TEST(Robustness, FormatMasksNeverFail) {
    std::mt19937 rng(777);
    const long double values[] = {0, -1.5L, 1234567.891L, 1e-9L, 9.999e300L};
    for (int k = 0; k < 2000; ++k) {
        String mask = RandomText(rng, u"0#.,;E+-e'\"x ", 10);
        for (long double v : values) EXPECT_NO_THROW(FormatFloat(mask, v)) << StringToUtf8(mask);
        String dmask = RandomText(rng, u"dDmMyhHnsztcaAmp/:'\" ", 10);
        EXPECT_NO_THROW(FormatDateTime(dmask, 36526.5)) << StringToUtf8(dmask);
    }
}

TEST(Robustness, DateParsersReadBackWhatTheyAccept) {
    ResetFormatSettings();
    std::mt19937 rng(4242);
    for (int k = 0; k < 3000; ++k) {
        String s = RandomText(rng, u"0123456789/: APM.", 14);
        TDateTime dt;
        if (TryStrToDateTime(s, dt)) {
            // Written in the long form and read again it is the same instant, to the second.
            TDateTime again = StrToDateTime(FormatDateTime(u"M/d/yyyy h:mm:ss.zzz", dt));
            EXPECT_NEAR(again, dt, 1.0 / MSecsPerDay) << StringToUtf8(s);
        } else {
            EXPECT_THROW(StrToDateTime(s), EConvertError) << StringToUtf8(s);
        }
    }
}

TEST(Robustness, DelimitedTextRoundTrips) {
    std::mt19937 rng(99);
    TStringList a, b;
    for (int k = 0; k < 2000; ++k) {
        a.SetCommaText(RandomText(rng, u"ab ,\"\t\r\n'", 16));
        b.SetCommaText(a.CommaText());
        EXPECT_TRUE(b.Equals(a)) << StringToUtf8(a.CommaText());
    }
}

TEST(Robustness, RandomBytesLoadAsText) {
    std::mt19937 rng(5);
    TStringList l;
    for (int k = 0; k < 1000; ++k) {
        std::string bytes;
        int n = int(rng() % 24);
        for (int i = 0; i < n; ++i)
            bytes += char(rng() % 4 == 0 ? "\xEF\xBB\xBF\xFF\xFE\r\n"[rng() % 7] : rng());
        TMemoryStream m(bytes);
        try {
            l.LoadFromStream(m);
        } catch (const EReadError&) {
            continue; // a mark we do not read
        }
        // Whatever was read saves and reloads to the same lines.
        TMemoryStream out;
        l.SaveToStream(out, &TEncoding::UTF8());
        TStringList back;
        out.SetPosition(0);
        back.LoadFromStream(out);
        EXPECT_TRUE(back.Equals(l));
    }
}
