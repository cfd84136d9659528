#pragma once

#include "engine/audio/SoundClip.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace pa::test {

/// The "fields" object of a sound clip file under the project's assets/ ("data/sounds/Coin.json").
nlohmann::json ShippedClipFields(const std::string& file);
/// A clip read from a file under assets/ the way the asset loader reads it: fields, then
/// OnLoaded, which synthesises the samples.
std::unique_ptr<SoundClip> LoadShippedClip(const std::string& file);

} // namespace pa::test
