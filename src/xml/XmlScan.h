// SPDX-License-Identifier: MIT
// Scans over runs of UTF-16 units and bytes, sixteen bytes at a time where the processor
// allows; the parser's and the decoder's inner loops.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrk {

// ASCII characters that may continue (bit 1) or start (bit 2) an XML name.
struct TXmlAsciiNameTable {
    std::uint8_t Bits[128];
    constexpr TXmlAsciiNameTable() : Bits{} {
        for (int c = 0; c < 128; ++c) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool start = letter || c == '_' || c == ':';
            const bool more = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
            Bits[c] = std::uint8_t((more ? 1 : 0) | (start ? 2 : 0));
        }
    }
};
inline constexpr TXmlAsciiNameTable kXmlAsciiName{};

inline bool IsAsciiNameChar(char16_t c) noexcept {
    return c < 128 && (kXmlAsciiName.Bits[c] & 1);
}
inline bool IsAsciiNameStart(char16_t c) noexcept {
    return c < 128 && (kXmlAsciiName.Bits[c] & 2);
}

// The first of a or b in [p, end), or end.
inline const char16_t* XmlFind2(const char16_t* p, const char16_t* end, char16_t a, char16_t b) noexcept {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b));
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)));
        if (m) return p + (__builtin_ctz(unsigned(m)) >> 1);
        p += 8;
    }
#endif
    while (p < end && *p != a && *p != b) ++p;
    return p;
}

// The first of a, b or c in [p, end), or end.
inline const char16_t* XmlFind3(const char16_t* p, const char16_t* end, char16_t a, char16_t b,
                                char16_t c) noexcept {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b)), vc = _mm_set1_epi16(short(c));
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                                         _mm_cmpeq_epi16(v, vc));
        const int m = _mm_movemask_epi8(hit);
        if (m) return p + (__builtin_ctz(unsigned(m)) >> 1);
        p += 8;
    }
#endif
    while (p < end && *p != a && *p != b && *p != c) ++p;
    return p;
}

// The first of a, b, c or d in [p, end), or end.
inline const char16_t* XmlFind4(const char16_t* p, const char16_t* end, char16_t a, char16_t b, char16_t c,
                                char16_t d) noexcept {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b));
    const __m128i vc = _mm_set1_epi16(short(c)), vd = _mm_set1_epi16(short(d));
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                                         _mm_or_si128(_mm_cmpeq_epi16(v, vc), _mm_cmpeq_epi16(v, vd)));
        const int m = _mm_movemask_epi8(hit);
        if (m) return p + (__builtin_ctz(unsigned(m)) >> 1);
        p += 8;
    }
#endif
    while (p < end && *p != a && *p != b && *p != c && *p != d) ++p;
    return p;
}

// Narrows the ASCII units at the start of s (at most n) into d; returns how many there were.
// d must have room for n bytes.
inline size_t XmlNarrowAscii(const char16_t* s, size_t n, char* d) noexcept {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    while (i + 8 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())) != 0xFFFF) break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(v, v));
        i += 8;
    }
#endif
    while (i < n && s[i] < 0x80) {
        d[i] = char(s[i]);
        ++i;
    }
    return i;
}

// Widens the ASCII bytes at the start of s (at most n) into d; returns how many there were.
// d must have room for n units.
inline size_t XmlWidenAscii(const unsigned char* s, size_t n, char16_t* d) noexcept {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), _mm_unpackhi_epi8(v, zero));
        const int m = _mm_movemask_epi8(v);
        if (m) return i + size_t(__builtin_ctz(unsigned(m)));
        i += 16;
    }
#endif
    while (i < n && s[i] < 0x80) {
        d[i] = char16_t(s[i]);
        ++i;
    }
    return i;
}

// How many ASCII bytes s starts with (at most n).
inline size_t XmlAsciiPrefix(const unsigned char* s, size_t n) noexcept {
    size_t i = 0;
#if defined(__SSE2__)
    while (i + 16 <= n) {
        const int m = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        if (m) return i + size_t(__builtin_ctz(unsigned(m)));
        i += 16;
    }
#endif
    while (i < n && s[i] < 0x80) ++i;
    return i;
}

} // namespace zrk
