// SPDX-License-Identifier: MIT
#include "xml/ZRKBinXmlWriter.h"

#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "xml/ZRKXmlDocument.h"

#include <bit>
#include <cstring>

namespace zrk {

void TZRKBinXmlWriter::WriteHeader() {
    Write(BinaryXmlSignature, 14);
    const Byte o[4] = {Byte(FOptions), Byte(FOptions >> 8), Byte(FOptions >> 16), Byte(FOptions >> 24)};
    Write(o, 4);
}

void TZRKBinXmlWriter::WriteLongint(std::int32_t v) {
    if (v >= 0 && v <= 127) {
        WriteByte(Byte(v));
    } else if (v >= 128 && v <= 32767 && (v >> 8) != 0x7F) {
        const Byte b[2] = {Byte((v >> 8) | 0x80), Byte(v)};
        Write(b, 2);
    } else {
        const Cardinal u = Cardinal(v);
        const Byte b[5] = {0xFF, Byte(u), Byte(u >> 8), Byte(u >> 16), Byte(u >> 24)};
        Write(b, 5);
    }
}

void TZRKBinXmlWriter::WriteAnsiString(StringView aValue) {
    const std::string bytes = StringToAnsi(aValue);
    if (!FLossy && !CanEncode(aValue, 0)) FLossy = true;
    WriteLongint(std::int32_t(bytes.size()));
    Write(bytes.data(), bytes.size());
}

void TZRKBinXmlWriter::WriteWideString(StringView aValue) {
    WriteLongint(std::int32_t(aValue.size()));
    if (aValue.empty()) return; // an empty slice has no storage
    if constexpr (std::endian::native == std::endian::little) {
        Write(aValue.data(), aValue.size() * sizeof(char16_t));
    } else {
        const std::string bytes = StringToUtf16LE(aValue);
        Write(bytes.data(), bytes.size());
    }
}

void TZRKBinXmlWriter::WriteXmlString(StringView aValue) {
    if (FOptions & 1)
        WriteWideString(aValue);
    else
        WriteAnsiString(aValue);
}

void TZRKBinXmlWriter::WriteVariant(const TZRKXmlValue& v) {
    const Word t = v.VarType();
    auto le = [&](UInt64 x, int n) {
        Byte b[8];
        for (int i = 0; i < n; ++i) b[i] = Byte(x >> (8 * i));
        Write(b, size_t(n));
    };
    switch (t) {
    case varEmpty:
    case varNull:
        WriteLongint(t);
        return;
    case varSmallint:
    case varWord:
        WriteLongint(t), le(UInt64(v.ToInt64()), 2);
        return;
    case varInteger:
    case varLongWord:
        WriteLongint(t), le(UInt64(v.ToInt64()), 4);
        return;
    case varShortInt:
    case varByte:
        WriteLongint(t), le(UInt64(v.ToInt64()), 1);
        return;
    case varCurrency:
    case varInt64:
        WriteLongint(t), le(UInt64(t == varCurrency ? v.ToCurrency() : v.ToInt64()), 8);
        return;
    case varSingle: {
        const float f = float(v.ToDouble());
        std::uint32_t raw;
        std::memcpy(&raw, &f, 4);
        WriteLongint(t), le(raw, 4);
        return;
    }
    case varDouble:
    case varDate: {
        const double d = t == varDate ? v.ToDateTime() : v.ToDouble();
        UInt64 raw;
        std::memcpy(&raw, &d, 8);
        WriteLongint(t), le(raw, 8);
        return;
    }
    case varBoolean:
        WriteLongint(t), le(v.ToBool() ? 0xFFFF : 0, 2);
        return;
    // Text of the string type parsing produces has no record of its own: it is stored as a
    // wide string and reads back as one.
    case varOleStr:
    case varUString:
        WriteLongint(varOleStr), WriteWideString(v.ToString());
        return;
    case varString:
        WriteLongint(varString), WriteAnsiString(v.ToString());
        return;
    case varByteArray:
        WriteLongint(varByteArray);
        WriteLongint(std::int32_t(v.Bytes().size()));
        Write(v.Bytes().data(), v.Bytes().size());
        return;
    default:
        XmlError("Write value error: Invalid type");
    }
}

void TZRKBinXmlWriter::WriteSlot(const TZRKXmlSlot& aValue) {
    if (aValue.IsSlice()) {
        WriteLongint(varOleStr);
        WriteWideString(aValue.SliceView());
    } else if (const TZRKXmlValue* v = aValue.VariantPtr()) {
        WriteVariant(*v);
    } else {
        WriteLongint(varEmpty);
    }
}

TZRKStmXmlWriter::TZRKStmXmlWriter(TStream& aStream, Cardinal anOptions, int aBufSize)
    : TZRKBinXmlWriter(anOptions), FStream(aStream) {
    FBuf.resize(size_t(aBufSize < 16 ? 16 : aBufSize));
    WriteHeader();
}

TZRKStmXmlWriter::~TZRKStmXmlWriter() {
    try {
        Flush();
    } catch (...) {
    }
}

void TZRKStmXmlWriter::Flush() {
    if (FBufPtr) {
        const size_t n = FBufPtr;
        FBufPtr = 0;
        FStream.WriteBuffer(FBuf.data(), Int64(n));
    }
}

void TZRKStmXmlWriter::Write(const void* aBuf, size_t aSize) {
    if (aSize <= FBuf.size() - FBufPtr) {
        std::memcpy(FBuf.data() + FBufPtr, aBuf, aSize);
        FBufPtr += aSize;
        return;
    }
    Flush();
    FStream.WriteBuffer(aBuf, Int64(aSize));
}

TZRKStrXmlWriter::TZRKStrXmlWriter(Cardinal anOptions, int aBufSize) : TZRKBinXmlWriter(anOptions) {
    FBuf.resize(size_t(aBufSize < 16 ? 16 : aBufSize));
    WriteHeader();
}

void TZRKStrXmlWriter::FlushBuf() {
    const size_t old = FData.size();
    FData.resize(old + FBufPtr);
    for (size_t i = 0; i < FBufPtr; ++i) FData[old + i] = char16_t(Byte(FBuf[i]));
    FBufPtr = 0;
}

void TZRKStrXmlWriter::Write(const void* aBuf, size_t aSize) {
    if (aSize <= FBuf.size() - FBufPtr) {
        std::memcpy(FBuf.data() + FBufPtr, aBuf, aSize);
        FBufPtr += aSize;
        return;
    }
    FlushBuf();
    const auto* b = static_cast<const Byte*>(aBuf);
    const size_t old = FData.size();
    FData.resize(old + aSize);
    for (size_t i = 0; i < aSize; ++i) FData[old + i] = char16_t(b[i]);
}

String TZRKStrXmlWriter::Data() {
    FlushBuf();
    return FData;
}

} // namespace zrk
