// SPDX-License-Identifier: MIT
// The block compression of container files, an LZRW-style coder.
//
// Compressed form: a 32-bit little-endian total (the sum over the blocks of 4 + the block's
// length), then the blocks, each a 32-bit length L and L bytes.  A block decodes on its own to
// at most BlockDecodeLimit bytes.  Its first byte is 128 (stored: the other L - 1 bytes are the
// data) or 64 (coded: groups of a 16-bit control word, high byte first, and up to 16 items; a
// clear bit is a literal byte, a set bit a two-byte copy b0 b1 with distance b0 * 16 + (b1 >> 4)
// and length (b1 & 15) + 3, or, when that distance is 0, a four-byte run 0 h l v of the byte v
// repeated h * 256 + l + 16 times).
//
// Decoding trusts nothing: lengths, distances and run lengths are checked against what remains
// and against the limits; a malformed form raises EZRKContainerError and nothing is read or
// written out of bounds.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"

#include <string>
#include <string_view>

namespace zrk {

// Malformed container data (files, records, compressed blocks).
ZRK_EXCEPTION(EZRKContainerError, EStreamError)

inline constexpr size_t BlockDecodeLimit = 32781; // most bytes one block may decode to
inline constexpr size_t BlockEncodeChunk = 32768; // input bytes the encoder puts in one block

// One block of at most BlockDecodeLimit input bytes: coded, or stored when coding would not
// make it shorter.
std::string CompressBlock(std::string_view input);
// Appends the bytes one block decodes to.
void DecompressBlock(std::string_view block, std::string& out);

// The whole compressed form of data.
std::string BlockCompress(std::string_view data);
void BlockCompress(std::string_view data, TStream& out);
// Reads one compressed form from the stream's position; a form that decodes to more than
// maxDecoded bytes raises before it is decoded further.
std::string BlockDecompress(TStream& in, size_t maxDecoded);
std::string BlockDecompress(std::string_view form, size_t maxDecoded);

} // namespace zrk
