// SPDX-License-Identifier: MIT
#include "XmlTestUtil.h"

#include "platform/core/DateTime.h"
#include "platform/core/FormatSettings.h"

namespace zrk::test {
namespace {

// Each test starts from a fresh document whose document element is named "root"; e is that
// element, so tests can write to it without parsing any XML.
class XmlAccessors : public ::testing::Test {
protected:
    IZRKXmlDocument doc = NewXmlDocument(u"root");
    IZRKXmlElement e = doc->DocumentElement();
};

// Runs a block with the decimal comma of many locales, restoring the settings after.
class DecimalComma {
public:
    // FSaved is initialised from FormatSettings() before the two assignments below, so the copy
    // holds the settings as they were before the comma was switched in.
    DecimalComma() : FSaved(FormatSettings()) {
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().ThousandSeparator = u'.';
    }
    // Assigning the saved copy back through FormatSettings() undoes both separator changes when
    // the object leaves its scope, even if an expectation inside the block fails.
    ~DecimalComma() { FormatSettings() = FSaved; }

private:
    // A value copy of the whole settings record, not just the two separators, so the destructor
    // restores every field at once.
    TFormatSettings FSaved;
};

TEST_F(XmlAccessors, BoolIntTextDefaults) {
    e->PutAttrBool(u"flag", true);
    // PutAttrBool writes the digit form "1", while the parsed cases below show that AttrBoolOr
    // also reads words such as "false".
    EXPECT_EQ(Utf8(e->Xml()).find("flag=\"1\"") != std::string::npos, true);
    EXPECT_TRUE(e->AttrBoolOr(u"flag", false));
    EXPECT_TRUE(ParseDoc("<a f='1'/>")->DocumentElement()->AttrBoolOr(u"f", false));
    EXPECT_FALSE(ParseDoc("<a f='false'/>")->DocumentElement()->AttrBoolOr(u"f", true));
    EXPECT_TRUE(e->AttrBoolOr(u"missing", true));
    e->PutAttrInt(u"n", 77);
    EXPECT_EQ(e->AttrIntOr(u"n", 0), 77);
    EXPECT_EQ(e->AttrIntOr(u"none", -3), -3);
    // The type is known only because PutAttrInt stored a typed value; a missing attribute reports
    // the string type instead of failing.
    EXPECT_EQ(e->AttrType(u"n"), varInteger);
    EXPECT_EQ(e->AttrType(u"none"), varOleStr);
    EXPECT_EQ(Utf8(e->AttrTextOr(u"flag", u"?")), "True"); // the generic conversion, not "1"
    EXPECT_EQ(Utf8(e->AttrTextOr(u"none", u"?")), "?");
    // The default applies only when the attribute is absent; text that is present but not a number
    // raises EConvertError.
    EXPECT_THROW(ParseDoc("<a n='x1'/>")->DocumentElement()->AttrIntOr(u"n", 0), EConvertError);
    // RequireAttrText turns a missing attribute into an XML error that quotes the attribute name.
    EXPECT_EQ(XmlErrorOf([&] { e->RequireAttrText(u"gone"); }), "Attribute \"gone\" not set");
}

TEST_F(XmlAccessors, FloatsInEveryLocale) {
    e->PutAttrFloat(u"x", 1.5);
    {
        DecimalComma comma;
        e->PutAttrFloat(u"y", 2.25);
        // Both values are written with a point, even y, which was written while the comma locale
        // was active, so serialised floats do not depend on the locale.
        EXPECT_NE(Utf8(e->Xml()).find("x=\"1.5\" y=\"2.25\""), std::string::npos);
        IZRKXmlElement a = ParseDoc("<a p='1.5' c='1,5'/>")->DocumentElement();
        EXPECT_DOUBLE_EQ(a->AttrFloatOr(u"p", 0), 1.5);
        // AttrFloatOr accepts a point or a comma as the separator, so "1,5" reads as 1.5 under
        // either locale.
        EXPECT_DOUBLE_EQ(a->AttrFloatOr(u"c", 0), 1.5);
        EXPECT_EQ(Utf8(e->AttrTextOr(u"x", u"")), "1,5"); // plain text follows the locale
    }
    // The comma block has ended, so these reads run under the restored settings and check that
    // parsing does not depend on them.
    IZRKXmlElement a = ParseDoc("<a p='1.5' c='1,5' bad='1.5.5x'/>")->DocumentElement();
    EXPECT_DOUBLE_EQ(a->AttrFloatOr(u"p", 0), 1.5);
    EXPECT_DOUBLE_EQ(a->AttrFloatOr(u"c", 0), 1.5);
    EXPECT_DOUBLE_EQ(a->AttrFloatOr(u"none", 9.5), 9.5);
    // A second separator followed by a letter is not silently cut short; the whole value is
    // rejected.
    EXPECT_THROW(a->AttrFloatOr(u"bad", 0), EConvertError);
    EXPECT_DOUBLE_EQ(e->AttrFloatOr(u"x", 0), 1.5);
}

TEST_F(XmlAccessors, DateTimes) {
    const TDateTime t = EncodeDateTime(2024, 1, 31, 13, 45, 7, 0);
    e->PutAttrDateTime(u"d", t);
    // The time fields are written with hyphens, not colons, for example 13:45:07 becomes
    // "13-45-07".
    EXPECT_NE(Utf8(e->Xml()).find("d=\"2024-01-31T13-45-07\""), std::string::npos);
    EXPECT_DOUBLE_EQ(e->AttrDateTimeOr(u"d", 0), t);
    const struct {
        const char* text;
        TDateTime want;
    } cases[] = {
        {"2024-01-31", EncodeDate(2024, 1, 31)},
        {"2024-01-31T13-45-07", t},
        {"2024-01-31T13:45:07", EncodeDate(2024, 1, 31) + EncodeTime(13, 0, 0, 0)}, // ":" ends the fields
        {"2024-02-29T23-59-59", EncodeDateTime(2024, 2, 29, 23, 59, 59, 0)},
    };
    for (const auto& c : cases) {
        IZRKXmlElement a = ParseDoc(std::string("<a d='") + c.text + "'/>")->DocumentElement();
        EXPECT_DOUBLE_EQ(a->AttrDateTimeOr(u"d", -1), c.want) << c.text;
    }
    // 2024 is a leap year, so its 29 February parses; 2023 is not, so the same day in 2023 is an
    // invalid date and throws.
    IZRKXmlElement bad = ParseDoc("<a d='2023-02-29'/>")->DocumentElement();
    EXPECT_THROW(bad->AttrDateTimeOr(u"d", 0), EConvertError);
    // The invalid attribute does not spoil the element: another, absent attribute still yields its
    // default.
    EXPECT_DOUBLE_EQ(bad->AttrDateTimeOr(u"other", 3.0), 3.0);
}

TEST_F(XmlAccessors, Hex) {
    e->PutAttrHex(u"h", 255, 4);
    EXPECT_EQ(Utf8(e->AttrTextOr(u"h", u"")), "00FF");
    e->PutAttrHex(u"w", -1, 2);
    // The width is a minimum: -1 is written as all eight hex digits of its 32-bit pattern,
    // although only 2 were asked for.
    EXPECT_EQ(Utf8(e->AttrTextOr(u"w", u"")), "FFFFFFFF");
    IZRKXmlElement a = ParseDoc("<a h='ff' z='0' bad='fg'/>")->DocumentElement();
    EXPECT_EQ(a->AttrHexOr(u"h", 0), 255);
    // A stored "0" yields 0, not the default 5, so zero is not treated as missing.
    EXPECT_EQ(a->AttrHexOr(u"z", 5), 0);
    EXPECT_EQ(a->AttrHexOr(u"none", 12), 12);
    EXPECT_THROW(a->AttrHexOr(u"bad", 0), EConvertError);
}

TEST_F(XmlAccessors, Choices) {
    const TZRKXmlChoices choices = {u"left", u"right"};
    IZRKXmlElement a = ParseDoc("<el side='RIGHT' up='up'/>")->DocumentElement();
    // Matching ignores case: "RIGHT" finds "right" and returns its index 1 in the choices list.
    EXPECT_EQ(a->AttrChoiceOr(u"side", choices, 0), 1);
    EXPECT_EQ(a->AttrChoiceOr(u"none", choices, 7), 7);
    // A value outside the list raises an XML error that names the value and the element and lists
    // every valid choice on its own CRLF-separated line.
    EXPECT_EQ(XmlErrorOf([&] { a->AttrChoiceOr(u"up", choices, 0); }),
              "Invalid attribute vaalue \"up\" of element \"el\".\r\nValid values:\r\nleft\r\nright");
    EXPECT_EQ(a->RequireAttrChoice(u"side", choices), 1);
    // A missing attribute here reports "not found", worded differently from RequireAttrText's "not
    // set".
    EXPECT_EQ(XmlErrorOf([&] { a->RequireAttrChoice(u"none", choices); }), "Attribute \"none\" not found");
}

TEST_F(XmlAccessors, Base64) {
    const unsigned char bytes[5] = {0, 1, 2, 250, 255};
    e->PutBinaryText(bytes, 5, 4);
    EXPECT_EQ(Utf8(e->Text()), "AAE\r\nC+v8\r\n="); // lines of 3, 4 and 1 characters
    // BinaryFromText reads the line-broken text back to the original five bytes, so the CRLFs are
    // skipped when decoding.
    const std::string back = e->BinaryFromText();
    EXPECT_EQ(back, std::string(reinterpret_cast<const char*>(bytes), 5));
    // A line length of 0 writes the encoding as one unbroken line.
    e->PutBinaryText(bytes, 5, 0);
    EXPECT_EQ(Utf8(e->Text()), "AAEC+v8=");
    EXPECT_EQ(Base64Decode(u"aGVsbG8="), "hello");
    // Whitespace and line breaks anywhere in the input are ignored.
    EXPECT_EQ(Base64Decode(u" aGVs\r\nbG8= "), "hello");
    // A final group of fewer than four characters yields no bytes at all.
    EXPECT_EQ(Base64Decode(u"aGV"), "");
    EXPECT_EQ(Base64Decode(u"aGVsbA=="), "hell");
}

TEST_F(XmlAccessors, ChildrenAndPaths) {
    e->PutChildText(u"name", u"first");
    e->PutChildText(u"name", u"second"); // the same child
    // PutChildText reuses an existing child of that name, so the second call replaces the text
    // instead of adding a sibling.
    EXPECT_EQ(e->ChildNodes()->Count(), 1);
    EXPECT_EQ(Utf8(e->ChildTextOr(u"name", u"-")), "second");
    EXPECT_EQ(Utf8(e->ChildTextOr(u"other", u"-")), "-");
    EXPECT_EQ(XmlErrorOf([&] { e->RequireChild(u"x"); }), "Error: child element \"x\" not found.");
    IZRKXmlNode made = e->ChildOrNew(u"made");
    // ChildOrNew creates the child only on the first call and returns the same node afterwards.
    EXPECT_EQ(e->ChildOrNew(u"made"), made);
    // A leading "@" addresses an attribute; a bare name addresses a child element.
    e->PutPathValue(u"@attr", TVariant(3));
    e->PutPathValue(u"val", TVariant(4.5));
    EXPECT_EQ(e->PathValue(u"@attr").ToInt(), 3);
    EXPECT_DOUBLE_EQ(e->PathValue(u"val").ToDouble(), 4.5);
    // A missing attribute reads as an empty string variant, not as an error or an empty variant.
    EXPECT_EQ(e->PathValue(u"@none").VarType(), varUString);
    EXPECT_EQ(e->PathValue(u"nothing").ToString(), u"");
    // Multi-step paths and the "*" wildcard are rejected with the same not-implemented XML error.
    EXPECT_EQ(XmlErrorOf([&] { e->PathValue(u"a/b"); }), "This feature isn't implemented yet in ZRKXML");
    EXPECT_EQ(XmlErrorOf([&] { e->ChildrenNamed(u"*"); }), "This feature isn't implemented yet in ZRKXML");
    EXPECT_EQ(XmlErrorOf([&] { e->ChildNodes()->Item(99); }), "Getting element error: Index is out of range");
}

TEST_F(XmlAccessors, FindChildAndDescendants) {
    IZRKXmlDocument d = ParseDoc("<r><s n='a'><s n='b'/><t><s n='hidden'/></t></s><s n='c'/><s n='5'/></r>");
    IZRKXmlElement r = d->DocumentElement();
    EXPECT_EQ(Utf8(r->FindChild(u"s", u"n", XmlStr(u"c"))->AttrTextOr(u"n", u"")), "c");
    // The integer 5 matches the attribute text "5" because the comparison is numeric.
    EXPECT_TRUE(r->FindChild(u"s", u"n", TVariant(5))); // compared as numbers
    EXPECT_FALSE(r->FindChild(u"s", u"n", XmlStr(u"zz")));
    // With an empty attribute name the attribute test is skipped, so the first child named "s" is
    // returned.
    EXPECT_EQ(Utf8(r->FindChild(u"s", u"", TVariant())->AttrTextOr(u"n", u"")), "a");
    IZRKXmlNodeList all = r->DescendantsNamed(u"s");
    std::string order;
    for (int i = 0; i < all->Count(); ++i) order += Utf8(all->Item(i)->AttrTextOr(u"n", u""));
    // The search descends into matching elements, which finds b inside a, but not into t, so
    // "hidden" is never reached.
    EXPECT_EQ(order, "abc5"); // elements of other names are not searched inside
    EXPECT_EQ(Utf8(r->Text()), "");
    // Text joins the text of text nodes and CDATA at every depth with spaces and leaves comments
    // out.
    EXPECT_EQ(Utf8(ParseDoc("<r>x<a>y <b>z</b></a><!--c--><![CDATA[w]]></r>")->Text()), "x y z w");
}

TEST_F(XmlAccessors, AttributeOrderAndDeletion) {
    e->PutAttrText(u"a", u"1");
    e->PutAttrText(u"b", u"2");
    e->PutAttrText(u"c", u"3");
    // Writing "a" again changes its value in place; it keeps its first position.
    e->PutAttrText(u"a", u"4");
    e->DeleteAttr(u"b");
    ASSERT_EQ(e->AttrCount(), 2);
    EXPECT_EQ(Utf8(e->AttrNameAt(0)) + Utf8(e->AttrTextAt(0)) + Utf8(e->AttrNameAt(1)) +
                  Utf8(e->AttrTextAt(1)),
              "a4c3");
    // After b was deleted, c moved up to index 1, so this call changes c.
    e->PutAttrTextAt(1, u"9");
    EXPECT_EQ(Utf8(e->AttrTextOr(u"c", u"")), "9");
    EXPECT_EQ(XmlErrorOf([&] { e->AttrNameAt(2); }), "Getting element error: Index is out of range");
    e->ClearAttrs();
    EXPECT_EQ(e->AttrCount(), 0);
}

TEST_F(XmlAccessors, ValuesAndClones) {
    e->SetValue(TVariant(5));
    EXPECT_EQ(e->ValueType(), varInteger);
    // A shallow clone still copies the element's own typed value.
    IZRKXmlNode clone = e->CloneNode(false);
    EXPECT_EQ(clone->Value().ToInt(), 5);
    e->AddElement(u"k");
    // Adding a child turns the stored value into a text child, so the value type falls back to
    // string while Text stays "5".
    EXPECT_EQ(e->ValueType(), varOleStr);
    EXPECT_EQ(Utf8(e->Text()), "5");
    e->SetText(u"t");
    // SetText replaces all child nodes, including the element added above.
    EXPECT_FALSE(e->HasChildNodes());
    EXPECT_EQ(Utf8(e->Text()), "t");
    IZRKXmlDocument d = ParseDoc("<?xml version='1.0' encoding='UTF-8'?><r a='1'><c/></r>");
    // Item 0 is the XML declaration; its shallow clone keeps the encoding as an attribute.
    IZRKXmlNode decl = d->ChildNodes()->Item(0)->CloneNode(false);
    EXPECT_EQ(Utf8(decl->AttrTextOr(u"encoding", u"")), "UTF-8");
    d->SetPreserveWhiteSpace(true);
    IZRKXmlNode deep = d->CloneNode(true);
    EXPECT_FALSE(deep->PreservesWhiteSpace()); // a cloned document has the defaults
    EXPECT_EQ(Shape(*deep), Shape(*d));
    // A shallow clone keeps the attributes but drops the child c.
    EXPECT_EQ(Shape(*d->DocumentElement()->CloneNode(false)), "e:r[a=1]{}");
}

TEST_F(XmlAccessors, MovingBetweenNameTables) {
    IZRKXmlDocument own = NewXmlDocument(String(), u"1.0", String(), true, new TZRKXmlNameTable(16, true));
    own->LoadXml(u"<only-here extra='1'><inner z='2'/></only-here>");
    IZRKXmlNode moved = own->DocumentElement();
    // Appending a node from a document with its own name table moves it and all its descendants
    // into e's name table.
    e->AppendChild(moved);
    EXPECT_EQ(moved->NameTable().Get(), e->NameTable().Get());
    EXPECT_EQ(Shape(*e), "e:root{e:only-here[extra=1]{e:inner[z=2]{}}}");
    EXPECT_EQ(moved->ParentNode().Get(), static_cast<TZRKXmlNode*>(e.Get()));
}

TEST_F(XmlAccessors, NodeListBookkeeping) {
    IZRKXmlElement a = e->AddElement(u"a");
    IZRKXmlElement b = e->AddElement(u"b");
    IZRKXmlElement c = doc->CreateElement(u"c");
    e->InsertBefore(c, b);
    EXPECT_EQ(Shape(*e), "e:root{e:a{}e:c{}e:b{}}");
    // RemoveChild returns the index the child had, and -1 once it is no longer a child.
    EXPECT_EQ(e->RemoveChild(c), 1);
    EXPECT_EQ(e->RemoveChild(c), -1);
    EXPECT_FALSE(c->ParentNode());
    // ReplaceChild puts c where a was and detaches a.
    e->ReplaceChild(c, a);
    EXPECT_EQ(Shape(*e), "e:root{e:c{}e:b{}}");
    EXPECT_FALSE(a->ParentNode());
    // A reference count of 1 shows that the element gave up its own reference to a when it was
    // replaced.
    EXPECT_EQ(a->RefCount(), 1); // only this test holds it now
    IZRKXmlNodeList kids = e->ChildNodes();
    // kids is a live view, so clearing the element also empties the list obtained earlier.
    e->ClearChildren();
    EXPECT_EQ(kids->Count(), 0);
    EXPECT_EQ(c->OwnerDocument(), nullptr);
}

TEST(XmlChildList, IsALiveViewThatKeepsItsNodeAlive) {
    IZRKXmlDocument d = ParseDoc("<r><a/>t<b/></r>");
    IZRKXmlElement r = d->DocumentElement();
    IZRKXmlNodeList kids = r->ChildNodes();
    IZRKXmlNode a = kids->Item(0);
    // After the document and the element are released, only kids keeps the element alive.
    d = nullptr;
    r = nullptr;
    // The list holds the element, which holds its children and stays their parent.
    ASSERT_EQ(kids->Count(), 3);
    ASSERT_TRUE(a->ParentNode());
    EXPECT_EQ(kids->OwnerNode(), a->ParentNode().Get());
    // Changes through the list are the element's, and the other way round.
    IZRKXmlElement n = kids->OwnerNode()->AddElement(u"n");
    EXPECT_EQ(kids->Count(), 4);
    // Deleting through the list detaches a from the element, just as RemoveChild would.
    kids->Delete(0);
    EXPECT_FALSE(a->ParentNode());
    EXPECT_EQ(Shape(*kids->OwnerNode()), "e:r{t't'e:b{}e:n{}}");
    kids->Insert(a.Get(), 1);
    EXPECT_EQ(a->ParentNode().Get(), kids->OwnerNode());
    EXPECT_EQ(Shape(*kids->OwnerNode()), "e:r{t't'e:a{}e:b{}e:n{}}");
    // The list checks for cycles: its owner cannot be inserted into its own children.
    EXPECT_EQ(XmlErrorOf([&] { kids->Insert(kids->OwnerNode(), 0); }),
              "Cannot insert a node into itself or its descendants");
    // Asking for the list turns a direct value into a text child first.
    IZRKXmlElement v = NewXmlDocument()->CreateElement(u"v");
    v->SetValue(TVariant(5));
    EXPECT_EQ(v->ChildNodes()->Count(), 1);
    EXPECT_EQ(v->ChildNodes()->Item(0)->NodeType(), TEXT_NODE);
}

TEST(XmlChildList, FreeStandingListsHoldTheirItemsWithoutAdoptingThem) {
    IZRKXmlDocument d = ParseDoc("<r><s/><s/><x/></r>");
    IZRKXmlNodeList found = d->DocumentElement()->ChildrenNamed(u"s");
    ASSERT_EQ(found->Count(), 2);
    EXPECT_EQ(found->OwnerNode(), nullptr);
    IZRKXmlNode first = found->Item(0);
    // Releasing the document leaves the list's references as the only ones that keep these items
    // alive.
    d = nullptr;
    EXPECT_EQ(found->Item(1)->NodeName(), u"s");
    // Delete only drops the item from this list; it does not touch any parent.
    found->Delete(0);
    EXPECT_EQ(found->Count(), 1);
    EXPECT_FALSE(first->ParentNode()); // the list kept the items, not the element they were in
    found->Clear();
    EXPECT_EQ(found->Count(), 0);
}

} // namespace
} // namespace zrk::test
