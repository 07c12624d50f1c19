// SPDX-License-Identifier: MIT
#include "platform/core/Format.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Unicode.h"

#include <cstdio>
#include <vector>

namespace zrk {

namespace {
// Every parse or type error ends here, so the message quotes the whole format string rather than
// only the directive that failed.
[[noreturn]] void BadFormat(StringView fmt) {
    throw EConvertError(u"Format '" + String(fmt) + u"' invalid or incompatible with argument");
}

// Builds the text of v in the given base, most significant digit first, with digits above 9 as
// upper-case letters, so 255 in base 16 gives "FF". The 24-unit buffer holds the 20 decimal digits
// of the largest 64-bit value.
String Digits(UInt64 v, unsigned base) {
    if (v == 0) return u"0";
    char16_t buf[24];
    int n = 0;
    while (v) {
        unsigned d = unsigned(v % base);
        buf[n++] = char16_t(d < 10 ? u'0' + d : u'A' + d - 10);
        v /= base;
    }
    String r;
    while (n) r += buf[--n];
    return r;
}
} // namespace

String Format(StringView fmt, std::initializer_list<FormatArg> argList) {
    // Pointers to the initializer_list elements give random access, so an explicit index or a
    // consumed "*" can pick any argument by position.
    std::vector<const FormatArg*> args;
    for (const auto& a : argList) args.push_back(&a);
    String out;
    size_t next = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        char16_t c = fmt[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        // A lone '%' at the end of the format raises, while "%%" emits one percent sign.
        if (++i >= fmt.size()) BadFormat(fmt);
        if (fmt[i] == u'%') {
            out += u'%';
            continue;
        }
        // [index:]
        auto readNum = [&](int& v) {
            bool any = false;
            v = 0;
            // A '*' takes its value from the next argument, which must be an Int, and counts as a
            // number read. Digits accumulate in decimal, and any value above 100000 raises.
            if (i < fmt.size() && fmt[i] == u'*') {
                if (next >= args.size() || args[next]->kind != FormatArg::Kind::Int) BadFormat(fmt);
                v = int(args[next++]->i);
                ++i;
                return true;
            }
            while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9') {
                v = v * 10 + (fmt[i++] - u'0');
                if (v > 100000) BadFormat(fmt);
                any = true;
            }
            return any;
        };
        size_t save = i;
        int num = 0;
        // An "index:" prefix moves the argument cursor, so "%1:s %0:s" swaps two arguments and
        // later unindexed directives continue after the chosen one. Without the colon the scan
        // returns to save, and the same digits are read again as the width, as in "%5d".
        if (readNum(num) && i < fmt.size() && fmt[i] == u':') {
            next = size_t(num);
            ++i;
        } else {
            i = save;
        }
        bool left = false;
        if (i < fmt.size() && fmt[i] == u'-') left = true, ++i;
        int width = 0, prec = -1;
        readNum(width);
        if (i < fmt.size() && fmt[i] == u'.') {
            ++i;
            int p = 0;
            readNum(p);
            prec = p;
        }
        if (i >= fmt.size() || next >= args.size()) BadFormat(fmt);
        const FormatArg& a = *args[next++];
        // Lowering makes "%X" and "%x", or "%D" and "%d", the same directive.
        char16_t t = AsciiLower(fmt[i]);
        String s;
        using K = FormatArg::Kind;
        switch (t) {
        case u'd': {
            if (a.kind != K::Int && a.kind != K::UInt) BadFormat(fmt);
            bool neg = a.kind == K::Int && a.i < 0;
            // Negating in unsigned arithmetic keeps INT64_MIN representable: for -5, 0 -
            // UInt64(-5) wraps to 5.
            UInt64 mag = a.kind == K::UInt ? a.u : (neg ? UInt64(0) - UInt64(a.i) : UInt64(a.i));
            s = Digits(mag, 10);
            // Zero padding is added before the sign is prepended, so -42 with "%.5d" becomes
            // "-00042".
            if (prec > 0 && int(s.size()) < prec) s.insert(0, size_t(prec) - s.size(), u'0');
            if (neg) s.insert(0, 1, u'-');
            break;
        }
        case u'u': {
            if (a.kind != K::Int && a.kind != K::UInt) BadFormat(fmt);
            // An Int between INT32_MIN and UINT32_MAX prints as a 32-bit unsigned value, so -1
            // gives 4294967295. Outside that range the 64-bit value is used.
            UInt64 v = a.kind == K::UInt ? a.u : UInt64(uint32_t(a.i));
            if (a.kind == K::Int && (a.i < INT32_MIN || a.i > UINT32_MAX)) v = UInt64(a.i);
            s = Digits(v, 10);
            if (prec > 0 && int(s.size()) < prec) s.insert(0, size_t(prec) - s.size(), u'0');
            break;
        }
        case u'x': {
            if (a.kind != K::Int && a.kind != K::UInt) BadFormat(fmt);
            // Negative Ints within 32-bit range print as 32-bit two's complement, so -1 gives
            // "FFFFFFFF". Smaller values print all 64 bits.
            UInt64 v =
                a.kind == K::UInt ? a.u : (a.i < 0 && a.i >= INT32_MIN ? UInt64(uint32_t(a.i)) : UInt64(a.i));
            s = Digits(v, 16);
            if (prec > 0 && int(s.size()) < prec) s.insert(0, size_t(prec) - s.size(), u'0');
            break;
        }
        case u'p': {
            if (a.kind != K::Ptr) BadFormat(fmt);
            s = Digits(UInt64(reinterpret_cast<NativeUInt>(a.p)), 16);
            // Pads to two hex digits per pointer byte, so 0x1A on a 64-bit build prints
            // "000000000000001A".
            s.insert(0, sizeof(void*) * 2 - s.size(), u'0');
            break;
        }
        case u's':
            if (a.kind == K::Str)
                s = String(a.s);
            else if (a.kind == K::Char)
                s = String(1, char16_t(a.u));
            else
                BadFormat(fmt);
            // For strings the precision is a maximum length: "%.3s" of "abcdef" gives "abc".
            if (prec >= 0 && size_t(prec) < s.size()) s.resize(size_t(prec));
            break;
        case u'c':
            if (a.kind != K::Char) BadFormat(fmt);
            s = String(1, char16_t(a.u));
            break;
        case u'f':
        case u'e':
        case u'g':
        case u'n':
        case u'm': {
            long double v;
            if (a.kind == K::Float)
                v = a.f;
            else if (a.kind == K::Int)
                v = (long double)a.i;
            else if (a.kind == K::UInt)
                v = (long double)a.u;
            else
                BadFormat(fmt);
            TFloatFormat ff = t == u'f'   ? TFloatFormat::ffFixed
                              : t == u'e' ? TFloatFormat::ffExponent
                              : t == u'g' ? TFloatFormat::ffGeneral
                              : t == u'n' ? TFloatFormat::ffNumber
                                          : TFloatFormat::ffCurrency;
            int p = prec;
            // The third argument to FloatToStrF is 15 by default for %g and %e and fixed at 18 for
            // the others. The fourth is 0 for %g and 3 for %e. For %m it is the precision or the
            // live CurrencyDecimals, and for %f and %n the precision or 2.
            if (t == u'g')
                s = FloatToStrF(v, ff, p < 0 ? 15 : p, 0);
            else if (t == u'e')
                s = FloatToStrF(v, ff, p < 0 ? 15 : p, 3);
            else if (t == u'm')
                s = FloatToStrF(v, ff, 18, p < 0 ? FormatSettings().CurrencyDecimals : p);
            else
                s = FloatToStrF(v, ff, 18, p < 0 ? 2 : p);
            break;
        }
        default:
            BadFormat(fmt);
        }
        // Width is a minimum and never truncates. Spaces go on the right with '-' and on the left
        // otherwise, so "%-4d" of 7 gives "7   ".
        if (int(s.size()) < width) {
            if (left)
                s.append(size_t(width) - s.size(), u' ');
            else
                s.insert(0, size_t(width) - s.size(), u' ');
        }
        out += s;
    }
    return out;
}

} // namespace zrk
