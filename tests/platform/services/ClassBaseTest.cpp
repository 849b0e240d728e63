// Ownership, notification and collection rules of the base types.
#include "platform/services/ClassBase.h"

#include <gtest/gtest.h>

namespace {

// Calls the base Notification first, then clears its own link when the component it points to is
// being removed, so a test can tell from link whether this watcher was told.
struct Watcher : TComponent {
    using TComponent::TComponent;
    TComponent* link = nullptr;
    int loaded = 0;
    void Notification(TComponent* c, TOperation op) override
    {
        TComponent::Notification(c, op);
        if (op == opRemove && c == link) link = nullptr;
    }
    void Loaded() override { ++loaded; }
};

// Keeps a shared counter of live instances, one up in the constructor and one down in the
// destructor, so a test can see whether an owner freed what it owned.
struct Counted : TComponent {
    Counted(TComponent* owner, int& alive) : TComponent(owner), alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }
    // A reference, so the counter must outlive every Counted that points to it.
    int& alive_;
};

TEST(ComponentTest, OwnerFreesOwnedAndLinksAreDropped)
{
    int alive = 0;
    auto* form = new TComponent(nullptr);
    auto* a = new Counted(form, alive);
    auto* w = new Watcher(form);
    auto* other = new Watcher(nullptr);
    w->link = a;
    other->link = a;
    // other has no owner, so this request is what makes it hear of a's deletion.
    a->FreeNotification(other);
    a->SetName("Btn_OK");
    // The lookup ignores case: "btn_ok" finds the name "Btn_OK".
    EXPECT_EQ(form->FindComponent("btn_ok"), a);
    EXPECT_EQ(form->ComponentCount(), 2);
    // Index 2 is one past the two owned components, so it throws EListError.
    EXPECT_THROW(form->Components(2), EListError);

    delete a;  // leaves its owner; sibling and the asking component hear it
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(w->link, nullptr);
    EXPECT_EQ(other->link, nullptr);

    // The test keeps no pointer to these two; only deleting form can free them, taking alive from
    // 2 to 0.
    new Counted(form, alive);
    new Counted(form, alive);
    EXPECT_EQ(alive, 2);
    delete form;
    EXPECT_EQ(alive, 0);
    // other was made without an owner, so nothing frees it but this delete.
    delete other;
}

// A notification taken back from either side is gone from both: the one
// that goes later is not told of the other (which is gone already).
TEST(ComponentTest, ATakenBackNotificationLeavesNoLinkEitherWay)
{
    for (bool fromWatcher : {false, true}) {
        auto* w = new Watcher(nullptr);
        auto* a = new Watcher(nullptr);
        w->link = a;
        a->link = w;
        a->FreeNotification(w);
        if (fromWatcher)
            w->RemoveFreeNotification(a);
        else
            a->RemoveFreeNotification(w);
        delete a;
        // Only the freed a's address is compared here; it is not dereferenced.
        EXPECT_EQ(w->link, a) << "not told";
        delete w; // would tell the deleted a (the sanitizer reports it)
    }
    // The other way round, both alive: the one that stays is not told.
    for (bool fromWatcher : {false, true}) {
        // Lives on the stack and is destroyed at the end of each pass, after w.
        Watcher a(nullptr);
        auto* w = new Watcher(nullptr);
        a.link = w;
        a.FreeNotification(w);
        if (fromWatcher)
            w->RemoveFreeNotification(&a);
        else
            a.RemoveFreeNotification(w);
        delete w;
        EXPECT_EQ(a.link, w) << "not told";
    }
}

TEST(ComponentTest, LoadedRunsOnceAfterNestedLoading)
{
    Watcher w(nullptr);
    // The calls nest: the first EndLoading leaves csLoading set and loaded at 0, and Loaded runs
    // once, at the second.
    w.BeginLoading();
    w.BeginLoading();
    EXPECT_TRUE(w.ComponentState().Contains(csLoading));
    w.EndLoading();
    EXPECT_EQ(w.loaded, 0);
    w.EndLoading();
    EXPECT_EQ(w.loaded, 1);
    EXPECT_FALSE(w.ComponentState().Contains(csLoading));
}

struct Item : TCollectionItem {
    using TCollectionItem::TCollectionItem;
    std::string ClassName() const override { return "Item"; }
    int value = 0;
    // Copies value from another Item and hands any other source to the base Assign.
    void Assign(const TPersistent* s) override
    {
        if (auto* i = dynamic_cast<const Item*>(s))
            value = i->value;
        else
            TCollectionItem::Assign(s);
    }
};

TEST(CollectionTest, ItemsAreOwnedCheckedAndReported)
{
    // The factory makes each item that Add creates, with the collection as its owner.
    TCollection c([](TCollection* o) { return new Item(o); });
    int changes = 0;
    c.OnChange = [&] { ++changes; };
    auto* a = static_cast<Item*>(c.Add());
    auto* b = static_cast<Item*>(c.Add());
    a->value = 1;
    b->value = 2;
    // Two changes for two Adds; setting value is a plain field write and reports nothing.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(b->Index(), 1);
    b->SetIndex(0);
    EXPECT_EQ(c.Items(0), b);
    EXPECT_THROW(c.Items(2), EListError);
    EXPECT_THROW(c.Items(-1), EListError);
    EXPECT_THROW(c.Delete(5), EListError);

    c.BeginUpdate();
    delete a;  // an item freed on its own leaves the collection
    c.Add();
    EXPECT_EQ(c.Count(), 2);
    // before is taken after the delete and the Add, so this shows EndUpdate reports one change.
    int before = changes;
    c.EndUpdate();
    EXPECT_EQ(changes, before + 1);

    TCollection d([](TCollection* o) { return new Item(o); });
    d.Assign(&c);
    ASSERT_EQ(d.Count(), 2);
    // After b moved to index 0 and a was freed, c holds b (value 2) then a new item, and Assign
    // copies them in that order.
    EXPECT_EQ(static_cast<Item*>(d.Items(0))->value, 2);
    TComponent notACollection;
    EXPECT_THROW(d.Assign(&notACollection), EConvertError);
}

TEST(SetAndRectTest, SetOperationsAndRectangleRules)
{
    enum E { e0, e1, e2 };
    TSet<E> s{e0, e2};
    // Members e0 and e2 set bits 0 and 2: 1 + 4 = 5.
    EXPECT_EQ(s.Bits(), 5u);
    EXPECT_TRUE((s - e0).Contains(e2));
    EXPECT_FALSE((s * TSet<E>{e1}).Contains(e1));
    TRect r = Rect(0, 0, 10, 5);
    EXPECT_TRUE(PtInRect(r, Point(9, 4)));
    // The right and bottom edges lie outside: x = 10 is not in 0..10.
    EXPECT_FALSE(PtInRect(r, Point(10, 4)));
    TRect out;
    // These rectangles only touch at x = 10, so they share no area.
    EXPECT_FALSE(IntersectRect(out, r, Rect(10, 0, 20, 5)));
    EXPECT_TRUE(IntersectRect(out, r, Rect(5, 2, 20, 5)));
    // The overlap takes the larger left and top and the smaller right and bottom: (5,2) to (10,5).
    EXPECT_EQ(out, Rect(5, 2, 10, 5));
}

}  // namespace
