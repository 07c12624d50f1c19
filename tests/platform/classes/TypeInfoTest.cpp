// SPDX-License-Identifier: MIT
#include "TestClasses.h"

#include "platform/classes/TypeInfo.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace zrk;
using namespace zrk::test;

namespace {

// Ancestor properties come first (Name, Tag), then TTestControl's own in declaration order, from
// Int8 to Extra. Lookup ignores case, so "uint8" finds list[3]. An unknown name gives nullptr
// rather than throwing.
TEST(TypeInfo, TableListsAncestorsFirstInDeclarationOrder) {
    auto list = GetPropList(TTestControl::StaticClass());
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[0]->Name, u"Name");
    EXPECT_EQ(list[1]->Name, u"Tag");
    EXPECT_EQ(list[2]->Name, u"Int8");
    EXPECT_EQ(list.back()->Name, u"Extra");
    EXPECT_EQ(GetPropInfo(TTestControl::StaticClass(), u"uint8"), list[3]);
    EXPECT_EQ(GetPropInfo(TTestControl::StaticClass(), u"Nope"), nullptr);
    // A class without its own table shows its ancestor's.
    EXPECT_EQ(GetPropList(TTestCollection::StaticClass()).size(), 0u);
}

// Each row pairs a property with its kind and declared type name. The name is the declared alias,
// not the C++ type: Color holds an int but reports TColor, and Visible is an enumeration named
// Boolean.
TEST(TypeInfo, KindsAndDeclaredTypeNames) {
    struct Row {
        const char16_t* Prop;
        TTypeKind Kind;
        const char16_t* TypeName;
    } rows[] = {
        {u"Int8", TTypeKind::tkInteger, u"ShortInt"},
        {u"UInt32", TTypeKind::tkInteger, u"Cardinal"},
        {u"Color", TTypeKind::tkInteger, u"TColor"},
        {u"AnsiCh", TTypeKind::tkChar, u"AnsiChar"},
        {u"WideCh", TTypeKind::tkWChar, u"WideChar"},
        {u"Big", TTypeKind::tkInt64, u"Int64"},
        {u"Align", TTypeKind::tkEnumeration, u"TTestAlign"},
        {u"Visible", TTypeKind::tkEnumeration, u"Boolean"},
        {u"Ratio", TTypeKind::tkFloat, u"Single"},
        {u"When", TTypeKind::tkFloat, u"TDateTime"},
        {u"Short", TTypeKind::tkString, u"ShortString"},
        {u"Ansi", TTypeKind::tkLString, u"AnsiString"},
        {u"Wide", TTypeKind::tkWString, u"WideString"},
        {u"Caption", TTypeKind::tkUString, u"TCaption"},
        {u"Anchors", TTypeKind::tkSet, u"TTestAnchors"},
        {u"Font", TTypeKind::tkClass, u"TTestFont"},
        {u"OnClick", TTypeKind::tkMethod, u"TNotifyEvent"},
        {u"Extra", TTypeKind::tkVariant, u"Variant"},
        {u"Lines", TTypeKind::tkClass, u"TStringList"},
    };
    for (auto& r : rows) {
        const TPropInfo* p = GetPropInfo(TTestControl::StaticClass(), r.Prop);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Type->Kind, r.Kind);
        EXPECT_EQ(p->Type->Name, r.TypeName);
    }
    const TPropInfo* anchors = GetPropInfo(TTestControl::StaticClass(), u"Anchors");
    // Four anchor elements need only four bits, so the set occupies one byte. Its element type
    // lists exactly those four names.
    EXPECT_EQ(anchors->Type->SetSize, 1);
    EXPECT_EQ(anchors->Type->CompType->EnumNames.size(), 4u);
    EXPECT_TRUE(IsComponentProp(*GetPropInfo(TTestControl::StaticClass(), u"Buddy")));
    // Font holds an object, but TTestFont is not a component, so it does not count as a component
    // property the way Buddy does.
    EXPECT_FALSE(IsComponentProp(*GetPropInfo(TTestControl::StaticClass(), u"Font")));
    EXPECT_TRUE(GetPropInfo(TTestControl::StaticClass(), u"Count")->IsReadOnly());
    // RaggedRight shares GetFlag/SetFlag with the other flags and is told apart only by its index,
    // 4.
    EXPECT_EQ(GetPropInfo(TTestControl::StaticClass(), u"RaggedRight")->Index, 4);
}

TEST(TypeInfo, GetAndSetByNameAndPath) {
    TTestControl c(nullptr);
    // The name matches in any case. 65535 is the largest value a 16-bit unsigned field holds.
    SetOrdProp(&c, u"UINT16", 65535);
    EXPECT_EQ(c.FUInt16, 65535);
    // One past the field's range is refused with ERangeError rather than truncated to 0.
    EXPECT_THROW(SetOrdProp(&c, u"UInt16", 65536), ERangeError);
    EXPECT_THROW(SetOrdProp(&c, u"Count", 1), EPropertyError);
    EXPECT_EQ(GetOrdProp(&c, u"Count"), 7);
    SetOrdProp(&c, u"AnsiCh", 0xC2); // a plain char may be signed
    // The read gives 0xC2 (194), not a negative number, even though the signed char stores it as
    // -62.
    EXPECT_EQ(GetOrdProp(&c, u"AnsiCh"), 0xC2);
    SetOrdProp(&c, u"RaggedRight", 1);
    EXPECT_TRUE(c.FFlags[4]);
    EXPECT_FALSE(c.FFlags[3]);
    // The extreme Int64 value passes through unchanged.
    SetOrdProp(&c, u"Big", INT64_MIN);
    EXPECT_EQ(c.FInt64, INT64_MIN);
    SetFloatProp(&c, u"Scale", 0.25);
    EXPECT_EQ(GetFloatProp(&c, u"Scale"), 0.25);
    SetStrProp(&c, u"Caption", u"Hi");
    EXPECT_EQ(GetStrProp(&c, u"caption"), u"Hi");
    // A dotted path resolves "Font" to the owned font object and then sets its Color.
    SetOrdProp(&c, u"Font.Color", 77);
    EXPECT_EQ(c.Font()->Color(), 77);
    EXPECT_EQ(GetStrProp(&c, u"Font.Name"), u"");
    // An unknown last segment throws, although an unknown top-level name only makes GetPropInfo
    // return nullptr.
    EXPECT_THROW(GetOrdProp(&c, u"Font.Nope"), EPropertyError);
    EXPECT_THROW(GetStrProp(&c, u"Color"), EPropertyError); // wrong channel
    TTestControl other(nullptr);
    SetObjectProp(&c, u"Buddy", &other);
    EXPECT_EQ(c.Buddy(), &other);
    // A path may not step through a component.
    EXPECT_THROW(GetOrdProp(&c, u"Buddy.Tag"), EPropertyError);
    TTestFont font;
    // TTestFont is not a TTestControl, so the type check on the reference refuses it.
    EXPECT_THROW(SetObjectProp(&c, u"Buddy", &font), EPropertyError);
    SetObjectProp(&c, u"Buddy", nullptr);
    EXPECT_EQ(c.Buddy(), nullptr);
}

// Setting by text ignores case; reading returns the declared spelling. An unknown name throws
// EPropertyError.
TEST(TypeInfo, EnumerationsAndSetsAsText) {
    TTestControl c(nullptr);
    SetEnumProp(&c, u"Align", u"ALCLIENT");
    EXPECT_EQ(c.FAlign, TTestAlign::alClient);
    EXPECT_EQ(GetEnumProp(&c, u"Align"), u"alClient");
    EXPECT_THROW(SetEnumProp(&c, u"Align", u"alMiddle"), EPropertyError);
    EXPECT_EQ(GetEnumName(BooleanType(), 1), u"True");
    EXPECT_EQ(GetEnumValue(BooleanType(), u"false"), 0);
    // The lookup helpers report failure by value instead of throwing: -1 for an unknown name, and
    // an empty string for ordinal 2, which is past True.
    EXPECT_EQ(GetEnumValue(BooleanType(), u"maybe"), -1);
    EXPECT_EQ(GetEnumName(BooleanType(), 2), u"");

    const TTypeInfo& set = *GetPropInfo(TTestControl::StaticClass(), u"Anchors")->Type;
    struct Row {
        const char16_t* Text;
        UInt64 Mask;
    } rows[] = {
        {u"[]", 0}, {u"", 0}, {u"[akLeft,akBottom]", 9}, {u" [ akTop , akRight ] ", 6}, {u"akRight", 4}};
    for (auto& r : rows) EXPECT_EQ(StringToSet(set, r.Text), r.Mask) << r.Mask;
    EXPECT_EQ(SetToString(set, 9), u"[akLeft,akBottom]");
    EXPECT_EQ(SetToString(set, 0), u"[]");
    // With false as the third argument, the same elements come out without the brackets.
    EXPECT_EQ(SetToString(set, 6, false), u"akTop,akRight");
    // An unknown element, an unclosed bracket and a trailing comma are each refused with
    // EConvertError.
    for (const char16_t* bad : {u"[akLeft,akUp]", u"[akLeft", u"[akLeft,]"})
        EXPECT_THROW(StringToSet(set, bad), EConvertError);
    SetSetProp(&c, u"Anchors", u"[akRight]");
    EXPECT_EQ(c.FAnchors, TTestAnchors{TTestAnchor::akRight});
    EXPECT_EQ(GetSetProp(&c, u"Anchors"), u"[akRight]");
    // 16 is bit 4, and the set has elements only for bits 0 to 3.
    EXPECT_THROW(SetOrdProp(&c, u"Anchors", 16), ERangeError); // bit 4 is not an element
}

// The lookup ignores case. The bound TMethod pairs the form instance with ButtonClick's code, so
// firing FOnClick raises form.Clicks to 1. Lookup by code finds the same entry. OnChanging takes
// (TObject*, bool&), so the notify-event signature is refused.
TEST(TypeInfo, MethodsBindByNameWithMatchingSignature) {
    TTestForm form(nullptr);
    TTestControl c(nullptr);
    const TPublishedMethod* m = FindPublishedMethod(TTestForm::StaticClass(), u"buttonclick");
    ASSERT_NE(m, nullptr);
    SetMethodProp(&c, u"OnClick", TMethod{&form, m->Code, m->Signature});
    c.FOnClick(&c);
    EXPECT_EQ(form.Clicks, 1);
    EXPECT_EQ(FindPublishedMethod(TTestForm::StaticClass(), m->Code), m);
    EXPECT_THROW(SetMethodProp(&c, u"OnChanging", TMethod{&form, m->Code, m->Signature}), EPropertyError);
    EXPECT_EQ(GetMethodProp(&c, u"OnClick").Data, &form);
}

TEST(TypeInfo, ClassTests) {
    EXPECT_TRUE(IsComponentClass(TTestControl::StaticClass()));
    EXPECT_FALSE(IsComponentClass(TTestFont::StaticClass()));
    // The ancestor is matched by name without regard to case.
    EXPECT_TRUE(ClassIsOrDerivesFrom(TTestControl::StaticClass(), u"tcomponent"));
    EXPECT_FALSE(IsGraphicClass(TTestControl::StaticClass()));
    EXPECT_TRUE(ClassTypeInfo(TTestFont::StaticClass()).ClassType == &TTestFont::StaticClass());
}

} // namespace
