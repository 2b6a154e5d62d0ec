/*
 * Follows a ModelObject through loading, showing its nodes by slot, playing node, part and camera
 * motions, drawing and unloading. The tests describe a scene and its model data in memory, change
 * a few fields, and let Provide() hand the written bytes to FileUtil as name.msc and name.mdat;
 * Load then takes the name without an ending. Update poses the model at the current frame and
 * moves the clock on afterwards, two frames at a time, so what is read after an update belongs to
 * the frame before the step. Two tests also compare live counts from before and after, to show
 * that no object is left over.
 */
#include "field/models/model_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "content/render/model_data_writer.h"
#include "content/render/model_scene_writer.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/object/live_count.h"
#include "engine/platform/errors.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "field/models/model_scene_file.h"
#include "storage/file_util.h"
#include "support/damaged_files.h"
#include "support/render_test.h"

namespace ember {
namespace {

using content::ModelDataFile;
using content::ModelSceneFile;

/// A container with a wall and a door under it, named as the scene's parts look them up.
ModelDataFile HouseData() {
    ModelDataFile model;
    model.name = "house";
    model.materials = {{.name = "brick_wall"}, {.name = "brick_door"}};
    // The digits in front are the part's index: part 0, "wall", finds "00_wall", and part 1,
    // "door", finds "01_door". The order under the container matters too, since a part whose name
    // is not found falls back on it.
    model.nodes = {{.name = "house"}, {.name = "00_wall", .parent = 0}, {.name = "01_door", .parent = 0, .mesh = 1}};
    ModelDataFile::Mesh quad;
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        quad.vertices.push_back({{1.0f * x, 1.0f * y, 0}, {x, y}});
    }
    quad.submeshes = {{.material = 0, .triangles = {0, 2, 1, 2, 3, 1}}};
    ModelDataFile::Mesh door = quad;
    door.submeshes[0].material = 1;
    model.meshes = {quad, door};
    return model;
}

ModelSceneFile HouseScene() {
    ModelSceneFile scene;
    scene.parts = {{.name = "wall"}, {.name = "door"}};
    scene.nodes = {{.part = 0, .position = {1, 2, 3}, .group = 5, .tagA = 7, .tagB = 8},
                   {.part = 1, .rotation = {0, 90, 0}, .group = 5, .nodeMotion = 0},
                   {.part = 1, .group = 5}};
    // Maps slots to nodes. Slot 2 holds -1 and shows nothing, although node 2 exists and shares
    // group 5 with the others, so tests can tell a node from a slot that shows one.
    scene.displayMap = {0, 1, -1};
    scene.nodeMotions = {{.endFrame = 10, .keys = {{.frame = 0, .a = {0, 4, 0}}, {.frame = 10}}}};
    scene.cameraMotions = {{.endFrame = 0}, {.endFrame = 30, .keys = {{.frame = 0, .a = {0, 0, -10}}}}};
    // Set 0 has one motion and set 1 has two, so the part animation below, with set 1 and motion
    // 1, names the very last motion. One more in either index would be out of range.
    scene.morphSets = {{{.endFrame = 4}}, {{.endFrame = 6}, {.endFrame = 8}}};
    scene.partAnimations = {{.motionSet = 1, .motion = 1}};
    // A variant is a range of nodes whose end is left out: {1, 3} stands for nodes 1 and 2. With
    // three nodes, 3 is the highest end allowed.
    scene.variants = {{0, 1}, {1, 3}};
    scene.fieldOfView = 45;
    return scene;
}

class ModelObjectTest : public test::RenderTest {
protected:
    // Null data provides the scene file alone, which sets up a model without a data file.
    void Provide(const std::string& name, const ModelSceneFile& scene, const ModelDataFile* data) {
        FileUtil::ProvideBytes(name + ".msc", content::WriteModelScene(scene));
        if (data != nullptr) {
            FileUtil::ProvideBytes(name + ".mdat", content::WriteModelData(*data));
        }
    }

    ModelObject _model;
};

TEST_F(ModelObjectTest, NodesShowTheirPartsAndAnswerBySlot) {
    const ModelDataFile data = HouseData();
    Provide("models/house", HouseScene(), &data);
    ASSERT_TRUE(_model.Load("models/house"));

    EXPECT_EQ(_model.GetNodeCount(), 3);
    EXPECT_EQ(_model.GetVariantCount(), 2);
    EXPECT_EQ(_model.GetSceneSettings().fieldOfView, 45);
    // The scene settings hold their values in fixed point, twelve bits of fraction: 45 is 45 x 4096.
    const engine::Bytes bytes = content::WriteModelScene(HouseScene());
    // 45 is 0x2D; moved up by twelve bits it is 0x0002D000, stored with its lowest byte first.
    const std::array<std::uint8_t, 4> fixed45{0x00, 0xD0, 0x02, 0x00};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), fixed45.begin(), fixed45.end()), bytes.end());
    EXPECT_FALSE(_model.IsTintLocked());
    EXPECT_TRUE(_model.HasCameraMotion());
    EXPECT_EQ(_model.GetCameraMotionCount(), 2);
    ASSERT_EQ(_model.GetMotionSets().size(), 2U);
    EXPECT_EQ(_model.GetMotionSets()[1].motions[1].endFrame, 8);
    EXPECT_EQ((*_model.GetNodeMotions()[0].keys)[0].vectors[0], (engine::Vec3{0, 4, 0}));

    // Each node shows a clone of the model data in which only its own part is visible.
    const ModelObjectNode* wall = _model.GetNode(0);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(wall->part, nullptr);
    EXPECT_EQ(wall->partNode->name, "00_wall");
    EXPECT_TRUE(wall->partNode->IsVisible());
    EXPECT_FALSE(wall->part->GetTopChild(1)->IsVisible());
    EXPECT_EQ(wall->partNode->position, (engine::Vec3{1, 2, 3}));
    const ModelObjectNode* door = _model.GetNode(1);
    EXPECT_EQ(door->partNode->name, "01_door");
    EXPECT_EQ(door->partNodeIndex, 1);
    // A quarter turn about y has sin(45 degrees), the square root of 0.5, as its y component.
    EXPECT_NEAR(door->partNode->rotation.y, std::sqrt(0.5f), 1e-5f);

    EXPECT_EQ(_model.GetNodeTagA(0), 7);
    EXPECT_EQ(_model.GetNodeTagB(0), 8);
    // Slot 2 lies inside the table but shows nothing, while -1 and 3 lie outside it. All three
    // give the same answers: no node, a tag of -1 and a group of 0.
    for (const int slot : {-1, 2, 3}) {
        EXPECT_EQ(_model.GetNode(slot), nullptr) << slot;
        EXPECT_EQ(_model.GetNodeTagA(slot), -1) << slot;
        EXPECT_EQ(_model.GetNodeGroup(slot), 0) << slot;
    }

    // The amount is added, not multiplied: a scale of 1 plus 1 gives 2 on each axis.
    _model.AddNodeScale(0, 1, 1, 1);
    EXPECT_EQ(_model.GetNodeScale(0), (engine::Vec3{2, 2, 2}));
    // Group operations reach only the slots that show a node.
    _model.SetGroupPosition(5, 9, 9, 9);
    EXPECT_EQ(_model.GetNodePosition(1), (engine::Vec3{9, 9, 9}));
    EXPECT_EQ(_model.GetNodePosition(2), (engine::Vec3{}));
    _model.SetGroupHidden(5, true);
    EXPECT_NE(_model.GetNode(1)->flags & model_scene_file::kNodeHidden, 0);
}

TEST_F(ModelObjectTest, AGridRepeatsTheModelOverAMapAndAnUnloadForgetsIt) {
    const ModelDataFile data = HouseData();
    Provide("models/house", HouseScene(), &data);
    ASSERT_TRUE(_model.Load("models/house"));
    // Four columns from -864 to 864 are centred on x = 0, three steps of 576 apart. Positions run
    // along a row first, so index 4 begins the second row at y = 576.
    _model.BuildGrid(1152, 576);
    const std::vector<engine::Vec3>& grid = _model.GetGridPositions();
    ASSERT_EQ(grid.size(), 8U) << "two rows of four";
    EXPECT_EQ(grid[0], (engine::Vec3{-864, 0, 0}));
    EXPECT_EQ(grid[3], (engine::Vec3{864, 0, 0}));
    EXPECT_EQ(grid[4], (engine::Vec3{-864, 576, 0}));
    _model.Unload();
    EXPECT_TRUE(_model.GetGridPositions().empty());
}

/// A blob whose body morphs between two frames, each a triangle: the first at x = 0, the second at x = 10.
ModelDataFile BlobData() {
    ModelDataFile model;
    model.name = "blob";
    model.materials = {{.name = "skin"}};
    // The body's two children hold its frames in order: mesh frame 0 is "still" and mesh frame 1
    // is "stretched". The body's own mesh receives the blend.
    model.nodes = {{.name = "blob"},
                   {.name = "00_body", .parent = 0, .mesh = 0},
                   {.name = "still", .parent = 1, .mesh = 1},
                   {.name = "stretched", .parent = 1, .mesh = 2}};
    // Position and red both differ between the frames, so a test can see that colours are blended
    // along with positions.
    const auto triangle = [](float x, std::uint8_t red) {
        ModelDataFile::Mesh mesh;
        for (const float y : {0.0f, 1.0f, 2.0f}) {
            mesh.vertices.push_back({{x, y, 0}, {x, y}, {red, 0, 0, 255}});
        }
        mesh.submeshes = {{.material = 0, .triangles = {0, 1, 2}}};
        return mesh;
    };
    model.meshes = {triangle(0, 0), triangle(0, 0), triangle(10, 200)};
    return model;
}

// The flags decide how the last key is treated, which is what the two morph tests compare. With
// its play counts at -1 the motion keeps wrapping at frame 8.
ModelSceneFile BlobScene(int motionFlags) {
    ModelSceneFile scene;
    scene.parts = {{.name = "body"}};
    scene.nodes = {{.part = 0, .partAnimation = 0}};
    scene.morphSets = {{{.flags = motionFlags,
                         .playsLeft = -1,
                         .endFrame = 8,
                         .playCount = -1,
                         .keys = {{.frame = 0, .meshFrame = 0}, {.frame = 4, .meshFrame = 1}, {.frame = 8}}}}};
    scene.partAnimations = {{.motionSet = 0, .motion = 0, .playCount = -1}};
    return scene;
}

TEST_F(ModelObjectTest, APartAnimationBlendsTheFramesOfAMorphOnceAFrame) {
    const ModelDataFile data = BlobData();
    Provide("models/blob", BlobScene(0), &data);
    ASSERT_TRUE(_model.Load("models/blob"));
    ModelNode* body = _model.GetModelData()->GetTopChild(0);
    const auto bodyX = [&] { return body->GetMesh()->positions[1].x; };

    // Frame 0 shows the first frame; each update moves two frames, a quarter of the way to the second.
    _model.Update();
    // The first update shows frame 0 and steps to 2 only afterwards, so the body has not moved
    // yet.
    EXPECT_FLOAT_EQ(bodyX(), 0);
    _model.Update();
    EXPECT_FLOAT_EQ(bodyX(), 5) << "half way at frame 2";
    // Frame 2 is half way between the keys at 0 and 4, so red is 0.5 x 200 = 100, just as x is 0.5
    // x 10 = 5.
    EXPECT_EQ(body->GetMesh()->colors[1].r, 100);
    // The material receives the weight of the blend, 0.5. The second frame's texture coordinates
    // arrive in uvs2 as they are, not blended.
    EXPECT_FLOAT_EQ(_model.GetModelData()->GetMaterial(0).material->value, 0.5f);
    EXPECT_EQ(body->GetMesh()->uvs2, _model.GetModelData()->GetNode(3)->GetMesh()->uvs);
    _model.Update();
    EXPECT_FLOAT_EQ(bodyX(), 10);
    // The third update showed frame 4 and then stepped to 6. The state is kept in the part
    // animation's row.
    EXPECT_EQ(_model.GetPartAnimationRows()[0].currentFrame, 6) << "the row keeps the play state";

    // Without the loop flag the last key is left out, so frames 6 and 8 hold the second; then the clock wraps to 2.
    _model.Update();
    _model.Update();
    EXPECT_FLOAT_EQ(bodyX(), 10);
    // The clock had passed the end with 8 + 2 = 10 and went back by the length, 10 - 8 = 2, so
    // frame 0 is not shown a second time.
    _model.Update();
    EXPECT_FLOAT_EQ(bodyX(), 5);
}

TEST_F(ModelObjectTest, ALoopingMorphClosesOnTheKeyBeforeItsLast) {
    const ModelDataFile data = BlobData();
    Provide("models/blob", BlobScene(model_scene_file::kMotionClosesLoop), &data);
    ASSERT_TRUE(_model.Load("models/blob"));
    ModelNode* body = _model.GetModelData()->GetTopChild(0);
    // Four updates show frames 0, 2, 4 and 6, which leaves the pose between the last two keys.
    for (int update = 0; update < 4; ++update) {
        _model.Update();
    }
    // At frame 6 the pair is the second key and the last, which now shows the second frame too.
    EXPECT_FLOAT_EQ(body->GetMesh()->positions[1].x, 10);
    const SceneMotion& morph = _model.GetMotionSets()[0].motions[0];
    // The last key takes over the mesh frame of the key before it but keeps its own time, so the
    // second frame holds from 4 to 8 with no blend back towards the first.
    EXPECT_EQ((*morph.keys)[2].meshFrame, 1);
    EXPECT_EQ((*morph.keys)[2].frame, 8);

    // A clone has the same keys and the same end, but it comes without a name and with its delay
    // counter at 0.
    const SceneMotion clone = ModelObject::CloneMotion(morph);
    EXPECT_EQ(clone.keys, morph.keys);
    EXPECT_EQ(clone.endFrame, 8);
    EXPECT_EQ(clone.delayCounter, 0);
    EXPECT_TRUE(clone.name.empty());
}

TEST_F(ModelObjectTest, ACameraMotionGivesTheModelACameraOfItsOwnInACentredWideView) {
    // The view keeps the shape of 960 by 540. At a height of 1125 that is 2000 pixels wide, 2000 /
    // 2436 = 0.821 of the screen, and half of the rest, 0.0895, stays free on each side. A screen
    // narrower than that shape, such as 1024 by 768, is used in its full width.
    const engine::Rect tall = ModelObject::CameraViewport(2436, 1125);
    EXPECT_NEAR(tall.width, 1125.0f * 960 / 540 / 2436, 1e-5);
    EXPECT_NEAR(tall.x, 0.0895f, 1e-4);
    EXPECT_EQ(ModelObject::CameraViewport(1024, 768).width, 1);
    EXPECT_EQ(ModelObject::CameraViewport(1024, 768).x, 0);

    const ModelDataFile data = HouseData();
    Provide("models/house", HouseScene(), &data);
    // Taken before the load, so that the comparison at the end covers what loading creates as well
    // as the camera.
    const engine::LiveCounts before = engine::GetLiveCounts();
    ASSERT_TRUE(_model.Load("models/house"));
    EXPECT_FALSE(_model.GetCamera());
    // A scale other than 1 is needed here, or the check after the update could not tell that it
    // was reset.
    _model.SetScale(36, 36, 36);
    // Motions are numbered from 1, so 2 is the second of the scene's two, and the 0 is the camera
    // slot. Until a motion is chosen the model has no camera.
    ASSERT_TRUE(_model.SetCameraMotion(2, 0));
    const engine::CameraHandle camera = _model.GetCamera();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->fieldOfView, 45);
    EXPECT_FALSE(camera->orthographic);
    EXPECT_EQ(camera->cullingMask, 1 << 4);

    // The eye of the motion's first key, (0, 0, -10) with z up, stands at (0, -10, 0) in the world.
    Draw([&] { _model.Update(); });
    EXPECT_EQ(camera->GetSceneObject()->GetPosition(), (engine::Vec3{0, -10, 0}));
    EXPECT_EQ(_model.GetScale(), (engine::Vec3{1, 1, 1})) << "its camera drew it at its own size";

    _model.Unload();
    EXPECT_TRUE(camera.IsDangling()) << "its camera went with it";
    Draw();
    EXPECT_EQ(engine::GetLiveCounts(), before);
}

TEST_F(ModelObjectTest, SceneObjectsBuiltOfAModelTakeALayerAndARendererStateAndGoAsATree) {
    const engine::LiveCounts before = engine::GetLiveCounts();
    // Each object gets a mesh and a material of its own, so DestroyTree must clear up both kinds
    // before the live counts can match again.
    const auto withRenderer = [](const std::string& name) {
        const engine::SceneObjectHandle object = engine::SceneObject::Create(name);
        const engine::MeshRendererHandle renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::Mesh::CreateQuad(1, 1);
        renderer->SetMaterial(engine::Material::Create(engine::Shader::Model));
        return object;
    };
    const engine::SceneObjectHandle tile = withRenderer("tile");
    const engine::SceneObjectHandle detail = withRenderer("detail");
    detail->SetParent(tile);
    ModelObject::SetLayerRecursive(tile, 4);
    ModelObject::SetRendererEnabledRecursive(tile, false);
    EXPECT_EQ(detail->GetLayer(), 4);
    EXPECT_FALSE(detail->GetComponent<engine::MeshRenderer>()->IsEnabled());

    const engine::MeshHandle single = tile->GetComponent<engine::MeshRenderer>()->mesh;
    // Three positions times the quad's four vertices make 12. Vertex 4 is the first corner of the
    // second copy, moved by 576 along x.
    ModelObject::CombineGridMeshes(tile, {{0, 0, 0}, {576, 0, 0}, {0, 576, 0}});
    const engine::MeshHandle grid = tile->GetComponent<engine::MeshRenderer>()->mesh;
    ASSERT_EQ(grid->vertices.size(), 12U);
    EXPECT_EQ(grid->vertices[4], single->vertices[0] + engine::Vec3(576, 0, 0));
    // The renderer now refers to the combined mesh, so the tree no longer reaches the quad it had
    // before. It is destroyed by hand, or the counts at the end would differ.
    engine::DestroyNow(single);

    ModelObject::DestroyTree(tile);
    EXPECT_TRUE(detail.IsDangling());
    EXPECT_TRUE(grid.IsDangling());
    Draw();
    EXPECT_EQ(engine::GetLiveCounts(), before);
}

TEST_F(ModelObjectTest, APartMissingFromTheDataFallsBackToItsIndexAndKeepsIt) {
    ModelDataFile data = HouseData();
    // Part 1 looks for "01_door" and no longer finds it, so it takes the container's child at
    // index 1, whatever that is called.
    data.nodes[2].name = "renamed";
    Provide("models/house", HouseScene(), &data);
    ASSERT_TRUE(_model.Load("models/house"));
    const ModelObjectNode* door = _model.GetNode(1);
    ASSERT_NE(door->partNode, nullptr);
    EXPECT_EQ(door->partNode->name, "renamed");
    EXPECT_EQ(door->partNodeIndex, 1);
}

TEST_F(ModelObjectTest, FurtherModelsLoadAsChildrenAndAModelMayNotHoldItself) {
    ModelSceneFile lamp;
    lamp.parts = {{.name = "glow"}};
    lamp.nodes = {{.part = 0}};
    Provide("models/lamp_fixed", lamp, nullptr);
    ModelSceneFile street = HouseScene();
    // A source of -1 marks a part that is a model of its own, found by its name in the same
    // folder: "models/lamp_fixed". Its node also needs an entry in the display map, slot 3, to be
    // shown.
    street.parts.push_back({.name = "lamp_fixed", .source = -1});
    street.nodes.push_back({.part = 2});
    street.displayMap.push_back(3);
    const ModelDataFile data = HouseData();
    Provide("models/street", street, &data);
    ASSERT_TRUE(_model.Load("models/street"));
    const ModelObject* child = _model.GetNode(3)->child;
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetName(), "models/lamp_fixed");
    EXPECT_TRUE(child->IsTintLocked());
    // A model without a data file reads its scene, but its nodes show nothing.
    EXPECT_EQ(child->GetNodeCount(), 1);
    EXPECT_EQ(child->GetNode(0)->part, nullptr);

    ModelSceneFile ring;
    // The part names the model that holds it, so loading its child would load the same file again
    // without end. This has to be an error that names the file.
    ring.parts = {{.name = "ring", .source = -1}};
    ring.nodes = {{.part = 0}};
    Provide("models/ring", ring, &data);
    try {
        _model.Load("models/ring");
        FAIL() << "it loaded";
    } catch (const engine::DataError& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with("models/ring.msc")) << error.what();
    }
    // A missing scene is reported by false, not by an exception.
    EXPECT_FALSE(_model.Load("models/nowhere"));
}

TEST_F(ModelObjectTest, RefusesIndicesOutsideItsTablesByName) {
    // Each entry pushes one index just past its table, where a check that is off by one would let
    // it through. The second spoils node 2, which no slot shows, so nodes are checked whether they
    // are shown or not.
    const std::vector<std::pair<const char*, std::function<void(ModelSceneFile&)>>> cases = {
        {"a part past the parts", [](ModelSceneFile& s) { s.nodes[0].part = 2; }},
        {"a node motion past the list", [](ModelSceneFile& s) { s.nodes[2].nodeMotion = 1; }},
        {"a part animation past the rows", [](ModelSceneFile& s) { s.nodes[0].partAnimation = 1; }},
        {"a slot showing a node past the nodes", [](ModelSceneFile& s) { s.displayMap[2] = 3; }},
        {"a motion set past the sets", [](ModelSceneFile& s) { s.partAnimations[0].motionSet = 2; }},
        {"a motion past its set", [](ModelSceneFile& s) { s.partAnimations[0].motion = 2; }},
        {"a variant past the nodes", [](ModelSceneFile& s) { s.variants[1].end = 4; }},
        {"a base count past the nodes", [](ModelSceneFile& s) { s.baseCount = 4; }},
    };
    const ModelDataFile data = HouseData();
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        // Each case starts from a new valid scene, so the faults do not add up and a refusal
        // belongs to the entry being tried.
        ModelSceneFile scene = HouseScene();
        spoil(scene);
        Provide("models/spoilt", scene, &data);
        try {
            _model.Load("models/spoilt");
            ADD_FAILURE() << "it loaded";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with("models/spoilt.msc: ")) << error.what();
        }
    }
}

TEST_F(ModelObjectTest, DrawsItsPartsWhereTheyStandInTheirTintAndRenderQueues) {
    ModelDataFile data = HouseData();
    // The number after the @ is added to the render queue: 2800 + 12 = 2812 further down, while
    // the door's material, which has none, stays at 2800.
    data.materials[0].name = "brick_wall@12";
    for (auto& vertex : data.meshes[0].vertices) {
        // At a hundred times its size, and with its node at x = 200, the quad covers x from 200 to
        // 300 and y from 0 to 100. The sample 250 to the right and 50 up falls in its middle.
        vertex.position *= 100.0f;
        vertex.color = {220, 40, 40, 255};
    }
    ModelSceneFile scene = HouseScene();
    scene.nodes = {{.part = 0, .position = {200, 0, 0}}};
    // One node is left, so the old map and variants would point past it and the load would be
    // refused. With an empty map, node 0 still shows in slot 0.
    scene.displayMap.clear();
    scene.variants.clear();
    scene.partAnimations.clear();
    Provide("models/house", scene, &data);
    ASSERT_TRUE(_model.Load("models/house"));

    // The quad's lower left corner stands 200 to the right of the screen's centre.
    const auto inside = [&] { return VirtualPixel(480 + 250, 270 - 50); };
    const auto outside = [&] { return VirtualPixel(480 - 50, 270 - 50); };
    Draw([&] { _model.Draw(); });
    // Sampled beside the quad while it is drawn, to be compared later with the quad's place once
    // the model is inactive.
    const engine::Color32 backdrop = outside();
    EXPECT_TRUE(test::ColorNear(inside(), {220, 40, 40}));

    // Only red is tinted: 220 x 0.5 = 110, while green and blue stay at 40.
    _model.SetTint(0.5f, 1, 1, 1);
    Draw([&] { _model.Draw(); });
    EXPECT_TRUE(test::ColorNear(inside(), {110, 40, 40}));

    _model.SetActive(false);
    Draw([&] { _model.Draw(); });
    EXPECT_EQ(inside(), backdrop);

    _model.SetRenderQueueRecursive(2800);
    const ModelData& part = *_model.GetNode(0)->part;
    EXPECT_EQ(part.GetMaterial(0).material->renderQueue, 2812);
    EXPECT_EQ(part.GetMaterial(1).material->renderQueue, 2800);
}

TEST_F(ModelObjectTest, NodeMotionsMoveTheirPartsLoopAndHoldTheirEnd) {
    const ModelDataFile data = HouseData();
    ModelSceneFile scene = HouseScene();
    // The door slides down by 4 over 10 frames.
    scene.nodeMotions = {{.playsLeft = -1, .endFrame = 10, .keys = {{.frame = 0, .a = {0, 4, 0}}, {.frame = 10}}}};
    Provide("models/house", scene, &data);
    ASSERT_TRUE(_model.Load("models/house"));
    const ModelObjectNode* door = _model.GetNode(1);

    std::vector<int> frames;
    std::vector<float> heights;
    // The frame is read before the update and the height after it, so entries with the same index
    // belong together: frame 2 gives 4 x (1 - 2 / 10) = 3.2. After 10 the clock goes to 12 - 10 =
    // 2, not to 0.
    for (int update = 0; update < 8; ++update) {
        frames.push_back(_model.GetNodeMotionFrame(1));
        _model.Update();
        heights.push_back(door->partNode->position.y);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 2, 4, 6, 8, 10, 2, 4}));
    EXPECT_FLOAT_EQ(heights[0], 4);
    EXPECT_FLOAT_EQ(heights[1], 3.2f);
    EXPECT_FLOAT_EQ(heights[5], 0);

    // With one play left, passing the end holds it there.
    ModelSceneFile once = scene;
    once.nodeMotions[0].playsLeft = 1;
    Provide("models/once", once, &data);
    ASSERT_TRUE(_model.Load("models/once"));
    // The sixth update shows frame 10, passes the end and uses up the one play. The other three
    // must leave the frame at 10.
    for (int update = 0; update < 9; ++update) {
        _model.Update();
    }
    EXPECT_EQ(_model.GetNodeMotionFrame(1), 10);
    EXPECT_EQ(_model.GetNodeMotions()[0].playsLeft, 0);

    // A motion that never plays changes nothing.
    ModelSceneFile never = scene;
    // The play count alone stops this motion, since playsLeft is still -1. The height then stays
    // at the node's own 0, where the first key would have made it 4.
    never.nodeMotions[0].playCount = 0;
    Provide("models/never", never, &data);
    ASSERT_TRUE(_model.Load("models/never"));
    _model.Update();
    EXPECT_EQ(_model.GetNodeMotionFrame(1), 0);
    EXPECT_FLOAT_EQ(_model.GetNode(1)->partNode->position.y, 0);
}

TEST_F(ModelObjectTest, CameraSlotsAndVariantsChooseWhatShows) {
    const ModelDataFile data = HouseData();
    ModelSceneFile scene = HouseScene();
    scene.cameraMotions = {{.playsLeft = -1,
                            .endFrame = 4,
                            .keys = {{.frame = 0, .a = {0, 0, -10}, .b = {0, 0, 0}, .c = {0, 1, 0}},
                                     {.frame = 4, .a = {0, 0, -20}, .b = {0, 0, 0}, .c = {0, 1, 0}}}}};
    scene.nodes.push_back({.part = 0, .group = 5});
    scene.nodes.push_back({.part = 1});
    scene.displayMap = {};
    // Nodes 0 to 2 are the base and node 3 is the only variant. Node 4 belongs to neither, so its
    // slot is -1 both with and without the variant.
    scene.baseCount = 3;
    scene.variants = {{3, 4}};
    Provide("models/house", scene, &data);
    ASSERT_TRUE(_model.Load("models/house"));

    // There is one camera motion and counting starts at 1, so asking for number 2 fails.
    EXPECT_FALSE(_model.SetCameraMotion(2, 0));
    ASSERT_TRUE(_model.SetCameraMotion(1, 0));
    EXPECT_EQ(_model.GetCameraEye(0), (engine::Vec3{0, 0, -10}));
    _model.SetCameraMotion(1, 1);
    _model.Update();
    // Both slots play one motion: the second mirrors the first.
    EXPECT_EQ(_model.GetCameraEye(0), (engine::Vec3{0, 0, -10}));
    _model.Update();
    // Frame 2 of 4 is half way from -10 to -20. If each of the two slots moved the shared motion
    // on, it would already be at frame 4 and show -20.
    EXPECT_EQ(_model.GetCameraEye(0), (engine::Vec3{0, 0, -15}));
    EXPECT_EQ(_model.GetCameraEye(1), _model.GetCameraEye(0));

    ASSERT_TRUE(_model.SetVariant(0));
    EXPECT_EQ(_model.GetDisplayMap(), (std::vector<int>{0, 1, 2, -1, -1}));
    // Variant 1 shows slot 3, which takes the place of the base nodes of its group.
    ASSERT_TRUE(_model.SetVariant(1));
    EXPECT_EQ(_model.GetDisplayMap(), (std::vector<int>{-1, -1, -1, 3, -1}));
    // Number 0 is the base alone and number 1 is the first entry of the list, so with one entry 2
    // is already too high.
    EXPECT_FALSE(_model.SetVariant(2));
    EXPECT_FALSE(_model.SetVariant(-1));
}

TEST_F(ModelObjectTest, ALockedTintTakesOnlyNoColour) {
    const ModelDataFile data = HouseData();
    Provide("models/house_fixed", HouseScene(), &data);
    ASSERT_TRUE(_model.Load("models/house_fixed"));
    // The name's ending, "_fixed", locks the tint. A colour is dropped and green stays at 1, but
    // zero for red, green and blue is let through and brings its alpha of 0.5 along.
    _model.SetTint(1, 0, 0, 1);
    EXPECT_EQ(_model.GetTint().g, 1);
    _model.SetTint(0, 0, 0, 0.5f);
    EXPECT_EQ(_model.GetTint().a, 0.5f);
}

TEST_F(ModelObjectTest, DamagedScenesAreRefusedOrReadSafely) {
    const int refused =
        test::CountRefusedCopies(content::WriteModelScene(HouseScene()), 11, 300, [](const engine::Bytes& copy) {
            ModelObject model;
            model.ReadScene(copy);
            // Runs from -1 to the count itself, one step outside the table at each end. A damaged
            // scene that is still accepted must bear such calls, also for slots that show nothing.
            for (int slot = -1; slot <= model.GetNodeCount(); ++slot) {
                model.AddNodeScale(slot, 1, 1, 1);
            }
        });
    EXPECT_GT(refused, 50);
}

}  // namespace
}  // namespace ember
