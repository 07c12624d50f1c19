// SPDX-License-Identifier: MIT
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Font.h"
#include "platform/system/IniFile.h"
#include "platform/system/Paths.h"
#include "platform/system/Registry.h"
#include "services/ZRKIniCtrl.h"
#include "xml/ZRKXmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

using namespace zrk;

namespace {
struct IniCtrlTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        // The counter is shared by every test in the process. Together with the pid, it keeps
        // directory names apart across tests and across test processes running at the same time.
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("zrk-inictrl-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir);
        // SetUp points the config and registry directories inside the scratch directory before any
        // control exists. Paths built with ppWindows and all registry writes therefore land there.
        SetUserConfigDir(U((dir / "config").string()));
        SetRegistryDirectory(U((dir / "reg").string()));
    }
    void TearDown() override {
        SetUserConfigDir(String());
        SetRegistryDirectory(String());
        // FormatSettings is process-wide. Tests that change the separators would otherwise pass
        // them on to every later test.
        FormatSettings() = TFormatSettings::Default();
        std::filesystem::remove_all(dir);
    }
    // Returns the full path of name inside this test's scratch directory, as a String.
    String File(const char* name) const { return U((dir / name).string()); }
    // Replaces the list's contents with the given strings, keeping their order.
    static void Fill(TStringList& s, std::initializer_list<const char16_t*> l) {
        s.Clear();
        for (auto* x : l) s.Add(x);
    }
};

// Copies a string list into a vector, so EXPECT_EQ can compare and print whole lists.
std::vector<String> ToVec(const TStrings& s) {
    std::vector<String> v;
    for (int i = 0; i < s.Count(); ++i) v.push_back(s[i]);
    return v;
}
} // namespace

TEST_F(IniCtrlTest, UserSectionsOnTheIniFile) {
    TZRKIniCtrl ini(nullptr);
    ini.SetTarget(TZRKIniTarget::itIniFile);
    ini.SetIniPrefix(TZRKPathPrefix::ppFixed);
    ini.SetIniFile(File("user"));
    // Without an extension, ".ini" is appended: "user" becomes "user.ini".
    EXPECT_EQ(ini.IniFile(), File("user.ini"));
    ini.SetCommon(false);
    // With Common off and a user set, every section name is stored with the user and a dot in
    // front. "Main" is written as "u1.Main", as the exact file bytes below show.
    ini.SetUser(u"u1");
    ini.WriteString(u"Main", u"X", u"1");
    EXPECT_EQ(ReadFileBytes(File("user.ini")), "[u1.Main]\r\nX=1\r\n");
    TStringList sections;
    // ReadSections returns stored names with the user prefix. SectionExists takes the plain name
    // and adds the prefix itself.
    ini.ReadSections(sections);
    EXPECT_EQ(ToVec(sections), std::vector<String>{u"u1.Main"});
    EXPECT_TRUE(ini.SectionExists(u"Main"));
    EXPECT_EQ(ini.Section(), u"u1.Main");
    EXPECT_EQ(ini.GetSectionName(u"  "), u"u1.Main"); // blank: the last section
}

TEST_F(IniCtrlTest, PathsAndPrefixes) {
    TZRKIniCtrl ini(nullptr);
    ini.SetIniFile(u"settings");
    ini.SetIniPrefix(TZRKPathPrefix::ppProgram);
    // ppProgram builds the path from the executable's directory. ppWindows builds it from the user
    // config directory, which SetUp redirected.
    EXPECT_EQ(ini.GetIniName(), ExeDirectory() + u"settings.ini");
    ini.SetIniPrefix(TZRKPathPrefix::ppWindows); // the user's private directory, not a shared one
    EXPECT_EQ(ini.GetIniName(), UserConfigDir() + u"settings.ini");
    ini.SetXmlFile(u"data");
    EXPECT_EQ(ini.XmlFile(), u"data.xml");
    ini.SetRegPath(u"Software\\Acme");
    // A trailing backslash is appended to the registry path.
    EXPECT_EQ(ini.GetRegPath(), u"Software\\Acme\\");
    ini.SetIniFile(u"   ");
    // A name of only blanks leaves no file name at all.
    EXPECT_EQ(ini.IniFile(), u"");
}

TEST_F(IniCtrlTest, RegistryRootSection) {
    TZRKIniCtrl ini(nullptr);
    EXPECT_EQ(ini.StoreInUse(), TZRKIniTarget::itRegistry); // itAuto means the registry
    ini.SetRegPath(u"Software\\ZRKTest");
    ini.WriteString(u"#ROOT", u"Top", u"at the key");
    ini.WriteInteger(u"Sub", u"N", 7);
    // A separate registry object checks that "#ROOT" values sit on the configured key itself,
    // while "Sub" becomes a subkey.
    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\ZRKTest"));
    EXPECT_EQ(reg.ReadString(u"Top"), u"at the key");
    EXPECT_EQ(ini.ReadString(u"#ROOT", u"Top", u""), u"at the key");
    EXPECT_EQ(ini.ReadInteger(u"Sub", u"N", 0), 7);
    EXPECT_TRUE(ini.ValueExists(u"Sub", u"N"));
    // Looking up a missing section or value must not create it as a side effect.
    EXPECT_FALSE(ini.ValueExists(u"Nope", u"N"));
    EXPECT_FALSE(ini.SectionExists(u"Nope"));
    EXPECT_FALSE(reg.KeyExists(u"\\Software\\ZRKTest\\Nope")); // the tests created nothing
}

// Each of the four stores must give the same list behaviour, so one body runs against each target
// in turn.
TEST_F(IniCtrlTest, ListsOnEveryStore) {
    for (auto target : {TZRKIniTarget::itIniFile, TZRKIniTarget::itMemIniFile, TZRKIniTarget::itXml,
                        TZRKIniTarget::itRegistry}) {
        SCOPED_TRACE(int(target));
        TZRKIniCtrl ini(nullptr);
        ini.SetIniPrefix(TZRKPathPrefix::ppFixed);
        ini.SetIniFile(File("lists.ini"));
        ini.SetXmlFile(File("lists.xml"));
        ini.SetRegPath(u"Software\\Lists");
        ini.SetTarget(target);
        // "Other" is written first to show that writing a list replaces the whole section, not
        // only the numbered idents.
        ini.WriteString(u"L", u"Other", u"gone after the list is written");
        TStringList three;
        Fill(three, {u"a", u"b", u"c"});
        // A count of 2 writes only the first two items, numbered from zero as Item0 and Item1.
        ini.WriteStringsExt(u"L", u"Item", three, 2);
        TStringList idents;
        ini.ReadSection(u"L", idents);
        EXPECT_EQ(ToVec(idents), (std::vector<String>{u"Item0", u"Item1"}));
        TStringList back;
        // Reading stops at the first missing ident, so the limit of 16 still yields just "a" and
        // "b".
        ini.ReadStringsExt(u"L", u"Item", back, 16);
        EXPECT_EQ(ToVec(back), (std::vector<String>{u"a", u"b"}));
        // With the letter counter, suffixes become A, B, … The rewrite removes the earlier Item0
        // and Item1.
        ini.SetAlphaCounter(true);
        ini.WriteStringsExt(u"L", u"Item", three, 2);
        ini.ReadSection(u"L", idents);
        EXPECT_EQ(ToVec(idents), (std::vector<String>{u"ItemA", u"ItemB"}));
        TStringList gap;
        Fill(gap, {u"x", u"", u"z"});
        // With "x", "", "z" and a count of 3, "z" is stored behind an empty value. The reader
        // never gets that far.
        ini.WriteStringsExt(u"L", u"Item", gap, 3);
        ini.ReadStringsExt(u"L", u"Item", back, 16);
        EXPECT_EQ(ToVec(back), std::vector<String>{u"x"}); // the first empty value ends the list
    }
}

// While the letter counter is on, MaxEntries is capped at 26. A value set before (40) drops to 26,
// and a value set after (30) is held at 26.
TEST_F(IniCtrlTest, MaxEntriesAndAlphaCounter) {
    TZRKIniCtrl ini(nullptr);
    ini.SetMaxEntries(40);
    EXPECT_EQ(ini.MaxEntries(), 40);
    ini.SetAlphaCounter(true);
    EXPECT_EQ(ini.MaxEntries(), 26);
    ini.SetMaxEntries(30);
    EXPECT_EQ(ini.MaxEntries(), 26);
}

TEST_F(IniCtrlTest, TypedValuesAsText) {
    TZRKIniCtrl ini(nullptr);
    ini.SetTarget(TZRKIniTarget::itMemIniFile);
    ini.WritePoint(u"V", u"P", {3, -4});
    // A point is stored as "x,y" text.
    EXPECT_EQ(ini.ReadString(u"V", u"P", u""), u"3,-4");
    EXPECT_EQ(ini.ReadPoint(u"V", u"P", {}), (TPoint{3, -4}));
    ini.WriteString(u"V", u"R", u"1,2,3");
    // Three parts do not make a rect. A present but malformed value gives all zeros, not the
    // default; only a missing key gives the default.
    EXPECT_EQ(ini.ReadRect(u"V", u"R", {9, 9, 9, 9}), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(ini.ReadRect(u"V", u"Missing", {1, 2, 3, 4}), (TRect{1, 2, 3, 4}));
    ini.WriteColor(u"V", u"C", clBtnFace);
    // A color that has a name is stored by that name rather than as a number.
    EXPECT_EQ(ini.ReadString(u"V", u"C", u""), u"clBtnFace");
    EXPECT_EQ(ini.ReadColor(u"V", u"C", clNone), clBtnFace);
    ini.WriteFloat(u"V", u"F", 2.5);
    EXPECT_EQ(ini.ReadFloat(u"V", u"F", 0), 2.5);
    ini.WriteString(u"V", u"Bad", u"abc");
    // Text that is not a number throws instead of falling back to the default.
    EXPECT_THROW(ini.ReadFloat(u"V", u"Bad", 0), EConvertError);

    TFont font;
    font.SetName(u"Arial");
    ini.WriteString(u"V", u"Font6", u"Tahoma,9,clRed,1,0,0");
    // A six-part font value still returns true, but the font keeps its name "Arial".
    EXPECT_TRUE(ini.ReadFont(u"V", u"Font6", font));
    EXPECT_EQ(font.Name(), u"Arial"); // six parts: unchanged
    ini.WriteString(u"V", u"Font7", u"Tahoma,x,clRed,1,0,1,0");
    // Seven parts are name, size, color and four flag fields. The bad size "x" does not throw, and
    // the font ends with size 10. The flags 1,0,1,0 set bold and underline.
    EXPECT_TRUE(ini.ReadFont(u"V", u"Font7", font));
    EXPECT_EQ(font.Name(), u"Tahoma");
    EXPECT_EQ(font.Size(), 10);
    EXPECT_EQ(font.Color(), clRed);
    EXPECT_TRUE(font.Style().Contains(TFontStyle::fsBold));
    EXPECT_TRUE(font.Style().Contains(TFontStyle::fsUnderline));
    ini.WriteString(u"V", u"FontBad", u"Tahoma,9,clRed,x,0,1,0");
    // A flag that is not a number throws, unlike the size field.
    EXPECT_THROW(ini.ReadFont(u"V", u"FontBad", font), EConvertError);
}

TEST_F(IniCtrlTest, DatesTakeTheCurrentSeparator) {
    TZRKIniCtrl ini(nullptr);
    ini.SetTarget(TZRKIniTarget::itMemIniFile);
    auto& fs = FormatSettings();
    fs.DateSeparator = u'.';
    fs.ShortDateFormat = u"dd.MM.yyyy";
    // The stored text uses dashes while the format expects dots, and it is still read as 24
    // December 2025.
    ini.WriteString(u"D", u"When", u"24-12-2025");
    EXPECT_EQ(ini.ReadDate(u"D", u"When", 0), EncodeDate(2025, 12, 24));
    EXPECT_EQ(ini.ReadDate(u"D", u"Missing", EncodeDate(2000, 1, 2)), EncodeDate(2000, 1, 2));
}

// Both crypt modes are tried, each writing its own file.
TEST_F(IniCtrlTest, EncodedValuesRoundTripAndStayPrintable) {
    for (auto mode : {TZRKIniCryptMode::icmKey, TZRKIniCryptMode::icmTextKey}) {
        SCOPED_TRACE(int(mode));
        TZRKIniCtrl ini(nullptr);
        ini.SetTarget(TZRKIniTarget::itIniFile);
        ini.SetIniPrefix(TZRKPathPrefix::ppFixed);
        ini.SetIniFile(File(mode == TZRKIniCryptMode::icmKey ? "key.ini" : "text.ini"));
        ini.SetEncoded(true);
        ini.SetCryptMode(mode);
        // The secret holds non-ASCII characters, '=', ';' and a line break. Any of these would
        // break a plain ini line if written raw.
        String secret = u"p\u00E4ss=w\u20AC;rd \u4E2D\r\n";
        ini.WriteString(u"S", u"Secret", secret);
        EXPECT_EQ(ini.ReadString(u"S", u"Secret", u""), secret);
        // A missing key returns the default as it is, without decoding it.
        EXPECT_EQ(ini.ReadString(u"S", u"Missing", u"def"), u"def");
        // The raw file must hold only printable ASCII and line breaks, and must not contain a
        // plain fragment of the secret.
        std::string raw = ReadFileBytes(ini.GetIniName());
        for (unsigned char c : raw) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
        EXPECT_EQ(raw.find("ss=w"), std::string::npos);
    }
}

TEST(IniCtrlCipher, TextKeyFormAndHostileInput) {
    // The same function encodes (true) and decodes (false) with the same key. Decoding the encoded
    // bytes must give back "hello".
    std::string enc = ZRKIniCryptBytes("hello", 0x1234, true);
    EXPECT_EQ(ZRKIniCryptBytes(enc, 0x1234, false), "hello");
    EXPECT_NE(enc, "hello");
    // The wrapped form starts with the byte count and a colon, followed by characters in groups of
    // four.
    String wrapped = ZRKIniTextKeyWrap("abcd");
    EXPECT_EQ(wrapped.substr(0, 2), u"4:");
    EXPECT_EQ(wrapped.size(), 2u + 8u); // padded to six bytes: two groups of four characters
    EXPECT_EQ(ZRKIniTextKeyUnwrap(wrapped), "abcd");
    // A count larger than the data, a negative count, characters below the offset and a
    // short tail are rejected without allocating what the count claims.
    for (const char16_t* bad : {u"999999999:0000", u"-1:0000", u"3:00 0", u"3:000", u"nocolon", u"x:0000"})
        EXPECT_THROW(ZRKIniTextKeyUnwrap(bad), EConvertError) << StringToUtf8(bad);
}

// An XML store is saved with Save, then loaded by a second control from the same file.
TEST_F(IniCtrlTest, XmlStoreSavesUnderItsRoot) {
    TZRKIniCtrl ini(nullptr);
    ini.SetXmlFile(File("store.xml"));
    ini.SetTarget(TZRKIniTarget::itXml);
    ini.WriteInteger(u"Main", u"Count", 5);
    ini.WriteBool(u"Main", u"On", true);
    // The '&' must be escaped in the file and come back unchanged.
    ini.WriteString(u"Main", u"Name", u"x & y");
    ini.Save();
    std::string text = ReadFileBytes(File("store.xml"));
    EXPECT_NE(text.find("<root>"), std::string::npos) << text;
    TZRKIniCtrl again(nullptr);
    again.SetXmlFile(File("store.xml"));
    again.SetTarget(TZRKIniTarget::itXml);
    EXPECT_EQ(again.ReadInteger(u"Main", u"Count", 0), 5);
    EXPECT_EQ(again.ReadString(u"Main", u"Name", u""), u"x & y");
    EXPECT_EQ(again.ReadString(u"Main", u"Missing", u"d"), u"d");
    // After EraseSection, reading the section lists no idents.
    again.EraseSection(u"Main");
    TStringList idents;
    again.ReadSection(u"Main", idents);
    EXPECT_EQ(idents.Count(), 0);
}

TEST_F(IniCtrlTest, ColorListsStayReadableWhenEncoded) {
    TZRKIniCtrl ini(nullptr);
    ini.SetXmlFile(File("colors.xml"));
    ini.SetTarget(TZRKIniTarget::itXml);
    ini.SetEncoded(true);
    TStringList colors;
    // The middle line has no '=' and therefore no name.
    Fill(colors, {u"Sky=$00FFCC88", u"no name line", u"Grass=clGreen"});
    ini.WriteColorList(u"Colors", colors);
    TStringList back;
    ini.ReadColorList(u"Colors", back);
    // With Encoded on, the named colors come back in their order, and the line without a name is
    // dropped.
    EXPECT_EQ(ToVec(back), (std::vector<String>{u"Sky=$00FFCC88", u"Grass=clGreen"}));
}

TEST_F(IniCtrlTest, MemIniHelpers) {
    // An in-memory ini with no file name behind it.
    TZRKMemIniFile m(String(), false);
    m.SetText(u"[Old]\r\n  a = 1 ; note\r\nplain ; comment\r\n");
    // "old" matches "[Old]" regardless of case.
    m.RenameSection(u"old", u"New");
    // Normalize trims blanks around names and values and cuts everything from ";" on, so "plain ;
    // comment" becomes "plain".
    m.Normalize(u";", true);
    EXPECT_EQ(m.Text(), u"[New]\r\na=1\r\nplain\r\n");
    TMemoryStream s(std::string_view("[S]\nk=v\n"));
    // Loading from a stream replaces the text, and LF-only line ends are accepted.
    m.LoadFromStream(s);
    EXPECT_EQ(m.ReadString(u"S", u"k", u""), u"v");
}

TEST_F(IniCtrlTest, ObjectsByTheirPublishedProperties) {
    TZRKIniCtrl store(nullptr);
    store.SetTarget(TZRKIniTarget::itMemIniFile);
    store.SetEncoded(true); // objects are never encoded
    TZRKIniCtrl source(nullptr);
    source.SetMaxEntries(5);
    source.SetCommon(false);
    source.SetUser(u"bob");
    source.SetCryptMode(TZRKIniCryptMode::icmTextKey);
    store.WriteObject(u"Obj", &source);
    // Reading through MemIniFile bypasses the control's decoding, so a plain "bob" shows the
    // object was stored unencoded.
    EXPECT_EQ(store.MemIniFile()->ReadString(u"Obj", u"User", u""), u"bob");
    EXPECT_EQ(store.MemIniFile()->ReadString(u"Obj", u"MaxEntries", u""), u"5");
    EXPECT_FALSE(store.MemIniFile()->ValueExists(u"Obj", u"AlphaCounter")); // at its default
    TZRKIniCtrl target(nullptr);
    // ReadObject applies the stored properties to another control of the same class.
    store.ReadObject(u"Obj", &target);
    EXPECT_EQ(target.MaxEntries(), 5);
    EXPECT_FALSE(target.Common());
    EXPECT_EQ(target.User(), u"bob");
    EXPECT_EQ(target.CryptMode(), TZRKIniCryptMode::icmTextKey);
    // Back at the default: the stale key goes.
    source.SetMaxEntries(16);
    store.WriteObject(u"Obj", &source);
    EXPECT_FALSE(store.MemIniFile()->ValueExists(u"Obj", u"MaxEntries"));
    // A stored number outside an enumeration's range is ignored.
    store.MemIniFile()->WriteString(u"Obj", u"CryptMode", u"77");
    TZRKIniCtrl fresh(nullptr);
    store.ReadObject(u"Obj", &fresh);
    // CryptMode keeps a fresh control's default, icmKey.
    EXPECT_EQ(fresh.CryptMode(), TZRKIniCryptMode::icmKey);
}

TEST_F(IniCtrlTest, XmlStoreKeepsEveryName) {
    // Names an element cannot hold as they are: characters outside the document's encoding
    // (it names windows-1251), blanks and markup, a digit first, the empty ident, a character
    // beyond the 16-bit range, and a name that looks like the store's own escapes.
    const String names[] = {u"Gr\u00F6\u00DFe", u"two words", u"1st", u"a<b>&\"c'", u"Snow \u2603",
                            u"\U0001D11E",      u"_x0041_",   u"_x",  u"plain"};
    {
        TZRKIniCtrl ini(nullptr);
        ini.SetXmlFile(File("names.xml"));
        ini.SetTarget(TZRKIniTarget::itXml);
        // Each name serves as both section and ident, and the value carries the name behind "v:"
        // so mismatches show.
        for (const String& n : names) ini.WriteString(n, n, u"v:" + n);
        // An empty ident is stored as well.
        ini.WriteString(u"Main", u"", u"empty ident");
        ini.SetCommon(false);
        ini.SetUser(u"J\u00F6rg \u00DC");
        // With Common off, this value goes to the section "Jörg Ü.Main", with a user name that has
        // blanks and non-ASCII letters.
        ini.WriteInteger(u"Main", u"N", 3);
        ini.Save();
    }
    // The file is XML that any reader takes.
    EXPECT_NO_THROW(OpenXmlDocument(File("names.xml")));
    TZRKIniCtrl back(nullptr);
    back.SetXmlFile(File("names.xml"));
    back.SetTarget(TZRKIniTarget::itXml);
    TStringList sections;
    back.ReadSections(sections);
    std::vector<String> expected(std::begin(names), std::end(names));
    expected.push_back(u"Main");
    expected.push_back(u"J\u00F6rg \u00DC.Main");
    // Sections come back with their original names, in writing order, with the user section last.
    EXPECT_EQ(ToVec(sections), expected);
    for (const String& n : names) EXPECT_EQ(back.ReadString(n, n, u"-"), u"v:" + n) << StringToUtf8(n);
    EXPECT_EQ(back.ReadString(u"Main", u"", u"-"), u"empty ident");
    TStringList idents;
    back.ReadSection(u"two words", idents);
    // The ident list of "two words" is the one ident of that name.
    EXPECT_EQ(ToVec(idents), std::vector<String>{u"two words"});
    back.ReadSectionValues(u"a<b>&\"c'", idents);
    // Section values come back as name=value lines, with the markup characters intact.
    EXPECT_EQ(ToVec(idents), std::vector<String>{u"a<b>&\"c'=v:a<b>&\"c'"});
    // Deleting a key works through the escaped names too.
    back.DeleteKey(u"1st", u"1st");
    EXPECT_EQ(back.ReadString(u"1st", u"1st", u"gone"), u"gone");
    back.SetCommon(false);
    back.SetUser(u"J\u00F6rg \u00DC");
    // The user-prefixed value is found only once the same Common and User settings are made again.
    EXPECT_EQ(back.ReadInteger(u"Main", u"N", 0), 3);
}

TEST_F(IniCtrlTest, UnreadableXmlStoreIsSetAsideAndTheControlGoesOn) {
    // Cut short, an encoding no reader takes, a broken attribute.
    const std::string bad[] = {"<root><Main><X>1</X>", std::string("\xFF\xFE\0\0<\0\0\0", 8),
                               "<root><a b=></root>"};
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(bytes);
        // Each input gets a fresh directory, so a ".unreadable" copy from the previous round
        // cannot satisfy the check.
        std::filesystem::remove_all(dir / "bad");
        std::filesystem::create_directories(dir / "bad");
        const String file = U((dir / "bad" / "store.xml").string());
        // The damaged store is written with mode 0600.
        WriteFileAtomic(file, bytes, 0600);
        TZRKIniCtrl ini(nullptr);
        ini.SetXmlFile(file);
        try {
            // Choosing the XML target loads the file. The load throws EReadError with the file
            // name in its message, but the control stays usable.
            ini.SetTarget(TZRKIniTarget::itXml);
            ADD_FAILURE() << "an unreadable store loaded";
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find(file), String::npos) << StringToUtf8(e.Message());
        }
        // Usable on an empty document.
        ini.WriteString(u"Main", u"X", u"new");
        EXPECT_EQ(ini.ReadString(u"Main", u"X", u""), u"new");
        ini.Save();
        // The old bytes are kept beside the new file, not written over.
        EXPECT_EQ(ReadFileBytes(file + u".unreadable"), bytes);
        // A new control loads the saved file without throwing.
        TZRKIniCtrl again(nullptr);
        again.SetXmlFile(file);
        again.SetTarget(TZRKIniTarget::itXml);
        EXPECT_EQ(again.ReadString(u"Main", u"X", u""), u"new");
    }
}

TEST_F(IniCtrlTest, StoreFilesArePrivate) {
    // Under umask 022, a plainly created file would be 0644. Both stores must still produce 0600.
    const mode_t old = ::umask(022);
    TZRKIniCtrl xml(nullptr);
    xml.SetXmlFile(File("private.xml"));
    xml.SetTarget(TZRKIniTarget::itXml);
    xml.WriteString(u"S", u"K", u"v");
    xml.Save();
    TZRKIniCtrl mem(nullptr);
    mem.SetIniPrefix(TZRKPathPrefix::ppFixed);
    mem.SetIniFile(File("private.ini"));
    mem.SetTarget(TZRKIniTarget::itMemIniFile);
    mem.WriteString(u"S", u"K", u"v");
    mem.Save();
    ::umask(old);
    for (const char* name : {"private.xml", "private.ini"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(IniCtrlTest, FloatsAndDatesAreWrittenOneWayAndReadBothWays) {
    auto& fs = FormatSettings();
    // The settings use a comma for decimals and dots in dates, so any fixed output format stands
    // out.
    fs.DecimalSeparator = u',';
    fs.DateSeparator = u'.';
    fs.ShortDateFormat = u"dd.MM.yyyy";
    TZRKIniCtrl ini(nullptr);
    ini.SetTarget(TZRKIniTarget::itMemIniFile);
    ini.WriteFloat(u"V", u"F", 2.5);
    // Floats are written with a dot whatever the decimal separator is.
    EXPECT_EQ(ini.ReadString(u"V", u"F", u""), u"2.5");
    EXPECT_EQ(ini.ReadFloat(u"V", u"F", 0), 2.5);
    ini.WriteString(u"V", u"Local", u"-0,25");
    // Reading also accepts the local form with a comma.
    EXPECT_EQ(ini.ReadFloat(u"V", u"Local", 0), -0.25);
    EXPECT_EQ(ini.ReadFloat(u"V", u"Missing", 1.75), 1.75);

    const TDateTime when = EncodeDateTime(2025, 12, 24, 13, 45, 7, 0);
    ini.WriteDate(u"D", u"Date", when);
    ini.WriteTime(u"D", u"Time", when);
    ini.WriteDateTime(u"D", u"Both", when);
    // Dates, times and both together are written in a fixed year-month-day and 24-hour form.
    EXPECT_EQ(ini.ReadString(u"D", u"Date", u""), u"2025-12-24");
    EXPECT_EQ(ini.ReadString(u"D", u"Time", u""), u"13:45:07");
    EXPECT_EQ(ini.ReadString(u"D", u"Both", u""), u"2025-12-24 13:45:07");
    EXPECT_EQ(ini.ReadDate(u"D", u"Date", 0), EncodeDate(2025, 12, 24));
    EXPECT_EQ(ini.ReadTime(u"D", u"Time", 0), EncodeTime(13, 45, 7, 0));
    EXPECT_EQ(ini.ReadDateTime(u"D", u"Both", 0), when);
    ini.WriteString(u"D", u"LocalDate", u"24.12.2025");
    // Reading also accepts the local short date format.
    EXPECT_EQ(ini.ReadDate(u"D", u"LocalDate", 0), EncodeDate(2025, 12, 24));
    EXPECT_EQ(ini.ReadDateTime(u"D", u"Missing", when), when);
    ini.WriteString(u"D", u"NoDay", u"2025-02-30");
    // February 30 throws instead of rolling over into March.
    EXPECT_THROW(ini.ReadDate(u"D", u"NoDay", 0), EConvertError);
}

TEST_F(IniCtrlTest, LetterCountersStopAtZ) {
    TZRKIniCtrl ini(nullptr);
    ini.SetTarget(TZRKIniTarget::itMemIniFile);
    ini.SetAlphaCounter(true);
    TStringList many;
    for (int i = 0; i < 30; ++i) many.Add(u"v" + IntToStr(i));
    // Thirty items are offered, but only A to Z are written.
    ini.WriteStringsExt(u"L", u"I", many, 30);
    TStringList idents;
    ini.ReadSection(u"L", idents);
    ASSERT_EQ(idents.Count(), 26);
    EXPECT_EQ(idents[0], u"IA");
    EXPECT_EQ(idents[25], u"IZ");
    // Entries past "Z" that some other writer left are not read either.
    ini.MemIniFile()->WriteString(u"L", u"I[", u"stray");
    TStringList back;
    ini.ReadStringsExt(u"L", u"I", back, 30);
    // Even with a limit of 30, reading stops after IZ.
    EXPECT_EQ(back.Count(), 26);
    EXPECT_EQ(back[25], u"v25");
}
