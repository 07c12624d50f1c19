// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlNode.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "xml/XmlWriter.h"
#include "xml/ZRKXmlCDATASection.h"
#include "xml/ZRKXmlComment.h"
#include "xml/ZRKXmlDocument.h"
#include "xml/ZRKXmlElement.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlNodeList.h"
#include "xml/ZRKXmlProcessingInstruction.h"
#include "xml/ZRKXmlText.h"

namespace zrk {

void XmlError(const String& message) {
    throw Exception(message);
}
// The message is UTF-8 and converted through U before raising.
void XmlError(const char* utf8Message) {
    throw Exception(U(utf8Message));
}

namespace {

String Quoted(StringView s) {
    String r;
    r.reserve(s.size() + 2);
    r += u'"';
    r += s;
    r += u'"';
    return r;
}

[[noreturn]] void NotPlainName() {
    XmlError("This feature isn't implemented yet in ZRKXML");
}

// Reads "$" + text as a hexadecimal number, as the platform's integer conversion does.
int HexTextToInt(const String& text) {
    StringView s = text;
    while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
    while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
    UInt64 v = 0;
    bool ok = !s.empty() && s.size() <= 16;
    for (char16_t c : s) {
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0)
            ok = false;
        else
            v = v * 16 + UInt64(d);
    }
    // Values above 32 bits raise the same conversion error as a bad digit, with the text shown
    // after a "$".
    if (!ok || v > 0xFFFFFFFFull) throw EConvertError(u"'$" + text + U("' is not a valid integer value"));
    return int(Cardinal(v));
}

// Exact equality wins first; otherwise a numeric side makes both compare as doubles (so "1.0"
// matches 1), else as strings. A failed conversion counts as no match rather than raising.
bool ValuesMatch(const TZRKXmlValue& a, const TZRKXmlValue& b) {
    if (a == b) return true;
    try {
        if (a.IsNumeric() || b.IsNumeric()) return a.ToDouble() == b.ToDouble();
        return a.ToString() == b.ToString();
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

TZRKXmlNode::~TZRKXmlNode() {
    Kids().Clear();
}

IZRKXmlNameTable TZRKXmlNode::NameTable() const {
    return FNames;
}

String TZRKXmlNode::NodeName() const {
    return FNames->NameOfId(NodeNameId());
}

String TZRKXmlNode::Xml() const {
    String out;
    XmlWriteNode(*this, out);
    return out;
}

// Walks up through the parents to the first document node; a node not attached under a document
// gets null.
TZRKXmlDocument* TZRKXmlNode::OwnerDocument() const {
    for (const TZRKXmlNode* p = FParentNode; p; p = p->FParentNode)
        if (p->NodeType() == DOCUMENT_NODE) return static_cast<TZRKXmlDocument*>(const_cast<TZRKXmlNode*>(p));
    return nullptr;
}

// A detached node follows the unit-wide setting instead of a document's.
bool TZRKXmlNode::PreservesWhiteSpace() const {
    const TZRKXmlDocument* doc = OwnerDocument();
    return doc ? doc->PreserveWhiteSpace() : GlobalPreserveWhiteSpace;
}

IZRKXmlNodeList TZRKXmlNode::ChildNodes() {
    // PrepareChilds first, so an element with a direct value is seen with that value as a text
    // child.
    PrepareChilds();
    return new TZRKXmlNodeList(this);
}

void TZRKXmlNode::SetNames(TZRKXmlNameTable* names) {
    FNames = names;
}

std::int32_t TZRKXmlNode::NameId(const String& name) const {
    return FNames->IdOfName(name);
}

std::int32_t TZRKXmlNode::CheckedNameId(const String& name) const {
    // The name is validated before interning, so a rejected name is never added to the table.
    if (!IsXmlName(name)) XmlError(U("Invalid XML name ") + Quoted(name));
    return FNames->IdOfName(name);
}

void TZRKXmlNode::CheckNameId(std::int32_t id) const {
    if (!FNames->IsValidXmlNameId(id)) XmlError(U("Invalid XML name ") + Quoted(FNames->NameView(id)));
}

// --- children ----------------------------------------------------------------------------

void TZRKXmlNode::AppendChild(const IZRKXmlNode& node) {
    GetChilds().Insert(node.Get(), -1);
}

// A null reference node appends at the end.
void TZRKXmlNode::InsertBefore(const IZRKXmlNode& node, const IZRKXmlNode& refNode) {
    TZRKXmlChildren list = GetChilds();
    list.Insert(node.Get(), refNode ? list.IndexOf(refNode.Get()) : -1);
}

void TZRKXmlNode::ReplaceChild(const IZRKXmlNode& newNode, const IZRKXmlNode& oldNode) {
    TZRKXmlChildren list = GetChilds();
    // Nothing happens when oldNode is null or IndexOf gives no index.
    const int i = oldNode ? list.IndexOf(oldNode.Get()) : -1;
    if (i >= 0) list.Replace(i, newNode.Get());
}

int TZRKXmlNode::RemoveChild(const IZRKXmlNode& node) {
    return Kids().Remove(node.Get());
}

IZRKXmlElement TZRKXmlNode::AddElementById(std::int32_t nameId) {
    // The ID is checked before the element is made, so an invalid name raises and leaves the
    // children untouched; the same order holds in AddInstructionById.
    CheckNameId(nameId);
    IZRKXmlElement e = new TZRKXmlElement(FNames.Get(), nameId);
    GetChilds().Insert(e.Get());
    return e;
}

IZRKXmlElement TZRKXmlNode::AddElement(const String& name) {
    return AddElementById(CheckedNameId(name));
}

IZRKXmlText TZRKXmlNode::AddText(const String& text) {
    IZRKXmlText t = new TZRKXmlText(FNames.Get(), XmlStr(text));
    GetChilds().Insert(t.Get());
    return t;
}

IZRKXmlCDATASection TZRKXmlNode::AddCData(const String& text) {
    IZRKXmlCDATASection c = new TZRKXmlCDATASection(FNames.Get(), text);
    GetChilds().Insert(c.Get());
    return c;
}

IZRKXmlComment TZRKXmlNode::AddComment(const String& text) {
    IZRKXmlComment c = new TZRKXmlComment(FNames.Get(), text);
    GetChilds().Insert(c.Get());
    return c;
}

IZRKXmlProcessingInstruction TZRKXmlNode::AddInstructionById(std::int32_t targetId, const String& data) {
    CheckNameId(targetId);
    IZRKXmlProcessingInstruction p = new TZRKXmlProcessingInstruction(FNames.Get(), targetId, data);
    GetChilds().Insert(p.Get());
    return p;
}

IZRKXmlProcessingInstruction TZRKXmlNode::AddInstruction(const String& target, const String& data) {
    return AddInstructionById(CheckedNameId(target), data);
}

// Matches any node type by name ID, so pseudo IDs such as "#text" find text children too;
// FirstElementById below restricts the match to elements.
TZRKXmlNode* TZRKXmlNode::FirstChildById(std::int32_t nameId) const {
    for (int i = 0; i < ChildCount(); ++i)
        if (ChildAt(i)->NodeNameId() == nameId) return ChildAt(i);
    return nullptr;
}

TZRKXmlElement* TZRKXmlNode::FirstElementById(std::int32_t nameId) const {
    for (int i = 0; i < ChildCount(); ++i) {
        TZRKXmlNode* n = ChildAt(i);
        if (n->NodeType() == ELEMENT_NODE && n->NodeNameId() == nameId)
            return static_cast<TZRKXmlElement*>(n);
    }
    return nullptr;
}

String TZRKXmlNode::ChildTextOr(const String& name, const String& def) const {
    return ChildTextOrById(NameId(name), def);
}

String TZRKXmlNode::ChildTextOrById(std::int32_t nameId, const String& def) const {
    const TZRKXmlNode* n = FirstChildById(nameId);
    return n ? n->Text() : def;
}

void TZRKXmlNode::PutChildText(const String& name, const String& text) {
    PutChildTextById(NameId(name), text);
}

// The first child with that name gets the text; with none, a new element is added, which raises
// for a name that is not a valid XML name.
void TZRKXmlNode::PutChildTextById(std::int32_t nameId, const String& text) {
    TZRKXmlNode* n = FirstChildById(nameId);
    if (n)
        n->SetText(text);
    else
        AddElementById(nameId)->SetText(text);
}

IZRKXmlNode TZRKXmlNode::RequireChildById(std::int32_t nameId) const {
    TZRKXmlNode* n = FirstChildById(nameId);
    if (!n) XmlError(U("Error: child element ") + Quoted(FNames->NameView(nameId)) + U(" not found."));
    return n;
}

IZRKXmlNode TZRKXmlNode::RequireChild(const String& name) const {
    return RequireChildById(NameId(name));
}

IZRKXmlNode TZRKXmlNode::ChildOrNewById(std::int32_t nameId) {
    TZRKXmlNode* n = FirstChildById(nameId);
    if (n) return n;
    return AddElementById(nameId);
}

IZRKXmlNode TZRKXmlNode::ChildOrNew(const String& name) {
    return ChildOrNewById(NameId(name));
}

void TZRKXmlNode::ClearChildren() {
    Kids().Clear();
}

IZRKXmlNodeList TZRKXmlNode::ChildrenNamed(const String& name) const {
    // Only plain names are accepted here; anything else raises.
    if (!IsXmlName(name)) NotPlainName();
    const std::int32_t id = NameId(name);
    // The list is built with no owner node and holds only direct element children with the name,
    // in child order.
    IZRKXmlNodeList list = new TZRKXmlNodeList(nullptr);
    for (int i = 0; i < ChildCount(); ++i) {
        TZRKXmlNode* n = ChildAt(i);
        if (n->NodeType() == ELEMENT_NODE && n->NodeNameId() == id) list->Insert(n);
    }
    return list;
}

IZRKXmlElement TZRKXmlNode::FirstChildNamed(const String& name) const {
    if (!IsXmlName(name)) NotPlainName();
    return FirstElementById(NameId(name));
}

IZRKXmlElement TZRKXmlNode::FindChild(const String& name, const String& attrName,
                                      const TZRKXmlValue& attrValue) const {
    // An empty attrName returns the first element with the name; otherwise the element also needs
    // the attribute with a value ValuesMatch accepts.
    if (!HasChildNodes()) return nullptr;
    const std::int32_t id = NameId(name);
    const std::int32_t attrId = attrName.empty() ? -1 : NameId(attrName);
    for (int i = 0; i < ChildCount(); ++i) {
        TZRKXmlNode* n = ChildAt(i);
        if (n->NodeType() != ELEMENT_NODE || n->NodeNameId() != id) continue;
        if (attrId < 0) return static_cast<TZRKXmlElement*>(n);
        const int a = n->FindAttr(attrId);
        if (a >= 0 && ValuesMatch(n->FAttrs[size_t(a)].Value.Variant(), attrValue))
            return static_cast<TZRKXmlElement*>(n);
    }
    return nullptr;
}

IZRKXmlNodeList TZRKXmlNode::DescendantsNamed(const String& name) const {
    const std::int32_t id = NameId(name);
    IZRKXmlNodeList list = new TZRKXmlNodeList(nullptr);
    // Pre-order over matching elements only, with an explicit stack.
    struct Step {
        const TZRKXmlNode* node;
        int next;
    };
    // Only matching elements are descended into, so for "a" a tree a/b/a yields just the outer a:
    // the inner one sits under b, which is never entered. The node itself is not tested.
    std::vector<Step> stack{{this, 0}};
    while (!stack.empty()) {
        Step& s = stack.back();
        if (s.next >= s.node->ChildCount()) {
            stack.pop_back();
            continue;
        }
        TZRKXmlNode* n = s.node->ChildAt(s.next++);
        if (n->NodeType() == ELEMENT_NODE && n->NodeNameId() == id) {
            list->Insert(n);
            stack.push_back({n, 0});
        }
    }
    return list;
}

String TZRKXmlNode::JoinedChildText() const {
    // The non-empty texts of text nodes, CDATA sections and childless elements, in document
    // order through nested elements, joined by single spaces; an explicit stack keeps deep
    // trees off the call stack.
    String out;
    struct Step {
        const TZRKXmlNode* node;
        int next;
    };
    std::vector<Step> stack{{this, 0}};
    while (!stack.empty()) {
        Step& s = stack.back();
        if (s.next >= s.node->ChildCount()) {
            stack.pop_back();
            continue;
        }
        // Example: <r>x<b>y</b><c/>z</r> gives "x y z"; b is entered for y, c is childless with
        // empty text and skipped, and comments or instructions add nothing.
        const TZRKXmlNode* n = s.node->ChildAt(s.next++);
        const int t = n->NodeType();
        if (t == ELEMENT_NODE && n->HasChildNodes()) {
            stack.push_back({n, 0});
            continue;
        }
        if (t != ELEMENT_NODE && t != TEXT_NODE && t != CDATA_SECTION_NODE) continue;
        const String text = n->Text();
        if (text.empty()) continue;
        if (!out.empty()) out += u' ';
        out += text;
    }
    return out;
}

void TZRKXmlNode::CloneChildrenFrom(const TZRKXmlNode& src) {
    // Each child is cloned shallowly and appended in source order; a child with its own children
    // is queued with its copy so its subtree is filled later. The pop order only changes which
    // subtree is filled first, not the order within any list.
    std::vector<std::pair<const TZRKXmlNode*, TZRKXmlNode*>> stack{{&src, this}};
    while (!stack.empty()) {
        const auto [from, to] = stack.back();
        stack.pop_back();
        const int count = from->ChildCount();
        if (count == 0) continue;
        TZRKXmlChildren list = to->GetChilds();
        list.Reserve(size_t(list.Count() + count));
        for (int i = 0; i < count; ++i) {
            const TZRKXmlNode* child = from->ChildAt(i);
            IZRKXmlNode copy = child->CloneNode(false);
            list.AppendNew(copy.Get());
            if (child->HasChildNodes()) stack.push_back({child, copy.Get()});
        }
    }
}

void TZRKXmlNode::CopyAttrsFrom(const TZRKXmlNode& src) {
    // The copy replaces the whole attribute list, not merges into it.
    FAttrs = src.FAttrs;
}

// --- attributes --------------------------------------------------------------------------

void TZRKXmlNode::SetAttrSlot(std::int32_t nameId, TZRKXmlSlot&& value) {
    const int i = FindAttr(nameId);
    // An existing attribute keeps its position and only its value changes.
    if (i >= 0) {
        FAttrs[size_t(i)].Value = std::move(value);
        return;
    }
    if (FAttrs.size() == FAttrs.capacity()) {
        const size_t n = FAttrs.size();
        // Growth steps: 0 reserves 4, 8 reserves 12, 64 reserves 80, and 100 reserves 125.
        FAttrs.reserve(n < 9 ? n + 4 : n < 65 ? n + 16 : n + n / 4);
    }
    FAttrs.push_back({nameId, std::move(value)});
}

std::int32_t TZRKXmlNode::AttrNameIdAt(int index) const {
    // An index outside 0..AttrCount()-1 raises instead of reading past the list.
    if (index < 0 || index >= AttrCount()) XmlError("Getting element error: Index is out of range");
    return FAttrs[size_t(index)].NameID;
}

String TZRKXmlNode::AttrNameAt(int index) const {
    return FNames->NameOfId(AttrNameIdAt(index));
}

void TZRKXmlNode::DeleteAttr(const String& name) {
    DeleteAttrById(NameId(name));
}

void TZRKXmlNode::DeleteAttrById(std::int32_t nameId) {
    const int i = FindAttr(nameId);
    // A missing attribute is ignored.
    if (i >= 0) FAttrs.erase(size_t(i));
}

void TZRKXmlNode::ClearAttrs() {
    FAttrs.clear();
}

bool TZRKXmlNode::HasAttr(const String& name) const {
    return HasAttrById(NameId(name));
}

Word TZRKXmlNode::AttrTypeById(std::int32_t nameId) const {
    const int i = FindAttr(nameId);
    // A missing attribute reports varOleStr, the same as a text value.
    return i >= 0 ? Word(FAttrs[size_t(i)].Value.VarType()) : Word(varOleStr);
}

Word TZRKXmlNode::AttrType(const String& name) const {
    return AttrTypeById(NameId(name));
}

TZRKXmlValue TZRKXmlNode::AttrValueOrById(std::int32_t nameId, const TZRKXmlValue& def) const {
    const int i = FindAttr(nameId);
    return i >= 0 ? FAttrs[size_t(i)].Value.Variant() : def;
}

TZRKXmlValue TZRKXmlNode::AttrValueOr(const String& name, const TZRKXmlValue& def) const {
    return AttrValueOrById(NameId(name), def);
}

void TZRKXmlNode::PutAttrValueById(std::int32_t nameId, const TZRKXmlValue& value) {
    // Every Put* setter ends here, so each one checks the name ID before storing and raises for an
    // invalid name.
    CheckNameId(nameId);
    TZRKXmlValue v = value;
    SetAttrRaw(nameId, std::move(v));
}

void TZRKXmlNode::PutAttrValue(const String& name, const TZRKXmlValue& value) {
    PutAttrValueById(CheckedNameId(name), value);
}

String TZRKXmlNode::RequireAttrTextById(std::int32_t nameId) const {
    const int i = FindAttr(nameId);
    if (i < 0) XmlError(U("Attribute ") + Quoted(FNames->NameView(nameId)) + U(" not set"));
    return FAttrs[size_t(i)].Value.ToString();
}

String TZRKXmlNode::RequireAttrText(const String& name) const {
    return RequireAttrTextById(NameId(name));
}

String TZRKXmlNode::AttrTextOrById(std::int32_t nameId, const String& def) const {
    const int i = FindAttr(nameId);
    return i >= 0 ? FAttrs[size_t(i)].Value.ToString() : def;
}

String TZRKXmlNode::AttrTextOr(const String& name, const String& def) const {
    return AttrTextOrById(NameId(name), def);
}

void TZRKXmlNode::PutAttrTextById(std::int32_t nameId, const String& text) {
    PutAttrValueById(nameId, XmlStr(text));
}

void TZRKXmlNode::PutAttrText(const String& name, const String& text) {
    PutAttrValueById(CheckedNameId(name), XmlStr(text));
}

bool TZRKXmlNode::AttrBoolOrById(std::int32_t nameId, bool def) const {
    const int i = FindAttr(nameId);
    return i >= 0 ? FAttrs[size_t(i)].Value.ToBool() : def;
}

bool TZRKXmlNode::AttrBoolOr(const String& name, bool def) const {
    return AttrBoolOrById(NameId(name), def);
}

void TZRKXmlNode::PutAttrBoolById(std::int32_t nameId, bool value) {
    PutAttrValueById(nameId, TVariant(bool(value)));
}

void TZRKXmlNode::PutAttrBool(const String& name, bool value) {
    PutAttrBoolById(CheckedNameId(name), value);
}

int TZRKXmlNode::AttrIntOrById(std::int32_t nameId, int def) const {
    const int i = FindAttr(nameId);
    return i >= 0 ? FAttrs[size_t(i)].Value.ToInt() : def;
}

int TZRKXmlNode::AttrIntOr(const String& name, int def) const {
    return AttrIntOrById(NameId(name), def);
}

void TZRKXmlNode::PutAttrIntById(std::int32_t nameId, int value) {
    PutAttrValueById(nameId, TVariant(int(value)));
}

void TZRKXmlNode::PutAttrInt(const String& name, int value) {
    PutAttrIntById(CheckedNameId(name), value);
}

TDateTime TZRKXmlNode::AttrDateTimeOrById(std::int32_t nameId, TDateTime def) const {
    const int i = FindAttr(nameId);
    if (i < 0) return def;
    const TZRKXmlSlot& v = FAttrs[size_t(i)].Value;
    // Text values are parsed with XmlTextToDateTime; other variants convert directly.
    return v.IsString() ? XmlTextToDateTime(v.ToString()) : v.ToDateTime();
}

TDateTime TZRKXmlNode::AttrDateTimeOr(const String& name, TDateTime def) const {
    return AttrDateTimeOrById(NameId(name), def);
}

void TZRKXmlNode::PutAttrDateTimeById(std::int32_t nameId, TDateTime value) {
    PutAttrValueById(nameId, TVariant::FromDate(value));
}

void TZRKXmlNode::PutAttrDateTime(const String& name, TDateTime value) {
    PutAttrDateTimeById(CheckedNameId(name), value);
}

double TZRKXmlNode::AttrFloatOrById(std::int32_t nameId, double def) const {
    const int i = FindAttr(nameId);
    if (i < 0) return def;
    const TZRKXmlSlot& v = FAttrs[size_t(i)].Value;
    // Numeric values convert directly; anything else is parsed from its text with XmlTextToFloat.
    return v.IsNumeric() ? v.ToDouble() : XmlTextToFloat(v.ToString());
}

double TZRKXmlNode::AttrFloatOr(const String& name, double def) const {
    return AttrFloatOrById(NameId(name), def);
}

void TZRKXmlNode::PutAttrFloatById(std::int32_t nameId, double value) {
    PutAttrValueById(nameId, TVariant(double(value)));
}

void TZRKXmlNode::PutAttrFloat(const String& name, double value) {
    PutAttrFloatById(CheckedNameId(name), value);
}

int TZRKXmlNode::AttrHexOr(const String& name, int def) const {
    return AttrHexOrById(NameId(name), def);
}

int TZRKXmlNode::AttrHexOrById(std::int32_t nameId, int def) const {
    const int i = FindAttr(nameId);
    // The attribute text is read as hexadecimal without a prefix; a bad value raises
    // EConvertError.
    return i >= 0 ? HexTextToInt(FAttrs[size_t(i)].Value.ToString()) : def;
}

void TZRKXmlNode::PutAttrHex(const String& name, int value, int digits) {
    PutAttrHexById(CheckedNameId(name), value, digits);
}

void TZRKXmlNode::PutAttrHexById(std::int32_t nameId, int value, int digits) {
    static const char kHex[] = "0123456789ABCDEF";
    String s;
    // Example: 255 with 4 digits gives "FF", padded to "00FF"; -1 gives "FFFFFFFF". Zero yields no
    // digits from the loop, so the padding adds at least one "0"; padding is capped at 16 digits.
    for (Cardinal v = Cardinal(value); v; v >>= 4) s.insert(s.begin(), char16_t(kHex[v & 15]));
    if (digits > 16) digits = 16;
    while (int(s.size()) < digits || s.empty()) s.insert(s.begin(), u'0');
    PutAttrValueById(nameId, XmlStr(s));
}

int TZRKXmlNode::AttrChoiceOr(const String& name, const TZRKXmlChoices& choices, int def) const {
    return AttrChoiceOrById(NameId(name), choices, def);
}

int TZRKXmlNode::AttrChoiceOrById(std::int32_t nameId, const TZRKXmlChoices& choices, int def) const {
    const int i = FindAttr(nameId);
    if (i < 0) return def;
    const String text = FAttrs[size_t(i)].Value.ToString();
    // The match ignores case and returns the index of the first matching choice; a missing
    // attribute returns def without checking the choices.
    for (size_t k = 0; k < choices.size(); ++k)
        if (SameText(choices[k], text)) return int(k);
    // No match raises with the valid choices listed one per line.
    String list;
    for (size_t k = 0; k < choices.size(); ++k) {
        if (k) list += u"\r\n";
        list += choices[k];
    }
    XmlError(U("Invalid attribute vaalue ") + Quoted(FNames->NameView(nameId)) + U(" of element ") +
             Quoted(NodeName()) + U(".\r\nValid values:\r\n") + list);
}

int TZRKXmlNode::RequireAttrChoice(const String& name, const TZRKXmlChoices& choices) const {
    return RequireAttrChoiceById(NameId(name), choices);
}

int TZRKXmlNode::RequireAttrChoiceById(std::int32_t nameId, const TZRKXmlChoices& choices) const {
    // The attribute is known to exist at this point, so the -1 default is never returned; an
    // unknown value still raises in AttrChoiceOrById.
    if (FindAttr(nameId) < 0) XmlError(U("Attribute ") + Quoted(FNames->NameView(nameId)) + U(" not found"));
    return AttrChoiceOrById(nameId, choices, -1);
}

TZRKXmlValue TZRKXmlNode::PathValue(const String& path) const {
    // An empty path means the node's own value, "@name" an attribute, and anything else the first
    // child element with that plain name; a missing attribute or element gives an empty string
    // value.
    if (path.empty()) return Value();
    if (path[0] == u'@') return AttrValueOr(path.substr(1), XmlStr(String()));
    IZRKXmlElement e = FirstChildNamed(path);
    return e ? e->Value() : XmlStr(String());
}

void TZRKXmlNode::PutPathValue(const String& path, const TZRKXmlValue& value) {
    if (path.empty()) return SetValue(value);
    if (path[0] == u'@') return PutAttrValue(path.substr(1), value);
    IZRKXmlElement e = FirstChildNamed(path);
    // A missing child element is created, and raises for an invalid name.
    if (!e) e = AddElement(path);
    e->SetValue(value);
}

String TZRKXmlNode::AttrTextAt(int index) const {
    // Looks the attribute up again by the name ID at that index.
    return AttrTextOrById(AttrNameIdAt(index), String());
}

void TZRKXmlNode::PutAttrTextAt(int index, const String& text) {
    PutAttrTextById(AttrNameIdAt(index), text);
}

// The base class converts to nothing; each node kind overrides only its own conversion, as
// TZRKXmlElement does for AsElement.
IZRKXmlElement TZRKXmlNode::AsElement() {
    return nullptr;
}
IZRKXmlText TZRKXmlNode::AsText() {
    return nullptr;
}
IZRKXmlCDATASection TZRKXmlNode::AsCData() {
    return nullptr;
}
IZRKXmlComment TZRKXmlNode::AsComment() {
    return nullptr;
}
IZRKXmlProcessingInstruction TZRKXmlNode::AsInstruction() {
    return nullptr;
}

} // namespace zrk
