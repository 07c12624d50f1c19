// SPDX-License-Identifier: MIT
// Outside material: the W3C XML conformance suite (read in place from the shared test data)
// and XML files that Debian packages install.
#include "XmlTestUtil.h"

#include "platform/core/Stream.h"
#include "xml/XmlWriter.h"

#include <filesystem>
#include <fstream>

namespace zrk::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSuite = fs::path(ZRK_TESTDATA_DIR) / "xmlconf";

// Reads the whole file as raw bytes, with no newline translation; if the file cannot be opened,
// the stream yields nothing and the result is an empty string.
std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Parse errors are not caught here; they leave as exceptions, which callers turn into messages
// with XmlErrorOf.
IZRKXmlDocument LoadFile(const fs::path& p) {
    IZRKXmlDocument doc = NewXmlDocument();
    doc->LoadFromFile(U(p.string()));
    return doc;
}

// One catalogue entry: the test's ID, its TYPE ("valid", "not-wf" and so on), and the full path of
// its input file.
struct SuiteCase {
    std::string id, type, path;
};

// Walks the flattened catalogue, resolving nested xml:base attributes.
std::vector<SuiteCase> Catalogue() {
    std::vector<SuiteCase> out;
    IZRKXmlDocument cat = LoadFile(kSuite / "cleaned" / "xmlconf-flattened.xml");
    struct Step {
        IZRKXmlNode node;
        std::string base;
    };
    // The walk is depth-first with an explicit stack. Each step carries the xml:base values of all
    // enclosing TESTCASES, joined in order. For example, bases "a/" then "b/" and URI "x.xml"
    // resolve to xmlconf/a/b/x.xml under the suite root.
    std::vector<Step> stack{{cat->DocumentElement(), ""}};
    while (!stack.empty()) {
        Step s = stack.back();
        stack.pop_back();
        IZRKXmlNodeList kids = s.node->ChildNodes();
        // Children are scanned from last to first, so nested groups pushed onto the stack pop off
        // in document order; the tests only count cases, so the order of the result does not
        // matter.
        for (int i = kids->Count() - 1; i >= 0; --i) {
            IZRKXmlNode k = kids->Item(i);
            if (k->NodeType() != ELEMENT_NODE) continue;
            const std::string name = Utf8(k->NodeName());
            if (name == "TESTCASES") {
                stack.push_back({k, s.base + Utf8(k->AttrTextOr(u"xml:base", u""))});
            } else if (name == "TEST") {
                // A missing ENTITIES attribute reads as "" and is skipped too; only cases that
                // explicitly need no entities are kept.
                if (Utf8(k->AttrTextOr(u"ENTITIES", u"")) != "none") continue;
                // A missing VERSION defaults to "1.0" and passes; a value that only mentions
                // another version is dropped.
                if (Utf8(k->AttrTextOr(u"VERSION", u"1.0")).find("1.0") == std::string::npos) continue;
                // Cases whose RECOMMENDATION mentions 1.1 anywhere are dropped, even with a 1.0
                // VERSION.
                if (Utf8(k->AttrTextOr(u"RECOMMENDATION", u"")).find("1.1") != std::string::npos) continue;
                out.push_back({Utf8(k->AttrTextOr(u"ID", u"")), Utf8(k->AttrTextOr(u"TYPE", u"")),
                               (kSuite / "xmlconf" / (s.base + Utf8(k->AttrTextOr(u"URI", u"")))).string()});
            }
        }
    }
    return out;
}

TEST(XmlConformance, ValidStandaloneCasesParse) {
    // The suite is optional test data, so its absence skips the test instead of failing it.
    if (!fs::exists(kSuite)) GTEST_SKIP() << "no conformance suite at " << kSuite;
    int valid = 0, notWf = 0, notWfAccepted = 0;
    for (const SuiteCase& c : Catalogue()) {
        // The bytes are read only to look for entity declarations; the parser opens the file
        // itself.
        const std::string bytes = FileBytes(c.path);
        if (c.type == "valid") {
            // Cases that declare entities need DTD processing, which the parser does not do.
            if (bytes.find("<!ENTITY") != std::string::npos) continue;
            ++valid;
            IZRKXmlDocument doc = NewXmlDocument();
            // doc is assigned inside the lambda so that the loaded tree outlives it for the round
            // trip below.
            const std::string err = XmlErrorOf([&] { doc = LoadFile(c.path); });
            EXPECT_EQ(err, "<no exception>") << c.id << " " << c.path;
            // A failed load leaves doc empty, so the later checks would only add noise.
            if (err != "<no exception>") continue;
            // Write, read again, compare.
            const std::string again = XmlErrorOf([&] {
                IZRKXmlDocument back = NewXmlDocument();
                back->LoadXml(doc->Xml());
                EXPECT_EQ(Shape(*back), Shape(*doc)) << c.id;
            });
            EXPECT_EQ(again, "<no exception>") << c.id;
            // The UTF-8 writer gives the encoded text.
            std::string direct, whole;
            XmlWriteNodeUtf8(*doc, direct);
            // Both routes write the same tree: one encodes piece by piece, the other encodes the
            // whole String from Xml().
            XmlEncodeUtf8To(whole, doc->Xml());
            EXPECT_EQ(direct, whole) << c.id;
        } else if (c.type == "not-wf") {
            ++notWf;
            // Accepting malformed input only counts toward the report below; it is never a
            // failure.
            if (XmlErrorOf([&] { LoadFile(c.path); }) == "<no exception>") ++notWfAccepted;
        }
    }
    // This lower bound catches a misread or empty catalogue, which would otherwise pass with
    // nothing checked.
    EXPECT_GT(valid, 150);
    // For information: the parser is lenient by design.
    std::cout << "[ xmlconf ] " << valid << " valid cases parsed; " << notWfAccepted << " of " << notWf
              << " not-well-formed cases accepted\n";
}

TEST(XmlRealFiles, DebianDocumentsRoundTrip) {
    std::vector<fs::path> files;
    for (const char* dir : {"/etc/fonts", "/etc/fonts/conf.d", "/usr/share/mime/packages",
                            "/usr/share/fontconfig/conf.avail"}) {
        // The error_code overload makes a missing directory give no entries instead of throwing.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && (e.path().extension() == ".xml" || e.path().extension() == ".conf"))
                files.push_back(e.path());
    }
    if (files.empty()) GTEST_SKIP() << "no installed XML files found";
    int checked = 0;
    for (const fs::path& p : files) {
        // Only the first 64 bytes are checked; files with no '<' there are taken not to be markup
        // and are skipped.
        const std::string head = FileBytes(p).substr(0, 64);
        if (head.find('<') == std::string::npos) continue;
        // Every failure below is tagged with the file path.
        SCOPED_TRACE(p.string());
        IZRKXmlDocument doc = LoadFile(p);
        // ASSERT stops the whole test at the first file that yields no root element.
        ASSERT_TRUE(doc->DocumentElement());
        // Text round trip through the file writer, and the binary form.
        IZRKXmlDocument back = NewXmlDocument();
        const std::string bytes = doc->SaveToBytes();
        // The saved bytes are read back through a memory stream, which checks the stream loader as
        // well as the writer.
        TPointerStream in(bytes.data(), Int64(bytes.size()));
        back->Load(in);
        EXPECT_EQ(Shape(*back), Shape(*doc));
        IZRKXmlDocument bin = NewXmlDocument();
        const std::string b = doc->SaveBinaryToBytes(1);
        TPointerStream bin_in(b.data(), Int64(b.size()));
        bin->Load(bin_in);
        EXPECT_EQ(Shape(*bin), Shape(*doc));
        ++checked;
    }
    // At least one file must have been checked, since files without '<' were skipped.
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace zrk::test
