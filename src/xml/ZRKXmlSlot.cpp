// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlSlot.h"

#include "xml/XmlWriter.h"

namespace zrk {

TZRKXmlSlot::TZRKXmlSlot(const TZRKXmlSlot& o) {
    if (o.FKind != kEmpty) Assign(o.Variant());
}

TZRKXmlSlot& TZRKXmlSlot::operator=(const TZRKXmlSlot& o) {
    if (this != &o) {
        if (o.FKind == kEmpty)
            Clear();
        else
            Assign(o.Variant());
    }
    return *this;
}

void TZRKXmlSlot::Assign(TVariant v) {
    if (v.IsEmpty()) {
        Clear();
        return;
    }
    if (FKind == kVariant) {
        *FVar = std::move(v);
        return;
    }
    FVar = new TVariant(std::move(v));
    FKind = kVariant;
}

void TZRKXmlSlot::Clear() noexcept {
    if (FKind == kVariant) delete FVar;
    FKind = kEmpty;
    FLen = 0;
}

TVariant TZRKXmlSlot::Variant() const {
    switch (FKind) {
    case kSlice:
        return TVariant::FromString(FOle ? varOleStr : varUString, String(FText, FLen));
    case kVariant:
        return *FVar;
    default:
        return TVariant();
    }
}

String TZRKXmlSlot::ToString() const {
    switch (FKind) {
    case kSlice:
        return String(FText, FLen);
    case kVariant:
        return FVar->ToString();
    default:
        return String();
    }
}

String XmlValueText(const TZRKXmlSlot& v) {
    if (v.IsSlice()) return String(v.SliceView());
    const TVariant* var = v.VariantPtr();
    return var ? XmlValueText(*var) : String();
}

void XmlAppendSlotEscaped(String& out, const TZRKXmlSlot& v) {
    if (v.IsSlice()) return XmlAppendEscaped(out, v.SliceView());
    const TVariant* var = v.VariantPtr();
    if (!var) return;
    XmlAppendEscaped(out, var->IsString() ? var->ToString() : XmlValueText(*var));
}

} // namespace zrk
