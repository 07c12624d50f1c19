// SPDX-License-Identifier: MIT
#include "platform/core/Encoding.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

namespace zrk {

// Code page 0 is stored unresolved, so Name() looks up AnsiCodePage() on every call.
const TEncoding& TEncoding::ANSI() {
    static const TEncoding e(0);
    return e;
}

const TEncoding& TEncoding::UTF8() {
    static const TEncoding e(CP_UTF8);
    return e;
}

const TEncoding& TEncoding::Unicode() {
    static const TEncoding e(CP_UTF16LE);
    return e;
}

const TEncoding* TEncoding::FromCodePage(int cp) {
    // Each object lives in a function-local static, so the returned pointers stay valid for the
    // whole program; cp - 1250 maps 1250..1258 onto the array.
    static const TEncoding pages[] = {TEncoding(1250), TEncoding(1251), TEncoding(1252),
                                      TEncoding(1253), TEncoding(1254), TEncoding(1255),
                                      TEncoding(1256), TEncoding(1257), TEncoding(1258)};
    static const TEncoding latin1(CP_LATIN1);
    if (cp == CP_UTF8) return &UTF8();
    if (cp == CP_UTF16LE) return &Unicode();
    if (cp == CP_LATIN1) return &latin1;
    if (cp >= 1250 && cp <= 1258) return &pages[cp - 1250];
    return nullptr;
}

String TEncoding::Name() const {
    if (FCodePage == CP_UTF16LE) return u"UTF-16LE";
    // Only UTF-16LE has a fixed name; every other page, including 0 resolved to the current ANSI
    // page, goes through CodePageName.
    return CodePageName(FCodePage == 0 ? AnsiCodePage() : FCodePage);
}

std::string_view TEncoding::Preamble() const noexcept {
    if (FCodePage == CP_UTF8) return "\xEF\xBB\xBF";
    if (FCodePage == CP_UTF16LE) return "\xFF\xFE";
    return {};
}

std::string TEncoding::GetBytes(StringView s) const {
    if (FCodePage == CP_UTF8) return StringToUtf8(s);
    if (FCodePage == CP_UTF16LE) return StringToUtf16LE(s);
    return StringToAnsi(s, FCodePage);
}

String TEncoding::GetString(std::string_view bytes) const {
    if (FCodePage == CP_UTF8) return Utf8ToString(bytes);
    if (FCodePage == CP_UTF16LE) return Utf16LEToString(bytes.data(), bytes.size());
    return AnsiToString(bytes, FCodePage);
}

const TEncoding* TEncoding::DetectMark(std::string_view bytes, size_t& markLength) {
    // Zeroed first so every nullptr return reports a length of 0.
    markLength = 0;
    size_t len = 0;
    switch (DetectBom(bytes.data(), bytes.size(), len)) {
    case TBomKind::None:
        return nullptr;
    case TBomKind::Utf8:
        markLength = len;
        return &UTF8();
    case TBomKind::Utf16LE:
        markLength = len;
        return &Unicode();
    case TBomKind::Utf7:
        // A real UTF-7 mark is "+/v" and one of 8 9 + /; other text may well start "+/v".
        if (bytes.size() < 4 || std::string_view("89+/").find(bytes[3]) == std::string_view::npos)
            return nullptr;
        // A genuine UTF-7 mark falls through to the same error as the other kinds this code does
        // not read.
        [[fallthrough]];
    default:
        throw EReadError(u"Unsupported text encoding");
    }
}

} // namespace zrk
