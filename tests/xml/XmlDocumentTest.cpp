// SPDX-License-Identifier: MIT
#include "XmlTestUtil.h"

#include "platform/core/Stream.h"

#include <filesystem>
#include <fstream>

namespace zrk::test {
namespace {

IZRKXmlDocument LoadBytes(const std::string& bytes) {
    IZRKXmlDocument doc = NewXmlDocument();
    TPointerStream in(bytes.data(), Int64(bytes.size()));
    doc->Load(in);
    return doc;
}

std::string Le16(const std::u16string& s) {
    // Gives little-endian UTF-16 bytes with no byte-order mark; callers prepend FF FE themselves.
    return StringToUtf16LE(s);
}

class TempDir {
public:
    TempDir() {
        // The gtest random seed and the test name make the directory name differ between tests.
        FPath = std::filesystem::temp_directory_path() /
                ("zrk_xml_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(FPath);
    }
    // Removes the directory and everything written into it when the test ends, whether or not it
    // failed.
    ~TempDir() { std::filesystem::remove_all(FPath); }
    std::string File(const char* name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

std::string ReadAllBytes(const std::string& path) {
    // Binary mode keeps the bytes exactly as stored, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(XmlDocument, NewDocumentSavesDeclarationAndRoot) {
    IZRKXmlDocument doc = NewXmlDocument(u"settings");
    // With no encoding given, the declaration names windows-1251, CRLF follows it, an empty root
    // is written self-closed, and no byte-order mark is used.
    EXPECT_EQ(doc->SaveToBytes(), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<settings/>");
    EXPECT_EQ(doc->BOM(), bomNone);
}

TEST(XmlDocument, SavesInTheDeclaredEncoding) {
    IZRKXmlDocument u16 = NewXmlDocument(u"r", u"1.0", u"utf-16");
    u16->DocumentElement()->SetText(u"\u20ac");
    EXPECT_EQ(u16->SaveToBytes(),
              "\xFF\xFE" + Le16(u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<r>\u20ac</r>"));

    IZRKXmlDocument latin = NewXmlDocument(u"r", u"1.0", u"ISO-8859-1");
    latin->DocumentElement()->SetText(u"\u00e9\u20ac\U0001F600");
    EXPECT_EQ(latin->SaveToBytes(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>\xE9&#8364;&#128512;</r>");

    IZRKXmlDocument cyr = NewXmlDocument(u"r"); // windows-1251 by default
    cyr->DocumentElement()->SetText(u"\u0416");
    const std::string bytes = cyr->SaveToBytes();
    EXPECT_NE(bytes.find("<r>\xC6</r>"), std::string::npos);
    // Read back through the declaration, the text is the same.
    EXPECT_EQ(Utf8(LoadBytes(bytes)->DocumentElement()->Text()), "\xD0\x96");

    IZRKXmlDocument utf8 = NewXmlDocument(u"r", u"1.0", u"UTF-8");
    utf8->DocumentElement()->SetText(u"\u0416\U0001F600");
    // A document created as UTF-8 carries a UTF-8 byte-order mark, which then starts the output.
    EXPECT_EQ(utf8->BOM(), bomUTF8);
    EXPECT_EQ(utf8->SaveToBytes(),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\xD0\x96\xF0\x9F\x98\x80</r>");
    // An unpaired surrogate has no UTF-8 form; it becomes a reference and nothing after it is lost.
    utf8->DocumentElement()->SetText(String(u"a") + char16_t(0xD800) + u"b\u00e9");
    EXPECT_NE(utf8->SaveToBytes().find("<r>a&#55296;b\xC3\xA9</r>"), std::string::npos);

    // Long text is encoded in pieces: characters of every length, pairs and lone surrogates
    // at and around the piece edges.
    String text;
    std::string expect;
    const String pieces[] = {
        u"x", u"\u00e9", u"\u4e2d", u"\U0001F600", String(1, char16_t(0xDC00)), String(1, char16_t(0xD800))};
    const char* encoded[] = {"x", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "&#56320;", "&#55296;"};
    for (int i = 0, last = 0; i < 30000; ++i) {
        // Mixes piece kinds: for i = 50, (350 + 3) % 6 = 5; for i = 51, (357 + 3) % 6 = 0.
        int k = (i * 7 + i / 13) % 6;
        // A lone high surrogate is kept only every fiftieth step. A lone low one right after it
        // would form a valid pair, so it is swapped for 'x'.
        if ((k == 5 && i % 50) || (k == 4 && last == 5)) k = 0; // lone ones stay lone
        text += pieces[k];
        expect += encoded[k];
        last = k;
    }
    utf8->DocumentElement()->SetText(text);
    EXPECT_NE(utf8->SaveToBytes().find("<r>" + expect + "</r>"), std::string::npos);
}

TEST(XmlDocument, ReadingEncodings) {
    const struct {
        const char* name;
        std::string bytes;
        TZRKBOM bom;
        const char* text; // UTF-8 of the root's text
    } cases[] = {
        {"utf8 bom", "\xEF\xBB\xBF<r>\xC3\xA9</r>", bomUTF8, "\xC3\xA9"},
        {"utf8 no bom", "<r>\xC3\xA9\xE2\x82\xAC</r>", bomNone, "\xC3\xA9\xE2\x82\xAC"},
        {"ansi fallback", "<r>\xE9\x80</r>", bomNone, "\xC3\xA9\xE2\x82\xAC"}, // windows-1252
        {"declared 1251", "<?xml version='1.0' encoding='windows-1251'?><r>\xC6</r>", bomNone, "\xD0\x96"},
        {"declared latin1", "<?xml version='1.0' encoding='ISO-8859-1'?><r>\x80</r>", bomNone, "\xC2\x80"},
        {"utf16le", "\xFF\xFE" + Le16(u"<r>\u0416</r>"), bomUTF16LE, "\xD0\x96"},
        {"utf16le odd byte", "\xFF\xFE" + Le16(u"<r>\u0416</r>") + "X", bomUTF16LE, "\xD0\x96"},
        {"utf16be", std::string("\xFE\xFF\0<\0r\0>\x04\x16\0<\0/\0r\0>", 18), bomUTF16LE, "\xD0\x96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IZRKXmlDocument doc = LoadBytes(c.bytes);
        EXPECT_EQ(doc->BOM(), c.bom);
        ASSERT_TRUE(doc->DocumentElement());
        EXPECT_EQ(Utf8(doc->DocumentElement()->Text()), c.text);
    }
    // FF FE 00 00 and 00 00 FE FF are the UTF-32 marks, and "+/v8-" is the UTF-7 signature. All
    // three are rejected.
    EXPECT_EQ(XmlErrorOf([] { LoadBytes(std::string("\xFF\xFE\0\0<\0\0\0", 8)); }),
              "This encoding isn't supported");
    EXPECT_EQ(XmlErrorOf([] { LoadBytes(std::string("\0\0\xFE\xFF", 4)); }), "This encoding isn't supported");
    EXPECT_EQ(XmlErrorOf([] { LoadBytes("+/v8-<r/>"); }), "This encoding isn't supported");
}

TEST(XmlDocument, ReadSaveKeepsUtf8Text) {
    const std::string file =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r a=\"\xC3\xA9\">\xE4\xB8\xAD</r>";
    // A file with a mark and a declaration comes back byte for byte.
    EXPECT_EQ(LoadBytes(file)->SaveToBytes(), file);
    const std::string noBom = "<r>\xE4\xB8\xAD</r>";
    IZRKXmlDocument doc = LoadBytes(noBom);
    doc->SetPreserveWhiteSpace(true);
    EXPECT_EQ(doc->SaveToBytes(), noBom); // read as UTF-8, so written as UTF-8
}

TEST(XmlDocument, MultiByteCharacterAcrossTheBufferBoundary) {
    for (const std::string ch : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        for (size_t before = 1; before < ch.size(); ++before) {
            for (bool bom : {false, true}) {
                // Put `before` bytes of the character just before byte 65,536 of the text.
                std::string text = bom ? "\xEF\xBB\xBF<r>" : "<r>";
                const size_t start = bom ? 3 : 0;
                // x's fill up to byte 65,536 after any mark, less before. For example, with no
                // mark and a 2-byte character with before = 1: 65,536 - 1 - 3 = 65,532 x's, so the
                // character sits at bytes 65,535 and 65,536. With the mark, start adds 3 to offset
                // the mark's bytes.
                text += std::string(65536 + start - before - text.size(), 'x');
                text += ch;
                while (text.size() < 70 * 1024) text += "yz";
                text += "</r>";
                IZRKXmlDocument doc = LoadBytes(text);
                const std::string got = Utf8(doc->DocumentElement()->Text());
                // Position of the character in the root text: the three bytes of "<r>" are gone
                // from it.
                const size_t at = 65536 - 3 - before;
                ASSERT_GT(got.size(), at + ch.size());
                EXPECT_EQ(got.substr(at, ch.size()), ch) << before << (bom ? " bom" : "");
                EXPECT_EQ(got.find("\xEF\xBF\xBD"), std::string::npos); // no replacement character
            }
        }
    }
}

TEST(XmlDocument, Utf16AcrossTheBufferBoundary) {
    std::u16string text = u"<r>";
    // 3 + 32,764 units fill 65,534 bytes after the mark, so the high surrogate takes bytes
    // 65,534-65,535 and the low one 65,536-65,537.
    text += std::u16string(32767 - 3, u'x'); // the pair straddles byte 65,536 after the mark
    text += u"\U0001F600";
    text += std::u16string(100, u'y') + u"</r>";
    // The trailing "Z" is an odd byte, which the reader drops.
    IZRKXmlDocument doc = LoadBytes("\xFF\xFE" + Le16(text) + "Z");
    // Strips "<r>" and "</r>" (three and four units) from the expected text.
    EXPECT_EQ(doc->DocumentElement()->Text(), text.substr(3, text.size() - 7));
}

TEST(XmlDocument, SignatureAloneIsText) {
    EXPECT_EQ(XmlErrorOf([] { LoadBytes("< binary-xml >"); }),
              "Name should began with the letter or symbol \"_\"");
}

TEST(XmlDocument, FailedLoadKeepsEncoding) {
    IZRKXmlDocument doc = NewXmlDocument(u"r", u"1.0", u"UTF-8");
    ASSERT_EQ(doc->BOM(), bomUTF8);
    // A UTF-16 mark followed by an unfinished tag, so Load fails after it has seen the mark.
    TPointerStream bad("\xFF\xFE<\0a\0", 6);
    EXPECT_THROW(doc->Load(bad), Exception);
    EXPECT_EQ(doc->BOM(), bomUTF8);
    const std::string latin = "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xE9</r>";
    IZRKXmlDocument l = LoadBytes(latin);
    EXPECT_EQ(l->CodePage(), CP_LATIN1);
    EXPECT_THROW(l->LoadXml(u"<broken"), Exception);
    EXPECT_EQ(l->CodePage(), CP_LATIN1);
}

TEST(XmlDocument, GlobalEncodingNameAppliesAfterLoad) {
    const String saved = GlobalEncodingName;
    GlobalEncodingName = u"UTF-8";
    IZRKXmlDocument doc = LoadBytes("<r/>");
    // Restored right after the load, so only that load sees UTF-8 and later tests keep the old
    // value.
    GlobalEncodingName = saved;
    EXPECT_EQ(doc->BOM(), bomUTF8);
}

TEST(XmlDocument, SaveToFileNeverDestroysTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("keep.xml");
    {
        std::ofstream out(path, std::ios::binary);
        out << "<old/>";
    }
    // "--" inside a comment cannot be written, so saving throws before the old file is replaced.
    IZRKXmlDocument bad = ParseDoc("<r><!-- a -- b --></r>"); // cannot be written well-formed
    EXPECT_THROW(bad->SaveToFile(U(path)), Exception);
    EXPECT_EQ(ReadAllBytes(path), "<old/>");
    IZRKXmlDocument odd = ParseDoc("<r/>");
    odd->SetBOM(bomUTF7);
    // UTF-7 output is refused, and again the old file stays.
    EXPECT_EQ(XmlErrorOf([&] { odd->SaveToFile(U(path)); }), "This encoding isn't supported");
    EXPECT_EQ(ReadAllBytes(path), "<old/>");
    IZRKXmlDocument good = NewXmlDocument(u"new");
    good->SaveToFile(U(path));
    EXPECT_EQ(ReadAllBytes(path), good->SaveToBytes());
    IZRKXmlDocument back = OpenXmlDocument(U(path));
    EXPECT_EQ(Utf8(back->DocumentElement()->NodeName()), "new");
    // Opening a missing file fails with the stream error, not an XML error.
    EXPECT_THROW(OpenXmlDocument(U(dir.File("missing.xml"))), EStreamError);
}

TEST(XmlDocument, CaseSensitivityDoesNotLeakIntoTheSharedTable) {
    IZRKXmlDocument shared = ParseDoc("<Root><Item/></Root>");
    IZRKXmlDocument other = ParseDoc("<Root><ITEM/></Root>");
    // The document gets its own case-insensitive table; the checks below show the global one stays
    // case-sensitive.
    other->SetCaseSensitive(false);
    EXPECT_TRUE(GlobalNameTable()->CaseSensitive());
    EXPECT_FALSE(other->NameTable()->CaseSensitive());
    EXPECT_EQ(other->DocumentElement()->ChildrenNamed(u"item")->Count(), 1);
    EXPECT_EQ(shared->DocumentElement()->ChildrenNamed(u"item")->Count(), 0);
    // Case-insensitive matching does not change the stored spelling "ITEM".
    EXPECT_EQ(Shape(*other), "{e:Root{e:ITEM{}}}");
}

TEST(XmlDocument, DocumentOperations) {
    IZRKXmlDocument doc = NewXmlDocument(u"r");
    EXPECT_EQ(doc->NodeType(), DOCUMENT_NODE);
    EXPECT_EQ(Utf8(doc->NodeName()), "#document");
    EXPECT_EQ(doc->DocumentElement()->OwnerDocument(), doc.Get());
    // Setting the document's text replaces all its children with one text node, so there is no
    // document element afterwards.
    doc->SetText(u"only text");
    EXPECT_EQ(Shape(*doc), "{t'only text'}");
    EXPECT_FALSE(doc->DocumentElement());
    IZRKXmlComment c = doc->CreateComment(u"c");
    // Created through the document but not attached, so it has no parent until inserted.
    EXPECT_FALSE(c->ParentNode());
    EXPECT_EQ(c->NodeType(), COMMENT_NODE);
    EXPECT_EQ(c->AsElement(), nullptr);
    EXPECT_TRUE(c->AsComment());
}

// Parsed and binary-loaded nodes share storage with their document; a node held through an
// interface keeps what it needs after the document and its parent are gone.
TEST(XmlDocument, NodesOutliveTheirDocument) {
    const char* xml = "<r a='x&amp;y'><e k='v' m=\"w\">te&lt;xt</e><f>val</f></r>";
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        IZRKXmlDocument doc = ParseDoc(xml);
        if (binary) {
            IZRKXmlDocument bin = NewXmlDocument();
            // The same checks run on a tree rebuilt from the binary string form, whose nodes share
            // storage with that document.
            bin->LoadBinaryXml(doc->BinaryXmlText());
            doc = bin;
        }
        IZRKXmlElement root = doc->DocumentElement();
        IZRKXmlNode e = root->FirstChildNamed(u"e");
        IZRKXmlNode f = root->FirstChildNamed(u"f");
        IZRKXmlNode text = e->ChildNodes()->Item(0);
        // Releases the document and the root, so only the interfaces held below keep nodes alive.
        doc = nullptr;
        root = nullptr;
        // The parent link does not keep the released parent; e reports none.
        EXPECT_FALSE(e->ParentNode());
        EXPECT_EQ(Shape(*e), "e:e[k=v,m=w]{t'te<xt'}");
        EXPECT_EQ(Utf8(f->Text()), "val");
        // Moved into another document, changed, and left alone again.
        IZRKXmlDocument other = NewXmlDocument(u"n");
        other->DocumentElement()->AppendChild(e);
        e->PutAttrText(u"k", u"changed");
        EXPECT_EQ(Shape(*other->DocumentElement()), "e:n{e:e[k=changed,m=w]{t'te<xt'}}");
        // Cloned while other still exists; the copy must stay readable after other and e are
        // released.
        IZRKXmlNode copy = e->CloneNode(true);
        other = nullptr;
        e = nullptr;
        // The text node, taken before anything was released, still reads the unescaped text.
        EXPECT_EQ(Utf8(text->Text()), "te<xt");
        EXPECT_EQ(Shape(*copy), "e:e[k=changed,m=w]{t'te<xt'}");
    }
}

} // namespace
} // namespace zrk::test
