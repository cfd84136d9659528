/*
 * Builds each built-in mesh shape and checks the geometry that the renderer relies on. One
 * parameterised test runs over a table of shapes with their expected extents and looks at indices,
 * winding, normals and bounds; a separate test pins down the outline normals of the cube.
 */
#include "engine/render/MeshData.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace pa {
namespace {

struct ShapeCase {
    MeshShape shape;
    glm::vec3 size; // documented extent of the shape
};

class MeshDataShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshDataShapes, ClosedOutwardFacingTrianglesOfTheDocumentedSize) {
    const ShapeCase c = GetParam();
    MeshData mesh = MeshData::Build(c.shape);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    // Indices are checked before they are used, and with ASSERT, since the lookups below would
    // otherwise read past the vertex array.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k)
            ASSERT_LT(mesh.indices[t + k], mesh.vertices.size());
        const MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const MeshVertex& v = mesh.vertices[mesh.indices[t + 2]];
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise, and its length is twice the triangle's area. A length near zero means
        // a collapsed triangle, whose direction would say nothing about winding.
        glm::vec3 face = glm::cross(b.position - a.position, v.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
        // Faces wind outwards: the renderer culls on this winding.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + v.normal), 0.0f) << "triangle " << t / 3;
    }
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(v.hullNormal), 1.0f, 1e-4f);
        // The outline shell grows outwards, never into the surface.
        EXPECT_GE(glm::dot(v.hullNormal, v.normal), 0.0f);
    }
    // Flat shapes have an extent of 0 on one axis: y for the plane, z for the quad.
    glm::vec3 extent = mesh.boundsMax - mesh.boundsMin;
    EXPECT_NEAR(extent.x, c.size.x, 1e-3f);
    EXPECT_NEAR(extent.y, c.size.y, 1e-3f);
    EXPECT_NEAR(extent.z, c.size.z, 1e-3f);
    glm::vec3 centre = (mesh.boundsMax + mesh.boundsMin) * 0.5f;
    EXPECT_NEAR(glm::length(centre), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, MeshDataShapes,
                         ::testing::Values(ShapeCase{MeshShape::Cube, {1, 1, 1}},
                                           ShapeCase{MeshShape::Sphere, {1, 1, 1}},
                                           ShapeCase{MeshShape::Cylinder, {1, 2, 1}},
                                           ShapeCase{MeshShape::Capsule, {1, 2, 1}},
                                           ShapeCase{MeshShape::Cone, {1, 1, 1}},
                                           ShapeCase{MeshShape::Plane, {10, 0, 10}},
                                           ShapeCase{MeshShape::Quad, {1, 1, 0}}),
                         [](const auto& info) {
                             // The shape's name becomes the test's suffix, so it has to be unique
                             // and made of letters, digits or underscores.
                             return std::string(MeshShapeName(info.param.shape));
                         });

TEST(MeshData, CubeCornersShareOneDiagonalHullNormal) {
    MeshData cube = MeshData::Build(MeshShape::Cube);
    for (const MeshVertex& v : cube.vertices) {
        // The cube is centred on the origin, so the signs of a corner's position give its
        // diagonal: (0.5, -0.5, 0.5) becomes (1, -1, 1), or about 0.577 per axis once normalised.
        // Faces that meet at a corner have different normals but must share this one, or the
        // outline shell would split open along the edges.
        glm::vec3 expected = glm::normalize(glm::sign(v.position));
        EXPECT_NEAR(glm::distance(v.hullNormal, expected), 0.0f, 1e-4f);
    }
}

} // namespace
} // namespace pa
