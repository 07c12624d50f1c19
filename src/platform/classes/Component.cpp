// SPDX-License-Identifier: MIT
#include "platform/classes/Component.h"

#include "platform/classes/Reader.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/classes/Writer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

#include <algorithm>

namespace zrk {

// Keeps a tree of owned components. Each owner lists its children in insertion order, frees them
// last first when it dies, and finds them by name ignoring ASCII case. Lookup is a linear scan
// until the owner has more than 16 children, after which a hash index is used. Renames go through
// the owner's ValidateRename and IndexName, so the uniqueness rule and the index stay in step.
// Free-notification links are recorded on both partners, and the default Notification drops both
// sides when either is removed. State flags are set by the reader, the writer and the destructor,
// and are read back through HasState.
ZRK_CLASS_IMPL_PUBLISHED(TComponent, TPersistent, &ComponentFactory<TComponent>) {
    // The name travels in the component header, not as a property.
    P.Prop<&TComponent::Name, &TComponent::SetName>(u"Name", ComponentNameType()).Stored(false);
    P.Prop<&TComponent::Tag, &TComponent::SetTag>(u"Tag").Default(0);
}

// The function-local static is built on the first call, so every caller gets the same TTypeInfo
// object, and C++ makes that first initialisation thread-safe.
const TTypeInfo& ComponentNameType() {
    static const TTypeInfo t = MakeStringType(u"TComponentName");
    return t;
}

// The check is ASCII only. For example, "_btn1" passes, "1btn" fails the first-character test, and
// "b-1" fails inside the loop. The loop tests s[0] again, which it always passes by then.
bool IsValidIdent(StringView s) noexcept {
    if (s.empty()) return false;
    auto alpha = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
    if (!alpha(s[0])) return false;
    for (char16_t c : s)
        if (!alpha(c) && !(c >= u'0' && c <= u'9')) return false;
    return true;
}

// The owner lists this component while only the base part is constructed. The name is still empty
// at that point, so ValidateRename inside InsertComponent returns at once.
TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

// Destroying marks this component and its whole owned subtree as csDestroying before any handler
// runs, so code reached during teardown can test HasState.
TComponent::~TComponent() {
    Destroying();
    // Each linked component is unlinked before it is told, so a handler that frees more
    // components (which unlink themselves from us) never leaves a stale entry behind.
    while (!FFreeNotifies.empty()) {
        // The pointer is copied and popped before either call, so a handler that changes this list
        // cannot leave the loop on a removed slot.
        TComponent* c = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        c->RemoveNotifyLink(this);
        c->Notification(this, TOperation::opRemove);
    }
    // The owner hears opRemove while this component and its children are still intact.
    if (FOwner) FOwner->Notification(this, TOperation::opRemove);
    DestroyComponents();
    // Leaving the owner's list is the last step. The owner's DestroyComponents loop relies on it
    // to shrink its list, and it would never end without it.
    if (FOwner) FOwner->RemoveFrom(this);
}

// Exposes the owning component as the TPersistent owner, which is nullptr for a root.
TPersistent* TComponent::GetOwner() const {
    return FOwner;
}

// The index is checked against ComponentCount. With 3 components, index 3 throws EListError with
// "(3)" in the message.
TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError(u"List index out of bounds (" + U(std::to_string(index)) + u")");
    return FComponents[static_cast<size_t>(index)];
}

// Searches the owner's list linearly, so the cost grows with the number of siblings.
int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The index is clamped to 0..count-1. With 4 siblings, moving the first to index 10 clamps it to
// 3: erasing it leaves 3 items, and inserting at 3 puts it last. The name index maps names to
// pointers, so reordering leaves it untouched.
void TComponent::SetComponentIndex(int index) {
    if (!FOwner) return;
    auto& list = FOwner->FComponents;
    int cur = ComponentIndex();
    if (cur < 0) return;
    int count = static_cast<int>(list.size());
    index = std::clamp(index, 0, count - 1);
    if (index == cur) return;
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, this);
}

// An empty name always returns nullptr, so unnamed components never match.
TComponent* TComponent::FindComponent(StringView name) const {
    if (name.empty()) return nullptr;
    // The index is a cache built on the first lookup after the list passes 16 entries, hence the
    // const_cast. Once built, it is kept even if the count drops again.
    if (!FNameIndex && FComponents.size() > 16) {
        auto* self = const_cast<TComponent*>(this);
        self->FNameIndex = std::make_unique<std::unordered_map<String, TComponent*, TNameHash, TNameEqual>>();
        for (TComponent* c : FComponents)
            if (!c->FName.empty()) self->FNameIndex->emplace(c->FName, c);
    }
    if (FNameIndex) {
        auto it = FNameIndex->find(name);
        return it == FNameIndex->end() ? nullptr : it->second;
    }
    // The size comparison is a cheap filter before the case-insensitive SameText.
    for (TComponent* c : FComponents)
        if (c->FName.size() == name.size() && SameText(c->FName, name)) return c;
    return nullptr;
}

// Null and self are ignored. The name is checked against this owner before the component leaves
// its old owner, so a clash throws with the component still where it was. If the component already
// belongs to this owner, FindComponent finds it and no error is raised; it is then removed and
// appended again, which moves it to the end.
void TComponent::InsertComponent(TComponent* component) {
    if (!component || component == this) return;
    ValidateRename(component, u"", component->FName);
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    InsertInto(component);
    Notification(component, TOperation::opInsert);
}

// Components owned by someone else are ignored. Notification runs before RemoveFrom, so overrides
// still see the component listed.
void TComponent::RemoveComponent(TComponent* component) {
    if (!component || component->FOwner != this) return;
    Notification(component, TOperation::opRemove);
    RemoveFrom(component);
}

// The index is updated only when it already exists; otherwise it picks the name up when it is
// built.
void TComponent::InsertInto(TComponent* component) {
    FComponents.push_back(component);
    component->FOwner = this;
    if (FNameIndex && !component->FName.empty()) FNameIndex->emplace(component->FName, component);
}

// The old entry is erased only if it points at this component, so another component registered
// under that name keeps its entry.
void TComponent::IndexName(TComponent* component, const String& oldName) {
    if (!FNameIndex) return;
    if (!oldName.empty()) {
        auto it = FNameIndex->find(oldName);
        if (it != FNameIndex->end() && it->second == component) FNameIndex->erase(it);
    }
    if (!component->FName.empty()) FNameIndex->insert_or_assign(component->FName, component);
}

// No validation happens here: SetName checks the identifier and uniqueness before calling this,
// while callers from derived classes must do their own checking. The old name is moved out so the
// owner can unindex it.
void TComponent::ChangeName(const String& newName) {
    String old = std::move(FName);
    FName = newName;
    if (FOwner) FOwner->IndexName(this, old);
}

// The search runs from the back because DestroyComponents frees the last entry first, so the
// target is usually found at once. std::next(it).base() turns the reverse iterator into a forward
// iterator on the same element.
void TComponent::RemoveFrom(TComponent* component) {
    if (FNameIndex && !component->FName.empty()) {
        auto idx = FNameIndex->find(component->FName);
        if (idx != FNameIndex->end() && idx->second == component) FNameIndex->erase(idx);
    }
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), component);
    if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
    component->FOwner = nullptr;
}

// Destroying before delete marks the child's subtree before its destructor runs. The loop advances
// only because each child's destructor calls RemoveFrom on this owner.
void TComponent::DestroyComponents() {
    // Each component removes itself from the list while it dies.
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        c->Destroying();
        delete c;
    }
}

void TComponent::Destroying() {
    // The early return makes repeat calls cheap: the destructor calls Destroying again after
    // DestroyComponents has already marked the tree.
    if (HasState(TComponentStateFlag::csDestroying)) return;
    FComponentState.Include(TComponentStateFlag::csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

// Empty names are always allowed, so any number of components may be unnamed. A change that only
// alters case, such as "button1" to "Button1", is accepted without a lookup.
void TComponent::ValidateRename(TComponent* component, StringView curName, StringView newName) const {
    if (newName.empty()) return;
    if (component && SameText(curName, newName)) return;
    TComponent* other = FindComponent(newName);
    // A match on the component itself is not a clash.
    if (other && other != component)
        throw EComponentError(u"A component named " + String(newName) + u" already exists");
}

// The exact comparison lets a case-only change through to validation. The owner check runs before
// ChangeName, so a rejected name leaves the old one in place; for example, "OK Btn" throws as an
// invalid identifier.
void TComponent::SetName(const String& newName) {
    if (FName == newName) return;
    if (!newName.empty() && !IsValidIdent(newName))
        throw EComponentError(u"'" + newName + u"' is not a valid component name");
    if (FOwner) FOwner->ValidateRename(this, FName, newName);
    ChangeName(newName);
}

// Returns false while csLoading or csReading is set, so a caption read from the stream is not
// replaced when the header name is applied.
bool TComponent::CaptionFollowsName(StringView currentText) const {
    return !HasState(TComponentStateFlag::csLoading) && !HasState(TComponentStateFlag::csReading) &&
           currentText == FName;
}

// Propagates through the whole owned subtree unless includeOwned is false.
void TComponent::SetDesigning(bool value, bool includeOwned) {
    if (value)
        FComponentState.Include(TComponentStateFlag::csDesigning);
    else
        FComponentState.Exclude(TComponentStateFlag::csDesigning);
    if (includeOwned)
        for (TComponent* c : FComponents) c->SetDesigning(value, true);
}

// The reader passes (true, true) before reading a component's state and (true, false) after it;
// Loaded later clears csLoading.
void TComponent::SetLoadingFlags(bool loading, bool reading) {
    if (loading)
        FComponentState.Include(TComponentStateFlag::csLoading);
    else
        FComponentState.Exclude(TComponentStateFlag::csLoading);
    if (reading)
        FComponentState.Include(TComponentStateFlag::csReading);
    else
        FComponentState.Exclude(TComponentStateFlag::csReading);
}

// Only this component's flag changes; owned components are not touched.
void TComponent::SetWriting(bool writing) {
    if (writing)
        FComponentState.Include(TComponentStateFlag::csWriting);
    else
        FComponentState.Exclude(TComponentStateFlag::csWriting);
}

// Both lists are checked for duplicates, so repeated calls add nothing. The csFreeNotification
// flag is set only on this side.
void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    if (std::find(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this) ==
        component->FFreeNotifies.end())
        component->FFreeNotifies.push_back(this);
    FComponentState.Include(TComponentStateFlag::csFreeNotification);
}

// Breaks the link in both directions. A null argument is ignored.
void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    RemoveNotifyLink(component);
    component->RemoveNotifyLink(this);
}

// Erases only the first match; FreeNotification never stores a pointer twice.
void TComponent::RemoveNotifyLink(TComponent* component) {
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component);
    if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

// By default, a removal notice drops the link both ways, so this component keeps no pointer to the
// departing one. An override that skips the base call keeps the link.
void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == TOperation::opRemove && component) RemoveFreeNotification(component);
}

// Returns the bare name, with no owner prefix; an unnamed component yields an empty path.
String TComponent::GetNamePath() const {
    return FName;
}

// ReadData reads the properties and then the child components.
void TComponent::ReadState(TReader& reader) {
    reader.ReadData(this);
}

// Hands the whole component to the writer.
void TComponent::WriteState(TWriter& writer) {
    writer.WriteData(this);
}

// Only acts when asked as the root itself; any other root gets no children from here.
void TComponent::GetChildren(TGetChildProc& proc, TComponent* root) {
    // A root without its own rule (a data module, a test form) streams the components it
    // owns that have no parent; controls are streamed by their parents.
    if (root != this) return;
    // Components whose HasParent is true are skipped here.
    for (size_t i = 0; i < FComponents.size(); ++i)
        if (!FComponents[i]->HasParent()) proc(FComponents[i]);
}

// Only csLoading is cleared; the reader has already cleared csReading.
void TComponent::Loaded() {
    FComponentState.Exclude(TComponentStateFlag::csLoading);
}

} // namespace zrk
