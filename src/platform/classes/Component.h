// SPDX-License-Identifier: MIT
// Components: named, owned, streamed objects.  An owner lists the components it owns in
// creation order and frees them last first when it dies.  Components that point at each
// other (an image list, a popup menu) link with FreeNotification so that each hears
// Notification(x, opRemove) before the other goes away.
#pragma once

#include "platform/classes/NameHash.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/Set.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace zrk {

class TReader;
class TWriter;

enum class TOperation { opInsert, opRemove };

enum class TComponentStateFlag {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance
};
using TComponentState = TSet<TComponentStateFlag>;

enum class TComponentStyleFlag { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleFlag>;

// A visitor handed to GetChildren: one call per child, in stream order.
class TGetChildProc {
public:
    virtual void operator()(TComponent* child) = 0;

protected:
    ~TGetChildProc() = default;
};

class TComponent : public TPersistent {
    ZRK_CLASS(TComponent)
public:
    explicit TComponent(TComponent* owner);
    // Sends opRemove to the linked components and the owner, then frees the owned
    // components last first.  A class whose owned components reach back into it while they
    // die (a form, a container control) calls DestroyComponents() at the start of its own
    // destructor, while it is still whole.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const noexcept { return FOwner; }
    TPersistent* GetOwner() const override;
    int ComponentCount() const noexcept { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const; // raises EListError on a bad index
    int ComponentIndex() const;              // -1 without an owner
    void SetComponentIndex(int index);
    TComponent* FindComponent(StringView name) const; // ignores case; nullptr when absent
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();
    void Destroying(); // sets csDestroying on this component and everything it owns

    const String& Name() const noexcept { return FName; }
    // Empty or a valid identifier unique among the owner's components (ignoring case).
    // Controls override this for the caption-follows-name rule.
    virtual void SetName(const String& newName);

    NativeInt Tag() const noexcept { return FTag; }
    void SetTag(NativeInt v) noexcept { FTag = v; }

    TComponentState ComponentState() const noexcept { return FComponentState; }
    bool HasState(TComponentStateFlag f) const noexcept { return FComponentState.Contains(f); }
    void SetDesigning(bool value, bool includeOwned = true);
    TComponentStyle ComponentStyle() const noexcept { return FComponentStyle; }
    void SetComponentStyle(TComponentStyle s) noexcept { FComponentStyle = s; }

    // Links this and `component` so that each is told when the other is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    String GetNamePath() const override;

    // Streaming hooks.
    virtual void ReadState(TReader& reader);
    virtual void WriteState(TWriter& writer);
    virtual void GetChildren(TGetChildProc& proc, TComponent* root);
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* parent) {}
    virtual void SetChildOrder(TComponent* child, int order) {}
    virtual void Loaded();

    // Used by the reader and writer to bracket their work.
    void SetLoadingFlags(bool loading, bool reading);
    void SetWriting(bool writing);

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    // True when a control whose text equals its old name should take the new name as its
    // text: outside loading and reading only.
    bool CaptionFollowsName(StringView currentText) const;
    void ValidateRename(TComponent* component, StringView curName, StringView newName) const;
    void SetComponentState(TComponentState s) noexcept { FComponentState = s; }
    void ChangeName(const String& newName);

private:
    void InsertInto(TComponent* component);
    void RemoveFrom(TComponent* component);
    void RemoveNotifyLink(TComponent* component);
    void IndexName(TComponent* component, const String& oldName);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    // Built once an owner has many components, so that loading a large form stays linear.
    std::unique_ptr<std::unordered_map<String, TComponent*, TNameHash, TNameEqual>> FNameIndex;
    String FName;
    NativeInt FTag = 0;
    TComponentState FComponentState;
    TComponentStyle FComponentStyle{TComponentStyleFlag::csInheritable};
};

// Virtual constructor for class registration: TMetaClass::Create.
template <class T> TObject* ComponentFactory(TComponent* owner) {
    return new T(owner);
}

struct TTypeInfo;
const TTypeInfo& ComponentNameType(); // "TComponentName"

// An identifier: a letter or "_" followed by letters, digits and "_" (ASCII).
bool IsValidIdent(StringView s) noexcept;

} // namespace zrk
