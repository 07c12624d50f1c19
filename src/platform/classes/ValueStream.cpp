// SPDX-License-Identifier: MIT
#include "platform/classes/ValueStream.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zrk {

namespace {

// Decimal text of v as a String, used for positions and versions in error messages.
String Num(Int64 v) {
    return U(std::to_string(v));
}

// Compares lexer bytes, folding ASCII letters only. This lets keywords match in any case: "end",
// "END" and "End" are all the same. Bytes from 0x80 up compare exactly.
bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Compares a UTF-16 identifier with an ASCII literal, ignoring ASCII case. The literal's bytes are
// widened as unsigned, so none of them turns into a negative code unit.
bool SameIdent(StringView a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(char16_t(static_cast<unsigned char>(b[i])))) return false;
    return true;
}

// The identifier rule of both formats: a letter or '_', then letters, digits, '_' and dots,
// not ending in a dot.  Letters beyond ASCII come as UTF-8.
bool IsValidIdent(std::string_view bytes) {
    // Empty text and a trailing dot fail at once. The binary reader tests for empty names before
    // calling this, because an empty name is its end marker.
    if (bytes.empty() || bytes.back() == '.') return false;
    auto asciiLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // The all-ASCII path needs no decoding. For example "Font.Color" passes, while "1abc" and
    // "Font." fail.
    if (ascii) {
        if (!asciiLetter(bytes[0])) return false;
        for (char c : bytes)
            if (!asciiLetter(c) && !(c >= '0' && c <= '9') && c != '.') return false;
        return true;
    }
    // Text with bytes from 0x80 up must decode as UTF-8 first. After that, characters beyond ASCII
    // are judged by the Unicode letter and digit classes.
    String text;
    if (!TryUtf8ToString(bytes, text)) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        bool letter =
            c == u'_' || (c < 0x80 ? (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') : IsLetter(c));
        bool digit = c < 0x80 ? c >= u'0' && c <= u'9' : IsLetterOrDigit(c);
        if (i == 0 ? !letter : !(letter || digit || c == u'.')) return false;
    }
    return true;
}

// True for the four integer value types. The binary collection code uses it to tell an item index
// from the other bytes that may follow.
bool IsIntType(TValueType t) {
    return t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32 ||
           t == TValueType::vaInt64;
}

// Picks the smallest integer type that holds v. For example 127 gives vaInt8, 128 and -129 give
// vaInt16, 40000 gives vaInt32 and 3000000000 gives vaInt64. Both the text reader and the binary
// writer use it, so both formats report the same type for a number.
TValueType IntType(Int64 v) {
    if (v >= INT8_MIN && v <= INT8_MAX) return TValueType::vaInt8;
    if (v >= INT16_MIN && v <= INT16_MAX) return TValueType::vaInt16;
    if (v >= INT32_MIN && v <= INT32_MAX) return TValueType::vaInt32;
    return TValueType::vaInt64;
}

// Floats as text: the shortest form that reads back to the same value, always with a
// decimal point or an exponent so that it reads back as a float ("2.0", "1.5E20", "1E-6").
// A suffixed float ("36526d") needs no point: the suffix already marks it.
template <class F> std::string FloatText(F v, bool point = true) {
    // NaN and infinities raise EWriteError because the text form has no spelling for them.
    if (!std::isfinite(v)) throw EWriteError(u"Invalid floating point value");
    char buf[64];
    // to_chars without a format gives the shortest text that reads back to the same value. 64
    // bytes is ample for a float or a double.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    size_t e = s.find('e');
    // The plain form, for example "2", becomes "2.0" when point is set. A suffixed float such as
    // "36526" keeps no point.
    if (e == std::string::npos) {
        if (point && s.find('.') == std::string::npos) s += ".0";
        return s;
    }
    // Rewrites the exponent form. "1.5e+20" splits into "1.5" and "+20", loses the plus sign and
    // gives "1.5E20". "1e-06" keeps its minus and loses the leading zero, giving "1E-6". The
    // zero-stripping loop always keeps at least one digit.
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    bool neg = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) exp.erase(0, 1);
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    return mant + "E" + (neg ? "-" : "") + exp;
}

// ---------------------------------------------------------------------------------------
// Text reader

class TTextValueReader final : public TValueReader {
public:
    // Skips a UTF-8 byte order mark. FText is only a view, so the text must outlive the reader.
    explicit TTextValueReader(std::string_view text) : FText(text) {
        if (FText.size() >= 3 && FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
    }

    // Packs the line into the high 32 bits and the column into the low 32 bits, for the token most
    // recently peeked or read. PositionAt unpacks the same layout.
    UInt64 Mark() const override {
        return (UInt64(static_cast<unsigned>(FTokLine)) << 32) | static_cast<unsigned>(FTokCol);
    }
    String PositionAt(UInt64 mark) const override {
        return u"Line " + Num(static_cast<Int64>(mark >> 32)) + u", column " +
               Num(static_cast<Int64>(mark & 0xFFFFFFFFu));
    }

    void ReadSignature() override {}

    // Takes "object", "inherited" or "inline" in any case, then "Name: TClass" or just "TClass",
    // then an optional "[n]" with n in 0..INT32_MAX. For example "inherited Button1: TButton [2]"
    // sets Inherited, Name, ClassName and ChildPos 2. Without a colon, Name keeps whatever value h
    // already had.
    void ReadComponentHeader(TComponentHeader& h) override {
        const Token& t = Next();
        if (t.Kind != tIdent) Error(u"'object' expected");
        if (SameAscii(t.Text, "object")) {
        } else if (SameAscii(t.Text, "inherited")) {
            h.Inherited = true;
        } else if (SameAscii(t.Text, "inline")) {
            h.Inline = true;
        } else {
            Error(u"'object' expected but '" + U(t.Text) + u"' found");
        }
        String first = ExpectIdent();
        if (PeekSymbol(':')) {
            Next();
            h.Name = first;
            h.ClassName = ExpectIdent();
        } else {
            h.ClassName = first;
        }
        if (PeekSymbol('[')) {
            Next();
            const Token& n = Next();
            if (n.Kind != tInt || n.Int < 0 || n.Int > INT32_MAX) Error(u"Child position expected");
            h.ChildPos = static_cast<int>(n.Int);
            ExpectSymbol(']');
        }
    }

    // Properties end at "end" or at a keyword that opens a child component. Reaching the end of
    // the text instead raises an error; it does not count as an end.
    bool EndOfProperties() override {
        const Token& t = Peek();
        if (t.Kind == tEOF) Error(u"Unexpected end of file");
        return t.Kind == tIdent && (SameAscii(t.Text, "end") || SameAscii(t.Text, "object") ||
                                    SameAscii(t.Text, "inherited") || SameAscii(t.Text, "inline"));
    }
    // The text form has no marker between properties and children, so nothing is consumed here.
    void ReadPropertiesEnd() override {}
    bool EndOfChildren() override {
        const Token& t = Peek();
        if (t.Kind == tEOF) Error(u"Unexpected end of file");
        return t.Kind == tIdent && SameAscii(t.Text, "end");
    }
    void ReadChildrenEnd() override { ExpectKeyword("end"); }
    // Peek skips blanks and line breaks, so only those may follow the root's final "end".
    void ReadEnd() override {
        if (Peek().Kind != tEOF) Error(u"Unexpected text after the last 'end'");
    }

    // A line reads "Name = value". Dotted identifiers let a path such as "Font.Color" be one name.
    String ReadPropName() override {
        String name = ExpectIdent();
        ExpectSymbol('=');
        return name;
    }

    // Only peeks, so the matching Read call still finds the token. Integers get their type from
    // IntType. Floats follow their suffix: "1.5s" is single, "2c" currency, "36526d" date,
    // anything else double. True, False and nil in any case get their own types; every other
    // identifier is vaIdent.
    TValueType NextValue() override {
        const Token& t = Peek();
        switch (t.Kind) {
        case tInt:
            return IntType(t.Int);
        case tFloat:
            switch (t.Suffix) {
            case 's':
                return TValueType::vaSingle;
            case 'c':
                return TValueType::vaCurrency;
            case 'd':
                return TValueType::vaDate;
            }
            return TValueType::vaDouble;
        case tString:
            return TValueType::vaString;
        case tIdent:
            if (SameAscii(t.Text, "True")) return TValueType::vaTrue;
            if (SameAscii(t.Text, "False")) return TValueType::vaFalse;
            if (SameAscii(t.Text, "nil")) return TValueType::vaNil;
            return TValueType::vaIdent;
        case tSymbol:
            switch (t.Sym) {
            case '[':
                return TValueType::vaSet;
            case '(':
                return TValueType::vaList;
            case '<':
                return TValueType::vaCollection;
            case '{':
                return TValueType::vaBinary;
            }
            // Symbols that cannot start a value, such as ']' or '=', fall through to the error
            // below.
            break;
        case tEOF:
            Error(u"Unexpected end of file");
        }
        Error(u"Invalid property value");
    }

    Int64 ReadInteger() override {
        const Token& t = Next();
        if (t.Kind != tInt) Error(u"Integer expected");
        return t.Int;
    }
    // An integer token is accepted too, so "3" reads as the float 3.
    long double ReadFloat() override {
        const Token& t = Next();
        if (t.Kind == tFloat) return t.Float;
        if (t.Kind == tInt) return static_cast<long double>(t.Int);
        Error(u"Number expected");
    }
    String ReadString() override {
        const Token& t = Next();
        if (t.Kind != tString) Error(u"String expected");
        // The text is copied out before the loop because every Next swaps the token buffers.
        String s = t.Str;
        // 'part one' + 'part two', possibly across lines.
        while (PeekSymbol('+')) {
            Next();
            const Token& n = Next();
            if (n.Kind != tString) Error(u"String expected after '+'");
            s += n.Str;
        }
        return s;
    }
    String ReadIdent() override {
        const Token& t = Next();
        if (t.Kind != tIdent) Error(u"Identifier expected");
        return U(t.Text);
    }
    // FSetFirst makes ReadSetElement require a comma before every element except the first. "[a,
    // b]" yields a and then b; "[]" yields nothing.
    void ReadSetStart() override {
        ExpectSymbol('[');
        FSetFirst = true;
    }
    bool ReadSetElement(String& element) override {
        if (PeekSymbol(']')) {
            Next();
            return false;
        }
        if (!FSetFirst) ExpectSymbol(',');
        FSetFirst = false;
        element = ExpectIdent();
        return true;
    }
    void ReadListStart() override { ExpectSymbol('('); }
    bool EndOfList() override {
        if (Peek().Kind == tEOF) Error(u"Unexpected end of file");
        return PeekSymbol(')');
    }
    void ReadListEnd() override { ExpectSymbol(')'); }
    void ReadCollectionStart() override { ExpectSymbol('<'); }
    bool EndOfCollection() override {
        if (Peek().Kind == tEOF) Error(u"Unexpected end of file");
        return PeekSymbol('>');
    }
    // Reads "item" with an optional "[n]". Without an index it returns -1, which both writers
    // treat as "no index".
    int ReadItemStart() override {
        ExpectKeyword("item");
        if (!PeekSymbol('[')) return -1;
        Next();
        const Token& n = Next();
        if (n.Kind != tInt || n.Int < 0 || n.Int > INT32_MAX) Error(u"Item index expected");
        int index = static_cast<int>(n.Int);
        ExpectSymbol(']');
        return index;
    }
    void ReadItemEnd() override { ExpectKeyword("end"); }
    void ReadCollectionEnd() override { ExpectSymbol('>'); }

    // Scans raw characters instead of tokens, because digit runs such as "0A1B" or "FF" would lex
    // as numbers or identifiers. It relies on nothing having been peeked since '{': ExpectSymbol
    // consumed the peeked token, so FPos stands just after it. Line and column are counted here
    // the way Lex counts them. SetTokPos moves the error position to the scan point.
    std::string ReadBinary() override {
        ExpectSymbol('{');
        std::string bytes;
        int hi = -1;
        for (;;) {
            if (FPos >= FText.size()) {
                SetTokPos();
                Error(u"Unterminated binary data");
            }
            char c = FText[FPos];
            if (c == '}') {
                ++FPos;
                ++FCol;
                break;
            }
            if (c == '\n') {
                ++FLine;
                FCol = 1;
                ++FPos;
                continue;
            }
            ++FPos;
            ++FCol;
            if (c == ' ' || c == '\r' || c == '\t') continue;
            int d = HexDigit(c);
            if (d < 0) {
                SetTokPos();
                Error(u"Invalid binary data");
            }
            // Two digits make one byte, high nibble first, so "4A" gives 0x4A. Blanks and line
            // breaks may fall between the two digits.
            if (hi < 0) {
                hi = d;
            } else {
                bytes.push_back(static_cast<char>(hi * 16 + d));
                hi = -1;
            }
        }
        // An unpaired last digit, as in "{ABC}", is rejected.
        if (hi >= 0) Error(u"Odd number of hex digits in binary data");
        return bytes;
    }

private:
    enum TokKind { tEOF, tIdent, tInt, tFloat, tString, tSymbol };
    // The Token objects are reused between calls. Text views FText and is used for identifiers,
    // Str holds decoded strings, and Int, Float, Suffix and Sym are meaningful only for their
    // kinds.
    struct Token {
        TokKind Kind = tEOF;
        int Line = 0, Col = 0;
        std::string_view Text;
        String Str;
        Int64 Int = 0;
        long double Float = 0;
        char Suffix = 0; // floats: 's' single, 'c' currency, 'd' date, 0 plain
        char Sym = 0;
    };

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Bytes from 0x80 up start or continue UTF-8 letters; CheckIdent vets them.
    static bool IdentStart(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80;
    }
    // Digits may continue an identifier but not start one, so "1abc" lexes as a number.
    static bool IdentChar(char c) { return IdentStart(c) || (c >= '0' && c <= '9'); }

    void SetTokPos() {
        FTokLine = FLine;
        FTokCol = FCol;
    }

    // Lexes at most once until the next Next. It also moves the error position to the peeked
    // token, so an error about an unexpected value points at that value.
    const Token& Peek() {
        if (!FHasPeek) {
            Lex(FPeek);
            FHasPeek = true;
        }
        FTokLine = FPeek.Line;
        FTokCol = FPeek.Col;
        return FPeek;
    }
    // The reference stays valid until the following Next. A Peek in between lexes only into FPeek
    // and leaves FCur alone.
    const Token& Next() {
        Peek();
        FHasPeek = false;
        std::swap(FCur, FPeek); // keeps both string buffers alive for reuse
        return FCur;
    }
    bool PeekSymbol(char c) {
        const Token& t = Peek();
        return t.Kind == tSymbol && t.Sym == c;
    }
    void ExpectSymbol(char c) {
        const Token& t = Next();
        // Produces messages such as "']' expected".
        if (t.Kind != tSymbol || t.Sym != c) Error(u"'" + String(1, char16_t(c)) + u"' expected");
    }
    String ExpectIdent() {
        const Token& t = Next();
        if (t.Kind != tIdent) Error(u"Identifier expected");
        return U(t.Text);
    }
    void ExpectKeyword(const char* kw) {
        const Token& t = Next();
        if (t.Kind != tIdent || !SameAscii(t.Text, kw)) Error(u"'" + U(kw) + u"' expected");
    }

    // Only for bytes inside a line. A '\n' is handled where it is met, so that FLine grows and
    // FCol restarts at 1.
    void Advance(size_t n) {
        FPos += n;
        FCol += static_cast<int>(n);
    }

    void Lex(Token& t) {
        // Blanks and line breaks.
        while (FPos < FText.size()) {
            char c = FText[FPos];
            if (c == '\n') {
                ++FPos;
                ++FLine;
                FCol = 1;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                Advance(1);
            } else {
                break;
            }
        }
        // Resets kind, text and string because the same Token objects are reused. The token's
        // position is taken after blanks have been skipped.
        t.Kind = tEOF;
        t.Text = {};
        t.Str.clear();
        t.Line = FLine;
        t.Col = FCol;
        FTokLine = FLine;
        FTokCol = FCol;
        if (FPos >= FText.size()) return;
        char c = FText[FPos];
        size_t start = FPos;
        if (IdentStart(c)) {
            // Identifiers may be dotted: property paths and references.
            while (FPos < FText.size() && (IdentChar(FText[FPos]) || FText[FPos] == '.')) Advance(1);
            t.Kind = tIdent;
            t.Text = FText.substr(start, FPos - start);
            if (!IsValidIdent(t.Text)) Error(u"Invalid identifier");
            return;
        }
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '$') {
            // A sign not followed by a digit or '$' is no number. A lone '+' becomes the joining
            // symbol of ReadString, and a lone '-' is an error. "+5" and "-$10" are numbers.
            if ((c == '-' || c == '+') &&
                !(FPos + 1 < FText.size() &&
                  ((FText[FPos + 1] >= '0' && FText[FPos + 1] <= '9') || FText[FPos + 1] == '$'))) {
                if (c == '+') {
                    Advance(1);
                    t.Kind = tSymbol;
                    t.Sym = '+';
                    return;
                }
                Error(u"Invalid number");
            }
            LexNumber(t);
            return;
        }
        if (c == '\'' || c == '#') {
            LexString(t);
            return;
        }
        if (std::strchr("=:[](){}<>,", c)) {
            Advance(1);
            t.Kind = tSymbol;
            t.Sym = c;
            return;
        }
        Error(u"Invalid character");
    }

    // Maps a suffix letter in either case to lower case; 0 means "no suffix".
    static char FloatSuffix(char c) {
        switch (c) {
        case 's':
        case 'S':
            return 's';
        case 'c':
        case 'C':
            return 'c';
        case 'd':
        case 'D':
            return 'd';
        }
        return 0;
    }

    void LexNumber(Token& t) {
        size_t start = FPos;
        bool neg = false;
        if (FText[FPos] == '-' || FText[FPos] == '+') {
            neg = FText[FPos] == '-';
            Advance(1);
        }
        // Hex numbers: "$FF" gives 255 and "-$10" gives -16. Magnitudes above INT64_MAX are
        // rejected, so the negation cannot overflow. A bare "$" fails because no digits follow it.
        if (FPos < FText.size() && FText[FPos] == '$') {
            Advance(1);
            size_t hs = FPos;
            while (FPos < FText.size() && HexDigit(FText[FPos]) >= 0) Advance(1);
            UInt64 u = 0;
            auto r = std::from_chars(FText.data() + hs, FText.data() + FPos, u, 16);
            if (hs == FPos || r.ec != std::errc() || u > UInt64(INT64_MAX)) Error(u"Invalid number");
            t.Kind = tInt;
            t.Int = neg ? -static_cast<Int64>(u) : static_cast<Int64>(u);
            return;
        }
        // A '.', 'e' or 'E' anywhere marks a float. A sign right after the exponent letter belongs
        // to the number.
        bool isFloat = false;
        while (FPos < FText.size()) {
            char c = FText[FPos];
            if (c >= '0' && c <= '9') {
                Advance(1);
            } else if (c == '.' || c == 'e' || c == 'E') {
                isFloat = true;
                Advance(1);
                if ((c == 'e' || c == 'E') && FPos < FText.size() &&
                    (FText[FPos] == '-' || FText[FPos] == '+'))
                    Advance(1);
            } else {
                break;
            }
        }
        const char* b = FText.data() + start;
        const char* e = FText.data() + FPos;
        t.Suffix = 0;
        // A suffix is taken only when no identifier character follows it. "12d" is the date 12 and
        // "1.5s" a single. In "12dx" nothing is taken, and the check below raises "Invalid
        // number". e was fixed before the suffix, so the parse never sees it.
        if (FPos < FText.size() && FloatSuffix(FText[FPos]) &&
            !(FPos + 1 < FText.size() && IdentChar(FText[FPos + 1]))) {
            t.Suffix = FloatSuffix(FText[FPos]);
            isFloat = true;
            Advance(1);
        }
        // Text such as "12px" is rejected, not split into a number and an identifier.
        if (FPos < FText.size() && IdentChar(FText[FPos])) Error(u"Invalid number");
        // from_chars rejects a leading '+', so it is skipped here; a '-' stays for from_chars to
        // read.
        if (*b == '+') ++b;
        if (isFloat) {
            // Parsed as a double directly: going through long double could round twice.
            double v = 0;
            auto r = std::from_chars(b, e, v);
            // Requiring the whole span rejects text such as "1.2.3" or "1e".
            if (r.ec != std::errc() || r.ptr != e) Error(u"Invalid number");
            t.Kind = tFloat;
            t.Float = v;
        } else {
            Int64 v = 0;
            auto r = std::from_chars(b, e, v);
            // An out-of-range value such as 9223372036854775808 makes from_chars fail, and the
            // number is rejected.
            if (r.ec != std::errc() || r.ptr != e) Error(u"Invalid number");
            t.Kind = tInt;
            t.Int = v;
        }
    }

    // A string literal is a run of quoted parts and #codes with no blanks between them, as in
    // 'a'#13#10'b'. The loop stops at the first other character.
    void LexString(Token& t) {
        t.Kind = tString;
        for (;;) {
            if (FPos >= FText.size()) break;
            char c = FText[FPos];
            if (c == '\'') {
                Advance(1);
                size_t runStart = FPos;
                std::string run;
                for (;;) {
                    // A quoted part cannot cross a line break. Longer text is split into parts
                    // joined with '+'.
                    if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') {
                        Error(u"Unterminated string");
                    }
                    if (FText[FPos] == '\'') {
                        // For a doubled quote, the run is appended up to and including the first
                        // quote, then both are skipped, so 'it''s' gives it's.
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                            run.append(FText.substr(runStart, FPos + 1 - runStart));
                            Advance(2);
                            runStart = FPos;
                            continue;
                        }
                        run.append(FText.substr(runStart, FPos - runStart));
                        Advance(1);
                        break;
                    }
                    Advance(1);
                }
                // Files written before UTF-8 hold raw 8-bit text in the ANSI code page.
                String decoded;
                // Each quoted part is decoded separately. Valid UTF-8 is kept as such; anything
                // else is read as ANSI.
                if (!TryUtf8ToString(run, decoded)) decoded = AnsiToString(run);
                t.Str += decoded;
            } else if (c == '#') {
                Advance(1);
                size_t ds = FPos;
                // "#65" (decimal) and "#$41" (hex) both give 'A'. Each code is one UTF-16 unit, so
                // values above 0xFFFF are rejected, and a surrogate pair takes two codes.
                bool hex = FPos < FText.size() && FText[FPos] == '$';
                if (hex) {
                    Advance(1);
                    ds = FPos;
                    while (FPos < FText.size() && HexDigit(FText[FPos]) >= 0) Advance(1);
                } else {
                    while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') Advance(1);
                }
                unsigned v = 0;
                auto r = std::from_chars(FText.data() + ds, FText.data() + FPos, v, hex ? 16 : 10);
                if (ds == FPos || r.ec != std::errc() || v > 0xFFFF) Error(u"Invalid character code");
                t.Str.push_back(static_cast<char16_t>(v));
            } else {
                break;
            }
        }
    }

    std::string_view FText;
    size_t FPos = 0;
    // FLine and FCol follow the scan. FTokLine and FTokCol hold the position that Mark reports.
    int FLine = 1, FCol = 1;
    int FTokLine = 1, FTokCol = 1;
    // Two token slots that Next swaps, so each keeps its string buffer between tokens.
    Token FPeek, FCur;
    bool FHasPeek = false;
    bool FSetFirst = true;
};

// ---------------------------------------------------------------------------------------
// Binary reader

class TBinaryValueReader final : public TValueReader {
public:
    explicit TBinaryValueReader(std::string_view bytes) : FData(bytes) {}

    // The mark is the byte offset that SetMark stores at the start of each read, so errors report
    // where the item began.
    UInt64 Mark() const override { return FMark; }
    String PositionAt(UInt64 mark) const override { return u"Offset " + Num(static_cast<Int64>(mark)); }

    // Expects four signature bytes and then one version byte; reading goes on at offset 5.
    void ReadSignature() override {
        SetMark();
        if (FData.size() < 5 || std::memcmp(FData.data(), BinaryFormSignature, 4) != 0)
            Error(u"Invalid stream format");
        if (static_cast<std::uint8_t>(FData[4]) != BinaryFormVersion)
            Error(u"Unsupported stream version " + Num(static_cast<std::uint8_t>(FData[4])));
        FPos = 5;
    }

    // A child starts with a 1 byte; the root (FDepth 0) has none. Flags: 1 inherited, 2 a child
    // position follows as an integer value, 4 inline; any other bit is rejected. Then come the
    // class name and the component name, each as a VarInt length plus UTF-8. The class name is
    // required; the name may be empty.
    void ReadComponentHeader(TComponentHeader& h) override {
        SetMark();
        if (FDepth > 0 && Byte() != 1) Error(u"Component expected");
        ++FDepth;
        std::uint8_t flags = Byte();
        if (flags & ~7u) Error(u"Invalid component flags");
        h.Inherited = flags & 1;
        h.Inline = flags & 4;
        if (flags & 2) {
            Int64 pos = ReadInteger();
            if (pos < 0 || pos > INT32_MAX) Error(u"Invalid child position");
            h.ChildPos = static_cast<int>(pos);
        }
        h.ClassName = Name();
        if (h.ClassName.empty()) Error(u"Class name expected");
        h.Name = Name();
    }

    // A zero byte ends the properties. It reads as a zero-length name, which is why the writer
    // refuses empty property names.
    bool EndOfProperties() override { return PeekByte() == 0; }
    void ReadPropertiesEnd() override { ExpectZero(); }
    // After the properties, 0 ends the children and 1 starts another child; any other byte is an
    // error.
    bool EndOfChildren() override {
        SetMark();
        std::uint8_t b = PeekByte();
        if (b > 1) Error(u"Component expected");
        return b == 0;
    }
    // Decrementing FDepth pairs with the increment in ReadComponentHeader, so the next header at
    // the parent's level is read as a child of the parent.
    void ReadChildrenEnd() override {
        ExpectZero();
        --FDepth;
    }
    // Every byte must be consumed by the end of the root component.
    void ReadEnd() override {
        SetMark();
        if (FPos != FData.size()) Error(u"Unexpected data after the root component");
    }

    String ReadPropName() override {
        SetMark();
        String n = Name();
        if (n.empty()) Error(u"Property name expected");
        return n;
    }

    // Only peeks. A byte outside this list raises "Invalid value type n" with its number.
    TValueType NextValue() override {
        SetMark();
        std::uint8_t b = PeekByte();
        switch (static_cast<TValueType>(b)) {
        case TValueType::vaNull:
        case TValueType::vaList:
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
        case TValueType::vaString:
        case TValueType::vaIdent:
        case TValueType::vaFalse:
        case TValueType::vaTrue:
        case TValueType::vaBinary:
        case TValueType::vaSet:
        case TValueType::vaNil:
        case TValueType::vaCollection:
        case TValueType::vaSingle:
        case TValueType::vaDate:
        case TValueType::vaInt64:
        case TValueType::vaCurrency:
        case TValueType::vaDouble:
            return static_cast<TValueType>(b);
        }
        Error(u"Invalid value type " + Num(b));
    }

    // Reads little-endian and sign-extends from the stored width. For example vaInt16 with FF FF
    // gives -1, and vaInt8 with 80 gives -128.
    Int64 ReadInteger() override {
        SetMark();
        switch (static_cast<TValueType>(Byte())) {
        case TValueType::vaInt8:
            return static_cast<std::int8_t>(Fixed<std::uint8_t>());
        case TValueType::vaInt16:
            return static_cast<std::int16_t>(Fixed<std::uint16_t>());
        case TValueType::vaInt32:
            return static_cast<std::int32_t>(Fixed<std::uint32_t>());
        case TValueType::vaInt64:
            return static_cast<Int64>(Fixed<std::uint64_t>());
        default:
            Error(u"Integer expected");
        }
    }
    // For floats the peeked type byte is skipped here. For integers it is left for ReadInteger to
    // consume. Currency is a 64-bit integer scaled by 10000, so 15000 reads as 1.5. A date has the
    // same layout as a double.
    long double ReadFloat() override {
        SetMark();
        switch (static_cast<TValueType>(PeekByte())) {
        case TValueType::vaSingle: {
            ++FPos;
            return Finite(std::bit_cast<float>(Fixed<std::uint32_t>()));
        }
        case TValueType::vaDouble:
        case TValueType::vaDate: {
            ++FPos;
            return Finite(std::bit_cast<double>(Fixed<std::uint64_t>()));
        }
        case TValueType::vaCurrency: {
            ++FPos;
            return static_cast<long double>(static_cast<Int64>(Fixed<std::uint64_t>())) / 10000;
        }
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
        case TValueType::vaInt64:
            return static_cast<long double>(ReadInteger());
        default:
            Error(u"Number expected");
        }
    }
    // The length counts UTF-16 units of two bytes each. It is checked against the bytes left
    // before anything is allocated, so a length above half of them fails.
    String ReadString() override {
        SetMark();
        if (static_cast<TValueType>(Byte()) != TValueType::vaString) Error(u"String expected");
        UInt64 n = VarInt();
        if (n > (FData.size() - FPos) / 2) Error(u"String length out of range");
        String s(static_cast<size_t>(n), u'\0');
        for (auto& c : s) c = Fixed<std::uint16_t>();
        return s;
    }
    // The one-byte types map back to their spellings, and vaNull gives "Null".
    String ReadIdent() override {
        SetMark();
        switch (static_cast<TValueType>(Byte())) {
        case TValueType::vaIdent: {
            String n = Name();
            if (n.empty()) Error(u"Identifier expected");
            return n;
        }
        case TValueType::vaFalse:
            return u"False";
        case TValueType::vaTrue:
            return u"True";
        case TValueType::vaNil:
            return u"nil";
        case TValueType::vaNull:
            return u"Null";
        default:
            Error(u"Identifier expected");
        }
    }
    void ReadSetStart() override { ExpectType(TValueType::vaSet, u"Set expected"); }
    // A set is a row of names ended by an empty name, that is, a single zero byte.
    bool ReadSetElement(String& element) override {
        SetMark();
        element = Name();
        return !element.empty();
    }
    void ReadListStart() override { ExpectType(TValueType::vaList, u"List expected"); }
    bool EndOfList() override { return PeekByte() == 0; }
    void ReadListEnd() override { ExpectZero(); }
    void ReadCollectionStart() override { ExpectType(TValueType::vaCollection, u"Collection expected"); }
    // Items follow until a zero byte. An item starts with an optional integer index and then
    // vaList; any other byte is an error.
    bool EndOfCollection() override {
        SetMark();
        auto b = static_cast<TValueType>(PeekByte());
        if (b != TValueType::vaNull && b != TValueType::vaList && !IsIntType(b))
            Error(u"Collection item expected");
        return b == TValueType::vaNull;
    }
    int ReadItemStart() override {
        int index = -1;
        if (IsIntType(static_cast<TValueType>(PeekByte()))) {
            Int64 v = ReadInteger();
            if (v < 0 || v > INT32_MAX) Error(u"Invalid item index");
            index = static_cast<int>(v);
        }
        ExpectType(TValueType::vaList, u"Collection item expected");
        return index;
    }
    void ReadItemEnd() override { ExpectZero(); }
    void ReadCollectionEnd() override { ExpectZero(); }
    // Reads a VarInt length, checks it against the bytes left, and copies that many raw bytes.
    std::string ReadBinary() override {
        ExpectType(TValueType::vaBinary, u"Binary data expected");
        UInt64 n = VarInt();
        if (n > FData.size() - FPos) Error(u"Binary data length out of range");
        std::string r(FData.substr(FPos, static_cast<size_t>(n)));
        FPos += static_cast<size_t>(n);
        return r;
    }

private:
    void SetMark() { FMark = FPos; }
    // NaN and infinities have no text form.
    long double Finite(double v) {
        // NaN and infinities are rejected because the text form could not spell them.
        if (!std::isfinite(v)) Error(u"Invalid floating point value");
        return v;
    }
    // On running out of data, the mark moves to the failing offset first, so the error points at
    // the end of the stream.
    std::uint8_t PeekByte() {
        if (FPos >= FData.size()) {
            FMark = FPos;
            Error(u"Unexpected end of stream");
        }
        return static_cast<std::uint8_t>(FData[FPos]);
    }
    std::uint8_t Byte() {
        std::uint8_t b = PeekByte();
        ++FPos;
        return b;
    }
    // Assembles T byte by byte, little-endian, whatever the host's byte order. FPos never passes
    // the size, so the subtraction cannot wrap.
    template <class T> T Fixed() {
        if (FData.size() - FPos < sizeof(T)) {
            FMark = FPos;
            Error(u"Unexpected end of stream");
        }
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<T>(static_cast<T>(static_cast<std::uint8_t>(FData[FPos + i])) << (8 * i));
        FPos += sizeof(T);
        return v;
    }
    // Reads 7 bits per byte, low bits first; a set high bit means another byte follows. For
    // example AC 02 gives 300. A fifth byte that still has its high bit set raises "Invalid
    // length".
    UInt64 VarInt() {
        UInt64 v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            std::uint8_t b = Byte();
            v |= UInt64(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Error(u"Invalid length");
    }
    // Names follow the text form's identifier rule, so every binary form has a text form.
    String Name() {
        UInt64 n = VarInt();
        if (n > FData.size() - FPos) Error(u"Name length out of range");
        std::string_view bytes = FData.substr(FPos, static_cast<size_t>(n));
        // An empty name is allowed here; each caller decides whether it ends a list or is an
        // error.
        if (!bytes.empty() && !IsValidIdent(bytes)) Error(u"Invalid name");
        FPos += static_cast<size_t>(n);
        return U(bytes);
    }
    void ExpectZero() {
        SetMark();
        if (Byte() != 0) Error(u"End of list expected");
    }
    void ExpectType(TValueType t, const char16_t* message) {
        SetMark();
        if (static_cast<TValueType>(Byte()) != t) Error(message);
    }

    std::string_view FData;
    size_t FPos = 0;
    size_t FMark = 0;
    // Counts the components still open, so that only children take the leading 1 byte.
    int FDepth = 0;
};

// ---------------------------------------------------------------------------------------
// Text writer

class TTextValueWriter final : public TValueWriter {
public:
    explicit TTextValueWriter(std::string& out) : FOut(out) {}

    void WriteSignature() override {}
    // Puts the header on a new line at the current indent, and moves what follows it 2 columns
    // deeper, for example "object Button1: TButton [2]". Inherited wins over inline when both are
    // set.
    void BeginComponent(const TComponentHeader& h) override {
        NewLine(FIndent);
        FOut += h.Inherited ? "inherited " : h.Inline ? "inline " : "object ";
        if (!h.Name.empty()) {
            FOut += ToUtf8(h.Name);
            FOut += ": ";
        }
        FOut += ToUtf8(h.ClassName);
        if (h.ChildPos >= 0) FOut += " [" + std::to_string(h.ChildPos) + "]";
        FIndent += 2;
        ++FDepth;
    }
    void EndProperties() override {}
    // Writes the closing "end" at the parent's indent. Only the root's "end" gets a trailing
    // newline.
    void EndComponent() override {
        FIndent -= 2;
        --FDepth;
        NewLine(FIndent);
        FOut += "end";
        if (FDepth == 0) FOut += '\n';
    }
    // Puts the name on its own line. The value follows " = " on the same line, unless it is a
    // list.
    void WritePropName(StringView name) override {
        NewLine(FIndent);
        FOut += ToUtf8(name);
        FOut += " = ";
    }
    void WriteInteger(Int64 v) override {
        Prefix();
        FOut += std::to_string(v);
    }
    void WriteSingle(float v) override {
        Prefix();
        FOut += FloatText(v, false);
        FOut += 's';
    }
    void WriteDate(double v) override {
        Prefix();
        FOut += FloatText(v, false);
        FOut += 'd';
    }
    // Writes a scaled integer as a decimal: -12345 gives "-1.2345c", 15000 gives "1.5c" and 10000
    // gives "1c". The magnitude is taken in unsigned arithmetic, so INT64_MIN needs no negation.
    void WriteCurrency(Int64 v) override {
        Prefix();
        UInt64 mag = v < 0 ? UInt64(0) - UInt64(v) : UInt64(v);
        if (v < 0) FOut += '-';
        FOut += std::to_string(mag / 10000);
        // The fraction is padded to four digits and then stripped of trailing zeros, so 10500
        // gives "0500", then "05", then "1.05c".
        if (UInt64 frac = mag % 10000) {
            std::string digits = std::to_string(frac);
            digits.insert(0, 4 - digits.size(), '0');
            while (digits.back() == '0') digits.pop_back();
            FOut += '.';
            FOut += digits;
        }
        FOut += 'c';
    }
    void WriteDouble(double v) override {
        Prefix();
        FOut += FloatText(v);
    }
    // Printable ASCII goes in quotes with quotes doubled; every other unit becomes #code. "a\nb"
    // gives 'a'#10'b', "it's" gives 'it''s', and 'é' gives #233, so the output stays ASCII.
    void WriteString(StringView v) override {
        Prefix();
        if (v.empty()) {
            FOut += "''";
            return;
        }
        bool quoted = false;
        for (char16_t c : v) {
            if (c >= 32 && c < 127) {
                if (!quoted) FOut += '\'';
                quoted = true;
                FOut += static_cast<char>(c);
                if (c == u'\'') FOut += '\'';
            } else {
                if (quoted) FOut += '\'';
                quoted = false;
                FOut += '#';
                FOut += std::to_string(static_cast<unsigned>(c));
            }
        }
        if (quoted) FOut += '\'';
    }
    void WriteIdent(StringView v) override {
        Prefix();
        // The same spelling as the binary form gives them.
        if (SameIdent(v, "True"))
            FOut += "True";
        else if (SameIdent(v, "False"))
            FOut += "False";
        else if (SameIdent(v, "nil"))
            FOut += "nil";
        else
            FOut += ToUtf8(v);
    }
    // Writes "[a, b]", or "[]" when empty.
    void WriteSet(const std::vector<String>& elements) override {
        Prefix();
        FOut += '[';
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i) FOut += ", ";
            FOut += ToUtf8(elements[i]);
        }
        FOut += ']';
    }
    // '(' follows "Name = ". Prefix then puts each element on its own line, 2 columns deeper, and
    // ')' comes straight after the last element.
    void BeginList() override {
        int base = ValueIndent();
        Prefix();
        FOut += '(';
        FStack.push_back({kList, base + 2, 0});
    }
    void EndList() override {
        FStack.pop_back();
        FOut += ')';
    }
    void BeginCollection() override {
        int base = ValueIndent();
        Prefix();
        FOut += '<';
        FStack.push_back({kCollection, base + 2, 0});
    }
    // "item" lines sit at the collection's indent and their properties 2 columns deeper. The outer
    // FIndent is kept in Saved and restored by EndItem.
    void BeginItem(int index) override {
        int at = FStack.back().Indent;
        NewLine(at);
        FOut += "item";
        if (index >= 0) FOut += " [" + std::to_string(index) + "]";
        FStack.push_back({kItem, at, FIndent});
        FIndent = at + 2;
    }
    void EndItem() override {
        int at = FStack.back().Indent;
        FIndent = FStack.back().Saved;
        FStack.pop_back();
        NewLine(at);
        FOut += "end";
    }
    void EndCollection() override {
        FStack.pop_back();
        FOut += '>';
    }
    // Writes 32 bytes (64 hex digits) per line, 2 columns deeper than the value. Empty data gives
    // "{}".
    void WriteBinary(std::string_view bytes) override {
        int at = ValueIndent() + 2;
        Prefix();
        FOut += '{';
        static const char hex[] = "0123456789ABCDEF";
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i % 32 == 0) NewLine(at);
            auto b = static_cast<std::uint8_t>(bytes[i]);
            FOut += hex[b >> 4];
            FOut += hex[b & 15];
        }
        FOut += '}';
    }

private:
    enum Kind { kList, kCollection, kItem };
    // Indent is where the entry's contents go. Saved matters only for kItem, where it holds the
    // FIndent to restore.
    struct Ctx {
        Kind K;
        int Indent;
        int Saved;
    };
    // Never starts the output with a newline and never doubles one.
    void NewLine(int indent) {
        if (!FOut.empty() && FOut.back() != '\n') FOut += '\n';
        FOut.append(static_cast<size_t>(indent), ' ');
    }
    // A value inside a list is indented from the list; anywhere else it is indented from the
    // current property indent.
    int ValueIndent() const {
        return !FStack.empty() && FStack.back().K == kList ? FStack.back().Indent : FIndent;
    }
    // Only list elements start a new line; any other value stays after "Name = ".
    void Prefix() {
        if (!FStack.empty() && FStack.back().K == kList) NewLine(FStack.back().Indent);
    }

    std::string& FOut;
    int FIndent = 0;
    int FDepth = 0;
    std::vector<Ctx> FStack;
};

// ---------------------------------------------------------------------------------------
// Binary writer

class TBinaryValueWriter final : public TValueWriter {
public:
    explicit TBinaryValueWriter(std::string& out) : FOut(out) {}

    // The same four plus one bytes that ReadSignature checks.
    void WriteSignature() override {
        FOut.append(BinaryFormSignature, 4);
        FOut.push_back(static_cast<char>(BinaryFormVersion));
    }
    // Mirrors ReadComponentHeader. The 1 byte is written only for children, and flag 2 is set
    // exactly when a child position follows as an integer value.
    void BeginComponent(const TComponentHeader& h) override {
        if (FDepth > 0) Byte(1);
        ++FDepth;
        std::uint8_t flags = (h.Inherited ? 1 : 0) | (h.ChildPos >= 0 ? 2 : 0) | (h.Inline ? 4 : 0);
        Byte(flags);
        if (h.ChildPos >= 0) WriteInteger(h.ChildPos);
        Name(h.ClassName);
        Name(h.Name);
    }
    // A zero byte after the properties and another after the children close a component.
    void EndProperties() override { Byte(0); }
    void EndComponent() override {
        Byte(0);
        --FDepth;
    }
    // An empty name would be written as a zero byte, which reads back as the end of the
    // properties.
    void WritePropName(StringView name) override {
        if (name.empty()) throw EWriteError(u"Empty property name");
        Name(name);
    }
    // Uses the smallest type. Each Fixed call keeps the low bytes of the two's-complement value,
    // so -1 becomes vaInt8 FF.
    void WriteInteger(Int64 v) override {
        TValueType t = IntType(v);
        Type(t);
        switch (t) {
        case TValueType::vaInt8:
            Fixed(static_cast<std::uint8_t>(v));
            break;
        case TValueType::vaInt16:
            Fixed(static_cast<std::uint16_t>(v));
            break;
        case TValueType::vaInt32:
            Fixed(static_cast<std::uint32_t>(v));
            break;
        default:
            Fixed(static_cast<std::uint64_t>(v));
            break;
        }
    }
    void WriteSingle(float v) override {
        Type(TValueType::vaSingle);
        Fixed(std::bit_cast<std::uint32_t>(v));
    }
    void WriteDouble(double v) override {
        Type(TValueType::vaDouble);
        Fixed(std::bit_cast<std::uint64_t>(v));
    }
    void WriteDate(double v) override {
        Type(TValueType::vaDate);
        Fixed(std::bit_cast<std::uint64_t>(v));
    }
    // The value is already a scaled integer, stored as 8 bytes.
    void WriteCurrency(Int64 v) override {
        Type(TValueType::vaCurrency);
        Fixed(static_cast<std::uint64_t>(v));
    }
    // Writes the number of UTF-16 units, then each unit as two bytes, with no terminator.
    void WriteString(StringView v) override {
        Type(TValueType::vaString);
        VarInt(v.size());
        for (char16_t c : v) Fixed(static_cast<std::uint16_t>(c));
    }
    // True, False and nil take one-byte types. An empty identifier is refused because the reader
    // rejects an empty vaIdent name.
    void WriteIdent(StringView v) override {
        if (SameIdent(v, "True"))
            Type(TValueType::vaTrue);
        else if (SameIdent(v, "False"))
            Type(TValueType::vaFalse);
        else if (SameIdent(v, "nil"))
            Type(TValueType::vaNil);
        else {
            if (v.empty()) throw EWriteError(u"Empty identifier");
            Type(TValueType::vaIdent);
            Name(v);
        }
    }
    // A zero byte ends the set, so an empty element would end it early.
    void WriteSet(const std::vector<String>& elements) override {
        Type(TValueType::vaSet);
        for (const String& e : elements) {
            if (e.empty()) throw EWriteError(u"Empty set element");
            Name(e);
        }
        Byte(0);
    }
    void BeginList() override { Type(TValueType::vaList); }
    void EndList() override { Byte(0); }
    void BeginCollection() override { Type(TValueType::vaCollection); }
    // The index goes first as an integer value, then the list marker, as ReadItemStart expects.
    void BeginItem(int index) override {
        if (index >= 0) WriteInteger(index);
        Type(TValueType::vaList);
    }
    void EndItem() override { Byte(0); }
    void EndCollection() override { Byte(0); }
    void WriteBinary(std::string_view bytes) override {
        Type(TValueType::vaBinary);
        VarInt(bytes.size());
        FOut.append(bytes);
    }

private:
    void Byte(std::uint8_t b) { FOut.push_back(static_cast<char>(b)); }
    void Type(TValueType t) { Byte(static_cast<std::uint8_t>(t)); }
    template <class T> void Fixed(T v) {
        for (size_t i = 0; i < sizeof(T); ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Values above 32 bits are refused. 300 is written as AC 02, and 0 as a single 00.
    void VarInt(UInt64 v) {
        if (v > 0xFFFFFFFFu) throw EWriteError(u"Value too large for the stream");
        do {
            std::uint8_t b = v & 0x7F;
            v >>= 7;
            Byte(v ? (b | 0x80) : b);
        } while (v);
    }
    // The length counts UTF-8 bytes, not UTF-16 units.
    void Name(StringView s) {
        std::string u = ToUtf8(s);
        VarInt(u.size());
        FOut += u;
    }

    std::string& FOut;
    int FDepth = 0;
};

// ---------------------------------------------------------------------------------------

void CopyValue(TValueReader& r, TValueWriter& w, int depth);

// Copies properties until the reader reports their end, writing each name before its value.
void CopyProperties(TValueReader& r, TValueWriter& w, int depth) {
    while (!r.EndOfProperties()) {
        String name = r.ReadPropName();
        w.WritePropName(name);
        CopyValue(r, w, depth);
    }
}

// The depth check bounds recursion on nested lists and collections. Each case makes exactly one
// matching read and write, so reader and writer stay in step.
void CopyValue(TValueReader& r, TValueWriter& w, int depth) {
    if (depth > MaxFormNesting) r.Error(u"Values nested too deeply");
    switch (r.NextValue()) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
        w.WriteInteger(r.ReadInteger());
        break;
    case TValueType::vaSingle:
        w.WriteSingle(static_cast<float>(r.ReadFloat()));
        break;
    case TValueType::vaDouble:
        w.WriteDouble(static_cast<double>(r.ReadFloat()));
        break;
    case TValueType::vaDate:
        w.WriteDate(static_cast<double>(r.ReadFloat()));
        break;
    case TValueType::vaCurrency:
        // The reader returns currency in whole units, so it is multiplied by 10000 and rounded:
        // "1.5c" gives 15000.
        w.WriteCurrency(static_cast<Int64>(std::llroundl(r.ReadFloat() * 10000)));
        break;
    case TValueType::vaString:
        w.WriteString(r.ReadString());
        break;
    case TValueType::vaIdent:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
        w.WriteIdent(r.ReadIdent());
        break;
    case TValueType::vaSet: {
        std::vector<String> elements;
        String e;
        r.ReadSetStart();
        while (r.ReadSetElement(e)) elements.push_back(e);
        w.WriteSet(elements);
        break;
    }
    // A list's elements are copied one level deeper.
    case TValueType::vaList:
        r.ReadListStart();
        w.BeginList();
        while (!r.EndOfList()) CopyValue(r, w, depth + 1);
        r.ReadListEnd();
        w.EndList();
        break;
    case TValueType::vaCollection:
        r.ReadCollectionStart();
        w.BeginCollection();
        // Each item's properties are copied one level deeper, between BeginItem and EndItem.
        while (!r.EndOfCollection()) {
            w.BeginItem(r.ReadItemStart());
            CopyProperties(r, w, depth + 1);
            r.ReadItemEnd();
            w.EndItem();
        }
        r.ReadCollectionEnd();
        w.EndCollection();
        break;
    case TValueType::vaBinary:
        w.WriteBinary(r.ReadBinary());
        break;
    // Types that no case handles, such as vaNull, raise an error.
    default:
        r.Error(u"Invalid property value");
    }
}

// The order matters for the binary form: header, properties, end marker, children, end marker.
void CopyComponent(TValueReader& r, TValueWriter& w, int depth) {
    if (depth > MaxFormNesting) r.Error(u"Components nested too deeply");
    TComponentHeader h;
    r.ReadComponentHeader(h);
    w.BeginComponent(h);
    CopyProperties(r, w, depth);
    r.ReadPropertiesEnd();
    w.EndProperties();
    while (!r.EndOfChildren()) CopyComponent(r, w, depth + 1);
    r.ReadChildrenEnd();
    w.EndComponent();
}

// Discards everything, so a copy into it only walks and checks the input.
class TNullValueWriter final : public TValueWriter {
public:
    void WriteSignature() override {}
    void BeginComponent(const TComponentHeader&) override {}
    void EndProperties() override {}
    void EndComponent() override {}
    void WritePropName(StringView) override {}
    void WriteInteger(Int64) override {}
    void WriteSingle(float) override {}
    void WriteDouble(double) override {}
    void WriteDate(double) override {}
    void WriteCurrency(Int64) override {}
    void WriteString(StringView) override {}
    void WriteIdent(StringView) override {}
    void WriteSet(const std::vector<String>&) override {}
    void BeginList() override {}
    void EndList() override {}
    void BeginCollection() override {}
    void BeginItem(int) override {}
    void EndItem() override {}
    void EndCollection() override {}
    void WriteBinary(std::string_view) override {}
};

} // namespace

// Always throws, prefixing the message with Position().
void TValueReader::Error(const String& message) const {
    throw EReadError(Position() + u": " + message);
}

// Skipping a value means copying it into the sink, so the skipped value gets the same checks and
// depth limit as a copied one.
void TValueReader::SkipValue(int depth) {
    TNullValueWriter sink;
    CopyValue(*this, sink, depth);
}

std::unique_ptr<TValueReader> CreateTextValueReader(std::string_view text) {
    return std::make_unique<TTextValueReader>(text);
}
std::unique_ptr<TValueReader> CreateBinaryValueReader(std::string_view bytes) {
    return std::make_unique<TBinaryValueReader>(bytes);
}
std::unique_ptr<TValueWriter> CreateTextValueWriter(std::string& out) {
    return std::make_unique<TTextValueWriter>(out);
}
std::unique_ptr<TValueWriter> CreateBinaryValueWriter(std::string& out) {
    return std::make_unique<TBinaryValueWriter>(out);
}

// Checks only the four signature bytes; ReadSignature checks the version later.
bool IsBinaryForm(std::string_view bytes) noexcept {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), BinaryFormSignature, 4) == 0;
}

// Anything without the signature, even empty input, is read as text.
std::unique_ptr<TValueReader> CreateValueReader(std::string_view bytes) {
    return IsBinaryForm(bytes) ? CreateBinaryValueReader(bytes) : CreateTextValueReader(bytes);
}

// Reads the signature, copies the root component, then checks that nothing follows it.
void CopyForm(TValueReader& source, TValueWriter& dest) {
    source.ReadSignature();
    dest.WriteSignature();
    CopyComponent(source, dest, 0);
    source.ReadEnd();
}

// Reads the binary form and returns it as text.
std::string FormBinaryToText(std::string_view bytes) {
    std::string out;
    TBinaryValueReader r(bytes);
    TTextValueWriter w(out);
    CopyForm(r, w);
    return out;
}

// Reads the text form and returns it as binary.
std::string FormTextToBinary(std::string_view text) {
    std::string out;
    TTextValueReader r(text);
    TBinaryValueWriter w(out);
    CopyForm(r, w);
    return out;
}

// Throws on the first syntax error and produces no output.
void CheckFormSyntax(std::string_view bytes) {
    auto r = CreateValueReader(bytes);
    TNullValueWriter w;
    CopyForm(*r, w);
}

} // namespace zrk
