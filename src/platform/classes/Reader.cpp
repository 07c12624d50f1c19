// SPDX-License-Identifier: MIT
#include "platform/classes/Reader.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/TypeInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/core/Variant.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace zrk {

namespace {

// A read error that already names the property; not wrapped again.
class EPropertyReadError final : public EReadError {
public:
    using EReadError::EReadError;
};

// Reads a streamed form into a component tree. ReadRootComponent checks the signature and creates
// or checks the root. ReadState then drives ReadData, which reads the properties and then the
// child components recursively, switching FOwner and FParent for each level. Component references
// are queued as fixups and resolved by name only after the whole tree is read; then each loaded
// component gets Loaded in read order. Unknown property names fall back to DefineProperties, which
// calls back into DefineProperty. Errors are rewrapped once with the component, the property path
// and the stream position.
String Num(Int64 v) {
    return U(std::to_string(v));
}

// Every integer width counts, and float readers accept these tokens as well.
bool IsIntValue(TValueType t) {
    return t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32 ||
           t == TValueType::vaInt64;
}
// True, False and nil count as identifiers because they are consumed through ReadIdent.
bool IsIdentValue(TValueType t) {
    return t == TValueType::vaIdent || t == TValueType::vaTrue || t == TValueType::vaFalse ||
           t == TValueType::vaNil;
}

} // namespace

// The source is held by reference and must outlive the reader.
TReader::TReader(TValueReader& source) : FSource(source) {}

TReader::~TReader() = default;

// Names the component, or its class if it is unnamed, or "?" outside any component. The position
// comes from FPropWhere, the mark taken when the current property started.
void TReader::PropertyError(const String& message) const {
    String who = FCurComponent
                     ? (FCurComponent->Name().empty() ? FCurComponent->ClassName() : FCurComponent->Name())
                     : String(u"?");
    throw EPropertyReadError(FSource.PositionAt(FPropWhere) + u": Error reading " + who + u"." + FPropPath +
                             u": " + message);
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
    FSource.ReadSignature();
    TComponentHeader h;
    FSource.ReadComponentHeader(h);
    String where = FSource.Position();
    bool created = false;
    // A root created here has no owner and is returned to the caller.
    if (!root) {
        const TMetaClass* meta = GetClass(h.ClassName);
        if (!meta) throw EReadError(where + u": Class " + h.ClassName + u" not found");
        if (!IsComponentClass(*meta) || !meta->Create)
            throw EReadError(where + u": Class " + h.ClassName + u" cannot be created");
        TObject* obj = meta->Create(nullptr);
        root = dynamic_cast<TComponent*>(obj);
        if (!root) {
            delete obj;
            throw EReadError(where + u": Class " + h.ClassName + u" is not a component");
        }
        created = true;
    } else if (!SameText(root->ClassName(), h.ClassName)) {
        throw EReadError(where + u": Root class " + h.ClassName + u" does not match " + root->ClassName());
    }
    FRoot = root;
    FOwner = root;
    FParent = nullptr;
    // The flags are set before the name, so SetName overrides see a loading component and
    // CaptionFollowsName returns false.
    root->SetLoadingFlags(true, true);
    try {
        if (!h.Name.empty()) {
            try {
                root->SetName(h.Name);
            } catch (const Exception& e) {
                throw EReadError(where + u": " + e.Message());
            }
        }
        // FLoaded restarts with the root first, so the root gets Loaded before everything it
        // contains.
        FLoaded.assign(1, root);
        FCurComponent = root;
        root->ReadState(*this);
        // csReading is dropped once this component's state is read, while csLoading stays set
        // until Loaded.
        root->SetLoadingFlags(true, false);
        FSource.ReadEnd();
        // Fixups run after the whole stream is read, so references to components that appear later
        // in the stream still resolve.
        FixupReferences();
        for (TComponent* c : FLoaded) c->Loaded();
    } catch (...) {
        if (created) {
            delete root;
        } else {
            DiscardCreated();
            root->SetLoadingFlags(false, false);
        }
        FRoot = nullptr;
        throw;
    }
    return root;
}

// Deletes only the top created components. For example, if created A is owned by the root and
// created B is owned by A, only A is deleted, and B goes with it. Inherited components found by
// name are not in FCreated, so they survive.
void TReader::DiscardCreated() {
    // Components owned by other created ones die with their owners.
    std::unordered_set<TComponent*> created(FCreated.begin(), FCreated.end());
    std::vector<TComponent*> top;
    for (TComponent* c : FCreated)
        if (!created.count(c->Owner())) top.push_back(c);
    for (auto it = top.rbegin(); it != top.rend(); ++it) delete *it;
    FCreated.clear();
    FLoaded.clear();
}

TComponent* TReader::ReadComponent() {
    // FDepth counts component and collection nesting together against MaxFormNesting.
    if (++FDepth > MaxFormNesting) FSource.Error(u"Components nested too deeply");
    TComponentHeader h;
    FSource.ReadComponentHeader(h);
    // The mark is taken after the header; where() turns it into a position only when an error is
    // built.
    UInt64 mark = FSource.Mark();
    auto where = [&] { return FSource.PositionAt(mark); };
    TComponent* c = nullptr;
    // An inherited or inline entry must name a component that already exists under the current
    // owner, with the same class ignoring case.
    if (h.Inherited || h.Inline) {
        c = FOwner ? FOwner->FindComponent(h.Name) : nullptr;
        if (!c) throw EReadError(where() + u": Ancestor for '" + h.Name + u"' not found");
        if (!SameText(c->ClassName(), h.ClassName))
            throw EReadError(where() + u": " + h.Name + u" is a " + c->ClassName() + u", not a " +
                             h.ClassName);
    } else {
        const TMetaClass* meta = GetClass(h.ClassName);
        if (!meta) throw EReadError(where() + u": Class " + h.ClassName + u" not found");
        if (!IsComponentClass(*meta) || !meta->Create)
            throw EReadError(where() + u": Class " + h.ClassName + u" cannot be created");
        // The new component is owned by the current FOwner and recorded in FCreated, so a failed
        // read can free it.
        TObject* obj = meta->Create(FOwner);
        c = dynamic_cast<TComponent*>(obj);
        if (!c) {
            delete obj;
            throw EReadError(where() + u": Class " + h.ClassName + u" is not a component");
        }
        FCreated.push_back(c);
    }
    c->SetLoadingFlags(true, true);
    if (!h.Name.empty()) {
        try {
            c->SetName(h.Name);
        } catch (const Exception& e) {
            throw EReadError(where() + u": " + e.Message());
        }
    }
    // An existing component may already be listed, and it is added only once so it gets a single
    // Loaded call.
    if (h.Inherited || h.Inline) {
        if (std::find(FLoaded.begin(), FLoaded.end(), c) == FLoaded.end()) FLoaded.push_back(c);
    } else {
        FLoaded.push_back(c);
    }
    // The parent and child order are applied before the component's own properties are read.
    // ChildPos below zero leaves the order alone.
    if (FParent && c->HasParent()) c->SetParentComponent(FParent);
    if (FParent && h.ChildPos >= 0) FParent->SetChildOrder(c, h.ChildPos);
    // The current component is saved and restored so error messages name the right component after
    // children return.
    TComponent* saveCur = FCurComponent;
    FCurComponent = c;
    c->ReadState(*this);
    FCurComponent = saveCur;
    c->SetLoadingFlags(true, false);
    --FDepth;
    return c;
}

// The properties come first, then the children. The children are owned by the instance's
// GetChildOwner or, when that is null as in TComponent, by the root, and their parent is
// GetChildParent. The previous owner, parent and current component are restored afterwards.
void TReader::ReadData(TComponent* instance) {
    TComponent* saveCur = FCurComponent;
    FCurComponent = instance;
    ReadProperties(instance);
    TComponent* saveOwner = FOwner;
    TComponent* saveParent = FParent;
    TComponent* childOwner = instance->GetChildOwner();
    FOwner = childOwner ? childOwner : FRoot;
    FParent = instance->GetChildParent();
    while (!FSource.EndOfChildren()) ReadComponent();
    FSource.ReadChildrenEnd();
    FOwner = saveOwner;
    FParent = saveParent;
    FCurComponent = saveCur;
}

// Reads properties until the source reports their end, then consumes the terminator.
void TReader::ReadProperties(TPersistent* instance) {
    while (!FSource.EndOfProperties()) ReadProperty(instance);
    FSource.ReadPropertiesEnd();
}

void TReader::ReadProperty(TPersistent* instance) {
    String name = FSource.ReadPropName();
    String savePath = FPropPath;
    UInt64 saveWhere = FPropWhere;
    // The path carries any collection prefix, for example "Items[2].Caption", and the mark records
    // where this property starts for error messages.
    FPropWhere = FSource.Mark();
    FPropPath = FItemPrefix + name;
    try {
        TObject* obj = instance;
        StringView rest = name;
        // A dotted name walks into sub-objects. For "Font.Style", the Font property must be a
        // non-null object that is not a component, and Style is then set on it.
        for (size_t dot; (dot = rest.find(u'.')) != StringView::npos;) {
            StringView step = rest.substr(0, dot);
            const TPropInfo* p = GetPropInfo(obj, step);
            if (!p) PropertyError(u"Property " + String(step) + u" does not exist");
            if (p->Type->Kind != TTypeKind::tkClass)
                PropertyError(u"Property " + String(step) + u" is not an object");
            TObject* sub = GetObjectProp(obj, *p);
            if (!sub) PropertyError(u"Property " + String(step) + u" is nil");
            if (dynamic_cast<TComponent*>(sub))
                PropertyError(u"Property " + String(step) + u" is a component");
            obj = sub;
            rest = rest.substr(dot + 1);
        }
        // A Strings entry is accepted only on a sub-object that is a TStrings, for example
        // "Lines.Strings".
        TStrings* strings = obj != instance ? dynamic_cast<TStrings*>(obj) : nullptr;
        if (strings && SameText(rest, u"Strings")) {
            ReadStrings(strings);
        } else if (const TPropInfo* p = GetPropInfo(obj, rest)) {
            ReadPropValue(obj, *p);
        } else {
            // FDefinedName and FDefinedHandled are saved because a defined-property reader can
            // read nested properties. The suppression list is cleared so names hidden for one
            // object do not carry over to the next.
            String saveName = FDefinedName;
            bool saveHandled = FDefinedHandled;
            FDefinedName = String(rest);
            FDefinedHandled = false;
            ClearSuppressed();
            if (auto* pers = dynamic_cast<TPersistent*>(obj)) pers->DefineProperties(*this);
            bool handled = FDefinedHandled;
            FDefinedName = saveName;
            FDefinedHandled = saveHandled;
            if (!handled) PropertyError(u"Property " + String(rest) + u" does not exist");
        }
    } catch (const EPropertyReadError&) {
        throw;
    } catch (const EReadError& e) {
        String who = FCurComponent ? FCurComponent->Name() : String();
        throw EPropertyReadError(u"Error reading " + who + u"." + FPropPath + u": " + e.Message());
    } catch (const Exception& e) {
        PropertyError(e.Message());
    }
    FPropPath = savePath;
    FPropWhere = saveWhere;
}

void TReader::ReadPropValue(TObject* instance, const TPropInfo& prop) {
    const TTypeInfo& t = *prop.Type;
    // Read-only class properties are still accepted here because collection and sub-object
    // properties are filled in place; component properties are checked again below.
    if (prop.IsReadOnly() && t.Kind != TTypeKind::tkClass) PropertyError(u"Property is read-only");
    TValueType va = FSource.NextValue();
    auto bad = [&]() { PropertyError(u"Invalid property value"); };
    // The value must lie within the type's MinValue..MaxValue, and the message quotes both bounds.
    auto checkRange = [&](Int64 v) {
        if (v < t.MinValue || v > t.MaxValue)
            PropertyError(u"Value " + Num(v) + u" out of range " + Num(t.MinValue) + u".." + Num(t.MaxValue));
    };
    switch (t.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkInt64: {
        Int64 v = 0;
        if (IsIntValue(va)) {
            v = FSource.ReadInteger();
        } else if (va == TValueType::vaIdent && t.IdentToInt) {
            String id = FSource.ReadIdent();
            if (!t.IdentToInt(id, v)) PropertyError(u"Invalid property value '" + id + u"'");
        } else if (va == TValueType::vaString &&
                   (t.Kind == TTypeKind::tkChar || t.Kind == TTypeKind::tkWChar)) {
            String s = FSource.ReadString();
            if (s.size() != 1) bad();
            v = s[0];
        } else {
            bad();
        }
        // tkInt64 values skip the range check.
        if (t.Kind != TTypeKind::tkInt64) checkRange(v);
        SetOrdProp(instance, prop, v);
        break;
    }
    case TTypeKind::tkEnumeration: {
        if (!IsIdentValue(va)) bad();
        String id = FSource.ReadIdent();
        // Unknown names come back negative and are then offered to LegacyRead if the type has one.
        Int64 v = GetEnumValue(t, id);
        if (v < 0 && !(t.LegacyRead && t.LegacyRead(instance, id, v)))
            PropertyError(u"Invalid property value '" + id + u"'");
        checkRange(v);
        SetOrdProp(instance, prop, v);
        break;
    }
    // Each element sets the bit at its ordinal; elements with ordinals 0 and 2 give mask 5.
    // Ordinals above 63 cannot fit and are rejected.
    case TTypeKind::tkSet: {
        if (va != TValueType::vaSet) bad();
        UInt64 mask = 0;
        String e;
        FSource.ReadSetStart();
        while (FSource.ReadSetElement(e)) {
            Int64 v = t.CompType ? GetEnumValue(*t.CompType, e) : -1;
            if (v < 0 || v > 63) PropertyError(u"Invalid set element '" + e + u"'");
            mask |= UInt64(1) << v;
        }
        SetOrdProp(instance, prop, static_cast<Int64>(mask));
        break;
    }
    // Integer tokens are accepted. Single and Double limits are checked by magnitude, so 1e39 is
    // rejected for a Single.
    case TTypeKind::tkFloat:
        if (!IsIntValue(va) && !IsFloatValue(va)) bad();
        {
            long double v = FSource.ReadFloat();
            if (t.FloatType == TFloatType::ftSingle && std::fabs(v) > std::numeric_limits<float>::max())
                PropertyError(u"Value out of range for Single");
            if (t.FloatType == TFloatType::ftDouble && std::fabs(v) > std::numeric_limits<double>::max())
                PropertyError(u"Value out of range for Double");
            SetFloatProp(instance, prop, v);
            break;
        }
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString:
        if (va != TValueType::vaString) bad();
        SetStrProp(instance, prop, FSource.ReadString());
        break;
    case TTypeKind::tkClass:
        // A nil value clears the reference at once, while a name is queued as a fixup with the
        // property's position and resolved after the whole tree is read.
        if (IsComponentProp(prop)) {
            if (prop.IsReadOnly()) PropertyError(u"Property is read-only");
            if (va == TValueType::vaNil) {
                FSource.ReadIdent();
                SetObjectProp(instance, prop, nullptr);
            } else if (va == TValueType::vaIdent) {
                FFixups.push_back({instance, &prop, FSource.ReadIdent(), FPropWhere});
            } else {
                bad();
            }
        } else if (va == TValueType::vaCollection) {
            auto* coll = dynamic_cast<TCollection*>(GetObjectProp(instance, prop));
            if (!coll) bad();
            ReadCollection(coll);
        } else {
            bad();
        }
        break;
    case TTypeKind::tkMethod: {
        if (va == TValueType::vaNil) {
            FSource.ReadIdent();
            SetMethodProp(instance, prop, TMethod{});
            break;
        }
        if (va != TValueType::vaIdent) bad();
        String id = FSource.ReadIdent();
        // The handler must be a published method of the root class with the property's exact
        // signature; it is bound to the root.
        const TPublishedMethod* m = FRoot ? FindPublishedMethod(FRoot->ClassType(), id) : nullptr;
        if (!m) PropertyError(u"Method '" + id + u"' not found");
        if (m->Signature != t.MethodSignature) PropertyError(u"Method '" + id + u"' does not fit " + t.Name);
        SetMethodProp(instance, prop, TMethod{FRoot, m->Code, m->Signature});
        break;
    }
    case TTypeKind::tkVariant: {
        TVariant v;
        switch (va) {
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
            v = TVariant(static_cast<int>(FSource.ReadInteger()));
            break;
        case TValueType::vaInt64:
            v = TVariant(static_cast<long long>(FSource.ReadInteger()));
            break;
        case TValueType::vaSingle:
            v = TVariant(static_cast<float>(FSource.ReadFloat()));
            break;
        case TValueType::vaDouble:
            v = TVariant(static_cast<double>(FSource.ReadFloat()));
            break;
        case TValueType::vaDate:
            v = TVariant::FromDate(static_cast<double>(FSource.ReadFloat()));
            break;
        case TValueType::vaCurrency:
            // Currency is stored scaled by 10000 and rounded, so 1.23456 becomes 12346.
            v = TVariant::FromCurrency(static_cast<Int64>(std::llroundl(FSource.ReadFloat() * 10000)));
            break;
        case TValueType::vaString:
            v = TVariant(FSource.ReadString());
            break;
        case TValueType::vaTrue:
        case TValueType::vaFalse:
            // The boolean comes from the identifier text, so only "True" gives true.
            v = TVariant(FSource.ReadIdent() == u"True");
            break;
        // nil leaves the variant default-constructed.
        case TValueType::vaNil:
            FSource.ReadIdent();
            break;
        case TValueType::vaIdent: {
            String id = FSource.ReadIdent();
            // The only identifier accepted is Null, ignoring case.
            if (!SameText(id, u"Null")) PropertyError(u"Invalid property value '" + id + u"'");
            v = TVariant::Null();
            break;
        }
        case TValueType::vaBinary: {
            std::string bytes = FSource.ReadBinary();
            v = TVariant(std::vector<Byte>(bytes.begin(), bytes.end()));
            break;
        }
        default:
            bad();
        }
        SetVariantProp(instance, prop, v);
        break;
    }
    default:
        // Any other type kind is reported with its type name.
        PropertyError(u"Properties of type " + t.Name + u" cannot be read");
    }
}

// The existing items are cleared before reading. The scope guard restores the item prefix and
// calls EndUpdate even when a read throws.
void TReader::ReadCollection(TCollection* collection) {
    if (++FDepth > MaxFormNesting) FSource.Error(u"Values nested too deeply");
    FSource.ReadCollectionStart();
    String savePrefix = FItemPrefix;
    String base = FPropPath;
    collection->BeginUpdate();
    {
        TScopeGuard restore([&] {
            FItemPrefix = savePrefix;
            collection->EndUpdate();
        });
        collection->Clear();
        for (int i = 0; !FSource.EndOfCollection(); ++i) {
            int index = FSource.ReadItemStart();
            TCollectionItem* item = collection->Add();
            // A stored index places the item; one past the end leaves it last.
            if (index >= 0 && index < i) item->SetIndex(index);
            // The prefix uses the item's index after any move, so error paths match the final
            // order.
            FItemPrefix = base + u"[" + Num(item->Index()) + u"].";
            while (!FSource.EndOfProperties()) ReadProperty(item);
            FSource.ReadItemEnd();
        }
        FSource.ReadCollectionEnd();
    }
    --FDepth;
}

// The property must be a list holding only strings, and it replaces the previous contents.
void TReader::ReadStrings(TStrings* strings) {
    if (FSource.NextValue() != TValueType::vaList) PropertyError(u"List expected");
    FSource.ReadListStart();
    strings->BeginUpdate();
    TScopeGuard endUpdate([strings] { strings->EndUpdate(); });
    strings->Clear();
    while (!FSource.EndOfList()) {
        if (FSource.NextValue() != TValueType::vaString) PropertyError(u"String expected");
        strings->Add(FSource.ReadString());
    }
    FSource.ReadListEnd();
}

// Only the first dot splits the name. With root "Form1", "Form1.Button1" searches the root itself,
// while "Frame1.Button1" searches the component Frame1 under the root.
TComponent* TReader::FindReference(StringView name) const {
    if (!FRoot) return nullptr;
    TComponent* base = FRoot;
    size_t dot = name.find(u'.');
    if (dot != StringView::npos) {
        StringView first = name.substr(0, dot);
        if (!SameText(first, FRoot->Name())) base = FRoot->FindComponent(first);
        if (!base) return nullptr;
        name = name.substr(dot + 1);
    }
    // The root's components come first: one of them may share the root's name.
    if (TComponent* c = base->FindComponent(name)) return c;
    // A bare root name returns the root only when no component under it shares that name.
    return dot == StringView::npos && SameText(name, FRoot->Name()) ? FRoot : nullptr;
}

void TReader::FixupReferences() {
    for (const Fixup& f : FFixups) {
        TComponent* target = FindReference(f.Name);
        if (!target) continue; // unresolved references stay nil
        try {
            // A setter's exception is rethrown with the position recorded when the reference was
            // read.
            SetObjectProp(f.Instance, *f.Prop, target);
        } catch (const Exception& e) {
            throw EReadError(FSource.PositionAt(f.Where) + u": Error reading " + f.Prop->Name + u": " +
                             e.Message());
        }
    }
    // The queue is emptied, so a later call does not apply the same references again.
    FFixups.clear();
}

// These helpers serve DefineProperties readers. Each checks the next value type before consuming
// it, so a mismatch raises PropertyError with the property path.
bool TReader::ReadBoolean() {
    TValueType va = FSource.NextValue();
    if (va != TValueType::vaTrue && va != TValueType::vaFalse) PropertyError(u"Boolean expected");
    return FSource.ReadIdent() == u"True";
}

int TReader::ReadInteger() {
    Int64 v = ReadInt64();
    // The value must fit in 32 bits; 2147483648 is rejected.
    if (v < INT32_MIN || v > INT32_MAX) PropertyError(u"Value " + Num(v) + u" out of range");
    return static_cast<int>(v);
}

Int64 TReader::ReadInt64() {
    if (!IsIntValue(FSource.NextValue())) PropertyError(u"Integer expected");
    return FSource.ReadInteger();
}

long double TReader::ReadFloat() {
    TValueType va = FSource.NextValue();
    if (!IsIntValue(va) && !IsFloatValue(va)) PropertyError(u"Number expected");
    return FSource.ReadFloat();
}

String TReader::ReadString() {
    if (FSource.NextValue() != TValueType::vaString) PropertyError(u"String expected");
    return FSource.ReadString();
}

String TReader::ReadIdent() {
    if (!IsIdentValue(FSource.NextValue())) PropertyError(u"Identifier expected");
    return FSource.ReadIdent();
}

void TReader::ReadListBegin() {
    if (FSource.NextValue() != TValueType::vaList) PropertyError(u"List expected");
    FSource.ReadListStart();
}

bool TReader::EndOfList() {
    return FSource.EndOfList();
}

void TReader::ReadListEnd() {
    FSource.ReadListEnd();
}

void TReader::SkipValue() {
    // The current nesting depth is passed to the source along with the skip.
    FSource.SkipValue(FDepth);
}

void TReader::DefineProperty(StringView name, TReaderProc readData, TWriterProc, bool) {
    // Only the first matching definition is used. A repeat with the same name, a null reader or a
    // suppressed name is ignored.
    if (FDefinedHandled || !readData || !SameText(name, FDefinedName) || IsSuppressed(name)) return;
    FDefinedHandled = true;
    readData(*this);
}

void TReader::DefineBinaryProperty(StringView name, TStreamProc readData, TStreamProc, bool) {
    if (FDefinedHandled || !readData || !SameText(name, FDefinedName) || IsSuppressed(name)) return;
    FDefinedHandled = true;
    if (FSource.NextValue() != TValueType::vaBinary) PropertyError(u"Binary data expected");
    std::string bytes = FSource.ReadBinary();
    // The bytes are copied into a memory stream rewound to 0, so readData starts at the first
    // byte.
    TMemoryStream stream(bytes);
    stream.SetPosition(0);
    readData(stream);
}

} // namespace zrk
