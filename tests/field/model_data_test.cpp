/*
 * Checks how a model file becomes a tree of nodes with meshes and materials, and how that tree is
 * moved, sorted, cloned and released. House describes a small model, WriteModelData turns it into
 * bytes, and Parse or Create reads them back. To test files the writer would not produce,
 * SplitChunks takes the bytes apart, a test edits, moves or drops a chunk, and JoinChunks puts
 * them together again. Refused data shows as a DataError. World matrices are worked out on
 * request, by UpdateWorldMatrix for a node or UpdateTree for a tree, so tests call these before
 * reading a matrix.
 */
#include "field/models/model_data.h"

#include <gtest/gtest.h>

#include "content/render/model_data_writer.h"
#include "engine/object/live_count.h"
#include "engine/platform/errors.h"
#include "field/models/model_data_file.h"
#include "storage/byte_writer.h"
#include "storage/chunk_reader.h"
#include "storage/file_util.h"
#include "support/damaged_files.h"
#include "support/render_test.h"

namespace ember {
namespace {

using content::ModelDataFile;

/// A house of two quads under a container node: a wall with the roof above it, and a door beside them.
ModelDataFile House() {
    ModelDataFile model;
    model.name = "house";
    model.textures = {"textures/brick.png"};
    model.materials = {{.name = "brick", .color = {1, 0.5f, 0.25f, 1}, .texture = 0}, {.name = "wood"}};
    // Parents and meshes are indices into the lists of this model. The house names no parent and
    // ends up under the model's root; wall and roof share mesh 0.
    model.nodes = {{.name = "house"},
                   {.name = "wall", .parent = 0, .position = {2, 0, 0}, .mesh = 0},
                   {.name = "roof", .parent = 1, .position = {0, 3, 0}, .mesh = 0},
                   {.name = "door", .parent = 0, .mesh = 1}};
    ModelDataFile::Mesh quad;
    // Gives vertices 0 to 3 at (0, 0), (2, 0), (0, 1) and (2, 1). Only the first pair needs its
    // type written, since the list's element type is deduced from it.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        quad.vertices.push_back({{2.0f * x, 1.0f * y, 0.5f}, {x, y}, {200, 100, 50, 255}});
    }
    quad.submeshes = {{.material = 0, .triangles = {0, 2, 1, 2, 3, 1}}};
    // The door keeps all four vertices but draws one triangle, so its index count is odd, unlike
    // the wall's six.
    ModelDataFile::Mesh door = quad;
    door.submeshes = {{.material = 1, .triangles = {0, 2, 1}}};
    model.meshes = {quad, door};
    return model;
}

// The size is not stored: JoinChunks takes it from the body, so a test may resize a body without
// mending its chunk size. Counts inside the bodies are not adjusted.
struct Chunk {
    std::uint32_t tag;
    engine::Bytes body;
};

std::vector<Chunk> SplitChunks(const engine::Bytes& file) {
    std::vector<Chunk> chunks;
    ChunkReader reader{engine::ByteView(file)};
    while (reader.NextChunk()) {
        // Reading the whole body brings the reader to the next chunk. The bytes are then copied,
        // because callers pass a temporary file that is gone once the call's statement ends.
        const engine::ByteView body = reader.ReadBytes(reader.GetChunkSize());
        chunks.push_back({reader.GetTagCode(), engine::Bytes(body.begin(), body.end())});
    }
    return chunks;
}

engine::Bytes JoinChunks(const std::vector<Chunk>& chunks) {
    ByteWriter writer;
    for (const Chunk& chunk : chunks) {
        writer.WriteUInt(chunk.tag).WriteUInt(static_cast<std::uint32_t>(chunk.body.size())).WriteBytes(chunk.body);
    }
    return writer.TakeBytes();
}

class ModelDataTest : public test::RenderTest {
protected:
    ModelData _model;
};

TEST_F(ModelDataTest, ReadsTheTreeMeshesAndMaterialsWhereverTheStringsStand) {
    std::vector<Chunk> chunks = SplitChunks(content::WriteModelData(House()));
    ASSERT_EQ(chunks.front().tag, model_data_file::kStringsTag);
    // Moves the strings from first to last, so names have to be resolved even when the nodes that
    // use them come earlier in the file.
    std::rotate(chunks.begin(), chunks.begin() + 1, chunks.end());
    _model.Parse(JoinChunks(chunks));

    EXPECT_EQ(_model.GetName(), "house");
    ASSERT_EQ(_model.GetNodeCount(), 4);
    ModelNode* house = _model.GetNode(0);
    EXPECT_EQ(_model.GetRoot().firstChild, house);
    EXPECT_EQ(house->parent, &_model.GetRoot());
    // Top children are those of the first node, the house, and not of the root, whose first child
    // is the house itself. The roof is a level deeper and is not counted.
    EXPECT_EQ(_model.CountTopChildren(), 2);
    EXPECT_EQ(_model.GetTopChild(0)->name, "wall");
    EXPECT_EQ(_model.GetTopChild(1)->name, "door");
    EXPECT_EQ(_model.GetTopChild(2), nullptr);
    EXPECT_EQ(_model.IndexOfTopChild("door"), 1);
    EXPECT_EQ(_model.IndexOfTopChild("roof"), -1);  // only a deeper node has it
    EXPECT_EQ(_model.FindTopChild("roof"), nullptr);
    EXPECT_EQ(_model.GetNode(2)->parent, _model.GetNode(1));
    EXPECT_EQ(_model.CountChildren(_model.GetNode(1)), 1);
    EXPECT_EQ(_model.GetNode(1)->position, (engine::Vec3{2, 0, 0}));
    EXPECT_TRUE(_model.GetNode(1)->flags & model_data_file::kNodeStale);

    // The file mirrors x and turns the triangles; both come back as the author gave them.
    ASSERT_EQ(_model.GetNode(3)->GetMesh(), &_model.GetMeshes()[1]);
    const ModelMesh& wall = *_model.GetNode(1)->GetMesh();
    EXPECT_EQ(wall.positions[1], (engine::Vec3{2, 0, 0.5f}));
    EXPECT_EQ(wall.colors[0], (engine::Color32{200, 100, 50, 255}));
    EXPECT_EQ(wall.submeshes[0].indices, (std::vector<int>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(wall.submeshes[0].mesh->vertices.size(), 4U);
    // The door's three indices leave two bytes of padding before the next mesh field.
    EXPECT_EQ(_model.GetMeshes()[1].submeshes[0].indices, (std::vector<int>{0, 2, 1}));

    const ModelMaterial& brick = _model.GetMaterial(0);
    EXPECT_EQ(brick.material->GetName(), "brick");
    EXPECT_EQ(brick.material->color.g, 0.5f);
    EXPECT_EQ(brick.material->state.cull, engine::CullMode::Off);
    // The key is made from "textures/brick.png": the folder is replaced by "models" and the
    // extension dropped.
    EXPECT_EQ(_model.GetTextures()[0].key, "models/brick");
    EXPECT_EQ(brick.material->mainTexture, _model.GetTextures()[0].texture);
    EXPECT_FALSE(_model.GetMaterial(1).material->mainTexture);
}

TEST_F(ModelDataTest, AFileWithoutStringsCountsNamesFromItsStart) {
    std::vector<Chunk> chunks = SplitChunks(content::WriteModelData(House()));
    chunks.erase(chunks.begin());
    _model.Parse(JoinChunks(chunks));
    // Offset 0 now names the first bytes of the file: the header chunk's tag and the low byte of its size.
    EXPECT_EQ(_model.GetName(), "mhdr\x10");
}

TEST_F(ModelDataTest, MovingTheModelRebuildsItsRootOnlyWhenAValueChanges) {
    _model.Parse(content::WriteModelData(House()));
    ModelNode& root = _model.GetRoot();
    ModelData::UpdateWorldMatrix(*_model.GetNode(1));
    // Cleared by hand so that the flag shows what the setters do. They are given the values the
    // root already has, and must not mark it again.
    root.flags &= ~model_data_file::kNodeStale;
    _model.SetPosition(0, 0, 0);
    _model.SetScale(1, 1, 1);
    EXPECT_EQ(root.flags & model_data_file::kNodeStale, 0);

    _model.SetPosition(10, 0, 0);
    _model.SetScale(2, 2, 2);
    EXPECT_NE(root.flags & model_data_file::kNodeStale, 0);
    // Only the house is asked for, yet the root's own matrix is checked below: updating a node has
    // to bring its stale ancestors up to date first.
    ModelData::UpdateWorldMatrix(*_model.GetNode(0));
    EXPECT_EQ(engine::TransformPoint(_model.GetNode(0)->worldMatrix, {0, 0, 0}),
              engine::TransformPoint(root.worldMatrix, _model.GetNode(0)->position))
        << "the whole model follows its root";
    // Matrices are indexed by column first, so column 3 holds the translation.
    EXPECT_EQ(root.worldMatrix[3][0], 10);
    EXPECT_EQ(root.worldMatrix[0][0], 2);
}

TEST_F(ModelDataTest, ATreeUpdateReachesEveryNodeAndDepthSortsTheFarthestFirst) {
    _model.Parse(content::WriteModelData(House()));
    _model.SetPosition(0, 0, 5);
    ModelData::UpdateTree(&_model.GetRoot());
    ModelNode& roof = *_model.GetNode(2);
    // The positions add up along the parents: wall (2, 0, 0), roof (0, 3, 0) and root (0, 0, 5).
    // The house adds nothing, so it shares the roof's depth of 5 and the two compare equal.
    EXPECT_EQ(engine::TransformPoint(roof.worldMatrix, {0, 0, 0}), engine::Vec3(2, 3, 5)) << "under the wall";
    EXPECT_EQ(ModelData::CompareDepth(roof, *_model.GetNode(0)), 0);

    ModelNode& door = *_model.GetNode(3);
    // Works on the matrix the update above left behind, so it has to come after it. The door's
    // depth goes from the root's 5 to 5 + 4 = 9, and the clear flag keeps the next update from
    // rebuilding it from its position.
    ModelNode::ApplyExtraTransform(door, {0, 0, 4}, engine::kNoRotation, {1, 1, 1});
    EXPECT_EQ(door.flags & model_data_file::kNodeStale, 0);
    ModelData::UpdateTree(&_model.GetRoot());
    EXPECT_EQ(door.worldMatrix[3][2], 9) << "the extra step is kept, not rebuilt";
    EXPECT_EQ(ModelData::CompareDepth(roof, door), 1);
    EXPECT_EQ(ModelData::CompareDepth(door, roof), -1);
    // The nearer roof is put first, so the check passes only if the sort really swaps them.
    std::vector<const ModelNode*> order{&roof, &door};
    std::ranges::sort(order,
                      [](const ModelNode* a, const ModelNode* b) { return ModelData::CompareDepth(*a, *b) < 0; });
    EXPECT_EQ(order.front(), &door);
}

TEST_F(ModelDataTest, ACloneHasItsOwnTreeAndLeavesTheSharedPartsToItsSource) {
    _model.Parse(content::WriteModelData(House()));
    // Counted after the parse, so the source's own objects are in the baseline and any that a
    // clone adds or takes away will show.
    const engine::LiveCounts before = engine::GetLiveCounts();
    {
        std::unique_ptr<ModelData> clone = _model.Clone();
        EXPECT_TRUE(clone->IsClone());
        ASSERT_EQ(clone->GetNodeCount(), 4);
        EXPECT_NE(clone->GetNode(2), _model.GetNode(2));
        // Links between nodes must lead to the clone's own nodes. A link left pointing into the
        // source would let a change to one tree reach the other.
        EXPECT_EQ(clone->GetNode(2)->parent, clone->GetNode(1));
        EXPECT_EQ(clone->GetNode(0)->parent, &clone->GetRoot());
        EXPECT_EQ(clone->GetRoot().firstChild, clone->GetNode(0));
        // Both trees point at the same mesh object, which belongs to the source, so the source has
        // to stay loaded for as long as a clone is drawn.
        EXPECT_EQ(clone->GetNode(1)->GetMesh(), _model.GetNode(1)->GetMesh());
        clone->SetAllVisible(false);
        EXPECT_FALSE(clone->GetNode(3)->IsVisible());
        EXPECT_TRUE(_model.GetNode(3)->IsVisible());
        clone->Release();
        EXPECT_FALSE(_model.GetMaterial(0).material->IsDestroyed());
    }
    EXPECT_EQ(engine::GetLiveCounts(), before);
    // Handles are taken before the release, since afterwards they are the means to see that the
    // objects are gone.
    const engine::MaterialHandle brick = _model.GetMaterial(0).material;
    const engine::MeshHandle wall = _model.GetMeshes()[0].submeshes[0].mesh;
    _model.Release();
    EXPECT_TRUE(brick.IsDangling());
    EXPECT_TRUE(wall.IsDangling());
}

TEST_F(ModelDataTest, RefusesWhatLiesOutsideItsTables) {
    // Each case spoils one thing in a valid house. Most use the first index out of range, such as
    // mesh 2 of two meshes or corner 4 of four vertices, to catch a check that is off by one.
    const std::vector<std::pair<const char*, std::function<void(ModelDataFile&)>>> cases = {
        {"no nodes", [](ModelDataFile& m) { m.nodes.clear(); }},
        {"a parent past the nodes", [](ModelDataFile& m) { m.nodes[2].parent = 9; }},
        {"a node that is its own parent", [](ModelDataFile& m) { m.nodes[2].parent = 2; }},
        {"a mesh past the meshes", [](ModelDataFile& m) { m.nodes[3].mesh = 2; }},
        {"a material past the materials", [](ModelDataFile& m) { m.meshes[1].submeshes[0].material = 2; }},
        {"a corner past the vertices", [](ModelDataFile& m) { m.meshes[0].submeshes[0].triangles[4] = 4; }},
        {"a texture past the textures", [](ModelDataFile& m) { m.materials[1].texture = 1; }},
        {"a half triangle", [](ModelDataFile& m) { m.meshes[0].submeshes[0].triangles.resize(4); }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        ModelDataFile model = House();
        spoil(model);
        FileUtil::ProvideBytes("models/spoilt.mdat", content::WriteModelData(model));
        // The error is caught by hand because its text matters too: it must begin with the path,
        // so that a bad file can be found.
        try {
            ModelData::Create("models/spoilt.mdat");
            ADD_FAILURE() << "it loaded";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with("models/spoilt.mdat: ")) << error.what();
        }
    }
    // A file that does not exist gives null, while one that is there but damaged throws; callers
    // have to handle both.
    EXPECT_EQ(ModelData::Create("models/missing.mdat"), nullptr);
}

TEST_F(ModelDataTest, HeaderCountsMustAgreeAndLoopsAreRefused) {
    std::vector<Chunk> chunks = SplitChunks(content::WriteModelData(House()));
    std::vector<Chunk> wrongCount = chunks;
    // The strings come first, so chunk 1 is the header. Its count drops from 4 to 3 while the node
    // table still holds four.
    wrongCount[1].body[8] = 3;  // the header's node count
    EXPECT_THROW(_model.Parse(JoinChunks(wrongCount)), engine::DataError);

    // The last node's next sibling leads back to the first: a walk of the tree would never end.
    std::vector<Chunk> looped = chunks;
    Chunk& nodes = looped[3];
    ASSERT_EQ(nodes.tag, model_data_file::kNodesTag);
    // Skips the four bytes ahead of the records and three whole records, which leads into the
    // fourth node, the door.
    const std::size_t sibling = 4 + 3 * model_data_file::kNodeSize + 60;
    nodes.body[sibling] = 2;
    EXPECT_THROW(_model.Parse(JoinChunks(looped)), engine::DataError);
}

TEST_F(ModelDataTest, AHeaderWithoutMeshesLeavesTheNodesBareButTheirMeshesAreCheckedForTheClonesThatDrawThem) {
    constexpr std::size_t kHeaderMeshCount = 12;
    std::vector<Chunk> bare = SplitChunks(content::WriteModelData(House()));
    ASSERT_EQ(bare[1].tag, model_data_file::kHeaderTag);
    // Turns the count of 2 into 0; its higher bytes are zero already. Unlike a wrong node count
    // this is accepted: the meshes are still read, but the nodes are not given them.
    bare[1].body[kHeaderMeshCount] = 0;
    _model.Parse(JoinChunks(bare));
    EXPECT_EQ(_model.GetNode(1)->GetMesh(), nullptr);
    EXPECT_EQ(_model.GetMeshCount(), 2);

    ModelDataFile spoilt = House();
    spoilt.nodes[3].mesh = 2;
    std::vector<Chunk> chunks = SplitChunks(content::WriteModelData(spoilt));
    chunks[1].body[kHeaderMeshCount] = 0;
    ModelData model;
    EXPECT_THROW(model.Parse(JoinChunks(chunks)), engine::DataError);
    // Release also has to work on a model whose parse stopped partway.
    model.Release();
}

TEST_F(ModelDataTest, DamagedFilesAreRefusedOrReadSafely) {
    const int refused =
        test::CountRefusedCopies(content::WriteModelData(House()), 7, 300, [](const engine::Bytes& copy) {
            ModelData model;
            try {
                model.Parse(copy);
                // A copy that parses is also cloned and walked, so damage that slipped past the
                // parse can still show.
                std::unique_ptr<ModelData> clone = model.Clone();
                clone->SetAllVisible(false);
            } catch (const engine::DataError&) {
                model.Release();
                // Passed on after the release, because a copy counts as refused only if the error
                // reaches the counter.
                throw;
            }
            model.Release();
        });
    // Guards the test itself: if the damage seldom reached a check, the run would prove little.
    EXPECT_GT(refused, 50);
}

}  // namespace
}  // namespace ember
