#pragma once
// Tells a holder that is no component itself (a control, a plain object)
// when components it refers to are destroyed. The holder owns a
// TRemovalWatch, watches each component it keeps a pointer to and drops
// the pointer in the handler. A component watched for several roles is
// watched until every role let it go (Unwatch once per Watch).

#include "platform/services/ClassBase.h"

#include <functional>
#include <map>

class TRemovalWatch : public TComponent {
public:
    explicit TRemovalWatch(std::function<void(TComponent* Removed)> onRemoved);
    ~TRemovalWatch() override;
    std::string ClassName() const override { return "TRemovalWatch"; }

    // Nothing for null.
    void Watch(TComponent* c);
    void Unwatch(TComponent* c);
    // Unwatches old and watches now (a pointer being replaced).
    void Replace(TComponent* old, TComponent* now);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::function<void(TComponent*)> onRemoved_;
    std::map<TComponent*, int> roles_;
};
