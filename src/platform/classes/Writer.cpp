// SPDX-License-Identifier: MIT
#include "platform/classes/Writer.h"

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/TypeInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"
#include "platform/core/Variant.h"

#include <charconv>

namespace zrk {

namespace {
// The property already says Single, so the value goes out as a plain float: the double
// nearest the float's shortest decimal, which writes as that decimal ("0.1", not
// "0.100000001490116") and reads back to the same float.  A typed single value (a suffix in
// the text form) stays for values whose destination does not give their type.
double SingleAsDouble(float v) {
    // to_chars with no precision writes the shortest decimal that reads back to the same float, so
    // 0.1f gives "0.1", and from_chars parses that text as a double, giving 0.1 rather than
    // 0.100000001490116.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    // Starts as the exact widening; from_chars leaves it untouched if parsing fails, so the result
    // is then still the float's own value.
    double d = v;
    std::from_chars(buf, end, d);
    return d;
}
} // namespace

// The destination is held by reference and must outlive the writer.
TWriter::TWriter(TValueWriter& dest) : FDest(dest) {}

void TWriter::WriteRootComponent(TComponent* root) {
    // FRoot must be set before anything is written, because ReferenceName and the event lookup
    // compare against it.
    FRoot = root;
    FDest.WriteSignature();
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponent* component) {
    // Depth counts component nesting and inline sub-objects together; past MaxFormNesting, writing
    // stops with EWriteError.
    if (++FDepth > MaxFormNesting) throw EWriteError(u"Components nested too deeply");
    // When WriteComponent is called without WriteRootComponent, the first component written
    // becomes the root.
    if (!FRoot) FRoot = component;
    component->SetWriting(true);
    {
        // The guard clears the writing flag even when WriteState throws; WriteState leads back
        // into WriteData for this component.
        TScopeGuard writing([component] { component->SetWriting(false); });
        component->WriteState(*this);
    }
    --FDepth;
}

void TWriter::WriteData(TComponent* component) {
    // Inherited, Inline and ChildPos keep their defaults, so ChildPos stays -1.
    TComponentHeader h;
    h.ClassName = component->ClassName();
    h.Name = component->Name();
    FDest.BeginComponent(h);
    WriteProperties(component);
    FDest.EndProperties();
    // Adapts the GetChildren callback so each child goes through WriteComponent and gets its own
    // header, properties and children, nested one level deeper.
    struct Proc final : TGetChildProc {
        TWriter* W;
        void operator()(TComponent* child) override { W->WriteComponent(child); }
    } proc;
    proc.W = this;
    component->GetChildren(proc, FRoot);
    FDest.EndComponent();
}

void TWriter::WriteProperties(TPersistent* instance, StringView prefix) {
    // Published properties come first, in GetPropList order, skipping those IsStored rejects; the
    // defined properties follow.
    for (const TPropInfo* p : GetPropList(instance->ClassType()))
        if (p->IsStored(instance)) WriteProperty(instance, *p, prefix);
    // FPrefix is saved and restored because a nested call for a sub-object such as "Font." changes
    // it, and DefineProperty prepends it to every defined name.
    String save = FPrefix;
    FPrefix = String(prefix);
    ClearSuppressed();
    instance->DefineProperties(*this);
    FPrefix = save;
}

// The root, and components owned by the root or by nothing, are written by bare name; any other is
// written as "Owner.Name", or by bare name when its owner is unnamed.
String TWriter::ReferenceName(TComponent* c) const {
    if (c == FRoot) return c->Name();
    if (c->Owner() == FRoot || !c->Owner()) return c->Name();
    if (c->Owner()->Name().empty()) return c->Name();
    return c->Owner()->Name() + u"." + c->Name();
}

void TWriter::WriteProperty(TPersistent* instance, const TPropInfo& prop, StringView prefix) {
    const TTypeInfo& t = *prop.Type;
    String name = String(prefix) + prop.Name;
    switch (t.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkEnumeration: {
        Int64 v = GetOrdProp(instance, prop);
        // A value is skipped only when a default exists and matches, so without a default even 0
        // is written, unlike tkInt64 below.
        if (prop.HasDefault && v == prop.Default) return;
        FDest.WritePropName(name);
        if (t.Kind == TTypeKind::tkEnumeration) {
            String id = GetEnumName(t, v);
            if (id.empty())
                throw EWriteError(u"Property " + name + u" has no name for value " + String(1, u'?'));
            FDest.WriteIdent(id);
        } else if (t.Kind == TTypeKind::tkChar || t.Kind == TTypeKind::tkWChar) {
            // A char goes out as a one-unit string; a larger ordinal is cut to char16_t.
            FDest.WriteString(String(1, static_cast<char16_t>(v)));
        } else {
            String id;
            // IntToIdent lets the type write some integers as identifiers; other values are
            // written as numbers.
            if (t.IntToIdent && t.IntToIdent(v, id))
                FDest.WriteIdent(id);
            else
                FDest.WriteInteger(v);
        }
        return;
    }
    case TTypeKind::tkInt64: {
        Int64 v = GetOrdProp(instance, prop);
        // With no default, an Int64 equal to 0 counts as the default and is skipped.
        if (prop.HasDefault ? v == prop.Default : v == 0) return;
        FDest.WritePropName(name);
        FDest.WriteInteger(v);
        return;
    }
    case TTypeKind::tkSet: {
        Int64 v = GetOrdProp(instance, prop);
        if (prop.HasDefault && v == prop.Default) return;
        std::vector<String> elements;
        // Bit e of the ordinal marks element e, and only elements 0 to 63 are tested: v = 5 with
        // MinValue 0 gives elements 0 and 2. Without a CompType, an empty element list is written.
        if (t.CompType)
            for (Int64 e = t.CompType->MinValue; e <= t.CompType->MaxValue && e < 64; ++e)
                if (static_cast<UInt64>(v) & (UInt64(1) << e))
                    elements.push_back(GetEnumName(*t.CompType, e));
        FDest.WritePropName(name);
        FDest.WriteSet(elements);
        return;
    }
    case TTypeKind::tkFloat: {
        long double v = GetFloatProp(instance, prop);
        // Zero floats are always skipped; HasDefault is not consulted.
        if (v == 0) return;
        FDest.WritePropName(name);
        if (t.FloatType == TFloatType::ftSingle)
            FDest.WriteDouble(SingleAsDouble(static_cast<float>(v)));
        else
            FDest.WriteDouble(static_cast<double>(v));
        return;
    }
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString: {
        String v = GetStrProp(instance, prop);
        // Empty strings are never written.
        if (v.empty()) return;
        FDest.WritePropName(name);
        FDest.WriteString(v);
        return;
    }
    case TTypeKind::tkClass: {
        TObject* obj = GetObjectProp(instance, prop);
        if (!obj) return;
        if (auto* c = dynamic_cast<TComponent*>(obj)) {
            // An unnamed component cannot be referred to by name, so the reference is dropped.
            if (c->Name().empty()) return;
            FDest.WritePropName(name);
            FDest.WriteIdent(ReferenceName(c));
        } else if (auto* coll = dynamic_cast<TCollection*>(obj)) {
            if (coll->Count() == 0) return;
            FDest.WritePropName(name);
            WriteCollection(coll);
        } else if (auto* strings = dynamic_cast<TStrings*>(obj)) {
            if (strings->Count() == 0) return;
            // The lines go out as one list under "Name.Strings".
            FDest.WritePropName(name + u".Strings");
            FDest.BeginList();
            for (int i = 0; i < strings->Count(); ++i) FDest.WriteString(strings->Get(i));
            FDest.EndList();
        } else if (auto* pers = dynamic_cast<TPersistent*>(obj)) {
            // Any other persistent object is written inline with a "name." prefix, such as
            // "Font.Color", and counts toward the nesting limit.
            if (++FDepth > MaxFormNesting) throw EWriteError(u"Objects nested too deeply");
            WriteProperties(pers, name + u".");
            --FDepth;
        }
        return;
    }
    case TTypeKind::tkMethod: {
        TMethod m = GetMethodProp(instance, prop);
        // Only handlers of the root form have names to write.
        if (m.IsNull() || m.Data != FRoot || !FRoot) return;
        // The handler's name is looked up among the root class's published methods; a handler that
        // is not published is skipped.
        const TPublishedMethod* pm = FindPublishedMethod(FRoot->ClassType(), m.Method);
        if (!pm) return;
        FDest.WritePropName(name);
        FDest.WriteIdent(pm->Name);
        return;
    }
    case TTypeKind::tkVariant: {
        TVariant v = GetVariantProp(instance, prop);
        if (v.IsEmpty()) return;
        FDest.WritePropName(name);
        // Null and Boolean are written as identifiers, whole numbers as integers, and Single, date
        // and currency keep their own types.
        switch (v.VarType()) {
        case varNull:
            FDest.WriteIdent(u"Null");
            break;
        case varBoolean:
            FDest.WriteIdent(v.ToBool() ? u"True" : u"False");
            break;
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
            FDest.WriteInteger(v.ToInt64());
            break;
        case varSingle:
            FDest.WriteSingle(static_cast<float>(v.ToDouble()));
            break;
        case varDate:
            FDest.WriteDate(v.ToDateTime());
            break;
        case varCurrency:
            FDest.WriteCurrency(v.ToCurrency());
            break;
        case varByteArray: {
            const auto& b = v.Bytes();
            FDest.WriteBinary(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
            break;
        }
        default:
            // Any other variant type is written as a string when IsString holds, otherwise as a
            // double.
            if (v.IsString())
                FDest.WriteString(v.ToString());
            else
                FDest.WriteDouble(v.ToDouble());
        }
        return;
    }
    default:
        // Property kinds not handled above are not written.
        return;
    }
}

void TWriter::WriteCollection(TCollection* collection) {
    FDest.BeginCollection();
    for (int i = 0; i < collection->Count(); ++i) {
        // Items are written with no stored index, since the default -1 is used.
        FDest.BeginItem();
        WriteProperties(collection->Items(i));
        FDest.EndItem();
    }
    FDest.EndCollection();
}

void TWriter::DefineProperty(StringView name, TReaderProc, TWriterProc writeData, bool hasData) {
    // Nothing is written when there is no data, no write procedure, or the name is suppressed.
    if (!hasData || !writeData || IsSuppressed(name)) return;
    FDest.WritePropName(FPrefix + String(name));
    writeData(*this);
}

void TWriter::DefineBinaryProperty(StringView name, TStreamProc, TStreamProc writeData, bool hasData) {
    if (!hasData || !writeData || IsSuppressed(name)) return;
    TMemoryStream stream;
    // The stream is filled before the name is written, so a writeData that throws leaves no name
    // without a value behind.
    writeData(stream);
    FDest.WritePropName(FPrefix + String(name));
    FDest.WriteBinary(stream.Bytes());
}

} // namespace zrk
