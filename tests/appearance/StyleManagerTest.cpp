// SPDX-License-Identifier: MIT
// The style manager: choosing and cascading styles, applying lines by property path and type
// name, what a style text may not do to an object, editing the store, and storing it.
#include "StyleTestClasses.h"

#include "appearance/ZRKStyleManager.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Font.h"
#include "services/ZRKIniCtrl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace zrk;
using namespace zrk::test;

namespace {

// Copies the list into a vector so whole lists can be compared with EXPECT_EQ.
std::vector<String> Lines(const TStrings& list) {
    std::vector<String> v;
    for (int i = 0; i < list.Count(); ++i) v.push_back(list[i]);
    return v;
}

// Counts OnChange calls; Event binds Changed to this object, so the counter must outlive whatever
// it is hooked to.
struct ChangeCounter : TObject {
    int N = 0;
    void Changed(TObject*) { ++N; }
    TNotifyEvent Event() { return TNotifyEvent(this, &ChangeCounter::Changed); }
};

// Brackets is declared before M, so the probe update brackets are registered before the manager is
// built and removed only after it is destroyed.
struct StyleManagerTest : ::testing::Test {
    ProbeBrackets Brackets;
    TZRKStyleManager M{nullptr};
    // Each Load replaces the manager's text; the stream is rewound so LoadFromStream reads from
    // the first character.
    void Load(const char* text) {
        TStringStream s(U(text));
        s.SetPosition(0);
        M.LoadFromStream(s);
    }
    // GetStyleNames lists every section, state styles included, unlike StyleNames.
    std::vector<String> Sections() const {
        TStringList l;
        M.GetStyleNames(l);
        return Lines(l);
    }
};

// --- choosing and cascading -------------------------------------------------------------------

const char* const kBlueStore = "[(Default)]\n"
                               "Color:TColor=clYellow\n"
                               "Hint:string=default hint\n"
                               "[Blue]\n"
                               "Color:TColor=clBlue\n"
                               "Caption:string=plain blue\n"
                               "[Blue.TButton]\n"
                               "Font.Color:TColor=clNavy\n"
                               "Hint:string=blue button\n"
                               "[Blue.TButton|Blue.hot]\n"
                               "Font.Color:TColor=clAqua\n"
                               "[TButton]\n"
                               "Hint:string=class name entry\n";

// One ApplyStyle call and the values the button must end with; an empty Hint or Caption means the
// property was never set.
struct CascadeCase {
    const char* Name;
    bool Derived; // a class derived from TButton with no style of its own
    const char16_t* Qualifier;
    bool Cascade;
    const char16_t* State;
    TColor Color, FontColor;
    const char16_t* Hint;
    const char16_t* Caption;
};

TEST_F(StyleManagerTest, CascadeChoosesTheClassStyleAndLayersDefaultStyleAndState) {
    Load(kBlueStore);
    // Cascading layers (Default), then the section ChooseStyle picks, then the state style: with
    // qualifier Blue a button gets clYellow from (Default) and the navy font and hint from
    // Blue.TButton, while [Blue] itself is not applied, so Caption stays empty. Only with
    // cascading off is [Blue] applied alone, giving clBlue, its caption and the unstyled
    // clWindowText font.
    const CascadeCase cases[] = {
        {"class style over default", false, u"Blue", true, u"", clYellow, clNavy, u"blue button", u""},
        {"state style on top", false, u"Blue", true, u"Blue.hot", clYellow, clAqua, u"blue button", u""},
        {"missing state style", false, u"Blue", true, u"Blue.pressed", clYellow, clNavy, u"blue button", u""},
        {"derived class", true, u"Blue", true, u"", clYellow, clNavy, u"blue button", u""},
        {"no cascading", false, u"Blue", false, u"", clBlue, clWindowText, u"", u"plain blue"},
        {"empty qualifier walks classes", false, u"", true, u"", clYellow, clNavy, u"blue button", u""},
        {"unknown style keeps default", false, u"Red", true, u"", clYellow, clWindowText, u"default hint",
         u""},
    };
    for (const CascadeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // TProbeButton has no Blue section of its own, so it must reach Blue.TButton through its
        // ancestor.
        std::unique_ptr<TButton> b(c.Derived ? new TProbeButton(nullptr) : new TButton(nullptr));
        M.ApplyStyle(b.get(), c.Qualifier, c.Cascade, c.State);
        EXPECT_EQ(b->Color(), c.Color);
        EXPECT_EQ(b->Font()->Color(), c.FontColor);
        EXPECT_EQ(b->Hint(), c.Hint);
        EXPECT_EQ(b->Caption(), c.Caption);
    }
    EXPECT_EQ(M.ChooseStyle(std::make_unique<TButton>(nullptr).get(), u"Blue"), u"Blue.TButton");
    // The scratch section never outlives a call.
    for (const String& s : Sections()) EXPECT_NE(s, TZRKStyleManager::TempStyle);
}

TEST_F(StyleManagerTest, OwnClassBeatsAncestorWhateverTheOrder) {
    // Sections run ancestor first, so taking the first match in file order would give every button
    // Blue.TButton; each class must still get its own.
    Load("[Blue]\nHint:string=blue\n"
         "[Blue.TButton]\nHint:string=button\n"
         "[Blue.TProbeButton]\nHint:string=probe\n"
         "[Blue.TProbeButtonChild]\nHint:string=child\n");
    TProbeButton probe(nullptr);
    TProbeButtonChild child(nullptr);
    TButton plain(nullptr);
    EXPECT_EQ(M.ChooseStyle(&plain, u"Blue"), u"Blue.TButton");
    EXPECT_EQ(M.ChooseStyle(&probe, u"Blue"), u"Blue.TProbeButton");
    EXPECT_EQ(M.ChooseStyle(&child, u"Blue"), u"Blue.TProbeButtonChild");
    M.ApplyStyle(&child, u"Blue", true);
    EXPECT_EQ(child.Hint(), u"child");
}

TEST_F(StyleManagerTest, StyleNamesLeaveOutStateStylesAndAreSorted) {
    Load(kBlueStore);
    // Only the state style Blue.TButton|Blue.hot is left out: five sections, four style names.
    EXPECT_EQ(Lines(M.StyleNames()),
              (std::vector<String>{u"(Default)", u"Blue", u"Blue.TButton", u"TButton"}));
    EXPECT_EQ(Sections().size(), 5u);
}

// The three names here containing '|' are all invalid as style names, yet the combined form still
// counts as a state style; Blue.HOT shows the state part is matched without regard to case, and a
// bare Hot is no state style.
TEST_F(StyleManagerTest, NameRules) {
    struct {
        const char16_t* Name;
        bool Valid, State;
    } const cases[] = {
        {u"", false, false},
        {u".", false, false},
        {u"Blue|x", false, false},
        {u"|", false, false},
        {u"Blue", true, false},
        {u"Blue.TButton", true, false},
        {u"Blue.HOT", true, true},
        {u"Dark.Focused", true, true},
        {u"Dark.WrongData", true, true},
        {u"Hot", true, false},
        {u"Blue.TButton|Blue.pressed", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.Name));
        EXPECT_EQ(TZRKStyleManager::IsValidStyleName(c.Name), c.Valid);
        EXPECT_EQ(TZRKStyleManager::IsStateStyle(c.Name), c.State);
    }
}

// --- applying lines -----------------------------------------------------------------------------

TEST_F(StyleManagerTest, TypeNameMustMatchThePropertysType) {
    // Four sections setting Caption with the type TCaption, string, none, and lower-case tcaption;
    // the last literal is split across two source lines.
    Load("[A]\nCaption:TCaption=typed\n[B]\nCaption:string=plain\n[C]\nCaption=untyped\n[D]\nCaption:"
         "tcaption=any case\n");
    struct {
        const char16_t* Style;
        const char16_t *ButtonCaption, *ProbeCaption; // TButton's Caption is a string, the probe's a TCaption
    } const cases[] = {
        {u"A", u"", u"typed"},
        {u"B", u"plain", u""},
        {u"C", u"untyped", u"untyped"},
        {u"D", u"", u"any case"},
    };
    // Each section is applied without cascading to both objects: a typed line applies only where
    // its type name matches the property's type, in any case, and an untyped line applies to both.
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.Style));
        TButton button(nullptr);
        TProbeButton probe(nullptr);
        M.ApplyStyle(&button, c.Style, false);
        M.ApplyStyle(&probe, c.Style, false);
        EXPECT_EQ(button.Caption(), c.ButtonCaption);
        EXPECT_EQ(probe.Caption(), c.ProbeCaption);
    }
}

TEST_F(StyleManagerTest, EachKindOfValueAndTheLinesThatAreSkipped) {
    // Every line either sets its property or is skipped quietly; none of them throws.
    Load("[S]\n"
         "Count:Integer=-17\n"
         "Flag:Boolean=1\n"
         "Kind:TProbeKind=2\n"
         "Options:TProbeOptions=[poBold, poTall]\n"
         "Ratio:Double=2.5\n"
         "Note:string= inner  blanks\n"
         "Color:TColor=$00102030\n"
         "Bevel.WidthInner:TZRKBevelWidth=7\n"
         "Big:Int64=5\n"
         "Letter:WideChar=z\n"
         "Missing:Integer=3\n"
         "Buddy.Count:Integer=9\n"
         "_StyleKind:integer=1\n"
         "Level:Integer=4\n"
         "Level:TProbeLevel=6\n");
    // buddy is linked only so that Buddy.Count can be shown not to reach it.
    TProbe buddy(nullptr);
    TProbe p(nullptr);
    p.SetBuddy(&buddy);
    M.ApplyStyle(&p, u"S", false);
    EXPECT_EQ(p.Count(), -17);
    EXPECT_TRUE(p.Flag());
    EXPECT_EQ(p.Kind(), TProbeKind::pkThree);
    EXPECT_EQ(p.Options(), TProbeOptions{TProbeOption::poBold} + TProbeOptions{TProbeOption::poTall});
    EXPECT_EQ(p.Ratio(), 2.5);
    // The blank after '=' is dropped while the two inner blanks are kept.
    EXPECT_EQ(p.Note(), u"inner  blanks");
    EXPECT_EQ(p.Color(), TColor(0x102030));
    EXPECT_EQ(p.Bevel()->WidthInner(), 7);
    EXPECT_EQ(p.Big(), 0);       // 64-bit integers are not styled
    EXPECT_EQ(p.Letter(), u'a'); // nor characters
    EXPECT_EQ(buddy.Count(), 0); // a path never steps into another component
    EXPECT_EQ(p.Level(), 6);     // the line naming the wrong type was skipped
}

TEST_F(StyleManagerTest, LinesBeforeTheFirstStyleBelongToNoStyle) {
    Load("Count=9\n[(Default)]\nNote=default\n");
    TProbe p(nullptr);
    // Count=9 precedes every section, so it never applies; (Default) comes in only when cascading.
    M.ApplyStyle(&p, u"", false);
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.Note(), u"");
    M.ApplyStyle(&p, u"", true);
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.Note(), u"default");
}

TEST_F(StyleManagerTest, DateTimeTakesNumbersAndDateTimeText) {
    TProbe p(nullptr);
    Load("[N]\nWhen:TDateTime=45000.5\n");
    M.ApplyStyle(&p, u"N", false);
    EXPECT_EQ(p.When(), 45000.5);
    // The value written as a double is read back within one second, 1/86400 of a day.
    M.WritePropValue(u"T", u"When", u"TDateTime", double(EncodeDate(2026, 12, 13)) + 0.25);
    M.ApplyStyle(&p, u"T", false);
    EXPECT_NEAR(p.When(), double(EncodeDate(2026, 12, 13)) + 0.25, 1.0 / 86400);
}

// Style text never sets an ordinal outside its type, nor a set element the type lacks.
TEST_F(StyleManagerTest, OutOfRangeOrdinalsAndUnknownSetNamesAreSkipped) {
    // Each row is one line added after Count=5, with the values the probe must keep; a skipped
    // line leaves Level 0, pkOne, false, width 1 and no options.
    struct {
        const char* Line;
        int Level;
        TProbeKind Kind;
        bool Flag;
        int Width;
        UInt64 Options;
    } const cases[] = {
        {"Level:TProbeLevel=10", 10, TProbeKind::pkOne, false, 1, 0},
        {"Level:TProbeLevel=11", 0, TProbeKind::pkOne, false, 1, 0},
        {"Level:TProbeLevel=-1", 0, TProbeKind::pkOne, false, 1, 0},
        {"Level:TProbeLevel=$FFFFFFFF", 0, TProbeKind::pkOne, false, 1, 0},
        {"Kind:TProbeKind=3", 0, TProbeKind::pkOne, false, 1, 0},
        {"Flag:Boolean=2", 0, TProbeKind::pkOne, false, 1, 0},
        {"Bevel.WidthInner=51", 0, TProbeKind::pkOne, false, 1, 0},
        {"Options=[poBold,poHuge]", 0, TProbeKind::pkOne, false, 1, 0},
        {"Options=[poWide]", 0, TProbeKind::pkOne, false, 1, 2},
    };
    // TProbeLevel spans 0..10, so 10 applies while 11, -1 and $FFFFFFFF are skipped; Kind 3 is one
    // past pkThree; the unknown poHuge drops the whole set, poBold included; poWide is the second
    // element, so its mask is bit 1, value 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        Load((std::string("[S]\nCount=5\n") + c.Line + "\n").c_str());
        TProbe p(nullptr);
        // Out-of-range values are skipped rather than thrown, unlike the conversion errors tested
        // further down.
        ASSERT_NO_THROW(M.ApplyStyle(&p, u"S", true));
        EXPECT_EQ(p.Count(), 5); // the other line still applies
        EXPECT_EQ(p.Level(), c.Level);
        EXPECT_EQ(p.Kind(), c.Kind);
        EXPECT_EQ(p.Flag(), c.Flag);
        EXPECT_EQ(p.Bevel()->WidthInner(), c.Width);
        EXPECT_EQ(p.Options().Mask(), c.Options);
    }
}

// A 2 x 1 bitmap, 24 bits per pixel: 14 + 40 header bytes, one row of 6 bytes padded to 8.
std::string TinyBmpHex() {
    return "424D3E000000000000003600000028000000020000000100000001001800000000000800000000000000"
           "0000000000000000000000000000FFFFFFFF0000";
}
// One 16-byte image entry, then 4 bytes of image at offset 22.
std::string TinyIcoHex(const char* offset) {
    // The offset argument is two hex digits spliced into the entry's offset field; raising it from
    // "16" to "17" moves the 4-byte image one byte past the end.
    return std::string("000001000100") + "10100000010020000400000" + "0" + offset + "000000" + "DEADBEEF";
}

TEST_F(StyleManagerTest, PictureValuesAreCheckedBeforeThePictureSeesThem) {
    struct {
        const char* Name;
        std::string Line;
        int GlyphWidth;
        size_t IconBytes;
    } const cases[] = {
        {"bitmap", "Glyph:TBitmap=" + TinyBmpHex(), 2, 0},
        {"odd hex", "Glyph:TBitmap=" + TinyBmpHex().substr(1), 0, 0},
        {"not hex", "Glyph:TBitmap=4G4D", 0, 0},
        {"rows past the data", "Glyph:TBitmap=" + TinyBmpHex().substr(0, TinyBmpHex().size() - 4), 0, 0},
        {"icon", "Icon:TIcon=" + TinyIcoHex("16"), 0, 26},
        {"icon image past the data", "Icon:TIcon=" + TinyIcoHex("17"), 0, 0},
        {"icon directory past the data", "Icon:TIcon=0000010002001010", 0, 0},
    };
    // Count=1 after the picture line must apply whatever that line does. A rejected picture leaves
    // a zero-width Glyph and an empty Icon; the good icon keeps all 26 bytes (6 of header, 16 of
    // entry, 4 of image), and cutting 4 hex digits removes 2 bytes from the padded bitmap row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(("[P]\n" + c.Line + "\nCount=1\n").c_str());
        TProbe p(nullptr);
        ASSERT_NO_THROW(M.ApplyStyle(&p, u"P", false));
        EXPECT_EQ(p.Count(), 1);
        EXPECT_EQ(p.Glyph()->Width(), c.GlyphWidth);
        EXPECT_EQ(p.Icon()->Data.size(), c.IconBytes);
    }
}

TEST_F(StyleManagerTest, ConversionErrorClosesTheBracketAndErasesTheScratchStyle) {
    // (Default) sets Count=3 before the bad colour throws, so that value survives, while Note=late
    // after it is never applied.
    Load("[(Default)]\nCount=3\n[Bad]\nColor:TColor=not a colour\nNote=late\n");
    TProbe p(nullptr);
    EXPECT_THROW(M.ApplyStyle(&p, u"Bad", true), EConvertError);
    EXPECT_EQ(p.Count(), 3);
    EXPECT_EQ(p.Note(), u"");
    EXPECT_EQ(p.Changes, 1); // the bracket was closed with its one notification
    // An immediate notification proves the probe's bracket is no longer open.
    p.SetCount(4);
    EXPECT_EQ(p.Changes, 2); // and is not left open
    for (const String& s : Sections()) EXPECT_NE(s, TZRKStyleManager::TempStyle);

    Load("[Bad]\nRatio=two and a half\n");
    TZRKBevel bevel(nullptr);
    TProbe q(nullptr);
    // A failed Double must likewise leave the probe's owned bevel out of its update state.
    EXPECT_THROW(M.ApplyStyle(&q, u"Bad", true), EConvertError);
    EXPECT_FALSE(q.Bevel()->IsUpdating());
}

// Two unrelated components and a settings object each hear of a 30-line style once.
TEST_F(StyleManagerTest, ThirtyLineStyleNotifiesEachObjectOnce) {
    // Thirty lines over probe, button and bevel properties; each object takes those its class has
    // and skips the rest.
    Load("[Look]\n"
         "Caption:TCaption=Look\nColor:TColor=clSilver\nCount:Integer=30\nLevel:TProbeLevel=3\n"
         "Kind:TProbeKind=1\nOptions:TProbeOptions=[poWide]\nRatio:Double=1.25\nFlag:Boolean=1\n"
         "Note:string=note\nBevel.WidthOuter:TZRKBevelWidth=2\n"
         "Font.Color:TColor=clMaroon\nFont.Name:TFontName=Sans\nHint:string=look\nShowHint:Boolean=1\n"
         "Cursor:TCursor=-21\nHelpContext:THelpContext=12\nWidth:Integer=120\nHeight:Integer=31\n"
         "Tag:NativeInt=7\nTabStop:Boolean=0\n"
         "StyleInner:TZRKBevelStyle=2\nStyleOuter:TZRKBevelStyle=1\nWidthInner:TZRKBevelWidth=4\n"
         "BorderWidth:TZRKBorderWidth=3\nBorderInnerWidth:TZRKBorderWidth=1\nEdgeStyle:TZRKEdgeStyle=0\n"
         "LightColor:TColor=clWhite\nShadowColor:TColor=clGray\nBorderColor:TColor=clBlack\n"
         "BorderSides:TZRKFrameSides=[fsTop,fsBottom]\n");
    TStringList props;
    M.GetProperties(u"Look", props);
    // GetProperties counts every line of the section, typed or not.
    ASSERT_EQ(props.Count(), 30);

    TProbe probe(nullptr);
    TProbeButton button(nullptr);
    TZRKBevel bevel(nullptr);
    ChangeCounter bevelChanges;
    bevel.SetOnChange(bevelChanges.Event());

    M.ApplyStyle(&probe, u"Look", true);
    M.ApplyStyle(&button, u"Look", true);
    M.ApplyStyle(&bevel, u"Look", true);
    // The probe and button each get one notification through the brackets ProbeBrackets registers,
    // and the bevel's single one arrives through its own OnChange.
    EXPECT_EQ(probe.Changes, 1);
    EXPECT_EQ(button.Paints, 1);
    EXPECT_EQ(bevelChanges.N, 1);
    EXPECT_EQ(probe.Caption(), u"Look");
    EXPECT_EQ(probe.Bevel()->WidthOuter(), 2);
    EXPECT_EQ(button.Font()->Color(), clMaroon);
    EXPECT_EQ(button.Width(), 120);
    EXPECT_EQ(bevel.WidthInner(), 4);
    EXPECT_EQ(bevel.ShadowColor(), clGray);
}

// --- editing the store --------------------------------------------------------------------------

const char* const kEraseStore = "[(Default)]\nA=1\n[Blue]\nA=1\n[Blue.TButton]\nA=1\n[Blue|x]\nA=1\n"
                                "[Blue.TButton|Blue.hot]\nA=1\n[BlueSky]\nA=1\n[Red]\nA=1\n[.x]\nA=1\n";

// Erasing Blue takes Blue and the sections starting Blue. or Blue| but keeps BlueSky, which only
// shares letters, and .x; erasing Blue.TButton takes it and its state style; an empty or blank
// name, or (Default), leaves all eight.
TEST_F(StyleManagerTest, EraseStyleTakesTheStyleAndItsRefinementsOnly) {
    struct {
        const char16_t* Name;
        std::vector<String> Left;
    } const cases[] = {
        {u"Blue", {u"(Default)", u"BlueSky", u"Red", u".x"}},
        {u"Blue.TButton", {u"(Default)", u"Blue", u"Blue|x", u"BlueSky", u"Red", u".x"}},
        {u"",
         {u"(Default)", u"Blue", u"Blue.TButton", u"Blue|x", u"Blue.TButton|Blue.hot", u"BlueSky", u"Red",
          u".x"}},
        {u"  ",
         {u"(Default)", u"Blue", u"Blue.TButton", u"Blue|x", u"Blue.TButton|Blue.hot", u"BlueSky", u"Red",
          u".x"}},
        {u"(Default)",
         {u"(Default)", u"Blue", u"Blue.TButton", u"Blue|x", u"Blue.TButton|Blue.hot", u"BlueSky", u"Red",
          u".x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.Name));
        Load(kEraseStore);
        M.EraseStyle(c.Name);
        EXPECT_EQ(Sections(), c.Left);
    }
}

// Renaming rewrites only the part before '|': Blue.TButton|Blue.hot becomes Navy.TButton|Blue.hot.
// An empty old or new name changes nothing.
TEST_F(StyleManagerTest, RenameStyleRenamesTheStyleAndItsRefinementsOnly) {
    struct {
        const char16_t *Old, *New;
        std::vector<String> After;
    } const cases[] = {
        {u"Blue",
         u"Navy",
         {u"(Default)", u"Navy", u"Navy.TButton", u"Navy|x", u"Navy.TButton|Blue.hot", u"BlueSky", u"Red",
          u".x"}},
        {u"",
         u"Navy",
         {u"(Default)", u"Blue", u"Blue.TButton", u"Blue|x", u"Blue.TButton|Blue.hot", u"BlueSky", u"Red",
          u".x"}},
        {u"Blue",
         u"",
         {u"(Default)", u"Blue", u"Blue.TButton", u"Blue|x", u"Blue.TButton|Blue.hot", u"BlueSky", u"Red",
          u".x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.Old));
        Load(kEraseStore);
        M.RenameStyle(c.Old, c.New);
        EXPECT_EQ(Sections(), c.After);
    }
}

TEST_F(StyleManagerTest, TypedValuesAreStoredAsTextAndEachWriteNotifies) {
    ChangeCounter changes;
    M.SetOnChange(changes.Event());
    // Five writes give five notifications; the first creates section S, the colour is stored by
    // its name, bytes as upper-case hex, and lines end in CRLF.
    M.WritePropValue(u"S", u"Color", u"TColor", int(clRed));
    M.WritePropValue(u"S", u"Count", u"Integer", 42);
    M.WritePropValue(u"S", u"Ratio", u"Double", 2.5);
    M.WritePropValue(u"S", u"Note", u"string", String(u"hello"));
    TMemoryStream bytes;
    bytes.WriteBytes(std::string("\x01\x02\xFF", 3));
    bytes.SetPosition(0);
    M.WritePropValue(u"S", u"Glyph", u"TBitmap", bytes);
    EXPECT_EQ(changes.N, 5);
    EXPECT_EQ(M.Text(), u"[S]\r\nColor:TColor=clRed\r\nCount:Integer=42\r\nRatio:Double=2.5\r\n"
                        u"Note:string=hello\r\nGlyph:TBitmap=0102FF\r\n");

    int i = 0;
    // ReadPropValue turns the stored text back into the typed value: a colour name into its int,
    // and hex back into the same three bytes.
    M.ReadPropValue(u"S", u"Color", u"TColor", i);
    EXPECT_EQ(i, clRed);
    double d = 0;
    M.ReadPropValue(u"S", u"Ratio", u"Double", d);
    EXPECT_EQ(d, 2.5);
    TMemoryStream back;
    M.ReadPropValue(u"S", u"Glyph", u"TBitmap", back);
    back.SetPosition(0);
    EXPECT_EQ(back.ReadAll(), std::string("\x01\x02\xFF", 3));

    EXPECT_TRUE(M.PropValueExists(u"S", u"Count", u"Integer"));
    // The line is found by section, name and type together.
    M.EraseProperty(u"S", u"Count", u"Integer");
    EXPECT_FALSE(M.PropValueExists(u"S", u"Count", u"Integer"));
    M.Clear();
    EXPECT_EQ(M.Text(), u"");
    EXPECT_EQ(changes.N, 5); // erasing and clearing do not notify
}

// A follower that reads the names from its change link sees the store as it now is.
TEST_F(StyleManagerTest, StyleNamesAreRebuiltBeforeChangeLinksFire) {
    // The follower records StyleNames at the moment it is notified.
    std::vector<String> seen;
    struct Follower : TObject {
        TZRKStyleManager* M = nullptr;
        std::vector<String>* Seen = nullptr;
        void Changed(TObject*) { *Seen = Lines(M->StyleNames()); }
    } follower;
    follower.M = &M;
    follower.Seen = &seen;
    TZRKChangeLink link;
    link.SetOnChange(TNotifyEvent(&follower, &Follower::Changed));
    M.RegisterChanges(&link);
    // This write creates section Green, so the names seen must already include it.
    M.WritePropValue(u"Green", u"Color", u"TColor", int(clGreen));
    EXPECT_EQ(seen, std::vector<String>{u"Green"});
    M.UnRegisterChanges(&link);
}

TEST_F(StyleManagerTest, UpdateBracketNotifiesOnceMoreWhenClosed) {
    ChangeCounter changes;
    M.SetOnChange(changes.Event());
    M.BeginUpdate();
    M.BeginUpdate();
    // With two nested brackets one notification has been counted after the inner EndUpdate, and
    // closing the outer bracket adds exactly one more.
    M.WritePropValue(u"S", u"A", u"Integer", 1);
    M.EndUpdate();
    EXPECT_EQ(changes.N, 1);
    M.EndUpdate();
    EXPECT_EQ(changes.N, 2);
}

// --- storing ---------------------------------------------------------------------------------------

TEST_F(StyleManagerTest, StoredInTheFormAsTheBinaryPropertyStyle) {
    RegisterClass(TZRKStyleManager::StaticClass());
    TZRKStyleManager empty(nullptr);
    empty.SetName(u"Empty");
    // A manager with no text writes no Style property at all.
    EXPECT_EQ(WriteFormText(&empty).find("Style ="), std::string::npos);

    Load(kBlueStore);
    M.SetName(u"Styles");
    std::string form = WriteFormBinary(&M);
    TZRKStyleManager read(nullptr);
    ChangeCounter changes;
    read.SetOnChange(changes.Event());
    // Reading the binary form rebuilds the same text and style names and notifies once.
    ReadForm(form, &read);
    EXPECT_EQ(read.Text(), M.Text());
    EXPECT_EQ(Lines(read.StyleNames()), Lines(M.StyleNames()));
    EXPECT_EQ(changes.N, 1); // once, after loading
    // In text form Style shows as a binary block in braces.
    EXPECT_NE(WriteFormText(&M).find("Style = {"), std::string::npos);
}

TEST_F(StyleManagerTest, FilesStreamsAndAssign) {
    // The bytes C3 BC and C3 9F are the UTF-8 for the two letters compared at the end.
    Load("[Dark]\nColor:TColor=clBlack\nNote=gr\xC3\xBC\xC3\x9F"
         "e\n");
    std::string path = ::testing::TempDir() + "styles_test.ini";
    M.SaveToFile(U(path));
    TZRKStyleManager other(nullptr);
    other.LoadFromFile(U(path));
    EXPECT_EQ(other.Text(), M.Text());
    std::remove(path.c_str());
    // Once the file is removed, the same load throws EFOpenError.
    EXPECT_THROW(other.LoadFromFile(U(path)), EFOpenError);

    TZRKStyleManager copy(nullptr);
    // Assign copies the text and rebuilds the style names, while a TProbe refuses a manager with
    // EConvertError.
    copy.Assign(&M);
    EXPECT_EQ(copy.Text(), u"[Dark]\r\nColor:TColor=clBlack\r\nNote=gr\u00FC\u00DFe\r\n");
    EXPECT_EQ(Lines(copy.StyleNames()), std::vector<String>{u"Dark"});
    TProbe p(nullptr);
    EXPECT_THROW(p.Assign(&M), EConvertError);
}

} // namespace
