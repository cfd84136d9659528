#pragma once

#include "engine/core/Component.h"

namespace Brick {

/// Marks the parent of every brick of the wall being built.
class BricksHolder : public pa::Component {
public:
    static void Describe(pa::TypeBuilder<BricksHolder>&) {}
};

} // namespace Brick
