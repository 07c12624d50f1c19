// SPDX-License-Identifier: MIT
// Readers of the binary form.  Every count and length read is checked against the bytes
// that remain before anything is allocated.  Reads are served from a block of bytes in
// memory (the whole input for the memory reader, a refilled buffer for the stream reader).
#pragma once

#include "xml/ZRKXmlSlot.h"
#include "xml/ZRKXmlValue.h"

#include <cstring>
#include <string>
#include <string_view>

namespace zrk {

class TZRKXmlArena;

[[noreturn]] void BinXmlReadError();

class TZRKBinXmlReader {
public:
    virtual ~TZRKBinXmlReader() = default;
    // Copies exactly aSize bytes; raises "Read data error" when fewer remain.
    void Read(void* aBuf, size_t aSize) {
        if (aSize <= size_t(FBufLimit - FBufCur)) {
            std::memcpy(aBuf, FBufCur, aSize);
            FBufCur += aSize;
            return;
        }
        ReadSlow(aBuf, aSize);
    }

    Cardinal Options() const noexcept { return FOptions; }
    Int64 RestSize() const noexcept { return FRestOutside + Int64(FBufLimit - FBufCur); }
    Byte ReadByte() {
        if (FBufCur < FBufLimit) return *FBufCur++;
        Byte b;
        ReadSlow(&b, 1);
        return b;
    }
    std::int32_t ReadLongint() {
        if (FBufCur < FBufLimit && *FBufCur < 0x80) return *FBufCur++;
        return ReadLongintSlow();
    }
    String ReadAnsiString();
    String ReadWideString();
    String ReadXmlString();
    void ReadVariant(TZRKXmlValue& aVar);
    // The same into a slot; with an arena, wide strings become slices of it.
    void ReadSlot(TZRKXmlSlot& aSlot, TZRKXmlArena* arena);
    // Raises "Read data error" unless 0 <= count and count * minBytesEach <= RestSize.
    void CheckCount(std::int64_t count, std::int64_t minBytesEach) const {
        if (count < 0 || count * minBytesEach > RestSize()) BinXmlReadError();
    }
    // The unread bytes of the current block, for fast paths that decode in place.
    const Byte* BlockCur() const noexcept { return FBufCur; }
    size_t BlockLeft() const noexcept { return size_t(FBufLimit - FBufCur); }
    // Consumes n bytes, at most BlockLeft().
    void SkipInBlock(size_t n) noexcept { FBufCur += n; }

protected:
    // Reads what the block does not hold; raises when the input ends first.
    virtual void ReadSlow(void* aBuf, size_t aSize) = 0;
    std::int32_t ReadLongintSlow();
    void ReadOptions();

    Cardinal FOptions = 0;
    Int64 FRestOutside = 0; // bytes of input beyond the block
    const Byte* FBufCur = nullptr;
    const Byte* FBufLimit = nullptr;
};

class TZRKStmXmlReader : public TZRKBinXmlReader {
public:
    // The signature has been consumed already; reads the options.
    TZRKStmXmlReader(TStream& aStream, int aBufSize);

protected:
    void ReadSlow(void* aBuf, size_t aSize) override;

private:
    TStream& FStream;
    std::string FBuf;
    size_t FBufSize;
};

// Bytes in memory, which must outlive the reader; the signature has been consumed already.
class TZRKMemXmlReader : public TZRKBinXmlReader {
public:
    explicit TZRKMemXmlReader(std::string_view aBytes);

protected:
    void ReadSlow(void* aBuf, size_t aSize) override;
};

class TZRKStrXmlReader : public TZRKBinXmlReader {
public:
    // Skips the signature and reads the options.  Each character holds one byte.
    explicit TZRKStrXmlReader(const String& aStr);

protected:
    void ReadSlow(void* aBuf, size_t aSize) override;

private:
    std::string FBytes; // the characters up to the first one that is no byte
};

} // namespace zrk
