/*
 * Resets a frame's lists for refilling; the light returns to its defaults, not to darkness.
 */
#include "engine/render/DrawList.h"

namespace pa {

void DrawList::Clear() {
    meshes.clear();
    outlines.clear();
    lines.clear();
    labels.clear();
    particles.clear();
    decals.clear();
    shadows.clear();
    surfaces.clear();
    ui.clear();
    light = LightSetup{};
}

} // namespace pa
