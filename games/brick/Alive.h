#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <utility>

namespace Brick {

/// Wraps f so that it runs only while owner still exists: tween completions can outlive the
/// component that asked for them.
template <class C, class F> std::function<void()> WhileAlive(C& owner, F f) {
    pa::Ref<C> self(&owner);
    return [self, f = std::move(f)]() mutable {
        if (self) f();
    };
}

} // namespace Brick
