// SPDX-License-Identifier: MIT
#include "platform/classes/TypeInfo.h"

#include "platform/classes/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/core/Variant.h"

#include <memory>
#include <mutex>

namespace zrk {

namespace {

// Formats a signed 64-bit value in decimal for the range error messages below.
String Num(Int64 v) {
    return U(std::to_string(v));
}

// Walks from cls up the Parent chain and returns the table of the nearest class that has a
// PropTable function, so a class without one shares its ancestor's table; null when no class in
// the chain has one.
const TPropTable* TableFor(const TMetaClass& cls) {
    for (const TMetaClass* c = &cls; c; c = c->Parent)
        if (c->PropTable) return c->PropTable();
    return nullptr;
}

// Raised when a property lacks the getter for the requested channel; what completes the sentence,
// e.g. u"an ordinal" gives "Property X is not an ordinal".
[[noreturn]] void ChannelError(const TPropInfo& prop, const char16_t* what) {
    throw EPropertyError(u"Property " + prop.Name + u" is not " + what);
}

// The getters take const instances but the accessor callbacks take a mutable pointer, so constness
// is dropped here for the call.
TObject* Mut(const TObject* o) {
    return const_cast<TObject*>(o);
}

// Every accessor below calls this first: a null instance is an error, and when the property
// records a declaring class the instance must inherit from it, so a TPropInfo taken from one class
// is not applied to an unrelated object; a null Declarer skips the class check.
void CheckInstance(const TObject* instance, const TPropInfo& prop) {
    if (!instance) throw EPropertyError(u"Property " + prop.Name + u" read from a nil object");
    if (prop.Declarer && !instance->InheritsFrom(*prop.Declarer))
        throw EPropertyError(u"Property " + prop.Name + u" does not belong to " + instance->ClassName());
}

[[noreturn]] void ReadOnlyError(const TPropInfo& prop) {
    throw EPropertyError(u"Property " + prop.Name + u" is read-only");
}

// Builds an ordinal type with inclusive bounds lo..hi; within this file it serves only the
// built-in integer and character types below.
TTypeInfo Ord(const char16_t* name, TTypeKind kind, TOrdType ot, Int64 lo, Int64 hi) {
    TTypeInfo t;
    t.Kind = kind;
    t.Name = name;
    t.OrdType = ot;
    t.MinValue = lo;
    t.MaxValue = hi;
    return t;
}

// Resolves a dotted path through FindPropPath, which on success also moves instance to the object
// owning the last segment; a null instance and an unresolvable path both raise EPropertyError
// naming the whole path.
const TPropInfo& FindOrRaise(TObject*& instance, StringView path) {
    if (!instance) throw EPropertyError(u"Property " + String(path) + u" read from a nil object");
    const TPropInfo* p = FindPropPath(instance, path);
    if (!p) throw EPropertyError(u"Property " + String(path) + u" does not exist");
    return *p;
}

} // namespace

// Integer, character, enumeration, set and Int64 kinds all travel through the GetOrd/SetOrd
// channel; CheckPropDecl uses this to decide which getter to demand.
bool TTypeInfo::IsOrdinal() const noexcept {
    switch (Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
    case TTypeKind::tkInt64:
        return true;
    default:
        return false;
    }
}

// The four string kinds share the GetStr/SetStr channel.
bool TTypeInfo::IsString() const noexcept {
    return Kind == TTypeKind::tkString || Kind == TTypeKind::tkLString || Kind == TTypeKind::tkWString ||
           Kind == TTypeKind::tkUString;
}

// Defines a function returning one static TTypeInfo built on first call; function-local statics
// are initialised once even with concurrent callers, and the returned reference stays valid for
// the program's life, so it can be stored as a property's Type or a set's CompType.
#define ZRK_TYPE(Fn, ...)                                                                                    \
    const TTypeInfo& Fn() {                                                                                  \
        static const TTypeInfo t = __VA_ARGS__;                                                              \
        return t;                                                                                            \
    }
// These bounds feed SetOrdProp's range check, e.g. a Byte property rejects 256 and -1 and a
// SmallInt rejects 40000. Boolean is an enumeration with False = 0 and True = 1, and TDateTime is
// a Double float type.
ZRK_TYPE(IntegerType, Ord(u"Integer", TTypeKind::tkInteger, TOrdType::otSLong, INT32_MIN, INT32_MAX))
ZRK_TYPE(CardinalType, Ord(u"Cardinal", TTypeKind::tkInteger, TOrdType::otULong, 0, UINT32_MAX))
ZRK_TYPE(ShortIntType, Ord(u"ShortInt", TTypeKind::tkInteger, TOrdType::otSByte, -128, 127))
ZRK_TYPE(SmallIntType, Ord(u"SmallInt", TTypeKind::tkInteger, TOrdType::otSWord, -32768, 32767))
ZRK_TYPE(ByteType, Ord(u"Byte", TTypeKind::tkInteger, TOrdType::otUByte, 0, 255))
ZRK_TYPE(WordType, Ord(u"Word", TTypeKind::tkInteger, TOrdType::otUWord, 0, 65535))
ZRK_TYPE(Int64Type, Ord(u"Int64", TTypeKind::tkInt64, TOrdType::otSQWord, INT64_MIN, INT64_MAX))
ZRK_TYPE(BooleanType, MakeEnumType(u"Boolean", {u"False", u"True"}))
ZRK_TYPE(CharType, Ord(u"AnsiChar", TTypeKind::tkChar, TOrdType::otUByte, 0, 255))
ZRK_TYPE(WideCharType, Ord(u"WideChar", TTypeKind::tkWChar, TOrdType::otUWord, 0, 65535))
ZRK_TYPE(SingleType, MakeFloatType(u"Single", TFloatType::ftSingle))
ZRK_TYPE(DoubleType, MakeFloatType(u"Double", TFloatType::ftDouble))
ZRK_TYPE(ExtendedType, MakeFloatType(u"Extended", TFloatType::ftExtended))
ZRK_TYPE(DateTimeType, MakeFloatType(u"TDateTime", TFloatType::ftDouble))
ZRK_TYPE(StringType, MakeStringType(u"string", TTypeKind::tkUString))
ZRK_TYPE(AnsiStringType, MakeStringType(u"AnsiString", TTypeKind::tkLString))
ZRK_TYPE(WideStringType, MakeStringType(u"WideString", TTypeKind::tkWString))
ZRK_TYPE(ShortStringType, MakeStringType(u"ShortString", TTypeKind::tkString))
ZRK_TYPE(NotifyEventType, MakeMethodType(u"TNotifyEvent", TNotifyEvent::Signature()))
#undef ZRK_TYPE

const TTypeInfo& VariantType() {
    // Variant carries no bounds or other kind-specific data; only Kind and Name are set.
    static const TTypeInfo t = [] {
        TTypeInfo v;
        v.Kind = TTypeKind::tkVariant;
        v.Name = u"Variant";
        return v;
    }();
    return t;
}

// Returns one tkClass TTypeInfo per metaclass, created on first request and kept for the program's
// life; the mutex guards the map against concurrent callers, and each entry is heap-held, so the
// returned reference stays valid while other entries are added.
const TTypeInfo& ClassTypeInfo(const TMetaClass& cls) {
    static std::mutex lock;
    static std::unordered_map<const TMetaClass*, std::unique_ptr<TTypeInfo>> cache;
    std::lock_guard guard(lock);
    auto& slot = cache[&cls];
    if (!slot) {
        slot = std::make_unique<TTypeInfo>();
        slot->Kind = TTypeKind::tkClass;
        slot->Name = cls.Name;
        slot->ClassType = &cls;
    }
    return *slot;
}

// An integer-kind type with custom bounds; the IdentToInt and IntToIdent hooks are stored as given
// and may be null.
TTypeInfo MakeOrdinalType(String name, TOrdType ordType, Int64 minValue, Int64 maxValue,
                          TIdentToInt identToInt, TIntToIdent intToIdent) {
    TTypeInfo t;
    t.Kind = TTypeKind::tkInteger;
    t.Name = std::move(name);
    t.OrdType = ordType;
    t.MinValue = minValue;
    t.MaxValue = maxValue;
    t.IdentToInt = identToInt;
    t.IntToIdent = intToIdent;
    return t;
}

// Ordinals run 0..names.size()-1 in the order given, e.g. {u"False", u"True"} gives 0..1. Up to
// 256 names use byte storage and more use a word. An empty list yields MaxValue -1, so no ordinal
// is in range.
TTypeInfo MakeEnumType(String name, std::vector<String> names, TEnumReadHook legacyRead) {
    TTypeInfo t;
    t.Kind = TTypeKind::tkEnumeration;
    t.Name = std::move(name);
    t.OrdType = names.size() <= 256 ? TOrdType::otUByte : TOrdType::otUWord;
    t.MinValue = 0;
    t.MaxValue = static_cast<Int64>(names.size()) - 1;
    t.EnumNames = std::move(names);
    t.LegacyRead = legacyRead;
    return t;
}

// Only an enumeration starting at or above 0 whose highest ordinal is at most 63 fits the 64-bit
// mask; anything else raises. MaxValue stays the element's highest ordinal, which SetOrdProp uses
// to build the mask of allowed bits.
TTypeInfo MakeSetType(String name, const TTypeInfo& elementType) {
    if (elementType.Kind != TTypeKind::tkEnumeration || elementType.MinValue < 0 || elementType.MaxValue > 63)
        throw EPropertyError(u"Set " + name + u" needs an enumeration of at most 64 elements");
    TTypeInfo t;
    t.Kind = TTypeKind::tkSet;
    t.Name = std::move(name);
    t.CompType = &elementType;
    Int64 bits = elementType.MaxValue + 1;
    // The smallest byte width holding MaxValue+1 bits: 5 elements give 1, 12 give 2, 20 give 4 and
    // 40 give 8.
    t.SetSize = bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 32 ? 4 : 8;
    t.OrdType = TOrdType::otULong;
    t.MinValue = 0;
    t.MaxValue = elementType.MaxValue;
    return t;
}

TTypeInfo MakeFloatType(String name, TFloatType floatType) {
    TTypeInfo t;
    t.Kind = TTypeKind::tkFloat;
    t.Name = std::move(name);
    t.FloatType = floatType;
    return t;
}

TTypeInfo MakeStringType(String name, TTypeKind kind) {
    TTypeInfo t;
    t.Kind = kind;
    t.Name = std::move(name);
    return t;
}

// SetMethodProp compares signature by pointer, so a method fits an event only when it carries this
// very signature object.
TTypeInfo MakeMethodType(String name, const void* signature) {
    TTypeInfo t;
    t.Kind = TTypeKind::tkMethod;
    t.Name = std::move(name);
    t.MethodSignature = signature;
    return t;
}

// A property counts as read-only when it has no setter on any of the six channels.
bool TPropInfo::IsReadOnly() const noexcept {
    return !Access.SetOrd && !Access.SetFloat && !Access.SetStr && !Access.SetObj && !Access.SetMethod &&
           !Access.SetVariant;
}

// A Predicate entry without a StoredFn counts as not stored; the final return covers a Stored
// value outside the three enumerators.
bool TPropInfo::IsStored(const TObject* instance) const {
    switch (Stored) {
    case TStoredKind::Always:
        return true;
    case TStoredKind::Never:
        return false;
    case TStoredKind::Predicate:
        return StoredFn && StoredFn(Mut(instance));
    }
    return true;
}

// Checks that the property has a getter on the channel its type kind uses, e.g. a tkFloat property
// needs GetFloat. A kind outside these branches leaves ok false and is rejected. Setters are not
// required, so read-only properties pass.
void CheckPropDecl(const TPropInfo& prop) {
    const TTypeInfo& t = *prop.Type;
    bool ok = false;
    if (t.IsOrdinal())
        ok = prop.Access.GetOrd != nullptr;
    else if (t.Kind == TTypeKind::tkFloat)
        ok = prop.Access.GetFloat != nullptr;
    else if (t.IsString())
        ok = prop.Access.GetStr != nullptr;
    else if (t.Kind == TTypeKind::tkClass)
        ok = prop.Access.GetObj != nullptr;
    else if (t.Kind == TTypeKind::tkMethod)
        ok = prop.Access.GetMethod != nullptr;
    else if (t.Kind == TTypeKind::tkVariant)
        ok = prop.Access.GetVariant != nullptr;
    if (!ok)
        throw EPropertyError(u"Property " + prop.Name + u" of " + String(prop.Declarer->Name) +
                             u": the accessors do not fit type " + t.Name);
}

// Builds one class's lookup tables by copying its nearest ancestor's All list and ByName map as
// they stand, then merging the class's Own properties. The ancestor's table must therefore be
// finished first, or the inherited entries are missing.
void FinishPropTable(TPropTable& table) {
    const TPropTable* parent = table.Class->Parent ? TableFor(*table.Class->Parent) : nullptr;
    if (parent) {
        table.All = parent->All;
        table.ByName = parent->ByName;
    }
    for (const TPropInfo& p : table.Own) {
        auto it = table.ByName.find(p.Name);
        if (it != table.ByName.end()) {
            // A redeclared property keeps its ancestor's place.
            for (auto& slot : table.All)
                if (slot == it->second) slot = &p;
            it->second = &p;
        } else {
            // New names go to the end, so All lists inherited properties first, then this class's
            // additions in declaration order.
            table.All.push_back(&p);
            table.ByName.emplace(p.Name, &p);
        }
    }
}

// The message names the rejected value's class, or nil for a null value.
[[noreturn]] void PropertyTypeError(const TPropInfo& prop, const TObject* value) {
    throw EPropertyError(u"Cannot assign a " + (value ? value->ClassName() : String(u"nil")) +
                         u" to property " + prop.Name);
}

// A span over the nearest table's All list, which already includes inherited properties; it is
// empty for a class with no table in its chain and points into that table's storage.
std::span<const TPropInfo* const> GetPropList(const TMetaClass& cls) {
    const TPropTable* t = TableFor(cls);
    if (!t) return {};
    return {t->All.data(), t->All.size()};
}

// The nearest table's ByName map already merges all ancestors, so one lookup suffices once that
// table is found.
const TPropInfo* GetPropInfo(const TMetaClass& cls, StringView name) {
    const TPropTable* t = TableFor(cls);
    if (!t) return nullptr;
    auto it = t->ByName.find(name);
    return it == t->ByName.end() ? nullptr : it->second;
}

const TPropInfo* GetPropInfo(const TObject* instance, StringView name) {
    return instance ? GetPropInfo(instance->ClassType(), name) : nullptr;
}

// Follows a dotted path like "Font.Color". Each segment but the last must be a class property
// whose current value is a non-null object that is not a TComponent, and that object becomes the
// next lookup target. On success instance is replaced by the object owning the final segment, e.g.
// the Font object for "Font.Color". On any failure null is returned and instance is left
// unchanged.
const TPropInfo* FindPropPath(TObject*& instance, StringView path) {
    TObject* obj = instance;
    for (;;) {
        if (!obj) return nullptr;
        size_t dot = path.find(u'.');
        const TPropInfo* p = GetPropInfo(obj, path.substr(0, dot));
        if (!p) return nullptr;
        if (dot == StringView::npos) {
            instance = obj;
            return p;
        }
        if (p->Type->Kind != TTypeKind::tkClass) return nullptr;
        TObject* sub = p->Access.GetObj(obj, *p);
        // Component values stop the walk, so a path descends only into non-component sub-objects,
        // never through a reference to another component.
        if (!sub || dynamic_cast<TComponent*>(sub)) return nullptr;
        obj = sub;
        path = path.substr(dot + 1);
    }
}

// Searches each class's own Methods list from cls upward with SameText, so a name matches
// regardless of case and a derived class's method hides an ancestor's of the same name; a class
// without a PropTable function is skipped rather than ending the walk.
const TPublishedMethod* FindPublishedMethod(const TMetaClass& cls, StringView name) {
    for (const TMetaClass* c = &cls; c; c = c->Parent) {
        if (!c->PropTable) continue;
        for (const TPublishedMethod& m : c->PropTable()->Methods)
            if (SameText(m.Name, name)) return &m;
    }
    return nullptr;
}

// The reverse lookup, from a code pointer to its published entry, in the same derived-first order.
const TPublishedMethod* FindPublishedMethod(const TMetaClass& cls, TMethod::Code code) {
    for (const TMetaClass* c = &cls; c; c = c->Parent) {
        if (!c->PropTable) continue;
        for (const TPublishedMethod& m : c->PropTable()->Methods)
            if (m.Code == code) return &m;
    }
    return nullptr;
}

// Each getter follows this pattern: check the instance, then require the getter of its channel
// before calling it.
Int64 GetOrdProp(const TObject* instance, const TPropInfo& prop) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetOrd) ChannelError(prop, u"an ordinal");
    return prop.Access.GetOrd(Mut(instance), prop);
}

// The getter is tested before the setter, so a property on the wrong channel reports the channel
// error rather than read-only.
void SetOrdProp(TObject* instance, const TPropInfo& prop, Int64 value) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetOrd) ChannelError(prop, u"an ordinal");
    if (!prop.Access.SetOrd) ReadOnlyError(prop);
    const TTypeInfo& t = *prop.Type;
    if (t.Kind == TTypeKind::tkSet) {
        // Bits above the element's highest ordinal are rejected: MaxValue 4 allows mask 0x1F, so
        // 0x20 raises ERangeError. MaxValue 63 allows all 64 bits, which also avoids shifting by
        // 64.
        UInt64 allowed = t.MaxValue >= 63 ? ~UInt64(0) : ((UInt64(1) << (t.MaxValue + 1)) - 1);
        if (static_cast<UInt64>(value) & ~allowed)
            throw ERangeError(u"Set value out of range for property " + prop.Name);
    } else if (t.Kind != TTypeKind::tkInt64 && (value < t.MinValue || value > t.MaxValue)) {
        // Reached for a non-Int64 ordinal outside MinValue..MaxValue, e.g. 40000 for a SmallInt;
        // Int64 is skipped because its bounds span every value of the argument.
        throw ERangeError(u"Value " + Num(value) + u" out of range " + Num(t.MinValue) + u".." +
                          Num(t.MaxValue) + u" for property " + prop.Name);
    }
    prop.Access.SetOrd(instance, prop, value);
}

long double GetFloatProp(const TObject* instance, const TPropInfo& prop) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetFloat) ChannelError(prop, u"a float");
    return prop.Access.GetFloat(Mut(instance), prop);
}

// No range or precision check is made here; the setter receives the long double as given.
void SetFloatProp(TObject* instance, const TPropInfo& prop, long double value) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetFloat) ChannelError(prop, u"a float");
    if (!prop.Access.SetFloat) ReadOnlyError(prop);
    prop.Access.SetFloat(instance, prop, value);
}

String GetStrProp(const TObject* instance, const TPropInfo& prop) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetStr) ChannelError(prop, u"a string");
    return prop.Access.GetStr(Mut(instance), prop);
}

void SetStrProp(TObject* instance, const TPropInfo& prop, const String& value) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetStr) ChannelError(prop, u"a string");
    if (!prop.Access.SetStr) ReadOnlyError(prop);
    prop.Access.SetStr(instance, prop, value);
}

TObject* GetObjectProp(const TObject* instance, const TPropInfo& prop) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetObj) ChannelError(prop, u"an object");
    return prop.Access.GetObj(Mut(instance), prop);
}

// A non-null value must inherit from the property's declared class; null passes this check, and a
// type without a ClassType accepts any object.
void SetObjectProp(TObject* instance, const TPropInfo& prop, TObject* value) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetObj) ChannelError(prop, u"an object");
    if (!prop.Access.SetObj) ReadOnlyError(prop);
    if (value && prop.Type->ClassType && !value->InheritsFrom(*prop.Type->ClassType))
        PropertyTypeError(prop, value);
    prop.Access.SetObj(instance, prop, value);
}

TMethod GetMethodProp(const TObject* instance, const TPropInfo& prop) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetMethod) ChannelError(prop, u"an event");
    return prop.Access.GetMethod(Mut(instance), prop);
}

// A non-null method must carry the very signature pointer of the event's type; a null method
// passes this check.
void SetMethodProp(TObject* instance, const TPropInfo& prop, const TMethod& value) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetMethod) ChannelError(prop, u"an event");
    if (!prop.Access.SetMethod) ReadOnlyError(prop);
    if (!value.IsNull() && value.Signature != prop.Type->MethodSignature)
        throw EPropertyError(u"Method does not fit event " + prop.Name + u" of type " + prop.Type->Name);
    prop.Access.SetMethod(instance, prop, value);
}

TVariant GetVariantProp(const TObject* instance, const TPropInfo& prop) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetVariant) ChannelError(prop, u"a variant");
    return prop.Access.GetVariant(Mut(instance), prop);
}

void SetVariantProp(TObject* instance, const TPropInfo& prop, const TVariant& value) {
    CheckInstance(instance, prop);
    if (!prop.Access.GetVariant) ChannelError(prop, u"a variant");
    if (!prop.Access.SetVariant) ReadOnlyError(prop);
    prop.Access.SetVariant(instance, prop, value);
}

// Maps the stored ordinal to its name; an ordinal outside the type's range yields an empty string
// rather than an error.
String GetEnumProp(const TObject* instance, const TPropInfo& prop) {
    if (prop.Type->Kind != TTypeKind::tkEnumeration) ChannelError(prop, u"an enumeration");
    return GetEnumName(*prop.Type, GetOrdProp(instance, prop));
}

// Names match without regard to case through GetEnumValue; an unknown name raises here, and
// SetOrdProp still range-checks the result.
void SetEnumProp(TObject* instance, const TPropInfo& prop, StringView name) {
    if (prop.Type->Kind != TTypeKind::tkEnumeration) ChannelError(prop, u"an enumeration");
    Int64 v = GetEnumValue(*prop.Type, name);
    if (v < 0) throw EPropertyError(u"Invalid property element: " + String(name));
    SetOrdProp(instance, prop, v);
}

// Formats the stored mask through SetToString, e.g. mask 5 over {a,b,c} gives "[a,c]" with
// brackets and "a,c" without.
String GetSetProp(const TObject* instance, const TPropInfo& prop, bool brackets) {
    if (prop.Type->Kind != TTypeKind::tkSet) ChannelError(prop, u"a set");
    return SetToString(*prop.Type, static_cast<UInt64>(GetOrdProp(instance, prop)), brackets);
}

// Parses text into a mask through StringToSet; SetOrdProp then checks the bits against the set's
// range.
void SetSetProp(TObject* instance, const TPropInfo& prop, StringView text) {
    if (prop.Type->Kind != TTypeKind::tkSet) ChannelError(prop, u"a set");
    SetOrdProp(instance, prop, static_cast<Int64>(StringToSet(*prop.Type, text)));
}

// Path overloads resolve the path to the owning object and its property, then call the TPropInfo
// overload on that object, so "Font.Color" reads Color of the Font sub-object.
#define ZRK_BY_PATH_GET(R, Fn)                                                                               \
    R Fn(const TObject* instance, StringView path) {                                                         \
        TObject* obj = Mut(instance);                                                                        \
        const TPropInfo& p = FindOrRaise(obj, path);                                                         \
        return Fn(obj, p);                                                                                   \
    }
// The setter counterpart: only the final segment is assigned, on the object reached by the path.
#define ZRK_BY_PATH_SET(V, Fn)                                                                               \
    void Fn(TObject* instance, StringView path, V value) {                                                   \
        TObject* obj = instance;                                                                             \
        const TPropInfo& p = FindOrRaise(obj, path);                                                         \
        Fn(obj, p, value);                                                                                   \
    }
ZRK_BY_PATH_GET(Int64, GetOrdProp)
ZRK_BY_PATH_SET(Int64, SetOrdProp)
ZRK_BY_PATH_GET(long double, GetFloatProp)
ZRK_BY_PATH_SET(long double, SetFloatProp)
ZRK_BY_PATH_GET(String, GetStrProp)
ZRK_BY_PATH_SET(const String&, SetStrProp)
ZRK_BY_PATH_GET(TObject*, GetObjectProp)
ZRK_BY_PATH_SET(TObject*, SetObjectProp)
ZRK_BY_PATH_GET(TMethod, GetMethodProp)
ZRK_BY_PATH_SET(const TMethod&, SetMethodProp)
ZRK_BY_PATH_GET(TVariant, GetVariantProp)
ZRK_BY_PATH_SET(const TVariant&, SetVariantProp)
ZRK_BY_PATH_GET(String, GetEnumProp)
ZRK_BY_PATH_SET(StringView, SetEnumProp)
ZRK_BY_PATH_SET(StringView, SetSetProp)
#undef ZRK_BY_PATH_GET
#undef ZRK_BY_PATH_SET

String GetSetProp(const TObject* instance, StringView path, bool brackets) {
    // The brackets flag gives this getter an extra parameter, so the macro does not generate it.
    TObject* obj = Mut(instance);
    const TPropInfo& p = FindOrRaise(obj, path);
    return GetSetProp(obj, p, brackets);
}

// The index is the offset from MinValue; a non-enumeration type, an out-of-range value or a
// missing name all yield an empty string.
String GetEnumName(const TTypeInfo& type, Int64 value) {
    if (type.Kind != TTypeKind::tkEnumeration || value < type.MinValue || value > type.MaxValue) return {};
    size_t i = static_cast<size_t>(value - type.MinValue);
    return i < type.EnumNames.size() ? type.EnumNames[i] : String();
}

// A linear, case-insensitive search; -1 marks not found, and enumerations built by MakeEnumType
// start at 0, so no real ordinal equals it.
Int64 GetEnumValue(const TTypeInfo& type, StringView name) {
    for (size_t i = 0; i < type.EnumNames.size(); ++i)
        if (SameText(type.EnumNames[i], name)) return type.MinValue + static_cast<Int64>(i);
    return -1;
}

// Lists the names of set bits in ordinal order, comma-separated without spaces: mask 0b101 over
// {a,b,c} gives "a,c", or "[a,c]" with brackets. A null CompType or an empty mask gives "" or
// "[]", and bits above the element's MaxValue are not listed.
String SetToString(const TTypeInfo& setType, UInt64 mask, bool brackets) {
    String r;
    const TTypeInfo* comp = setType.CompType;
    if (comp)
        for (Int64 v = comp->MinValue; v <= comp->MaxValue && v < 64; ++v) {
            if (!(mask & (UInt64(1) << v))) continue;
            if (!r.empty()) r += u',';
            r += GetEnumName(*comp, v);
        }
    return brackets ? u"[" + r + u"]" : r;
}

// Accepts "a, c" or "[a, c]", both giving 0b101 over {a,b,c}. Spaces and tabs are trimmed around
// the whole text and each item. Empty text or "[]" returns 0 before CompType is checked. Every
// item must name an element, matched without regard to case, so "[a,x]" raises EConvertError for
// x, and so does the empty item in "a,,c". A repeated name just sets the same bit again.
UInt64 StringToSet(const TTypeInfo& setType, StringView text) {
    auto trim = [](StringView s) {
        while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    // An opening bracket needs a closing one, so "[a" raises.
    if (!text.empty() && text.front() == u'[') {
        if (text.back() != u']') throw EConvertError(u"Invalid set text: " + String(text));
        text = trim(text.substr(1, text.size() - 2));
    }
    UInt64 mask = 0;
    if (text.empty()) return mask;
    if (!setType.CompType) throw EConvertError(u"Type " + setType.Name + u" is not a set");
    while (true) {
        size_t comma = text.find(u',');
        StringView item = trim(text.substr(0, comma));
        Int64 v = GetEnumValue(*setType.CompType, item);
        if (v < 0 || v > 63)
            throw EConvertError(u"'" + String(item) + u"' is not an element of " + setType.Name);
        mask |= UInt64(1) << v;
        if (comma == StringView::npos) break;
        text = text.substr(comma + 1);
    }
    return mask;
}

// True for TComponent itself and for every descendant.
bool IsComponentClass(const TMetaClass& cls) {
    return cls.InheritsFrom(TComponent::StaticClass());
}

// A class-typed property whose declared class is TComponent or a descendant; a class property with
// no ClassType does not count.
bool IsComponentProp(const TPropInfo& prop) {
    return prop.Type->Kind == TTypeKind::tkClass && prop.Type->ClassType &&
           IsComponentClass(*prop.Type->ClassType);
}

// Compares names, not metaclass pointers, case-insensitively up the Parent chain, so a class can
// be tested against one this file cannot name directly.
bool ClassIsOrDerivesFrom(const TMetaClass& cls, StringView className) {
    for (const TMetaClass* c = &cls; c; c = c->Parent)
        if (SameText(c->Name, className)) return true;
    return false;
}

// Matched by class name alone: any class named TGraphic, TBitmap or TIcon, or deriving from one so
// named, counts.
bool IsGraphicClass(const TMetaClass& cls) {
    return ClassIsOrDerivesFrom(cls, u"TGraphic") || ClassIsOrDerivesFrom(cls, u"TBitmap") ||
           ClassIsOrDerivesFrom(cls, u"TIcon");
}

} // namespace zrk
