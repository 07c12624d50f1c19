// SPDX-License-Identifier: MIT
#include "images/ZRKBlockCodec.h"

#include <algorithm>
#include <cstring>

namespace zrk {

ZRK_CLASS_IMPL(EZRKContainerError, EStreamError, nullptr)

namespace {

// The first byte of every block selects its form; DecompressBlock rejects any other value.
constexpr Byte StoredBlock = 128;
constexpr Byte CodedBlock = 64;
// The distance has 12 bits and the copy length 4 bits plus MinCopy, hence 4095 and 3 + 15 = 18.
constexpr size_t MaxDistance = 4095;
constexpr size_t MinCopy = 3, MaxCopy = 18;
// Runs shorter than 16 bytes are coded as copies or literals; the encoder caps a run at 4095
// bytes, although the run item can express up to 65535 + 16.
constexpr size_t MinRun = 16, MaxEncodedRun = 4095;
constexpr int HashBits = 12;

[[noreturn]] void Bad(StringView format, std::initializer_list<FormatArg> args) {
    throw EZRKContainerError(format, args);
}

Cardinal ReadLE32(const Byte* p) noexcept {
    return Cardinal(p[0]) | Cardinal(p[1]) << 8 | Cardinal(p[2]) << 16 | Cardinal(p[3]) << 24;
}

void AppendLE32(std::string& s, Cardinal v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    s.append(b, 4);
}

// Keyed by the next three bytes; a multiplicative hash spreads text and pixel data alike.
inline unsigned Hash3(const Byte* p) noexcept {
    const Cardinal x = Cardinal(p[0]) | Cardinal(p[1]) << 8 | Cardinal(p[2]) << 16;
    // Keeps the top HashBits bits of the product, giving indices 0..4095 into the recent table.
    return (x * 2654435761u) >> (32 - HashBits);
}

} // namespace

std::string CompressBlock(std::string_view input) {
    const size_t n = input.size();
    if (n > BlockDecodeLimit)
        Bad(u"A compressed block holds at most %d bytes, not %d", {int(BlockDecodeLimit), n});
    const Byte* in = reinterpret_cast<const Byte*>(input.data());
    // Every group but the last has 16 items, each taking at least one input byte, so coding
    // never writes more than the data, one flag byte and a control word per 16 items.
    std::string out(1 + n + 2 * (n / 16 + 1), '\0');
    Byte* o = reinterpret_cast<Byte*>(out.data());
    o[0] = CodedBlock;
    size_t op = 1, ip = 0;
    // Holds, for each hash, the last input position that started an item; the initial value makes
    // the near test fail until the slot is filled.
    int recent[1 << HashBits];
    std::fill(std::begin(recent), std::end(recent), -int(MaxDistance) - 1);
    // The test op <= n ends coding once the output already exceeds the input, because the block
    // will then be stored.
    while (ip < n && op <= n) {
        // The control word's two bytes are reserved now and filled after the group, when its bits
        // are known.
        const size_t control = op;
        op += 2;
        unsigned bits = 0;
        int items = 0;
        for (; items < 16 && ip < n; ++items) {
            bits <<= 1;
            const Byte v = in[ip];
            const size_t runLimit = std::min(MaxEncodedRun, n - ip);
            size_t run = 1;
            while (run < runLimit && in[ip + run] == v) ++run;
            // A run item is four bytes whose first is 0, which reads as distance 0 and marks a
            // run; 20 bytes of 0x41 give extra 4 and the bytes 00 00 04 41.
            if (run >= MinRun) {
                bits |= 1;
                const size_t extra = run - MinRun;
                o[op] = 0, o[op + 1] = Byte(extra >> 8), o[op + 2] = Byte(extra), o[op + 3] = v;
                op += 4, ip += run;
                continue;
            }
            if (n - ip >= MinCopy) {
                // Only positions where an item starts are hashed, and bytes inside a copy or run
                // never enter the table. The slot always holds an earlier position, so d is at
                // least 1 and never meets the run marker.
                int& slot = recent[Hash3(in + ip)];
                const size_t candidate = size_t(slot);
                const bool near = slot >= 0 && ip - candidate <= MaxDistance;
                slot = int(ip);
                if (near && std::memcmp(in + candidate, in + ip, MinCopy) == 0) {
                    const size_t limit = std::min(MaxCopy, n - ip);
                    size_t len = MinCopy;
                    while (len < limit && in[candidate + len] == in[ip + len]) ++len;
                    const size_t d = ip - candidate;
                    bits |= 1;
                    // Example: distance 100 and length 5 give 06 42, since 100 >> 4 = 6 and (100 &
                    // 15) << 4 | 2 = 0x42.
                    o[op] = Byte(d >> 4), o[op + 1] = Byte((d & 15) << 4 | (len - MinCopy));
                    op += 2, ip += len;
                    continue;
                }
            }
            o[op++] = in[ip++];
        }
        // Left-aligns a short final group so item k is always bit 15 - k; three items with bits
        // 101 become 0xA000, which leaves the trailing bits clear as the decoder requires.
        bits <<= 16 - items;
        o[control] = Byte(bits >> 8), o[control + 1] = Byte(bits);
    }
    if (op > n) { // coding did not make it shorter
        out.assign(1, char(StoredBlock));
        out.append(input);
        return out;
    }
    out.resize(op);
    return out;
}

void DecompressBlock(std::string_view block, std::string& out) {
    const Byte* in = reinterpret_cast<const Byte*>(block.data());
    const size_t n = block.size();
    if (n == 0) Bad(u"Compressed block is empty", {});
    if (in[0] == StoredBlock) {
        if (n - 1 > BlockDecodeLimit)
            Bad(u"Stored block of %d bytes exceeds the block limit of %d", {n - 1, int(BlockDecodeLimit)});
        out.append(block.substr(1));
        return;
    }
    if (in[0] != CodedBlock) Bad(u"Compressed block has the unknown type %d", {int(in[0])});
    // No item yields more than a run: 4111 bytes from four.
    const size_t room = std::min(BlockDecodeLimit, (n / 4 + 1) * (MinRun + 0xFFF));
    // Output is sized to room up front and trimmed at the end; dst stays valid because out is not
    // resized in between. Bytes that earlier blocks appended before base are out of a copy's
    // reach.
    const size_t base = out.size();
    out.resize(base + room);
    Byte* dst = reinterpret_cast<Byte*>(out.data() + base);
    size_t o = 0, p = 1;
    while (p < n) {
        if (n - p < 2) Bad(u"Compressed block ends inside a control word at %d", {p});
        unsigned bits = unsigned(in[p]) << 8 | in[p + 1];
        p += 2;
        // Bits are read from the high end, and the mask keeps them to 16 so a group ends after 16
        // items.
        for (int item = 0; item < 16; ++item, bits = (bits << 1) & 0xFFFF) {
            // A block may end inside a group only when no remaining bit is set, which matches the
            // encoder's zero padding.
            if (p == n) {
                if (bits) Bad(u"Compressed block sets control bits beyond its last item", {});
                break;
            }
            if (!(bits & 0x8000)) {
                if (o == room)
                    Bad(u"Compressed block decodes to more than %d bytes", {int(BlockDecodeLimit)});
                dst[o++] = in[p++];
                continue;
            }
            if (n - p < 2) Bad(u"Compressed block ends inside a copy item at %d", {p});
            const size_t d = size_t(in[p]) << 4 | in[p + 1] >> 4;
            // Distance 0 marks a run item rather than a copy.
            if (d == 0) {
                if (n - p < 4) Bad(u"Compressed block ends inside a run item at %d", {p});
                const size_t len = (size_t(in[p + 1]) << 8 | in[p + 2]) + MinRun;
                if (len > room - o)
                    Bad(u"Run of %d bytes at %d overflows the block limit of %d",
                        {len, o, int(BlockDecodeLimit)});
                std::memset(dst + o, in[p + 3], len);
                o += len, p += 4;
                continue;
            }
            const size_t len = (in[p + 1] & 15u) + MinCopy;
            // d is checked against o, this block's output alone, so each block decodes
            // independently of the others.
            if (d > o) Bad(u"Copy distance %d at %d reaches before the start of the block", {d, o});
            if (len > room - o)
                Bad(u"Copy of %d bytes at %d overflows the block limit of %d",
                    {len, o, int(BlockDecodeLimit)});
            const Byte* src = dst + o - d;
            // memcpy is used only when source and destination do not overlap; with d 1 and len 5
            // the loop repeats the last byte five times.
            if (d >= len)
                std::memcpy(dst + o, src, len);
            else // byte by byte: an overlapping copy repeats what it has just written
                for (size_t k = 0; k < len; ++k) dst[o + k] = src[k];
            o += len, p += 2;
        }
    }
    out.resize(base + o);
}

std::string BlockCompress(std::string_view data) {
    std::string form(4, '\0');
    // Splits data into 32768-byte chunks, below BlockDecodeLimit so CompressBlock accepts each
    // one; empty data gives a form holding only a zero total.
    for (size_t pos = 0; pos < data.size(); pos += BlockEncodeChunk) {
        const std::string block = CompressBlock(data.substr(pos, BlockEncodeChunk));
        AppendLE32(form, Cardinal(block.size()));
        form += block;
        if (form.size() - 4 > 0xFFFFFFFFu) Bad(u"Data too large for one compressed form", {});
    }
    // The placeholder total is patched little-endian once every block has been appended.
    const Cardinal total = Cardinal(form.size() - 4);
    for (int i = 0; i < 4; ++i) form[size_t(i)] = char(total >> (8 * i));
    return form;
}

void BlockCompress(std::string_view data, TStream& out) {
    out.WriteBytes(BlockCompress(data));
}

std::string BlockDecompress(std::string_view form, size_t maxDecoded) {
    const Byte* p = reinterpret_cast<const Byte*>(form.data());
    if (form.size() < 4) Bad(u"Compressed data ends before its total", {});
    const Cardinal total = ReadLE32(p);
    if (total > form.size() - 4)
        Bad(u"Compressed data claims %d bytes but only %d remain", {total, form.size() - 4});
    std::string out;
    size_t pos = 4;
    // Bytes past the total are never read, and the blocks must fill exactly total bytes.
    const size_t end = 4 + size_t(total);
    while (pos < end) {
        if (end - pos < 4) Bad(u"Compressed data ends inside a block length at %d", {pos});
        const Cardinal len = ReadLE32(p + pos);
        pos += 4;
        if (len > end - pos)
            Bad(u"Compressed block of %d bytes at %d runs past the %d bytes that remain",
                {len, pos, end - pos});
        DecompressBlock(form.substr(pos, len), out);
        pos += len;
        // Checked after each block, so the output can pass maxDecoded by at most one block before
        // this raises.
        if (out.size() > maxDecoded)
            Bad(u"Compressed data decodes to more than the %d bytes allowed", {maxDecoded});
    }
    return out;
}

std::string BlockDecompress(TStream& in, size_t maxDecoded) {
    // The remaining length is checked before reading, so a false total raises instead of reading
    // short; the stream is left just after the form.
    const Int64 remaining = in.Remaining();
    if (remaining < 4) Bad(u"Compressed data ends before its total", {});
    Byte head[4];
    in.ReadBuffer(head, 4);
    const Cardinal total = ReadLE32(head);
    if (Int64(total) > remaining - 4)
        Bad(u"Compressed data claims %d bytes but only %d remain", {total, remaining - 4});
    std::string form(4 + size_t(total), '\0');
    std::memcpy(form.data(), head, 4);
    in.ReadBuffer(form.data() + 4, total);
    return BlockDecompress(form, maxDecoded);
}

} // namespace zrk
