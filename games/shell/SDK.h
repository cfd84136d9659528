#pragma once

#include "engine/core/Component.h"

/// Placeholder for the publisher's kit on a scene object; it has no members.
class SDK : public pa::Component {};
