// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlElement.h"

#include "xml/ZRKXmlCDATASection.h"
#include "xml/ZRKXmlNodeList.h"
#include "xml/ZRKXmlText.h"

namespace zrk {

String TZRKXmlElement::Text() const {
    return HasChildNodes() ? JoinedChildText() : XmlValueText(FData);
}

// Children go first so that afterwards the element holds only the direct value and Text returns it
// unchanged.
void TZRKXmlElement::SetText(const String& text) {
    ClearChildren();
    FData.Assign(XmlStr(text));
}

// An element with children, or with no direct value, reports varOleStr because its value then
// comes from the joined child text; otherwise the stored value's own variant type is reported.
Word TZRKXmlElement::ValueType() const {
    return HasChildNodes() || FData.IsEmpty() ? Word(varOleStr) : Word(FData.VarType());
}

TZRKXmlValue TZRKXmlElement::Value() const {
    return HasChildNodes() ? TVariant::FromString(varOleStr, Text()) : FData.Variant();
}

void TZRKXmlElement::SetValue(const TZRKXmlValue& value) {
    ClearChildren();
    FData.Assign(value);
}

// Runs before the child list is handed out, so a direct value shows up as a single text child. A
// direct value that is empty or null makes no child.
void TZRKXmlElement::PrepareChilds() {
    if (!FData.IsEmpty() && !FData.IsNull()) {
        // In the same arena: a slice keeps pointing into storage the text node holds.
        auto* t = XmlNew<TZRKXmlText>(Arena(), FNames.Get(), TZRKXmlValue());
        t->SetSlot(std::move(FData));
        // The slot is cleared after the move so the value is held only by the text child and the
        // element no longer reports it as a direct value.
        FData.Clear();
        Kids().AppendNew(t);
    }
}

IZRKXmlNode TZRKXmlElement::CloneNode(bool deep) const {
    // A shallow clone keeps the direct value and the attributes; deep also copies the whole child
    // subtree.
    IZRKXmlElement e = new TZRKXmlElement(FNames.Get(), FNameID);
    e->FData = FData;
    e->CopyAttrsFrom(*this);
    if (deep) e->CloneChildrenFrom(*this);
    return e;
}

void TZRKXmlElement::RemoveTextChildren() {
    TZRKXmlChildren list = GetChilds();
    // Walks from the end so that deleting an entry does not shift the indices still to be visited.
    for (int i = list.Count() - 1; i >= 0; --i) {
        const int t = list.At(i)->NodeType();
        if (t == TEXT_NODE || t == CDATA_SECTION_NODE) list.Delete(i);
    }
}

void TZRKXmlElement::PutCDataText(const String& text) {
    RemoveTextChildren();
    TZRKXmlChildren list = Kids();
    StringView rest = text;
    // Example: "a]]>b" finds "]]>" at 1, so the first section is "a]" and the rest is "]>b", which
    // has no "]]>" and becomes the last section. Empty text gives one empty section.
    for (;;) {
        // A section ends after the first "]" of "]]>"; the rest starts a new one.
        const size_t p = rest.find(u"]]>");
        if (p == StringView::npos) {
            list.AppendNew(new TZRKXmlCDATASection(FNames.Get(), String(rest)));
            return;
        }
        list.AppendNew(new TZRKXmlCDATASection(FNames.Get(), String(rest.substr(0, p + 1))));
        rest.remove_prefix(p + 1);
    }
}

void TZRKXmlElement::PutBinaryText(const void* data, size_t size, int lineLength) {
    RemoveTextChildren();
    const String text = Base64Encode(std::string_view(static_cast<const char*>(data), size), lineLength);
    GetChilds().AppendNew(new TZRKXmlText(FNames.Get(), XmlStr(text)));
}

// Decodes Text(), so with several text children the decoded input is their texts joined by spaces.
std::string TZRKXmlElement::BinaryFromText() const {
    return Base64Decode(Text());
}

} // namespace zrk
