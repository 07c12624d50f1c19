// SPDX-License-Identifier: MIT
#include "XmlTestUtil.h"

#include "platform/core/DateTime.h"
#include "xml/XmlWriter.h"

namespace zrk::test {
namespace {

// Runs the streaming UTF-8 writer, which appends to out.
std::string Utf8Direct(const TZRKXmlNode& n) {
    std::string out;
    XmlWriteNodeUtf8(n, out);
    return out;
}

// Encodes the whole String from Xml() in one pass; tests require this to equal Utf8Direct.
std::string Utf8OfText(const TZRKXmlNode& n) {
    std::string out;
    XmlEncodeUtf8To(out, n.Xml());
    return out;
}

class XmlWriter : public ::testing::Test {
protected:
    // Each test gets a fresh document, which by default does not preserve white space.
    IZRKXmlDocument doc = NewXmlDocument();
};

TEST_F(XmlWriter, IndentedLayout) {
    IZRKXmlElement root = doc->AddElement(u"root");
    root->AddElement(u"a")->SetText(u"text");
    IZRKXmlElement b = root->AddElement(u"b");
    b->PutAttrText(u"k", u"v");
    b->AddElement(u"c");
    root->AddElement(u"empty");
    // Indentation is CR LF plus one tab per depth, and even the root is preceded by a break.
    // Elements without content close themselves as "<x/>".
    EXPECT_EQ(Utf8(doc->Xml()), "\r\n<root>"
                                "\r\n\t<a>text</a>"
                                "\r\n\t<b k=\"v\">"
                                "\r\n\t\t<c/>"
                                "\r\n\t</b>"
                                "\r\n\t<empty/>"
                                "\r\n</root>");
    // Called on an inner element, the counter starts at that element.
    EXPECT_EQ(Utf8(b->Xml()), "\r\n<b k=\"v\">\r\n\t<c/>\r\n</b>");
}

TEST_F(XmlWriter, CompactWhenPreservingWhiteSpace) {
    doc->SetPreserveWhiteSpace(true);
    IZRKXmlElement root = doc->AddElement(u"root");
    root->AddElement(u"a")->SetText(u"text");
    root->AddElement(u"b")->AddElement(u"c");
    // Preserving white space turns off all added line breaks and tabs.
    EXPECT_EQ(Utf8(doc->Xml()), "<root><a>text</a><b><c/></b></root>");
}

TEST_F(XmlWriter, TextWithLineBreakClosesOnOwnLine) {
    IZRKXmlElement root = doc->AddElement(u"r");
    root->AddText(u"one\ntwo");
    // When text contains a line break, the closing tag goes on its own indented line.
    EXPECT_EQ(Utf8(doc->Xml()), "\r\n<r>one\ntwo\r\n</r>");
    IZRKXmlElement s = doc->AddElement(u"s");
    s->AddText(u"x\r\n");
    EXPECT_EQ(Utf8(s->Xml()), "\r\n<s>x\r\n</s>"); // content ends with CR LF: no extra break
}

TEST_F(XmlWriter, EscapingAndKinds) {
    IZRKXmlElement e = doc->AddElement(u"e");
    e->PutAttrText(u"q", u"a\"b&c<d>e'f");
    e->AddText(u"1 < 2 & \"3\" > 'x'");
    e->AddComment(u" c ");
    e->AddCData(u"a]]>b");
    e->AddInstruction(u"pi", u"some data");
    // This is set after building and before writing, so only the writing is compact.
    doc->SetPreserveWhiteSpace(true);
    // Quote, ampersand, less-than and greater-than are escaped in both attributes and text; the
    // apostrophe is not. "]]>" in CDATA is split into "a]]" and "]>b".
    EXPECT_EQ(Utf8(e->Xml()), "<e q=\"a&quot;b&amp;c&lt;d&gt;e'f\">1 &lt; 2 &amp; &quot;3&quot; &gt; 'x'"
                              "<!-- c --><![CDATA[a]]]><![CDATA[]>b]]><?pi some data?></e>");
}

TEST_F(XmlWriter, CDataSplitReadsBackAsSections) {
    doc->SetPreserveWhiteSpace(true);
    IZRKXmlElement e = doc->AddElement(u"e");
    e->PutCDataText(u"a]]>b]]>c");
    // Two occurrences of "]]>" give three sections, each split before its final ">".
    EXPECT_EQ(Utf8(e->Xml()), "<e><![CDATA[a]]]><![CDATA[]>b]]]><![CDATA[]>c]]></e>");
    IZRKXmlDocument back = ParseDoc(Utf8(doc->Xml()));
    EXPECT_EQ(Utf8(back->DocumentElement()->Text()), "a] ]>b] ]>c"); // joined with spaces
    String joined;
    IZRKXmlNodeList kids = back->DocumentElement()->ChildNodes();
    // Concatenating the raw section data restores the original, unlike Text(), which joins with
    // spaces.
    for (int i = 0; i < kids->Count(); ++i) joined += kids->Item(i)->AsCData()->Data();
    EXPECT_EQ(Utf8(joined), "a]]>b]]>c");
}

TEST_F(XmlWriter, ValueTextForms) {
    doc->SetPreserveWhiteSpace(true);
    IZRKXmlElement e = doc->AddElement(u"e");
    // A null value is written as the marker "{{null}}" and booleans as 1 and 0. The currency value
    // 123450 becomes "12.345", i.e. scaled by 10000.
    e->PutAttrValue(u"n", TVariant::Null());
    e->PutAttrBool(u"t", true);
    e->PutAttrBool(u"f", false);
    e->PutAttrFloat(u"x", 1.5);
    e->PutAttrInt(u"i", -42);
    e->PutAttrValue(u"c", TVariant::FromCurrency(123450));
    // The time parts are joined with hyphens, and the 500 milliseconds are not written.
    e->PutAttrDateTime(u"d", EncodeDateTime(2024, 1, 31, 13, 45, 7, 500));
    // Byte values are written as Base64.
    e->PutAttrValue(u"b", XmlBytes("hello"));
    e->PutAttrValue(u"u8", TVariant::FromInteger(varByte, 255));
    EXPECT_EQ(Utf8(e->Xml()), "<e n=\"{{null}}\" t=\"1\" f=\"0\" x=\"1.5\" i=\"-42\" c=\"12.345\" "
                              "d=\"2024-01-31T13-45-07\" b=\"aGVsbG8=\" u8=\"255\"/>");
}

TEST_F(XmlWriter, DirectValueWrittenBeforeAppendedChild) {
    doc->SetPreserveWhiteSpace(true);
    IZRKXmlElement e = doc->AddElement(u"e");
    e->SetValue(TVariant(5));
    // A direct value is written as the element's text content.
    EXPECT_EQ(Utf8(e->Xml()), "<e>5</e>");
    e->AddElement(u"k");
    EXPECT_EQ(Utf8(e->Xml()), "<e>5<k/></e>");
    // SetText replaces both the direct value and the child element.
    e->SetText(u"plain");
    EXPECT_EQ(Utf8(e->Xml()), "<e>plain</e>");
}

TEST_F(XmlWriter, RefusesWhatWouldBeIllFormed) {
    IZRKXmlElement e = doc->AddElement(u"e");
    const std::string bad = "Invalid XML name";
    EXPECT_EQ(XmlErrorOf([&] { e->AddElement(u"1x"); }).substr(0, bad.size()), bad);
    EXPECT_EQ(XmlErrorOf([&] { e->AddElement(u"a b"); }).substr(0, bad.size()), bad);
    EXPECT_EQ(XmlErrorOf([&] { e->PutAttrText(u"a=b", u"x"); }).substr(0, bad.size()), bad);
    EXPECT_EQ(XmlErrorOf([&] { e->AddInstruction(u"", u"x"); }).substr(0, bad.size()), bad);
    EXPECT_EQ(XmlErrorOf([&] { doc->CreateElement(u"<x>"); }).substr(0, bad.size()), bad);
    EXPECT_EQ(XmlErrorOf([&] { e->AddElementById(e->NameTable()->XmlTextNameID()); }).substr(0, bad.size()),
              bad);
    EXPECT_EQ(XmlErrorOf([&] { e->AddComment(u"a--b"); }),
              "Comment text cannot contain \"--\" or end with \"-\"");
    EXPECT_EQ(XmlErrorOf([&] { e->AddComment(u"a-"); }),
              "Comment text cannot contain \"--\" or end with \"-\"");
    EXPECT_EQ(XmlErrorOf([&] { e->AddInstruction(u"pi", u"a?>b"); }),
              "Instruction data cannot contain \"?>\"");
    // Every refused call left the element unchanged.
    EXPECT_EQ(e->ChildNodes()->Count(), 0);
    // A lenient parse may keep "--" in a comment; writing it is refused rather than broken.
    IZRKXmlDocument lenient = ParseDoc("<r><!-- a -- b --></r>");
    EXPECT_EQ(XmlErrorOf([&] { lenient->Xml(); }), "Comment text cannot contain \"--\" or end with \"-\"");
    // The UTF-8 writer leaves what it wrote before the refusal, and nothing else.
    lenient->DocumentElement()->PutAttrText(u"a", String(300, u'x'));
    std::string out = "head";
    EXPECT_EQ(XmlErrorOf([&] { XmlWriteNodeUtf8(*lenient, out); }),
              "Comment text cannot contain \"--\" or end with \"-\"");
    // Writing stops before the offending comment; the earlier contents of out are kept and the
    // attribute was written in full.
    EXPECT_EQ(out, "head\r\n<r a=\"" + std::string(300, 'x') + "\">");
}

TEST_F(XmlWriter, CyclesAreRefused) {
    IZRKXmlElement a = doc->AddElement(u"a");
    IZRKXmlElement b = a->AddElement(u"b");
    IZRKXmlElement c = b->AddElement(u"c");
    const char* msg = "Cannot insert a node into itself or its descendants";
    EXPECT_EQ(XmlErrorOf([&] { a->AppendChild(a); }), msg);
    EXPECT_EQ(XmlErrorOf([&] { c->AppendChild(a); }), msg);
    EXPECT_EQ(XmlErrorOf([&] { b->ReplaceChild(a, c); }), msg);
    // After all three refusals, the tree is still a single chain.
    EXPECT_EQ(Shape(*doc), "{e:a{e:b{e:c{}}}}");
}

// parse(write(x)) == x for mixed trees, indented and compact.
TEST_F(XmlWriter, RoundTripMixedTrees) {
    // Each pass builds, writes and re-reads the same mixed tree, first indented and then compact.
    for (bool preserve : {false, true}) {
        IZRKXmlDocument d = NewXmlDocument();
        d->SetPreserveWhiteSpace(preserve);
        IZRKXmlElement root = d->AddElement(u"root");
        for (int i = 0; i < 5; ++i) {
            IZRKXmlElement item = root->AddElement(u"item");
            item->PutAttrInt(u"id", i);
            item->PutAttrText(u"label", u"L<&>\"'" + String(size_t(i), u'x'));
            // Odd items get leading spaces, an accented letter, a CJK character and an emoji, so
            // the round trip covers surrogate pairs.
            if (i % 2) item->AddText(u"  lead and \u00e9\u4e2d\U0001F600");
            item->AddElement(u"sub")->SetText(u"s" + String(size_t(i), u'!'));
            if (i == 3) item->AddCData(u"raw <data> ]]> here");
            if (i == 4) item->AddComment(u" remark ");
        }
        const String text = d->Xml();
        IZRKXmlDocument back = NewXmlDocument();
        back->SetPreserveWhiteSpace(preserve);
        back->LoadXml(text);
        SCOPED_TRACE(preserve);
        // CDATA splitting gives two sections for one; compare the rest node by node.
        std::string want = Shape(*d), got = Shape(*back);
        // The written form splits the CDATA after "]]", so the expected shape is rewritten to the
        // two sections that are read back.
        const std::string one = "c'raw <data> ]]> here'", two = "c'raw <data> ]'c']> here'";
        want.replace(want.find(one), one.size(), two);
        // With white space preserved, every empty run between tags is an empty text node.
        for (size_t p; preserve && (p = got.find("t''")) != std::string::npos;) got.erase(p, 3);
        EXPECT_EQ(got, want);
        // Writing the re-read tree must give back the exact first text.
        EXPECT_EQ(back->Xml(), text);
        EXPECT_EQ(Utf8Direct(*d), Utf8OfText(*d));
    }
}

// UTF-8 output is encoded piece by piece as the tree is written; it must equal encoding the
// whole text, also where a surrogate pair is split between nodes or stands alone.
TEST_F(XmlWriter, Utf8WrittenDirectlyEqualsTheEncodedText) {
    // hi and lo are the two halves of one surrogate pair, used apart so they can be paired or left
    // alone.
    const String hi(1, char16_t(0xD83D)), lo(1, char16_t(0xDE00));
    for (bool preserve : {false, true}) {
        IZRKXmlDocument d = NewXmlDocument();
        d->SetPreserveWhiteSpace(preserve);
        IZRKXmlElement root = d->AddElement(u"r");
        root->AddText(u"a" + hi);
        root->AddText(lo + u"b"); // joins the pair across two text nodes
        root->AddText(u"c" + hi); // a high one before an element stays alone
        // Within one attribute value, the first hi is followed by an accented letter and is left
        // alone, lo + hi at the end are out of order, and only one lo pairs.
        root->AddElement(u"e")->PutAttrText(u"v", hi + u"\u00e9" + lo + lo + hi);
        root->AddText(lo); // a low one after an element stays alone
        root->AddElement(u"empty");
        root->AddComment(u"x" + hi);
        root->AddText(lo + u"\r\nline");
        root->AddElement(u"f")->SetText(u"\u4e2d" + hi + lo);
        SCOPED_TRACE(preserve);
        EXPECT_EQ(Utf8Direct(*d), Utf8OfText(*d));
        // The check is repeated from an inner element, where indentation starts at a different
        // depth.
        EXPECT_EQ(Utf8Direct(*root), Utf8OfText(*root));
    }
}

TEST(XmlWriterNames, ANameTheEncodingCannotHoldIsRefusedNotWrittenAsAReference) {
    // A new document names windows-1251, which holds Cyrillic but not "ö".
    IZRKXmlDocument doc = NewXmlDocument(u"root");
    IZRKXmlElement e = doc->DocumentElement()->AddElement(u"\u0418\u043C\u044F");
    e->SetText(u"text \u00F6 may fall back to a reference");
    const std::string ok = doc->SaveToBytes();
    // Text may fall back to a numeric character reference for a character the page lacks.
    EXPECT_NE(ok.find("&#246;"), std::string::npos);
    EXPECT_NE(ok.find("<\xC8\xEC\xFF>"), std::string::npos); // the Cyrillic name in the page itself
    EXPECT_TRUE(doc->CanWriteName(u"\u0418\u043C\u044F"));
    // A name is writable only if every character exists in the document's encoding.
    EXPECT_FALSE(doc->CanWriteName(u"Gr\u00F6\u00DFe"));

    doc->DocumentElement()->AddElement(u"Gr\u00F6\u00DFe");
    // Names cannot use references, so saving fails, and the message names both the name and the
    // encoding.
    EXPECT_EQ(XmlErrorOf([&] { doc->SaveToBytes(); }),
              "The name \"Gr\u00F6\u00DFe\" cannot be written in the encoding windows-1251");
    IZRKXmlDocument attr = NewXmlDocument(u"root");
    attr->DocumentElement()->PutAttrText(u"\u00E9t\u00E9", u"1");
    // Attribute names are checked the same way.
    EXPECT_NE(XmlErrorOf([&] { attr->SaveToBytes(); }).find("\u00E9t\u00E9"), std::string::npos);

    // UTF-8 holds every name but a lone surrogate half.
    IZRKXmlDocument utf8 = NewXmlDocument(u"root", u"1.0", u"UTF-8");
    utf8->DocumentElement()->AddElement(u"Gr\u00F6\u00DFe\U0001D11E");
    IZRKXmlDocument back = NewXmlDocument();
    const std::string bytes = utf8->SaveToBytes();
    // Three leading bytes, the size of a UTF-8 byte order mark, are dropped before the bytes are
    // decoded and parsed.
    back->LoadXml(Utf8ToString(bytes.substr(3)));
    EXPECT_EQ(Utf8(back->DocumentElement()->ChildAt(0)->NodeName()), "Gr\u00F6\u00DFe\U0001D11E");
    // A lone surrogate half has no UTF-8 form, so it is refused even here.
    EXPECT_FALSE(utf8->CanWriteName(String(1, char16_t(0xD800))));
    EXPECT_TRUE(utf8->CanWriteName(u"\U0001D11E"));
}

} // namespace
} // namespace zrk::test
