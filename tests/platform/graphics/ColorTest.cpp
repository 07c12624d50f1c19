// SPDX-License-Identifier: MIT
#include "platform/graphics/Color.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace zrk;

TEST(Color, SystemColoursResolveThroughTheClassicScheme) {
    ResetSysColors();
    // -16777201 is 0xFF00000F: a system colour has 0xFF in the top byte and the scheme index (15
    // here) in the low byte.
    EXPECT_EQ(clBtnFace, -16777201);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(ColorToRGB(cl3DLight), ColorToRGB(clBtnFace));
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(0x0A, 0x24, 0x6A));
    EXPECT_EQ(ColorToRGB(clInfoBk), RGB(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(ColorToRGB(cl3DDkShadow), RGB(0x40, 0x40, 0x40));
    // Index 31 lies past the scheme table, so it resolves to black and not to an entry.
    EXPECT_EQ(ColorToRGB(TColor(0xFF000000u | 31)), 0u); // beyond the table: black
}

TEST(Color, MarkersAndPaletteRelativeKeepLow24Bits) {
    // clNone is 0x1FFFFFFF and clDefault is 0x20000000. Keeping only the low 24 bits gives white
    // and black.
    EXPECT_EQ(ColorToRGB(clNone), 0xFFFFFFu);
    EXPECT_EQ(ColorToRGB(clDefault), 0u);
    EXPECT_EQ(ColorToRGB(TColor(0x02123456)), 0x123456u);
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
}

TEST(Color, SchemeCanBeReplacedWhole) {
    TSysColorScheme s{};
    // Entry i becomes i*3, so every index can be told apart by its value.
    for (int i = 0; i < SysColorCount; ++i) s[size_t(i)] = TColorRef(i * 3);
    SetSysColorScheme(s);
    // 48 = 16*3, the COLOR_BTNSHADOW index times three.
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), 48u);
    EXPECT_EQ(ColorToRGB(clBtnShadow), 48u);
    // The reset restores the classic scheme, so later tests do not see this scheme.
    ResetSysColors();
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(0x80, 0x80, 0x80));
}

TEST(Color, NameTableHasTheStandardOrder) {
    // The index checks below assume exactly this count and order.
    ASSERT_EQ(ColorIdentCount(), 52);
    struct {
        int Index;
        const char16_t* Name;
        TColor Value;
    } cases[] = {{0, u"clBlack", 0},
                 {15, u"clWhite", 0xFFFFFF},
                 {16, u"clMoneyGreen", 12639424},
                 {17, u"clSkyBlue", 15780518},
                 {18, u"clCream", 15793151},
                 {19, u"clMedGray", 10789024},
                 {24, u"clBtnFace", -16777201},
                 {29, u"clDefault", 536870912},
                 {45, u"clNone", 536870911},
                 {46, u"clScrollBar", -16777216},
                 {49, u"clWindow", -16777211},
                 {51, u"clWindowText", -16777208}};
    for (const auto& c : cases) {
        EXPECT_EQ(String(ColorIdent(c.Index).Name), String(c.Name)) << c.Index;
        EXPECT_EQ(ColorIdent(c.Index).Value, c.Value) << c.Index;
    }
}

TEST(Color, ToStringUsesNameElseHex) {
    EXPECT_EQ(ColorToString(clBtnFace), u"clBtnFace");
    EXPECT_EQ(ColorToString(0xFF00FF), u"clFuchsia");
    // A colour without a name is written as "$" and eight upper-case hex digits, top byte
    // included.
    EXPECT_EQ(ColorToString(0x123456), u"$00123456");
    EXPECT_EQ(ColorToString(TColor(0x02FF00FF)), u"$02FF00FF");
    // 0xFF000019 is system index 25, which has no name in the table, so it falls back to hex.
    EXPECT_EQ(ColorToString(TColor(0xFF000019)), u"$FF000019");
}

TEST(Color, FromStringAcceptsNamesHexAndDecimal) {
    EXPECT_EQ(StringToColor(u"clBtnFace"), clBtnFace);
    // Name matching ignores case.
    EXPECT_EQ(StringToColor(u"CLBTNFACE"), clBtnFace);
    EXPECT_EQ(StringToColor(u"$00FF00FF"), 0xFF00FF);
    // "$FF00000F" is the raw system-colour encoding of clBtnFace, so hex and name give the same
    // value.
    EXPECT_EQ(StringToColor(u"$FF00000F"), clBtnFace);
    EXPECT_EQ(StringToColor(u"-16777201"), clBtnFace);
    EXPECT_EQ(StringToColor(u"255"), 255);
    // The rejected inputs are an empty string, an unknown name, a bare "$", nine hex digits,
    // trailing junk after a number, and non-hex digits.
    for (const char16_t* bad : {u"", u"clNothing", u"$", u"$123456789", u"12x", u"$GG"})
        EXPECT_THROW(StringToColor(bad), EConvertError);
}

TEST(Color, EveryNameRoundTrips) {
    for (int i = 0; i < ColorIdentCount(); ++i) {
        TColor c = ColorIdent(i).Value;
        // Round-tripping goes value to name and back, so shared values only have to map back to
        // the same value.
        String name = ColorToString(c);
        // clGray and clDkGray share a value; the table name found first wins.
        EXPECT_EQ(StringToColor(name), c) << i;
    }
}
