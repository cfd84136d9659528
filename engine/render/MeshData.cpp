/*
 * Generates the engine's basic shapes as vertex and index lists. Each shape function places
 * vertices with outward normals and then joins them by index; the triangle step derives the
 * winding from those normals, so vertices must come first. Once a shape is complete, a second
 * normal is averaged over vertices that share a position, and the bounds are taken from the
 * finished list.
 */
#include "engine/render/MeshData.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <map>
#include <tuple>

namespace pa {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;
constexpr int kRings = 16;

// Appends to a mesh it does not own. Indices come from the list's current size, so several
// builders may add to the same mesh one after another, as the cylinder's side and caps do.
class Builder {
public:
    explicit Builder(MeshData& data) : m_data(data) {}

    // The normal may have any length but zero, since it is normalised here. Indices have 16 bits;
    // the largest shape, the capsule, needs 18 rings of 25 vertices, 450 in all. The hull normal
    // stays empty until ComputeHullNormals.
    std::uint16_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        m_data.vertices.push_back({position, glm::normalize(normal), uv, {}});
        return static_cast<std::uint16_t>(m_data.vertices.size() - 1);
    }

    // Adds a triangle, turning it so that it faces along the vertices' normals.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& va = m_data.vertices[a];
        const auto& vb = m_data.vertices[b];
        const auto& vc = m_data.vertices[c];
        glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // A negative dot product means the corners run clockwise seen from the normals' side;
        // swapping two of them turns the face round. Callers can thus list corners in either
        // direction.
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
        m_data.indices.insert(m_data.indices.end(), {a, b, c});
    }

    // Adds a quad a-b-c-d (in order around its edge).
    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        // Both halves share the diagonal a-c, so corners given out of order would overlap instead
        // of filling the quad.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

private:
    MeshData& m_data;
};

// Gives each face four vertices of its own, 24 in all, because a shared corner could hold just one
// normal and the edges would look rounded.
void BuildCube(MeshData& data) {
    Builder b(data);
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n = axes[axis] * sign;
            // The other two axes span the face: for y (axis 1) they are z and x. Opposite faces
            // use the same corner order, which would wind one of them inwards without Triangle's
            // correction.
            glm::vec3 u = axes[(axis + 1) % 3];
            glm::vec3 v = axes[(axis + 2) % 3];
            glm::vec3 c = n * 0.5f;
            auto p0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
            auto p1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
            auto p2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
            auto p3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
            b.Quad(p0, p1, p2, p3);
        }
    }
}

// Rings of a surface of revolution around y: each ring is a height, a radius and the normal's
// (horizontal, vertical) parts. Consecutive rings are joined into bands.
struct Ring {
    float y;
    float radius;
    float normalOut;
    float normalUp;
};

// Needs at least two rings, since the texture's v is the ring number divided by the count less
// one.
void BuildRevolution(MeshData& data, const std::vector<Ring>& rings) {
    Builder b(data);
    std::vector<std::uint16_t> previous;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        std::vector<std::uint16_t> current;
        // Runs to kSegments inclusive: the first and last vertex share a place but have u = 0 and
        // u = 1. With a shared vertex, the last segment would squeeze the whole texture in
        // backwards.
        for (int s = 0; s <= kSegments; ++s) {
            float angle = 2.0f * kPi * static_cast<float>(s) / kSegments;
            float cx = std::cos(angle), cz = std::sin(angle);
            const Ring& ring = rings[r];
            glm::vec3 normal(cx * ring.normalOut, ring.normalUp, cz * ring.normalOut);
            // Normalising a zero vector would give NaN, so a ring without a normal direction gets
            // one straight up or down.
            if (glm::length(normal) < 1e-6f) normal = {0, ring.y >= 0 ? 1.0f : -1.0f, 0};
            current.push_back(b.Vertex(
                {cx * ring.radius, ring.y, cz * ring.radius}, normal,
                {static_cast<float>(s) / kSegments, static_cast<float>(r) / (rings.size() - 1)}));
        }
        if (!previous.empty()) {
            for (int s = 0; s < kSegments; ++s) {
                auto a = previous[s], bb = previous[s + 1], c = current[s + 1], d = current[s];
                // At a pole all of a ring's vertices coincide, and a quad there would contain a
                // triangle without area. The test uses a small threshold because the sine of a
                // rounded pi is not exactly 0.
                bool topDegenerate = rings[r - 1].radius < 1e-6f;
                bool bottomDegenerate = rings[r].radius < 1e-6f;
                if (topDegenerate) {
                    b.Triangle(a, c, d);
                } else if (bottomDegenerate) {
                    b.Triangle(a, bb, c);
                } else {
                    b.Quad(a, bb, c, d);
                }
            }
        }
        previous = std::move(current);
    }
}

// A flat disc at height y facing up (facingUp) or down.
void BuildCap(MeshData& data, float y, float radius, bool facingUp) {
    Builder b(data);
    glm::vec3 normal(0, facingUp ? 1.0f : -1.0f, 0);
    auto centre = b.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::uint16_t last = 0;
    for (int s = 0; s <= kSegments; ++s) {
        float angle = 2.0f * kPi * static_cast<float>(s) / kSegments;
        float cx = std::cos(angle), cz = std::sin(angle);
        auto v =
            b.Vertex({cx * radius, y, cz * radius}, normal, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
        // The first rim vertex has no predecessor, so triangles start with the second: 25 rim
        // vertices give 24 triangles.
        if (s > 0) b.Triangle(centre, last, v);
        last = v;
    }
}

// The capsule passes radius 0.5 and offsets 0.5 and -0.5: rings go from y = 1 to 0.5, then from
// -0.5 to -1. The sphere has both offsets 0 and gets 17 rings instead of 18.
std::vector<Ring> SphereRings(float radius, float yOffsetTop, float yOffsetBottom) {
    std::vector<Ring> rings;
    // From the top pole down to the equator, then from the equator down to the bottom pole; with
    // different offsets the two equators are joined by a straight band (a capsule).
    for (int i = 0; i <= kRings / 2; ++i) {
        float theta = kPi * static_cast<float>(i) / kRings;
        rings.push_back({std::cos(theta) * radius + yOffsetTop, std::sin(theta) * radius,
                         std::sin(theta), std::cos(theta)});
    }
    for (int i = kRings / 2; i <= kRings; ++i) {
        // With equal offsets the second equator would repeat the first and create a band of no
        // height.
        if (i == kRings / 2 && yOffsetTop == yOffsetBottom) continue;
        float theta = kPi * static_cast<float>(i) / kRings;
        rings.push_back({std::cos(theta) * radius + yOffsetBottom, std::sin(theta) * radius,
                         std::sin(theta), std::cos(theta)});
    }
    return rings;
}

void BuildCone(MeshData& data) {
    Builder b(data);
    const float radius = 0.5f, height = 1.0f;
    for (int s = 0; s < kSegments; ++s) {
        float a0 = 2.0f * kPi * static_cast<float>(s) / kSegments;
        float a1 = 2.0f * kPi * static_cast<float>(s + 1) / kSegments;
        float am = (a0 + a1) * 0.5f;
        auto side = [&](float a) {
            // Perpendicular to the slanted side: going down, the side moves out by radius and down
            // by height, so the normal is height outwards and radius upwards, here (1, 0.5) before
            // normalising.
            return glm::vec3(std::cos(a) * height, radius, std::sin(a) * height);
        };
        auto p0 = b.Vertex({std::cos(a0) * radius, -0.5f, std::sin(a0) * radius}, side(a0),
                           {static_cast<float>(s) / kSegments, 0});
        auto p1 = b.Vertex({std::cos(a1) * radius, -0.5f, std::sin(a1) * radius}, side(a1),
                           {static_cast<float>(s + 1) / kSegments, 0});
        // Each segment has its own tip vertex with the normal of the segment's middle angle; a
        // single shared tip could not face every side.
        auto apex =
            b.Vertex({0, 0.5f, 0}, side(am), {(static_cast<float>(s) + 0.5f) / kSegments, 1});
        b.Triangle(p0, p1, apex);
    }
    BuildCap(data, -0.5f, radius, false);
}

void BuildPlane(MeshData& data) {
    Builder b(data);
    glm::vec3 up(0, 1, 0);
    auto p0 = b.Vertex({-5, 0, -5}, up, {0, 0});
    auto p1 = b.Vertex({5, 0, -5}, up, {1, 0});
    auto p2 = b.Vertex({5, 0, 5}, up, {1, 1});
    auto p3 = b.Vertex({-5, 0, 5}, up, {0, 1});
    // Listed this way the corners would face down; the upward normals make Triangle turn both
    // halves.
    b.Quad(p0, p1, p2, p3);
}

void BuildQuad(MeshData& data) {
    Builder b(data);
    glm::vec3 n(0, 0, -1);
    auto p0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    auto p1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    auto p2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    auto p3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(p0, p1, p2, p3);
}

// Averages the normals of all vertices that share a position.
void ComputeHullNormals(MeshData& data) {
    using Key = std::tuple<int, int, int>;
    // Rounds to steps of 0.0001, so that places differing only by floating-point error, such as a
    // ring's two seam vertices, fall under one key.
    auto keyOf = [](glm::vec3 p) {
        return Key{static_cast<int>(std::lround(p.x * 1e4f)),
                   static_cast<int>(std::lround(p.y * 1e4f)),
                   static_cast<int>(std::lround(p.z * 1e4f))};
    };
    std::map<Key, glm::vec3> sums;
    for (const auto& v : data.vertices)
        sums[keyOf(v.position)] += v.normal;
    for (auto& v : data.vertices) {
        glm::vec3 sum = sums[keyOf(v.position)];
        // At a cube corner the three face normals add up to (1, 1, 1), giving about 0.577 on each
        // axis. Vertices moved along hull normals therefore stay together at hard edges. Where
        // normals cancel out, the vertex keeps its own.
        v.hullNormal = glm::length(sum) > 1e-6f ? glm::normalize(sum) : v.normal;
    }
}

} // namespace

MeshData MeshData::Build(MeshShape shape) {
    MeshData data;
    switch (shape) {
    case MeshShape::Cube:
        BuildCube(data);
        break;
    case MeshShape::Sphere:
        BuildRevolution(data, SphereRings(0.5f, 0.0f, 0.0f));
        break;
    case MeshShape::Capsule:
        BuildRevolution(data, SphereRings(0.5f, 0.5f, -0.5f));
        break;
    case MeshShape::Cylinder:
        // Two rings with purely horizontal normals make the side, from y = 1 down to -1; the caps
        // close it.
        BuildRevolution(data, {{1.0f, 0.5f, 1.0f, 0.0f}, {-1.0f, 0.5f, 1.0f, 0.0f}});
        BuildCap(data, 1.0f, 0.5f, true);
        BuildCap(data, -1.0f, 0.5f, false);
        break;
    case MeshShape::Cone:
        BuildCone(data);
        break;
    case MeshShape::Plane:
        BuildPlane(data);
        break;
    case MeshShape::Quad:
    case MeshShape::Count:
        BuildQuad(data);
        break;
    }
    // Must follow the last shape function, or the rims would miss the caps' normals.
    ComputeHullNormals(data);
    if (!data.vertices.empty()) {
        // Starts from a real vertex, so the box does not depend on the fields' initial values.
        data.boundsMin = data.boundsMax = data.vertices.front().position;
        for (const auto& v : data.vertices) {
            data.boundsMin = glm::min(data.boundsMin, v.position);
            data.boundsMax = glm::max(data.boundsMax, v.position);
        }
    }
    return data;
}

} // namespace pa
