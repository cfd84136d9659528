#pragma once

#include "engine/core/World.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace pa::test {

/// Whether Spawn holds a description to the classes' rules (required fields, checks) as the
/// scene loader does, or builds a partial scene a test fills in by hand.
enum class SpawnRules { Checked, Skipped };

/// Builds the objects of a scene description held in memory ("/objects/<i>" paths, the file
/// named "test fixture"), as a scene file would: every object and component first, then every
/// field, then (when Checked) the classes' rules, then Awake and OnEnable. A broken description
/// throws LoadError like the loader and leaves nothing behind. Returns the roots.
std::vector<SceneObject*> Spawn(World& world, const nlohmann::json& objects,
                                SpawnRules rules = SpawnRules::Checked);

} // namespace pa::test
