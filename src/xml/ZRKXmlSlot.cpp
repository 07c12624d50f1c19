// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlSlot.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

namespace zrk {

void TZRKXmlSlot::SliceTooLong() {
    throw Exception(U("XML value is too long"));
}

// Copying through Variant() turns a slice into an own variant holding the text, so the copy never
// points into the source's arena.
TZRKXmlSlot::TZRKXmlSlot(const TZRKXmlSlot& o) {
    if (o.Kind() != kEmpty) Assign(o.Variant());
}

TZRKXmlSlot& TZRKXmlSlot::operator=(const TZRKXmlSlot& o) {
    if (this != &o) {
        if (o.Kind() == kEmpty)
            Clear();
        else
            Assign(o.Variant());
    }
    return *this;
}

// An empty variant leaves the slot empty. An existing variant is overwritten in place; a slice or
// empty slot gets a new heap variant.
void TZRKXmlSlot::Assign(TVariant v) {
    if (v.IsEmpty()) {
        Clear();
        return;
    }
    if (Kind() == kVariant) {
        *Var() = std::move(v);
        return;
    }
    SetVar(new TVariant(std::move(v)));
    FBits = kVariant << kKindShift;
}

// Only the variant kind is heap storage; slice text belongs to the arena, so dropping the bits is
// enough.
void TZRKXmlSlot::Clear() noexcept {
    if (Kind() == kVariant) delete Var();
    FBits = 0;
}

TVariant TZRKXmlSlot::Variant() const {
    switch (Kind()) {
    case kSlice:
    case kOleSlice:
        // The slice text becomes a string variant of the type the slice reports.
        return TVariant::FromString(VarType(), String(SliceView()));
    case kVariant:
        return *Var();
    default:
        return TVariant();
    }
}

String TZRKXmlSlot::ToString() const {
    switch (Kind()) {
    case kSlice:
    case kOleSlice:
        return String(SliceView());
    case kVariant:
        return Var()->ToString();
    default:
        return String();
    }
}

// A slice yields its text directly; an empty slot yields an empty string.
String XmlValueText(const TZRKXmlSlot& v) {
    if (v.IsSlice()) return String(v.SliceView());
    const TVariant* var = v.VariantPtr();
    return var ? XmlValueText(*var) : String();
}

} // namespace zrk
