// SPDX-License-Identifier: MIT
#include "XmlTestUtil.h"

#include "platform/core/Stream.h"

namespace zrk::test {
namespace {

struct ShapeCase {
    const char* xml;
    bool preserve;
    // A null shape marks input that fails to parse; Errors checks its message.
    const char* shape;
};

// In the shape notation, {} holds children, e:name[a=v]{} is an element, and t'', c'', m'' and
// p:target'data' are text, CDATA, comment and processing instruction.
TEST(XmlParser, Shapes) {
    const ShapeCase cases[] = {
        {"<a> x <b/> </a>", false, "{e:a{t' x'e:b{}}}"},
        {"<a> x <b/> </a>", true, "{t''e:a{t' x'e:b{}t''}}"}, // the empty run before <a> too
        {"<a>&#x41;&#66;&lt;&apos;</a>", false, "{e:a{t'AB<''}}"},
        {"<a>&amp;&quot;&gt;</a>", false, "{e:a{t'&\">'}}"},
        {"<a>x&amp;y&#65;z &lt;</a>", false, "{e:a{t'x&yAz <'}}"}, // named, then a number
        {"<a></A>", false, "{e:a{}}"},
        {"<a b='1' c=\"2\" b='3'/>", false, "{e:a[b=3,c=2]{}}"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", false,
         "{p:xml''[version=1.0,encoding=UTF-8]e:r{}}"},
        {"<?pi  some data?><r/>", false, "{p:pi'some data'e:r{}}"},
        {"<!DOCTYPE x><x/>", false, "{e:x{}}"},
        {"<!DOCTYPE x [<!ELEMENT x (#PCDATA)><!-- > --><!ATTLIST x a CDATA '>'>]><x/>", false, "{e:x{}}"},
        {"<a/></b><c/>", false, "{e:a{}}"},
        {"<a><![CDATA[<x>&amp;]]></a>", false, "{e:a{c'<x>&amp;'}}"},
        {"<a><!-- note --></a>", false, "{e:a{m' note '}}"},
        {"<a v='x\ny&#9;'/>", false, "{e:a[v=x\ny\t]{}}"},
        {"<a>&#128512;</a>", false, "{e:a{t'\xF0\x9F\x98\x80'}}"}, // surrogate pair, not cut to 16 bits
        {"<a>&#x10FFFF;</a>", false, "{e:a{t'\xF4\x8F\xBF\xBF'}}"},
        {"<\xC3\xA9l \xC3\xA0='1'/>", false, "{e:\xC3\xA9l[\xC3\xA0=1]{}}"},
        {"text only", false, "{t'text only'}"},
        {"<a>x<", false, nullptr}, // fails, see errors
    };
    for (const ShapeCase& c : cases) {
        // Inputs meant to fail have no shape and are left to the Errors test.
        if (!c.shape) continue;
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(Shape(*ParseDoc(c.xml, c.preserve)), c.shape);
    }
}

TEST(XmlParser, Errors) {
    const struct {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<a></ab>", "Waiting \">\""},
        {"<a>&#X41;</a>", "Waiting number"},
        {"<a>&#</a>", "Waiting number"},
        {"<a>&#1114112;</a>", "Waiting number"}, // beyond U+10FFFF
        {"<a>&#x110000;</a>", "Waiting number"},
        {"<a>&#99999999999;</a>", "Waiting number"},
        {"<a>&#x;</a>", "Waiting hexadecimal number"},
        {"<a>&#x123456789;</a>", "Waiting hexadecimal number"},
        {"<a>&", "Waiting \"#\" or managing symbol name"},
        {"<a>&nbsp;</a>", "Incorrect name of a managing symbol"},
        {"<a>&amp</a>", "Waiting \";\""},
        {"<1a/>", "Name should began with the letter or symbol \"_\""},
        {"<a", "Setting of element isn't finished"},
        {"<a#/>", "Invalid symbol in the element name"},
        {"<-a/>", "Name should began with the letter or symbol \"_\""},
        {"<a b=", "Waiting attribute value"},
        {"<a b=c/>", "Waiting string constant"},
        {"<a b='<'/>", "Symbol \"<\" cannot used in attribute values"},
        {"<a b='x", "Waiting \"'\""},
        {"<a b>", "Waiting \"=\""},
        {"<a>", "Waiting \"/\""},
        {"<a>x<", "Waiting \"/\""},
        {"<!-- x", "Waiting \"-->\""},
        {"<![CDATA[x]]", "Waiting \"]]>\""},
        {"<![CDAT", "Waiting \"A[\""},
        {"<!-x-->", "Waiting \"-\""},
        {"<!ELEMENT x>", "Waiting \"DOCTYPE\""},
        {"<?pi x", "Waiting \"?>\""},
        {"<?xml version='1'", "Waiting \"?>\""},
        {"<a/ >", "Waiting \">\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(XmlErrorOf([&] { ParseDoc(c.xml); }), c.message);
    }
}

// The 65,536-byte read buffer may end anywhere inside a name, a quoted value, an entity, a
// text run or a tag; each position gives the same tree.
TEST(XmlParser, BufferEndAnywhereInTheMarkup) {
    const std::string record = "<e n=\"12345\" m='a&amp;b'>t&gt;u</e><f/>";
    constexpr int kRecords = 3;
    for (size_t shift = 0; shift <= record.size(); ++shift) {
        SCOPED_TRACE(shift);
        std::string xml = "<r><!--";
        // "<r><!--" is 7 bytes. Filling to 65,536 - shift - 3 and adding "-->" makes the first
        // record start shift bytes before byte 65,536. With shift from 0 to the record's length,
        // the buffer edge falls at every offset within that record.
        xml += std::string(65536 - shift - xml.size() - 3, 'x');
        xml += "-->";
        for (int i = 0; i < kRecords; ++i) xml += record;
        xml += "</r>";
        IZRKXmlDocument doc = NewXmlDocument();
        TPointerStream in(xml.data(), Int64(xml.size()));
        doc->Load(in);
        IZRKXmlElement root = doc->DocumentElement();
        ASSERT_TRUE(root);
        IZRKXmlNodeList es = root->ChildrenNamed(u"e");
        ASSERT_EQ(es->Count(), kRecords);
        EXPECT_EQ(root->ChildrenNamed(u"f")->Count(), kRecords);
        for (int i = 0; i < kRecords; ++i) {
            IZRKXmlNode e = es->Item(i);
            EXPECT_EQ(Utf8(e->AttrTextOr(u"n", String())), "12345");
            EXPECT_EQ(Utf8(e->AttrTextOr(u"m", String())), "a&b");
            EXPECT_EQ(Utf8(e->Text()), "t>u");
        }
    }
}

TEST(XmlParser, FailureKeepsNodesReadSoFar) {
    IZRKXmlDocument doc = NewXmlDocument();
    EXPECT_EQ(XmlErrorOf([&] { doc->LoadXml(u"<a><b/><c x='1'/>&bad;</a>"); }),
              "Incorrect name of a managing symbol");
    // Elements completed before the bad entity stay in the document; only the failing text is
    // missing.
    EXPECT_EQ(Shape(*doc), "{e:a{e:b{}e:c[x=1]{}}}");
}

String LoadBinaryBack(const TZRKXmlDocument& doc) {
    IZRKXmlDocument back = NewXmlDocument();
    back->LoadBinaryXml(doc.BinaryXmlText());
    // Whitespace is kept so that Xml() of the copy can be compared with the original as written.
    back->SetPreserveWhiteSpace(true);
    return back->Xml();
}

TEST(XmlParser, DeepNestingIsAnErrorNotACrash) {
    std::string deep;
    // Far beyond XmlMaxDepth, so the parser must stop with an error, not recurse until the stack
    // runs out.
    for (int i = 0; i < 20000; ++i) deep += "<a>";
    EXPECT_EQ(XmlErrorOf([&] { ParseDoc(deep); }), "XML nesting is too deep");
    // Just under the limit parses, writes and is freed without exhausting the stack.
    std::string ok;
    for (int i = 0; i < XmlMaxDepth; ++i) ok += "<a>";
    for (int i = 0; i < XmlMaxDepth; ++i) ok += "</a>";
    IZRKXmlDocument doc = ParseDoc(ok);
    doc->SetPreserveWhiteSpace(true);
    // The innermost empty element is written as "<a/>" (4 characters), and each of the other
    // XmlMaxDepth - 1 levels adds "<a>" and "</a>" (7).
    EXPECT_EQ(Utf8(doc->Xml()).size(), size_t(XmlMaxDepth - 1) * 7 + 4);
    // The other whole-tree operations cope with the same depth.
    EXPECT_EQ(Utf8(doc->Text()), "");
    IZRKXmlNode clone = doc->CloneNode(true);
    // The clone is a whole document, so it is cast to set the same whitespace rule as doc before
    // the output is compared.
    static_cast<TZRKXmlDocument*>(clone.Get())->SetPreserveWhiteSpace(true);
    EXPECT_TRUE(clone->Xml() == doc->Xml());
    EXPECT_EQ(doc->DescendantsNamed(u"a")->Count(), XmlMaxDepth);
    EXPECT_TRUE(LoadBinaryBack(*doc) == doc->Xml());
}

TEST(XmlParser, CaseInsensitiveTableMatchesNames) {
    IZRKXmlDocument doc = NewXmlDocument(String(), u"1.0", String(), false);
    // The closing tag spells the root "root", and <Item/> and <ITEM/> count as the same name in
    // this table.
    doc->LoadXml(u"<Root><Item/><ITEM/></root>");
    IZRKXmlElement root = doc->DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->ChildrenNamed(u"item")->Count(), 2);
    // The shared table was left alone.
    EXPECT_TRUE(GlobalNameTable()->CaseSensitive());
    // Asking for a case-insensitive document gave it a table of its own.
    EXPECT_NE(doc->NameTable().Get(), GlobalNameTable().Get());
}

} // namespace
} // namespace zrk::test
