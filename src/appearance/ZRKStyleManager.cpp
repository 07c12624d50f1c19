// SPDX-License-Identifier: MIT
#include "appearance/ZRKStyleManager.h"

#include "appearance/StyleCheck.h"
#include "foundation/ZRKObject.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TypeInfo.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Control.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Graphic.h"
#include "services/ZRKIniCtrl.h"

#include <algorithm>

namespace zrk {

namespace {

// A key of this name is skipped by ApplyLine, compared ignoring case, so it can sit in a style
// section without being taken for a property.
constexpr StringView kStyleKindKey = u"_StyleKind:integer";
// IsStateStyle looks for any of these as a substring anywhere in the lower-cased name, so
// "Edit.Hot" and "Edit.hotkey" both count; such names are left out of FStyleNames.
constexpr StringView kStateMarkers[] = {u".focused",  u".hot",       u".pressed", u".modified",
                                        u".readonly", u".wrongdata", u".disabled"};

// One registration, keyed by the metaclass address; ZRKRegisterStyleUpdateBracket replaces an
// existing entry in place, so each class has at most one.
struct TBracketEntry {
    const TMetaClass* Class;
    TZRKStyleUpdateBracket Bracket;
};

// A function-local static is built on first use, so a registration made while other static objects
// initialize finds the list ready.
std::vector<TBracketEntry>& Brackets() {
    static std::vector<TBracketEntry> list;
    return list;
}

// The registered bracket of the nearest class; settings objects have theirs built in.
TZRKStyleUpdateBracket FindBracket(const TPersistent* target) {
    const TBracketEntry* best = nullptr;
    int bestDepth = -1;
    for (const TBracketEntry& e : Brackets()) {
        int depth = 0;
        // depth counts the classes from e.Class up to the root. Among entries whose class the
        // target inherits from, the deepest wins, so a bracket registered for a descendant
        // overrides one for its ancestor whatever the order of registration.
        for (const TMetaClass* c = e.Class; c; c = c->Parent) ++depth;
        if (target->InheritsFrom(*e.Class) && depth > bestDepth) best = &e, bestDepth = depth;
    }
    if (best) return best->Bracket;
    // With no registration covering it, a TZRKObject uses its own BeginUpdate/EndUpdate pair; any
    // other object gets an empty bracket, whose null pointers ApplySection checks before calling.
    if (target->Is<TZRKObject>())
        return {[](TPersistent* t) { static_cast<TZRKObject*>(t)->BeginUpdate(); },
                [](TPersistent* t) { static_cast<TZRKObject*>(t)->EndUpdate(true); }};
    return {};
}

bool StartsWith(StringView s, StringView prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}
// The size check comes first because s.size() - suffix.size() would wrap around for a longer
// suffix.
bool EndsWith(StringView s, StringView suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The style name itself, or a section named after it followed by "." or "|".
bool BelongsToStyle(StringView section, StringView style) {
    // Example: for style "Edit", the sections "Edit", "Edit.Hot" and "Edit|focused" belong, but
    // "EditBox" does not; the prefix match is case-sensitive.
    if (!StartsWith(section, style)) return false;
    return section.size() == style.size() || section[style.size()] == u'.' || section[style.size()] == u'|';
}

bool IsBlank(StringView s) {
    // True for an empty string too, and for text made only of spaces and control characters (code
    // units up to U+0020).
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c <= u' '; });
}

// The classes whose names the style choice looks for: the object's own, then its ancestors
// up to (not including) TControl.
std::vector<const TMetaClass*> ClassWalk(const TPersistent* target) {
    std::vector<const TMetaClass*> walk;
    // A target that is not a TControl walks all the way to the root class; a target of exactly
    // TControl yields an empty walk.
    const TMetaClass* stop = &TControl::StaticClass();
    for (const TMetaClass* c = &target->ClassType(); c && c != stop; c = c->Parent) walk.push_back(c);
    return walk;
}

bool IsDateTimeType(const TTypeInfo& t) {
    // Matched by type name, ignoring case, so a float property of any of these three types accepts
    // date-time text in ApplyLine.
    return SameText(t.Name, u"TDateTime") || SameText(t.Name, u"TDate") || SameText(t.Name, u"TTime");
}

} // namespace

void ZRKRegisterStyleUpdateBracket(const TMetaClass& cls, TZRKStyleUpdateBracket bracket) {
    // A class already present has its bracket replaced where it stands; otherwise the entry is
    // appended.
    for (TBracketEntry& e : Brackets())
        if (e.Class == &cls) {
            e.Bracket = bracket;
            return;
        }
    Brackets().push_back({&cls, bracket});
}

void ZRKUnregisterStyleUpdateBracket(const TMetaClass& cls) {
    auto& list = Brackets();
    // Erase-remove drops every entry for cls; an unregistered class leaves the list unchanged.
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const TBracketEntry& e) { return e.Class == &cls; }),
        list.end());
}

// --- TZRKStyleManager ------------------------------------------------------------------------------

ZRK_CLASS_IMPL_PUBLISHED(TZRKStyleManager, TZRKBaseController, &ComponentFactory<TZRKStyleManager>) {}

TZRKStyleManager::TZRKStyleManager(TComponent* owner) : TZRKBaseController(owner) {
    // Not owned as a component: a form would otherwise store it as a child of the manager.
    FStyles = new TZRKIniCtrl(nullptr);
    FStyles->SetIniPrefix(TZRKPathPrefix::ppProgram);
    FStyles->SetTarget(TZRKIniTarget::itMemIniFile);
    // ChooseStyle relies on this list being sorted: Find does a binary search, and names sharing a
    // prefix sit next to each other.
    FStyleNames.SetSorted(true);
    FStyleNames.SetDuplicates(TDuplicates::dupAccept);
}

TZRKStyleManager::~TZRKStyleManager() {
    // FStyles was created with no owner, so the manager alone deletes it.
    FStyles->Clear();
    delete FStyles;
}

void TZRKStyleManager::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
    // Only the outermost close calls Change, which rebuilds the style names and notifies.
    if (FUpdateCount <= 0) return;
    if (--FUpdateCount == 0) Change();
}

void TZRKStyleManager::Clear() {
    // FStyleNames keeps the old names until the next Change.
    FStyles->Clear();
}

void TZRKStyleManager::GetStyleNames(TStrings& list) const {
    FStyles->ReadSections(list);
}

void TZRKStyleManager::GetProperties(const String& styleName, TStrings& propNames) const {
    // The clear and the adds are grouped in one update of propNames; keys come back as stored,
    // with their ":typeName" suffix.
    propNames.BeginUpdate();
    propNames.Clear();
    for (const String& k : FStyles->MemIniFile()->SectionKeys(styleName)) propNames.Add(k);
    propNames.EndUpdate();
}

bool TZRKStyleManager::IsStateStyle(StringView styleName) {
    String lower = LowerCase(styleName);
    for (StringView m : kStateMarkers)
        if (lower.find(m) != String::npos) return true;
    return false;
}

bool TZRKStyleManager::IsValidStyleName(StringView styleName) {
    // A "|" is refused because CascadeInto splits a name at its last "|" to find the style it
    // refines.
    return !styleName.empty() && styleName != u"." && styleName.find(u'|') == StringView::npos;
}

bool TZRKStyleManager::PropValueExists(const String& styleName, const String& propName,
                                       const String& typeName) const {
    // Keys join the property path and the type name: "Font.Color" with "TColor" gives
    // "Font.Color:TColor". Every read, write and erase here uses the same form.
    return FStyles->MemIniFile()->ValueExists(styleName, propName + u":" + typeName);
}

void TZRKStyleManager::EraseProperty(const String& styleName, const String& propName,
                                     const String& typeName) {
    FStyles->MemIniFile()->DeleteKey(styleName, propName + u":" + typeName);
}

std::vector<String> TZRKStyleManager::SectionsOf(const String& styleName) const {
    std::vector<String> found;
    // A blank name finds no sections. "(Default)" is left out even when asked for by name, so
    // EraseStyle("(Default)") erases nothing.
    if (IsBlank(styleName)) return found;
    for (const String& s : FStyles->MemIniFile()->SectionNames())
        if (s != DefaultStyle && BelongsToStyle(s, styleName)) found.push_back(s);
    return found;
}

void TZRKStyleManager::EraseStyle(const String& styleName) {
    // The section list is collected before anything is erased. Neither this nor RenameStyle calls
    // Change.
    for (const String& s : SectionsOf(styleName)) FStyles->MemIniFile()->EraseSection(s);
}

void TZRKStyleManager::RenameStyle(const String& oldName, const String& newName) {
    // Only the style-name part is replaced and the rest is kept: renaming "Edit" to "Memo" turns
    // "Edit.Hot" into "Memo.Hot" and "Edit|focused" into "Memo|focused".
    if (IsBlank(newName)) return;
    for (const String& s : SectionsOf(oldName))
        FStyles->MemIniFile()->RenameSection(s, newName + s.substr(oldName.size()));
}

void TZRKStyleManager::WritePropValue(const String& styleName, const String& propName, const String& typeName,
                                      int value) {
    String key = propName + u":" + typeName;
    // Only the type name "TColor" (ignoring case) is stored as colour text; every other int is
    // stored as a plain integer. Each write calls Change, which does nothing while the component
    // loads.
    if (SameText(typeName, u"TColor"))
        FStyles->WriteColor(styleName, key, TColor(value));
    else
        FStyles->WriteInteger(styleName, key, value);
    Change();
}

void TZRKStyleManager::WritePropValue(const String& styleName, const String& propName, const String& typeName,
                                      double value) {
    String key = propName + u":" + typeName;
    // Only "TDateTime" takes the date-time text form; "TDate" and "TTime" are stored as plain
    // floats here, though ApplyLine reads date-time text for all three.
    if (SameText(typeName, u"TDateTime"))
        FStyles->WriteDateTime(styleName, key, TDateTime(value));
    else
        FStyles->WriteFloat(styleName, key, value);
    Change();
}

void TZRKStyleManager::WritePropValue(const String& styleName, const String& propName, const String& typeName,
                                      const String& value) {
    FStyles->WriteString(styleName, propName + u":" + typeName, value);
    Change();
}

void TZRKStyleManager::WritePropValue(const String& styleName, const String& propName, const String& typeName,
                                      TStream& value) {
    FStyles->MemIniFile()->WriteBinaryStream(styleName, propName + u":" + typeName, value);
    Change();
}

void TZRKStyleManager::ReadPropValue(const String& styleName, const String& propName, const String& typeName,
                                     int& value) {
    String key = propName + u":" + typeName;
    // A missing key reads as 0 on either path.
    if (SameText(typeName, u"TColor"))
        value = FStyles->ReadColor(styleName, key, 0);
    else
        value = FStyles->ReadInteger(styleName, key, 0);
}

void TZRKStyleManager::ReadPropValue(const String& styleName, const String& propName, const String& typeName,
                                     double& value) {
    String key = propName + u":" + typeName;
    // A missing key reads as 0. The date-time form is read only under the same "TDateTime" type
    // name it was written with.
    if (SameText(typeName, u"TDateTime"))
        value = double(FStyles->ReadDateTime(styleName, key, TDateTime(0)));
    else
        value = double(FStyles->ReadFloat(styleName, key, 0));
}

void TZRKStyleManager::ReadPropValue(const String& styleName, const String& propName, const String& typeName,
                                     String& value) {
    // A missing key reads as an empty string.
    value = FStyles->ReadString(styleName, propName + u":" + typeName, String());
}

void TZRKStyleManager::ReadPropValue(const String& styleName, const String& propName, const String& typeName,
                                     TMemoryStream& value) {
    FStyles->MemIniFile()->ReadBinaryStream(styleName, propName + u":" + typeName, value);
}

// --- applying ------------------------------------------------------------------------------------

String TZRKStyleManager::ChooseStyle(const TPersistent* target, const String& qualifier) const {
    const String& q = qualifier;
    std::vector<const TMetaClass*> walk = ClassWalk(target);
    int a;
    // When the qualifier is itself a style name, its direct refinements are searched. These are
    // the names after it that start with it, skipping one separator character, minus any with a
    // further ".". A name containing the target's own class name wins at once. Otherwise the last
    // one containing an ancestor's name wins, and with none the qualifier itself is returned.
    // Example: for a TMyEdit derived from TEdit with names "Blue", "Blue.TEdit" and
    // "Blue.TMyEdit", "Blue.TMyEdit" is chosen; without it, "Blue.TEdit".
    if (FStyleNames.Find(q, a)) {
        int best = a;
        String own = walk.empty() ? String() : String(walk.front()->Name);
        for (int i = a; i < FStyleNames.Count(); ++i) {
            String name = FStyleNames[i];
            if (!StartsWith(name, q)) break;
            if (name.size() <= q.size() + 1) continue;
            StringView rest = StringView(name).substr(q.size() + 1); // skips the separator
            if (rest.find(u'.') != StringView::npos) continue;
            if (!own.empty() && rest.find(own) != StringView::npos) {
                best = i;
                break;
            }
            for (size_t k = 1; k < walk.size(); ++k)
                if (rest.find(walk[k]->Name) != StringView::npos) best = i;
        }
        return FStyleNames[best];
    }
    // Otherwise classes are tried from the target's own class outward. For each, the last name in
    // sorted order that ends with the class name and is longer than it becomes a base. With no
    // qualifier that base is returned. With one, only a name that starts with the base, ends with
    // the qualifier and holds as many "." as the qualifier is accepted; failing that, the next
    // ancestor is tried.
    auto dots = std::count(q.begin(), q.end(), u'.');
    for (const TMetaClass* c : walk) {
        StringView cls = c->Name;
        int found = -1;
        for (int i = FStyleNames.Count() - 1; i >= 0; --i) {
            const String& name = FStyleNames[i];
            if (name.size() > cls.size() && EndsWith(name, cls)) {
                found = i;
                break;
            }
        }
        if (found < 0) continue;
        if (q.empty()) return FStyleNames[found];
        String b = FStyleNames[found];
        for (int i = found; i < FStyleNames.Count() && StartsWith(FStyleNames[i], b); ++i) {
            const String& name = FStyleNames[i];
            if (EndsWith(name, q) && std::count(name.begin(), name.end(), u'.') == dots) return name;
        }
    }
    // With no match the qualifier is returned as given, so ApplyStyle cascades exactly that name.
    return q;
}

// Copies the style's ancestors first ("(Default)", then the style a state style refines),
// then the style itself, each write replacing what an earlier one wrote.
void TZRKStyleManager::CascadeInto(const String& styleName) {
    // Example: "Blue.TEdit|focused" gives the chain "Blue.TEdit|focused", "Blue.TEdit",
    // "(Default)". The walk ends at "(Default)" because its parent is itself. A parent already in
    // FUsesList also ends it, so no section enters the chain twice; ApplyStyle clears FUsesList
    // before each cascade.
    std::vector<String> chain{styleName};
    for (String cur = styleName;;) {
        size_t bar = cur.rfind(u'|');
        String parent = bar == String::npos ? String(DefaultStyle) : cur.substr(0, bar);
        if (parent == cur || FUsesList.IndexOf(parent) >= 0) break;
        FUsesList.Add(parent);
        chain.push_back(parent);
        cur = parent;
    }
    TZRKMemIniFile* ini = FStyles->MemIniFile();
    // FValues is refilled for each section, and each "key=value" line is split at its first "=",
    // so a value may itself contain "=".
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        FValues.Clear();
        ini->ReadSectionValues(*it, FValues);
        for (int i = 0; i < FValues.Count(); ++i) {
            String line = FValues[i];
            size_t eq = line.find(u'=');
            ini->WriteString(TempStyle, line.substr(0, eq), line.substr(eq + 1));
        }
    }
}

void TZRKStyleManager::ApplyStyle(TPersistent* target, const String& qualifier, bool cascadeStyles,
                                  const String& stateStyle) {
    // A null target is ignored. Without cascading, the qualifier is applied as a section name as
    // it stands: no class choice, no "(Default)", and stateStyle is unused.
    if (!target) return;
    if (!cascadeStyles) {
        ApplySection(target, qualifier);
        return;
    }
    TZRKMemIniFile* ini = FStyles->MemIniFile();
    // TempStyle is emptied first so no key left from an earlier application leaks into this one.
    ini->EraseSection(TempStyle);
    String r = ChooseStyle(target, qualifier);
    FUsesList.Clear();
    // Example: "Blue.TEdit" with state "focused" becomes "Blue.TEdit|focused", which CascadeInto
    // layers over "Blue.TEdit".
    if (!stateStyle.empty()) r += u"|" + stateStyle;
    try {
        CascadeInto(r);
        ApplySection(target, TempStyle);
    } catch (...) {
        // TempStyle is erased before rethrowing, so the scratch section never outlives a call.
        ini->EraseSection(TempStyle);
        throw;
    }
    ini->EraseSection(TempStyle);
}

void TZRKStyleManager::ApplySection(TPersistent* target, const String& section) {
    // Each object is applied inside one bracket. The catch closes it before rethrowing, so a
    // throwing line never leaves the bracket open.
    TZRKStyleUpdateBracket bracket = FindBracket(target);
    if (bracket.Open) bracket.Open(target);
    try {
        ApplyLines(target, section);
    } catch (...) {
        if (bracket.Close) bracket.Close(target);
        throw;
    }
    if (bracket.Close) bracket.Close(target);
}

void TZRKStyleManager::ApplyLines(TPersistent* target, const String& section) {
    FValues.Clear();
    FStyles->MemIniFile()->ReadSectionValues(section, FValues);
    std::vector<String> lines;
    // The lines are copied out of the shared FValues before any property is set, so a setter that
    // refills FValues cannot change the lines still to be applied.
    lines.reserve(size_t(FValues.Count()));
    for (int i = 0; i < FValues.Count(); ++i) lines.push_back(FValues[i]);
    for (size_t i = 0; i < lines.size(); ++i) {
        const String& line = lines[i];
        size_t eq = line.find(u'=');
        StringView key = StringView(line).substr(0, eq);
        // A repeated key reads as its first value, which has been applied already.
        bool repeated = false;
        // Example: after "Color:TColor=clRed", a later "color:TColor=clBlue" is skipped, since
        // keys compare ignoring case. A key that is only a prefix of an earlier one does not
        // match, because the earlier line must have "=" right after it.
        for (size_t j = 0; j < i && !repeated; ++j) {
            StringView other = lines[j];
            repeated = other.size() > key.size() && other[key.size()] == u'=' &&
                       SameText(other.substr(0, key.size()), key);
        }
        if (!repeated) ApplyLine(target, section, key, line.substr(eq + 1));
    }
}

void TZRKStyleManager::ApplyLine(TObject* target, const String& section, StringView key,
                                 const String& value) {
    if (SameText(key, kStyleKindKey)) return;
    // Example: "Font.Size:Integer" splits into the path "Font.Size" and the type "Integer"; a key
    // with no ":" has no type and skips the type check.
    size_t colon = key.find(u':');
    StringView path = colon == StringView::npos ? key : key.substr(0, colon);
    StringView typeName = colon == StringView::npos ? StringView() : key.substr(colon + 1);
    TObject* obj = target;
    const TPropInfo* prop = FindPropPath(obj, path);
    // A missing or read-only property is skipped, as is one whose type name differs from the type
    // given in the key.
    if (!prop || prop->IsReadOnly()) return;
    const TTypeInfo& type = *prop->Type;
    if (!typeName.empty() && !SameText(type.Name, typeName)) return;
    switch (type.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkEnumeration: {
        Int64 v;
        // Colour text goes through StringToColor, which can throw out of ApplyStyle. Other
        // non-integer text becomes 0. Example: for an enumeration ranging 0..2, "5" is skipped,
        // while "abc" becomes 0 and is applied.
        if (SameText(type.Name, u"TColor")) {
            v = StringToColor(value);
        } else {
            int i;
            v = TryStrToInt(value, i) ? i : 0;
        }
        // Style text never pushes an ordinal outside its type.
        if (v < type.MinValue || v > type.MaxValue) return;
        SetOrdProp(obj, *prop, v);
        return;
    }
    case TTypeKind::tkFloat: {
        long double v = 0;
        // Empty text sets 0, and plain numbers are parsed directly. Anything else is read as
        // date-time text for the three date-time types, or through ZRKIniTextToFloat otherwise;
        // either conversion can throw out of ApplyStyle.
        if (value.empty() || TryStrToFloat(value, v))
            ;
        else if (IsDateTimeType(type))
            v = double(ZRKIniTextToDateTime(value));
        else
            v = ZRKIniTextToFloat(value);
        SetFloatProp(obj, *prop, v);
        return;
    }
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString:
        SetStrProp(obj, *prop, value);
        return;
    case TTypeKind::tkSet: {
        UInt64 mask;
        try {
            // Empty text clears the set by reading as "[]".
            mask = StringToSet(type, value.empty() ? StringView(u"[]") : StringView(value));
        } catch (const EConvertError&) {
            return; // an unknown element name
        }
        SetOrdProp(obj, *prop, Int64(mask));
        return;
    }
    case TTypeKind::tkClass: {
        // Only properties of a bitmap or icon class are loaded, and only into the graphic object
        // the property already holds; the value is hex text of the image bytes.
        if (!type.ClassType) return;
        bool bitmap = ClassIsOrDerivesFrom(*type.ClassType, u"TBitmap");
        bool icon = ClassIsOrDerivesFrom(*type.ClassType, u"TIcon");
        if (!bitmap && !icon) return;
        auto* picture = dynamic_cast<TGraphic*>(GetObjectProp(obj, *prop));
        if (!picture) return;
        std::string bytes;
        if (!ZRKHexToBytes(value, bytes)) return;
        // A non-empty result from the check rejects the data before the graphic sees it.
        if (!(bitmap ? ZRKCheckBmpData(bytes) : ZRKCheckIcoData(bytes)).empty()) return;
        TMemoryStream stream;
        stream.WriteBytes(bytes);
        // The stream is rewound after writing so LoadFromStream reads the bytes from the start.
        stream.SetPosition(0);
        try {
            picture->LoadFromStream(stream);
        } catch (const Exception&) {
            // The picture keeps its contents; the other lines still apply.
        }
        return;
    }
    default:
        // Other property kinds are left alone.
        return;
    }
}

// --- notification and storage ---------------------------------------------------------------------

void TZRKStyleManager::RebuildStyleNames() {
    // Built from the store's sections with state styles dropped, grouped in one update of the
    // sorted list.
    FStyleNames.BeginUpdate();
    FStyleNames.Clear();
    for (const String& s : FStyles->MemIniFile()->SectionNames())
        if (!IsStateStyle(s)) FStyleNames.Add(s);
    FStyleNames.EndUpdate();
}

void TZRKStyleManager::Change() {
    // Nothing is rebuilt or sent while the component loads; Loaded calls Change once loading is
    // done.
    if (HasState(TComponentStateFlag::csLoading)) return;
    // Rebuilt first: a follower that applies a style from its link resolves the new names.
    RebuildStyleNames();
    TZRKBaseController::Change();
}

void TZRKStyleManager::Loaded() {
    TZRKBaseController::Loaded();
    Change();
}

bool TZRKStyleManager::HasLines() const {
    // Passed to DefineBinaryProperty as its has-data flag, so an empty store writes no "Style"
    // property.
    return !Text().empty();
}

void TZRKStyleManager::DefineProperties(TFiler& filer) {
    TZRKBaseController::DefineProperties(filer);
    filer.DefineBinaryProperty(
        u"Style",
        [this](TStream& s) {
            // LoadFromStream calls Change itself, and the outermost EndUpdate calls it once more.
            // The catch keeps the count balanced when loading fails.
            BeginUpdate();
            try {
                LoadFromStream(s);
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
        },
        [this](TStream& s) { SaveToStream(s); }, HasLines());
}

String TZRKStyleManager::Text() const {
    return FStyles->MemIniFile()->Text();
}

void TZRKStyleManager::LoadFromStream(TStream& stream) {
    // The whole store is replaced by the decoded text; Change then rebuilds the style names.
    FStyles->MemIniFile()->SetText(ZRKDecodeStyleBytes(stream.ReadAll()));
    Change();
}

void TZRKStyleManager::SaveToStream(TStream& stream) const {
    stream.WriteBytes(StringToUtf8(Text()));
}

void TZRKStyleManager::LoadFromFile(const String& fileName) {
    // fmShareDenyWrite keeps other writers out while the file is read.
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f);
}

void TZRKStyleManager::SaveToFile(const String& fileName) const {
    // fmCreate creates the file, or empties an existing one, before writing.
    TFileStream f(fileName, fmCreate | fmShareDenyWrite);
    SaveToStream(f);
}

void TZRKStyleManager::AssignTo(TPersistent* dest) {
    // A destination that is not a style manager goes to the base class's AssignTo.
    auto* other = dynamic_cast<TZRKStyleManager*>(dest);
    if (!other) {
        TZRKBaseController::AssignTo(dest);
        return;
    }
    // The copy is a round trip through a memory stream: save, rewind to 0 so the load starts at
    // the first byte, then load inside the other manager's update bracket, which is closed on
    // failure too. The other manager's previous styles are replaced.
    TMemoryStream stream;
    SaveToStream(stream);
    stream.SetPosition(0);
    other->BeginUpdate();
    try {
        other->LoadFromStream(stream);
    } catch (...) {
        other->EndUpdate();
        throw;
    }
    other->EndUpdate();
}

} // namespace zrk
