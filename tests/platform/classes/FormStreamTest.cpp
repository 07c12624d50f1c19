// SPDX-License-Identifier: MIT
#include "TestClasses.h"

#include "platform/classes/FormStream.h"
#include "platform/classes/ValueStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

// The reference form holds integers of each width, ordinals with identifiers, floats, strings,
// sets, indexed flags, nested Font properties, a collection, a string list, references both
// forward and back, events, a variant and binary data. Defaults are left out, so the writer must
// reproduce this text exactly.
const char* const kForm = R"(object Form1: TTestForm
  Tag = 5
  object Button1: TTestControl
    Int8 = -5
    UInt8 = 200
    Int16 = -300
    UInt16 = 60000
    Color = clRed
    UInt32 = 4000000000
    AnsiCh = 'A'
    WideCh = #1055
    Big = 9000000000
    Align = alClient
    Visible = False
    Ratio = 0.1
    Scale = 2.5
    When = 36526.5
    Short = 'short'
    Ansi = 'it''s'
    Wide = 'x'#13#10'y'
    Caption = 'Caf'#233' '#55357
    Anchors = [akLeft, akBottom]
    MultiLine = True
    Font.Color = 123
    Font.Size = 10
    Font.Name = 'Arial'
    Font.Style = [fsBold, fsUnderline]
    Items = <
      item
        Caption = 'First'
      end
      item
        Caption = 'Second'
        Width = 80
      end>
    Buddy = Button2
    OnClick = ButtonClick
    OnChanging = ButtonChanging
    Extra = 12
    Data = {
      00010203FF}
  end
  object Button2: TTestControl
    Color = 42
    Anchors = []
    Lines.Strings = (
      'one'
      ''
      'three')
    Buddy = Button1
    Extra = Null
  end
end
)";

// Classes are registered before each test so ReadForm can create them by name, and LoadedLog is
// cleared so Loaded order checks see only this test's reads.
struct FormStreamTest : ::testing::Test {
    void SetUp() override {
        RegisterTestClasses();
        LoadedLog.clear();
    }
    // The caller owns the returned root. If the root is not a TTestForm, the test fails without
    // stopping and a null pointer is returned.
    std::unique_ptr<TTestForm> Read(std::string_view text) {
        TComponent* root = ReadForm(text);
        auto* form = dynamic_cast<TTestForm*>(root);
        EXPECT_NE(form, nullptr);
        return std::unique_ptr<TTestForm>(form);
    }
};

TEST_F(FormStreamTest, ReadsEveryPropertyKind) {
    auto form = Read(kForm);
    ASSERT_EQ(form->ComponentCount(), 2);
    auto* b1 = dynamic_cast<TTestControl*>(form->FindComponent(u"button1"));
    auto* b2 = dynamic_cast<TTestControl*>(form->FindComponent(u"Button2"));
    ASSERT_TRUE(b1 && b2);
    EXPECT_EQ(form->Tag(), 5);
    EXPECT_EQ(b1->FInt8, -5);
    EXPECT_EQ(b1->FUInt8, 200);
    EXPECT_EQ(b1->FInt16, -300);
    EXPECT_EQ(b1->FUInt16, 60000);
    // clRed goes through ColorIdentToInt, giving 0xFF.
    EXPECT_EQ(b1->FColor, 0xFF);
    EXPECT_EQ(b1->FUInt32, 4000000000u);
    EXPECT_EQ(b1->FChar, 'A');
    EXPECT_EQ(b1->FWideChar, u'\x41F');
    EXPECT_EQ(b1->FInt64, 9000000000LL);
    EXPECT_EQ(b1->FAlign, TTestAlign::alClient);
    EXPECT_FALSE(b1->FVisible);
    // Ratio is a Single, so 0.1 is compared as a float.
    EXPECT_EQ(b1->FSingle, 0.1f);
    EXPECT_EQ(b1->FDouble, 2.5);
    EXPECT_EQ(b1->FWhen, 36526.5);
    EXPECT_EQ(b1->FAnsi, u"it's");
    EXPECT_EQ(b1->FWide, u"x\r\ny");
    // #233 and #55357 are decimal character codes. The second is a lone high surrogate, kept as
    // one UTF-16 unit.
    EXPECT_EQ(b1->FCaption, String(u"Caf\u00E9 ") + char16_t(0xD83D));
    EXPECT_EQ(b1->FAnchors, (TTestAnchors{TTestAnchor::akLeft, TTestAnchor::akBottom}));
    // MultiLine is flag index 3. RaggedRight (index 4) does not appear in the text and stays
    // false.
    EXPECT_TRUE(b1->FFlags[3]);
    EXPECT_FALSE(b1->FFlags[4]);
    EXPECT_EQ(b1->Font()->Color(), 123);
    EXPECT_EQ(b1->Font()->Size(), 10);
    EXPECT_EQ(b1->Font()->Name(), u"Arial");
    EXPECT_EQ(b1->Font()->Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}));
    ASSERT_EQ(b1->Items()->Count(), 2);
    EXPECT_EQ(static_cast<TTestItem*>(b1->Items()->Items(1))->Width(), 80);
    // Item 0 has no Width line, so it keeps the default of 50.
    EXPECT_EQ(static_cast<TTestItem*>(b1->Items()->Items(0))->Width(), 50);
    EXPECT_EQ(b1->FData, std::string("\x00\x01\x02\x03\xFF", 5));
    // A forward reference is fixed up after the whole root is read.
    EXPECT_EQ(b1->Buddy(), b2);
    EXPECT_EQ(b2->Buddy(), b1);
    EXPECT_TRUE(b2->FAnchors.Empty());
    // Extra is a variant whose type comes from the literal: 12 becomes varInteger and Null a null
    // variant.
    EXPECT_EQ(b1->FExtra.VarType(), varInteger);
    EXPECT_EQ(b1->FExtra.ToInt(), 12);
    EXPECT_TRUE(b2->FExtra.IsNull());
    ASSERT_EQ(b2->Lines()->Count(), 3);
    EXPECT_EQ(b2->Lines()->Get(2), u"three");
    // Events are bound to the form's published methods.
    b1->FOnClick(b1);
    EXPECT_EQ(form->Clicks, 1);
    bool allow = true;
    b1->FOnChanging(b1, allow);
    EXPECT_FALSE(allow);
    // Button2 has no OnClick line, so its event stays null.
    EXPECT_TRUE(b2->FOnClick.IsNull());
    // Loaded ran once per component, root first, and cleared the loading state.
    EXPECT_EQ(LoadedLog, (std::vector<String>{u"Form1", u"Button1", u"Button2"}));
    EXPECT_FALSE(b1->HasState(TComponentStateFlag::csLoading));
    EXPECT_FALSE(b1->HasState(TComponentStateFlag::csReading));
}

// The writer must give back kForm byte for byte: property order, quoting and escapes, omitted
// defaults and the wrapped Data block.
TEST_F(FormStreamTest, TextRoundTripIsByteIdentical) {
    auto form = Read(kForm);
    EXPECT_EQ(WriteFormText(form.get()), kForm);
}

TEST_F(FormStreamTest, BinaryRoundTrips) {
    // Text -> binary -> text, without objects.
    std::string bin = FormTextToBinary(kForm);
    // IsBinaryForm recognises the binary signature that FormTextToBinary writes.
    ASSERT_TRUE(IsBinaryForm(bin));
    EXPECT_EQ(FormBinaryToText(bin), kForm);
    // Objects -> binary -> objects -> text.
    auto form = Read(kForm);
    std::string bin2 = WriteFormBinary(form.get());
    EXPECT_EQ(FormBinaryToText(bin2), kForm);
    // ReadForm takes binary input as well as text.
    auto again = Read(bin2);
    EXPECT_EQ(WriteFormText(again.get()), kForm);
}

// C is written as an empty block: every property holds its default, and Scale is left out whatever
// its value.
TEST_F(FormStreamTest, DefaultsAreNotWritten) {
    TTestForm form(nullptr);
    form.SetName(u"F");
    auto* c = new TTestControl(&form);
    c->SetName(u"C");
    c->FDouble = 1.5; // stored predicate says no
    EXPECT_EQ(WriteFormText(&form), "object F: TTestForm\n  object C: TTestControl\n  end\nend\n");
}

// CtlXP exists only through DefineProperties and has no writer. alLegacyTop is mapped by
// AlignLegacy, so only Align = alTop is written back.
TEST_F(FormStreamTest, LegacyPropertiesAreRead) {
    auto form = Read("object F: TTestForm\n  object C: TTestControl\n    CtlXP = False\n    Align = "
                     "alLegacyTop\n  end\nend\n");
    auto* c = static_cast<TTestControl*>(form->Components(0));
    EXPECT_FALSE(c->FThemed);
    EXPECT_EQ(c->FAlign, TTestAlign::alTop);
    // Legacy names are never written back.
    EXPECT_EQ(WriteFormText(form.get()),
              "object F: TTestForm\n  object C: TTestControl\n    Align = alTop\n  end\nend\n");
}

// A reference to a name that no component has is left nil rather than raising an error.
TEST_F(FormStreamTest, UnresolvedReferenceStaysNil) {
    auto form = Read("object F: TTestForm\n  object C: TTestControl\n    Buddy = Nobody\n  end\nend\n");
    EXPECT_EQ(static_cast<TTestControl*>(form->Components(0))->Buddy(), nullptr);
}

// With a root passed in, ReadForm fills that object and takes the name from the text. A header
// naming a different class raises EReadError.
TEST_F(FormStreamTest, ReadsIntoAnExistingRoot) {
    TTestForm form(nullptr);
    ReadForm("object Main: TTestForm\n  Tag = 3\nend\n", &form);
    EXPECT_EQ(form.Name(), u"Main");
    EXPECT_EQ(form.Tag(), 3);
    EXPECT_THROW(ReadForm("object Main: TTestControl\nend\n", &form), EReadError);
}

struct BadCase {
    const char* Property; // one line inside "object B: TTestControl"
    const char* Expect;   // part of the message
};

class MalformedProperty : public FormStreamTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedProperty, RaisesReadErrorNamingPropertyAndLine) {
    std::string text = std::string("object Form1: TTestForm\n  object B: TTestControl\n    ") +
                       GetParam().Property + "\n  end\nend\n";
    try {
        auto form = Read(text);
        FAIL() << "accepted: " << GetParam().Property;
    } catch (const EReadError& e) {
        std::string msg = ToUtf8(e.Message());
        EXPECT_NE(msg.find(GetParam().Expect), std::string::npos) << msg;
        EXPECT_NE(msg.find("Line 3"), std::string::npos) << msg;
        EXPECT_NE(msg.find("B."), std::string::npos) << msg;
    }
}

// The cases cover unknown properties, range limits per integer width, unknown enum and set names,
// wrong literal kinds, unknown or ill-fitting event methods, an unterminated string, bad nested
// paths, a nil object in a path (Buddy is unset), a read-only property, numeric overflow,
// malformed binary digits, and floats beyond the Single or Double range.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedProperty,
    ::testing::Values(
        BadCase{"Nope = 1", "Property Nope does not exist"}, BadCase{"UInt8 = 256", "out of range"},
        BadCase{"UInt8 = -1", "out of range"}, BadCase{"Int8 = 128", "out of range"},
        BadCase{"Align = alSideways", "Invalid property value 'alSideways'"},
        BadCase{"Anchors = [akLeft, akMiddle]", "akMiddle"},
        BadCase{"Caption = 12", "Invalid property value"}, BadCase{"Visible = 1", "Invalid property value"},
        BadCase{"Ratio = abc", "Invalid property value"},
        BadCase{"OnClick = NoSuchMethod", "Method 'NoSuchMethod' not found"},
        BadCase{"OnChanging = ButtonClick", "does not fit"}, BadCase{"Caption = 'abc", "Unterminated string"},
        BadCase{"Font.Nope = 1", "Font.Nope"}, BadCase{"Buddy.Tag = 1", "is nil"},
        BadCase{"Buddy = 'x'", "Invalid property value"}, BadCase{"Count = 3", "read-only"},
        BadCase{"Int8 = 99999999999999999999999", "Invalid number"},
        BadCase{"Items = < item Nope = 1 end >", "Items[0].Nope"},
        BadCase{"Data = {0G}", "Invalid binary data"}, BadCase{"Data = {ABC}", "Odd number"},
        BadCase{"AnsiCh = 'ab'", "Invalid property value"}, BadCase{"CtlXP = 3", "Boolean expected"},
        BadCase{"Extra = [akLeft]", "Invalid property value"},
        BadCase{"Ratio = 1E39", "out of range for Single"}, BadCase{"Scale = 1E309", "Invalid number"},
        BadCase{"Lines.Strings = ( 1 )", "String expected"}));

TEST_F(FormStreamTest, MalformedDocuments) {
    const std::pair<const char*, const char*> cases[] = {
        {"object X: TNoSuchClass\nend\n", "Class TNoSuchClass not found"},
        {"object F: TTestForm\n  Tag = 1\n", "Unexpected end of file"},
        {"object F: TTestForm\nend\nextra", "Unexpected text"},
        {"object F: TTestForm\n  object B: TTestControl\n  end\n  object b: TTestControl\n  end\nend\n",
         "A component named b already exists"},
        {"object F: TTestForm\n  object 1B: TTestControl\n  end\nend\n", "Line 2"},
        {"thing F: TTestForm\nend\n", "'object' expected"},
        {"", "Line 1"},
    };
    for (auto& [text, expect] : cases) {
        try {
            auto form = Read(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const EReadError& e) {
            std::string msg = ToUtf8(e.Message());
            EXPECT_NE(msg.find(expect), std::string::npos) << msg;
        }
    }
}

// 5000 open parentheses and 1000 nested object headers must each make CheckFormSyntax raise
// EReadError. The second text also lacks its end lines.
TEST_F(FormStreamTest, DeepNestingIsRejected) {
    std::string text = "object F: TTestForm\n  object B: TTestControl\n    Data = ";
    text += std::string(5000, '(');
    EXPECT_THROW(CheckFormSyntax(text), EReadError);
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "object A: TTestForm\n";
    EXPECT_THROW(CheckFormSyntax(deep), EReadError);
}

// Every proper prefix of a valid binary form must raise EReadError. Then each byte in turn is
// flipped with XOR 0x5A, where any Exception is allowed but nothing else may escape.
TEST_F(FormStreamTest, TruncatedOrDamagedBinaryNeverCrashes) {
    std::string bin = FormTextToBinary(kForm);
    // n runs from 0 to size minus 1, so the whole form is never read here, and n = 0 is empty
    // input.
    for (size_t n = 0; n < bin.size(); ++n) {
        EXPECT_THROW(Read(std::string_view(bin.data(), n)), EReadError) << n;
    }
    for (size_t i = 0; i < bin.size(); ++i) {
        std::string damaged = bin;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
        try {
            Read(damaged);
        } catch (const Exception&) {
        }
    }
}

TEST_F(FormStreamTest, BinaryHeaderIsChecked) {
    // An unknown version byte is rejected, as are a bare signature with nothing after it and one
    // extra byte after a complete form.
    std::string bin = FormTextToBinary(kForm);
    bin[4] = 9; // version
    EXPECT_THROW(FormBinaryToText(bin), EReadError);
    EXPECT_THROW(FormBinaryToText("ZRKF"), EReadError);
    EXPECT_THROW(FormBinaryToText(FormTextToBinary(kForm) + "x"), EReadError);
}

// Reading into an existing root fails on B's unknown property. A, created before the error, must
// be freed as well, and the root must leave the loading state.
TEST_F(FormStreamTest, FailedReadLeavesNoCreatedComponents) {
    TTestForm form(nullptr);
    EXPECT_THROW(ReadForm("object F: TTestForm\n  object A: TTestControl\n  end\n  object B: TTestControl\n  "
                          "  Nope = 1\n  end\nend\n",
                          &form),
                 EReadError);
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_FALSE(form.HasState(TComponentStateFlag::csLoading));
}

// TTestPanel reports its children through GetChildren in its own Children order. A child read
// inside the panel's block is added there through SetParentComponent, while the form stays its
// owner.
TEST_F(FormStreamTest, ContainersOrderTheirChildren) {
    const char* text = "object F: TTestForm\n"
                       "  object Panel: TTestPanel\n"
                       "    object Second: TTestChild\n      Width = 2\n    end\n"
                       "    object First: TTestChild\n    end\n"
                       "  end\n"
                       "end\n";
    auto form = Read(text);
    auto* panel = dynamic_cast<TTestPanel*>(form->FindComponent(u"Panel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Children.size(), 2u);
    EXPECT_EQ(panel->Children[0]->Name(), u"Second");
    // The root owns every component; the panel is only the parent.
    EXPECT_EQ(panel->Children[0]->Owner(), form.get());
    // Three components: Panel and both children, all owned by the form.
    EXPECT_EQ(form->ComponentCount(), 3);
    // Written back in the panel's order, not in creation order, and not twice.
    EXPECT_EQ(WriteFormText(form.get()), text);
    // Swapping the panel's list changes the written order, so writing follows GetChildren and not
    // ownership order.
    std::swap(panel->Children[0], panel->Children[1]);
    EXPECT_NE(WriteFormText(form.get()).find("object First: TTestChild\n    end\n    object Second"),
              std::string::npos);
}

TEST_F(FormStreamTest, TextValueSyntax) {
    // Strings joined with "+", hex integers, a float with an exponent and an item index.
    auto form = Read(
        "object F: TTestForm\n  object C: TTestControl\n    Caption = 'a' +\n      'b'#$41\n"
        "    UInt16 = $FFFF\n    Scale = 1.5E20\n    Items = <\n      item [0]\n      end>\n  end\nend\n");
    auto* c = static_cast<TTestControl*>(form->Components(0));
    // 'a' + 'b' joins the strings and #$41 is a hex character code, giving "abA".
    EXPECT_EQ(c->FCaption, u"abA");
    EXPECT_EQ(c->FUInt16, 0xFFFF);
    EXPECT_EQ(c->FDouble, 1.5e20);
    EXPECT_EQ(c->Items()->Count(), 1);
    // The exponent form is kept when the value is written back.
    EXPECT_NE(WriteFormText(form.get()).find("Scale = 1.5E20\n"), std::string::npos);
}

} // namespace

namespace {

// Puts one literal in place as the form's Tag value, so value tests only need to supply the
// literal.
std::string OneValue(const std::string& value) {
    return "object F: TTestForm\n  Tag = " + value + "\nend\n";
}

// Values as form files from other tools hold them: text -> binary -> text keeps each one.
struct LexCase {
    // The literal as it appears in the text.
    const char* Input;
    // The value type the reader reports for the literal.
    TValueType Type;
    // The text after a text-to-binary-to-text round trip.
    const char* Written;
};

class TextLexicalForms : public ::testing::TestWithParam<LexCase> {};

// The value reader is stepped by hand through the signature, the component header and the property
// name, so NextValue reports the type taken from the literal without assigning anything to Tag.
TEST_P(TextLexicalForms, ReadTypedAndWrittenBack) {
    const LexCase& c = GetParam();
    std::string text = OneValue(c.Input);
    auto r = CreateTextValueReader(text);
    TComponentHeader h;
    r->ReadSignature();
    r->ReadComponentHeader(h);
    EXPECT_EQ(r->ReadPropName(), u"Tag");
    EXPECT_EQ(r->NextValue(), c.Type);
    EXPECT_EQ(FormBinaryToText(FormTextToBinary(text)), OneValue(c.Written));
}

// The suffixes s, c and d mark Single, Currency and Date values, and an uppercase C is written
// back lowercase. Identifiers may hold letters outside ASCII. Quoted text outside ASCII comes back
// as #code escapes.
INSTANTIATE_TEST_SUITE_P(Values, TextLexicalForms,
                         ::testing::Values(LexCase{"12.5s", TValueType::vaSingle, "12.5s"},
                                           LexCase{"100c", TValueType::vaCurrency, "100c"},
                                           LexCase{"-12.3456C", TValueType::vaCurrency, "-12.3456c"},
                                           LexCase{"0.5c", TValueType::vaCurrency, "0.5c"},
                                           LexCase{"36526.5d", TValueType::vaDate, "36526.5d"},
                                           LexCase{"36526d", TValueType::vaDate, "36526d"},
                                           LexCase{"Gr\xC3\xB6\xC3\x9F"
                                                   "e",
                                                   TValueType::vaIdent,
                                                   "Gr\xC3\xB6\xC3\x9F"
                                                   "e"},
                                           LexCase{"\xD0\x9A\xD0\xBD\xD0\xBE\xD0\xBF\xD0\xBA\xD0\xB0"
                                                   "1.Name",
                                                   TValueType::vaIdent,
                                                   "\xD0\x9A\xD0\xBD\xD0\xBE\xD0\xBF\xD0\xBA\xD0\xB0"
                                                   "1.Name"},
                                           LexCase{"'Caf\xE9'", TValueType::vaString, "'Caf'#233"},
                                           LexCase{"'na\xC3\xAFve'", TValueType::vaString, "'na'#239've'"}));

class TextLexicalRejects : public ::testing::TestWithParam<const char*> {};

// Each literal is malformed as a value: an unknown or doubled suffix, an identifier with a
// character that is not a letter, bad bytes, or a number followed by other characters.
TEST_P(TextLexicalRejects, RaiseReadError) {
    EXPECT_THROW(CheckFormSyntax(OneValue(GetParam())), EReadError);
}

INSTANTIATE_TEST_SUITE_P(Values, TextLexicalRejects,
                         ::testing::Values("12.5x", "100cc", "a\xE2\x82\xAC", // a Euro sign is no letter
                                           "\xC3\x28x", "1\xC3\xA9"));

// The code page is restored on the error path too, before rethrowing, so later tests see the
// original setting.
TEST(TextLexicalFormsTest, RawTextFollowsTheAnsiCodePage) {
    int saved = AnsiCodePage();
    SetAnsiCodePage(1251);
    std::string bin;
    try {
        bin = FormTextToBinary("object F: TTestForm\n  Caption = '\xC4\xE0'\nend\n");
    } catch (...) {
        SetAnsiCodePage(saved);
        throw;
    }
    SetAnsiCodePage(saved);
    // Cyrillic capital De and small a.
    EXPECT_EQ(FormBinaryToText(bin), "object F: TTestForm\n  Caption = #1044#1072\nend\n");
}

// The [n] after item is written back as given and also sets where the item goes. item [1] is read
// first but ends up at index 1, after item [0].
TEST(TextLexicalFormsTest, ItemIndexIsKeptAndPlacesTheItem) {
    const char* text = "object F: TTestForm\n"
                       "  object C: TTestControl\n"
                       "    Items = <\n"
                       "      item [1]\n        Caption = 'B'\n      end\n"
                       "      item [0]\n        Caption = 'A'\n      end>\n"
                       "  end\n"
                       "end\n";
    EXPECT_EQ(FormBinaryToText(FormTextToBinary(text)), text);
    RegisterTestClasses();
    std::unique_ptr<TComponent> form(ReadForm(text));
    auto* c = static_cast<TTestControl*>(form->Components(0));
    ASSERT_EQ(c->Items()->Count(), 2);
    EXPECT_EQ(static_cast<TTestItem*>(c->Items()->Items(0))->Caption(), u"A");
    EXPECT_EQ(static_cast<TTestItem*>(c->Items()->Items(1))->Caption(), u"B");
}

// A suffix does not force the property's type: an s value reads into the Double property Scale,
// and a c value into the Single property Ratio.
TEST(TextLexicalFormsTest, SuffixedFloatsReadIntoFloatProperties) {
    RegisterTestClasses();
    std::unique_ptr<TComponent> form(ReadForm("object F: TTestForm\n  object C: TTestControl\n"
                                              "    Scale = 12.5s\n    When = 36526.25d\n    Ratio = 3c\n"
                                              "  end\nend\n"));
    auto* c = static_cast<TTestControl*>(form->Components(0));
    EXPECT_EQ(c->FDouble, 12.5);
    EXPECT_EQ(c->FWhen, 36526.25);
    EXPECT_EQ(c->FSingle, 3.0f);
}

// A typed float keeps its suffix through every conversion: as a raw value between the two
// formats, and held by a variant property, which takes its type from the value.
TEST(TypedFloatsTest, SuffixSurvivesBothFormatsAndVariants) {
    RegisterTestClasses();
    struct Row {
        const char* text;
        TVarType held;
        double value;
    };
    const Row rows[] = {
        {"12.5s", varSingle, 12.5},
        {"-12.3456c", varCurrency, -12.3456},
        {"36526.25d", varDate, 36526.25},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const std::string text = std::string("object F: TTestForm\n  object C: TTestControl\n    Extra = ") +
                                 r.text + "\n  end\nend\n";
        const std::string bin = FormTextToBinary(text);
        EXPECT_EQ(FormBinaryToText(bin), text);
        EXPECT_EQ(FormTextToBinary(FormBinaryToText(bin)), bin);
        // Both the text and the binary form are read into objects. Each must write back exactly
        // the same text and bytes, with the variant keeping the type its suffix gave it.
        for (const std::string* source : {&text, &bin}) {
            std::unique_ptr<TComponent> form(ReadForm(*source));
            auto* c = static_cast<TTestControl*>(form->Components(0));
            EXPECT_EQ(c->FExtra.VarType(), r.held);
            EXPECT_DOUBLE_EQ(c->FExtra.ToDouble(), r.value);
            EXPECT_EQ(WriteFormText(form.get()), text);
            EXPECT_EQ(WriteFormBinary(form.get()), bin);
        }
    }
}

// Bytes as the earlier writer left them: a Single property stored as a 4-byte single, a date
// and a currency value.  They still read, and the plain Single property writes as before.
TEST(TypedFloatsTest, EarlierBinaryStillReads) {
    // The explicit length is needed because the literal holds zero bytes, which would otherwise
    // end the string early.
    RegisterTestClasses();
    const std::string bin("ZRKF\x01"
                          "\x00\x09TTestForm\x01"
                          "F\x00"
                          "\x01\x00\x0CTTestControl\x01"
                          "C"
                          "\x05Ratio\x0F\x00\x00\x48\x41"
                          "\x04When\x11\x00\x00\x00\x00\xC8\xD5\xE1\x40"
                          "\x05"
                          "Extra\x14\x40\xE2\x01\x00\x00\x00\x00\x00"
                          "\x00\x00\x00",
                          79);
    EXPECT_EQ(FormBinaryToText(bin), "object F: TTestForm\n  object C: TTestControl\n    Ratio = 12.5s\n"
                                     "    When = 36526.25d\n    Extra = 12.3456c\n  end\nend\n");
    std::unique_ptr<TComponent> form(ReadForm(bin));
    auto* c = static_cast<TTestControl*>(form->Components(0));
    EXPECT_EQ(c->FSingle, 12.5f);
    EXPECT_EQ(c->FWhen, 36526.25);
    EXPECT_EQ(c->FExtra.VarType(), varCurrency);
    // Currency is held scaled by 10000: 12.3456 reads as 123456.
    EXPECT_EQ(c->FExtra.ToCurrency(), 123456);
    // Written from objects, Ratio and When drop their suffix because their properties are declared
    // Single and date-time. Extra is a variant and keeps c.
    EXPECT_EQ(WriteFormText(form.get()), "object F: TTestForm\n  object C: TTestControl\n    Ratio = 12.5\n"
                                         "    When = 36526.25\n    Extra = 12.3456c\n  end\nend\n");
}

} // namespace
