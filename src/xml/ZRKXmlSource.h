// SPDX-License-Identifier: MIT
// The parser's input: one current character over a buffer of UTF-16 units that a concrete
// source refills, plus the token stack and the scanning operations the parser uses.
#pragma once

#include "xml/ZRKXmlToken.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zrk {

class TZRKXmlNode;

class TZRKXmlSource {
public:
    virtual ~TZRKXmlSource();

    bool Eof() const noexcept { return FPtr >= FEnd && FExhausted; }
    // Advances; false (CurChar 0) once past the last character.
    bool Next() {
        if (++FPtr < FEnd) return true;
        return Advance();
    }
    char16_t CurChar() const noexcept { return FPtr < FEnd ? *FPtr : char16_t(0); }

    void NewToken();
    void AppendTokenChar(char16_t c) { FTokens[size_t(FTokenDepth - 1)]->AppendChar(c); }
    void AppendTokenText(const char16_t* text, int count) {
        FTokens[size_t(FTokenDepth - 1)]->AppendText(text, count);
    }
    String AcceptToken();
    void DropToken();

    void SkipBlanks();
    String ExpectXmlName() { return String(ExpectXmlNameView()); }
    // The name without copying; valid until the next token operation.
    StringView ExpectXmlNameView();
    char32_t ExpectXmlEntity();
    void ExpectChar(char16_t c);
    void ExpectText(StringView t);
    Cardinal ExpectDecimalInteger();
    Cardinal ExpectHexInteger();
    String ParseTo(StringView t);
    // The value of a quoted attribute, the current character being its quote.
    void ReadQuotedValue(String& out);
    // Skips a document type declaration after "<!DOCTYPE", including a bracketed internal
    // subset with its quoted strings and comments.
    void SkipDoctype();

    // Scans the run of characters up to the next "<" or "&" in the current buffer; used by
    // the parser's fast text path.
    const char16_t* Ptr() const noexcept { return FPtr; }
    const char16_t* End() const noexcept { return FEnd; }
    void SetPtr(const char16_t* p) noexcept { FPtr = p; }
    // Refills when the buffer is used up; false at the end of the input.
    bool Advance();

protected:
    TZRKXmlSource() = default;
    // Makes the next chunk current (FPtr/FEnd); false when the input is used up.
    virtual bool Fill() = 0;
    // Sets the current chunk; called by Fill.
    void SetChunk(const char16_t* begin, const char16_t* end) noexcept { FPtr = begin, FEnd = end; }

    const char16_t* FPtr = nullptr;
    const char16_t* FEnd = nullptr;
    bool FExhausted = false;

private:
    void AppendEntity(char32_t c);

    std::vector<std::unique_ptr<TZRKXmlToken>> FTokens;
    int FTokenDepth = 0;
};

class TZRKXmlStrSource : public TZRKXmlSource {
public:
    explicit TZRKXmlStrSource(StringView aSource);

protected:
    bool Fill() override { return false; }
};

// 8-bit text from a stream, read in chunks of at most aBufSize bytes: UTF-8 or an 8-bit code
// page (0 = the ANSI code page).  A chunk never ends inside a UTF-8 sequence.
class TZRKXmlStmSource : public TZRKXmlSource {
public:
    TZRKXmlStmSource(TStream& aStream, int aBufSize, bool aIsUtf8, int aCodePage = 0);
    // The same over bytes in memory, which must outlive the source.
    TZRKXmlStmSource(std::string_view aBytes, int aBufSize, bool aIsUtf8, int aCodePage = 0);

protected:
    bool Fill() override;

private:
    std::string FOwned; // the stream's bytes, when read from a stream
    std::string_view FBytes;
    size_t FPos = 0; // first byte not yet decoded
    bool FIsUtf8;
    int FCodePage;
    size_t FCarry = 0; // bytes of a split sequence carried into the next chunk
    int FBufSize;
    Int64 FSize; // bytes not yet taken into a chunk
    String FChunk;
};

// UTF-16 text from a stream, little- or big-endian; an odd last byte is ignored.
class TZRKXmlUnicodeStmSource : public TZRKXmlSource {
public:
    TZRKXmlUnicodeStmSource(TStream& aStream, int aBufSize, bool aBigEndian = false);
    // The same over bytes in memory, which must outlive the source.
    TZRKXmlUnicodeStmSource(std::string_view aBytes, int aBufSize, bool aBigEndian = false);

protected:
    bool Fill() override;

private:
    std::string FOwned;
    std::string_view FBytes;
    size_t FPos = 0;
    bool FBigEndian;
    int FBufSize;
    Int64 FSize;
    String FChunk;
};

// Decodes UTF-8 bytes; malformed bytes become U+FFFD.
void XmlDecodeUtf8(std::string_view bytes, String& out);
bool XmlIsValidUtf8(std::string_view bytes) noexcept;

} // namespace zrk
