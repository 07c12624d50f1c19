// SPDX-License-Identifier: MIT
#include "platform/core/List.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zrk;

namespace {
// Live count of Counted objects, raised in its constructor and lowered in its destructor;
// ObjectListOwnsItsObjects sets it to 0 before counting, so objects left over from other tests
// cannot skew its checks.
int gAlive = 0;
struct Counted : TObject {
    int value;
    explicit Counted(int v = 0) : value(v) { ++gAlive; }
    ~Counted() override { --gAlive; }
};

// Runs f and returns the message of the EListError it raises, or "(no error)" when nothing is
// thrown, so a call that wrongly succeeds fails the comparison with readable text; exceptions of
// other types pass through.
String ListErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const EListError& e) {
        return e.Message();
    }
    return u"(no error)";
}

// Turns a small integer into a distinct pointer value so TList, which stores void*, can be filled
// and compared without allocating; these pointers are never dereferenced.
void* P(int i) {
    return reinterpret_cast<void*>(std::intptr_t(i));
}
} // namespace

TEST(List, AddInsertDeleteMoveExchange) {
    TList l;
    // Add returns the index of the new item, so the first add gives 0 and the fifth gives 4.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(l.Add(P(i)), i - 1);
    l.Insert(0, P(9)); // 9 1 2 3 4 5
    l.Delete(2);       // 9 1 3 4 5
    // Move takes the item out of the first index and puts it at the second: 9 1 3 4 5 becomes 1 3
    // 4 5 9.
    l.Move(0, 4);      // 1 3 4 5 9
    l.Exchange(0, 1);  // 3 1 4 5 9
    l.Insert(5, P(7)); // at Count is allowed
    const int want[] = {3, 1, 4, 5, 9, 7};
    ASSERT_EQ(l.Count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(l[i], P(want[i]));
    EXPECT_EQ(l.IndexOf(P(5)), 3);
    EXPECT_EQ(l.Remove(P(5)), 3);
    // Remove reports the index the item had; a second call finds nothing, returns -1 and leaves
    // the list as it is.
    EXPECT_EQ(l.Remove(P(5)), -1);
    EXPECT_EQ(l.IndexOf(P(42)), -1);
    // After 5 was removed the list is 3 1 4 9 7, so moving index 3 to index 1 brings 9 forward.
    l.Move(3, 1); // 3 9 1 4 7
    EXPECT_EQ(l[1], P(9));
    // Growing with SetCount fills the new slots with nullptr; Pack then drops those nil entries,
    // taking Count from 7 back to 5.
    l.SetCount(7);
    EXPECT_EQ(l[6], nullptr);
    l.Pack();
    EXPECT_EQ(l.Count(), 5);
    // The comparator returns the pointer difference as a negative, zero or positive int; this only
    // works because the values are small.
    l.Sort([](void* a, void* b) {
        return int(reinterpret_cast<std::intptr_t>(a) - reinterpret_cast<std::intptr_t>(b));
    });
    EXPECT_EQ(l.First(), P(1));
    EXPECT_EQ(l.Last(), P(9));
}

// Each message names the offending value: Move(0, 3) reports the bad destination 3, and SetCount
// and SetCapacity use their own wording; SetCapacity(0) is rejected while the list holds one item.
TEST(List, BadIndexesRaiseTheListError) {
    TList l;
    l.Add(P(1));
    struct Case {
        std::function<void()> f;
        const char16_t* text;
    } cases[] = {
        {[&] { l.Get(1); }, u"List index out of bounds (1)"},
        {[&] { l.Get(-1); }, u"List index out of bounds (-1)"},
        {[&] { l.Insert(2, nullptr); }, u"List index out of bounds (2)"},
        {[&] { l.Delete(5); }, u"List index out of bounds (5)"},
        {[&] { l.Move(0, 3); }, u"List index out of bounds (3)"},
        {[&] { l.Exchange(-2, 0); }, u"List index out of bounds (-2)"},
        {[&] { l.SetCount(-1); }, u"List count out of bounds (-1)"},
        {[&] { l.SetCapacity(0); }, u"List capacity out of bounds (0)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ListErrorText(c.f), c.text);
    // A rejected call must leave the list exactly as it was.
    EXPECT_EQ(l.Count(), 1); // nothing changed
    TList empty;
    // First on an empty list raises rather than returning nullptr.
    EXPECT_THROW(empty.First(), EListError);
}

TEST(List, ObjectListOwnsItsObjects) {
    gAlive = 0;
    {
        TObjectListOf<Counted> l;
        for (int i = 0; i < 4; ++i) l.Add(new Counted(i));
        EXPECT_EQ(gAlive, 4);
        // An owning list frees the object it deletes.
        l.Delete(0);
        EXPECT_EQ(gAlive, 3);
        Counted* keep = l[0];
        // Extract removes the object without freeing it, so the caller owns keep and has to delete
        // it.
        EXPECT_EQ(l.Extract(keep), keep); // extracted objects are not freed
        EXPECT_EQ(gAlive, 3);
        delete keep;
        l.Put(0, new Counted(10)); // replacing frees the old one
        EXPECT_EQ(gAlive, 2);
        EXPECT_EQ(l[0]->value, 10);
        // Shrinking from 2 items to 1 frees the dropped object.
        l.SetCount(1);
        EXPECT_EQ(gAlive, 1);
    }
    EXPECT_EQ(gAlive, 0); // destroying frees the rest
    Counted outside;
    {
        // Passing false makes the list non-owning, so Clear only drops the pointer; the stack
        // object outside survives, and it is the one live Counted still counted.
        TObjectList notOwning(false);
        notOwning.Add(&outside);
        notOwning.Clear();
    }
    EXPECT_EQ(gAlive, 1);
}

TEST(List, IntegerList) {
    TIntegerList l;
    // 3 appears at indexes 1 and 3; IndexOf and Remove both act on the first occurrence.
    for (int v : {5, 3, 8, 3}) l.Add(v);
    EXPECT_EQ(l.IndexOf(3), 1);
    EXPECT_EQ(l.Remove(3), 1);
    // After the remove the list is 5 8 3; inserting 7 at 0 gives 7 5 8 3, which Sort orders to 3 5
    // 7 8.
    l.Insert(0, 7);
    l.Sort();
    EXPECT_EQ(l.List(), (std::vector<int>{3, 5, 7, 8}));
    l.Move(0, 3);
    EXPECT_EQ(l.List(), (std::vector<int>{5, 7, 8, 3}));
    // Four items make 4 an invalid index, and a negative insert index is rejected too.
    EXPECT_THROW(l.Get(4), EListError);
    EXPECT_THROW(l.Insert(-1, 0), EListError);
}

TEST(List, BitsGrowAndFindTheFirstClearBit) {
    TBits b;
    // An empty TBits has no set bits, so the first clear bit is 0.
    EXPECT_EQ(b.OpenBit(), 0);
    for (int i = 0; i < 70; ++i) b.Set(i, true);
    EXPECT_EQ(b.Size(), 70);
    EXPECT_EQ(b.OpenBit(), 70); // all set: the size
    b.Set(65, false);
    EXPECT_EQ(b.OpenBit(), 65);
    b.Set(3, false);
    EXPECT_EQ(b.OpenBit(), 3);
    EXPECT_FALSE(b[1000]); // beyond the size reads clear
    // Set with an index past the end grows Size to index + 1 even when the value is false.
    b.Set(200, false);     // grows even when clearing
    EXPECT_EQ(b.Size(), 201);
    // Shrinking to 2 keeps bits 0 and 1, which are both set; growing again adds clear bits, so bit
    // 69 now reads false and the first clear bit is 2.
    b.SetSize(2); // shrinking drops the tail; growing again shows clear bits
    b.SetSize(100);
    EXPECT_TRUE(b[0]);
    EXPECT_FALSE(b[69]);
    EXPECT_EQ(b.OpenBit(), 2);
    EXPECT_THROW(b.Get(-1), EBitsError);
    EXPECT_THROW(b.Set(-1, true), EBitsError);
    // A very large index raises EBitsError instead of growing the set.
    EXPECT_THROW(b.Set(1 << 30, true), EBitsError);
}
