// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlNameTable.h"

#include <gtest/gtest.h>

namespace zrk {
namespace {

TEST(XmlNameTable, PseudoNamesComeFirst) {
    TZRKXmlNameTable t(4096, true);
    // A fresh table already holds five pseudo names with ids 0..4; names added later start at id
    // 5.
    EXPECT_EQ(t.Count(), 5);
    EXPECT_EQ(t.NameOfId(0), u"#text");
    EXPECT_EQ(t.NameOfId(1), u"#cdata-section");
    EXPECT_EQ(t.NameOfId(2), u"#comment");
    EXPECT_EQ(t.NameOfId(3), u"#document");
    EXPECT_EQ(t.NameOfId(4), u"xml");
    EXPECT_EQ(t.XmlID(), 4);
}

TEST(XmlNameTable, CaseRules) {
    TZRKXmlNameTable insensitive(4096, false);
    const auto a = insensitive.IdOfName(u"A");
    EXPECT_EQ(insensitive.IdOfName(u"a"), a);
    // Case-insensitive lookup finds the first spelling's id and keeps that spelling as the stored
    // name.
    EXPECT_EQ(insensitive.NameOfId(a), u"A"); // the first spelling stays
    TZRKXmlNameTable sensitive(4096, true);
    EXPECT_NE(sensitive.IdOfName(u"A"), sensitive.IdOfName(u"a"));
    // The empty name gets no id; -1 and ids past the end map back to the empty string.
    EXPECT_EQ(sensitive.IdOfName(u""), -1);
    EXPECT_EQ(sensitive.NameOfId(-1), u"");
    EXPECT_EQ(sensitive.NameOfId(999), u"");
}

TEST(XmlNameTable, SwitchingCaseAfterwardsCanGiveSecondId) {
    TZRKXmlNameTable t(4096, true);
    const auto id = t.IdOfName(u"abc");
    t.SetCaseSensitive(false);
    // The key is now upper case, which hashes to another bucket than "abc" did.
    EXPECT_NE(t.IdOfName(u"abc"), id);
}

TEST(XmlNameTable, HashIsTimes33OverUnits) {
    EXPECT_EQ(TZRKXmlNameTable::Hash(u""), 0u);
    EXPECT_EQ(TZRKXmlNameTable::Hash(u"a"), 97u);
    // h starts at 0 and becomes h * 33 + unit for each unit, so "ab" is 97 * 33 + 98 = 3299.
    EXPECT_EQ(TZRKXmlNameTable::Hash(u"ab"), 97u * 33u + 98u);
    // Wraps around in 32 bits: seven "z" (122) sum to 122 * (33^7 - 1) / 32 = 162482813846,
    // which less 37 * 2^32 is 3569023894.
    EXPECT_EQ(TZRKXmlNameTable::Hash(u"zzzzzzz"), 3569023894u);
}

TEST(XmlNameTable, CollidingNamesInOneBucket) {
    // With one bucket, every name shares a chain, so lookup must compare names, not just hashes.
    TZRKXmlNameTable t(1, true); // every name in the same bucket
    const auto a = t.IdOfName(u"alpha"), b = t.IdOfName(u"beta");
    EXPECT_NE(a, b);
    EXPECT_EQ(t.IdOfName(u"alpha"), a);
    EXPECT_EQ(t.IdOfName(u"beta"), b);
}

TEST(XmlNameTable, XmlNameRule) {
    struct Case {
        const char16_t* name;
        bool ok;
    } cases[] = {{u"a", true},      {u"_x", true},     {u"a-b.c:d_e1", true}, {u"\u00e9t\u00e9", true},
                 {u"", false},      {u"1a", false},    {u"-a", false},        {u"a b", false},
                 {u"a>", false},    {u"#text", false}, {u"a\"", false},       {u":a", true},
                 {u"a\u0e4c", true}};
    // The failure message shows only the first unit of the name, cut to 8 bits.
    for (const Case& c : cases) EXPECT_EQ(IsXmlName(c.name), c.ok) << std::string(c.name, c.name + 1);
}

} // namespace
} // namespace zrk
