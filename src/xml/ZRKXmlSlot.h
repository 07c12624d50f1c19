// SPDX-License-Identifier: MIT
// The value of an attribute, an element or a text node.  Parsed text stays a slice of the
// document's arena (a string of the type parsing produces) until something asks for a
// variant; any other value is a variant of its own.  Copying a slice makes an own copy, so a
// copy never depends on another node's arena.
#pragma once

#include "xml/ZRKXmlValue.h"

#include <cstdint>
#include <cstring>

namespace zrk {

class TZRKXmlSlot {
public:
    TZRKXmlSlot() noexcept = default;
    explicit TZRKXmlSlot(TVariant v) { Assign(std::move(v)); }
    TZRKXmlSlot(const TZRKXmlSlot& o);
    TZRKXmlSlot(TZRKXmlSlot&& o) noexcept : FBits(o.FBits) {
        std::memcpy(FPtr, o.FPtr, sizeof FPtr);
        o.FBits = 0;
    }
    TZRKXmlSlot& operator=(const TZRKXmlSlot& o);
    TZRKXmlSlot& operator=(TZRKXmlSlot&& o) noexcept {
        if (this != &o) {
            if (Kind() == kVariant) delete Var();
            std::memcpy(FPtr, o.FPtr, sizeof FPtr);
            FBits = o.FBits;
            o.FBits = 0;
        }
        return *this;
    }
    ~TZRKXmlSlot() {
        if (Kind() == kVariant) delete Var();
    }

    // Text that lives as long as the owner of this slot (its arena).
    // type: the string type the slice reports (258 from text, 8 from the binary form).
    static TZRKXmlSlot Slice(const char16_t* text, size_t count, TVarType type = varUString) {
        if (count > kLenMask) [[unlikely]]
            SliceTooLong();
        TZRKXmlSlot s;
        std::memcpy(s.FPtr, &text, sizeof FPtr);
        s.FBits = std::uint32_t(count) | (type == varOleStr ? kOleSlice : kSlice) << kKindShift;
        return s;
    }
    void Assign(TVariant v);
    void Clear() noexcept;

    TVarType VarType() const noexcept {
        switch (Kind()) {
        case kSlice:
            return varUString;
        case kOleSlice:
            return varOleStr;
        case kVariant:
            return Var()->VarType();
        default:
            return varEmpty;
        }
    }
    bool IsEmpty() const noexcept { return VarType() == varEmpty; }
    bool IsNull() const noexcept { return VarType() == varNull; }
    bool IsString() const noexcept { return IsSlice() || (Kind() == kVariant && Var()->IsString()); }
    bool IsNumeric() const noexcept { return Kind() == kVariant && Var()->IsNumeric(); }
    bool IsSlice() const noexcept { return Kind() == kSlice || Kind() == kOleSlice; }
    // Whether the slot owns storage of its own (a variant), which its destructor frees.
    bool Owns() const noexcept { return Kind() == kVariant; }
    // The slice's text (empty for other kinds).
    StringView SliceView() const noexcept {
        return IsSlice() ? StringView(Text(), FBits & kLenMask) : StringView();
    }
    // The variant of a variant slot; nullptr for other kinds.
    const TVariant* VariantPtr() const noexcept { return Kind() == kVariant ? Var() : nullptr; }

    TVariant Variant() const;
    String ToString() const;
    bool ToBool() const { return Variant().ToBool(); }
    int ToInt() const { return Variant().ToInt(); }
    double ToDouble() const { return Variant().ToDouble(); }
    TDateTime ToDateTime() const { return Variant().ToDateTime(); }

private:
    // Twelve bytes aligned to four, so that a name ID and a slot make a 16-byte attribute:
    // the pointer is kept as bytes, the length and the kind share one word.
    static constexpr std::uint32_t kEmpty = 0, kSlice = 1, kOleSlice = 2, kVariant = 3;
    static constexpr int kKindShift = 30;
    static constexpr std::uint32_t kLenMask = (1u << kKindShift) - 1;

    [[noreturn]] static void SliceTooLong();

    std::uint32_t Kind() const noexcept { return FBits >> kKindShift; }
    const char16_t* Text() const noexcept {
        const char16_t* p;
        std::memcpy(&p, FPtr, sizeof p);
        return p;
    }
    TVariant* Var() const noexcept {
        TVariant* p;
        std::memcpy(&p, FPtr, sizeof p);
        return p;
    }
    void SetVar(TVariant* v) noexcept { std::memcpy(FPtr, &v, sizeof v); }

    unsigned char FPtr[sizeof(void*)] = {};
    std::uint32_t FBits = 0;
};

// The writer's text form of a slot (see XmlValueText of a variant).
String XmlValueText(const TZRKXmlSlot& v);

} // namespace zrk
