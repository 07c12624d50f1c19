// SPDX-License-Identifier: MIT
#include "TestClasses.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Reader.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/classes/Writer.h"
#include "platform/core/Stream.h"

namespace zrk::test {

// TTestControl::Loaded and TTestForm::Loaded append to this, recording the order in which
// components finished loading.
std::vector<String> LoadedLog;

namespace {

// Only these two identifiers map to numbers. Any other color stays numeric in text, as Color = 42
// on Button2 shows.
bool ColorIdentToInt(StringView id, Int64& v) {
    if (id == u"clBtnFace") return v = -16777201, true;
    if (id == u"clRed") return v = 0x0000FF, true;
    return false;
}
// Returns false for values with no identifier, so they are written as plain numbers.
bool ColorIntToIdent(Int64 v, String& id) {
    if (v == -16777201) return id = u"clBtnFace", true;
    if (v == 0x0000FF) return id = u"clRed", true;
    return false;
}
// A signed 32-bit ordinal over the full int32 range, using the two mappings above. Like the other
// helpers here, the static local builds the type once, on first use.
const TTypeInfo& ColorType() {
    static const TTypeInfo t =
        MakeOrdinalType(u"TColor", TOrdType::otSLong, INT32_MIN, INT32_MAX, ColorIdentToInt, ColorIntToIdent);
    return t;
}
// Old forms wrote "alLegacyTop"; it reads as alTop and turns theming off.
bool AlignLegacy(TObject* instance, StringView id, Int64& v) {
    // Only alLegacyTop is accepted here. Any other unknown name, such as alSideways, is rejected
    // as an invalid property value.
    if (id != u"alLegacyTop") return false;
    // The cast assumes a TTestControl, the only class here that uses AlignType.
    static_cast<TTestControl*>(instance)->FThemed = false;
    v = static_cast<Int64>(TTestAlign::alTop);
    return true;
}
const TTypeInfo& AlignType() {
    static const TTypeInfo t =
        MakeEnumType(u"TTestAlign", {u"alNone", u"alTop", u"alBottom", u"alClient"}, AlignLegacy);
    return t;
}
const TTypeInfo& AnchorType() {
    static const TTypeInfo t =
        MakeEnumType(u"TTestAnchorKind", {u"akLeft", u"akTop", u"akRight", u"akBottom"});
    return t;
}
const TTypeInfo& AnchorsType() {
    // The set's element names and order come from AnchorType.
    static const TTypeInfo t = MakeSetType(u"TTestAnchors", AnchorType());
    return t;
}
const TTypeInfo& FontStylesType() {
    static const TTypeInfo e = MakeEnumType(u"TFontStyle", {u"fsBold", u"fsItalic", u"fsUnderline"});
    static const TTypeInfo t = MakeSetType(u"TFontStyles", e);
    return t;
}
const TTypeInfo& CaptionType() {
    static const TTypeInfo t = MakeStringType(u"TCaption");
    return t;
}
const TTypeInfo& ChangingType() {
    // The signature bound methods must fit; OnChanging = ButtonClick fails against it.
    static const TTypeInfo t = MakeMethodType(u"TChangingEvent", TChangingEvent::Signature());
    return t;
}

} // namespace

ZRK_CLASS_IMPL_PUBLISHED(TTestFont, TPersistent, nullptr) {
    P.Prop<&TTestFont::Color, &TTestFont::SetColor>(u"Color", ColorType()).Default(0);
    P.Prop<&TTestFont::Size, &TTestFont::SetSize>(u"Size").Default(8);
    P.Prop<&TTestFont::Name, &TTestFont::SetName>(u"Name");
    P.Prop<&TTestFont::Style, &TTestFont::SetStyle>(u"Style", FontStylesType()).Default(0);
}

// Copies all four fields from another font. Any other source goes to TPersistent::Assign, which
// raises the "Cannot assign" error.
void TTestFont::Assign(TPersistent* source) {
    if (auto* f = dynamic_cast<TTestFont*>(source)) {
        FColor = f->FColor;
        FSize = f->FSize;
        FName = f->FName;
        FStyle = f->FStyle;
        return;
    }
    TPersistent::Assign(source);
}

ZRK_CLASS_IMPL_PUBLISHED(TTestItem, TCollectionItem, nullptr) {
    P.Prop<&TTestItem::Caption, &TTestItem::SetCaption>(u"Caption", CaptionType());
    P.Prop<&TTestItem::Width, &TTestItem::SetWidth>(u"Width").Default(50);
}

// Copies caption and width. Any other source goes to TCollectionItem::Assign.
void TTestItem::Assign(TPersistent* source) {
    if (auto* i = dynamic_cast<TTestItem*>(source)) {
        FCaption = i->FCaption;
        FWidth = i->FWidth;
        return;
    }
    TCollectionItem::Assign(source);
}

// The collection creates its items as TTestItem through CollectionItemFactory, which lets Add and
// Insert return TTestItem objects.
ZRK_CLASS_IMPL(TTestCollection, TCollection, nullptr)

TTestCollection::TTestCollection(TPersistent* owner)
    : TCollection(owner, TTestItem::StaticClass(), &CollectionItemFactory<TTestItem>) {}

// The factory lets the reader create a TTestControl by class name. Default values are left out
// when writing, which is why untouched properties never appear.
ZRK_CLASS_IMPL_PUBLISHED(TTestControl, TComponent, &ComponentFactory<TTestControl>) {
    P.Prop<&TTestControl::FInt8, &TTestControl::FInt8>(u"Int8").Default(0);
    P.Prop<&TTestControl::FUInt8, &TTestControl::FUInt8>(u"UInt8").Default(0);
    P.Prop<&TTestControl::FInt16, &TTestControl::FInt16>(u"Int16").Default(0);
    P.Prop<&TTestControl::FUInt16, &TTestControl::FUInt16>(u"UInt16").Default(0);
    P.Prop<&TTestControl::FColor, &TTestControl::FColor>(u"Color", ColorType()).Default(-16777201);
    P.Prop<&TTestControl::FUInt32, &TTestControl::FUInt32>(u"UInt32").Default(0);
    P.Prop<&TTestControl::FChar, &TTestControl::FChar>(u"AnsiCh", CharType()).Default(0);
    P.Prop<&TTestControl::FWideChar, &TTestControl::FWideChar>(u"WideCh").Default(0);
    P.Prop<&TTestControl::FInt64, &TTestControl::FInt64>(u"Big");
    P.Prop<&TTestControl::FAlign, &TTestControl::FAlign>(u"Align", AlignType()).Default(TTestAlign::alNone);
    P.Prop<&TTestControl::FVisible, &TTestControl::FVisible>(u"Visible").Default(true);
    P.Prop<&TTestControl::FSingle, &TTestControl::FSingle>(u"Ratio");
    // Scale is written only when IsDoubleStored allows it.
    P.Prop<&TTestControl::FDouble, &TTestControl::FDouble>(u"Scale").Stored<&TTestControl::IsDoubleStored>();
    P.Prop<&TTestControl::FWhen, &TTestControl::FWhen>(u"When", DateTimeType());
    P.Prop<&TTestControl::FShort, &TTestControl::FShort>(u"Short", ShortStringType());
    P.Prop<&TTestControl::FAnsi, &TTestControl::FAnsi>(u"Ansi", AnsiStringType());
    P.Prop<&TTestControl::FWide, &TTestControl::FWide>(u"Wide", WideStringType());
    P.Prop<&TTestControl::FCaption, &TTestControl::FCaption>(u"Caption", CaptionType());
    P.Prop<&TTestControl::FAnchors, &TTestControl::FAnchors>(u"Anchors", AnchorsType())
        .Default(TTestAnchors{TTestAnchor::akLeft, TTestAnchor::akTop});
    // Both flags share one getter and setter pair, and Index picks the position in FFlags (3 and
    // 4).
    P.Prop<&TTestControl::GetFlag, &TTestControl::SetFlag>(u"MultiLine").Index(3).Default(false);
    P.Prop<&TTestControl::GetFlag, &TTestControl::SetFlag>(u"RaggedRight").Index(4).Default(false);
    P.Prop<&TTestControl::Font, &TTestControl::SetFont>(u"Font");
    P.Prop<&TTestControl::Items, &TTestControl::SetItems>(u"Items");
    P.Prop<&TTestControl::Lines, &TTestControl::SetLines>(u"Lines");
    P.Prop<&TTestControl::Buddy, &TTestControl::SetBuddy>(u"Buddy");
    // Count has only a getter and Stored(false): it is never written, and setting it in a form
    // raises the read-only error.
    P.Prop<&TTestControl::Count>(u"Count").Stored(false);
    P.Prop<&TTestControl::FOnClick, &TTestControl::FOnClick>(u"OnClick");
    P.Prop<&TTestControl::FOnChanging, &TTestControl::FOnChanging>(u"OnChanging", ChangingType());
    P.Prop<&TTestControl::FExtra, &TTestControl::FExtra>(u"Extra");
}

// The control owns its font, items and lines. SetPropName gives the collection the name used in
// property paths such as Items[0].Nope.
TTestControl::TTestControl(TComponent* owner)
    : TComponent(owner), FFont(new TTestFont), FItems(new TTestCollection(this)), FLines(new TStringList) {
    FItems->SetPropName(u"Items");
}

TTestControl::~TTestControl() {
    delete FLines;
    delete FItems;
    delete FFont;
}

// The free notification moves from the old buddy to the new one, so only the current buddy's
// destruction clears FBuddy. Setting the same buddy again does nothing.
void TTestControl::SetBuddy(TTestControl* v) {
    if (FBuddy == v) return;
    if (FBuddy) FBuddy->RemoveFreeNotification(this);
    FBuddy = v;
    if (v) v->FreeNotification(this);
}

void TTestControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Clears the buddy pointer when the buddy is being removed, after the base handler has run.
    if (operation == TOperation::opRemove && component == FBuddy) FBuddy = nullptr;
}

// CtlXP has no writer and passes false as its stored flag, so it is read but never written. Data
// is written only when FData is not empty, and its reader takes the rest of the stream.
void TTestControl::DefineProperties(TFiler& filer) {
    TComponent::DefineProperties(filer);
    filer.DefineProperty(
        u"CtlXP", [this](TReader& r) { FThemed = r.ReadBoolean(); }, nullptr, false);
    filer.DefineBinaryProperty(
        u"Data", [this](TStream& s) { FData = s.ReadAll(); }, [this](TStream& s) { s.WriteBytes(FData); },
        !FData.empty());
}

void TTestControl::Loaded() {
    TComponent::Loaded();
    LoadedLog.push_back(Name());
}

ZRK_CLASS_IMPL_PUBLISHED(TTestForm, TComponent, &ComponentFactory<TTestForm>) {
    P.Method<&TTestForm::ButtonClick>(u"ButtonClick");
    P.Method<&TTestForm::ButtonChanging>(u"ButtonChanging");
}

void TTestForm::Loaded() {
    TComponent::Loaded();
    LoadedLog.push_back(Name());
}

ZRK_CLASS_IMPL(TTestPanel, TComponent, &ComponentFactory<TTestPanel>)

TTestPanel::~TTestPanel() {
    // Clears each child's back pointer so a child destroyed later does not try to erase itself
    // from this panel's list.
    for (TComponent* c : Children) static_cast<TTestChild*>(c)->ParentPanel = nullptr;
}

void TTestPanel::GetChildren(TGetChildProc& proc, TComponent* root) {
    // root is not used. Children are reported in list order, which sets the order the writer emits
    // them in.
    for (TComponent* c : Children) proc(c);
}

ZRK_CLASS_IMPL_PUBLISHED(TTestChild, TComponent, &ComponentFactory<TTestChild>) {
    P.Prop<&TTestChild::Width, &TTestChild::Width>(u"Width").Default(0);
}

TTestChild::~TTestChild() {
    // Leaves the panel's list on destruction, so the list never holds a freed child.
    SetParentComponent(nullptr);
}

void TTestChild::SetParentComponent(TComponent* parent) {
    // The child leaves its old panel first. A parent that is not a TTestPanel leaves it with no
    // panel at all.
    if (ParentPanel) std::erase(ParentPanel->Children, this);
    ParentPanel = dynamic_cast<TTestPanel*>(parent);
    if (ParentPanel) ParentPanel->Children.push_back(this);
}

// Registers the classes that form text names on object lines. Fonts, items and collections are
// created by the objects that own them.
void RegisterTestClasses() {
    RegisterClasses({&TTestControl::StaticClass(), &TTestForm::StaticClass(), &TTestPanel::StaticClass(),
                     &TTestChild::StaticClass()});
}

} // namespace zrk::test
