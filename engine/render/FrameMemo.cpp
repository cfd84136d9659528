/*
 * Decides whether a new frame would look the same as the last one drawn, by keeping a copy of that
 * frame's draw list and of the values behind its pointers. Remember stores the list, view and
 * size, and has Capture copy what the pointers lead to. Same makes the cheap checks first, then
 * compares the lists field by field, and last captures the new list's pointees to hold them
 * against the stored ones. Those two captures line up entry by entry because the lists have
 * already been found equal.
 */
#include "engine/render/FrameMemo.h"

#include "engine/ui/Sprite.h"
#include "engine/visual/Material.h"
#include "engine/visual/TextureImage.h"

#include <algorithm>

namespace pa {

namespace {

// Material and image are compared by identity here. A material recoloured in place still passes,
// and it is the captured colour that tells the frames apart.
bool Equal(const MeshDraw& a, const MeshDraw& b) {
    return a.shape == b.shape && a.material == b.material && a.image == b.image &&
           a.model == b.model && a.object == b.object;
}

bool Equal(const OutlineDraw& a, const OutlineDraw& b) {
    return a.shape == b.shape && a.model == b.model && a.color == b.color && a.width == b.width &&
           a.fill == b.fill;
}

bool Equal(const LineDraw& a, const LineDraw& b) {
    return a.from == b.from && a.to == b.to && a.width == b.width && a.color == b.color;
}

// The text itself is compared among the pointees.
bool Equal(const LabelDraw& a, const LabelDraw& b) {
    return a.position == b.position && a.rotation == b.rotation && a.size == b.size &&
           a.color == b.color && a.faceCamera == b.faceCamera && a.outlineWidth == b.outlineWidth &&
           a.outlineColor == b.outlineColor;
}

bool Equal(const ParticleDraw& a, const ParticleDraw& b) {
    return a.position == b.position && a.size == b.size && a.color == b.color;
}

// The texture pointer is left out: Capture copies the text it leads to, so equal names at
// different addresses count as the same.
bool Equal(const DecalDraw& a, const DecalDraw& b) {
    return a.position == b.position && a.rotation == b.rotation && a.size == b.size &&
           a.color == b.color && a.priority == b.priority;
}

bool Equal(const ShadowDraw& a, const ShadowDraw& b) {
    return a.position == b.position && a.radius == b.radius && a.strength == b.strength;
}

bool Equal(const UiDrawItem& a, const UiDrawItem& b) {
    return a.kind == b.kind && a.rect.min == b.rect.min && a.rect.max == b.rect.max &&
           a.color == b.color && a.tint == b.tint && a.pixelScale == b.pixelScale &&
           a.object == b.object && a.sprite == b.sprite && a.fillMethod == b.fillMethod &&
           a.fillAmount == b.fillAmount && a.text == b.text && a.fontPixels == b.fontPixels &&
           a.alignment == b.alignment && a.bold == b.bold && a.outline == b.outline &&
           a.outlineColor == b.outlineColor && a.outlinePixels == b.outlinePixels;
}

bool Equal(const LightSetup& a, const LightSetup& b) {
    return a.direction == b.direction && a.color == b.color && a.intensity == b.intensity &&
           a.ambient == b.ambient && a.fog == b.fog && a.fogColor == b.fogColor &&
           a.fogStart == b.fogStart && a.fogEnd == b.fogEnd;
}

// Floats are compared exactly, so the smallest camera movement makes a new frame.
bool Equal(const RenderView& a, const RenderView& b) {
    return a.position == b.position && a.rotation == b.rotation && a.fieldOfView == b.fieldOfView &&
           a.orthographicSize == b.orthographicSize && a.nearClip == b.nearClip &&
           a.farClip == b.farClip && a.orthographic == b.orthographic &&
           a.clearColor == b.clearColor;
}

// Passing both ends of both ranges makes lists of different length unequal, with no read past the
// shorter one.
template <class T> bool EqualAll(const std::vector<T>& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const T& x, const T& y) { return Equal(x, y); });
}

} // namespace

// Flattens the pointees in a fixed order: meshes, labels, decals, then sprites. A mesh, label or
// decal with a null pointer still adds a default entry, which keeps later entries at matching
// positions.
void FrameMemo::Capture(const DrawList& list, std::vector<Pointee>& out) const {
    out.clear();
    for (const MeshDraw& m : list.meshes) {
        Pointee p;
        if (m.material) {
            p.color = m.material->color();
            p.emission = m.material->emission();
            p.text = m.material->texture();
            p.kind = m.material->transparent() ? 1 : 0;
        }
        // The version stands in for the pixels, which are not compared.
        if (m.image) p.version = m.image->version();
        out.push_back(std::move(p));
    }
    for (const LabelDraw& l : list.labels) {
        Pointee p;
        if (l.text) p.text = *l.text;
        out.push_back(std::move(p));
    }
    for (const DecalDraw& d : list.decals) {
        Pointee p;
        if (d.texture) p.text = *d.texture;
        out.push_back(std::move(p));
    }
    for (const UiDrawItem& u : list.ui) {
        // Skipping is harmless to the alignment, since Same has already matched the sprite
        // pointers item by item.
        if (!u.sprite) continue;
        Pointee p;
        p.text = u.sprite->image();
        p.kind = static_cast<int>(u.sprite->shape());
        p.number = u.sprite->cornerRadius();
        out.push_back(std::move(p));
    }
}

bool FrameMemo::Same(const DrawList& list, const RenderView& view, int width, int height) const {
    if (!m_held || width != m_width || height != m_height || !list.surfaces.empty()) return false;
    if (!Equal(view, m_view) || !Equal(list.light, m_list.light)) return false;
    // The remembered list's pointers are compared but not followed, as their objects may have
    // changed since; their old values are in m_pointees.
    if (!EqualAll(list.meshes, m_list.meshes) || !EqualAll(list.outlines, m_list.outlines) ||
        !EqualAll(list.lines, m_list.lines) || !EqualAll(list.labels, m_list.labels) ||
        !EqualAll(list.particles, m_list.particles) || !EqualAll(list.decals, m_list.decals) ||
        !EqualAll(list.shadows, m_list.shadows) || !EqualAll(list.ui, m_list.ui))
        return false;
    // The scratch vector is a member so that its storage is reused from frame to frame.
    Capture(list, m_scratch);
    return m_scratch == m_pointees;
}

// Call it before anything the list points to changes, because Capture reads those values now.
void FrameMemo::Remember(const DrawList& list, const RenderView& view, int width, int height) {
    m_held = true;
    m_list = list;
    m_view = view;
    m_width = width;
    m_height = height;
    Capture(list, m_pointees);
}

} // namespace pa
