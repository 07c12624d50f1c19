// SPDX-License-Identifier: MIT
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/system/IniFile.h"
#include "platform/system/Paths.h"
#include "platform/system/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace zrk;

namespace {
// Makes a fresh directory named from the process id and a per-process counter, so several in one
// test never clash, and removes it with its contents on destruction. File returns a path inside it
// as a String.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("zrk-ini-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    String File(const char* name) const { return U((path / name).string()); }
    static inline int counter = 0;
};
} // namespace

// The parser accepts CRLF, LF and lone CR line ends. Section and key lookups ignore case, and
// where keys repeat the first one wins and is the one WriteString updates, which leaves
// NAME=second in place. Text writes CRLF lines with no blanks around "=", keeps comment lines,
// adds new sections at the end, and turns a line break inside a value into two spaces.
TEST(IniDocument, TextRules) {
    TIniDocument d;
    d.Parse("; leading comment\r\n[Main]\r\n  Width = 12 \nname=first\nNAME=second\r[Other]\nx = a = b\n");
    String v;
    ASSERT_TRUE(d.ReadString(u"main", u"width", v));
    EXPECT_EQ(v, u"12"); // blanks around names and "=" trimmed
    ASSERT_TRUE(d.ReadString(u"MAIN", u"Name", v));
    EXPECT_EQ(v, u"first"); // first duplicate wins, names ignore case
    ASSERT_TRUE(d.ReadString(u"other", u"x", v));
    EXPECT_EQ(v, u"a = b"); // only the first "=" splits
    EXPECT_FALSE(d.ReadString(u"main", u"; leading comment", v));
    EXPECT_EQ(d.SectionNames(), (std::vector<String>{u"Main", u"Other"}));
    EXPECT_EQ(d.KeyNames(u"Main"), (std::vector<String>{u"Width", u"name"}));
    d.WriteString(u"Main", u"name", u"third");
    d.WriteString(u"New", u"k", u"line1\r\nline2");
    EXPECT_EQ(d.Text(), u"; leading comment\r\n[Main]\r\nWidth=12\r\nname=third\r\nNAME=second\r\n[Other]\r\n"
                        u"x=a = b\r\n[New]\r\nk=line1  line2\r\n");
}

// A UTF-8 byte order mark is dropped before parsing. Bytes that are not valid UTF-8 are decoded
// with the ANSI code page, so 0xE9 becomes U+00E9. A leading FF FE pair switches to UTF-16LE.
// WasUtf8 reports which 8-bit decoding the last parse used.
TEST(IniDocument, EncodingsAndMarks) {
    TIniDocument d;
    String v;
    d.Parse("\xEF\xBB\xBF[s]\nk=\xC3\xA9");
    ASSERT_TRUE(d.ReadString(u"s", u"k", v));
    EXPECT_EQ(v, u"\u00E9");
    EXPECT_TRUE(d.WasUtf8());
    d.Parse("[s]\nk=\xE9"); // not UTF-8: the ANSI code page
    ASSERT_TRUE(d.ReadString(u"s", u"k", v));
    EXPECT_EQ(v, u"\u00E9");
    EXPECT_FALSE(d.WasUtf8());
    std::string utf16 = "\xFF\xFE" + StringToUtf16LE(u"[s]\r\nk=\u4E00");
    d.Parse(utf16);
    ASSERT_TRUE(d.ReadString(u"s", u"k", v));
    EXPECT_EQ(v, u"\u4E00");
}

TEST(IniDocument, WrittenTextReadsBackAsItWasRead) {
    // A leading "[]" is a section, not the headerless start; a leading U+FEFF is text, not a mark.
    TIniDocument d;
    // The first "[]" line opens a section with an empty name rather than counting as text before
    // any header. The second "[]" adds no new section name.
    d.Parse("[]\nk=1\n[]\n");
    EXPECT_EQ(d.SectionNames(), std::vector<String>{u""});
    TIniDocument again;
    again.Parse(d.Encode(true));
    EXPECT_EQ(again.SectionNames(), std::vector<String>{u""});
    String v;
    EXPECT_TRUE(again.ReadString(u"", u"k", v));
    EXPECT_EQ(v, u"1");

    // Only the FF FE pair is taken as the byte order mark. The U+FEFF after it is content, so the
    // first line is no header and the document has no sections, before and after the round trip
    // through Encode.
    d.Parse("\xFF\xFE" + StringToUtf16LE(u"\uFEFF[s]\r\nk=v"));
    const std::string bytes = d.Encode(true);
    again.Parse(bytes);
    EXPECT_EQ(again.Text(), d.Text());
    EXPECT_EQ(again.SectionNames(), std::vector<String>{}); // "\uFEFF[s]" is no header
}

// Two TIniFile objects on one path share nothing in memory. Each write goes to disk and each read
// rereads the file, so b sees a's writes at once. Integers accept a leading "$" for hex, so "$1F"
// reads as 31, and non-numbers give the default. The file is created with mode 0600. After its
// last key and section are removed the file is empty.
TEST(IniFile, RereadsAndWritesPerCallWithPrivateMode) {
    TempDir dir;
    String file = dir.File("a.ini");
    TIniFile a(file), b(file);
    a.WriteInteger(u"Sec", u"Count", 42);
    a.WriteBool(u"Sec", u"On", true);
    a.WriteString(u"Sec", u"Name", u"\u00E9t\u00E9");
    EXPECT_EQ(b.ReadInteger(u"sec", u"count", 0), 42); // another object sees it at once
    EXPECT_TRUE(b.ReadBool(u"Sec", u"On", false));
    EXPECT_EQ(b.ReadString(u"Sec", u"Name", u""), u"\u00E9t\u00E9");
    EXPECT_EQ(b.ReadInteger(u"Sec", u"Name", -1), -1); // not a number: the default
    a.WriteString(u"Sec", u"Hex", u"$1F");
    EXPECT_EQ(b.ReadInteger(u"Sec", u"Hex", 0), 31);
    struct stat st;
    ASSERT_EQ(::stat(StringToUtf8(file).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(b.ValueExists(u"SEC", u"NAME"));
    a.DeleteKey(u"Sec", u"Name");
    EXPECT_FALSE(b.ValueExists(u"Sec", u"Name"));
    a.EraseSection(u"sec");
    EXPECT_FALSE(b.SectionExists(u"Sec"));
    EXPECT_EQ(ReadFileBytes(file), "");
}

TEST(IniFile, RewriteKeepsEightBitFilesOnlyWhenTheyWereNotUtf8) {
    struct Case {
        const char* before;
        const char16_t* value;
        const char* after;
    } cases[] = {
        // Plain ASCII is UTF-8 too: a new non-ASCII value is written as UTF-8.
        {"[s]\nk=a\n", u"\u00E9", "[s]\r\nk=a\r\nv=\xC3\xA9\r\n"},
        {"[s]\nk=\xC3\xA8\n", u"\u00E9", "[s]\r\nk=\xC3\xA8\r\nv=\xC3\xA9\r\n"},
        // Windows-1252 text stays so while the new value fits...
        {"[s]\nk=\xE8\n", u"\u00E9", "[s]\r\nk=\xE8\r\nv=\xE9\r\n"},
        // ...and becomes UTF-8 when it does not.
        {"[s]\nk=\xE8\n", u"\u4E00", "[s]\r\nk=\xC3\xA8\r\nv=\xE4\xB8\x80\r\n"},
    };
    // The same file is rewritten from each case's bytes in turn, and its line ends always come
    // back as CRLF.
    TempDir dir;
    String file = dir.File("enc.ini");
    for (const Case& c : cases) {
        WriteFileBytes(file, c.before);
        TIniFile(file).WriteString(u"s", u"v", c.value);
        EXPECT_EQ(ReadFileBytes(file), c.after) << c.before;
    }
}

// Both the per-call TIniFile and TMemIniFile's UpdateFile write through the link. The target file
// gets both values and the link itself must still be a symbolic link afterwards.
TEST(IniFile, RewritingThroughASymbolicLinkKeepsTheLink) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "real");
    WriteFileBytes(dir.File("real/a.ini"), "[s]\nk=1\n");
    std::filesystem::create_symlink("real/a.ini", dir.path / "link.ini");
    TIniFile(dir.File("link.ini")).WriteString(u"s", u"k", u"2");
    TMemIniFile mem(dir.File("link.ini"));
    mem.WriteString(u"s", u"m", u"3");
    mem.UpdateFile();
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "link.ini"));
    EXPECT_EQ(ReadFileBytes(dir.File("real/a.ini")), "[s]\r\nk=2\r\nm=3\r\n");
}

// TMemIniFile holds its changes in memory, so a separate TIniFile still reads the old value until
// UpdateFile writes them out. Binary values are stored as two hex digits per byte, so 00 01 FE
// becomes "0001FE", and reading back returns the byte count 3. A value that is not hex, such as
// "0G", throws EConvertError.
TEST(IniFile, MemIniKeepsChangesUntilUpdateFile) {
    TempDir dir;
    String file = dir.File("m.ini");
    WriteFileBytes(file, "[A]\nx=1\n");
    TMemIniFile m(file, true);
    m.WriteString(u"A", u"x", u"2");
    TMemoryStream bin(std::string_view("\x00\x01\xFE", 3));
    m.WriteBinaryStream(u"A", u"blob", bin);
    EXPECT_EQ(TIniFile(file).ReadString(u"A", u"x", u""), u"1");
    m.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[A]\r\nx=2\r\nblob=0001FE\r\n");
    TMemoryStream back;
    EXPECT_EQ(m.ReadBinaryStream(u"A", u"blob", back), 3);
    EXPECT_EQ(back.Bytes(), std::string_view("\x00\x01\xFE", 3));
    m.WriteString(u"A", u"bad", u"0G");
    EXPECT_THROW(m.ReadBinaryStream(u"A", u"bad", back), EConvertError);
}

// The registry lives in one file per root under the directory given to SetRegistryDirectory. A
// KEY_READ object may not create keys, and nothing is written. String values keep "=", ";",
// brackets, newlines and edge blanks unchanged. The empty value name is the key's default value.
// Reading a string as an integer and writing through a read-only open both throw. The file mode is
// 0600. DeleteKey removes the subkeys too. The empty String resets the directory for later tests.
TEST(Registry, KeysValuesAndAccess) {
    TempDir dir;
    SetRegistryDirectory(dir.File("reg"));
    {
        TRegistry ro(KEY_READ);
        EXPECT_FALSE(ro.OpenKey(u"\\Software\\ZRK", true)); // no write access: nothing created
        EXPECT_FALSE(ro.KeyExists(u"\\Software"));
    }
    EXPECT_FALSE(FileExists(dir.File("reg/HKEY_CURRENT_USER.reg")));
    TRegistry r;
    ASSERT_TRUE(r.OpenKey(u"\\Software\\ZRK\\Demo", true));
    r.WriteString(u"Caption", u"  a=b; [c] 100%\nnext ");
    r.WriteInteger(u"Count", -7);
    r.WriteString(u"", u"default value");
    EXPECT_EQ(r.ReadString(u"Caption"), u"  a=b; [c] 100%\nnext ");
    EXPECT_EQ(r.ReadInteger(u"Count"), -7);
    EXPECT_EQ(r.ReadString(u""), u"default value");
    EXPECT_THROW(r.ReadInteger(u"Caption"), ERegistryException);
    EXPECT_EQ(r.GetDataType(u"count"), TRegDataType::rdInteger);
    r.CloseKey();
    ASSERT_TRUE(r.OpenKeyReadOnly(u"\\Software\\ZRK"));
    EXPECT_EQ(r.GetKeyNames(), std::vector<String>{u"Demo"});
    EXPECT_THROW(r.WriteString(u"x", u"y"), ERegistryException);
    r.CloseKey();
    struct stat st;
    ASSERT_EQ(::stat(StringToUtf8(dir.File("reg/HKEY_CURRENT_USER.reg")).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(r.DeleteKey(u"\\Software\\ZRK"));
    EXPECT_FALSE(r.KeyExists(u"\\Software\\ZRK\\Demo"));
    SetRegistryDirectory(String());
}

// TRegistryIniFile treats sections as subkeys of the given key, and reads create no file. Values
// written under the empty section go on the key itself and read back under "#ROOT". That root does
// not appear among the section names, which hold only Main.
TEST(Registry, IniView) {
    TempDir dir;
    SetRegistryDirectory(dir.File("reg"));
    TRegistryIniFile ini(u"Software\\ZRK\\App");
    EXPECT_EQ(ini.ReadString(u"Main", u"x", u"def"), u"def");
    EXPECT_FALSE(FileExists(dir.File("reg/HKEY_CURRENT_USER.reg"))); // reads create nothing
    ini.WriteString(u"Main", u"x", u"1");
    ini.WriteInteger(u"Main", u"n", 5);
    ini.WriteString(u"", u"top", u"root value");
    EXPECT_EQ(ini.ReadString(u"Main", u"x", u""), u"1");
    EXPECT_EQ(ini.ReadInteger(u"Main", u"n", 0), 5);
    EXPECT_EQ(ini.ReadString(u"#ROOT", u"top", u""), u"root value");
    EXPECT_EQ(ini.SectionNames(), std::vector<String>{u"Main"});
    ini.EraseSection(u"Main");
    EXPECT_FALSE(ini.SectionExists(u"Main"));
    SetRegistryDirectory(String());
}

// The path helpers accept both separators and return forward slashes. ExtractFileExt looks only at
// the last path component, so "a.b/c" has no extension. ChangeFileExt adds an extension where
// there is none and replaces one that exists.
TEST(Paths, Helpers) {
    EXPECT_EQ(ExtractFileName(u"C:\\dir\\file.ini"), u"file.ini");
    EXPECT_EQ(ExtractFilePath(u"dir\\sub/file.ini"), u"dir/sub/");
    EXPECT_EQ(ExtractFileExt(u"a.b/c"), u"");
    EXPECT_EQ(ChangeFileExt(u"/x/prog", u".ini"), u"/x/prog.ini");
    EXPECT_EQ(ChangeFileExt(u"/x/prog.exe", u".LOG"), u"/x/prog.LOG");
    EXPECT_EQ(IncludeTrailingPathDelimiter(u"a\\b"), u"a/b/");
    EXPECT_FALSE(ParamStr0().empty());
    EXPECT_FALSE(UserName().empty());
}
