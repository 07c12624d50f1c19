// SPDX-License-Identifier: MIT
// Collections: an ordered list of items of one class, owned by a persistent object and
// streamed as a collection value.  Changes end in Update(item): item is the changed one, or
// nullptr after an update bracket or a structural change (add, delete, move).
#pragma once

#include "platform/classes/Persistent.h"

#include <vector>

namespace zrk {

class TCollection;
class TCollectionItem;

using TCollectionItemFactory = TCollectionItem* (*)(TCollection* collection);
template <class T> TCollectionItem* CollectionItemFactory(TCollection* c) {
    return new T(c);
}

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
    ZRK_CLASS(TCollectionItem)
public:
    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    TCollection* Collection() const noexcept { return FCollection; }
    void SetCollection(TCollection* collection);
    int Index() const;
    virtual void SetIndex(int index);
    int ID() const noexcept { return FID; }
    virtual String DisplayName() const;
    virtual void SetDisplayName(const String& value) {}
    TPersistent* GetOwner() const override;
    String GetNamePath() const override;

protected:
    // Reports a change of this item, or of every item when allItems.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class TCollection : public TPersistent {
    ZRK_CLASS(TCollection)
public:
    TCollection(TPersistent* owner, const TMetaClass& itemClass, TCollectionItemFactory factory);
    ~TCollection() override;

    int Count() const noexcept { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int index) const; // raises EListError on a bad index
    const TMetaClass& ItemClass() const noexcept { return *FItemClass; }
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const noexcept { return FUpdateCount; }

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override { return FOwner; }
    String GetNamePath() const override;
    // The published property of the owner that holds this collection, for name paths.
    void SetPropName(const String& name) { FPropName = name; }

protected:
    virtual void Update(TCollectionItem* item) {}
    virtual void Notify(TCollectionItem* item, TCollectionNotification action) {}
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);
    void MoveItem(TCollectionItem* item, int index);
    void ItemChanged(TCollectionItem* item);

    TPersistent* FOwner;
    const TMetaClass* FItemClass;
    TCollectionItemFactory FFactory;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
    String FPropName;
};

} // namespace zrk
