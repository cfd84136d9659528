#pragma once

#include "engine/core/Component.h"

class Tower;

/// Marks an object as pointing at a tower; it has no behaviour of its own.
class TargetArrow : public pa::Component {
public:
    /// The tower pointed at.
    pa::Ref<::Tower> Tower;

    static void Describe(pa::TypeBuilder<TargetArrow>& t);
};
