/*
 * Lays out a grid of nodes in world space, hands it to the physics world as a soft body and reads
 * the moved nodes back. While the cloth is enabled, positions and normals come from the physics
 * world; otherwise they come from the arrays stored here. Size and resolution changes go through
 * Remake, which replaces the soft body, while the other setters go through SettingsChanged, which
 * keeps it. PointAt and UvAt convert between texture coordinates and world points on whichever
 * nodes are current.
 */
#include "engine/physics/Cloth.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pa {

namespace {

constexpr int kMinNodes = 2;
constexpr int kMaxNodes = 128;
constexpr float kMinMass = 1e-4f;

// Barycentric weights of the point of triangle (a, b, c) nearest to p.
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    // The dot products place p against the corners first, then the edges, and only then the face.
    // The three weights add up to 1, so callers can blend any per-node value with them.
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return {1, 0, 0};
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return {0, 1, 0};
    const float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. With a (0,0,0), b (2,0,0), c (0,0,2) and p (0.5,0,-1), d1 is 1 and d3 is
    // -3, so v is 0.25 and the weights (0.75, 0.25, 0) give the point (0.5,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        const float v = d1 / (d1 - d3);
        return {1 - v, v, 0};
    }
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return {0, 0, 1};
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        const float w = d2 / (d2 - d6);
        return {1 - w, 0, w};
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0, 1 - w, w};
    }
    // No corner or edge claimed p, so its projection lies inside the triangle and va, vb and vc
    // are in proportion to the weights of a, b and c.
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    return {1 - v - w, v, w};
}

} // namespace

void Cloth::Describe(TypeBuilder<Cloth>& t) {
    t.Field("size", &Cloth::m_size);
    t.Field("columns", &Cloth::m_columns).Range(kMinNodes, kMaxNodes);
    t.Field("rows", &Cloth::m_rows).Range(kMinNodes, kMaxNodes);
    t.Field("mass", &Cloth::m_mass);
    t.Field("stiffness", &Cloth::m_stiffness).Range(0.0f, 1.0f);
    t.Field("damping", &Cloth::m_damping).Range(0.0f, 1.0f);
    t.Field("thickness", &Cloth::m_thickness);
    t.Field("pins", &Cloth::m_pins);
}

void Cloth::SetSize(const Vec2& size) {
    m_size = size;
    Remake();
}

void Cloth::SetResolution(int columns, int rows) {
    m_columns = std::clamp(columns, kMinNodes, kMaxNodes);
    m_rows = std::clamp(rows, kMinNodes, kMaxNodes);
    Remake();
}

void Cloth::SetMass(float mass) {
    m_mass = std::max(mass, kMinMass);
    SettingsChanged();
}

void Cloth::SetStiffness(float stiffness) {
    m_stiffness = std::clamp(stiffness, 0.0f, 1.0f);
    SettingsChanged();
}

void Cloth::SetDamping(float damping) {
    m_damping = std::clamp(damping, 0.0f, 1.0f);
    SettingsChanged();
}

void Cloth::SetThickness(float thickness) {
    m_thickness = std::max(thickness, 0.0f);
    SettingsChanged();
}

void Cloth::AddPin(int node, SceneObject& target, const Vec3& offset) {
    m_pins.push_back({node, Ref<SceneObject>(target), offset});
    SettingsChanged();
}

void Cloth::ClearPins() {
    m_pins.clear();
    SettingsChanged();
}

const ClothNodes* Cloth::simulated() const {
    // The id is set only while the cloth is enabled, so a null result sends the accessors to the
    // stored arrays.
    if (m_cloth == ClothId{}) return nullptr;
    const auto* physics = world().FindService<Physics>();
    return physics ? physics->ClothNodesOf(m_cloth) : nullptr;
}

const std::vector<Vec3>& Cloth::positions() const {
    const ClothNodes* nodes = simulated();
    return nodes ? nodes->positions : m_positions;
}

const std::vector<Vec3>& Cloth::normals() const {
    const ClothNodes* nodes = simulated();
    return nodes ? nodes->normals : m_normals;
}

ClothDef Cloth::clothDef() const {
    ClothDef def;
    def.columns = m_columns;
    def.rows = m_rows;
    // This is the layout the soft body was made from, not its current nodes, so a change of
    // settings hands over the same layout again.
    def.positions = m_positions;
    def.normals = m_normals;
    def.triangles = m_triangles;
    def.mass = m_mass;
    def.stiffness = m_stiffness;
    def.damping = m_damping;
    def.thickness = m_thickness;
    def.pins = m_pins;
    return def;
}

ClothPoint Cloth::PointAt(const Vec2& uv) const {
    ClothPoint p;
    const std::vector<Vec3>& positions = this->positions();
    const std::vector<Vec3>& normals = this->normals();
    // Fields written behind the setters' back leave the layout of another resolution.
    if (positions.size() != static_cast<std::size_t>(nodeCount()) ||
        normals.size() != positions.size())
        return p;
    const float fx = std::clamp(uv.x, 0.0f, 1.0f) * static_cast<float>(m_columns - 1);
    const float fz = std::clamp(uv.y, 0.0f, 1.0f) * static_cast<float>(m_rows - 1);
    // Stopping at the last cell keeps column c + 1 in range. With 8 columns, uv.x 0.5 gives fx
    // 3.5, cell 3 and tx 0.5; uv.x 1 gives fx 7, cell 6 and tx 1, which is exactly the last node.
    const int c = std::min(static_cast<int>(fx), m_columns - 2);
    const int r = std::min(static_cast<int>(fz), m_rows - 2);
    const float tx = fx - static_cast<float>(c);
    const float tz = fz - static_cast<float>(r);
    const auto at = [&](const std::vector<Vec3>& v, int dc, int dr) {
        return v[static_cast<std::size_t>(NodeIndex(c + dc, r + dr))];
    };
    const auto blend = [&](const std::vector<Vec3>& v) {
        return glm::mix(glm::mix(at(v, 0, 0), at(v, 1, 0), tx),
                        glm::mix(at(v, 0, 1), at(v, 1, 1), tx), tz);
    };
    p.position = blend(positions);
    const Vec3 n = blend(normals);
    const float l = glm::length(n);
    // Opposed normals can cancel out in the blend; the point then keeps its default +y normal.
    if (l > 1e-6f) p.normal = n / l;
    return p;
}

Vec2 Cloth::UvAt(const Vec3& point) const {
    const std::vector<Vec3>& positions = this->positions();
    Vec2 best{0.0f};
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
        const std::uint32_t ia = m_triangles[i], ib = m_triangles[i + 1], ic = m_triangles[i + 2];
        const Vec3 w = ClosestOnTriangle(point, positions[ia], positions[ib], positions[ic]);
        const Vec3 q = w.x * positions[ia] + w.y * positions[ib] + w.z * positions[ic];
        const float d = glm::dot(q - point, q - point);
        // The strict comparison keeps the first of equally near triangles, as happens on a shared
        // edge. Without triangles the result stays (0, 0).
        if (d < bestDistance) {
            bestDistance = d;
            best = w.x * m_uvs[ia] + w.y * m_uvs[ib] + w.z * m_uvs[ic];
        }
    }
    return best;
}

void Cloth::OnEnable() {
    // The layout must exist before clothDef copies it. It also replaces the positions kept by an
    // earlier OnDisable, so a cloth enabled again starts flat at its object.
    Layout();
    m_cloth = world().Service<Physics>().AddCloth(*this, clothDef());
}

void Cloth::OnDisable() {
    // The nodes keep their last positions.
    if (const ClothNodes* nodes = simulated()) {
        // Copied before RemoveCloth and before the id is cleared, since simulated() needs both the
        // cloth and its id.
        m_positions = nodes->positions;
        m_normals = nodes->normals;
    }
    if (auto* physics = world().FindService<Physics>()) physics->RemoveCloth(m_cloth);
    m_cloth = {};
}

void Cloth::Layout() {
    // Describe binds the counts straight to the members, bypassing SetResolution, so they are
    // clamped here too. At least two nodes each way keeps the uv divisions below from dividing by
    // zero.
    m_columns = std::clamp(m_columns, kMinNodes, kMaxNodes);
    m_rows = std::clamp(m_rows, kMinNodes, kMaxNodes);
    const std::size_t n = static_cast<std::size_t>(nodeCount());
    m_positions.resize(n);
    m_uvs.resize(n);
    const Transform& t = transform();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const Vec2 uv{static_cast<float>(c) / static_cast<float>(m_columns - 1),
                          static_cast<float>(r) / static_cast<float>(m_rows - 1)};
            const auto i = static_cast<std::size_t>(NodeIndex(c, r));
            m_uvs[i] = uv;
            // Shifting uv by a half centres the patch: with a width of 1, column 0 lands at x -0.5
            // and the last column at +0.5.
            m_positions[i] =
                t.TransformPoint({(uv.x - 0.5f) * m_size.x, 0.0f, (uv.y - 0.5f) * m_size.y});
        }
    }
    // Two triangles a cell, their diagonals alternating so that the cloth has no grain.
    m_triangles.clear();
    for (int r = 0; r + 1 < m_rows; ++r) {
        for (int c = 0; c + 1 < m_columns; ++c) {
            const auto n00 = static_cast<std::uint32_t>(NodeIndex(c, r));
            const auto n10 = static_cast<std::uint32_t>(NodeIndex(c + 1, r));
            const auto n01 = static_cast<std::uint32_t>(NodeIndex(c, r + 1));
            const auto n11 = static_cast<std::uint32_t>(NodeIndex(c + 1, r + 1));
            // Cell (0,0) is split from n01 to n10 and its neighbour (1,0) from n00 to n11. All
            // four triangles are wound so that their cross product points to the patch's +y side;
            // swapping two indices would flip normals.
            if ((c + r) & 1)
                m_triangles.insert(m_triangles.end(), {n00, n01, n11, n00, n11, n10});
            else
                m_triangles.insert(m_triangles.end(), {n00, n01, n10, n10, n01, n11});
        }
    }
    ComputeNormals(m_positions, m_triangles, m_normals);
}

void Cloth::ComputeNormals(const std::vector<Vec3>& positions,
                           const std::vector<std::uint32_t>& triangles,
                           std::vector<Vec3>& normals) {
    normals.assign(positions.size(), Vec3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Unnormalised: larger triangles weigh more.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        const float l = glm::length(n);
        // The sums scale with triangle area, so the cutoff is tiny: a cell a thousandth of a unit
        // wide still gives about 1e-6 and must be normalised.
        n = l > 1e-12f ? n / l : Vec3(0.0f, 1.0f, 0.0f);
    }
}

void Cloth::Remake() {
    // Runs even while disabled, so that the stored arrays match the new size or resolution. On an
    // enabled cloth the drape is lost and the simulation starts again from the flat patch.
    Layout();
    if (m_cloth == ClothId{}) return;
    // A new layout is a new soft body.
    Physics& physics = world().Service<Physics>();
    physics.RemoveCloth(m_cloth);
    m_cloth = physics.AddCloth(*this, clothDef());
}

void Cloth::SettingsChanged() {
    // Nothing to tell while disabled: OnEnable hands over every setting.
    if (m_cloth == ClothId{}) return;
    if (auto* physics = world().FindService<Physics>()) physics->SetCloth(m_cloth, clothDef());
}

void ClothPin::Describe(TypeBuilder<ClothPin>& t) {
    t.Field("node", &ClothPin::node).Field("target", &ClothPin::target);
    t.Field("offset", &ClothPin::offset);
}

} // namespace pa
