// SPDX-License-Identifier: MIT
// The mask engine without a window: numbers in any base, typing tables over the text core,
// the mask language, date and time fields, values and their failures.
#include "edits/EditsTestUtil.h"
#include "edits/ZRKMaskEngine.h"
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zrk;

namespace {

using M = TZRKMaskType;

// Plays the control: forwards the core hooks and change notices to the engine.
struct Host : IZRKEditCoreHost {
    // Set in SetUp right after the engine is built; every forwarding hook dereferences it.
    TZRKMaskEngine* engine = nullptr;
    // Reported to the core through InsertMode; the tests here leave it true.
    bool insert = true;
    bool InsertMode() const override { return insert; }
    bool CanEdit(StringView s) override { return engine->CanEdit(s); }
    void DeletionText(String& s) override { engine->DeletionText(s); }
    void BeforeDeleteText(int pos, StringView s) override { engine->BeforeDeleteText(pos, s); }
    void FilterInsertText(int pos, String& s) override { engine->FilterInsertText(pos, s); }
    void TextChangedAt(int) override { engine->TextChanged(); }
    void CursorPosChanged() override { engine->CaretMoved(); }
};

// Keys in a script: Home, End, Left, Right, Backspace, Delete, Up, Down; anything else is typed.
constexpr char16_t kHome = 1, kEnd = 2, kLeft = 3, kRight = 4, kBack = 8, kDel = 127, kUp = 5, kDown = 6;

class MaskEngine : public test::PinnedFormats {
protected:
    void SetUp() override {
        PinnedFormats::SetUp();
        // The core is built on the host, the engine on the core, and only then is the host pointed
        // at the engine. The errors counter is bumped by each OnValidationError.
        core = std::make_unique<TZRKEditCore>(&host);
        engine = std::make_unique<TZRKMaskEngine>(*core);
        host.engine = engine.get();
        engine->OnValidationError = [this] { ++errors; };
    }

    // Keys as the edit control hands them over: the engine first, then the plain editor.
    void Press(char16_t k) {
        TZRKEditCore& e = *core;
        TZRKMaskKey key = TZRKMaskKey::mkOther;
        switch (k) {
        case kHome:
            key = TZRKMaskKey::mkHome;
            break;
        case kEnd:
            key = TZRKMaskKey::mkEnd;
            break;
        case kLeft:
            key = TZRKMaskKey::mkLeft;
            break;
        case kRight:
            key = TZRKMaskKey::mkRight;
            break;
        case kBack:
            key = TZRKMaskKey::mkBack;
            break;
        case kDel:
            key = TZRKMaskKey::mkDelete;
            break;
        case kUp:
            key = TZRKMaskKey::mkUp;
            break;
        case kDown:
            key = TZRKMaskKey::mkDown;
            break;
        default:
            engine->KeyPress(k);
            return;
        }
        if (engine->KeyDown(key)) return;
        // The plain action runs inside a BeginUpdate/EndUpdate pair, as one key of the control
        // would.
        e.BeginUpdate();
        switch (k) {
        case kHome:
            e.SetCurrentChar(1);
            break;
        case kEnd:
            e.SetCurrentChar(e.Length() + 1);
            break;
        case kLeft:
            e.SetCurrentChar(e.CurrentChar() - 1);
            break;
        case kRight:
            e.SetCurrentChar(e.CurrentChar() + 1);
            break;
        case kBack:
            // Backspace with no selection selects the character before the caret, then clears it.
            // At caret 1 there is nothing before, so nothing happens.
            if (e.SelLength() == 0 && e.CurrentChar() > 1) {
                e.SetSelStart(e.CurrentChar() - 1);
                e.SetSelLength(1);
            }
            if (e.SelLength() > 0) e.ClearSelection();
            break;
        case kDel:
            // Delete selects the character after the caret when there is one (caret at most
            // Length). At the end nothing happens.
            if (e.SelLength() == 0 && e.CurrentChar() <= e.Length()) e.SetSelLength(1);
            if (e.SelLength() > 0) e.ClearSelection();
            break;
        // Up and Down have no plain action; only the engine can use them.
        default:
            break;
        }
        e.EndUpdate();
    }
    void Play(const char16_t* keys) {
        for (; *keys; ++keys) Press(*keys);
    }
    void Start(M type, double value, int base = 10) {
        engine->SetMaskType(type);
        // The base is set before the value, so the value is formatted in that base.
        engine->SetNumberBase(base);
        engine->SetValue(value);
        // Puts the caret after the last character, so scripts start by appending.
        core->SetCurrentChar(core->Length() + 1);
    }
    const String& Text() const { return core->Text(); }

    Host host;
    std::unique_ptr<TZRKEditCore> core;
    std::unique_ptr<TZRKMaskEngine> engine;
    int errors = 0;
};

} // namespace

// ---- numbers ------------------------------------------------------------------------------------

TEST(MaskNumbers, IntegersInAnyBase) {
    struct Case {
        Int64 v;
        int base;
        const char16_t* text;
    } cases[] = {
        {0, 2, u"0"},
        {5, 2, u"101"},
        {-5, 2, u"-101"},
        {255, 16, u"FF"},
        {-255, 16, u"-FF"},
        {1295, 36, u"ZZ"},
        {100, 10, u"100"},
        {std::numeric_limits<Int64>::min(), 16, u"-8000000000000000"},
        {std::numeric_limits<Int64>::max(), 16, u"7FFFFFFFFFFFFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntToBase(c.v, c.base), c.text) << c.v;
        Int64 back = 0;
        EXPECT_TRUE(TryBaseToInt(c.text, c.base, back)) << c.v;
        EXPECT_EQ(back, c.v);
    }
}

TEST(MaskNumbers, ReadingFailsOnOverflowAndBadDigits) {
    struct Case {
        const char16_t* text;
        int base;
        bool ok;
        Int64 v;
    } cases[] = {
        {u"ff", 16, true, 255},
        {u"zz", 36, true, 1295},
        {u"1.0", 2, true, 4}, // "." counts as a zero digit
        {u"G", 16, false, 0},
        {u"2", 2, false, 0},
        {u"8000000000000000", 16, false, 0},
        {u"10000000000000000", 16, false, 0}, // would wrap to 0 without the check
        {u"-8000000000000001", 16, false, 0},
        {u"1000000000000000000000000000000000000000000000000000000000000000", 2, false, 0},
        {u"9223372036854775808", 10, false, 0},
        {u"12a", 10, false, 0},
    };
    for (const Case& c : cases) {
        // v starts at -1 and is checked only on success, so a failed read may leave anything in
        // it.
        Int64 v = -1;
        EXPECT_EQ(TryBaseToInt(c.text, c.base, v), c.ok) << String(c.text).size();
        if (c.ok) {
            EXPECT_EQ(v, c.v);
        }
    }
}

TEST(MaskNumbers, FloatsInAnyBase) {
    struct Case {
        const char16_t* text;
        int base;
        double v;
    } cases[] = {
        {u"1.1", 2, 1.5}, {u"A.C", 16, 10.75}, {u"-.8", 16, -0.5},  {u"-0.01", 2, -0.25},
        {u"-", 10, 0},    {u"", 10, 0},        {u"12.5", 10, 12.5}, {u"Z.I", 36, 35.5},
    };
    for (const Case& c : cases) {
        double v = 99;
        EXPECT_TRUE(TryBaseToFloat(c.text, c.base, u'.', v)) << c.base;
        EXPECT_DOUBLE_EQ(v, c.v) << c.base;
    }
    double v = 0;
    EXPECT_FALSE(TryBaseToFloat(u"1.x", 10, u'.', v));
    // The digit 2 does not exist in base 2, so the whole read fails.
    EXPECT_FALSE(TryBaseToFloat(u"1.2", 2, u'.', v));

    struct Out {
        double v;
        int base, decimals;
        const char16_t* text;
    } outs[] = {
        {10.75, 16, 2, u"A,C0"}, {-0.5, 2, 3, u"-0,100"}, {1.25, 10, 1, u"1,3"},
        {7, 8, 0, u"7"},         {-3.5, 10, 2, u"-3,50"},
    };
    for (const Out& o : outs) EXPECT_EQ(FloatToBase(o.v, o.base, o.decimals, u','), String(o.text)) << o.v;
}

TEST(MaskNumbers, ThousandGroups) {
    struct Case {
        const char16_t *in, *out;
    } cases[] = {
        {u"123.00", u"123.00"},          {u"1234.00", u"1,234.00"},  {u"-123.00", u"-123.00"},
        {u"-123456.00", u"-123,456.00"}, {u"1234567", u"1,234,567"}, {u"-1234", u"-1,234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupThousands(c.in, u'.', u','), String(c.out)) << String(c.in).size();
}

// ---- typing numbers -----------------------------------------------------------------------------

TEST_F(MaskEngine, IntegerTyping) {
    struct Case {
        int base;
        double start;
        const char16_t* keys;
        const char16_t* text;
        int caret;
    } cases[] = {
        {10, 0, u"5", u"5", 2},
        {10, 0, u"123", u"123", 4},
        {10, 0, u"x", u"0", 2},
        {10, 0, u"-", u"-0", 3},
        {10, 0, u"-7", u"-7", 3},
        {10, 42, u"-", u"-42", 4},
        {10, -42, u"-", u"42", 3},
        {10, 42, u"\b\b", u"0", 2},
        {10, 42,
         u"\x01"
         u"0",
         u"42", 1},
        {10, 42,
         u"\x01"
         u"9",
         u"942", 2},
        {16, 0, u"a", u"A", 2},
        {16, 0, u"ff", u"FF", 3},
        {16, 0, u"g", u"0", 2},
        {16, 255,
         u"\x01"
         u"1",
         u"1FF", 2},
        {2, 0, u"1012", u"101", 4},
    };
    for (const Case& c : cases) {
        Start(M::meInteger, c.start, c.base);
        Play(c.keys);
        EXPECT_EQ(Text(), c.text) << "base " << c.base << " keys " << String(c.keys).size();
        EXPECT_EQ(core->CurrentChar(), c.caret) << "text " << Text().size();
    }
    Start(M::meInteger, 0, 16);
    Play(u"ff");
    EXPECT_EQ(engine->AsInteger(), 255);
    EXPECT_EQ(errors, 0);
}

TEST_F(MaskEngine, PasteIntoAnIntegerTakesOnlyDigits) {
    struct Case {
        const char16_t *paste, *text;
    } cases[] = {{u"12", u"4212"}, {u"1a", u"42"}, {u"-3", u"42"}, {u"1-2", u"42"}, {u" 7", u"42"}};
    for (const Case& c : cases) {
        Start(M::meInteger, 42);
        engine->Paste(c.paste);
        EXPECT_EQ(Text(), c.text) << String(c.paste).size();
    }
    Start(M::meInteger, 42);
    core->SetCurrentChar(1);
    engine->Paste(u"-");
    EXPECT_EQ(Text(), u"-42");
    // A refused paste over a selection keeps what was selected.
    core->SelectAll();
    engine->Paste(u"1a");
    EXPECT_EQ(Text(), u"-42");
}

TEST_F(MaskEngine, GroupedFloatTyping) {
    engine->SetMaskType(M::meFloatNumber);
    engine->SetDecimals(2);
    // With two decimals, -123456 shows grouped as "-123,456.00". AsFloat reads through the group
    // separators.
    engine->SetValue(-123456);
    EXPECT_EQ(Text(), u"-123,456.00");
    EXPECT_DOUBLE_EQ(engine->AsFloat(), -123456.0);

    engine->SetValue(0);
    EXPECT_EQ(Text(), u"0.00");
    // From caret 1 on "0.00": the first digit replaces the 0. Separators appear as digits arrive,
    // with the caret kept after the typed digit. Decimals are overwritten and a third one is
    // refused. Backspace at the end zeroes the last decimal. A minus typed at Home removes the
    // sign.
    core->SetCurrentChar(1);
    struct Step {
        char16_t key;
        const char16_t* text;
        int caret;
    } steps[] = {
        {u'1', u"1.00", 2},         {u'2', u"12.00", 3},        {u'3', u"123.00", 4},
        {u'4', u"1,234.00", 6},     {u'5', u"12,345.00", 7},    {u'6', u"123,456.00", 8},
        {u'-', u"-123,456.00", 9},  {u'x', u"-123,456.00", 10}, {u'7', u"-123,456.70", 11},
        {u'9', u"-123,456.79", 12}, {u'5', u"-123,456.79", 12}, {kBack, u"-123,456.70", 11},
        {kHome, u"-123,456.70", 1}, {u'3', u"-123,456.70", 1},  {u'-', u"123,456.70", 1},
    };
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        Press(s.key);
        EXPECT_EQ(Text(), s.text) << "step " << n;
        EXPECT_EQ(core->CurrentChar(), s.caret) << "step " << n;
    }
}

TEST_F(MaskEngine, FixedFloatProtectsTheSeparator) {
    engine->SetMaskType(M::meFloatFixed);
    engine->SetDecimals(2);
    engine->SetValue(1.5);
    EXPECT_EQ(Text(), u"1.50");
    struct Step {
        char16_t key;
        const char16_t* text;
        int caret;
    } steps[] = {
        // The decimals are kept at two; the separator is stepped over, never deleted.
        {kEnd, u"1.50", 5},  {kBack, u"1.50", 4}, {kBack, u"1.00", 3},
        {kBack, u"1.00", 2}, {kBack, u"0.00", 2}, {u'4', u"4.00", 2},
        {kDel, u"4.00", 2},  {u'.', u"4.00", 3},  {u'7', u"4.70", 4},
    };
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        Press(s.key);
        EXPECT_EQ(Text(), s.text) << "step " << n;
        EXPECT_EQ(core->CurrentChar(), s.caret) << "step " << n;
    }
}

TEST_F(MaskEngine, SuffixRefusesTypingInsideIt) {
    Start(M::meInteger, 5);
    // The suffix " kg" follows "5". Carets 3 to 5 are inside or after the suffix, where digits are
    // refused. Caret 2 is right after the number, where they go in.
    engine->SetSuffix(u" kg");
    EXPECT_EQ(Text(), u"5 kg");
    for (int caret : {3, 4, 5}) {
        core->SetCurrentChar(caret);
        Press(u'7');
        EXPECT_EQ(Text(), u"5 kg") << caret;
    }
    EXPECT_EQ(engine->AsInteger(), 5);
    core->SetCurrentChar(2);
    Press(u'7');
    EXPECT_EQ(Text(), u"57 kg");
    core->SetCurrentChar(4);
    // Delete before "g" would cut into the suffix and is refused. Clearing everything keeps the
    // suffix and leaves "0 kg".
    Press(kDel);
    EXPECT_EQ(Text(), u"57 kg");
    core->SelectAll();
    Press(kBack);
    EXPECT_EQ(Text(), u"0 kg");
}

TEST_F(MaskEngine, ValueViewsCheckTheType) {
    Start(M::meInteger, 12);
    // Reading a value view that does not match the mask type throws EZRKWrongDataType, here with
    // the message "No float entered".
    try {
        engine->AsFloat();
        FAIL() << "AsFloat read an integer edit";
    } catch (const EZRKWrongDataType& e) {
        EXPECT_EQ(e.Message(), u"No float entered");
    }
    EXPECT_THROW(engine->AsCardinal(), EZRKWrongDataType);
    EXPECT_THROW(engine->AsDate(), EZRKWrongDataType);

    // 3000000000 is above 2147483647. AsInt64 reads it without complaint, while AsInteger gives 0
    // and reports one validation error.
    core->SetText(u"3000000000");
    EXPECT_EQ(engine->AsInt64(), 3000000000);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(engine->AsInteger(), 0);
    EXPECT_EQ(errors, 1);
}

TEST_F(MaskEngine, ChangingTheBaseKeepsTheValue) {
    Start(M::meInteger, 255, 10);
    // A base change reformats the value: 255 shows as "FF", then "11111111". The float type in
    // base 10 shows it as "255".
    engine->SetNumberBase(16);
    EXPECT_EQ(Text(), u"FF");
    engine->SetNumberBase(2);
    EXPECT_EQ(Text(), u"11111111");
    engine->SetMaskType(M::meFloat);
    engine->SetNumberBase(10);
    EXPECT_EQ(Text(), u"255");
}

// ---- currency -----------------------------------------------------------------------------------

TEST_F(MaskEngine, CurrencyTyping) {
    TZRKCurrencySettings& c = engine->CurrencySettings();
    // User settings put the symbol before the number and the minus before the symbol, as the
    // expected texts "$0.00" and "-$50.00" show.
    c.SetSystemDefaults(TZRKCurrencyMode::cmUser);
    c.SetPositiveFormatStr(u"\u00A41,1");
    c.SetNegativeFormatStr(u"-\u00A41,1");
    c.SetSymbol(u"$");
    c.SetDigits(2);
    engine->SetMaskType(M::meCurrency);
    engine->SetCurrencyUnits(0);
    EXPECT_EQ(Text(), u"$0.00");
    // Right steps over "$". The first digit replaces the 0, and a minus goes in front with the
    // caret shifted by one. A "." typed between 5 and 0 leaves "$5.00". A digit typed at Home
    // lands after the symbol. The fourth integer digit brings a group separator.
    core->SetCurrentChar(1);
    struct Step {
        char16_t key;
        const char16_t* text;
        int caret;
    } steps[] = {
        {kRight, u"$0.00", 2},  {u'5', u"$5.00", 3},     {u'0', u"$50.00", 4}, {u'-', u"-$50.00", 5},
        {kLeft, u"-$50.00", 4}, {u'.', u"-$5.00", 5},    {u'-', u"$5.00", 4},  {u'7', u"$5.70", 5},
        {u'1', u"$5.71", 6},    {u'2', u"$5.71", 6},     {kHome, u"$5.71", 1}, {u'9', u"$95.71", 3},
        {u'1', u"$915.71", 4},  {u'2', u"$9,125.71", 6},
    };
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        Press(s.key);
        EXPECT_EQ(Text(), s.text) << "step " << n;
        EXPECT_EQ(core->CurrentChar(), s.caret) << "step " << n;
    }
    // Units hold four decimal places: 9125.71 × 10000 = 91257100.
    EXPECT_EQ(engine->AsCurrencyUnits(), 91257100);
}

// ---- the mask language --------------------------------------------------------------------------

TEST(MaskPattern, PositionsAccept) {
    // Fifteen mask characters give 14 positions, because the backslash takes none of its own. The
    // expected blank text shows 12 blanks followed by two x.
    TZRKMaskPattern p(u"0918#*vaAbcr\\x-");
    // UserRule receives the character and its 1-based position. Here it admits '@' only at
    // position 12.
    p.UserRule = [](char16_t c, int at) { return c == u'@' && at == 12; };
    struct Case {
        int pos;
        const char16_t* yes;
        const char16_t* no;
    } cases[] = {
        {1, u"09_", u"a -"},    {2, u"19", u"0a"},        {3, u"01", u"2a"},  {4, u"0 9", u"a+"},
        {5, u"0+-", u"a "},     {6, u"1+-", u"0a"},       {7, u"+-", u"0a"},  {8, u"a\u00E9", u"A1"},
        {9, u"A\u00C9", u"a1"}, {10, u"aZ\u00E9", u"1-"}, {11, u"a9", u"- "}, {12, u"@_", u"a1"},
        {13, u"x", u"_y"},      {14, u"x", u"-_"},
    };
    EXPECT_EQ(p.Count(), 14);
    for (const Case& c : cases) {
        for (const char16_t* s = c.yes; *s; ++s)
            EXPECT_TRUE(p.Accepts(c.pos, *s)) << c.pos << " " << char(*s);
        for (const char16_t* s = c.no; *s; ++s)
            EXPECT_FALSE(p.Accepts(c.pos, *s)) << c.pos << " " << char(*s);
    }
    EXPECT_EQ(p.BlankText(), u"____________xx");
}

TEST(MaskPattern, TextsOverTheBlankText) {
    TZRKMaskPattern p(u"\\(000\\)\\ !000");
    // '!' takes no position, so the blank text has nine characters. Positions 2–4 and 7–9 are
    // editable; 1, 5 and 6 are literals.
    EXPECT_EQ(p.BlankText(), u"(___) ___");
    EXPECT_EQ(p.UnMaskedText(u"(123) 45_"), u"12345");
    // UnMaskedText keeps only filled edit positions: "12345". FormatTextByMask with fill 0 leaves
    // blanks as "_", while u'0' fills them with '0'. A partial "(12" is completed with blanks.
    EXPECT_EQ(p.FormatTextByMask(u"12345", 0), u"(123) 45_");
    EXPECT_EQ(p.FormatTextByMask(u"12345", u'0'), u"(123) 450");
    EXPECT_EQ(p.FormatTextByMask(u"(12", 0), u"(12_) ___");
    // Fits accepts a blank '_' in a digit position but not a letter, and refuses text longer than
    // the mask.
    EXPECT_TRUE(p.Fits(u"(1_3) 4"));
    EXPECT_FALSE(p.Fits(u"(1a3) 4"));
    EXPECT_FALSE(p.Fits(u"(123) 4567"));
    // From position 5 (")") the next editable position is 7, past the space. From 7 the previous
    // one is 4.
    EXPECT_EQ(p.NextEditChar(5), 7);
    EXPECT_EQ(p.PrevEditChar(7), 4);
    // Returns 0 when no required position is empty. With nothing after the space filled, it
    // returns 7, the position marked by '!'.
    EXPECT_EQ(p.FirstUnfilledRequired(u"(123) 4__"), 0);
    EXPECT_EQ(p.FirstUnfilledRequired(u"(123) ___"), 7);
}

TEST_F(MaskEngine, MaskTypingOverwritesAndSkipsLiterals) {
    engine->SetMaskType(M::meMask);
    engine->SetMask(u"\\(000\\)\\ 000");
    EXPECT_EQ(Text(), u"(___) ___");
    core->SetCurrentChar(1);
    struct Step {
        char16_t key;
        const char16_t* text;
        int caret;
    } steps[] = {
        {u'1', u"(1__) ___", 3}, {u'2', u"(12_) ___", 4}, {u'x', u"(12_) ___", 4},  {u'3', u"(123) ___", 5},
        {u'4', u"(123) 4__", 8}, {u'5', u"(123) 45_", 9}, {kBack, u"(123) 4__", 8}, {kLeft, u"(123) 4__", 7},
        {kDel, u"(123) ___", 7}, {u'_', u"(123) ___", 7},
    };
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        Press(s.key);
        EXPECT_EQ(Text(), s.text) << "step " << n;
        EXPECT_EQ(core->CurrentChar(), s.caret) << "step " << n;
    }
    EXPECT_EQ(engine->UnMaskedText(), u"123");
    EXPECT_EQ(engine->AsInteger(), 123);

    core->SetCurrentChar(2);
    // A paste overwrites from the caret ("98" over positions 2 and 3). "7a" is refused whole.
    // Deleting a selection blanks its edit positions.
    engine->Paste(u"98");
    EXPECT_EQ(Text(), u"(983) ___");
    engine->Paste(u"7a");
    EXPECT_EQ(Text(), u"(983) ___");
    core->SetSelStart(2);
    core->SetSelLength(3);
    Press(kDel);
    EXPECT_EQ(Text(), u"(___) ___");
}

TEST_F(MaskEngine, RequiredPositionTakesTheFocusBack) {
    engine->SetMaskType(M::meMask);
    engine->SetMask(u"!000");
    // FocusLeave returns the position the focus must go back to, here 1, the first digit after
    // '!'. It returns 0 once that position is filled.
    EXPECT_EQ(engine->FocusLeave(), 1);
    core->SetCurrentChar(1);
    Play(u"1");
    EXPECT_EQ(engine->FocusLeave(), 0);
}

// ---- date and time ------------------------------------------------------------------------------

class MaskDates : public MaskEngine {
protected:
    void SetUp() override {
        MaskEngine::SetUp();
        // The '/' and ':' in the format strings show as these separators, so "dd/MM/yyyy" yields
        // "05.03.2026".
        FormatSettings().DateSeparator = u'.';
        FormatSettings().TimeSeparator = u':';
        engine->DateSettings().SetFormat(TZRKDateFormats::dfCustom);
        engine->DateSettings().SetFormatStr(u"dd/MM/yyyy");
        engine->TimeSettings().SetFormat(TZRKTimeFormats::tfCustom);
        engine->TimeSettings().SetFormatStr(u"HH:mm");
    }
};

TEST_F(MaskDates, DateTypedKeyByKey) {
    engine->SetMaskType(M::meDate);
    engine->SetDateTime(EncodeDate(2026, 3, 5));
    EXPECT_EQ(Text(), u"05.03.2026");
    // Setting a date selects the day field: start 1, length 2.
    EXPECT_EQ(core->SelStart(), 1);
    EXPECT_EQ(core->SelLength(), 2);
    struct Step {
        char16_t key;
        const char16_t* text;
        int selStart, selLength;
    } steps[] = {
        {u'1', u"1 .03.2026", 1, 2},   {u'5', u"15.03.2026", 1, 2},  {kRight, u"15.03.2026", 4, 2},
        {kUp, u"15.04.2026", 4, 2},    {kUp, u"15.05.2026", 4, 2},   {kDown, u"15.04.2026", 4, 2},
        {kRight, u"15.04.2026", 7, 4}, {kBack, u"15.04.2026", 7, 4}, {kHome, u"15.04.2026", 7, 4},
        {kLeft, u"15.04.2026", 4, 2},
    };
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        Press(s.key);
        EXPECT_EQ(Text(), s.text) << "step " << n;
        EXPECT_EQ(core->SelStart(), s.selStart) << "step " << n;
        EXPECT_EQ(core->SelLength(), s.selLength) << "step " << n;
    }
    EXPECT_DOUBLE_EQ(engine->AsDate(), EncodeDate(2026, 4, 15));
}

TEST_F(MaskDates, FormatParseFormatIsStable) {
    struct DateCase {
        int y, m, d;
        const char16_t* format;
    } dates[] = {
        {2026, 3, 5, u"dd/MM/yyyy"},
        {1999, 12, 31, u"d/M/yy"},
        {2000, 2, 29, u"yyyy/MM/dd"},
        {2024, 1, 9, u"MM/dd/yyyy"},
    };
    engine->SetMaskType(M::meDate);
    for (const DateCase& c : dates) {
        engine->DateSettings().SetFormatStr(c.format);
        engine->SetDateTime(EncodeDate(c.y, c.m, c.d));
        const String first = Text();
        const TDateTime read = engine->AsDate();
        EXPECT_DOUBLE_EQ(read, EncodeDate(c.y, c.m, c.d)) << first.size();
        engine->SetDateTime(read);
        EXPECT_EQ(Text(), first);
    }
    struct TimeCase {
        int h, m, s;
        const char16_t* format;
        const char16_t* text;
    } times[] = {
        {9, 5, 0, u"HH:mm", u"09:05"},
        {23, 59, 58, u"HH:mm:ss", u"23:59:58"},
        {0, 0, 0, u"H:mm", u"0:00"},
    };
    engine->SetMaskType(M::meTime);
    for (const TimeCase& c : times) {
        engine->TimeSettings().SetFormatStr(c.format);
        engine->SetDateTime(EncodeTime(c.h, c.m, c.s, 0));
        EXPECT_EQ(Text(), c.text);
        const TDateTime read = engine->AsTime();
        engine->SetDateTime(read);
        EXPECT_EQ(Text(), c.text);
    }
    engine->DateSettings().SetFormatStr(u"dd/MM/yyyy");
    engine->TimeSettings().SetFormatStr(u"HH:mm");
    // Date and time are joined by a space in meDateTime.
    engine->SetMaskType(M::meDateTime);
    engine->SetDateTime(EncodeDate(2026, 12, 13) + EncodeTime(16, 45, 0, 0));
    EXPECT_EQ(Text(), u"13.12.2026 16:45");
    const TDateTime dt = engine->AsDateTime();
    EXPECT_NEAR(dt, EncodeDate(2026, 12, 13) + EncodeTime(16, 45, 0, 0), 1e-9);
    engine->SetDateTime(dt);
    EXPECT_EQ(Text(), u"13.12.2026 16:45");
    EXPECT_EQ(errors, 0);
}

TEST_F(MaskDates, LeavingAnImpossibleDateKeepsTheText) {
    engine->SetMaskType(M::meDate);
    core->SetText(u"31.02.2026");
    // An impossible date gives 0 (no position to return to) and one error, and keeps the text.
    // "1.2.2026" is a real date and is reformatted to "01.02.2026" without an error.
    EXPECT_EQ(engine->FocusLeave(), 0);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Text(), u"31.02.2026");
    core->SetText(u"1.2.2026");
    engine->FocusLeave();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Text(), u"01.02.2026");
}

TEST_F(MaskDates, FormatChangeKeepsTheValue) {
    engine->SetMaskType(M::meDate);
    engine->SetDateTime(EncodeDate(2026, 3, 5));
    // A format change reformats the current value, for dates and times alike. A meNone text is no
    // value and is left untouched.
    engine->DateSettings().SetFormatStr(u"yyyy/MM/dd");
    EXPECT_EQ(Text(), u"2026.03.05");
    engine->SetMaskType(M::meTime);
    engine->SetDateTime(EncodeTime(9, 5, 0, 0));
    EXPECT_EQ(Text(), u"09:05");
    engine->TimeSettings().SetFormatStr(u"HH:mm:ss");
    EXPECT_EQ(Text(), u"09:05:00");
    // A text that is no value is left alone.
    engine->SetMaskType(M::meNone);
    core->SetText(u"free");
    engine->DateSettings().SetFormatStr(u"dd/MM/yyyy");
    EXPECT_EQ(Text(), u"free");
    EXPECT_EQ(errors, 0);
}

TEST_F(MaskEngine, MinusOverASelectionReplacesIt) {
    struct Case {
        M type;
        double start;
        int selStart, selLength;
        const char16_t* text;
        int newSelStart, newSelLength;
    } cases[] = {
        {M::meInteger, 123, 1, 2, u"-3", 2, 1},
        {M::meInteger, 123, 2, 1, u"123", 3, 0}, // a minus only goes in front; 2 stays
        {M::meFloat, 12.5, 1, 1, u"-2.5", 2, 1},
    };
    for (const Case& c : cases) {
        Start(c.type, c.start);
        core->SetSelStart(c.selStart);
        core->SetSelLength(c.selLength);
        Press(u'-');
        EXPECT_EQ(Text(), c.text) << int(c.type);
        EXPECT_EQ(core->SelStart(), c.newSelStart) << int(c.type);
        EXPECT_EQ(core->SelLength(), c.newSelLength) << int(c.type);
    }
}

TEST_F(MaskDates, DateTimeTypedKeyByKey) {
    engine->SetMaskType(M::meDateTime);
    engine->SetDateTime(EncodeDate(2026, 5, 12) + EncodeTime(10, 30, 0, 0));
    EXPECT_EQ(Text(), u"12.05.2026 10:30");
    struct Step {
        char16_t key;
        const char16_t* text;
        int selStart, selLength;
    } steps[] = {
        {kRight, u"12.05.2026 10:30", 4, 2},  {kRight, u"12.05.2026 10:30", 7, 4},
        {kRight, u"12.05.2026 10:30", 12, 2}, {u'1', u"12.05.2026 1 :30", 12, 2},
        {u'5', u"12.05.2026 15:30", 12, 2},   {u':', u"12.05.2026 15:30", 15, 2},
        {kDown, u"12.05.2026 15:29", 15, 2},  {kLeft, u"12.05.2026 15:29", 12, 2},
        {kLeft, u"12.05.2026 15:29", 7, 4},   {u'2', u"12.05.2 15:29", 7, 1},
        {u'0', u"12.05.20 15:29", 7, 2},      {u'2', u"12.05.202 15:29", 7, 3},
        {u'7', u"12.05.2027 15:29", 7, 4},
    };
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        Press(s.key);
        EXPECT_EQ(Text(), s.text) << "step " << n;
        EXPECT_EQ(core->SelStart(), s.selStart) << "step " << n;
        EXPECT_EQ(core->SelLength(), s.selLength) << "step " << n;
    }
    EXPECT_NEAR(engine->AsDateTime(), EncodeDate(2027, 5, 12) + EncodeTime(15, 29, 0, 0), 1e-9);
    EXPECT_EQ(errors, 0);
}
