#include "engine/render/SceneWalk.h"

#include "engine/core/World.h"
#include "engine/physics/Cloth.h"
#include "engine/render/MeshData.h"
#include "engine/visual/Animator.h"
#include "engine/visual/ClothRenderer.h"
#include "engine/visual/DecalPainter.h"
#include "engine/visual/Light.h"
#include "engine/visual/Limb.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/Outline.h"
#include "engine/visual/ParticleEffect.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/TextLabel.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace pa {

namespace {

struct Extent {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

const Extent& ShapeExtent(MeshShape shape) {
    static const std::array<Extent, static_cast<std::size_t>(MeshShape::Count)> extents = [] {
        std::array<Extent, static_cast<std::size_t>(MeshShape::Count)> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            MeshData data = MeshData::Build(static_cast<MeshShape>(i));
            out[i] = {data.boundsMin, data.boundsMax};
        }
        return out;
    }();
    return extents[static_cast<std::size_t>(shape)];
}

Mat4 LocalMatrix(const Transform& t) {
    return glm::scale(glm::translate(Mat4(1.0f), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()),
                      t.localScale());
}

} // namespace

const DrawList& SceneWalk::Collect(World& world, int width, int height) {
    m_list.Clear();
    m_haveLight = false;
    m_shadowPlane = 0.0f;
    m_shadowStrength = RenderSettings().shadowStrength();
    // Settings first: shadows need the ground plane while objects are visited.
    for (const RenderSettings* settings : world.FindAll<RenderSettings>()) {
        if (!settings->enabled()) continue;
        LightSetup& l = m_list.light;
        l.ambient = settings->ambientColor();
        l.fog = settings->fog();
        l.fogColor = settings->fogColor();
        l.fogStart = settings->fogStart();
        l.fogEnd = settings->fogEnd();
        m_shadowPlane = settings->shadowPlaneHeight();
        m_shadowStrength = settings->shadowStrength();
        break;
    }
    for (Scene* scene : world.LoadedScenes()) {
        for (SceneObject* root : scene->roots())
            Visit(*root, Mat4(1.0f), nullptr, nullptr);
    }
    // Higher priority stamps are drawn later, over lower ones; equal ones in painting order.
    std::stable_sort(
        m_list.decals.begin(), m_list.decals.end(),
        [](const DecalDraw& a, const DecalDraw& b) { return a.priority < b.priority; });
    if (width > 0 && height > 0)
        m_list.ui = BuildUiDrawList(world, static_cast<float>(width), static_cast<float>(height));
    return m_list;
}

void SceneWalk::Visit(const SceneObject& object, const Mat4& parentDraw, const Animator* animator,
                      const Outline* outline) {
    if (!object.activeInHierarchy()) return;
    Mat4 local = LocalMatrix(object.transform());
    if (animator) {
        for (const auto& c : object.components()) {
            if (auto* limb = dynamic_cast<const Limb*>(c.get()); limb && limb->enabled()) {
                local = local * animator->pose().LimbTurn(limb->role());
                break;
            }
        }
    }
    // An animator poses its own object's body and the limbs below it.
    for (const auto& c : object.components()) {
        if (auto* a = dynamic_cast<const Animator*>(c.get())) {
            animator = a;
            local = local * a->pose().BodyTurn();
            break;
        }
    }
    const Mat4 draw = parentDraw * local;

    for (const auto& c : object.components()) {
        if (auto* o = dynamic_cast<const Outline*>(c.get()); o && o->enabled()) outline = o;
    }
    for (const auto& component : object.components()) {
        const Component* c = component.get();
        if (!c->enabled()) continue;
        if (auto* mesh = dynamic_cast<const MeshRenderer*>(c)) {
            std::size_t slots = std::max<std::size_t>(1, mesh->materialCount());
            for (std::size_t i = 0; i < slots; ++i)
                m_list.meshes.push_back(
                    {mesh->mesh(), mesh->drawnMaterial(i), mesh->image().get(), draw, &object});
            if (outline) {
                m_list.outlines.push_back({mesh->mesh(), draw, outline->outlineColor(),
                                           outline->outlineWidth(), outline->fillColor()});
            }
            if (mesh->castShadow()) {
                const Extent& e = ShapeExtent(mesh->mesh());
                Vec3 centre = Vec3(draw * Vec4((e.min + e.max) * 0.5f, 1.0f));
                Vec3 scale(glm::length(Vec3(draw[0])), glm::length(Vec3(draw[1])),
                           glm::length(Vec3(draw[2])));
                Vec3 size = (e.max - e.min) * scale;
                float height = centre.y - size.y * 0.5f - m_shadowPlane;
                float fade = std::clamp(1.0f - height / 4.0f, 0.0f, 1.0f);
                if (fade > 0.0f && height > -size.y) {
                    m_list.shadows.push_back({{centre.x, m_shadowPlane, centre.z},
                                              0.55f * std::max(size.x, size.z),
                                              m_shadowStrength * fade});
                }
            }
        } else if (auto* line = dynamic_cast<const LineRenderer*>(c)) {
            const auto& points = line->positions();
            for (std::size_t i = 1; i < points.size(); ++i) {
                Vec3 a = points[i - 1], b = points[i];
                if (!line->useWorldSpace()) {
                    a = Vec3(draw * Vec4(a, 1.0f));
                    b = Vec3(draw * Vec4(b, 1.0f));
                }
                m_list.lines.push_back({a, b, line->width(), line->color()});
            }
        } else if (auto* label = dynamic_cast<const TextLabel*>(c)) {
            if (label->text().empty()) continue;
            float scale = glm::length(Vec3(draw[1]));
            LabelDraw& d = m_list.labels.emplace_back();
            d = {&label->text(),        Vec3(draw[3]),  object.transform().rotation(),
                 label->size() * scale, label->color(), label->faceCamera()};
            if (label->outline()) {
                d.outlineWidth = label->outlineWidth() * d.size;
                d.outlineColor = label->outlineColor();
                d.outlineColor.a *= d.color.a; // a faded label fades its rim too
            }
        } else if (auto* fx = dynamic_cast<const ParticleEffect*>(c)) {
            for (const Particle& p : fx->particles()) {
                if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
                m_list.particles.push_back({p.position, p.size, p.color});
            }
        } else if (auto* painter = dynamic_cast<const DecalPainter*>(c)) {
            for (const DecalStamp& s : painter->stamps()) {
                if (s.printed) continue; // part of its surface's own texture
                DecalDraw d{s.position,       s.rotation,          s.size,
                            painter->color(), &painter->texture(), s.priority};
                d.color.a *= s.opacity;
                if (s.onTarget) {
                    // A stamp whose surface is gone or hidden is not seen.
                    const SceneObject* target = s.target.get();
                    if (!target || !target->activeInHierarchy()) continue;
                    d.position = target->transform().TransformPoint(s.position);
                    d.rotation = target->transform().rotation() * s.rotation;
                }
                m_list.decals.push_back(d);
            }
        } else if (auto* surface = dynamic_cast<const ClothRenderer*>(c)) {
            const Cloth* cloth = surface->cloth();
            if (!cloth || cloth->positions().empty()) continue;
            const Material* m = surface->material().get();
            m_list.surfaces.push_back(
                {&cloth->positions(), &cloth->normals(), &cloth->uvs(), &cloth->triangles(),
                 &surface->image(), m ? m->color() : Color(1.0f), m ? m->emission() : Color(0.0f)});
        } else if (auto* light = dynamic_cast<const Light*>(c); light && !m_haveLight) {
            m_haveLight = true;
            m_list.light.direction = glm::normalize(object.transform().forward());
            m_list.light.color = light->color();
            m_list.light.intensity = light->intensity();
        }
    }
    for (const SceneObject* child : object.children())
        Visit(*child, draw, animator, outline);
}

} // namespace pa
