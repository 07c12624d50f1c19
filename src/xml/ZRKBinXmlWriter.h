// SPDX-License-Identifier: MIT
// Writers of the binary form.  The string writer holds one byte per character.
#pragma once

#include "xml/ZRKXmlSlot.h"
#include "xml/ZRKXmlValue.h"

#include <cstring>
#include <string>

namespace zrk {

class TZRKBinXmlWriter {
public:
    virtual ~TZRKBinXmlWriter() = default;
    virtual void Write(const void* aBuf, size_t aSize) = 0;

    Cardinal Options() const noexcept { return FOptions; }
    // True once an 8-bit string held characters the ANSI code page cannot.
    bool Lossy() const noexcept { return FLossy; }
    void WriteByte(Byte b) {
        if (FBufCur < FBufEnd)
            *FBufCur++ = b;
        else
            Write(&b, 1);
    }
    void WriteLongint(std::int32_t aValue);
    void WriteAnsiString(StringView aValue);
    void WriteWideString(StringView aValue);
    void WriteXmlString(StringView aValue);
    void WriteVariant(const TZRKXmlValue& aVar);
    void WriteSlot(const TZRKXmlSlot& aValue);

protected:
    explicit TZRKBinXmlWriter(Cardinal options) : FOptions(options) {}
    void WriteHeader();
    // Makes buf (at least 16 bytes) the buffer and writes the header into it.
    void Start(std::string& buf, size_t size);
    // Copies the bytes into the buffer when they fit there; false when they do not.
    bool TryBuffer(const void* aBuf, size_t aSize) noexcept {
        if (aSize > size_t(FBufEnd - FBufCur)) return false;
        if (aSize) std::memcpy(FBufCur, aBuf, aSize);
        FBufCur += aSize;
        return true;
    }
    // Write, with the common case of bytes that fit the buffer inline.
    void Put(const void* aBuf, size_t aSize) {
        if (!TryBuffer(aBuf, aSize)) Write(aBuf, aSize);
    }
    Cardinal FOptions;
    bool FLossy = false;
    // The free part of the subclass's buffer.
    Byte* FBufCur = nullptr;
    Byte* FBufEnd = nullptr;
};

class TZRKStmXmlWriter : public TZRKBinXmlWriter {
public:
    TZRKStmXmlWriter(TStream& aStream, Cardinal anOptions, int aBufSize);
    ~TZRKStmXmlWriter() override;
    void Write(const void* aBuf, size_t aSize) override;
    // Writes out the buffered bytes (the destructor does it too, but cannot report errors).
    void Flush();

private:
    TStream& FStream;
    std::string FBuf;
};

// Appends to bytes in memory through a buffer; Flush before taking them.
class TZRKBytesXmlWriter : public TZRKBinXmlWriter {
public:
    TZRKBytesXmlWriter(std::string& aOut, Cardinal anOptions);
    void Write(const void* aBuf, size_t aSize) override;
    void Flush();

private:
    std::string& FOut;
    std::string FBuf;
};

class TZRKStrXmlWriter : public TZRKBinXmlWriter {
public:
    TZRKStrXmlWriter(Cardinal anOptions, int aBufSize);
    void Write(const void* aBuf, size_t aSize) override;
    // The string form written so far, buffered bytes included.
    String Data();

private:
    void FlushBuf();
    String FData;
    std::string FBuf;
};

} // namespace zrk
