#include "platform/RemovalWatch.h"

TRemovalWatch::TRemovalWatch(std::function<void(TComponent*)> onRemoved) : onRemoved_(std::move(onRemoved)) {}

TRemovalWatch::~TRemovalWatch()
{
    // The watched components forget this watch (the base tells them too,
    // but the handler must not run any more).
    onRemoved_ = nullptr;
}

void TRemovalWatch::Watch(TComponent* c)
{
    if (!c || c == this) return;
    if (roles_[c]++ == 0) FreeNotification(c);
}

void TRemovalWatch::Unwatch(TComponent* c)
{
    auto it = roles_.find(c);
    if (it == roles_.end()) return;
    if (--it->second > 0) return;
    roles_.erase(it);
    RemoveFreeNotification(c);
}

void TRemovalWatch::Replace(TComponent* old, TComponent* now)
{
    if (old == now) return;
    Watch(now);
    Unwatch(old);
}

void TRemovalWatch::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (roles_.erase(AComponent) == 0) return;
    if (onRemoved_) onRemoved_(AComponent);
}
