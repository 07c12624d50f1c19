// SPDX-License-Identifier: MIT
// The UTF-16 format routine: Format(u"List index out of bounds (%d)", {i}).
#pragma once

#include "platform/core/Types.h"

#include <initializer_list>

namespace zrk {

struct FormatArg {
    enum class Kind { Int, UInt, Float, Str, Ptr, Char } kind;
    Int64 i = 0;
    UInt64 u = 0;
    long double f = 0;
    StringView s;
    const void* p = nullptr;
    String owned; // keeps converted text alive

    FormatArg(int v) : kind(Kind::Int), i(v) {}
    FormatArg(long v) : kind(Kind::Int), i(v) {}
    FormatArg(long long v) : kind(Kind::Int), i(v) {}
    FormatArg(unsigned v) : kind(Kind::UInt), u(v) {}
    FormatArg(unsigned long v) : kind(Kind::UInt), u(v) {}
    FormatArg(unsigned long long v) : kind(Kind::UInt), u(v) {}
    FormatArg(double v) : kind(Kind::Float), f(v) {}
    FormatArg(long double v) : kind(Kind::Float), f(v) {}
    FormatArg(char16_t c) : kind(Kind::Char), u(c) {}
    FormatArg(const char16_t* v) : kind(Kind::Str), s(v ? v : u"") {}
    FormatArg(StringView v) : kind(Kind::Str), s(v) {}
    FormatArg(const String& v) : kind(Kind::Str), s(v) {}
    FormatArg(const void* v) : kind(Kind::Ptr), p(v) {}
    FormatArg(std::nullptr_t) : kind(Kind::Ptr) {}
};

// Directives: %[index:][-][width][.prec]type with types d u x X s c p f e g n m and %%.
// %d with a precision pads with zeros after the sign (%.5d); %x is upper-case hex;
// %p prints the pointer in upper-case hex at pointer width.  Floats use the global
// decimal separator.  A bad directive or a missing or mismatched argument raises
// EConvertError "Format '%s' invalid or incompatible with argument".
String Format(StringView fmt, std::initializer_list<FormatArg> args);

} // namespace zrk
