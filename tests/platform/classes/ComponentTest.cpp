// SPDX-License-Identifier: MIT
#include "TestClasses.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

using namespace zrk;
using namespace zrk::test;

namespace {

// TLogged destructors append to this so a test can check the order components were freed in; the
// test that reads it clears it first.
std::vector<String> DestroyLog;

class TLogged : public TComponent {
public:
    using TComponent::TComponent;
    // Owned components are destroyed before this object logs its own name, so an owner always
    // appears after everything it owned.
    ~TLogged() override {
        DestroyComponents(); // while this object is still whole
        DestroyLog.push_back(Name());
    }
};

// Frees `Victim` when it hears that `Watched` is going away.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    // The component whose opRemove notification triggers the delete.
    TComponent* Watched = nullptr;
    TComponent* Victim = nullptr;
    // Every notification received, in arrival order, including opInsert from being an owner.
    std::vector<std::pair<TComponent*, TOperation>> Heard;

protected:
    // The base handler runs first, then the call is recorded. Victim is cleared before the delete,
    // so a further notification that arrives during that delete finds no victim and cannot free it
    // twice.
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        Heard.emplace_back(c, op);
        if (op == TOperation::opRemove && c == Watched && Victim) {
            TComponent* v = Victim;
            Victim = nullptr;
            delete v;
        }
    }
};

// The caption-follows-name rule, as a control applies it.
class TCaptioned : public TComponent {
public:
    using TComponent::TComponent;
    String Caption;
    // The follow check is made before the base SetName changes the name, because the rule compares
    // the caption with the name the component had until now.
    void SetName(const String& n) override {
        bool follow = CaptionFollowsName(Caption);
        TComponent::SetName(n);
        if (follow) Caption = n;
    }
};

// Components are indexed in creation order, FindComponent ignores case, SetComponentIndex
// reorders, and deleting an owned component takes it off the owner's list.
TEST(Component, OwnsInCreationOrderAndFreesLastFirst) {
    DestroyLog.clear();
    auto* owner = new TLogged(nullptr);
    owner->SetName(u"Owner");
    for (const char16_t* n : {u"A", u"B", u"C"}) (new TLogged(owner))->SetName(n);
    ASSERT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(1)->Name(), u"B");
    EXPECT_EQ(owner->Components(2)->ComponentIndex(), 2);
    EXPECT_EQ(owner->FindComponent(u"c"), owner->Components(2));
    EXPECT_EQ(owner->FindComponent(u"D"), nullptr);
    // Index 3 equals the count, one past the end, so it raises EListError.
    EXPECT_THROW(owner->Components(3), EListError);
    owner->Components(2)->SetComponentIndex(0);
    EXPECT_EQ(owner->Components(0)->Name(), u"C");
    // After the move the order is C, A, B, so index 1 is A.
    delete owner->Components(1); // A
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
    // A was freed by hand. The owner then frees what is left from the end of its list, B before C,
    // and logs itself last.
    EXPECT_EQ(DestroyLog, (std::vector<String>{u"A", u"B", u"C", u"Owner"}));
}

TEST(Component, NamesAreIdentifiersUniqueIgnoringCase) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    // The empty name is accepted. The others start with a letter or an underscore and hold only
    // ASCII letters, digits and underscores.
    for (const char16_t* ok : {u"", u"A1", u"_x", u"Button_2"}) EXPECT_NO_THROW(a->SetName(ok)) << ToUtf8(ok);
    // Each rejected name starts with a digit, holds a space, a hyphen or a dot, or holds a letter
    // outside ASCII. The message quotes the name as given.
    for (const char16_t* bad : {u"1a", u"a b", u"a-b", u"\u00E9t\u00E9", u"a.b"}) {
        try {
            a->SetName(bad);
            ADD_FAILURE() << ToUtf8(bad);
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), u"'" + String(bad) + u"' is not a valid component name");
        }
    }
    a->SetName(u"Button1");
    auto* b = new TComponent(&owner);
    try {
        // Uniqueness among one owner's components ignores case, and the message uses the spelling
        // that was refused.
        b->SetName(u"BUTTON1");
        ADD_FAILURE();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), u"A component named BUTTON1 already exists");
    }
    EXPECT_NO_THROW(a->SetName(u"BUTTON1")); // its own name in other case
    EXPECT_EQ(a->Name(), u"BUTTON1");
    // Inserting a component whose name is taken fails too.
    TComponent other(nullptr);
    auto* c = new TComponent(&other);
    c->SetName(u"button1");
    // InsertComponent checks the name against the new owner's components, so a clash found on
    // insert throws just as a clash on rename does.
    EXPECT_THROW(owner.InsertComponent(c), EComponentError);
}

// With 40 components, the lookup must follow every rename, delete and move to another owner. A
// renamed component's old name no longer resolves, and a freed name can be taken again.
TEST(Component, FindComponentAmongManyFollowsRenamesAndRemovals) {
    TComponent owner(nullptr);
    std::vector<TComponent*> all;
    for (int i = 0; i < 40; ++i) {
        all.push_back(new TComponent(&owner));
        all.back()->SetName(u"C" + U(std::to_string(i)));
    }
    EXPECT_EQ(owner.FindComponent(u"c17"), all[17]);
    all[17]->SetName(u"Renamed");
    EXPECT_EQ(owner.FindComponent(u"C17"), nullptr);
    EXPECT_EQ(owner.FindComponent(u"RENAMED"), all[17]);
    // "renamed" clashes with Renamed, ignoring case.
    EXPECT_THROW(all[3]->SetName(u"renamed"), EComponentError);
    delete all[17];
    EXPECT_EQ(owner.FindComponent(u"Renamed"), nullptr);
    auto* late = new TComponent(&owner);
    late->SetName(u"C17");
    EXPECT_EQ(owner.FindComponent(u"c17"), late);
    TComponent other(nullptr);
    other.InsertComponent(all[5]); // moves to another owner
    EXPECT_EQ(owner.FindComponent(u"C5"), nullptr);
    EXPECT_EQ(other.FindComponent(u"C5"), all[5]);
}

// SetBuddy links a free notification to the buddy, so deleting the buddy clears a's pointer
// through TTestControl::Notification. c has a different owner, so there the clearing can only come
// from that link.
TEST(Component, FreeNotificationClearsReferences) {
    TComponent owner(nullptr);
    auto* a = new TTestControl(&owner);
    auto* b = new TTestControl(&owner);
    a->SetBuddy(b);
    b->SetBuddy(a);
    delete b;
    EXPECT_EQ(a->Buddy(), nullptr);
    // Linking across owners works the same way.
    TComponent other(nullptr);
    auto* c = new TTestControl(&other);
    a->SetBuddy(c);
    delete c;
    EXPECT_EQ(a->Buddy(), nullptr);
}

// Deleting watched notifies both watcher and victim. The watcher's handler then deletes victim in
// the middle of that pass, so two components leave the owner: watched and victim.
TEST(Component, NotificationHandlerMayFreeMoreComponents) {
    TComponent owner(nullptr);
    auto* watcher = new TWatcher(&owner);
    auto* watched = new TComponent(&owner);
    auto* victim = new TWatcher(&owner);
    watched->FreeNotification(watcher);
    watched->FreeNotification(victim); // the victim is linked to the dying component too
    watcher->Watched = watched;
    watcher->Victim = victim;
    int before = owner.ComponentCount();
    delete watched;
    EXPECT_EQ(owner.ComponentCount(), before - 2);
    ASSERT_FALSE(watcher->Heard.empty());
    EXPECT_EQ(watcher->Heard.back().second, TOperation::opRemove);
}

// An owner hears opInsert when a component is constructed with it and opRemove when that component
// is deleted, in that order and nothing else.
TEST(Component, OwnerHearsInsertAndRemove) {
    TWatcher owner(nullptr);
    auto* c = new TComponent(&owner);
    delete c;
    ASSERT_EQ(owner.Heard.size(), 2u);
    EXPECT_EQ(owner.Heard[0], std::make_pair(c, TOperation::opInsert));
    EXPECT_EQ(owner.Heard[1], std::make_pair(c, TOperation::opRemove));
}

// The caption follows renames while it equals the current name. Once it differs, renames leave it
// alone, and while loading flags are set it is not followed even if it matches.
TEST(Component, CaptionFollowsNameOutsideLoading) {
    TComponent owner(nullptr);
    auto* p = new TCaptioned(&owner);
    p->SetName(u"Page0"); // "" == "" counts as equal
    EXPECT_EQ(p->Caption, u"Page0");
    p->SetName(u"Page1");
    EXPECT_EQ(p->Caption, u"Page1");
    p->Caption = u"Other";
    p->SetName(u"Page2");
    EXPECT_EQ(p->Caption, u"Other");
    p->Caption = u"Page2";
    // Caption and name are both Page2 here, yet the rename during loading leaves the caption
    // unchanged.
    p->SetLoadingFlags(true, true);
    p->SetName(u"Page3");
    EXPECT_EQ(p->Caption, u"Page2");
}

// A designing state set on the owner shows on its owned components. Tag holds a pointer-sized
// integer, so a pointer survives the round trip through it.
TEST(Component, DesigningAndTag) {
    TComponent owner(nullptr);
    auto* c = new TComponent(&owner);
    owner.SetDesigning(true);
    EXPECT_TRUE(c->HasState(TComponentStateFlag::csDesigning));
    int x = 0;
    c->SetTag(reinterpret_cast<NativeInt>(&x));
    EXPECT_EQ(reinterpret_cast<int*>(c->Tag()), &x);
}

// When TTestFont::Assign does not know the source, it falls back to TPersistent::Assign. The error
// then names the source class, or nil for a null source, and the target class.
TEST(Persistent, AssignErrorNamesBothClasses) {
    TTestFont font;
    TPersistent plain;
    try {
        font.Assign(&plain);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Cannot assign a TPersistent to a TTestFont");
    }
    try {
        font.Assign(nullptr);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Cannot assign a nil to a TTestFont");
    }
}

TEST(Collection, ItemsIndexIdAndUpdates) {
    TTestCollection coll(nullptr);
    auto* a = static_cast<TTestItem*>(coll.Add());
    auto* b = static_cast<TTestItem*>(coll.Add());
    auto* c = static_cast<TTestItem*>(coll.Insert(0));
    EXPECT_EQ(c->Index(), 0);
    EXPECT_EQ(a->Index(), 1);
    // IDs follow creation order, not position: c was created third, so it has ID 2 while sitting
    // at index 0.
    EXPECT_EQ(std::vector<int>({a->ID(), b->ID(), c->ID()}), std::vector<int>({0, 1, 2}));
    coll.Delete(0);
    auto* d = static_cast<TTestItem*>(coll.Add());
    EXPECT_EQ(d->ID(), 3); // ids are never reused
    // Deleting c, which has ID 2, does not renumber b, which keeps ID 1.
    EXPECT_EQ(coll.FindItemID(1), b);
    d->SetIndex(0);
    EXPECT_EQ(coll.Items(0), d);
    // The collection holds three items here, so index 5 is out of range.
    EXPECT_THROW(coll.Items(5), EListError);
    // With no caption override, DisplayName falls back to the item's class name.
    EXPECT_EQ(a->DisplayName(), u"TTestItem");

    coll.Updates.clear();
    a->SetWidth(7);
    // Outside an update block, one change reports once, passing the changed item.
    ASSERT_EQ(coll.Updates.size(), 1u);
    EXPECT_EQ(coll.Updates[0], a); // one item changed
    coll.Updates.clear();
    coll.BeginUpdate();
    a->SetWidth(8);
    coll.Add();
    coll.EndUpdate();
    // Changes between BeginUpdate and EndUpdate are held back. EndUpdate then reports a single
    // update with a null item, standing for the whole collection.
    EXPECT_EQ(coll.Updates, std::vector<TCollectionItem*>{nullptr}); // once, for all
}

// Assign shrinks dst from three items to src's two and copies each one through TTestItem::Assign.
// A font is not a collection, so assigning it raises EConvertError.
TEST(Collection, AssignCopiesItemByItem) {
    TTestCollection src(nullptr), dst(nullptr);
    static_cast<TTestItem*>(src.Add())->SetCaption(u"x");
    static_cast<TTestItem*>(src.Add())->SetWidth(9);
    dst.Add();
    dst.Add();
    dst.Add();
    dst.Assign(&src);
    ASSERT_EQ(dst.Count(), 2);
    EXPECT_EQ(static_cast<TTestItem*>(dst.Items(0))->Caption(), u"x");
    EXPECT_EQ(static_cast<TTestItem*>(dst.Items(1))->Width(), 9);
    TTestFont font;
    EXPECT_THROW(dst.Assign(&font), EConvertError);
}

TEST(Event, EqualOnlyWhenObjectAndMethodAreEqual) {
    TTestForm f1(nullptr), f2(nullptr);
    TNotifyEvent a(&f1, &TTestForm::ButtonClick), b(&f1, &TTestForm::ButtonClick);
    TNotifyEvent c(&f2, &TTestForm::ButtonClick);
    TChangingEvent d(&f1, &TTestForm::ButtonChanging);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == TNotifyEvent());
    // A default-constructed event is null and compares equal to nullptr.
    EXPECT_TRUE(TNotifyEvent() == nullptr);
    TNotifyEvent()(nullptr); // a null event does nothing
    a(nullptr);
    EXPECT_EQ(f1.Clicks, 1);
    bool allow = true;
    // ButtonChanging on the test form clears allow, as the next check shows.
    d(nullptr, allow);
    EXPECT_FALSE(allow);
    // A handler inherited from a base class binds to the derived object.
    struct TDerivedForm : TTestForm {
        using TTestForm::TTestForm;
    } derived(nullptr);
    TNotifyEvent e(&derived, &TTestForm::ButtonClick);
    e(nullptr);
    EXPECT_EQ(derived.Clicks, 1);
    // A derived object bound directly compares equal to the same object passed as TTestForm*, with
    // the same method.
    EXPECT_TRUE(e == TNotifyEvent(static_cast<TTestForm*>(&derived), &TTestForm::ButtonClick));
    // Through TMethod only a matching signature converts.
    EXPECT_TRUE(TNotifyEvent::FromMethod(a.ToMethod()) == a);
    // A TChangingEvent's method does not fit TNotifyEvent's signature, so converting it gives a
    // null event.
    EXPECT_TRUE(TNotifyEvent::FromMethod(d.ToMethod()).IsNull());
}

} // namespace
