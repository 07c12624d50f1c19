// SPDX-License-Identifier: MIT
// Readers of the binary form.  Every count and length read is checked against the bytes
// that remain before anything is allocated.
#pragma once

#include "xml/ZRKXmlValue.h"

#include <string>

namespace zrk {

class TStream;

class TZRKBinXmlReader {
public:
    virtual ~TZRKBinXmlReader() = default;
    // Copies exactly aSize bytes; raises "Read data error" when fewer remain.
    virtual void Read(void* aBuf, size_t aSize) = 0;

    Cardinal Options() const noexcept { return FOptions; }
    Int64 RestSize() const noexcept { return FRestSize; }
    Byte ReadByte() {
        if (FBufCur < FBufLimit) {
            --FRestSize;
            return *FBufCur++;
        }
        Byte b;
        Read(&b, 1);
        return b;
    }
    std::int32_t ReadLongint();
    String ReadAnsiString();
    String ReadWideString();
    String ReadXmlString();
    void ReadVariant(TZRKXmlValue& aVar);
    // Raises "Read data error" unless 0 <= count and count * minBytesEach <= RestSize.
    void CheckCount(std::int64_t count, std::int64_t minBytesEach) const;

protected:
    Cardinal FOptions = 0;
    Int64 FRestSize = 0;
    // The buffered bytes a concrete reader exposes for the single-byte fast path.
    const Byte* FBufCur = nullptr;
    const Byte* FBufLimit = nullptr;
};

class TZRKStmXmlReader : public TZRKBinXmlReader {
public:
    // The signature has been consumed already; reads the options.
    TZRKStmXmlReader(TStream& aStream, int aBufSize);
    void Read(void* aBuf, size_t aSize) override;

private:
    TStream& FStream;
    std::string FBuf;
    size_t FBufSize;
};

class TZRKStrXmlReader : public TZRKBinXmlReader {
public:
    // Skips the signature and reads the options.  Each character holds one byte.
    explicit TZRKStrXmlReader(const String& aStr);
    void Read(void* aBuf, size_t aSize) override;

private:
    const String& FString;
    size_t FPtr = 0;
};

[[noreturn]] void BinXmlReadError();

} // namespace zrk
