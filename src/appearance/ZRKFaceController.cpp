// SPDX-License-Identifier: MIT
#include "appearance/ZRKFaceController.h"

#include "appearance/ZRKStyleManager.h"
#include "bases/ZRKCustomControl.h"
#include "bases/ZRKFaceState.h"
#include "foundation/ZRKBaseController.h"
#include "paint/ZRKBevel.h"
#include "paint/ZRKBitmapEffectObject.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKFillObject.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/Reader.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/classes/Writer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Font.h"

#include <algorithm>

namespace zrk {

// ---- state kinds ---------------------------------------------------------------------------------

namespace {

// One row of the state-kind table: a kind's name and its mask, one byte per flag in the column
// order Focused, Hot, Pressed, Modified, ReadOnly, Error, Disabled. In a mask, 0 ignores the flag,
// 1 needs it set and 2 needs it clear. The rows are indexed by int(kind), so their order must
// follow the enum, and ZRKMatchStateKind tries them in this order.
struct TKindEntry {
    const char16_t* Name;
    TZRKStateList Mask;
};

//                                      Foc Hot Prs Mod RO  Err Dis
constexpr TKindEntry Kinds[ZRKStateKindCount] = {
    {u"Disabled", {0, 0, 0, 0, 0, 0, 1}}, {u"Error", {0, 0, 0, 0, 0, 1, 2}},
    {u"Focused", {1, 0, 0, 0, 0, 2, 2}},  {u"ReadOnly", {2, 0, 0, 0, 1, 2, 2}},
    {u"Hot", {2, 1, 0, 0, 2, 2, 2}},      {u"Pressed", {2, 2, 1, 0, 2, 2, 2}},
    {u"Modified", {2, 2, 2, 1, 2, 2, 2}}, {u"Normal", {2, 2, 2, 2, 2, 2, 2}}};

} // namespace

// kind indexes the table directly, so it must lie below ZRKStateKindCount.
const TZRKStateList& ZRKStateKindMask(TZRKStateKind kind) noexcept {
    return Kinds[int(kind)].Mask;
}

String ZRKStateKindName(TZRKStateKind kind) {
    return Kinds[int(kind)].Name;
}

// The Hot mask {2,1,0,0,2,2,2} accepts a control that is hot and pressed, because Pressed is
// ignored. It rejects one that is hot and focused, because Focused must be clear.
bool ZRKStateAccepts(const TZRKStateList& mask, const TZRKStateFlags& flags) noexcept {
    for (size_t i = 0; i < mask.size(); ++i)
        if ((mask[i] == 1 && !flags[i]) || (mask[i] == 2 && flags[i])) return false;
    return true;
}

TZRKStateKind ZRKMatchStateKind(const TZRKStateFlags& flags) noexcept {
    // The first row that accepts the flags wins. A focused, disabled control is Disabled, and a
    // hot, focused one is Focused. The Normal row takes only the case where every flag is clear.
    for (int i = 0; i < ZRKStateKindCount; ++i)
        if (ZRKStateAccepts(Kinds[i].Mask, flags)) return TZRKStateKind(i);
    return TZRKStateKind::skNormal;
}

// Masks are compared byte by byte. A mask that matches no row gives -1, which setKind turns into
// Normal.
int ZRKFindStateKind(const TZRKStateList& mask) noexcept {
    for (int i = 0; i < ZRKStateKindCount; ++i)
        if (Kinds[i].Mask == mask) return i;
    return -1;
}

// The flags follow the table's column order. A control outside the family reads all clear and so
// matches Normal. Pressed comes only from the pressable interface, and Modified, ReadOnly and
// Error only from the editable one.
TZRKStateFlags ZRKReadStateFlags(TControl* control) {
    TZRKStateFlags f{};
    auto* c = dynamic_cast<TZRKCustomControl*>(control);
    if (!c) return f;
    f[0] = c->FaceFocused();
    f[1] = c->FaceMouseAbove();
    if (auto* p = dynamic_cast<IZRKFaceControllerPressable*>(control)) f[2] = p->FacePressed();
    if (auto* e = dynamic_cast<IZRKFaceControllerEditable*>(control)) {
        f[3] = e->FaceModified();
        f[4] = e->FaceReadOnly();
        f[5] = e->FaceError();
    }
    f[6] = !c->FaceEnabled();
    return f;
}

// ---- setting objects -----------------------------------------------------------------------------

const TMetaClass* ZRKSettingObjectClass(TZRKCFCSettingObjectKind kind) noexcept {
    using K = TZRKCFCSettingObjectKind;
    // Maps each setting-object kind to its class. cfcUnknown and any other value give nullptr.
    switch (kind) {
    case K::cfcFont:
        return &TFont::StaticClass();
    case K::cfcFont3D:
        return &TZRK3DCaption::StaticClass();
    case K::cfcFontFX:
        return &TZRKFxCaption::StaticClass();
    case K::cfcFillObject:
        return &TZRKFillObject::StaticClass();
    case K::cfcBitmapEffect:
        return &TZRKBitmapEffectObject::StaticClass();
    case K::cfcBevel:
        return &TZRKBevel::StaticClass();
    case K::cfcColor:
        return &TZRKColorObject::StaticClass();
    case K::cfcCtlSettings:
        return &TZRKCtlSettings::StaticClass();
    case K::cfcStyle:
        return &TZRKStyleObject::StaticClass();
    default:
        return nullptr;
    }
}

// Class names are compared exactly, so a name of a class derived from a setting class, or a name
// in another case, gives cfcUnknown.
TZRKCFCSettingObjectKind ZRKSettingObjectKindOf(StringView className) noexcept {
    for (int k = 1; k <= int(TZRKCFCSettingObjectKind::cfcStyle); ++k)
        if (className == ZRKSettingObjectClass(TZRKCFCSettingObjectKind(k))->Name)
            return TZRKCFCSettingObjectKind(k);
    return TZRKCFCSettingObjectKind::cfcUnknown;
}

std::unique_ptr<TPersistent> ZRKCreateSettingObject(TZRKCFCSettingObjectKind kind) {
    using K = TZRKCFCSettingObjectKind;
    // Gives a fresh object owned by the caller, for the same kinds as ZRKSettingObjectClass.
    // Assign and ReadSettings use it to rebuild objects from class names.
    switch (kind) {
    case K::cfcFont:
        return std::make_unique<TFont>();
    case K::cfcFont3D:
        return std::make_unique<TZRK3DCaption>(nullptr);
    case K::cfcFontFX:
        return std::make_unique<TZRKFxCaption>();
    case K::cfcFillObject:
        return std::make_unique<TZRKFillObject>();
    case K::cfcBitmapEffect:
        return std::make_unique<TZRKBitmapEffectObject>();
    case K::cfcBevel:
        return std::make_unique<TZRKBevel>(nullptr);
    case K::cfcColor:
        return std::make_unique<TZRKColorObject>();
    case K::cfcCtlSettings:
        return std::make_unique<TZRKCtlSettings>();
    case K::cfcStyle:
        return std::make_unique<TZRKStyleObject>();
    default:
        return nullptr;
    }
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKColorObject, TZRKObject, nullptr) {
    // Published with clBtnFace as the declared default.
    P.Prop<&TZRKColorObject::Color, &TZRKColorObject::SetColor>(u"Color", ColorType()).Default(clBtnFace);
}

void TZRKColorObject::SetColor(TColor v) {
    // A repeated value sends no change notice, so the owning list and the controller are not
    // disturbed.
    if (v == FColor) return;
    FColor = v;
    Change();
}

void TZRKColorObject::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TZRKColorObject*>(source);
    // Other sources go to the base Assign. A colour is copied through SetColor, so a change fires
    // only when the value differs.
    if (!s) return TZRKObject::Assign(source);
    SetColor(s->FColor);
}

String TZRKColorObject::GetSetStr() const {
    return ColorToString(FColor);
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKCtlSettings, TZRKObject, nullptr) {
    // One getter and setter pair serves both flags, told apart by Index: 0 is Transparent and 1 is
    // CtlXP.
    P.Prop<&TZRKCtlSettings::GetFlag, &TZRKCtlSettings::SetFlag>(u"Transparent").Index(0).Default(false);
    P.Prop<&TZRKCtlSettings::GetFlag, &TZRKCtlSettings::SetFlag>(u"CtlXP").Index(1).Default(true);
}

void TZRKCtlSettings::SetFlag(int index, bool v) {
    // Every index other than 0 writes CtlXP.
    bool& field = index == 0 ? FTransparent : FCtlXP;
    if (v == field) return;
    field = v;
    Change();
}

void TZRKCtlSettings::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TZRKCtlSettings*>(source);
    if (!s) return TZRKObject::Assign(source);
    // Both fields change inside one update bracket. EndUpdate gets changed as true only when
    // either field differed, so at most one notice follows.
    BeginUpdate();
    bool changed = FTransparent != s->FTransparent || FCtlXP != s->FCtlXP;
    FTransparent = s->FTransparent;
    FCtlXP = s->FCtlXP;
    EndUpdate(changed);
}

String TZRKCtlSettings::GetSetStr() const {
    auto b = [](bool v) { return String(v ? u"True" : u"False"); };
    // Both flags at their declared defaults give "Transp.: False, CtlXP: True".
    return u"Transp.: " + b(FTransparent) + u", CtlXP: " + b(FCtlXP);
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKStyleObject, TZRKObject, nullptr) {
    P.Prop<&TZRKStyleObject::StyleName, &TZRKStyleObject::SetStyleName>(u"StyleName");
}

void TZRKStyleObject::SetStyleName(const String& v) {
    // Notifies only when the name differs.
    if (v == FStyleName) return;
    FStyleName = v;
    Change();
}

void TZRKStyleObject::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TZRKStyleObject*>(source);
    if (!s) return TZRKObject::Assign(source);
    SetStyleName(s->FStyleName);
}

// ---- the setting-object list ---------------------------------------------------------------------

namespace {

// A setting object's properties travel inside a list value: each property name becomes a
// string value, so the list stays a plain value that any reader can skip or convert.
class TNamesAsStringsWriter final : public TValueWriter {
public:
    // Forwards every value to D. The component framing is dropped, and each property name becomes
    // a string value, so an object's properties fit inside a plain list.
    explicit TNamesAsStringsWriter(TValueWriter& d) : D(d) {}
    void WriteSignature() override {}
    void BeginComponent(const TComponentHeader&) override {}
    void EndProperties() override {}
    void EndComponent() override {}
    void WritePropName(StringView name) override { D.WriteString(name); }
    void WriteInteger(Int64 v) override { D.WriteInteger(v); }
    void WriteSingle(float v) override { D.WriteSingle(v); }
    void WriteDouble(double v) override { D.WriteDouble(v); }
    void WriteDate(double v) override { D.WriteDate(v); }
    void WriteCurrency(Int64 v) override { D.WriteCurrency(v); }
    void WriteString(StringView v) override { D.WriteString(v); }
    void WriteIdent(StringView v) override { D.WriteIdent(v); }
    void WriteSet(const std::vector<String>& e) override { D.WriteSet(e); }
    void BeginList() override { D.BeginList(); }
    void EndList() override { D.EndList(); }
    void BeginCollection() override { D.BeginCollection(); }
    void BeginItem(int index) override { D.BeginItem(index); }
    void EndItem() override { D.EndItem(); }
    void EndCollection() override { D.EndCollection(); }
    void WriteBinary(std::string_view b) override { D.WriteBinary(b); }

private:
    TValueWriter& D;
};

// The reading side: properties end with the end of the list, names are string values.
class TNamesAsStringsReader final : public TValueReader {
public:
    explicit TNamesAsStringsReader(TValueReader& s) : S(s) {}
    UInt64 Mark() const override { return S.Mark(); }
    String PositionAt(UInt64 mark) const override { return S.PositionAt(mark); }
    // An object's properties never hold a signature or a nested component, so meeting either is an
    // error.
    void ReadSignature() override { Error(u"Unexpected signature"); }
    void ReadComponentHeader(TComponentHeader&) override { Error(u"Unexpected component"); }
    // The properties end where the enclosing list ends, and ReadPropertiesEnd consumes that list
    // end.
    bool EndOfProperties() override { return S.EndOfList(); }
    void ReadPropertiesEnd() override { S.ReadListEnd(); }
    // A setting object has no children, so this always reports their end.
    bool EndOfChildren() override { return true; }
    void ReadChildrenEnd() override {}
    void ReadEnd() override {}
    String ReadPropName() override {
        // Names must be non-empty string values, as TNamesAsStringsWriter writes them. Anything
        // else raises an error on the source.
        if (S.NextValue() != TValueType::vaString) S.Error(u"Property name expected");
        String name = S.ReadString();
        if (name.empty()) S.Error(u"Property name expected");
        return name;
    }
    TValueType NextValue() override { return S.NextValue(); }
    Int64 ReadInteger() override { return S.ReadInteger(); }
    long double ReadFloat() override { return S.ReadFloat(); }
    String ReadString() override { return S.ReadString(); }
    String ReadIdent() override { return S.ReadIdent(); }
    void ReadSetStart() override { S.ReadSetStart(); }
    bool ReadSetElement(String& e) override { return S.ReadSetElement(e); }
    void ReadListStart() override { S.ReadListStart(); }
    bool EndOfList() override { return S.EndOfList(); }
    void ReadListEnd() override { S.ReadListEnd(); }
    void ReadCollectionStart() override { S.ReadCollectionStart(); }
    bool EndOfCollection() override { return S.EndOfCollection(); }
    int ReadItemStart() override { return S.ReadItemStart(); }
    void ReadItemEnd() override { S.ReadItemEnd(); }
    void ReadCollectionEnd() override { S.ReadCollectionEnd(); }
    std::string ReadBinary() override { return S.ReadBinary(); }

private:
    TValueReader& S;
};

void RegisterFaceClasses() {
    // The function-local static is initialised only once, so registration happens once however
    // often the global below and each controller constructor call it.
    static const bool once = [] {
        RegisterClasses({&TZRKFaceController::StaticClass(), &TZRKCFCSettingObjects::StaticClass(),
                         &TZRKColorObject::StaticClass(), &TZRKCtlSettings::StaticClass(),
                         &TZRKStyleObject::StaticClass()});
        // A style reaches a control of the family inside its update bracket: one repaint.
        ZRKRegisterStyleUpdateBracket(
            TZRKBaseCustomControl::StaticClass(),
            {[](TPersistent* t) { static_cast<TZRKBaseCustomControl*>(t)->BeginUpdate(); },
             [](TPersistent* t) { static_cast<TZRKBaseCustomControl*>(t)->EndUpdate(true); }});
        return true;
    }();
    (void)once;
}

// Forms may name the controller before any has been made.
const bool FaceClassesRegistered = (RegisterFaceClasses(), true);

} // namespace

ZRK_CLASS_IMPL(TZRKCFCSettingObjects, TComponent, &ComponentFactory<TZRKCFCSettingObjects>)

TZRKCFCSettingObjects::TZRKCFCSettingObjects(TComponent* owner) : TComponent(owner) {}

// The handlers are cleared so that nothing is left pointing into a controller from a list that is
// going away.
TZRKCFCSettingObjects::~TZRKCFCSettingObjects() {
    OnListChange = nullptr;
    OnItemChange = nullptr;
}

TPersistent* TZRKCFCSettingObjects::Items(int index) const {
    if (index < 0 || index >= Count()) throw EListError(u"Setting index out of bounds");
    // Throws on a bad index. Assign can leave an entry without an object, and then this gives
    // nullptr.
    return FList[size_t(index)].Object.get();
}

const String& TZRKCFCSettingObjects::Names(int index) const {
    if (index < 0 || index >= Count()) throw EListError(u"Setting index out of bounds");
    return FList[size_t(index)].Name;
}

void TZRKCFCSettingObjects::CheckNew(const TPersistent* object, const String& name) const {
    // Names are compared case-insensitively, and the same object may not be listed twice. Both
    // checks throw before the list is touched.
    if (IndexOf(name) >= 0) throw EListError(u"A setting object named " + name + u" exists already");
    if (object && IndexOfObject(object) >= 0) throw EListError(u"The setting object is in the list already");
}

int TZRKCFCSettingObjects::Add(TPersistent* object, const String& name) {
    // A null object is ignored and gives -1. Otherwise the result is the index of the new last
    // entry, and an empty name is replaced by a generated one.
    if (!object) return -1;
    Insert(Count(), object, name);
    return Count() - 1;
}

int TZRKCFCSettingObjects::Add(TZRKCFCSettingObjectKind kind) {
    std::unique_ptr<TPersistent> obj = ZRKCreateSettingObject(kind);
    if (!obj) return -1;
    int i = Add(obj.get());
    // Released only after Add has returned. If Insert throws, the unique_ptr still owns the object
    // and deletes it.
    obj.release();
    return i;
}

void TZRKCFCSettingObjects::Insert(int index, TPersistent* object, const String& name) {
    if (!object) return;
    // From here on, the list takes ownership of object. The index may run from 0 to Count, and an
    // empty name becomes the class name with the first free number appended.
    if (index < 0 || index > Count()) throw EListError(u"Setting index out of bounds");
    String n = name.empty() && object ? UniqueName(object->ClassName()) : name;
    CheckNew(object, n);
    // The entry is stored only after CheckNew has passed. The object is then hooked so that its
    // changes are reported, and the list change is announced last.
    FList.insert(FList.begin() + index, Entry{n, std::unique_ptr<TPersistent>(object)});
    Hook(object);
    ListChanged();
}

String TZRKCFCSettingObjects::UniqueName(const String& baseName) const {
    // Appends 0, 1, 2, and so on until IndexOf finds no match. With "TZRKBevel0" taken, it gives
    // "TZRKBevel1", and names differing only in case count as taken.
    for (int i = 0;; ++i) {
        String n = baseName + U(std::to_string(i));
        if (IndexOf(n) < 0) return n;
    }
}

int TZRKCFCSettingObjects::IndexOf(StringView name) const {
    for (size_t i = 0; i < FList.size(); ++i)
        if (SameText(FList[i].Name, name)) return int(i);
    return -1;
}

int TZRKCFCSettingObjects::IndexOfObject(const TObject* object) const {
    // Matches by identity, not by name. Null gives -1.
    if (!object) return -1;
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].Object.get() == object) return int(i);
    return -1;
}

String TZRKCFCSettingObjects::NameOfObject(const TObject* object) const {
    int i = IndexOfObject(object);
    // Gives an empty String for an object that is not in the list.
    return i < 0 ? String() : FList[size_t(i)].Name;
}

int TZRKCFCSettingObjects::FindInstanceOf(const TMetaClass& cls, bool exact, int startAt) const {
    // A negative startAt counts as 0. With exact set, only the class itself matches. Otherwise
    // subclasses match too. Entries with no object are skipped.
    for (int i = std::max(startAt, 0); i < Count(); ++i) {
        const TPersistent* o = FList[size_t(i)].Object.get();
        if (o && (exact ? &o->ClassType() == &cls : o->InheritsFrom(cls))) return i;
    }
    return -1;
}

int TZRKCFCSettingObjects::Remove(TPersistent* object) {
    int i = IndexOfObject(object);
    if (i < 0) return -1;
    // The object is held in gone so that it lives until the ListChanged handlers, such as the
    // controller's state synchronisation, have dropped it. It is deleted on return.
    std::unique_ptr<TPersistent> gone = std::move(FList[size_t(i)].Object);
    FList.erase(FList.begin() + i);
    ListChanged();
    return i;
}

void TZRKCFCSettingObjects::Clear() {
    // No notice is sent when the list is already empty. The old entries live in old through
    // ListChanged, for the same reason as in Remove.
    if (FList.empty()) return;
    std::vector<Entry> old = std::move(FList);
    FList.clear();
    ListChanged();
}

void TZRKCFCSettingObjects::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TZRKCFCSettingObjects*>(source);
    if (!src) return TComponent::Assign(source);
    // Assigning a list to itself does nothing. Otherwise a full copy is built first, so a throw on
    // the way leaves this list as it was.
    if (src == this) return;
    TZRKCFCSettingObjects copy;
    for (const Entry& e : src->FList) {
        std::unique_ptr<TPersistent> obj =
            e.Object ? ZRKCreateSettingObject(ZRKSettingObjectKindOf(e.Object->ClassName())) : nullptr;
        if (obj) obj->Assign(e.Object.get());
        copy.FList.push_back(Entry{e.Name, std::move(obj)});
    }
    // The copy comes in as a whole, with a single ListChanged.
    TakeFrom(copy);
}

void TZRKCFCSettingObjects::TakeFrom(TZRKCFCSettingObjects& other) {
    std::vector<Entry> old = std::move(FList);
    FList = std::move(other.FList);
    other.FList.clear();
    // Every incoming object is hooked, so its changes reach this list's OnItemChange rather than
    // the other list's.
    for (Entry& e : FList) Hook(e.Object.get());
    // The old objects live until the followers have let go of them.
    ListChanged();
}

void TZRKCFCSettingObjects::Hook(TPersistent* object) {
    TNotifyEvent e(this, &TZRKCFCSettingObjects::ItemChanged);
    // TZRKObject and TGraphicsObject are hooked in different ways. Objects of any other class are
    // not hooked, so their changes go unreported.
    if (auto* z = dynamic_cast<TZRKObject*>(object))
        z->SetOnChange(e);
    else if (auto* g = dynamic_cast<TGraphicsObject*>(object))
        g->OnChange = e;
}

void TZRKCFCSettingObjects::ItemChanged(TObject* sender) {
    OnItemChange(sender);
}

void TZRKCFCSettingObjects::ListChanged() {
    // Insert, Remove, Clear and TakeFrom all report through here.
    OnListChange(this);
}

void TZRKCFCSettingObjects::SaveToStream(TStream& stream) {
    // The whole list is written as a form with this list as its root component.
    WriteFormToStream(stream, this);
}

void TZRKCFCSettingObjects::LoadFromStream(TStream& stream) {
    std::string bytes = stream.ReadAll();
    TZRKCFCSettingObjects loaded;
    // Read into a temporary list, so a failing stream leaves this one untouched.
    ReadForm(bytes, &loaded);
    TakeFrom(loaded);
}

void TZRKCFCSettingObjects::SaveToFile(const String& fileName) {
    TFileStream f(fileName, fmCreate | fmShareExclusive);
    SaveToStream(f);
}

void TZRKCFCSettingObjects::LoadFromFile(const String& fileName) {
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f);
}

void TZRKCFCSettingObjects::DefineProperties(TFiler& filer) {
    TComponent::DefineProperties(filer);
    // The "Settings" property is written only when the list has entries. On reading, its entries
    // are appended to this list.
    filer.DefineProperty(
        u"Settings", [this](TReader& r) { ReadSettings(r); }, [this](TWriter& w) { WriteSettings(w); },
        !FList.empty());
}

void TZRKCFCSettingObjects::ReadState(TReader& reader) {
    // Read whole into a fresh list first: a bad stream leaves this one as it was.
    TZRKCFCSettingObjects fresh;
    reader.ReadProperties(&fresh);
    // The list form must end right after its properties. Any child component is an error.
    if (!reader.Source().EndOfChildren()) reader.Source().Error(u"A setting-object list has no children");
    reader.Source().ReadChildrenEnd();
    TakeFrom(fresh);
}

void TZRKCFCSettingObjects::ReadSettings(TReader& r) {
    // Layout: a list of entries. Each entry is a [class, name] list followed by a list of that
    // object's properties, and the entries are appended in the order read.
    r.ReadListBegin();
    while (!r.EndOfList()) {
        r.ReadListBegin();
        String cls = r.ReadString();
        String name = r.ReadString();
        // Exactly two strings must sit in the class-and-name list.
        if (!r.EndOfList()) r.PropertyError(u"Class and name expected");
        r.ReadListEnd();
        std::unique_ptr<TPersistent> obj = ZRKCreateSettingObject(ZRKSettingObjectKindOf(cls));
        if (!obj) r.PropertyError(u"Class " + cls + u" is not a setting-object class");
        // The name must be non-empty and not already in this list, compared case-insensitively.
        if (name.empty() || IndexOf(name) >= 0)
            r.PropertyError(u"Setting name '" + name + u"' is empty or taken");
        // There is no matching ReadListEnd here: props.ReadProperties ends at this list's end and
        // consumes it through ReadPropertiesEnd.
        r.ReadListBegin();
        TNamesAsStringsReader inner(r.Source());
        TReader props(inner);
        props.ReadProperties(obj.get());
        FList.push_back(Entry{name, std::move(obj)});
    }
    r.ReadListEnd();
}

void TZRKCFCSettingObjects::WriteSettings(TWriter& w) {
    w.WriteListBegin();
    for (const Entry& e : FList) {
        w.WriteListBegin();
        // An entry without an object is written with an empty class name and an empty property
        // list.
        w.WriteString(e.Object ? e.Object->ClassName() : String());
        w.WriteString(e.Name);
        w.WriteListEnd();
        w.WriteListBegin();
        if (e.Object) {
            // The inner writer puts property names as strings into w's own destination.
            // WriteListEnd below then closes the list.
            TNamesAsStringsWriter inner(w.Dest());
            TWriter props(inner);
            props.WriteProperties(e.Object.get());
        }
        w.WriteListEnd();
    }
    w.WriteListEnd();
}

// ---- state objects -------------------------------------------------------------------------------

ZRK_CLASS_IMPL_PUBLISHED(TZRKCFCStateObject, TCollectionItem, nullptr) {
    // A state's settings are stored as names, each with its object attached. The names are what
    // identify the objects.
    P.Prop<&TZRKCFCStateObject::Settings, &TZRKCFCStateObject::SetSettings>(u"Settings");
}

TZRKCFCStateObject::TZRKCFCStateObject(TCollection* collection)
    : TCollectionItem(collection), FKind(ZRKStateKindMask(TZRKStateKind::skNormal)),
      FSettings(std::make_unique<TStringList>()) {}

TZRKCFCStateObject::~TZRKCFCStateObject() = default;

TZRKCFCSettingObjects* TZRKCFCStateObject::List() const {
    // The controller's setting list is reached through the state's collection. Outside a
    // TZRKCFCStateObjects it is nullptr: Add then refuses everything, and Synchronize empties the
    // settings.
    auto* c = dynamic_cast<TZRKCFCStateObjects*>(Collection());
    return c ? c->SettingsObjects() : nullptr;
}

void TZRKCFCStateObject::setKind(const TZRKStateList& kind) {
    int k = ZRKFindStateKind(kind);
    // A mask that is no row of the table becomes Normal. Changed runs only when the stored mask
    // actually changes.
    TZRKStateList v = ZRKStateKindMask(k < 0 ? TZRKStateKind::skNormal : TZRKStateKind(k));
    if (v == FKind) return;
    FKind = v;
    Changed(false);
}

void TZRKCFCStateObject::SetSettings(TStrings* v) {
    if (!v || v == FSettings.get()) return;
    // Copies names and objects and then rebinds them by name. A name unknown to the controller's
    // list is dropped. Null, or this state's own list, is ignored.
    FSettings->Assign(*v);
    Synchronize();
    Changed(false);
}

int TZRKCFCStateObject::IndexOfSetting(TZRKCFCSettingObjectKind kind) const {
    const TMetaClass* cls = ZRKSettingObjectClass(kind);
    if (!cls) return -1;
    for (int i = 0; i < FSettings->Count(); ++i)
        if (TObject* o = FSettings->Objects(i); o && o->InheritsFrom(*cls)) return i;
    return -1;
}

TPersistent* TZRKCFCStateObject::SettingOf(const TMetaClass& cls) const {
    for (int i = 0; i < FSettings->Count(); ++i)
        if (TObject* o = FSettings->Objects(i); o && o->InheritsFrom(cls))
            return static_cast<TPersistent*>(o);
    return nullptr;
}

bool TZRKCFCStateObject::Add(TPersistent* settingObject, bool replace) {
    TZRKCFCSettingObjects* list = List();
    // Only objects already in the controller's list are accepted, and they are stored under the
    // list's name for them.
    int at = list ? list->IndexOfObject(settingObject) : -1;
    if (at < 0) return false;
    const String& name = list->Names(at);
    for (int i = 0; i < FSettings->Count(); ++i) {
        TObject* o = FSettings->Objects(i);
        // At most one object per class name. With replace false, the existing one stays and the
        // result is false. Otherwise the entry is overwritten in place.
        if (!o || o->ClassName() != settingObject->ClassName()) continue;
        if (!replace) return false;
        FSettings->Put(i, name);
        FSettings->PutObject(i, settingObject);
        Changed(false);
        return true;
    }
    FSettings->AddObject(name, settingObject);
    Changed(false);
    return true;
}

void TZRKCFCStateObject::Synchronize() {
    TZRKCFCSettingObjects* list = List();
    // The loop runs backwards so that Delete skips nothing. Each name is looked up again, bound to
    // the list's current object, or removed when the list no longer has it.
    for (int i = FSettings->Count() - 1; i >= 0; --i) {
        int at = list ? list->IndexOf(FSettings->Get(i)) : -1;
        if (at < 0)
            FSettings->Delete(i);
        else
            FSettings->PutObject(i, list->Items(at));
    }
}

// Handles renames. An entry whose name is still in the list stays as it is. Otherwise the entry is
// found by its object and takes that object's current name, or is removed if the object is gone
// too.
void TZRKCFCStateObject::SynchronizeName() {
    TZRKCFCSettingObjects* list = List();
    for (int i = FSettings->Count() - 1; i >= 0; --i) {
        if (list && list->IndexOf(FSettings->Get(i)) >= 0) continue;
        int at = list ? list->IndexOfObject(FSettings->Objects(i)) : -1;
        if (at < 0)
            FSettings->Delete(i);
        else
            FSettings->Put(i, list->Names(at));
    }
}

void TZRKCFCStateObject::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TZRKCFCStateObject*>(source);
    if (!s) return TCollectionItem::Assign(source);
    // The mask is copied as it stands. The source's mask already went through setKind or this
    // Assign, so it is a table row.
    FKind = s->FKind;
    FSettings->Clear();
    // Names only: the objects are found again in this state's own list.
    for (int i = 0; i < s->FSettings->Count(); ++i) FSettings->Add(s->FSettings->Get(i));
    Synchronize();
    Changed(false);
}

void TZRKCFCStateObject::DefineProperties(TFiler& filer) {
    TCollectionItem::DefineProperties(filer);
    // The kind is always written, as a list of small integers.
    filer.DefineProperty(
        u"Kind", [this](TReader& r) { ReadKind(r); }, [this](TWriter& w) { WriteKind(w); }, true);
}

void TZRKCFCStateObject::ReadKind(TReader& r) {
    TZRKStateList kind{};
    bool valid = true;
    size_t n = 0;
    r.ReadListBegin();
    while (!r.EndOfList()) {
        // Any number of values is read. Those past the mask's size are dropped, and positions that
        // get no value stay 0.
        Int64 v = r.ReadInt64();
        if (n < kind.size()) {
            if (v < 0 || v > 2) valid = false;
            kind[n++] = Byte(v);
        }
    }
    r.ReadListEnd();
    // A value outside 0..2 turns the kind into Normal. [0,0,0,0,0,0,1] gives Disabled, while
    // [0,0,0,0,0,0,3] gives Normal.
    setKind(valid ? kind : ZRKStateKindMask(TZRKStateKind::skNormal));
}

void TZRKCFCStateObject::WriteKind(TWriter& w) {
    w.WriteListBegin();
    for (Byte b : FKind) w.WriteInteger(b);
    w.WriteListEnd();
}

String TZRKCFCStateObject::DisplayName() const {
    int k = ZRKFindStateKind(FKind);
    // Table masks show their kind's name, such as "Hot". Any other mask uses the item's default
    // name.
    return k < 0 ? TCollectionItem::DisplayName() : ZRKStateKindName(TZRKStateKind(k));
}

ZRK_CLASS_IMPL(TZRKCFCStateObjects, TCollection, nullptr)

TZRKCFCStateObjects::TZRKCFCStateObjects(TPersistent* owner, TZRKCFCSettingObjects* objects)
    : TCollection(owner, TZRKCFCStateObject::StaticClass(), &CollectionItemFactory<TZRKCFCStateObject>),
      FObjects(objects) {}

int TZRKCFCStateObjects::ItemByKind(const TZRKStateList& kind) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->getKind() == kind) return i;
    return -1;
}

void TZRKCFCStateObjects::Synchronize() {
    // Rebinds every state's names to the current objects of the controller's list.
    for (int i = 0; i < Count(); ++i) Items(i)->Synchronize();
}

void TZRKCFCStateObjects::SynchronizeNames() {
    // Renames every state's entries whose list names have changed.
    for (int i = 0; i < Count(); ++i) Items(i)->SynchronizeName();
}

// ---- the controller ------------------------------------------------------------------------------

ZRK_CLASS_IMPL_PUBLISHED(TZRKFaceController, TZRKCustomComponent, &ComponentFactory<TZRKFaceController>) {
    P.Prop<&TZRKFaceController::States, &TZRKFaceController::SetStates>(u"States");
    P.Prop<&TZRKFaceController::StyleManager, &TZRKFaceController::SetStyleManager>(u"StyleManager");
    P.Prop<&TZRKFaceController::StyleName, &TZRKFaceController::SetStyleName>(u"StyleName");
}

// The states are built last because they keep a pointer to the setting list made just before them.
TZRKFaceController::TZRKFaceController(TComponent* owner)
    : TZRKCustomComponent(owner), FStyleMgrLink(std::make_unique<TZRKChangeLink>()),
      FSettingObjects(std::make_unique<TZRKCFCSettingObjects>()),
      FDefinedStates(std::make_unique<TZRKCFCStateObjects>(this, FSettingObjects.get())) {
    RegisterFaceClasses();
    FDefinedStates->SetPropName(u"States");
    // Three paths lead back into the controller: manager changes restyle the controls, list
    // changes resynchronise and repaint, and item changes repaint.
    FStyleMgrLink->SetOnChange(TNotifyEvent(this, &TZRKFaceController::StyleManagerChanged));
    FSettingObjects->OnListChange = TNotifyEvent(this, &TZRKFaceController::SettingsListChanged);
    FSettingObjects->OnItemChange = TNotifyEvent(this, &TZRKFaceController::SettingChanged);
}

TZRKFaceController::~TZRKFaceController() {
    Destroying();
    // The change link is unregistered first, so the manager does not call into a controller that
    // is being destroyed.
    if (FStyleManager) FStyleManager->UnRegisterChanges(FStyleMgrLink.get());
    // Let go of the controls while this is still whole: the free notification that would
    // otherwise tell them comes when only the component part is left.
    std::vector<TZRKCustomControl*> controls = std::move(FControls);
    // A moved-from vector has no guaranteed contents, so it is cleared before the loop. The loop
    // walks the local copy, which no callback into this controller can change.
    FControls.clear();
    for (TZRKCustomControl* c : controls) c->SetFaceController(nullptr);
    // The handlers are cleared before the member list is destroyed with the controller.
    FSettingObjects->OnListChange = nullptr;
    FSettingObjects->OnItemChange = nullptr;
}

TControl* TZRKFaceController::AsControl(TZRKCustomControl* c) {
    return c;
}

void TZRKFaceController::SetStates(TZRKCFCStateObjects* v) {
    // The items are copied. Null, or the controller's own collection, is ignored.
    if (v && v != FDefinedStates.get()) FDefinedStates->Assign(v);
}

void TZRKFaceController::SetStyleManager(TZRKStyleManager* v) {
    if (v == FStyleManager) return;
    if (FStyleManager) {
        // Free notification and the change link move from the old manager to the new one.
        // UpdateStyle then reapplies, and it does nothing when there is no manager or no control.
        FStyleManager->RemoveFreeNotification(this);
        FStyleManager->UnRegisterChanges(FStyleMgrLink.get());
    }
    FStyleManager = v;
    if (FStyleManager) {
        FStyleManager->FreeNotification(this);
        FStyleManager->RegisterChanges(FStyleMgrLink.get());
    }
    UpdateStyle();
}

void TZRKFaceController::SetStyleName(const String& v) {
    if (v == FStyleName) return;
    FStyleName = v;
    // The style is reapplied only when the name really changes.
    UpdateStyle();
}

void TZRKFaceController::Notification(TComponent* component, TOperation operation) {
    TZRKCustomComponent::Notification(component, operation);
    // The pointer to a freed manager is forgotten, so no later call uses it.
    if (operation == TOperation::opRemove && component == FStyleManager) FStyleManager = nullptr;
}

void TZRKFaceController::RegisterControl(TZRKCustomControl* control) {
    // Null and duplicate controls are ignored. Registration order is the order in which styles are
    // applied.
    if (!control || std::find(FControls.begin(), FControls.end(), control) != FControls.end()) return;
    FControls.push_back(control);
}

void TZRKFaceController::UnregisterControl(TZRKCustomControl* control) {
    // Also while the owner tears everything down: a control that goes first must not be
    // left in the list.
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
}

TZRKCustomControl* TZRKFaceController::Controls(int index) const {
    // Throws on an out-of-range index.
    if (index < 0 || index >= ControlCount()) throw EListError(u"Control index out of bounds");
    return FControls[size_t(index)];
}

void TZRKFaceController::FillControlList() {
    TComponent* owner = Owner();
    // Only components owned by the controller's own owner are looked at, and only those of the
    // control family among them. OnSetFaceController can veto one by clearing canSet.
    if (!owner) return;
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TZRKCustomControl*>(owner->Components(i));
        if (!c) continue;
        bool canSet = true;
        OnSetFaceController(this, c, canSet);
        if (canSet) c->SetFaceController(this);
    }
}

TZRKCFCStateObject* TZRKFaceController::findState(TControl* control) const {
    TZRKStateKind kind = ZRKMatchStateKind(ZRKReadStateFlags(control));
    // The kind comes from the control's flags, then the state with exactly that mask is looked up.
    // When the controller defines none, nullptr follows, and the getters fall back.
    int i = FDefinedStates->ItemByKind(ZRKStateKindMask(kind));
    return i < 0 ? nullptr : FDefinedStates->Items(i);
}

template <class T> T* TZRKFaceController::Setting(TControl* control) const {
    TZRKCFCStateObject* s = findState(control);
    // Gives nullptr when there is no matching state or the state has no object of class T.
    return s ? static_cast<T*>(s->SettingOf(T::StaticClass())) : nullptr;
}

TFont* TZRKFaceController::GetFont(TControl* control) const {
    return Setting<TFont>(control);
}
TZRK3DCaption* TZRKFaceController::GetFont3D(TControl* control) const {
    return Setting<TZRK3DCaption>(control);
}
TZRKFillObject* TZRKFaceController::GetFillObject(TControl* control) const {
    return Setting<TZRKFillObject>(control);
}
TZRKBitmapEffectObject* TZRKFaceController::GetBackFX(TControl* control) const {
    return Setting<TZRKBitmapEffectObject>(control);
}
TZRKBevel* TZRKFaceController::GetBevel(TControl* control) const {
    return Setting<TZRKBevel>(control);
}

bool TZRKFaceController::GetTransparent(TControl* control) const {
    // The state's control settings come first, then the control's own value. A control outside the
    // family gives false.
    if (auto* s = Setting<TZRKCtlSettings>(control)) return s->Transparent();
    auto* c = dynamic_cast<TZRKCustomControl*>(control);
    return c && c->FaceTransparent();
}

TColor TZRKFaceController::GetBackColor(TControl* control) const {
    if (auto* s = Setting<TZRKColorObject>(control)) return s->Color();
    auto* c = dynamic_cast<TZRKCustomControl*>(control);
    // A control outside the family with no state colour gets clBackground.
    return c ? c->FaceColor() : clBackground;
}

bool TZRKFaceController::GetBorderCtlXP(TControl* control) const {
    if (auto* s = Setting<TZRKCtlSettings>(control)) return s->CtlXP();
    auto* c = dynamic_cast<TZRKCustomControl*>(control);
    return c && c->FaceCtlXP();
}

bool TZRKFaceController::GetBackCtlXP(TControl* control) const {
    // The back CtlXP value always comes from the control itself. No state setting is consulted for
    // it.
    auto* c = dynamic_cast<TZRKCustomControl*>(control);
    return c && c->FaceCtlXP();
}

bool TZRKFaceController::GetBorderCtl3D(TControl* control) const {
    auto* c = dynamic_cast<TZRKCustomControl*>(control);
    return c && c->FaceCtl3D();
}

std::optional<bool> TZRKFaceController::FaceTransparent(TZRKCustomControl* c) {
    // nullopt tells the control to use its own value.
    if (auto* s = Setting<TZRKCtlSettings>(c)) return s->Transparent();
    return std::nullopt;
}

std::optional<TColor> TZRKFaceController::FaceBackColor(TZRKCustomControl* c) {
    if (auto* s = Setting<TZRKColorObject>(c)) return s->Color();
    return std::nullopt;
}

std::optional<bool> TZRKFaceController::FaceBorderCtlXP(TZRKCustomControl* c) {
    if (auto* s = Setting<TZRKCtlSettings>(c)) return s->CtlXP();
    return std::nullopt;
}

bool TZRKFaceController::Paint(TControl* control) {
    TZRKCFCStateObject* s = findState(control);
    // Gives false when no state matches the control's current kind, or when the state's Paint
    // returns false.
    return s && s->Paint(control);
}

void TZRKFaceController::ApplyStyleTo(TZRKCustomControl* control) {
    String stateStyle;
    TZRKStateKind kind = ZRKMatchStateKind(ZRKReadStateFlags(control));
    // Normal never gets a state style. Any other kind passes the StyleName of its state's style
    // object, so in the showcase the hot card is given "Light" with "face.hot".
    if (kind != TZRKStateKind::skNormal)
        if (int i = FDefinedStates->ItemByKind(ZRKStateKindMask(kind)); i >= 0)
            if (auto* st = static_cast<TZRKStyleObject*>(
                    FDefinedStates->Items(i)->SettingOf(TZRKStyleObject::StaticClass())))
                stateStyle = st->StyleName();
    // Every caller checks FStyleManager before it gets here.
    FStyleManager->ApplyStyle(control, FStyleName, true, stateStyle);
}

void TZRKFaceController::StateChanged(TZRKCustomControl* control) {
    if (!FStyleManager || FUpdatingStyle || !control) return;
    // FUpdatingStyle stops re-entry from state changes that the styling itself causes. The guard
    // resets it even when ApplyStyleTo throws.
    FUpdatingStyle = true;
    TScopeGuard done([this] { FUpdatingStyle = false; });
    ApplyStyleTo(control);
}

void TZRKFaceController::UpdateControls() {
    for (TZRKCustomControl* c : FControls) c->Invalidate();
}

void TZRKFaceController::UpdateStyle() {
    if (FControls.empty() || !FStyleManager || FUpdatingStyle) return;
    FUpdatingStyle = true;
    TScopeGuard done([this] { FUpdatingStyle = false; });
    // A copy of the list, so controls that join or leave while styles are applied do not disturb
    // the walk. Controls still loading or reading are skipped.
    std::vector<TZRKCustomControl*> controls = FControls;
    for (TZRKCustomControl* c : controls)
        if (!c->HasState(TComponentStateFlag::csLoading) && !c->HasState(TComponentStateFlag::csReading))
            ApplyStyleTo(c);
}

void TZRKFaceController::StyleManagerChanged(TObject*) {
    if (FControls.empty() || !FStyleManager || FUpdatingStyle) return;
    FUpdatingStyle = true;
    TScopeGuard done([this] { FUpdatingStyle = false; });
    std::vector<TZRKCustomControl*> controls = FControls;
    for (TZRKCustomControl* c : controls) {
        if (c->HasState(TComponentStateFlag::csLoading) || c->HasState(TComponentStateFlag::csReading))
            continue;
        bool window = c->HandleAllocated();
        // Only controls with a window have their redraw turned off while the style is applied. The
        // guard turns it back on and invalidates the control, also when ApplyStyleTo throws.
        if (window) c->Perform(WM_SETREDRAW, 0);
        {
            TScopeGuard redraw([c, window] {
                if (!window) return;
                c->Perform(WM_SETREDRAW, 1);
                c->Invalidate();
            });
            ApplyStyleTo(c);
        }
    }
}

void TZRKFaceController::SettingsListChanged(TObject*) {
    // Whatever happened to the list, no state may keep a name or an object it lost.
    FDefinedStates->Synchronize();
    // States are resynchronised before the repaint, so no control is painted with an object the
    // list has dropped.
    UpdateControls();
}

void TZRKFaceController::SettingChanged(TObject*) {
    // An object's own change needs only a repaint, since the states still hold the same object.
    UpdateControls();
}

void TZRKFaceController::SaveToStream(TStream& stream) {
    std::string out;
    // Layout: the setting list as a root component, followed by the state collection. Everything
    // is written in binary form into a string, then to the stream in one write.
    std::unique_ptr<TValueWriter> dest = CreateBinaryValueWriter(out);
    TWriter w(*dest);
    w.WriteRootComponent(FSettingObjects.get());
    w.WriteCollection(FDefinedStates.get());
    stream.WriteBytes(out);
}

void TZRKFaceController::LoadFromStream(TStream& stream) {
    // Everything is read into locals first, so a stream that fails on the way leaves the
    // controller as it was.
    std::string bytes = stream.ReadAll();
    std::unique_ptr<TValueReader> src = CreateValueReader(bytes);
    TReader r(*src);
    src->ReadSignature();
    TComponentHeader h;
    src->ReadComponentHeader(h);
    if (h.ClassName != TZRKCFCSettingObjects::StaticClass().Name)
        src->Error(u"Setting objects expected, found " + h.ClassName);
    TZRKCFCSettingObjects list;
    list.ReadState(r);
    bool hasStates = false;
    try {
        // At the end of the data NextValue throws, and that is treated the same as a missing
        // collection.
        hasStates = src->NextValue() == TValueType::vaCollection;
    } catch (const EReadError&) {
        // The end of the data: no collection either.
    }
    if (!hasStates) src->Error(u"State collection expected");
    TZRKCFCStateObjects states(nullptr, &list);
    r.ReadCollection(&states);
    src->ReadEnd();
    // The list is taken over before the states are assigned. The states' Assign looks their names
    // up in FSettingObjects, so the new objects must already be there.
    FSettingObjects->TakeFrom(list);
    FDefinedStates->Assign(&states);
    // The loaded settings are restyled and repainted.
    UpdateStyle();
    UpdateControls();
}

void TZRKFaceController::SaveToFile(const String& fileName) {
    TFileStream f(fileName, fmCreate | fmShareExclusive);
    SaveToStream(f);
}

void TZRKFaceController::LoadFromFile(const String& fileName) {
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f);
}

void TZRKFaceController::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TZRKFaceController*>(source);
    if (!src) return TZRKCustomComponent::Assign(source);
    if (src == this) return;
    // Settings come before states, so that the states' names find the new objects.
    FSettingObjects->Assign(src->FSettingObjects.get());
    FDefinedStates->Assign(src->FDefinedStates.get());
    UpdateControls();
}

void TZRKFaceController::DefineProperties(TFiler& filer) {
    TZRKCustomComponent::DefineProperties(filer);
    // The binary "Settings" property holds the list as a form and is written only when the list
    // has entries. It is read into a temporary list first, then taken over in one step.
    filer.DefineBinaryProperty(
        u"Settings",
        [this](TStream& s) {
            std::string bytes = s.ReadAll();
            TZRKCFCSettingObjects loaded;
            ReadForm(bytes, &loaded);
            FSettingObjects->TakeFrom(loaded);
        },
        [this](TStream& s) { FSettingObjects->SaveToStream(s); }, FSettingObjects->Count() > 0);
}

void TZRKFaceController::Loaded() {
    TZRKCustomComponent::Loaded();
    // Once everything has been read, each state's names are bound again to the objects of the
    // loaded list, and names the list lacks are dropped.
    FDefinedStates->Synchronize();
}

} // namespace zrk
