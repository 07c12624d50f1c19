// SPDX-License-Identifier: MIT
#include "xml/ZRKBinXmlReader.h"

#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "xml/ZRKXmlArena.h"
#include "xml/ZRKXmlNode.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zrk {

// The single error raised when input ends too soon or a count exceeds what remains.
void BinXmlReadError() {
    XmlError("Read data error");
}

// The four option bytes are little-endian whatever the host order, as WriteHeader stores them; bit
// 0 makes ReadXmlString read wide strings.
void TZRKBinXmlReader::ReadOptions() {
    Byte o[4];
    Read(o, 4);
    FOptions = Cardinal(o[0]) | Cardinal(o[1]) << 8 | Cardinal(o[2]) << 16 | Cardinal(o[3]) << 24;
}

// Peeks at the type code in the block without consuming it. An empty value costs one byte. A wide
// string read with an arena is decoded straight into arena text instead of a heap String. Both
// peeks need the code byte already in the block; otherwise ReadVariant reads the code and builds
// the value.
void TZRKBinXmlReader::ReadSlot(TZRKXmlSlot& aSlot, TZRKXmlArena* arena) {
    if (FBufCur < FBufLimit && *FBufCur == varEmpty) {
        ++FBufCur;
        aSlot.Clear();
        return;
    }
    if (arena && FBufCur < FBufLimit && *FBufCur == varOleStr) {
        ++FBufCur;
        const std::int32_t n = ReadLongint();
        // Checked before allocating: n units need 2n bytes of remaining input.
        CheckCount(n, 2);
        // An empty string allocates nothing and becomes a slice with a null pointer.
        char16_t* d = n ? arena->AllocText(size_t(n)) : nullptr;
        if (n) Read(d, size_t(n) * 2);
        // Units are stored little-endian, so a big-endian host swaps the two bytes of each one.
        if constexpr (std::endian::native == std::endian::big)
            for (std::int32_t i = 0; i < n; ++i) d[i] = char16_t((d[i] >> 8) | (d[i] << 8));
        aSlot = TZRKXmlSlot::Slice(d, size_t(n), varOleStr);
        return;
    }
    TZRKXmlValue v;
    ReadVariant(v);
    aSlot.Assign(std::move(v));
}

// Reached when the block is empty or the first byte is 0x80 or more. 0xFF introduces four
// little-endian bytes. Any other high byte carries 7 high bits and the next byte the low 8, e.g.
// 0x81 0x2C gives 1*256 + 44 = 300.
std::int32_t TZRKBinXmlReader::ReadLongintSlow() {
    const Byte b = ReadByte();
    if (b < 0x80) return b;
    if (b == 0xFF) {
        Byte v[4];
        Read(v, 4);
        return std::int32_t(Cardinal(v[0]) | Cardinal(v[1]) << 8 | Cardinal(v[2]) << 16 |
                            Cardinal(v[3]) << 24);
    }
    return std::int32_t((b & 0x7F) * 256 + ReadByte());
}

// A byte count, checked against what remains, then the bytes converted from the ANSI code page.
String TZRKBinXmlReader::ReadAnsiString() {
    const std::int32_t n = ReadLongint();
    CheckCount(n, 1);
    std::string bytes(size_t(n), '\0');
    Read(bytes.data(), size_t(n));
    return AnsiToString(bytes);
}

// The count is of UTF-16 units, two bytes each.
String TZRKBinXmlReader::ReadWideString() {
    const std::int32_t n = ReadLongint();
    CheckCount(n, 2);
    String s(size_t(n), u'\0');
    Read(s.data(), size_t(n) * 2);
    if constexpr (std::endian::native == std::endian::big)
        for (char16_t& c : s) c = char16_t((c >> 8) | (c << 8));
    return s;
}

String TZRKBinXmlReader::ReadXmlString() {
    return (FOptions & 1) ? ReadWideString() : ReadAnsiString();
}

// Type codes are longints. Each payload is fixed-width little-endian, except strings and byte
// arrays, which carry their own count.
void TZRKBinXmlReader::ReadVariant(TZRKXmlValue& aVar) {
    aVar.Clear();
    const std::int32_t code = ReadLongint();
    Byte b[8];
    // Assembles n bytes least significant first: bytes 34 12 give 0x1234.
    auto le = [&](int n) {
        Read(b, size_t(n));
        UInt64 v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | b[i];
        return v;
    };
    switch (code) {
    case varEmpty:
        return;
    case varNull:
        aVar = TVariant::Null();
        return;
    case varSmallint:
        aVar = TVariant::FromInteger(varSmallint, std::int16_t(le(2)));
        return;
    case varInteger:
        aVar = TVariant::FromInteger(varInteger, std::int32_t(le(4)));
        return;
    case varSingle: {
        const std::uint32_t raw = std::uint32_t(le(4));
        float f;
        std::memcpy(&f, &raw, 4);
        aVar = TVariant(float(f));
        return;
    }
    case varDouble:
    case varDate: {
        const UInt64 raw = le(8);
        double d;
        std::memcpy(&d, &raw, 8);
        aVar = code == varDate ? TVariant::FromDate(d) : TVariant(double(d));
        return;
    }
    case varCurrency:
        aVar = TVariant::FromCurrency(Int64(le(8)));
        return;
    case varOleStr:
        aVar = TVariant::FromString(varOleStr, ReadWideString());
        return;
    case varBoolean:
        // Any nonzero 16-bit value is true; the writer stores true as 0xFFFF.
        aVar = TVariant(bool(le(2) != 0));
        return;
    case varShortInt:
        aVar = TVariant::FromInteger(varShortInt, std::int8_t(le(1)));
        return;
    case varByte:
        aVar = TVariant::FromInteger(varByte, le(1));
        return;
    case varWord:
        aVar = TVariant::FromInteger(varWord, le(2));
        return;
    case varLongWord:
        aVar = TVariant::FromInteger(varLongWord, Int64(le(4)));
        return;
    case varInt64:
        aVar = TVariant::FromInteger(varInt64, Int64(le(8)));
        return;
    case varString:
        aVar = TVariant::FromString(varString, ReadAnsiString());
        return;
    case varByteArray: {
        const std::int32_t n = ReadLongint();
        CheckCount(n, 1);
        std::string bytes(size_t(n), '\0');
        Read(bytes.data(), size_t(n));
        aVar = XmlBytes(std::move(bytes));
        return;
    }
    default:
        XmlError("Read value error: Invalid type");
    }
}

// The buffer is at least 16 bytes. The block starts empty, so the option read below already goes
// through ReadSlow, which fills it.
TZRKStmXmlReader::TZRKStmXmlReader(TStream& aStream, int aBufSize)
    : FStream(aStream), FBufSize(size_t(aBufSize < 16 ? 16 : aBufSize)) {
    // The input this reader may consume runs from the current position to the stream's end.
    FRestOutside = FStream.Size() - FStream.Position();
    if (FRestOutside < 0) FRestOutside = 0;
    FBuf.resize(FBufSize);
    ReadOptions();
}

// Checks the whole request against RestSize before copying anything. It then takes what the block
// holds, reads the rest straight from the stream into the destination, and refills the block. E.g.
// with 3 bytes left and aSize 10, 3 are copied, 7 are read directly, and up to FBufSize more are
// buffered.
void TZRKStmXmlReader::ReadSlow(void* aBuf, size_t aSize) {
    if (Int64(aSize) > RestSize()) BinXmlReadError();
    auto* dest = static_cast<char*>(aBuf);
    const size_t have = std::min(size_t(FBufLimit - FBufCur), aSize); // less than aSize here
    if (have) std::memcpy(dest, FBufCur, have);
    // The block is spent; if nothing remains outside, it stays empty and the next read comes back
    // here.
    FBufCur = FBufLimit = nullptr;
    const size_t rest = aSize - have;
    if (rest > 0 && FStream.Read(dest + have, Int64(rest)) != Int64(rest)) BinXmlReadError();
    FRestOutside -= Int64(rest);
    const size_t refill = size_t(FRestOutside < Int64(FBufSize) ? FRestOutside : Int64(FBufSize));
    if (refill) {
        const Int64 got = FStream.Read(FBuf.data(), Int64(refill));
        FBufCur = reinterpret_cast<const Byte*>(FBuf.data());
        FBufLimit = FBufCur + (got > 0 ? size_t(got) : 0);
        FRestOutside -= got > 0 ? got : 0;
    }
}

// The whole input is the block and nothing lies outside it, so ReadSlow is reached only when a
// read asks for more than remains.
TZRKMemXmlReader::TZRKMemXmlReader(std::string_view aBytes) {
    FBufCur = reinterpret_cast<const Byte*>(aBytes.data());
    FBufLimit = FBufCur + aBytes.size();
    ReadOptions();
}

void TZRKMemXmlReader::ReadSlow(void*, size_t) {
    BinXmlReadError();
}

// Characters 0 to 13 are the signature; the bytes kept run from 14 up to the first character above
// 0xFF.
TZRKStrXmlReader::TZRKStrXmlReader(const String& aStr) {
    if (aStr.size() < 14) BinXmlReadError();
    size_t n = 14;
    while (n < aStr.size() && aStr[n] <= 0xFF) ++n;
    FBytes.resize(n - 14);
    for (size_t i = 14; i < n; ++i) FBytes[i - 14] = char(Byte(aStr[i]));
    FBufCur = reinterpret_cast<const Byte*>(FBytes.data());
    FBufLimit = FBufCur + FBytes.size();
    // A character that is no byte fails the read that reaches it.
    FRestOutside = Int64(aStr.size() - n);
    ReadOptions();
}

void TZRKStrXmlReader::ReadSlow(void*, size_t) {
    BinXmlReadError();
}

} // namespace zrk
