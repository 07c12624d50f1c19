// SPDX-License-Identifier: MIT
// The abstract node: name table, attributes, child list and the operations every kind of
// node shares.  Operations ending in ById take an interned name ID; the name-taking forms
// intern the name first.
#pragma once

#include "xml/ZRKXmlArena.h"
#include "xml/ZRKXmlAttrArray.h"
#include "xml/ZRKXmlBase.h"
#include "xml/ZRKXmlChildren.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlSlot.h"
#include "xml/ZRKXmlValue.h"

#include <vector>

namespace zrk {

class TZRKBinXmlReader;
class TZRKBinXmlWriter;

enum : int {
    ELEMENT_NODE = 1,
    TEXT_NODE = 3,
    CDATA_SECTION_NODE = 4,
    PROCESSING_INSTRUCTION_NODE = 7,
    COMMENT_NODE = 8,
    DOCUMENT_NODE = 9,
};

// Deepest nesting the parser, the binary reader and the tree operations accept.
constexpr int XmlMaxDepth = 10000;

using TZRKXmlChoices = std::vector<String>;

class TZRKXmlNode : public TZRKXmlBase {
public:
    ~TZRKXmlNode() override;

    IZRKXmlNameTable NameTable() const;
    TZRKXmlNameTable* Names() const noexcept { return FNames.Get(); }
    String NodeName() const;
    virtual std::int32_t NodeNameId() const = 0;
    virtual int NodeType() const = 0;
    virtual String Text() const = 0;
    virtual void SetText(const String& text) = 0;
    virtual Word ValueType() const { return varOleStr; }
    virtual TZRKXmlValue Value() const { return TVariant::FromString(varOleStr, Text()); }
    virtual void SetValue(const TZRKXmlValue& value) { SetText(value.ToString()); }
    String Xml() const;
    virtual IZRKXmlNode CloneNode(bool deep) const = 0;
    IZRKXmlNode ParentNode() const { return FParentNode; }
    TZRKXmlNode* ParentPtr() const noexcept { return FParentNode; }
    virtual TZRKXmlDocument* OwnerDocument() const;
    // A view of the children that keeps this node alive (an element first turns its direct
    // value into a text child).
    IZRKXmlNodeList ChildNodes();
    // The children as they are, without converting a direct value.
    int ChildCount() const noexcept { return FKids ? int(FKids->Count) : 0; }
    TZRKXmlNode* ChildAt(int index) const noexcept { return FKids->Items()[index]; }
    bool HasChildNodes() const noexcept { return FKids && FKids->Count > 0; }

    void AppendChild(const IZRKXmlNode& node);
    void InsertBefore(const IZRKXmlNode& node, const IZRKXmlNode& refNode);
    void ReplaceChild(const IZRKXmlNode& newNode, const IZRKXmlNode& oldNode);
    int RemoveChild(const IZRKXmlNode& node);
    IZRKXmlElement AddElementById(std::int32_t nameId);
    IZRKXmlElement AddElement(const String& name);
    IZRKXmlText AddText(const String& text);
    IZRKXmlCDATASection AddCData(const String& text);
    IZRKXmlComment AddComment(const String& text);
    IZRKXmlProcessingInstruction AddInstructionById(std::int32_t targetId, const String& data);
    IZRKXmlProcessingInstruction AddInstruction(const String& target, const String& data);

    String ChildTextOr(const String& name, const String& def) const;
    String ChildTextOrById(std::int32_t nameId, const String& def) const;
    void PutChildText(const String& name, const String& text);
    void PutChildTextById(std::int32_t nameId, const String& text);
    IZRKXmlNode RequireChildById(std::int32_t nameId) const;
    IZRKXmlNode RequireChild(const String& name) const;
    IZRKXmlNode ChildOrNewById(std::int32_t nameId);
    IZRKXmlNode ChildOrNew(const String& name);
    void ClearChildren();
    IZRKXmlNodeList ChildrenNamed(const String& name) const;
    IZRKXmlElement FirstChildNamed(const String& name) const;
    IZRKXmlElement FindChild(const String& name, const String& attrName, const TZRKXmlValue& attrValue) const;

    int AttrCount() const noexcept { return int(FAttrs.size()); }
    std::int32_t AttrNameIdAt(int index) const;
    String AttrNameAt(int index) const;
    void DeleteAttr(const String& name);
    void DeleteAttrById(std::int32_t nameId);
    void ClearAttrs();
    bool HasAttrById(std::int32_t nameId) const noexcept { return FindAttr(nameId) >= 0; }
    bool HasAttr(const String& name) const;
    Word AttrTypeById(std::int32_t nameId) const;
    Word AttrType(const String& name) const;
    TZRKXmlValue AttrValueOrById(std::int32_t nameId, const TZRKXmlValue& def) const;
    TZRKXmlValue AttrValueOr(const String& name, const TZRKXmlValue& def) const;
    void PutAttrValueById(std::int32_t nameId, const TZRKXmlValue& value);
    void PutAttrValue(const String& name, const TZRKXmlValue& value);
    String RequireAttrTextById(std::int32_t nameId) const;
    String RequireAttrText(const String& name) const;
    String AttrTextOrById(std::int32_t nameId, const String& def) const;
    String AttrTextOr(const String& name, const String& def) const;
    void PutAttrTextById(std::int32_t nameId, const String& text);
    void PutAttrText(const String& name, const String& text);
    bool AttrBoolOrById(std::int32_t nameId, bool def) const;
    bool AttrBoolOr(const String& name, bool def) const;
    void PutAttrBoolById(std::int32_t nameId, bool value);
    void PutAttrBool(const String& name, bool value);
    int AttrIntOrById(std::int32_t nameId, int def) const;
    int AttrIntOr(const String& name, int def) const;
    void PutAttrIntById(std::int32_t nameId, int value);
    void PutAttrInt(const String& name, int value);
    TDateTime AttrDateTimeOrById(std::int32_t nameId, TDateTime def) const;
    TDateTime AttrDateTimeOr(const String& name, TDateTime def) const;
    void PutAttrDateTimeById(std::int32_t nameId, TDateTime value);
    void PutAttrDateTime(const String& name, TDateTime value);
    double AttrFloatOrById(std::int32_t nameId, double def) const;
    double AttrFloatOr(const String& name, double def) const;
    void PutAttrFloatById(std::int32_t nameId, double value);
    void PutAttrFloat(const String& name, double value);
    int AttrHexOr(const String& name, int def) const;
    int AttrHexOrById(std::int32_t nameId, int def) const;
    void PutAttrHex(const String& name, int value, int digits);
    void PutAttrHexById(std::int32_t nameId, int value, int digits);
    int AttrChoiceOr(const String& name, const TZRKXmlChoices& choices, int def) const;
    int AttrChoiceOrById(std::int32_t nameId, const TZRKXmlChoices& choices, int def) const;
    int RequireAttrChoice(const String& name, const TZRKXmlChoices& choices) const;
    int RequireAttrChoiceById(std::int32_t nameId, const TZRKXmlChoices& choices) const;
    TZRKXmlValue PathValue(const String& path) const;
    void PutPathValue(const String& path, const TZRKXmlValue& value);
    String AttrTextAt(int index) const;
    void PutAttrTextAt(int index, const String& text);

    virtual IZRKXmlElement AsElement();
    virtual IZRKXmlText AsText();
    virtual IZRKXmlCDATASection AsCData();
    virtual IZRKXmlComment AsComment();
    virtual IZRKXmlProcessingInstruction AsInstruction();
    IZRKXmlNodeList DescendantsNamed(const String& name) const;

    // --- implementation surface shared by the parser, the writers and the binary form ---
    // The children, for changing them: an element first turns its direct value into a text
    // child.
    TZRKXmlChildren GetChilds() {
        PrepareChilds();
        return Kids();
    }
    // The children as they are.
    TZRKXmlChildren Kids() const noexcept {
        auto* self = const_cast<TZRKXmlNode*>(this);
        return TZRKXmlChildren(&self->FKids, self);
    }
    virtual void SetNameId(std::int32_t id) {}
    // Attribute storage for the parser and the binary reader: no name checks.
    void SetAttrRaw(std::int32_t nameId, TZRKXmlValue&& value) {
        SetAttrSlot(nameId, TZRKXmlSlot(std::move(value)));
    }
    void SetAttrSlot(std::int32_t nameId, TZRKXmlSlot&& value);
    // Appends without looking for an attribute of that name (the caller knows it is new).
    void AppendAttrSlot(std::int32_t nameId, TZRKXmlSlot&& value) {
        FAttrs.push_back({nameId, std::move(value)});
    }
    int AttrIndexById(std::int32_t nameId) const noexcept { return FindAttr(nameId); }
    // Attributes of a node that has none yet, all of them slices of the arena given.
    void AssignSliceAttrs(const TZRKXmlAttrData* attrs, size_t count, TZRKXmlArena* arena) {
        FAttrs.AssignSlices(attrs, count, arena);
    }
    TZRKXmlAttrData* SliceAttrStorage(size_t count, TZRKXmlArena* arena) {
        return FAttrs.SliceStorage(count, arena);
    }
    void SetSliceAttrCount(size_t count) noexcept { FAttrs.SetSliceCount(count); }
    TZRKXmlSlot& AttrSlotAt(int index) noexcept { return FAttrs[size_t(index)].Value; }
    // Room for count attributes; with an arena (the one the node lives in), from it.
    void ReserveAttrs(int count, TZRKXmlArena* arena = nullptr) { FAttrs.reserve(size_t(count), arena); }
    const TZRKXmlAttrData& AttrAt(int index) const { return FAttrs[size_t(index)]; }
    void SetNames(TZRKXmlNameTable* names);
    void SetParentPtr(TZRKXmlNode* parent) noexcept { FParentNode = parent; }
    // Whether the compact writer is used: the owner document's white-space setting.
    bool PreservesWhiteSpace() const;

protected:
    explicit TZRKXmlNode(TZRKXmlNameTable* names) : FNames(names) {}
    virtual void PrepareChilds() {}
    int FindAttr(std::int32_t nameId) const noexcept {
        const TZRKXmlAttrArray& attrs = FAttrs;
        for (size_t i = 0; i < attrs.size(); ++i)
            if (attrs[i].NameID == nameId) return int(i);
        return -1;
    }
    std::int32_t NameId(const String& name) const;        // interns
    std::int32_t CheckedNameId(const String& name) const; // interns a valid XML name or raises
    void CheckNameId(std::int32_t id) const;
    void CopyAttrsFrom(const TZRKXmlNode& src);
    // Appends clones of src's children (deep).
    void CloneChildrenFrom(const TZRKXmlNode& src);
    TZRKXmlNode* FirstChildById(std::int32_t nameId) const;
    TZRKXmlElement* FirstElementById(std::int32_t nameId) const;
    String JoinedChildText() const;

    TZRKXmlNode* FParentNode = nullptr;
    IZRKXmlNameTable FNames;
    TZRKXmlAttrArray FAttrs;
    TZRKXmlKids* FKids = nullptr;
};

void TZRKXmlChildren::AppendUnchecked(TZRKXmlKids* k, TZRKXmlNode* node) noexcept {
    k->Items()[k->Count++] = node;
    node->AddRef();
    if (FOwner) node->SetParentPtr(FOwner);
}

void TZRKXmlChildren::AppendNew(TZRKXmlNode* node) {
    TZRKXmlKids* k = *FKids;
    if (!k || k->Count == k->Capacity()) k = Grow();
    AppendUnchecked(k, node);
}

// Raises the general exception with the message, as every XML failure does.
[[noreturn]] void XmlError(const String& message);
[[noreturn]] void XmlError(const char* utf8Message);

} // namespace zrk
