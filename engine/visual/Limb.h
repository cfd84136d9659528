#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <array>
#include <cstdint>
#include <utility>

namespace pa {

/// Which limb of a posed body an object is.
enum class LimbRole : std::uint8_t { LeftArm, RightArm, LeftLeg, RightLeg };

/// Names of the limb roles in scene files.
inline constexpr std::array<std::pair<const char*, LimbRole>, 4> DescribeEnum(LimbRole) {
    return {{{"LeftArm", LimbRole::LeftArm},
             {"RightArm", LimbRole::RightArm},
             {"LeftLeg", LimbRole::LeftLeg},
             {"RightLeg", LimbRole::RightLeg}}};
}

/// Marks its object as a limb of the body an animator above it poses: the pose swings it (and
/// its children) about the object's own x axis at draw time, by its role. Acts while enabled.
class Limb : public Component {
public:
    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    static void Describe(TypeBuilder<Limb>& t);

    /// The limb this object is.
    LimbRole role() const { return m_role; }
    /// Sets the limb this object is.
    void SetRole(LimbRole role) { m_role = role; }

private:
    LimbRole m_role = LimbRole::LeftArm;
};

} // namespace pa
