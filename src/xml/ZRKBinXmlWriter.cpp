// SPDX-License-Identifier: MIT
#include "xml/ZRKBinXmlWriter.h"

#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "xml/ZRKXmlDocument.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zrk {

// 18 bytes in all: the 14-byte signature, then the options least significant byte first, the
// layout ReadOptions expects.
void TZRKBinXmlWriter::WriteHeader() {
    Put(BinaryXmlSignature, 14);
    const Byte o[4] = {Byte(FOptions), Byte(FOptions >> 8), Byte(FOptions >> 16), Byte(FOptions >> 24)};
    Put(o, 4);
}

// Three forms, matching ReadLongintSlow. 0..127 is one byte. 128..32767 is two bytes, the high
// byte first with bit 7 set, e.g. 300 gives 0x81 0x2C. Anything else is 0xFF followed by four
// little-endian bytes.
void TZRKBinXmlWriter::WriteLongint(std::int32_t v) {
    if (v >= 0 && v <= 127) {
        WriteByte(Byte(v));
    } else if (v >= 128 && v <= 32767 && (v >> 8) != 0x7F) {
        const Byte b[2] = {Byte((v >> 8) | 0x80), Byte(v)};
        Put(b, 2);
    } else {
        const Cardinal u = Cardinal(v);
        const Byte b[5] = {0xFF, Byte(u), Byte(u >> 8), Byte(u >> 16), Byte(u >> 24)};
        Put(b, 5);
    }
}

void TZRKBinXmlWriter::WriteAnsiString(StringView aValue) {
    const std::string bytes = StringToAnsi(aValue);
    // Sticky: once set, later strings never clear it.
    if (!FLossy && !CanEncode(aValue, 0)) FLossy = true;
    WriteLongint(std::int32_t(bytes.size()));
    Put(bytes.data(), bytes.size());
}

void TZRKBinXmlWriter::WriteWideString(StringView aValue) {
    // The count is in UTF-16 units, not bytes.
    WriteLongint(std::int32_t(aValue.size()));
    if (aValue.empty()) return; // an empty slice has no storage
    // On a little-endian host the units are already in stored order and go out as they are.
    if constexpr (std::endian::native == std::endian::little) {
        Put(aValue.data(), aValue.size() * sizeof(char16_t));
    } else {
        const std::string bytes = StringToUtf16LE(aValue);
        Put(bytes.data(), bytes.size());
    }
}

void TZRKBinXmlWriter::WriteXmlString(StringView aValue) {
    if (FOptions & 1)
        WriteWideString(aValue);
    else
        WriteAnsiString(aValue);
}

// Each record is its type code, then a fixed-width little-endian payload, or a count and bytes for
// strings and byte arrays; ReadVariant reads the same layout.
void TZRKBinXmlWriter::WriteVariant(const TZRKXmlValue& v) {
    const Word t = v.VarType();
    // Writes the low n bytes of x, least significant first.
    auto le = [&](UInt64 x, int n) {
        Byte b[8];
        for (int i = 0; i < n; ++i) b[i] = Byte(x >> (8 * i));
        Put(b, size_t(n));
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
        // Currency goes out as the 64-bit integer ToCurrency returns, which FromCurrency takes
        // back on reading.
        WriteLongint(t), le(UInt64(t == varCurrency ? v.ToCurrency() : v.ToInt64()), 8);
        return;
    case varSingle: {
        // Narrowed to float, so a single reads back with float precision.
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
        // True is written as 0xFFFF; the reader takes any nonzero value as true.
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
        Put(v.Bytes().data(), v.Bytes().size());
        return;
    default:
        XmlError("Write value error: Invalid type");
    }
}

// A slice is written as a wide-string record, so ReadSlot with an arena reads it back as a slice.
// A slot holding neither a slice nor a value writes an empty record.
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

// Called from subclass constructor bodies once their buffer exists. A header longer than the
// buffer overflows through Write, which dispatches to the subclass's override.
void TZRKBinXmlWriter::Start(std::string& buf, size_t size) {
    buf.resize(std::max(size, size_t(16)));
    FBufCur = reinterpret_cast<Byte*>(buf.data());
    FBufEnd = FBufCur + buf.size();
    WriteHeader();
}

TZRKStmXmlWriter::TZRKStmXmlWriter(TStream& aStream, Cardinal anOptions, int aBufSize)
    : TZRKBinXmlWriter(anOptions), FStream(aStream) {
    // A negative size is taken as 0, which Start raises to 16.
    Start(FBuf, size_t(aBufSize < 0 ? 0 : aBufSize));
}

TZRKStmXmlWriter::~TZRKStmXmlWriter() {
    try {
        Flush();
    } catch (...) {
    }
}

// Sends the filled part of the buffer and empties it; an empty buffer writes nothing.
void TZRKStmXmlWriter::Flush() {
    Byte* start = reinterpret_cast<Byte*>(FBuf.data());
    if (FBufCur > start) {
        const size_t n = size_t(FBufCur - start);
        FBufCur = start;
        FStream.WriteBuffer(start, Int64(n));
    }
}

// Bytes that do not fit go straight to the stream after the buffered ones, which keeps the output
// order without copying them through the buffer.
void TZRKStmXmlWriter::Write(const void* aBuf, size_t aSize) {
    if (TryBuffer(aBuf, aSize)) return;
    Flush();
    FStream.WriteBuffer(aBuf, Int64(aSize));
}

TZRKBytesXmlWriter::TZRKBytesXmlWriter(std::string& aOut, Cardinal anOptions)
    : TZRKBinXmlWriter(anOptions), FOut(aOut) {
    // A fixed 64 KB buffer; bytes reach FOut only on Flush or when a write overflows the buffer.
    Start(FBuf, 65536);
}

void TZRKBytesXmlWriter::Flush() {
    Byte* start = reinterpret_cast<Byte*>(FBuf.data());
    FOut.append(FBuf.data(), size_t(FBufCur - start));
    FBufCur = start;
}

void TZRKBytesXmlWriter::Write(const void* aBuf, size_t aSize) {
    if (TryBuffer(aBuf, aSize)) return;
    Flush();
    FOut.append(static_cast<const char*>(aBuf), aSize);
}

TZRKStrXmlWriter::TZRKStrXmlWriter(Cardinal anOptions, int aBufSize) : TZRKBinXmlWriter(anOptions) {
    Start(FBuf, size_t(aBufSize < 0 ? 0 : aBufSize));
}

// Widens each buffered byte to one character, the form TZRKStrXmlReader narrows back.
void TZRKStrXmlWriter::FlushBuf() {
    const Byte* start = reinterpret_cast<const Byte*>(FBuf.data());
    const size_t n = size_t(FBufCur - start);
    const size_t old = FData.size();
    FData.resize(old + n);
    for (size_t i = 0; i < n; ++i) FData[old + i] = char16_t(start[i]);
    FBufCur = reinterpret_cast<Byte*>(FBuf.data());
}

// As in the stream writer: flush, then append the oversized piece directly, one character per
// byte.
void TZRKStrXmlWriter::Write(const void* aBuf, size_t aSize) {
    if (TryBuffer(aBuf, aSize)) return;
    FlushBuf();
    const auto* b = static_cast<const Byte*>(aBuf);
    const size_t old = FData.size();
    FData.resize(old + aSize);
    for (size_t i = 0; i < aSize; ++i) FData[old + i] = char16_t(b[i]);
}

// Flushes first, so the result holds every byte written so far and later writes keep appending.
String TZRKStrXmlWriter::Data() {
    FlushBuf();
    return FData;
}

} // namespace zrk
