// SPDX-License-Identifier: MIT
// Test components exercising every property kind.
#pragma once

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/core/Event.h"
#include "platform/core/StringList.h"
#include "platform/core/Variant.h"

#include <string>
#include <vector>

namespace zrk::test {

// The enumerator names are also the text the Align property reads and writes: SetEnumProp takes
// "ALCLIENT" in any case, and GetEnumProp gives back the declared spelling "alClient".
enum class TTestAlign { alNone, alTop, alBottom, alClient };
// Each anchor sets the bit at its ordinal: akLeft 1, akTop 2, akRight 4, akBottom 8. So
// "[akLeft,akBottom]" is 9, and the four elements fit the one-byte set size that the tests check.
enum class TTestAnchor { akLeft, akTop, akRight, akBottom };
using TTestAnchors = TSet<TTestAnchor>;
enum class TFontStyle { fsBold, fsItalic, fsUnderline };
using TFontStyles = TSet<TFontStyle>;
using TChangingEvent = TEvent<TObject*, bool&>;

extern std::vector<String> LoadedLog;

// A persistent but not a component: IsComponentClass is false for it. So the Font property is an
// owned sub-object, and a path such as "Font.Color" may step into it.
class TTestFont : public TPersistent {
    ZRK_CLASS(TTestFont)
public:
    int Color() const { return FColor; }
    void SetColor(int v) { FColor = v; }
    int Size() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    const String& Name() const { return FName; }
    void SetName(const String& v) { FName = v; }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles v) { FStyle = v; }
    void Assign(TPersistent* source) override;

private:
    int FColor = 0;
    int FSize = 8;
    String FName;
    TFontStyles FStyle;
};

// SetWidth announces the change through Changed(false), while SetCaption only stores the value.
// The two setters therefore differ in whether the owning collection is told.
class TTestItem : public TCollectionItem {
    ZRK_CLASS(TTestItem)
public:
    using TCollectionItem::TCollectionItem;
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& v) { FCaption = v; }
    int Width() const { return FWidth; }
    void SetWidth(int v) {
        FWidth = v;
        Changed(false);
    }
    void Assign(TPersistent* source) override;

private:
    String FCaption;
    int FWidth = 50;
};

// Update is overridden only to append its argument to Updates. The base class's Update body does
// not run, and the vector keeps every call in order, duplicates included.
class TTestCollection : public TCollection {
    ZRK_CLASS(TTestCollection)
public:
    explicit TTestCollection(TPersistent* owner);
    std::vector<TCollectionItem*> Updates;

protected:
    void Update(TCollectionItem* item) override { Updates.push_back(item); }
};

// Fields are public so tests can check storage directly after setting a property by name. Some
// property names differ from their fields: "Big" writes FInt64, and "RaggedRight" writes
// FFlags[4].
class TTestControl : public TComponent {
    ZRK_CLASS(TTestControl)
public:
    explicit TTestControl(TComponent* owner);
    ~TTestControl() override;

    std::int8_t FInt8 = 0;
    std::uint8_t FUInt8 = 0;
    std::int16_t FInt16 = 0;
    std::uint16_t FUInt16 = 0;
    int FColor = -16777201; // clBtnFace
    std::uint32_t FUInt32 = 0;
    char FChar = 0;
    char16_t FWideChar = 0;
    Int64 FInt64 = 0;
    TTestAlign FAlign = TTestAlign::alNone;
    bool FVisible = true;
    float FSingle = 0;
    double FDouble = 0;
    TDateTime FWhen = 0;
    String FShort, FAnsi, FWide, FCaption;
    TTestAnchors FAnchors{TTestAnchor::akLeft, TTestAnchor::akTop};
    // Read and written through GetFlag and SetFlag, which do no range check. An index must
    // therefore lie in 0..7; "RaggedRight" uses index 4.
    bool FFlags[8] = {};
    bool FThemed = true; // set by the legacy CtlXP property and the legacy align names
    std::string FData;
    TNotifyEvent FOnClick;
    TChangingEvent FOnChanging;
    TVariant FExtra;

    TTestFont* Font() const { return FFont; }
    // Copies into the font the control already owns instead of taking the argument. FFont keeps
    // pointing at the same object, and the caller still owns what it passed.
    void SetFont(TTestFont* v) { FFont->Assign(v); }
    TTestCollection* Items() const { return FItems; }
    void SetItems(TTestCollection* v) { FItems->Assign(v); }
    TStringList* Lines() const { return FLines; }
    // Dereferences v to copy the lines, so the argument must not be null.
    void SetLines(TStringList* v) { FLines->Assign(*v); }
    TTestControl* Buddy() const { return FBuddy; }
    // Buddy is a component reference (IsComponentProp is true). Through SetObjectProp it accepts
    // only a TTestControl or nullptr, and a TTestFont is refused with EPropertyError.
    void SetBuddy(TTestControl* v);
    bool GetFlag(int index) const { return FFlags[index]; }
    void SetFlag(int index, bool v) { FFlags[index] = v; }
    // A read-only property with no setter. Writing it throws EPropertyError, and reading it always
    // gives 7.
    int Count() const { return 7; }
    // An exact floating comparison: 1.5 gives false, and every other value, 0 included, gives
    // true.
    bool IsDoubleStored() const { return FDouble != 1.5; }

    void DefineProperties(TFiler& filer) override;
    void Loaded() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TTestFont* FFont;
    TTestCollection* FItems;
    TStringList* FLines;
    TTestControl* FBuddy = nullptr;
};

// ButtonClick counts calls and ButtonChanging vetoes by clearing allow. Both are looked up as
// published methods by name, without regard to case.
class TTestForm : public TComponent {
    ZRK_CLASS(TTestForm)
public:
    using TComponent::TComponent;
    int Clicks = 0;
    void ButtonClick(TObject* sender) { ++Clicks; }
    void ButtonChanging(TObject* sender, bool& allow) { allow = false; }
    void Loaded() override;
};

// A container that streams its children itself, in its own order (like a control's
// parent), and a child that joins its parent when read.
class TTestPanel : public TComponent {
    ZRK_CLASS(TTestPanel)
public:
    using TComponent::TComponent;
    ~TTestPanel() override;
    std::vector<TComponent*> Children;
    void GetChildren(TGetChildProc& proc, TComponent* root) override;
};

class TTestChild : public TComponent {
    ZRK_CLASS(TTestChild)
public:
    using TComponent::TComponent;
    ~TTestChild() override;
    TTestPanel* ParentPanel = nullptr;
    int Width = 0;
    // Always reports a parent, even while ParentPanel is still null, in which case
    // GetParentComponent returns nullptr.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return ParentPanel; }
    void SetParentComponent(TComponent* parent) override;
};

void RegisterTestClasses();

} // namespace zrk::test
