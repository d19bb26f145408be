/*
 * Checks meshes against a live GL context: vertex data is read back from the GPU and compared with
 * tables, and messages are compared with the whole captured log. A mesh is built by starting it,
 * adding triangles and uploading. The triangles collect in one scratch store shared by all meshes,
 * so two builds cannot overlap. The fixture clears the log after start-up, which is why exact log
 * comparisons work.
 */
#include "GraphicsTestSupport.h"

#include "graphics/Circle.h"
#include "graphics/Mesh.h"
#include "graphics/Quad.h"

#include <cmath>
#include <vector>

namespace {

class MeshTest : public GraphicsTest {
protected:
    // The mesh's vertex buffer as the GPU holds it.
    static std::vector<float> Floats(const Mesh& mesh) {
        // The size comes from the mesh's own vertex count, so a wrong count shows up as a vector
        // of another length when compared.
        std::vector<float> floats(static_cast<std::size_t>(mesh.getVertexCount()) * Mesh::kFloatsPerVertex);
        gl.BindBuffer(GL_ARRAY_BUFFER, mesh.getVertexBuffer());
        gl.GetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats.size() * sizeof(float)),
                            floats.data());
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        return floats;
    }
    // Opaque white vertices of (x, y, u, v).
    static std::vector<float> White(const std::vector<std::array<float, 4>>& vertices) {
        // A vertex is eight floats in this order: x, y, then red, green, blue, alpha, then u, v.
        // Index 8 is therefore the second vertex's x.
        std::vector<float> floats;
        for (const auto& v : vertices)
            floats.insert(floats.end(), {v[0], v[1], 1, 1, 1, 1, v[2], v[3]});
        return floats;
    }
};

TEST_F(MeshTest, TheBuiltInQuadsHoldTheirTablesExactly) {
    // A quad is two triangles that repeat the corners of their shared diagonal, hence six
    // vertices. The flipped quad swaps v between 0 and 1, and the background mesh stretches u to
    // 4.
    const struct {
        const char* name;
        std::vector<std::array<float, 4>> vertices;
    } cases[] = {
        {"Quad",
         {{-0.5f, 0.5f, 0, 0},
          {-0.5f, -0.5f, 0, 1},
          {0.5f, -0.5f, 1, 1},
          {0.5f, -0.5f, 1, 1},
          {0.5f, 0.5f, 1, 0},
          {-0.5f, 0.5f, 0, 0}}},
        {"Quad_flip_Y",
         {{-0.5f, 0.5f, 0, 1},
          {-0.5f, -0.5f, 0, 0},
          {0.5f, -0.5f, 1, 0},
          {0.5f, -0.5f, 1, 0},
          {0.5f, 0.5f, 1, 1},
          {-0.5f, 0.5f, 0, 1}}},
        {"BGMesh",
         {{-0.5f, 0.5f, 0, 0},
          {-0.5f, -0.5f, 0, 1},
          {0.5f, -0.5f, 4, 1},
          {0.5f, -0.5f, 4, 1},
          {0.5f, 0.5f, 4, 0},
          {-0.5f, 0.5f, 0, 0}}},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<Mesh> mesh = GraphicsSystem::getMesh(c.name);
        ASSERT_TRUE(mesh) << c.name;
        EXPECT_EQ(mesh->getVertexCount(), 6) << c.name;
        EXPECT_EQ(mesh->getDrawMode(), static_cast<unsigned>(GL_TRIANGLES)) << c.name;
        // Exact float comparison is sound here, as 0.5 and small whole numbers have exact binary
        // forms.
        EXPECT_EQ(Floats(*mesh), White(c.vertices)) << c.name;
    }
    for (const char* name : {"Text", "TailNormal", "Circular_Light", "InstanceRender"})
        EXPECT_TRUE(GraphicsSystem::getMesh(name)) << name;
}

TEST_F(MeshTest, ACircleHas909VerticesFromItsCentreColourToItsEdgeColour) {
    const std::shared_ptr<Mesh> light = GraphicsSystem::getMesh("Circular_Light");
    // 909 is 101 groups of nine vertices. Index 13 below skips step 0's nine and the three of step
    // 1's first triangle, then takes the second vertex of the next one.
    ASSERT_EQ(light->getVertexCount(), 909);
    const std::vector<float> floats = Floats(*light);
    // Step 1's ring triangle: its second vertex lies on the edge, transparent black.
    const float* edge = &floats[(3 * 3 + 4) * Mesh::kFloatsPerVertex];
    EXPECT_NEAR(std::hypot(edge[0], edge[1]), 0.5f, 1e-5f);
    EXPECT_EQ(std::vector<float>(edge + 2, edge + 6), (std::vector<float>{0, 0, 0, 0}));
    // Every first vertex of a disc triangle is the white centre.
    EXPECT_EQ(std::vector<float>(floats.begin(), floats.begin() + 6), (std::vector<float>{0, 0, 1, 1, 1, 1}));

    Circle disc(2.0f, kOpaqueWhite, kTransparentBlack, 1.0f);
    EXPECT_EQ(disc.getVertexCount(), 909);
}

TEST_F(MeshTest, ASecondBuildBeforeAnUploadWarnsOnceAndUploadsOnlyItself) {
    Mesh first;
    // Left without an upload on purpose, so its triangle is still in the scratch store when the
    // second build starts.
    first.StartBuildingMesh();
    Mesh::AddTriangle({0, 0, kOpaqueWhite, 0, 0}, {1, 0, kOpaqueWhite, 1, 0}, {0, 1, kOpaqueWhite, 0, 1});
    Mesh second;
    second.StartBuildingMesh();
    // AddTriangle is static and names no mesh: the triangle goes to whichever build was started
    // last.
    Mesh::AddTriangle({0, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {0, 2, 0, 0, 1});
    Mesh::AddTriangle({0, 0, 0, 0, 0}, {3, 0, 0, 1, 0}, {0, 3, 0, 0, 1});
    second.Upload();
    const std::string warning =
        "WARNING Mesh::StartBuildingMesh: Starting a mesh before finishing other, clearing "
        "data of the previous mesh\n";
    EXPECT_EQ(LogText(), warning);
    // Two triangles give 6; a leftover from the first mesh would make it 9, and the float at index
    // 8 would be 1 instead of 2.
    EXPECT_EQ(second.getVertexCount(), 6);
    EXPECT_EQ(Floats(second)[8], 2.0f) << "the first vertex after the origin is the second mesh's";
    EXPECT_TRUE(Mesh::getScratch().empty());
}

TEST_F(MeshTest, FreeingTwiceLogsOnce) {
    Quad quad(0.5f, kOpaqueWhite);
    quad.setName("Twice");
    // The handle is kept in a local, because it is still needed to ask GL about the array after
    // the mesh has been freed.
    const GLuint array = quad.getVertexArray();
    ASSERT_TRUE(gl.IsVertexArray(array));
    ClearLog();
    quad.Free();
    quad.Free();
    EXPECT_EQ(LogText(), "Mesh::Free: Freeing OGL mesh: \"Twice\"\n");
    EXPECT_FALSE(gl.IsVertexArray(array));
    EXPECT_EQ(quad.getVertexCount(), 0);
}

TEST_F(MeshTest, AnEmptyMeshNameIsSilentAnEmptyShaderNameIsNot) {
    EXPECT_FALSE(GraphicsSystem::getMesh(""));
    EXPECT_FALSE(GraphicsSystem::getProgram(""));
    // The log accumulates, so the silent lookups have to be checked before the shader lookup adds
    // its warning.
    EXPECT_EQ(LogText(), "");
    EXPECT_FALSE(GraphicsSystem::getShader(""));
    EXPECT_EQ(LogText(),
              "WARNING ResourceManager::getResource<class Shader>: Trying to get \"\" and does not exist, "
              "returning nullptr.\n");
}

TEST_F(MeshTest, InstanceAttributesLiveInTheQuadsVertexArray) {
    const std::shared_ptr<Mesh> instances = GraphicsSystem::getMesh("InstanceRender");
    // Attribute state belongs to the bound vertex array, so the queries below read this mesh's
    // settings.
    gl.BindVertexArray(instances->getVertexArray());
    // Columns are location, divisor, size. Divisor 1 advances once per instance; location 0 has
    // divisor 0, so the two-float position still advances per vertex.
    for (const auto& [location, divisor, size] :
         {std::array<GLint, 3>{3, 1, 4}, {4, 1, 1}, {5, 1, 4}, {0, 0, 2}}) {
        // Starts at a value no row expects, so a query that writes nothing fails the test.
        GLint value = -1;
        gl.GetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &value);
        EXPECT_EQ(value, divisor) << location;
        gl.GetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &value);
        EXPECT_EQ(value, size) << location;
    }
    gl.BindVertexArray(0);
    EXPECT_EQ(instances->getVertexCount(), 6);
}

} // namespace
