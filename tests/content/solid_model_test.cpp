/*
 * Feeds short model texts to the parser and checks the nodes, meshes and motions of a model with
 * two parts, the shading in a box's vertex colors, and the messages for mistakes. The text goes in
 * as lines that carry a file name, and a mistake must come back as a ContentError that names the
 * file. Expected counts are written as sums over the shapes.
 */
#include "content/render/solid_model.h"

#include <gtest/gtest.h>

namespace content {
namespace {

// The path lets errors name their file, and the last argument becomes the root node's name.
SolidModel Parse(std::string_view text) {
    return ParseSolidModel(SplitLines(text, "models/field/mill.3d"), {"models/field/mill.3d"}, "mill");
}

TEST(SolidModel, PartsBecomeNamedNodesUnderTheModelWithTheirShapes) {
    const SolidModel model = Parse(R"(
        tilt 30
        place 2 0 -1
        material wall e0d0b0
        material roof 304070
        part tower at 0 0 1
        box wall at 0 0 0 size 2 2 2
        roof roof at 0 0 1.5 size 2 2 1
        part sails at 0 1 2
        prism wall at 0 0 0 radius 1 height 0.1 sides 6
        cone roof at 0 0 1 radius 1 height 1 sides 5
        spin sails y 120
    )");
    ASSERT_EQ(model.data.nodes.size(), 3U);
    EXPECT_EQ(model.data.nodes[0].name, "mill");
    EXPECT_EQ(model.data.nodes[0].position, glm::vec3(2, 0, -1));
    EXPECT_NEAR(glm::angle(model.data.nodes[0].rotation), glm::radians(30.0F), 1e-5F);
    EXPECT_EQ(model.data.nodes[1].name, "00_tower");
    EXPECT_EQ(model.data.nodes[2].name, "01_sails");
    EXPECT_EQ(model.data.nodes[2].parent, 0);
    // Meshes count parts only, so a part's mesh number is one below its node number: sails is node
    // 2 with mesh 1.
    EXPECT_EQ(model.data.nodes[2].mesh, 1);

    // A box has six faces of four corners, a roof two slopes, two gables and a floor, and a prism its sides and
    // two caps; each material is one submesh of its part's mesh.
    const ModelDataFile::Mesh& tower = model.data.meshes[0];
    EXPECT_EQ(tower.vertices.size(), 6U * 4 + 3 * 4 + 2 * 3);
    ASSERT_EQ(tower.submeshes.size(), 2U);
    EXPECT_EQ(tower.submeshes[0].triangles.size(), 6U * 2 * 3);
    EXPECT_EQ(tower.submeshes[1].triangles.size(), (3U * 2 + 2) * 3);
    // The prism gives 6 sides of 4 corners and 2 caps of 6, the cone 5 triangles and a floor of 5:
    // 24 + 12 + 15 + 5 = 56.
    EXPECT_EQ(model.data.meshes[1].vertices.size(), 6U * 4 + 2 * 6 + 5 * 3 + 5);
    ASSERT_EQ(model.data.meshes[1].submeshes.size(), 2U);
    EXPECT_EQ(model.data.meshes[1].submeshes[1].triangles.size(), (5U + 3) * 3) << "five sides and a floor";

    ASSERT_EQ(model.scene.parts.size(), 2U);
    // The scene's nodes leave out the root, so sails is node 1 here but node 2 in the data.
    EXPECT_EQ(model.scene.nodes[1].position, glm::vec3(0, 1, 2));
    EXPECT_EQ(model.scene.nodes[0].nodeMotion, -1);
    ASSERT_EQ(model.scene.nodes[1].nodeMotion, 0);
    const ModelSceneFile::Motion& spin = model.scene.nodeMotions[0];
    EXPECT_EQ(spin.endFrame, 120);
    EXPECT_LT(spin.playsLeft, 0) << "it loops for ever";
    ASSERT_EQ(spin.keys.size(), 2U);
    EXPECT_EQ(spin.keys[1].frame, 120);
    EXPECT_EQ(spin.keys[1].b, glm::vec3(0, 360, 0));
    EXPECT_EQ(spin.keys[1].c, glm::vec3(1, 1, 1)) << "a turn keeps the part's size";
}

TEST(SolidModel, FacesAreShadedByHowTheyMeetTheLight) {
    // White has full red, so the red channel shows the shade alone.
    const SolidModel model = Parse("material wall ffffff\npart block\nbox wall at 0 0 0 size 1 1 1\n");
    const std::vector<ModelDataFile::Vertex>& vertices = model.data.meshes[0].vertices;
    // The faces in order: front, back, right, left, top, bottom. The light falls from the upper left, in front.
    const auto shade = [&](int face) { return vertices[static_cast<std::size_t>(face * 4)].color.r; };
    // These three checks give the order top, front, left, right, from bright to dark. They fix the
    // order and not the values.
    EXPECT_GT(shade(4), shade(0));
    EXPECT_GT(shade(0), shade(3));
    EXPECT_GT(shade(3), shade(2));
    EXPECT_EQ(shade(1), shade(5)) << "faces turned from the light keep the shade";
    EXPECT_EQ(vertices[0].color.a, 255);
}

TEST(SolidModel, MistakesNameTheFileAndLine) {
    // The error is only a piece of the full message, so "mill.3d:3:" alone checks the place and
    // leaves the wording free. The last two cases carry no line number, as what is missing has no
    // line.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"material a ffffff\nbox a at 0 0 0 size 1 1 1\n", "mill.3d:2: a shape belongs to a part: name one first"},
        {"part p\nbox b at 0 0 0 size 1 1 1\n", "mill.3d:2: there is no material called 'b'"},
        {"material a ffffff\npart p\nbox a at 0 0 0 size 1 0 1\n", "mill.3d:3: a size is above 0 and at most 1000"},
        {"material a ffffff\npart p\nbox a 0 0 0 size 1 1 1\n", "mill.3d:3: 'at' is missing"},
        {"material a ffffff\npart p\nprism a at 0 0 0 radius 1 height 1 sides 2\n", "mill.3d:3:"},
        {"material a ffffff\npart p\nbox a at 0 0 0 size 1 1 1\nspin q y 10\n",
         "mill.3d:4: there is no part called 'q'"},
        {"material a ffffff\npart p\nbox a at 0 0 0 size 1 1 1\nspin p w 10\n", "mill.3d:4: 'w' is no axis"},
        {"material a ffffff\npart p\nbox a at 0 0 0 size 1 1 1\nspin p y 10\nbob p 1 10\n",
         "mill.3d:5: a part has one motion"},
        {"material a ffffff\npart p\npart p\n", "mill.3d:3: there is a part called 'p' already"},
        {"material a ffffff\nmaterial a 000000\n", "mill.3d:2: there is a material called 'a' already"},
        {"material a ffffff\npart p\nbox a at 0 0 0 size 1 1 1 extra\n", "mill.3d:3:"},
        {"sphere a\n", "mill.3d:1: 'sphere' is no line of a model"},
        {"material a ffffff\n", "mill.3d: a model has at least one part"},
        {"material a ffffff\npart p\n", "mill.3d: part 'p' has no shapes"},
    };
    for (const auto& [text, error] : cases) {
        try {
            Parse(text);
            // Reached only if Parse throws nothing. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << text << " was taken";
        } catch (const ContentError& thrown) {
            EXPECT_NE(std::string_view(thrown.what()).find(error), std::string_view::npos)
                << text << "\ngave: " << thrown.what();
        }
    }
}

}  // namespace
}  // namespace content
