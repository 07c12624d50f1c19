// SPDX-License-Identifier: MIT
#include "XmlTestUtil.h"

#include "platform/core/DateTime.h"
#include "platform/core/Stream.h"
#include "xml/XmlInternal.h"
#include "xml/ZRKBinXmlReader.h"
#include "xml/ZRKBinXmlWriter.h"
#include "xml/ZRKXmlNameTable.h"

namespace zrk::test {
namespace {

// Collects the bytes written, without the header.
class ByteWriter : public TZRKBinXmlWriter {
public:
    explicit ByteWriter(Cardinal options = 0) : TZRKBinXmlWriter(options) {}
    // Each byte the base writer emits arrives here in order, so bytes holds the exact record
    // sequence; Header() builds the 18-byte header separately when a reader needs one.
    void Write(const void* b, size_t n) override { bytes.append(static_cast<const char*>(b), n); }
    std::string bytes;
};

// Writes each byte as two upper-case hex digits, separated by single spaces, with nothing leading
// or trailing; empty input gives an empty string. For example, bytes 0x81 0x2C give "81 2C".
std::string Hex(std::string_view b) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : b) {
        if (!s.empty()) s += ' ';
        // High nibble first: for 0x2C, 0x2C >> 4 is 2 and 0x2C & 15 is 12, so the output is "2C".
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

// Used with both header-led binary data and plain XML text; Load works out which from the bytes,
// as the tests below show.
IZRKXmlDocument LoadBytes(const std::string& bytes) {
    IZRKXmlDocument doc = NewXmlDocument();
    TPointerStream in(bytes.data(), Int64(bytes.size()));
    doc->Load(in);
    return doc;
}

std::string Header(Cardinal options = 0) {
    // 14 signature characters, then the options byte, then three zero bytes: 18 bytes in all. That
    // puts the options byte at index 14, which is why the string form is probed with text[14].
    return std::string("< binary-xml >") + std::string(1, char(options)) + std::string(3, '\0');
}

// The name table record of a fresh table with the given extra names (8-bit strings).
std::string FreshTable(std::vector<std::string> extra = {}) {
    ByteWriter w;
    // 4096 buckets and a case-sensitive table, matching the document built in ElementValueRecords,
    // so ids and bucket data agree with what a document saves.
    TZRKXmlNameTable t(4096, true);
    // Extra names take ids after the five pseudo names, so FreshTable({"a"}) gives "a" id 5 and
    // the ten names below get 5..14.
    for (const auto& n : extra) t.IdOfName(U(n));
    t.SaveBinXml(w);
    return w.bytes;
}

TEST(XmlBinary, Integers) {
    // Values 0..127 take one byte. 128..32511 take two bytes, 0x80 | (v >> 8) then v & 0xFF, so
    // 300 = 0x12C gives 81 2C. From 32512 on, and for any negative value, the form is FF followed
    // by four little-endian bytes, because 0x7F00 would otherwise begin with FF.
    const struct {
        std::int32_t v;
        const char* hex;
    } cases[] = {{0, "00"},
                 {127, "7F"},
                 {128, "80 80"},
                 {300, "81 2C"},
                 {32511, "FE FF"},
                 {32512, "FF 00 7F 00 00"},
                 {32767, "FF FF 7F 00 00"},
                 {32768, "FF 00 80 00 00"},
                 {-1, "FF FF FF FF FF"},
                 {INT32_MIN, "FF 00 00 00 80"}};
    for (const auto& c : cases) {
        ByteWriter w;
        w.WriteLongint(c.v);
        EXPECT_EQ(Hex(w.bytes), c.hex) << c.v;
        String bytesAsUnits;
        // Each byte is widened to one UTF-16 unit, which is how the string form stores bytes. The
        // header goes in front because the reader consumes it before any value, as the RestSize of
        // zero after one integer shows.
        for (unsigned char ch : Header() + w.bytes) bytesAsUnits += char16_t(ch);
        TZRKStrXmlReader r(bytesAsUnits);
        EXPECT_EQ(r.ReadLongint(), c.v);
        EXPECT_EQ(r.RestSize(), 0);
    }
}

TEST(XmlBinary, StringsAndFreshTable) {
    ByteWriter w;
    // An empty string is just its length, 0.
    w.WriteXmlString(u"");
    EXPECT_EQ(Hex(w.bytes), "00");
    const std::string table = FreshTable();
    // The table opens with its name count, then each name as a length followed by its bytes.
    EXPECT_EQ(Hex(table.substr(0, 7)), "05 05 23 74 65 78 74"); // 5 names, "#text"
    // 4096 buckets, then at most one non-empty bucket per name.
    const size_t after = 1 + 6 + 15 + 9 + 10 + 4;
    // 4096 is 0x1000, which is above 127, so it takes the two-byte form 0x80 | 0x10 = 0x90, then
    // 0x00.
    EXPECT_EQ(Hex(table.substr(after, 2)), "90 00"); // 4096 buckets
    EXPECT_LE(static_cast<unsigned char>(table[after + 2]), 5);
    // Option 1 writes 16-bit strings: the length in units (2), then each unit little-endian, so
    // U+0416 gives 16 04 and 'a' gives 61 00.
    ByteWriter wide(1);
    wide.WriteXmlString(u"\u0416a");
    EXPECT_EQ(Hex(wide.bytes), "02 16 04 61 00");
}

TEST(XmlBinary, ElementValueRecords) {
    IZRKXmlDocument doc = NewXmlDocument(String(), u"1.0", String(), true, new TZRKXmlNameTable(4096, true));
    doc->SetPreserveWhiteSpace(true);
    IZRKXmlElement e = doc->AddElement(u"e");
    e->SetValue(TVariant(5));
    // Document body: no attributes, one child; the element (name ID 5), its value, its body.
    std::string bin = doc->SaveBinaryToBytes(0);
    // 00 attributes and 01 child for the document; 01 element, 05 for name "e"; 03 and the
    // little-endian 5 for an integer value; then 00 attributes and 00 children of e.
    EXPECT_EQ(Hex(bin.substr(bin.size() - 11)), "00 01 01 05 03 05 00 00 00 00 00");
    e->AddElement(u"k");
    bin = doc->SaveBinaryToBytes(0);
    // Empty value, no attributes, two children: the text 5 first, then <k/>.
    EXPECT_EQ(Hex(bin.substr(bin.size() - 17)), "01 01 05 00 00 02 03 03 05 00 00 00 01 06 00 00 00");
}

TEST(XmlBinary, RoundTripOfParsedDocuments) {
    const char* xml = "<?xml version='1.0' encoding='UTF-8'?><!-- top --><r a='1' b='\xC3\xA9'>"
                      "text<c x='y'/><![CDATA[raw]]><?pi data?><d>more</d></r>";
    // 0 writes 8-bit strings and 1 writes 16-bit strings; the tree must come back the same either
    // way.
    for (Cardinal options : {0u, 1u}) {
        IZRKXmlDocument doc = ParseDoc(xml);
        IZRKXmlDocument back = LoadBytes(doc->SaveBinaryToBytes(options));
        EXPECT_EQ(Shape(*back), Shape(*doc)) << options;
        EXPECT_EQ(back->DocumentElement()->AttrType(u"a"), varOleStr); // parsed text is stored as code 8
    }
    IZRKXmlDocument doc = ParseDoc(xml);
    const String text = doc->BinaryXmlText();
    IZRKXmlDocument back = NewXmlDocument();
    // LoadXml is given the binary string form, not XML text, and still rebuilds the same tree, so
    // it detects the signature itself.
    back->LoadXml(text);
    EXPECT_EQ(Shape(*back), Shape(*doc));
    // Names outside the ANSI code page switch the string form to 16-bit strings.
    IZRKXmlDocument wide = ParseDoc("<\xD0\x96/>");
    const String wtext = wide->BinaryXmlText();
    // Index 14 is the options byte of the header; 1 means 16-bit strings were chosen for this
    // name.
    EXPECT_EQ(wtext[14], u'\x01');
    back->LoadBinaryXml(wtext);
    EXPECT_EQ(Utf8(back->DocumentElement()->NodeName()), "\xD0\x96");
}

TEST(XmlBinary, EveryValueTypeRoundTrips) {
    IZRKXmlDocument doc = NewXmlDocument(u"r");
    IZRKXmlElement r = doc->DocumentElement();
    const TVariant values[] = {TVariant(),
                               TVariant::Null(),
                               TVariant::FromInteger(varSmallint, -2),
                               TVariant(-100000),
                               TVariant(1.25f),
                               TVariant(-2.5e300),
                               TVariant::FromCurrency(-12345678),
                               TVariant::FromDate(EncodeDateTime(2001, 2, 3, 4, 5, 6, 0)),
                               TVariant::FromString(varOleStr, u"wide \u0416"),
                               TVariant(true),
                               TVariant::FromInteger(varShortInt, -7),
                               TVariant::FromInteger(varByte, 200),
                               TVariant::FromInteger(varWord, 60000),
                               TVariant::FromInteger(varLongWord, 4000000000),
                               TVariant(Int64(-5000000000)),
                               TVariant::FromString(varString, u"ansi"),
                               XmlBytes(std::string("\0\1\xFF", 3))};
    // Attributes are named a0..a16 in array order, so the failure message can be matched to an
    // entry.
    int i = 0;
    for (const TVariant& v : values) r->PutAttrValue(U("a" + std::to_string(i++)), v);
    // Option 1 keeps the wide string and "ansi" values from passing through 8-bit strings.
    IZRKXmlDocument back = LoadBytes(doc->SaveBinaryToBytes(1));
    IZRKXmlElement b = back->DocumentElement();
    i = 0;
    for (const TVariant& v : values) {
        // A missing attribute would come back as the integer 999, whose type fails the check
        // below.
        const TVariant got = b->AttrValueOr(U("a" + std::to_string(i++)), TVariant(999));
        // i has already been incremented, so the reported number is one more than the attribute's
        // index.
        EXPECT_EQ(got.VarType(), v.VarType()) << i;
        EXPECT_EQ(XmlValueText(got), XmlValueText(v)) << i;
    }
}

// A repeated attribute name keeps its first place and takes the later value, in short and
// long lists, whatever mix of string and other values the record holds.
TEST(XmlBinary, RepeatedAttributeNames) {
    auto wide = [](const std::string& s) {
        // Builds a value record of type 8, the code used for 16-bit strings (see the parsed
        // attribute above).
        std::string r(1, '\x08');
        // The length uses the same count form as the writer: one byte under 128, otherwise two
        // bytes with the high bit set. So 200 gives 80 C8.
        r += s.size() < 0x80 ? std::string(1, char(s.size()))
                             : std::string{char(0x80 | (s.size() >> 8)), char(s.size() & 0xFF)};
        // Each 8-bit character becomes one little-endian unit, the character followed by a zero
        // byte.
        for (char c : s) r += std::string{c, '\0'};
        return r;
    };
    const std::string longText(200, 'q');
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("n" + std::to_string(i)); // ids 5..14
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> attrs; // name id, value record
        const char* expect;
    } cases[] = {
        {"short", {{5, wide("x")}, {6, std::string("\x03\x07\x00\x00\x00", 5)}, {5, wide("y")}}, "n0=y n1=7"},
        {"short strings only",
         {{5, wide("x")}, {6, wide("")}, {5, wide("yy")}, {6, wide("z")}},
         "n0=yy n1=z"},
        {"short, other value replaced",
         {{6, std::string("\x03\x07\x00\x00\x00", 5)}, {6, wide("")}, {7, wide(longText)}},
         "n1= n2=q200"},
        {"long",
         {{5, wide("a")},
          {6, wide("bb")},
          {7, wide("ccc")},
          {8, wide("dddd")},
          {9, wide("eeeee")},
          {10, wide("fffffffff")},
          {11, wide("g")},
          {12, wide("h")},
          {13, std::string("\x03\x02\x00\x00\x00", 5)},
          {5, wide(longText)}},
         "n0=q200 n1=bb n2=ccc n3=dddd n4=eeeee n5=fffffffff n6=g n7=h n8=2"},
    };
    for (const auto& c : cases) {
        // The attribute count fits in one count byte because each case has at most ten records.
        std::string body(1, char(c.attrs.size()));
        for (const auto& [id, value] : c.attrs) body += char(id) + value;
        // The document has no attributes and one child, an element with name id 5 ("n0") and an
        // empty value (00). Then come its attribute list and 00 children.
        const std::string bytes = Header() + FreshTable(names) + std::string("\x00\x01\x01\x05\x00", 5) +
                                  body + std::string("\x00", 1);
        IZRKXmlElement e = LoadBytes(bytes)->DocumentElement();
        std::string got;
        for (int i = 0; i < e->AttrCount(); ++i) {
            std::string v = Utf8(e->AttrTextAt(i));
            // Shortens the 200-character value so the expected strings stay readable.
            if (v == longText) v = "q200";
            got += (i ? " " : "") + Utf8(e->AttrNameAt(i)) + "=" + v;
        }
        EXPECT_EQ(got, c.expect) << c.name;
    }
}

// The writers buffer differently; the bytes must not depend on it, including writes larger
// than the buffer and runs that end exactly at its edge.
TEST(XmlBinary, EveryWriterGivesTheSameBytes) {
    std::string xml = "<r>";
    for (int i = 0; i < 400; ++i)
        xml += "<e i='" + std::to_string(i) + "' t='" + std::string(size_t(i % 37), 'x') + "'>" +
               std::string(size_t(i * 7 % 301), 'a' + char(i % 26)) + "</e><!--c" + std::to_string(i) + "-->";
    xml += "</r>";
    IZRKXmlDocument doc = ParseDoc(xml);
    // Gives the root an integer attribute as well as the parsed text values.
    doc->DocumentElement()->PutAttrInt(u"n", 70000);
    for (Cardinal options : {0u, 1u}) {
        const std::string bytes = doc->SaveBinaryToBytes(options);
        // Proves the output is larger than 65,536 bytes, so any buffer the writers use must fill
        // and flush several times.
        ASSERT_GT(bytes.size(), 65536u + 1000u);
        TMemoryStream viaStream;
        doc->SaveBinary(viaStream, options);
        EXPECT_EQ(std::string(viaStream.Bytes()), bytes) << options;
        for (int bufSize : {1, 16, 17, 4096}) {
            TMemoryStream small;
            {
                // The braces end the writer's life before small is read. Anything it still buffers
                // has to reach the stream by its destruction, or the comparison fails.
                TZRKStmXmlWriter w(small, options, bufSize);
                doc->NameTable()->SaveBinXml(w);
                // Only the table and the body are written here. Since the result still equals
                // bytes, the stream writer must emit the 18-byte header on its own.
                XmlWriteNodeBody(w, *doc);
            }
            EXPECT_EQ(std::string(small.Bytes()), bytes) << options << " " << bufSize;
        }
        EXPECT_EQ(Shape(*LoadBytes(bytes)), Shape(*doc));
    }
    // The string form takes 16-bit strings when the shared name table holds names that 8-bit
    // ones would lose, so it is compared with the bytes of the options it chose.
    const String text = doc->BinaryXmlText();
    ASSERT_GT(text.size(), 18u);
    // Reads the options the string form chose from index 14 of its header and rebuilds the bytes
    // with the same options.
    const std::string bytes = doc->SaveBinaryToBytes(Cardinal(text[14]));
    ASSERT_EQ(text.size(), bytes.size());
    // Each unit of the string form must equal one byte of the binary output, read as unsigned.
    EXPECT_TRUE(std::equal(text.begin(), text.end(), bytes.begin(),
                           [](char16_t c, char b) { return c == char16_t(Byte(b)); }));
}

TEST(XmlBinary, FourteenBytesAreNeverBinary) {
    // With no options byte and no padding, the 14 characters are parsed as text. The space after
    // '<' then fails the element-name rule.
    EXPECT_EQ(XmlErrorOf([] { LoadBytes("< binary-xml >"); }),
              "Name should began with the letter or symbol \"_\"");
}

TEST(XmlBinary, TruncatedFilesFailCleanly) {
    IZRKXmlDocument doc = ParseDoc("<r a='1'><c>t</c><!--m--></r>");
    const std::string full = doc->SaveBinaryToBytes(1);
    // Starting at 15 keeps the options byte, past the 14 bytes that on their own are read as text.
    // Every shorter prefix up to the last byte must fail with the read error, not a crash or a
    // partial tree.
    for (size_t n = 15; n < full.size(); ++n) {
        const std::string msg = XmlErrorOf([&] { LoadBytes(full.substr(0, n)); });
        EXPECT_EQ(msg, "Read data error") << n;
    }
    EXPECT_EQ(Shape(*LoadBytes(full)), Shape(*doc));
}

TEST(XmlBinary, HostileCountsAndIds) {
    // Cases built from table.substr(0, 45) keep the name count and five names, then replace the
    // bucket data that follows. In those, 02 01 means two buckets, one of them non-empty, followed
    // by that bucket's index, its id count and its ids. So bucket index 05 is beyond 2 buckets,
    // and id 09 is beyond the five names.
    const std::string table = FreshTable();
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"huge name count", Header() + "\xFF\xFF\xFF\xFF\x7F", "Read data error"},
        {"negative name count", Header() + "\xFF\xFF\xFF\xFF\xFF", "Read data error"},
        {"too few names", Header() + std::string("\x01\x00", 2) + "\x01\x00\x00", "Read data error"},
        {"wrong pseudo names", Header() + "\x05\x01x\x01x\x01x\x01x\x01x\x01\x00", "Read data error"},
        {"zero buckets", Header() + table.substr(0, 45) + std::string("\x00\x00", 2), "Read data error"},
        {"huge buckets", Header() + table.substr(0, 45) + "\xFF\xFF\xFF\xFF\x7F\x00", "Read data error"},
        {"bucket out of range",
         Header() + table.substr(0, 45) + std::string("\x02\x01\x05\x01\x00\x00\x00\x00", 8),
         "Read data error"},
        {"id out of range",
         Header() + table.substr(0, 45) + std::string("\x02\x01\x01\x01\x09\x00\x00\x00", 8),
         "Read data error"},
        {"huge id count", Header() + table.substr(0, 45) + std::string("\x02\x01\x01\xFF\xFF\xFF\xFF\x7F", 8),
         "Read data error"},
        {"huge attribute count", Header() + table + "\xFF\xFF\xFF\xFF\x7F", "Read data error"},
        {"huge child count", Header() + table + std::string("\x00", 1) + "\xFF\xFF\xFF\xFF\x7F",
         "Read data error"},
        {"attribute named #text", Header() + table + std::string("\x01\x00\x00\x00", 4), "Read data error"},
        {"element id beyond table", Header() + table + std::string("\x00\x01\x01\x33\x00\x00\x00", 7),
         "Read data error"},
        {"element attribute named #text",
         Header() + FreshTable({"a"}) + std::string("\x00\x01\x01\x05\x00\x01\x00\x08\x01x\x00\x00", 12),
         "Read data error"},
        {"element child count beyond the data",
         Header() + FreshTable({"a"}) + std::string("\x00\x01\x01\x05\x00\x00\x7F", 7), "Read data error"},
        {"bad value type", Header() + FreshTable({"a"}) + std::string("\x01\x05\x7E\x00", 4),
         "Read value error: Invalid type"},
        {"bad node type", Header() + table + std::string("\x00\x01\x09\x00", 4),
         "BinaryXML read error: incorrect node type"},
        {"huge string", Header() + table + std::string("\x00\x01\x08\xFF\xFF\xFF\xFF\x7F", 8),
         "Read data error"},
        {"huge byte array",
         Header() + FreshTable({"a"}) + std::string("\x01\x05\xA0\x11\xFF\xFF\xFF\xFF\x7F", 9),
         "Read data error"},
    };
    // Each malformed input must be rejected with exactly its message.
    for (const auto& c : cases) EXPECT_EQ(XmlErrorOf([&] { LoadBytes(c.bytes); }), c.message) << c.name;
}

TEST(XmlBinary, DeepNestingIsAnError) {
    // 00 attributes and 01 child for the document.
    std::string body = std::string("\x00\x01", 2);
    // Each level is an element with id 5, an empty value, no attributes and one child. No level is
    // closed, so only the depth limit stops the reader.
    for (int i = 0; i < XmlMaxDepth + 5; ++i) body += std::string("\x01\x05\x00\x00\x01", 5);
    EXPECT_EQ(XmlErrorOf([&] { LoadBytes(Header() + FreshTable({"a"}) + body); }), "XML nesting is too deep");
}

TEST(XmlBinary, WriterRefusesDocumentsInsideTrees) {
    IZRKXmlDocument doc = NewXmlDocument(u"r");
    IZRKXmlDocument inner = NewXmlDocument(u"x");
    // The inner node is a whole document placed as a child. The binary writer has no record for
    // that and rejects its node type.
    doc->DocumentElement()->AppendChild(inner);
    EXPECT_EQ(XmlErrorOf([&] { doc->SaveBinaryToBytes(0); }), "BinaryXML write error: incorrect node type");
}

} // namespace
} // namespace zrk::test
