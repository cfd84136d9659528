/*
 * Flattens the loaded scenes into a draw list of meshes, lines, labels, particles, decals, cloth
 * surfaces, light and interface items. Collect first notes which objects carry animators, limbs
 * and outlines, then Place walks the tree and stores each active object's posed matrix, tree order
 * and outline in a node. The Add methods then take one kind of component at a time, mostly through
 * Gather, which keeps the enabled ones on placed objects and puts them in tree order. Nodes
 * persist between frames and are told apart by frame number, so the steps must run in the order
 * Collect gives them.
 */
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

// The bounds of every shape are worked out on the first call and kept; later calls just index the
// array. The shape must be a real one, below Count.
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

// Scale applies first, then rotation, then translation, so children inherit the product in the
// usual way.
Mat4 LocalMatrix(const Transform& t) {
    return glm::scale(glm::translate(Mat4(1.0f), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()),
                      t.localScale());
}

} // namespace

const DrawList& SceneWalk::Collect(const World& world, int width, int height) {
    m_list.Clear();
    // Raising the frame number makes every node's marks and placement out of date at once, with no
    // need to clear them.
    ++m_frame;
    m_placed = 0;
    // Defaults for a world where no settings component applies; AddSettings overwrites them when
    // it finds one.
    m_shadowPlane = 0.0f;
    m_shadowStrength = RenderSettings::kDefaultShadowStrength;
    if (const DrawScene* scene = world.FindService<DrawScene>()) {
        // Settings first: shadows need the ground plane while meshes are added.
        AddSettings(*scene);
        // Has to precede Place, which reads the marks while it walks.
        NotePosesAndOutlines(*scene);
        for (const Scene* s : world.LoadedScenes()) {
            for (const SceneObject* root : s->roots())
                Place(*root, Mat4(1.0f), nullptr, nullptr);
        }
        // From here on the nodes are complete and m_nodes no longer grows, so pointers into it
        // hold for the rest of the walk.
        AddMeshes(*scene);
        AddLines(*scene);
        AddLabels(*scene);
        AddParticles(*scene);
        AddDecals(*scene);
        AddSurfaces(*scene);
        AddLight(*scene);
    }
    // The interface is laid out in pixels, so it needs a picture with an area; it does not depend
    // on the draw scene.
    if (width > 0 && height > 0)
        m_list.ui = BuildUiDrawList(world, static_cast<float>(width), static_cast<float>(height));
    return m_list;
}

// Nodes are indexed by the handle's slot. Growing the vector can move them all, so a reference
// from an earlier call must not be used after a call for another object.
SceneWalk::Node& SceneWalk::NodeOf(const SceneObject& object) {
    const std::size_t slot = object.handle().index;
    if (slot >= m_nodes.size()) m_nodes.resize(slot + 1);
    return m_nodes[slot];
}

// Returns null for an object this frame's walk did not reach, such as one under an inactive
// parent, even if its slot still holds an older matrix.
const SceneWalk::Node* SceneWalk::Placed(const SceneObject& object) const {
    const std::size_t slot = object.handle().index;
    if (slot >= m_nodes.size() || m_nodes[slot].visited != m_frame) return nullptr;
    return &m_nodes[slot];
}

void SceneWalk::NotePosesAndOutlines(const DrawScene& scene) {
    // Lists hold an object's components in the object's own order, so "first" and "last" below
    // are the object's first and last.
    auto mark = [&](const SceneObject& object) -> Node& {
        Node& n = NodeOf(object);
        // The first mark in a frame drops the pointers left from earlier frames, which may lead to
        // components that are gone. Later marks in the same frame keep what has been noted.
        if (n.marked != m_frame) {
            n.marked = m_frame;
            n.animator = nullptr;
            n.limb = nullptr;
            n.own = nullptr;
        }
        return n;
    };
    for (const DrawScene::Id id : scene.Of(DrawKind::Animator)) {
        // An animator poses its object whether it is switched on or not.
        if (const Animator* a = scene.Find<Animator>(id)) {
            Node& n = mark(a->object());
            if (!n.animator) n.animator = a;
        }
    }
    for (const DrawScene::Id id : scene.Of(DrawKind::Limb)) {
        if (const Limb* limb = scene.Find<Limb>(id); limb && limb->enabled()) {
            Node& n = mark(limb->object());
            if (!n.limb) n.limb = limb;
        }
    }
    // Each enabled outline overwrites the one before, so the last one wins, whereas the first
    // animator and the first enabled limb are kept.
    for (const DrawScene::Id id : scene.Of(DrawKind::Outline)) {
        if (const Outline* o = scene.Find<Outline>(id); o && o->enabled())
            mark(o->object()).own = o;
    }
}

// Walks the tree depth first, handing the posed matrix, the nearest animator and the nearest
// outline down to the children. An inactive object ends its whole branch.
void SceneWalk::Place(const SceneObject& object, const Mat4& parentDraw, const Animator* animator,
                      const Outline* outline) {
    if (!object.activeInHierarchy()) return;
    Node& n = NodeOf(object);
    Mat4 local = LocalMatrix(object.transform());
    if (n.marked == m_frame) {
        // An animator poses its own object's body and the limbs below it.
        if (animator && n.limb) local = local * animator->pose().LimbTurn(n.limb->role());
        // Replaced only after the limb turn above, so an object with both a limb and an animator
        // has its limb turned by the animator higher up and its body by its own.
        if (n.animator) {
            animator = n.animator;
            local = local * animator->pose().BodyTurn();
        }
        // An object's own outline takes over from the inherited one for itself and everything
        // below it.
        if (n.own) outline = n.own;
    }
    const Mat4 draw = parentDraw * local;
    n.visited = m_frame;
    // Parents are numbered before their children: a root gets 0, its first child 1, that child's
    // first child 2.
    n.order = m_placed++;
    n.draw = draw;
    n.outline = outline;
    // n may move as the children's nodes are made: they are given the copy.
    for (const SceneObject* child : object.children())
        Place(*child, draw, animator, outline);
}

// Fills m_drawn with one kind's components in tree order. Each call replaces the previous result,
// so a caller has to finish with it before the next Gather.
void SceneWalk::Gather(const DrawScene& scene, DrawKind kind) {
    m_drawn.clear();
    const std::vector<DrawScene::Id>& ids = scene.Of(kind);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Component* c = scene.Find<Component>(ids[i]);
        if (!c || !c->enabled()) continue;
        const Node* n = Placed(c->object());
        if (!n) continue;
        // The high half of the key is the tree order and the low half the list position, so
        // components of one object keep their own order. Order 3 at position 5 gives 3 * 2^32 + 5,
        // which sorts before anything of order 4.
        m_drawn.push_back({(std::uint64_t(n->order) << 32) | i, c, n});
    }
    // Lists join in creation order, which is tree order until objects move or spawn under older
    // ones; only then is there anything to sort.
    for (std::size_t i = 1; i < m_drawn.size(); ++i) {
        if (m_drawn[i - 1].key > m_drawn[i].key) {
            std::sort(m_drawn.begin(), m_drawn.end(), Drawn::Before);
            break;
        }
    }
}

// Runs before Place, when no node is placed yet and Gather would find nothing, so it asks the
// component itself whether it is active.
void SceneWalk::AddSettings(const DrawScene& scene) {
    // The first enabled settings of an active object, in creation order.
    for (const DrawScene::Id id : scene.Of(DrawKind::Settings)) {
        const RenderSettings* settings = scene.Find<RenderSettings>(id);
        if (!settings || !settings->isActiveAndEnabled() ||
            settings->object().scene().kind() == Scene::Kind::Dormant)
            continue;
        LightSetup& l = m_list.light;
        l.ambient = settings->ambientColor();
        l.fog = settings->fog();
        l.fogColor = settings->fogColor();
        l.fogStart = settings->fogStart();
        l.fogEnd = settings->fogEnd();
        m_shadowPlane = settings->shadowPlaneHeight();
        m_shadowStrength = settings->shadowStrength();
        return;
    }
}

// Adds a mesh entry per material slot, at most one outline per renderer, and a round ground shadow
// for those that cast one.
void SceneWalk::AddMeshes(const DrawScene& scene) {
    Gather(scene, DrawKind::Mesh);
    for (const Drawn& d : m_drawn) {
        const auto& mesh = *static_cast<const MeshRenderer*>(d.component);
        const Mat4& draw = d.node->draw;
        // A renderer with no materials still gets one slot, so that its mesh is drawn.
        const std::size_t slots = std::max<std::size_t>(1, mesh.materialCount());
        for (std::size_t i = 0; i < slots; ++i)
            m_list.meshes.push_back(
                {mesh.mesh(), mesh.drawnMaterial(i), mesh.image().get(), draw, &mesh.object()});
        if (const Outline* outline = d.node->outline) {
            m_list.outlines.push_back({mesh.mesh(), draw, outline->outlineColor(),
                                       outline->outlineWidth(), outline->fillColor()});
        }
        if (!mesh.castShadow()) continue;
        const Extent& e = ShapeExtent(mesh.mesh());
        const Vec3 centre = Vec3(draw * Vec4((e.min + e.max) * 0.5f, 1.0f));
        // The lengths of the matrix columns give the scale without the rotation. The size is
        // therefore that of the unturned box, and a tilted mesh keeps the shadow size it has
        // upright.
        const Vec3 scale(glm::length(Vec3(draw[0])), glm::length(Vec3(draw[1])),
                         glm::length(Vec3(draw[2])));
        const Vec3 size = (e.max - e.min) * scale;
        // Distance from the box's underside to the shadow plane. A unit cube centred at y = 1.5
        // over a plane at 0 has height 1.5 - 0.5 = 1, so fade is 1 - 1 / 4 = 0.75 and the radius
        // below is 0.55.
        const float height = centre.y - size.y * 0.5f - m_shadowPlane;
        const float fade = std::clamp(1.0f - height / 4.0f, 0.0f, 1.0f);
        // No shadow from 4 units up, where fade reaches 0, nor when the box's top is at or below
        // the plane. A box partly sunk into it keeps full strength.
        if (fade > 0.0f && height > -size.y) {
            m_list.shadows.push_back({{centre.x, m_shadowPlane, centre.z},
                                      0.55f * std::max(size.x, size.z),
                                      m_shadowStrength * fade});
        }
    }
}

void SceneWalk::AddLines(const DrawScene& scene) {
    Gather(scene, DrawKind::Line);
    for (const Drawn& d : m_drawn) {
        const auto& line = *static_cast<const LineRenderer*>(d.component);
        const auto& points = line.positions();
        // Each pair of neighbouring points makes a segment: four points give three, and one or
        // none gives nothing.
        for (std::size_t i = 1; i < points.size(); ++i) {
            Vec3 a = points[i - 1], b = points[i];
            // Local points go through the posed matrix, so the line follows an animated body.
            if (!line.useWorldSpace()) {
                a = Vec3(d.node->draw * Vec4(a, 1.0f));
                b = Vec3(d.node->draw * Vec4(b, 1.0f));
            }
            m_list.lines.push_back({a, b, line.width(), line.color()});
        }
    }
}

void SceneWalk::AddLabels(const DrawScene& scene) {
    Gather(scene, DrawKind::Label);
    for (const Drawn& d : m_drawn) {
        const auto& label = *static_cast<const TextLabel*>(d.component);
        if (label.text().empty()) continue;
        const Mat4& draw = d.node->draw;
        // The length of the y column is the scale along the label's height; the other axes do not
        // affect its size.
        const float scale = glm::length(Vec3(draw[1]));
        LabelDraw& l = m_list.labels.emplace_back();
        // The entry points at the label's own string, which must stay alive and unmoved while the
        // list is used. The position includes the animator's pose; the rotation is the
        // transform's.
        l = {&label.text(),        Vec3(draw[3]), label.object().transform().rotation(),
             label.size() * scale, label.color(), label.faceCamera()};
        if (label.outline()) {
            // The rim is a fraction of the final size: size 0.5 at scale 2 gives 1, and an outline
            // width of 0.1 then stays 0.1.
            l.outlineWidth = label.outlineWidth() * l.size;
            l.outlineColor = label.outlineColor();
            l.outlineColor.a *= l.color.a; // a faded label fades its rim too
        }
    }
}

void SceneWalk::AddParticles(const DrawScene& scene) {
    Gather(scene, DrawKind::Particles);
    for (const Drawn& d : m_drawn) {
        for (const Particle& p : static_cast<const ParticleEffect*>(d.component)->particles()) {
            // Faded or shrunken particles would add nothing to the picture. Positions are passed
            // on without the object's matrix.
            if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
            m_list.particles.push_back({p.position, p.size, p.color});
        }
    }
}

void SceneWalk::AddDecals(const DrawScene& scene) {
    Gather(scene, DrawKind::Decal);
    for (const Drawn& d : m_drawn) {
        const auto& painter = *static_cast<const DecalPainter*>(d.component);
        for (const DecalStamp& s : painter.stamps()) {
            if (s.printed) continue; // part of its surface's own texture
            DecalDraw decal{s.position,      s.rotation,         s.size,
                            painter.color(), &painter.texture(), s.priority};
            decal.color.a *= s.opacity;
            if (s.onTarget) {
                // A stamp whose surface is gone or hidden is not seen.
                const SceneObject* target = s.target.get();
                if (!target || !target->activeInHierarchy()) continue;
                // Such a stamp is stored in its target's space, so it is placed anew each frame
                // and moves with the target.
                decal.position = target->transform().TransformPoint(s.position);
                decal.rotation = target->transform().rotation() * s.rotation;
            }
            m_list.decals.push_back(decal);
        }
    }
    // Higher priority stamps are drawn later, over lower ones; equal ones in painting order.
    std::stable_sort(
        m_list.decals.begin(), m_list.decals.end(),
        [](const DecalDraw& a, const DecalDraw& b) { return a.priority < b.priority; });
}

void SceneWalk::AddSurfaces(const DrawScene& scene) {
    Gather(scene, DrawKind::Surface);
    for (const Drawn& d : m_drawn) {
        const auto& surface = *static_cast<const ClothRenderer*>(d.component);
        const Cloth* cloth = surface.cloth();
        if (!cloth || cloth->positions().empty()) continue;
        const Material* m = surface.material().get();
        // The geometry is passed by pointer, not copied, so the cloth must outlive the use of the
        // list. Without a material the surface is white and does not glow.
        m_list.surfaces.push_back({&cloth->positions(), &cloth->normals(), &cloth->uvs(),
                                   &cloth->triangles(), &surface.image(),
                                   m ? m->color() : Color(1.0f), m ? m->emission() : Color(0.0f)});
    }
}

void SceneWalk::AddLight(const DrawScene& scene) {
    // The first light in tree order lights the frame.
    Gather(scene, DrawKind::Light);
    // With no light, direction, colour and intensity keep the values already in the list; ambient
    // and fog come from AddSettings and are not touched here.
    if (m_drawn.empty()) return;
    const auto& light = *static_cast<const Light*>(m_drawn.front().component);
    m_list.light.direction = glm::normalize(light.object().transform().forward());
    m_list.light.color = light.color();
    m_list.light.intensity = light.intensity();
}

} // namespace pa
