// SPDX-License-Identifier: MIT
#include "xml/ZRKBinXmlReader.h"

#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "xml/ZRKXmlNode.h"

#include <bit>
#include <cstring>

namespace zrk {

void BinXmlReadError() {
    XmlError("Read data error");
}

void TZRKBinXmlReader::CheckCount(std::int64_t count, std::int64_t minBytesEach) const {
    if (count < 0 || count * minBytesEach > FRestSize) BinXmlReadError();
}

std::int32_t TZRKBinXmlReader::ReadLongint() {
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

String TZRKBinXmlReader::ReadAnsiString() {
    const std::int32_t n = ReadLongint();
    CheckCount(n, 1);
    std::string bytes(size_t(n), '\0');
    Read(bytes.data(), size_t(n));
    return AnsiToString(bytes);
}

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

void TZRKBinXmlReader::ReadVariant(TZRKXmlValue& aVar) {
    aVar.Clear();
    const std::int32_t code = ReadLongint();
    Byte b[8];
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

TZRKStmXmlReader::TZRKStmXmlReader(TStream& aStream, int aBufSize)
    : FStream(aStream), FBufSize(size_t(aBufSize < 16 ? 16 : aBufSize)) {
    FRestSize = FStream.Size() - FStream.Position();
    if (FRestSize < 0) FRestSize = 0;
    FBuf.resize(FBufSize);
    Byte o[4];
    Read(o, 4);
    FOptions = Cardinal(o[0]) | Cardinal(o[1]) << 8 | Cardinal(o[2]) << 16 | Cardinal(o[3]) << 24;
}

void TZRKStmXmlReader::Read(void* aBuf, size_t aSize) {
    if (Int64(aSize) > FRestSize) BinXmlReadError();
    auto* dest = static_cast<char*>(aBuf);
    const size_t have = size_t(FBufLimit - FBufCur);
    if (have >= aSize) {
        std::memcpy(dest, FBufCur, aSize);
        FBufCur += aSize;
        FRestSize -= Int64(aSize);
        return;
    }
    if (have) std::memcpy(dest, FBufCur, have);
    FBufCur = FBufLimit = nullptr;
    const size_t rest = aSize - have;
    FRestSize -= Int64(have);
    if (rest > 0 && FStream.Read(dest + have, Int64(rest)) != Int64(rest)) BinXmlReadError();
    FRestSize -= Int64(rest);
    const size_t refill = size_t(FRestSize < Int64(FBufSize) ? FRestSize : Int64(FBufSize));
    if (refill) {
        const Int64 got = FStream.Read(FBuf.data(), Int64(refill));
        FBufCur = reinterpret_cast<const Byte*>(FBuf.data());
        FBufLimit = FBufCur + (got > 0 ? size_t(got) : 0);
    }
}

TZRKStrXmlReader::TZRKStrXmlReader(const String& aStr) : FString(aStr) {
    FRestSize = Int64(aStr.size());
    if (FRestSize < 14) BinXmlReadError();
    FPtr = 14;
    FRestSize -= 14;
    Byte o[4];
    Read(o, 4);
    FOptions = Cardinal(o[0]) | Cardinal(o[1]) << 8 | Cardinal(o[2]) << 16 | Cardinal(o[3]) << 24;
}

void TZRKStrXmlReader::Read(void* aBuf, size_t aSize) {
    if (Int64(aSize) > FRestSize) BinXmlReadError();
    auto* dest = static_cast<Byte*>(aBuf);
    for (size_t i = 0; i < aSize; ++i) {
        const char16_t c = FString[FPtr + i];
        if (c > 0xFF) BinXmlReadError(); // not a byte of the binary form
        dest[i] = Byte(c);
    }
    FPtr += aSize;
    FRestSize -= Int64(aSize);
}

} // namespace zrk
