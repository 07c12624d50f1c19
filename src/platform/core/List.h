// SPDX-License-Identifier: MIT
// Lists: TList (untyped pointers), TObjectList (optionally owning), TIntegerList and TBits.
// A bad index raises EListError "List index out of bounds (%d)"; a bad count
// "List count out of bounds (%d)".  Indexes are 0-based ints, as stored forms expect.
#pragma once

#include "platform/core/Object.h"

#include <vector>

namespace zrk {

enum class TListNotification { lnAdded, lnExtracted, lnDeleted };
// Returns < 0, 0 or > 0 like CompareText.
using TListSortCompare = int (*)(void* a, void* b);

class TList : public TObject {
    ZRK_CLASS(TList)
public:
    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    ~TList() override;

    int Count() const noexcept { return int(FList.size()); }
    // Growing fills with nullptr; shrinking deletes the tail (with notifications).
    void SetCount(int count);
    int Capacity() const noexcept { return int(FList.capacity()); }
    void SetCapacity(int capacity); // below Count raises "List capacity out of bounds (%d)"

    void* Get(int index) const;
    void Put(int index, void* item);
    void* operator[](int index) const { return Get(index); }
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }

    int Add(void* item);
    void Insert(int index, void* item); // 0..Count
    void Delete(int index);
    int Remove(void* item);    // index it had, or -1
    void* Extract(void* item); // removes without the "deleted" notification; nullptr if absent
    int IndexOf(const void* item) const noexcept;
    void Move(int curIndex, int newIndex);
    void Exchange(int index1, int index2);
    void Clear();
    void Pack();                         // drops the nullptr entries
    void Sort(TListSortCompare compare); // stable
    void Assign(const TList& source);    // copies the pointers (not the objects)

    const std::vector<void*>& List() const noexcept { return FList; }

protected:
    // Called after an item was added and after one left the list.
    virtual void Notify(void* item, TListNotification action) {}
    [[noreturn]] static void IndexError(int index);
    void CheckIndex(int index) const;

private:
    std::vector<void*> FList;
};

// A list of objects; when OwnsObjects is set (the default) deleting, clearing, replacing
// or destroying the list frees the objects.  Extract hands an object back unfreed.
class TObjectList : public TList {
    ZRK_CLASS(TObjectList)
public:
    explicit TObjectList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
    ~TObjectList() override;

    bool OwnsObjects() const noexcept { return FOwnsObjects; }
    void SetOwnsObjects(bool v) noexcept { FOwnsObjects = v; }

    TObject* Get(int index) const { return static_cast<TObject*>(TList::Get(index)); }
    TObject* operator[](int index) const { return Get(index); }
    void Put(int index, TObject* item) { TList::Put(index, item); }
    int Add(TObject* item) { return TList::Add(item); }
    void Insert(int index, TObject* item) { TList::Insert(index, item); }
    int Remove(TObject* item) { return TList::Remove(item); }
    TObject* Extract(TObject* item) { return static_cast<TObject*>(TList::Extract(item)); }
    int IndexOf(const TObject* item) const noexcept { return TList::IndexOf(item); }

protected:
    void Notify(void* item, TListNotification action) override;

private:
    bool FOwnsObjects;
};

// A typed view over TObjectList for code that holds one class of objects.
template <class T> class TObjectListOf : public TObjectList {
public:
    using TObjectList::TObjectList;
    T* Get(int index) const { return static_cast<T*>(TObjectList::Get(index)); }
    T* operator[](int index) const { return Get(index); }
};

class TIntegerList : public TObject {
    ZRK_CLASS(TIntegerList)
public:
    int Count() const noexcept { return int(FList.size()); }
    void SetCount(int count); // new entries are 0
    int Get(int index) const;
    void Put(int index, int value);
    int operator[](int index) const { return Get(index); }
    int Add(int value);
    void Insert(int index, int value);
    void Delete(int index);
    int Remove(int value); // first occurrence; its index or -1
    int IndexOf(int value) const noexcept;
    void Move(int curIndex, int newIndex);
    void Exchange(int index1, int index2);
    void Clear() noexcept { FList.clear(); }
    void Sort(); // ascending
    const std::vector<int>& List() const noexcept { return FList; }

private:
    void CheckIndex(int index) const;
    std::vector<int> FList;
};

// A growable bit array.  Setting a bit at or beyond Size grows it; reading beyond Size
// reads false.  A negative index raises EBitsError "Bits index out of range".
class TBits : public TObject {
    ZRK_CLASS(TBits)
public:
    int Size() const noexcept { return FSize; }
    void SetSize(int size); // new bits are clear
    bool Get(int index) const;
    void Set(int index, bool value);
    bool operator[](int index) const { return Get(index); }
    // Index of the first clear bit, or Size when every bit is set.
    int OpenBit() const noexcept;

private:
    std::vector<std::uint64_t> FWords;
    int FSize = 0;
};

} // namespace zrk
