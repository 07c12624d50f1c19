// SPDX-License-Identifier: MIT
// A small set of enumeration values (ordinals 0..63), stored as a bit mask.  Published set
// properties travel as that mask through the type information.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace zrk {

// Holds a set of enumeration values as one 64-bit mask, where bit n means the value with ordinal n
// is present. FromMask and Mask convert to and from the raw mask. The operators give union (+),
// difference (-), intersection (*) and equality. Bit maps any ordinal of 64 or more to zero, so
// Include then adds nothing, Contains reports false and Exclude leaves the set unchanged. For
// example, {value with ordinal 3} has mask 8.
template <class E> class TSet {
public:
    constexpr TSet() noexcept = default;
    constexpr TSet(std::initializer_list<E> items) noexcept {
        for (E e : items) FBits |= Bit(e);
    }
    static constexpr TSet FromMask(std::uint64_t mask) noexcept {
        TSet s;
        s.FBits = mask;
        return s;
    }
    constexpr std::uint64_t Mask() const noexcept { return FBits; }

    constexpr bool Contains(E e) const noexcept { return (FBits & Bit(e)) != 0; }
    constexpr bool Empty() const noexcept { return FBits == 0; }
    constexpr TSet& Include(E e) noexcept {
        FBits |= Bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) noexcept {
        FBits &= ~Bit(e);
        return *this;
    }
    friend constexpr TSet operator+(TSet a, TSet b) noexcept { return FromMask(a.FBits | b.FBits); }
    friend constexpr TSet operator-(TSet a, TSet b) noexcept { return FromMask(a.FBits & ~b.FBits); }
    friend constexpr TSet operator*(TSet a, TSet b) noexcept { return FromMask(a.FBits & b.FBits); }
    friend constexpr bool operator==(TSet a, TSet b) noexcept { return a.FBits == b.FBits; }

private:
    static constexpr std::uint64_t Bit(E e) noexcept {
        auto v = static_cast<unsigned>(e);
        return v < 64 ? (std::uint64_t(1) << v) : 0;
    }
    std::uint64_t FBits = 0;
};

} // namespace zrk
