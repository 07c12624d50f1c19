// SPDX-License-Identifier: MIT
#include "platform/core/List.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

#include <algorithm>
#include <bit>

namespace zrk {

ZRK_CLASS_IMPL(TList, TObject, nullptr)
ZRK_CLASS_IMPL(TObjectList, TList, nullptr)
ZRK_CLASS_IMPL(TIntegerList, TObject, nullptr)
ZRK_CLASS_IMPL(TBits, TObject, nullptr)

namespace {
[[noreturn]] void CountError(int count) {
    throw EListError(Format(u"List count out of bounds (%d)", {count}));
}

// Moves element cur to position dst, shifting the ones between.
template <class V> void MoveItem(V& v, int cur, int dst) {
    if (cur < dst)
        std::rotate(v.begin() + cur, v.begin() + cur + 1, v.begin() + dst + 1);
    else
        std::rotate(v.begin() + dst, v.begin() + cur, v.begin() + cur + 1);
}
} // namespace

// --- TList -------------------------------------------------------------------------------

TList::~TList() = default; // descendants that own items clear in their own destructor

void TList::IndexError(int index) {
    throw EListError(Format(u"List index out of bounds (%d)", {index}));
}

void TList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
}

// Shrinking goes through Delete so each removed non-null item gets lnDeleted, which makes an
// owning TObjectList free it. Growing adds nullptr slots without notifications.
void TList::SetCount(int count) {
    if (count < 0) CountError(count);
    while (Count() > count) Delete(Count() - 1);
    if (count > Count()) FList.resize(size_t(count), nullptr);
}

// A value below the current capacity but not below Count only requests shrink_to_fit, so the
// resulting capacity is not set to the value asked.
void TList::SetCapacity(int capacity) {
    if (capacity < Count()) throw EListError(Format(u"List capacity out of bounds (%d)", {capacity}));
    if (capacity > Capacity())
        FList.reserve(size_t(capacity));
    else
        FList.shrink_to_fit();
}

void* TList::Get(int index) const {
    CheckIndex(index);
    return FList[size_t(index)];
}

void TList::Put(int index, void* item) {
    CheckIndex(index);
    void* old = FList[size_t(index)];
    // Storing the same pointer again sends no notifications. Otherwise the old item is reported
    // deleted only after the slot already holds the new one.
    if (old == item) return;
    FList[size_t(index)] = item;
    if (old) Notify(old, TListNotification::lnDeleted);
    if (item) Notify(item, TListNotification::lnAdded);
}

int TList::Add(void* item) {
    FList.push_back(item);
    // nullptr entries are stored but never notified.
    if (item) Notify(item, TListNotification::lnAdded);
    return Count() - 1;
}

void TList::Insert(int index, void* item) {
    // The index may equal Count, which appends.
    if (index < 0 || index > Count()) IndexError(index);
    FList.insert(FList.begin() + index, item);
    if (item) Notify(item, TListNotification::lnAdded);
}

void TList::Delete(int index) {
    CheckIndex(index);
    void* item = FList[size_t(index)];
    // Erasing before Notify means a handler sees the list without the item.
    FList.erase(FList.begin() + index);
    if (item) Notify(item, TListNotification::lnDeleted);
}

int TList::Remove(void* item) {
    int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
}

void* TList::Extract(void* item) {
    int i = IndexOf(item);
    if (i < 0) return nullptr;
    FList.erase(FList.begin() + i);
    // TObjectList ignores lnExtracted, so the object comes back to the caller alive.
    if (item) Notify(item, TListNotification::lnExtracted);
    return item;
}

int TList::IndexOf(const void* item) const noexcept {
    auto it = std::find(FList.begin(), FList.end(), item);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

void TList::Move(int cur, int dst) {
    // Equal indexes return before any check, so Move(-1,-1) does nothing instead of raising.
    if (cur == dst) return;
    CheckIndex(cur);
    CheckIndex(dst);
    MoveItem(FList, cur, dst);
}

void TList::Exchange(int a, int b) {
    CheckIndex(a);
    CheckIndex(b);
    std::swap(FList[size_t(a)], FList[size_t(b)]);
}

void TList::Clear() {
    // Items leave one by one from the end so a notification sees a consistent list.
    while (!FList.empty()) Delete(Count() - 1);
    FList.shrink_to_fit();
}

void TList::Pack() {
    // Only nullptr entries are removed, so no notifications are sent.
    FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end());
}

void TList::Sort(TListSortCompare compare) {
    // Adapts the three-way compare to a less-than test; stable_sort keeps equal items in their
    // original order.
    std::stable_sort(FList.begin(), FList.end(), [compare](void* a, void* b) { return compare(a, b) < 0; });
}

void TList::Assign(const TList& source) {
    // Without this check Clear would empty the source before copying. Each non-null pointer added
    // is notified as added.
    if (&source == this) return;
    Clear();
    for (void* p : source.FList) Add(p);
}

// --- TObjectList ---------------------------------------------------------------------------

TObjectList::~TObjectList() {
    // Clearing here, while the object is still a TObjectList, lets the overriding Notify free
    // owned items. From ~TList the call would reach the base no-op.
    Clear();
}

void TObjectList::Notify(void* item, TListNotification action) {
    // Only lnDeleted frees, and only while owning, so turning OwnsObjects off before Delete or
    // Clear leaves the objects alive.
    if (FOwnsObjects && action == TListNotification::lnDeleted) delete static_cast<TObject*>(item);
}

// --- TIntegerList --------------------------------------------------------------------------

void TIntegerList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw EListError(Format(u"List index out of bounds (%d)", {index}));
}

void TIntegerList::SetCount(int count) {
    if (count < 0) CountError(count);
    FList.resize(size_t(count), 0);
}

int TIntegerList::Get(int index) const {
    CheckIndex(index);
    return FList[size_t(index)];
}

void TIntegerList::Put(int index, int value) {
    CheckIndex(index);
    FList[size_t(index)] = value;
}

int TIntegerList::Add(int value) {
    FList.push_back(value);
    return Count() - 1;
}

void TIntegerList::Insert(int index, int value) {
    if (index < 0 || index > Count()) throw EListError(Format(u"List index out of bounds (%d)", {index}));
    FList.insert(FList.begin() + index, value);
}

void TIntegerList::Delete(int index) {
    CheckIndex(index);
    FList.erase(FList.begin() + index);
}

int TIntegerList::Remove(int value) {
    int i = IndexOf(value);
    // Unlike TList, this removes only the first equal value and sends nothing.
    if (i >= 0) FList.erase(FList.begin() + i);
    return i;
}

int TIntegerList::IndexOf(int value) const noexcept {
    auto it = std::find(FList.begin(), FList.end(), value);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

void TIntegerList::Move(int cur, int dst) {
    if (cur == dst) return;
    CheckIndex(cur);
    CheckIndex(dst);
    MoveItem(FList, cur, dst);
}

void TIntegerList::Exchange(int a, int b) {
    CheckIndex(a);
    CheckIndex(b);
    std::swap(FList[size_t(a)], FList[size_t(b)]);
}

void TIntegerList::Sort() {
    std::sort(FList.begin(), FList.end());
}

// --- TBits ---------------------------------------------------------------------------------

namespace {
constexpr int kMaxBits = 1 << 28; // a bound so a stray index cannot allocate gigabytes
[[noreturn]] void BitsError() {
    throw EBitsError(u"Bits index out of range");
}
} // namespace

void TBits::SetSize(int size) {
    if (size < 0 || size > kMaxBits) BitsError();
    // One 64-bit word is kept per started 64 bits, so size 65 needs 2 words.
    FWords.resize((size_t(size) + 63) / 64, 0);
    // Clear the bits past the new end so growing again shows them clear.
    if (size % 64 && !FWords.empty()) FWords.back() &= (std::uint64_t(1) << (size % 64)) - 1;
    FSize = size;
}

bool TBits::Get(int index) const {
    if (index < 0) BitsError();
    // Reading past Size returns false without growing.
    if (index >= FSize) return false;
    return (FWords[size_t(index) / 64] >> (index % 64)) & 1;
}

void TBits::Set(int index, bool value) {
    if (index < 0 || index >= kMaxBits) BitsError();
    // Growing to index + 1 through SetSize leaves the new bits clear before this one is set.
    if (index >= FSize) SetSize(index + 1);
    std::uint64_t mask = std::uint64_t(1) << (index % 64);
    if (value)
        FWords[size_t(index) / 64] |= mask;
    else
        FWords[size_t(index) / 64] &= ~mask;
}

int TBits::OpenBit() const noexcept {
    for (size_t w = 0; w < FWords.size(); ++w) {
        if (FWords[w] != ~std::uint64_t(0)) {
            // countr_one counts the set bits below the first clear bit, so a word 0b0111 gives bit
            // 3 of that word. Full words are skipped.
            int bit = int(w * 64) + std::countr_one(FWords[w]);
            // Clear bits past Size in the last word are not real bits, so the result is clamped:
            // Size 3 with all three bits set returns 3.
            return bit < FSize ? bit : FSize;
        }
    }
    return FSize;
}

} // namespace zrk
