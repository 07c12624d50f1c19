// SPDX-License-Identifier: MIT
// The face controller: a non-visual component that several controls share to take their
// font, 3D caption, fill, background effect, bevel, colour and transparency from one place,
// state by state.  It owns a named list of setting objects and a collection of state
// objects; each state object has one of eight state kinds (a seven-byte mask over the
// control's flags Focused, Hot, Pressed, Modified, ReadOnly, Error, Disabled) and names the
// setting objects that apply in that state.  Linked to a style manager it applies its
// StyleName to its controls, refined by a state object's style when the control's state has
// one.
//
// Contract beyond the obvious:
//  - the state kinds are tried in the order Disabled, Error, Focused, ReadOnly, Hot, Pressed,
//    Modified, Normal; the first whose mask accepts the flags is the control's state kind;
//  - a query answers the first setting object of the asked class (descendants count) linked
//    to the state object of the control's state kind; otherwise the control's own value;
//  - every change to the setting-object list (removing, clearing, assigning, loading)
//    re-links every state object by name, so no state keeps an object the list freed;
//  - a control whose state has a state object without a style gets the plain style, so a
//    state style never outlives its state;
//  - streams and files are read completely before anything is replaced: a bad stream raises
//    EReadError naming the fault and leaves the controller as it was.  Only the nine
//    setting-object classes are created from a stream.
#pragma once

#include "bases/ZRKBackground.h"
#include "foundation/ZRKCustomComponent.h"
#include "foundation/ZRKObject.h"
#include "platform/classes/Collection.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Color.h"

#include <array>
#include <memory>
#include <vector>

namespace zrk {

class TZRKChangeLink;
class TZRKStyleManager;
class TReader;
class TWriter;

// ---- state kinds ---------------------------------------------------------------------------------

// A control's flags in mask order: Focused, Hot, Pressed, Modified, ReadOnly, Error, Disabled.
using TZRKStateFlags = std::array<bool, 7>;
// Per flag: 0 either, 1 must be True, 2 must be False.
using TZRKStateList = std::array<Byte, 7>;

enum class TZRKStateKind {
    skDisabled,
    skError,
    skFocused,
    skReadOnly,
    skHot,
    skPressed,
    skModified,
    skNormal
};
constexpr int ZRKStateKindCount = 8;

const TZRKStateList& ZRKStateKindMask(TZRKStateKind kind) noexcept;
String ZRKStateKindName(TZRKStateKind kind);
bool ZRKStateAccepts(const TZRKStateList& mask, const TZRKStateFlags& flags) noexcept;
// The first kind, in the order above, whose mask accepts the flags (Normal when all are False).
TZRKStateKind ZRKMatchStateKind(const TZRKStateFlags& flags) noexcept;
// The registered kind with exactly these bytes, or -1.
int ZRKFindStateKind(const TZRKStateList& mask) noexcept;
// The flags of a control as its face-controller interfaces answer them; a control of another
// family reads all False.
TZRKStateFlags ZRKReadStateFlags(TControl* control);

// ---- setting objects -----------------------------------------------------------------------------

enum class TZRKCFCSettingObjectKind {
    cfcUnknown,
    cfcFont,
    cfcFont3D,
    cfcFontFX,
    cfcFillObject,
    cfcBitmapEffect,
    cfcBevel,
    cfcColor,
    cfcCtlSettings,
    cfcStyle
};

// nullptr for cfcUnknown.
const TMetaClass* ZRKSettingObjectClass(TZRKCFCSettingObjectKind kind) noexcept;
// The kind whose class has exactly this name; cfcUnknown for any other.
TZRKCFCSettingObjectKind ZRKSettingObjectKindOf(StringView className) noexcept;
// A new object of the kind's class; nullptr for cfcUnknown.
std::unique_ptr<TPersistent> ZRKCreateSettingObject(TZRKCFCSettingObjectKind kind);

class TZRKColorObject : public TZRKObject {
    ZRK_CLASS(TZRKColorObject)
public:
    explicit TZRKColorObject(TPersistent* owner = nullptr) : TZRKObject(owner) {}
    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor v);
    void Assign(TPersistent* source) override;
    String GetSetStr() const override; // the colour's name

private:
    TColor FColor = clBtnFace;
};

class TZRKCtlSettings : public TZRKObject {
    ZRK_CLASS(TZRKCtlSettings)
public:
    explicit TZRKCtlSettings(TPersistent* owner = nullptr) : TZRKObject(owner) {}
    // Index 0 Transparent, 1 CtlXP.
    bool GetFlag(int index) const noexcept { return index == 0 ? FTransparent : FCtlXP; }
    void SetFlag(int index, bool v);
    bool Transparent() const noexcept { return FTransparent; }
    void SetTransparent(bool v) { SetFlag(0, v); }
    bool CtlXP() const noexcept { return FCtlXP; }
    void SetCtlXP(bool v) { SetFlag(1, v); }
    void Assign(TPersistent* source) override;
    String GetSetStr() const override;

private:
    bool FTransparent = false;
    bool FCtlXP = true;
};

class TZRKStyleObject : public TZRKObject {
    ZRK_CLASS(TZRKStyleObject)
public:
    explicit TZRKStyleObject(TPersistent* owner = nullptr) : TZRKObject(owner) {}
    const String& StyleName() const noexcept { return FStyleName; }
    void SetStyleName(const String& v);
    void Assign(TPersistent* source) override;
    String GetSetStr() const override { return FStyleName; }

private:
    String FStyleName;
};

// The named setting objects; the list owns them.  Names are unique (ignoring case).
class TZRKCFCSettingObjects : public TComponent {
    ZRK_CLASS(TZRKCFCSettingObjects)
public:
    explicit TZRKCFCSettingObjects(TComponent* owner = nullptr);
    ~TZRKCFCSettingObjects() override;

    int Count() const noexcept { return int(FList.size()); }
    TPersistent* Items(int index) const; // EListError on a bad index
    const String& Names(int index) const;

    // Takes the object (-1 and nothing taken for nullptr); an empty name becomes
    // UniqueName(class name).  A name already in the list, or an object already in it, raises
    // EListError and the object stays the caller's.
    int Add(TPersistent* object, const String& name = String());
    int Add(TZRKCFCSettingObjectKind kind);                          // -1 for cfcUnknown
    void Insert(int index, TPersistent* object, const String& name); // nothing for nullptr
    // BaseName followed by the smallest number from 0 that no entry has.
    String UniqueName(const String& baseName) const;
    int IndexOf(StringView name) const;
    int IndexOfObject(const TObject* object) const;
    String NameOfObject(const TObject* object) const;
    int FindInstanceOf(const TMetaClass& cls, bool exact = false, int startAt = 0) const;
    // Frees the object; its old index, or -1.
    int Remove(TPersistent* object);
    void Clear();
    // From another list: objects of the nine classes are copied, others give an empty entry.
    void Assign(TPersistent* source) override;
    // Takes every entry of `other` in place of its own (other ends empty).
    void TakeFrom(TZRKCFCSettingObjects& other);

    // The list as a component stream.
    void SaveToStream(TStream& stream);
    void LoadFromStream(TStream& stream);
    void SaveToFile(const String& fileName);
    void LoadFromFile(const String& fileName);

    // After an entry was added, removed or replaced.
    TNotifyEvent OnListChange;
    // After a setting object reported a change of its own.
    TNotifyEvent OnItemChange;

    void DefineProperties(TFiler& filer) override;
    void ReadState(TReader& reader) override;

private:
    struct Entry {
        String Name;
        std::unique_ptr<TPersistent> Object;
    };
    void CheckNew(const TPersistent* object, const String& name) const;
    void Hook(TPersistent* object);
    void ItemChanged(TObject* sender);
    void ListChanged();
    void ReadSettings(TReader& reader);
    void WriteSettings(TWriter& writer);

    std::vector<Entry> FList;
};

// One state kind and the names of the setting objects that apply in it.
class TZRKCFCStateObject : public TCollectionItem {
    ZRK_CLASS(TZRKCFCStateObject)
public:
    explicit TZRKCFCStateObject(TCollection* collection);
    ~TZRKCFCStateObject() override;

    const TZRKStateList& getKind() const noexcept { return FKind; }
    // A list that is no registered kind becomes Normal.
    void setKind(const TZRKStateList& kind);
    void setKind(TZRKStateKind kind) { setKind(ZRKStateKindMask(kind)); }
    // The setting-object names with their linked objects.
    TStrings* Settings() const noexcept { return FSettings.get(); }
    void SetSettings(TStrings* v);

    // The index of the first linked object of the kind's class (descendants count); -1 for
    // cfcUnknown or none.
    int IndexOfSetting(TZRKCFCSettingObjectKind kind) const;
    // The first linked object of cls or a descendant, or nullptr.
    TPersistent* SettingOf(const TMetaClass& cls) const;
    // Only an object of the controller's list; see the file comment.
    bool Add(TPersistent* settingObject, bool replace);
    // Names the list no longer has are dropped; the others link the list's object.
    void Synchronize();
    // Names the list no longer has take their linked object's current name, or are dropped.
    void SynchronizeName();
    // No state object ever takes over a control's painting.
    bool Paint(TControl*) { return false; }

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;
    String DisplayName() const override;

private:
    class TZRKCFCSettingObjects* List() const;
    void ReadKind(TReader& reader);
    void WriteKind(TWriter& writer);

    TZRKStateList FKind;
    std::unique_ptr<TStringList> FSettings;
};

class TZRKCFCStateObjects : public TCollection {
    ZRK_CLASS(TZRKCFCStateObjects)
public:
    TZRKCFCStateObjects(TPersistent* owner, TZRKCFCSettingObjects* objects);

    TZRKCFCStateObject* Add() { return static_cast<TZRKCFCStateObject*>(TCollection::Add()); }
    TZRKCFCStateObject* Items(int index) const {
        return static_cast<TZRKCFCStateObject*>(TCollection::Items(index));
    }
    // The first state object whose kind equals `kind` in all seven bytes, else -1.
    int ItemByKind(const TZRKStateList& kind) const;
    void Synchronize();
    void SynchronizeNames();
    TZRKCFCSettingObjects* SettingsObjects() const noexcept { return FObjects; }

private:
    TZRKCFCSettingObjects* FObjects;
};

// ---- the controller ------------------------------------------------------------------------------

using TZRKSetFaceControllerEvent = TEvent<TObject*, TControl*, bool&>;

class TZRKFaceController : public TZRKCustomComponent, public IZRKFaceProvider {
    ZRK_CLASS(TZRKFaceController)
public:
    explicit TZRKFaceController(TComponent* owner);
    ~TZRKFaceController() override;

    TZRKCFCSettingObjects* Settings() const noexcept { return FSettingObjects.get(); }
    TZRKCFCStateObjects* States() const noexcept { return FDefinedStates.get(); }
    void SetStates(TZRKCFCStateObjects* v);
    TZRKStyleManager* StyleManager() const noexcept { return FStyleManager; }
    void SetStyleManager(TZRKStyleManager* v);
    const String& StyleName() const noexcept { return FStyleName; }
    void SetStyleName(const String& v);
    TZRKSetFaceControllerEvent OnSetFaceController;

    int AddSettingObject(TPersistent* settingObject) { return FSettingObjects->Add(settingObject); }
    int AddSettingObject(TZRKCFCSettingObjectKind kind) { return FSettingObjects->Add(kind); }
    void RemoveSettingObject(TPersistent* settingObject) { FSettingObjects->Remove(settingObject); }

    void RegisterControl(TZRKCustomControl* control) override;
    void UnregisterControl(TZRKCustomControl* control) override;
    int ControlCount() const noexcept { return int(FControls.size()); }
    TZRKCustomControl* Controls(int index) const; // EListError on a bad index
    // Offers itself to every control its owner owns.
    void FillControlList();

    // The state object of the control's state kind, or nullptr.
    TZRKCFCStateObject* findState(TControl* control) const;
    void StateChanged(TZRKCustomControl* control) override;
    bool Paint(TControl* control);

    TFont* GetFont(TControl* control) const;
    TZRK3DCaption* GetFont3D(TControl* control) const;
    TZRKFillObject* GetFillObject(TControl* control) const;
    TZRKBitmapEffectObject* GetBackFX(TControl* control) const;
    TZRKBevel* GetBevel(TControl* control) const;
    bool GetTransparent(TControl* control) const;
    TColor GetBackColor(TControl* control) const;
    bool GetBorderCtlXP(TControl* control) const;
    bool GetBackCtlXP(TControl* control) const;
    bool GetBorderCtl3D(TControl* control) const;

    // The setting objects, then the state collection.
    void SaveToStream(TStream& stream);
    void LoadFromStream(TStream& stream);
    void SaveToFile(const String& fileName);
    void LoadFromFile(const String& fileName);

    void UpdateControls();
    void UpdateStyle();
    void Assign(TPersistent* source) override;

    // ---- the seam the control bases call ----
    TComponent* FaceComponent() override { return this; }
    TFont* FaceFont(TZRKCustomControl* c) override { return GetFont(AsControl(c)); }
    TZRK3DCaption* Face3DCaption(TZRKCustomControl* c) override { return GetFont3D(AsControl(c)); }
    std::optional<bool> FaceTransparent(TZRKCustomControl* c) override;
    std::optional<TColor> FaceBackColor(TZRKCustomControl* c) override;
    TZRKFillObject* FaceFill(TZRKCustomControl* c) override { return GetFillObject(AsControl(c)); }
    TZRKBitmapEffectObject* FaceBackFX(TZRKCustomControl* c) override { return GetBackFX(AsControl(c)); }
    std::optional<bool> FaceBorderCtlXP(TZRKCustomControl* c) override;
    TZRKBevel* FaceBevel(TZRKCustomControl* c) override { return GetBevel(AsControl(c)); }

    void DefineProperties(TFiler& filer) override;
    void Loaded() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    static TControl* AsControl(TZRKCustomControl* c);
    template <class T> T* Setting(TControl* control) const;
    // The style StyleName, refined by the control's state style when it has one.
    void ApplyStyleTo(TZRKCustomControl* control);
    void SettingsListChanged(TObject* sender);
    void SettingChanged(TObject* sender);
    void StyleManagerChanged(TObject* sender);

    std::unique_ptr<TZRKChangeLink> FStyleMgrLink;
    TZRKStyleManager* FStyleManager = nullptr;
    String FStyleName;
    bool FUpdatingStyle = false;
    std::unique_ptr<TZRKCFCSettingObjects> FSettingObjects;
    std::vector<TZRKCustomControl*> FControls;
    std::unique_ptr<TZRKCFCStateObjects> FDefinedStates;
};

} // namespace zrk
