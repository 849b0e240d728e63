#pragma once
// An object that counts its destructions (ownership tests): TrackedAs<Base>
// for an object of a given kind (a cell graphic, say), Tracked for a plain
// one.

#include "platform/services/ClassBase.h"

template <class Base> struct TrackedAs : Base {
    explicit TrackedAs(int* counter) : counter_(counter) {}
    ~TrackedAs() override { ++*counter_; }
    int* counter_;
};

struct Tracked : TrackedAs<TObject> {
    using TrackedAs::TrackedAs;
};
