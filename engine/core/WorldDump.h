#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pa {

class SceneObject;
class World;

/// Every loaded scene with its objects, their components and fields (through the type registry).
nlohmann::json DumpWorld(World& world);

/// Path of an object from its scene root ("Scene:Root/Child").
std::string ObjectPath(const SceneObject& object);

} // namespace pa
