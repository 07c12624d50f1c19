// SPDX-License-Identifier: MIT
#include "platform/classes/Collection.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Unicode.h"

#include <algorithm>

namespace zrk {

ZRK_CLASS_IMPL(TCollectionItem, TPersistent, nullptr)
ZRK_CLASS_IMPL(TCollection, TPersistent, nullptr)

namespace {
[[noreturn]] void IndexError(int index) {
    throw EListError(u"List index out of bounds (" + U(std::to_string(index)) + u")");
}
} // namespace

TCollectionItem::TCollectionItem(TCollection* collection) {
    // Joining in the constructor runs InsertItem, so the item is listed, numbered and announced
    // with cnAdded before the derived constructor runs.
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem() {
    // Detaching here is what removes the item from its collection's list; Delete, Clear and the
    // collection destructor rely on it to shrink FItems.
    SetCollection(nullptr);
}

// InsertItem and RemoveItem set FCollection, so a move between collections removes from the old
// one and then appends to the new one.
void TCollectionItem::SetCollection(TCollection* collection) {
    if (FCollection == collection) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (collection) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    auto& items = FCollection->FItems;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int index) {
    // MoveItem raises EListError for an index outside 0..Count-1.
    if (FCollection && index != Index()) FCollection->MoveItem(this, index);
}

String TCollectionItem::DisplayName() const {
    return ClassName();
}

TPersistent* TCollectionItem::GetOwner() const {
    return FCollection;
}

String TCollectionItem::GetNamePath() const {
    if (!FCollection) return ClassName();
    // With a collection path "Form1.Columns" and the item at position 2, this gives
    // "Form1.Columns[2]".
    return FCollection->GetNamePath() + u"[" + U(std::to_string(Index())) + u"]";
}

void TCollectionItem::Changed(bool allItems) {
    // Inside an update bracket nothing is reported here; EndUpdate later reports the whole
    // collection with Update(nullptr).
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(allItems ? nullptr : this);
}

TCollection::TCollection(TPersistent* owner, const TMetaClass& itemClass, TCollectionItemFactory factory)
    : FOwner(owner), FItemClass(&itemClass), FFactory(factory) {}

// Each delete below takes the last item out of FItems through the item's destructor, so the loop
// ends when the list is empty.
TCollection::~TCollection() {
    // Quietly: the owner is going away, so there is nobody to update.
    FUpdateCount = 1;
    while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Items(int index) const {
    // Valid indexes run from 0 to Count-1.
    if (index < 0 || index >= Count()) IndexError(index);
    return FItems[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::Add() {
    if (!FFactory)
        throw EInvalidOperation(u"Collection of " + String(FItemClass->Name) + u" cannot create items");
    TCollectionItem* item = FFactory(this);
    // Checked here: while the item's base constructor runs, its class is not yet known.
    if (!item->InheritsFrom(*FItemClass)) {
        String cls = item->ClassName();
        // Deleting the item also takes it out of this list, because its destructor detaches it.
        delete item;
        throw EInvalidOperation(u"Cannot add a " + cls + u" to a collection of " + String(FItemClass->Name));
    }
    if (item->FCollection != this) item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int index) {
    // Index may equal Count, which appends: after Add the item is at Count-1, the old Count, so
    // SetIndex moves nothing. The bracket reports the add and the move once, and the guard closes
    // it even when Add or SetIndex throws.
    if (index < 0 || index > Count()) IndexError(index);
    BeginUpdate();
    TScopeGuard endUpdate([this] { EndUpdate(); });
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index) {
    TCollectionItem* item = Items(index);
    // Notify runs while the item is still listed, so a handler still sees it in the collection.
    Notify(item, TCollectionNotification::cnDeleting);
    delete item;
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    // The bracket turns one removal report per item into a single Update(nullptr) at the end.
    BeginUpdate();
    while (!FItems.empty()) {
        Notify(FItems.back(), TCollectionNotification::cnDeleting);
        delete FItems.back();
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
    // IDs come from FNextID and are never reused, so an ID still finds its item after moves and
    // deletions.
    for (TCollectionItem* item : FItems)
        if (item->FID == id) return item;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate does nothing; nested brackets report once, when
    // the outermost one closes.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item) {
    FItems.push_back(item);
    item->FCollection = this;
    item->FID = FNextID++;
    Notify(item, TCollectionNotification::cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    // An item that is not in the list is still detached and reported.
    if (it != FItems.end()) FItems.erase(it);
    item->FCollection = nullptr;
    Changed();
}

void TCollection::MoveItem(TCollectionItem* item, int index) {
    if (index < 0 || index >= Count()) IndexError(index);
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    // Erasing before inserting makes index the final position: moving A to 2 in A B C gives B C A.
    FItems.erase(it);
    FItems.insert(FItems.begin() + index, item);
    Changed();
}

void TCollection::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TCollection*>(source);
    if (!src) {
        TPersistent::Assign(source);
        return;
    }
    // Assigning to itself returns at once; otherwise Clear would empty the source before it is
    // copied.
    if (src == this) return;
    BeginUpdate();
    TScopeGuard endUpdate([this] { EndUpdate(); });
    Clear();
    // Copies are made by this collection's factory, so they are of its item class, and each copy
    // takes its values from the source item through Assign.
    for (TCollectionItem* item : src->FItems) Add()->Assign(item);
}

String TCollection::GetNamePath() const {
    String ownerPath = FOwner ? FOwner->GetNamePath() : String();
    // Without an owner path or a property name, the class name stands in as the path.
    if (ownerPath.empty() || FPropName.empty()) return ClassName();
    return ownerPath + u"." + FPropName;
}

} // namespace zrk
