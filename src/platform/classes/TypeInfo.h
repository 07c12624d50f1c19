// SPDX-License-Identifier: MIT
// Run-time type information of published properties.  Each class publishes its properties
// (and the methods that forms bind events to) in one table beside the class, written with
// the builder of TypeInfoBuilder.h; lookups walk the ancestors first, in declaration order.
// Every value travels through one of five channels: ordinal (integers, chars,
// enumerations, sets as masks, Int64), float, string, object and method.
#pragma once

#include "platform/classes/NameHash.h"
#include "platform/core/Event.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace zrk {

enum class TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString, // short string
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString, // ANSI string
    tkWString, // wide string
    tkVariant,
    tkInt64,
    tkUString // Unicode string
};

enum class TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong, otSQWord };
enum class TFloatType { ftSingle, ftDouble, ftExtended };

// Maps identifiers such as "clBtnFace" to integers of a type and back.
using TIdentToInt = bool (*)(StringView ident, Int64& value);
using TIntToIdent = bool (*)(Int64 value, String& ident);
// Reads an identifier an enumeration no longer has; may act on the instance (for example
// set a legacy flag).  Returns false when the identifier is unknown.
using TEnumReadHook = bool (*)(TObject* instance, StringView ident, Int64& value);

struct TTypeInfo {
    TTypeKind Kind = TTypeKind::tkUnknown;
    String Name; // declared name, e.g. "TColor", "TCaption", "Boolean"
    // Ordinals, enumerations and chars.
    TOrdType OrdType = TOrdType::otSLong;
    Int64 MinValue = 0;
    Int64 MaxValue = 0;
    std::vector<String> EnumNames; // enumerations: names of MinValue..MaxValue
    TEnumReadHook LegacyRead = nullptr;
    TIdentToInt IdentToInt = nullptr;
    TIntToIdent IntToIdent = nullptr;
    // Sets: the element type and the size in bytes (1, 2, 4 or 8).
    const TTypeInfo* CompType = nullptr;
    int SetSize = 0;
    TFloatType FloatType = TFloatType::ftDouble;
    const TMetaClass* ClassType = nullptr; // tkClass
    const void* MethodSignature = nullptr; // tkMethod: TEvent<...>::Signature()

    bool IsOrdinal() const noexcept;
    bool IsString() const noexcept;
};

// Predefined types.
const TTypeInfo& IntegerType();  // Integer, 32-bit signed
const TTypeInfo& CardinalType(); // 32-bit unsigned
const TTypeInfo& ShortIntType();
const TTypeInfo& SmallIntType();
const TTypeInfo& ByteType();
const TTypeInfo& WordType();
const TTypeInfo& Int64Type();
const TTypeInfo& BooleanType();
const TTypeInfo& CharType(); // AnsiChar (one byte)
const TTypeInfo& WideCharType();
const TTypeInfo& SingleType();
const TTypeInfo& DoubleType();
const TTypeInfo& ExtendedType();
const TTypeInfo& DateTimeType(); // "TDateTime", a double
const TTypeInfo& StringType();   // "string", Unicode
const TTypeInfo& AnsiStringType();
const TTypeInfo& WideStringType();
const TTypeInfo& ShortStringType();
const TTypeInfo& VariantType();
const TTypeInfo& NotifyEventType(); // "TNotifyEvent"
// The class type for a meta class; one shared object per class.
const TTypeInfo& ClassTypeInfo(const TMetaClass& cls);

// Makers for a class's own types; keep the result in a function-local static.
TTypeInfo MakeOrdinalType(String name, TOrdType ordType, Int64 minValue, Int64 maxValue,
                          TIdentToInt identToInt = nullptr, TIntToIdent intToIdent = nullptr);
TTypeInfo MakeEnumType(String name, std::vector<String> names, TEnumReadHook legacyRead = nullptr);
TTypeInfo MakeSetType(String name, const TTypeInfo& elementType);
TTypeInfo MakeFloatType(String name, TFloatType floatType);
TTypeInfo MakeStringType(String name, TTypeKind kind = TTypeKind::tkUString);
TTypeInfo MakeMethodType(String name, const void* signature);

enum class TStoredKind { Always, Never, Predicate };

struct TPropInfo;
struct TPropAccess {
    Int64 (*GetOrd)(TObject*, const TPropInfo&) = nullptr;
    void (*SetOrd)(TObject*, const TPropInfo&, Int64) = nullptr;
    long double (*GetFloat)(TObject*, const TPropInfo&) = nullptr;
    void (*SetFloat)(TObject*, const TPropInfo&, long double) = nullptr;
    String (*GetStr)(TObject*, const TPropInfo&) = nullptr;
    void (*SetStr)(TObject*, const TPropInfo&, const String&) = nullptr;
    TObject* (*GetObj)(TObject*, const TPropInfo&) = nullptr;
    void (*SetObj)(TObject*, const TPropInfo&, TObject*) = nullptr;
    TMethod (*GetMethod)(TObject*, const TPropInfo&) = nullptr;
    void (*SetMethod)(TObject*, const TPropInfo&, const TMethod&) = nullptr;
    TVariant (*GetVariant)(TObject*, const TPropInfo&) = nullptr;
    void (*SetVariant)(TObject*, const TPropInfo&, const TVariant&) = nullptr;
};

struct TPropInfo {
    String Name;
    const TTypeInfo* Type = nullptr;
    const TMetaClass* Declarer = nullptr;
    int Index = 0; // handed to indexed getters and setters
    bool HasIndex = false;
    bool HasDefault = false; // ordinals and sets only; otherwise "nodefault"
    Int64 Default = 0;
    TStoredKind Stored = TStoredKind::Always;
    bool (*StoredFn)(TObject*) = nullptr;
    TPropAccess Access;

    bool IsReadOnly() const noexcept;
    bool IsStored(const TObject* instance) const;
};

struct TPublishedMethod {
    String Name;
    TMethod::Code Code = nullptr;
    const void* Signature = nullptr;
};

// One class's table.  All holds the ancestors' properties first.
struct TPropTable {
    const TMetaClass* Class = nullptr;
    std::vector<TPropInfo> Own;
    std::vector<const TPropInfo*> All;
    std::unordered_map<String, const TPropInfo*, TNameHash, TNameEqual> ByName;
    std::vector<TPublishedMethod> Methods;
};

// Lookup.  Names ignore case.
std::span<const TPropInfo* const> GetPropList(const TMetaClass& cls);
const TPropInfo* GetPropInfo(const TMetaClass& cls, StringView name);
const TPropInfo* GetPropInfo(const TObject* instance, StringView name);
// Resolves "Font.Color": each step but the last is a class property holding an object
// that is not a component.  On success instance is the object that owns the last step.
const TPropInfo* FindPropPath(TObject*& instance, StringView path);

// Published methods, searched from the class up.
const TPublishedMethod* FindPublishedMethod(const TMetaClass& cls, StringView name);
const TPublishedMethod* FindPublishedMethod(const TMetaClass& cls, TMethod::Code code);

// Access through a TPropInfo.  Writing a read-only property raises EPropertyError, an
// ordinal outside the type's range ERangeError, a wrong channel EPropertyError.
Int64 GetOrdProp(const TObject* instance, const TPropInfo& prop);
void SetOrdProp(TObject* instance, const TPropInfo& prop, Int64 value);
long double GetFloatProp(const TObject* instance, const TPropInfo& prop);
void SetFloatProp(TObject* instance, const TPropInfo& prop, long double value);
String GetStrProp(const TObject* instance, const TPropInfo& prop);
void SetStrProp(TObject* instance, const TPropInfo& prop, const String& value);
TObject* GetObjectProp(const TObject* instance, const TPropInfo& prop);
void SetObjectProp(TObject* instance, const TPropInfo& prop, TObject* value);
TMethod GetMethodProp(const TObject* instance, const TPropInfo& prop);
void SetMethodProp(TObject* instance, const TPropInfo& prop, const TMethod& value);
TVariant GetVariantProp(const TObject* instance, const TPropInfo& prop);
void SetVariantProp(TObject* instance, const TPropInfo& prop, const TVariant& value);
String GetEnumProp(const TObject* instance, const TPropInfo& prop);
void SetEnumProp(TObject* instance, const TPropInfo& prop, StringView name);
String GetSetProp(const TObject* instance, const TPropInfo& prop, bool brackets = true);
void SetSetProp(TObject* instance, const TPropInfo& prop, StringView text);

// The same by name or path; an unknown property raises EPropertyError.
Int64 GetOrdProp(const TObject* instance, StringView path);
void SetOrdProp(TObject* instance, StringView path, Int64 value);
long double GetFloatProp(const TObject* instance, StringView path);
void SetFloatProp(TObject* instance, StringView path, long double value);
String GetStrProp(const TObject* instance, StringView path);
void SetStrProp(TObject* instance, StringView path, const String& value);
TObject* GetObjectProp(const TObject* instance, StringView path);
void SetObjectProp(TObject* instance, StringView path, TObject* value);
TMethod GetMethodProp(const TObject* instance, StringView path);
void SetMethodProp(TObject* instance, StringView path, const TMethod& value);
TVariant GetVariantProp(const TObject* instance, StringView path);
void SetVariantProp(TObject* instance, StringView path, const TVariant& value);
String GetEnumProp(const TObject* instance, StringView path);
void SetEnumProp(TObject* instance, StringView path, StringView name);
String GetSetProp(const TObject* instance, StringView path, bool brackets = true);
void SetSetProp(TObject* instance, StringView path, StringView text);

// Enumerations: the name of an ordinal ("" when out of range) and the ordinal of a name
// (-1 when unknown, ignoring case).  Boolean is an enumeration of False and True.
String GetEnumName(const TTypeInfo& type, Int64 value);
Int64 GetEnumValue(const TTypeInfo& type, StringView name);
// Sets as text: "[a,b]" ("[]" when empty); reading allows blanks and an absent bracket
// pair, and raises EConvertError on an unknown element.
String SetToString(const TTypeInfo& setType, UInt64 mask, bool brackets = true);
UInt64 StringToSet(const TTypeInfo& setType, StringView text);

// Builder support (TypeInfoBuilder.h).
void CheckPropDecl(const TPropInfo& prop);
void FinishPropTable(TPropTable& table);
[[noreturn]] void PropertyTypeError(const TPropInfo& prop, const TObject* value);

bool IsComponentClass(const TMetaClass& cls);
bool IsComponentProp(const TPropInfo& prop); // a class property holding a component
// True when cls is, or derives from, a class with the given declared name ("TBitmap").
bool ClassIsOrDerivesFrom(const TMetaClass& cls, StringView className);
bool IsGraphicClass(const TMetaClass& cls); // TGraphic, TBitmap, TIcon or descendants

} // namespace zrk
