/*
 * Loads a sound clip from the source tree's assets, filling it through its registered type info,
 * so a bad file surfaces as an exception in the calling test.
 */
#include "tests/support/ShippedSound.h"

#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"

#include <fstream>
#include <stdexcept>

namespace pa::test {

nlohmann::json ShippedClipFields(const std::string& file) {
    std::ifstream in(std::string(PA_SOURCE_DIR) + "/assets/" + file);
    if (!in) throw std::runtime_error("no sound clip file assets/" + file);
    // Malformed JSON throws in parse and a missing "fields" key throws in at, so no caller gets an
    // empty object.
    return nlohmann::json::parse(in).at("fields");
}

std::unique_ptr<SoundClip> LoadShippedClip(const std::string& file) {
    auto clip = std::make_unique<SoundClip>();
    const TypeInfo& type = TypeRegistry::Global().Of<SoundClip>();
    AssetAccess::Stamp(*clip, file, &type);
    ReadContext ctx;
    ctx.file = file;
    {
        ReadContext::Scope scope(ctx, "fields");
        type.ReadFields(detail::Untyped(clip.get()), ShippedClipFields(file), ctx);
    }
    clip->OnLoaded();
    return clip;
}

} // namespace pa::test
