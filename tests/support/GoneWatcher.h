#pragma once
// A component that notes every component whose end it hears of (those it
// asked to be told of, and those of its own owner), as a Base: a plain
// component, or a menu or another component a control holds a link to.

#include "platform/services/ClassBase.h"

#include <vector>

template <class Base = TComponent>
class TGoneWatcher : public Base {
public:
    using Base::Base;
    std::vector<TComponent*> gone;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        if (Operation == opRemove) gone.push_back(AComponent);
        Base::Notification(AComponent, Operation);
    }
};
