#pragma once

namespace pa {

/// Registers the scene components and data assets the renderer draws (MeshRenderer,
/// SkinnedMeshRenderer, Outline, LineRenderer, TextLabel, ParticleEffect, DecalPainter, Animator,
/// Light, RenderSettings; Material, AnimatorController) under their class names. Safe to call
/// more than once.
void RegisterVisualTypes();

} // namespace pa
