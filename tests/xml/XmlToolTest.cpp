// SPDX-License-Identifier: MIT
#include "XmlTestUtil.h"

#include "xml/XmlTool.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace zrk::test {
namespace {

namespace fs = std::filesystem;

// The tool's return code and everything it printed to each stream.
struct Captured {
    int rc;
    std::string out, err;
};

// Capture of both streams starts before the call and is collected after it; the argument list is
// passed exactly as given.
Captured RunTool(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = RunXmlTool(args);
    return {rc, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

class XmlTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory name includes the process id, so concurrent test runs do not share files.
        FDir = fs::temp_directory_path() / ("zrk_xmltool_" + std::to_string(getpid()));
        fs::create_directories(FDir);
        // The temporary stream is flushed and closed at the end of this statement. The input holds
        // a tab and a newline in text, a backslash in an attribute, and a comment.
        std::ofstream(File("in.xml"), std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\" b=\"x\\y\"><c>t\tu\nv</c><!--m--></r>";
    }
    void TearDown() override { fs::remove_all(FDir); }
    std::string File(const char* n) const { return (FDir / n).string(); }
    fs::path FDir;
};

TEST_F(XmlTool, DumpFormatIsStable) {
    const Captured c = RunTool({"xml", "dump", File("in.xml")});
    EXPECT_EQ(c.rc, 0);
    // Each line is depth, node type number, name, then tab-separated attributes or value. Tab,
    // newline and backslash are escaped, so b="x\y" is printed as b=x\\y.
    EXPECT_EQ(c.out, "0\t7\txml\tversion=1.0\tencoding=UTF-8\n"
                     "0\t1\tr\ta=1\tb=x\\\\y\n"
                     "1\t1\tc\n"
                     "2\t3\t#text\tt\\tu\\nv\n"
                     "1\t8\t#comment\tm\n");
}

TEST_F(XmlTool, FormatAndBinaryConversions) {
    Captured c = RunTool({"format", File("in.xml"), "--compact"});
    EXPECT_EQ(c.rc, 0);
    EXPECT_EQ(c.out,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"1\" b=\"x\\y\"><c>t\tu\nv</c><!--m--></r>\n");
    EXPECT_EQ(RunTool({"tobinary", File("in.xml"), File("out.bin")}).rc, 0);
    EXPECT_EQ(RunTool({"frombinary", File("out.bin"), File("back.xml")}).rc, 0);
    // Comparing dumps checks that the tree survives the binary form, without depending on text
    // layout.
    EXPECT_EQ(RunTool({"dump", File("back.xml")}).out, RunTool({"dump", File("in.xml")}).out);
}

TEST_F(XmlTool, ErrorsGoToStderr) {
    std::ofstream(File("bad.xml")) << "<a></b>";
    const Captured c = RunTool({"check", File("bad.xml")});
    EXPECT_NE(c.rc, 0);
    // The error message must reach stderr, and stdout must stay empty.
    EXPECT_NE(c.err.find("Waiting \"a\""), std::string::npos) << c.err;
    EXPECT_EQ(c.out, "");
    // A missing file and an unknown command both give a nonzero code, while valid input still
    // gives 0.
    EXPECT_NE(RunTool({"check", File("none.xml")}).rc, 0);
    EXPECT_NE(RunTool({"bogus"}).rc, 0);
    EXPECT_EQ(RunTool({"check", File("in.xml")}).rc, 0);
}

TEST_F(XmlTool, BinaryWithNamesOutsideTheAnsiPageComesBackAsReadableText) {
    // Name characters of XML 1.0 fifth edition that no 8-bit page holds together.
    IZRKXmlDocument doc = NewXmlDocument();
    // The names mix Thai, Latin, Cyrillic, CJK, Hiragana and a supplementary-plane character.
    IZRKXmlElement root = doc->AddElement(u"\u0E01\u0E02");
    root->AddElement(u"\u00C0\u0410\u4E00")->PutAttrText(u"\u3041x", u"\u00E9");
    root->AddElement(u"\U00010000");
    doc->SaveBinaryToFile(U(File("names.bin")), 1);
    const Captured c = RunTool({"bin2text", File("names.bin"), File("names.xml")});
    ASSERT_EQ(c.rc, 0) << c.err;
    IZRKXmlDocument back = NewXmlDocument();
    back->LoadFromFile(U(File("names.xml")));
    // The converted file must re-read to exactly the same text as the source document.
    EXPECT_EQ(Utf8(back->Xml()), Utf8(doc->Xml()));
}

} // namespace
} // namespace zrk::test
