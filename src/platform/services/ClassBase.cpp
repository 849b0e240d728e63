/*
 * Implements an owner tree of components and a list of owned collection items. A component owns
 * the children inserted into it and deletes them, last first, when it is destroyed. Components can
 * also register with each other for free notification, and each is told through Notification when
 * the other goes away. A collection creates items through an optional factory and deletes them
 * itself, and a deleted item takes itself out of its collection's list. Collection changes reach
 * OnChange through Changed and Update, and nested BeginUpdate and EndUpdate calls hold them back
 * until the last EndUpdate.
 */
#include "platform/services/ClassBase.h"

#include <algorithm>

// The base class never copies: it always throws EConvertError, naming the source's class or "nil"
// for a null source.
void TPersistent::Assign(const TPersistent* Source)
{
    std::string from = Source ? Source->ClassName() : std::string("nil");
    throw EConvertError("Cannot assign a " + from + " to a " + ClassName());
}

// --- TComponent -----------------------------------------------------------------

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // With csDestroying set, RemoveComponent sends no opRemove notices while the children are torn
    // down.
    state_.Include(csDestroying);
    // Tell everyone who asked that this component goes away.
    auto notifies = freeNotifies_;
    // Loop over a copy because RemoveFreeNotification edits both lists while they are walked.
    freeNotifies_.clear();
    for (TComponent* c : notifies) {
        c->RemoveFreeNotification(this);
        c->Notification(this, opRemove);
    }
    // Destroy owned components, last created first.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // RemoveComponent clears the child's owner_ first, so the child's own destructor does not
        // reach back into this list.
        RemoveComponent(c);
        delete c;
    }
    if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int i) const
{
    // Out-of-range indexes raise a list index error instead of reading past the vector.
    if (i < 0 || i >= ComponentCount()) RaiseListIndexError(i);
    return components_[static_cast<size_t>(i)];
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    // An empty name never matches, even a component with an empty name; otherwise the first
    // SameText match wins.
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->Name(), name)) return c;
    return nullptr;
}

void TComponent::BeginLoading()
{
    // Loading nests: after two BeginLoading calls, the first EndLoading leaves the count at 1, and
    // only the second clears csLoading and calls Loaded.
    if (loading_++ == 0) state_.Include(csLoading);
}

void TComponent::EndLoading()
{
    // An unmatched EndLoading is ignored, so the counter cannot wrap below zero.
    if (loading_ == 0) return;
    if (--loading_ == 0) {
        state_.Exclude(csLoading);
        Loaded();
    }
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    // Links go both ways and are not duplicated, so either component's destruction notifies the
    // other; null and self are ignored.
    if (!AComponent || AComponent == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
    if (std::find(AComponent->freeNotifies_.begin(), AComponent->freeNotifies_.end(), this) ==
        AComponent->freeNotifies_.end())
        AComponent->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent) return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent),
                        freeNotifies_.end());
    // Both ways: a component left on the other's list would be told of
    // that one's end after its own.
    auto& theirs = AComponent->freeNotifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::SetOwner(TComponent* AOwner)
{
    // Detach from the old owner before attaching, so the component is never listed under two
    // owners.
    if (AOwner == owner_) return;
    if (owner_) owner_->RemoveComponent(this);
    if (AOwner) AOwner->InsertComponent(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // Owned components hear of their siblings' removal, so a window's
    // controls drop their links to each other.
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // Iterate a copy so a handler that inserts or removes components does not invalidate the loop.
    for (TComponent* c : std::vector<TComponent*>(components_))
        if (c != AComponent) c->Notification(AComponent, Operation);
}

void TComponent::Loaded() {}

void TComponent::InsertComponent(TComponent* c)
{
    components_.push_back(c);
    c->owner_ = this;
    // The owner, and through it every other child, hears of the new component.
    Notification(c, opInsert);
}

void TComponent::RemoveComponent(TComponent* c)
{
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it == components_.end()) return;
    if (!state_.Contains(csDestroying)) Notification(c, opRemove);
    components_.erase(std::find(components_.begin(), components_.end(), c));
    c->owner_ = nullptr;
}

// --- TCollectionItem -----------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* ACollection) : collection_(ACollection) {}

TCollectionItem::~TCollectionItem()
{
    if (collection_) collection_->RemoveItem(this);
}

// Linear search; returns -1 for a detached item or one no longer in the list.
int TCollectionItem::Index() const
{
    if (!collection_) return -1;
    const auto& v = collection_->items_;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TCollectionItem::SetIndex(int Value)
{
    if (!collection_) return;
    int cur = Index();
    if (cur == Value) return;
    // Move raises a list index error when Value is outside 0..Count()-1.
    collection_->Move(cur, Value);
}

void TCollectionItem::Changed(bool AllItems)
{
    // A null item tells the collection that everything changed.
    if (collection_) collection_->Changed(AllItems ? nullptr : this);
}

// --- TCollection ------------------------------------------------------------------

TCollection::TCollection(TItemFactory factory) : factory_(std::move(factory)) {}

TCollection::~TCollection()
{
    // Items are detached before deletion, so their destructors skip RemoveItem; clearing_ also
    // suppresses Notify and Changed.
    clearing_ = true;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        (*it)->collection_ = nullptr;
        delete *it;
    }
    items_.clear();
}

TCollectionItem* TCollection::Items(int i) const
{
    if (i < 0 || i >= Count()) RaiseListIndexError(i);
    return items_[static_cast<size_t>(i)];
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int i)
{
    // i may equal Count() to append.
    if (i < 0 || i > Count()) RaiseListIndexError(i);
    TCollectionItem* item = factory_ ? factory_(this) : new TCollectionItem(this);
    // Set again in case the factory did not bind the item.
    item->collection_ = this;
    items_.insert(items_.begin() + i, item);
    Notify(item, true);
    Changed(nullptr);
    return item;
}

void TCollection::Delete(int i)
{
    TCollectionItem* item = Items(i);
    // Items raises first on a bad index, so nothing is deleted then.
    delete item;  // leaves the list through RemoveItem
}

void TCollection::Clear()
{
    if (items_.empty()) return;
    // Holding updates makes OnChange fire once for the whole clear instead of per item; the empty
    // check avoids a needless OnChange.
    BeginUpdate();
    while (!items_.empty()) delete items_.back();
    EndUpdate();
}

void TCollection::Exchange(int a, int b)
{
    // These calls only check that both indexes are in range.
    Items(a);
    Items(b);
    std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
    Changed(nullptr);
}

void TCollection::Move(int from, int to)
{
    Items(from);
    Items(to);
    TCollectionItem* item = items_[static_cast<size_t>(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, item);
    Changed(nullptr);
}

void TCollection::EndUpdate()
{
    // An unmatched EndUpdate is ignored; the last matching call fires one Changed.
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0) Changed(nullptr);
}

void TCollection::Assign(const TPersistent* Source)
{
    auto* src = dynamic_cast<const TCollection*>(Source);
    if (!src) {
        // A non-collection source reaches the base class, which throws.
        TPersistent::Assign(Source);
        return;
    }
    // Assigning to itself would clear the source before copying it.
    if (src == this) return;
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* it : src->items_) Add()->Assign(it);
    } catch (...) {
        // Undo the BeginUpdate so a failed copy does not leave the collection's updates held.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Update(TCollectionItem*)
{
    if (OnChange) OnChange();
}

void TCollection::Changed(TCollectionItem* Item)
{
    if (updateCount_ == 0) Update(Item);
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    auto it = std::find(items_.begin(), items_.end(), item);
    // Items not in the list are ignored.
    if (it == items_.end()) return;
    items_.erase(it);
    item->collection_ = nullptr;
    if (!clearing_) {
        Notify(item, false);
        Changed(nullptr);
    }
}
