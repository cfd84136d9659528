/*
 * Enters the visual assets, records and components in the shared type registry, each under a fixed
 * string name. It goes through the registry in three groups: assets, then the records nested in
 * AnimatorController, then components. A class added to the engine's visual set needs its own line
 * here to be found by name.
 */
#include "engine/visual/VisualTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/visual/Animator.h"
#include "engine/visual/AnimatorController.h"
#include "engine/visual/ClothRenderer.h"
#include "engine/visual/DecalPainter.h"
#include "engine/visual/Light.h"
#include "engine/visual/Limb.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/Outline.h"
#include "engine/visual/ParticleEffect.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "engine/visual/StampPicture.h"
#include "engine/visual/TextLabel.h"

namespace pa {

void RegisterVisualTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.AddAsset<Material>("Material");
    r.AddAsset<AnimatorController>("AnimatorController");
    r.AddAsset<StampPicture>("StampPicture");
    // These record names are flat and leave out the enclosing class: AnimatorController::Parameter
    // is registered as "AnimatorParameter". The string is independent of the C++ name, so renaming
    // the class leaves the registered name as it was.
    r.AddRecord<AnimatorController::Parameter>("AnimatorParameter");
    r.AddRecord<AnimatorController::Event>("AnimatorEvent");
    r.AddRecord<AnimatorController::State>("AnimatorState");
    r.AddRecord<AnimatorController::Condition>("AnimatorCondition");
    r.AddRecord<AnimatorController::Transition>("AnimatorTransition");
    r.AddComponent<MeshRenderer>("MeshRenderer");
    r.AddComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    r.AddComponent<Outline>("Outline");
    r.AddComponent<LineRenderer>("LineRenderer");
    r.AddComponent<TextLabel>("TextLabel");
    r.AddComponent<ParticleEffect>("ParticleEffect");
    r.AddComponent<DecalPainter>("DecalPainter");
    r.AddComponent<ClothRenderer>("ClothRenderer");
    r.AddComponent<Animator>("Animator");
    r.AddComponent<Limb>("Limb");
    r.AddComponent<Light>("Light");
    r.AddComponent<RenderSettings>("RenderSettings");
}

} // namespace pa
