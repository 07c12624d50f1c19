// SPDX-License-Identifier: MIT
// The value of an attribute, an element or a text node.  Parsed text stays a slice of the
// document's arena (a string of the type parsing produces) until something asks for a
// variant; any other value is a variant of its own.  Copying a slice makes an own copy, so a
// copy never depends on another node's arena.
#pragma once

#include "xml/ZRKXmlValue.h"

#include <cstdint>

namespace zrk {

class TZRKXmlSlot {
public:
    TZRKXmlSlot() noexcept = default;
    explicit TZRKXmlSlot(TVariant v) { Assign(std::move(v)); }
    TZRKXmlSlot(const TZRKXmlSlot& o);
    TZRKXmlSlot(TZRKXmlSlot&& o) noexcept : FText(o.FText), FLen(o.FLen), FKind(o.FKind), FOle(o.FOle) {
        o.FKind = kEmpty;
    }
    TZRKXmlSlot& operator=(const TZRKXmlSlot& o);
    TZRKXmlSlot& operator=(TZRKXmlSlot&& o) noexcept {
        if (this != &o) {
            if (FKind == kVariant) delete FVar;
            FText = o.FText, FLen = o.FLen, FKind = o.FKind, FOle = o.FOle;
            o.FKind = kEmpty;
        }
        return *this;
    }
    ~TZRKXmlSlot() {
        if (FKind == kVariant) delete FVar;
    }

    // Text that lives as long as the owner of this slot (its arena).
    // type: the string type the slice reports (258 from text, 8 from the binary form).
    static TZRKXmlSlot Slice(const char16_t* text, size_t count, TVarType type = varUString) noexcept {
        TZRKXmlSlot s;
        s.FText = text;
        s.FLen = std::uint32_t(count);
        s.FKind = kSlice;
        s.FOle = type == varOleStr;
        return s;
    }
    void Assign(TVariant v);
    void Clear() noexcept;

    TVarType VarType() const noexcept {
        return FKind == kSlice     ? (FOle ? varOleStr : varUString)
               : FKind == kVariant ? FVar->VarType()
                                   : varEmpty;
    }
    bool IsEmpty() const noexcept { return VarType() == varEmpty; }
    bool IsNull() const noexcept { return VarType() == varNull; }
    bool IsString() const noexcept { return FKind == kSlice || (FKind == kVariant && FVar->IsString()); }
    bool IsNumeric() const noexcept { return FKind == kVariant && FVar->IsNumeric(); }
    bool IsSlice() const noexcept { return FKind == kSlice; }
    // The slice's text (empty for other kinds).
    StringView SliceView() const noexcept { return FKind == kSlice ? StringView(FText, FLen) : StringView(); }
    // The variant of a variant slot; nullptr for other kinds.
    const TVariant* VariantPtr() const noexcept { return FKind == kVariant ? FVar : nullptr; }

    TVariant Variant() const;
    String ToString() const;
    bool ToBool() const { return Variant().ToBool(); }
    int ToInt() const { return Variant().ToInt(); }
    double ToDouble() const { return Variant().ToDouble(); }
    TDateTime ToDateTime() const { return Variant().ToDateTime(); }

private:
    enum : std::uint8_t { kEmpty, kSlice, kVariant };
    union {
        const char16_t* FText;
        TVariant* FVar;
    };
    std::uint32_t FLen = 0;
    std::uint8_t FKind = kEmpty;
    bool FOle = false;
};

// The writer's text form of a slot (see XmlValueText of a variant).
String XmlValueText(const TZRKXmlSlot& v);
// Appends the slot's text form escaped for XML.
void XmlAppendSlotEscaped(String& out, const TZRKXmlSlot& v);

} // namespace zrk
