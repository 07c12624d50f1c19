// SPDX-License-Identifier: MIT
// Text encodings for byte streams: the ANSI code page (read at each call), fixed 8-bit
// pages, UTF-8 and UTF-16LE.  Each has a byte-order mark ("preamble"); 8-bit pages have none.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

class TEncoding {
public:
    static const TEncoding& ANSI();    // the process ANSI code page at the time of use
    static const TEncoding& UTF8();    // mark EF BB BF
    static const TEncoding& Unicode(); // UTF-16LE, mark FF FE
    // A fixed page (1250..1258, 28591), UTF-8 (65001) or UTF-16LE (1200); nullptr if unknown.
    static const TEncoding* FromCodePage(int codePage);

    // 0 means the live ANSI page.
    int CodePage() const noexcept { return FCodePage; }
    String Name() const;
    std::string_view Preamble() const noexcept;
    // Encoding never fails: units a page cannot hold become '?'.  Decoding never fails:
    // bad UTF-8 becomes U+FFFD, an odd last UTF-16 byte is dropped.
    std::string GetBytes(StringView s) const;
    String GetString(std::string_view bytes) const;

    // Looks for a byte-order mark.  Returns UTF8()/Unicode() with the mark's length, or
    // nullptr with length 0 when there is none.  Marks of encodings we do not read (UTF-16BE,
    // UTF-32, UTF-7) raise EReadError "Unsupported text encoding".
    static const TEncoding* DetectMark(std::string_view bytes, size_t& markLength);

    explicit constexpr TEncoding(int codePage) noexcept : FCodePage(codePage) {}

private:
    int FCodePage;
};

constexpr int CP_UTF16LE = 1200;

} // namespace zrk
