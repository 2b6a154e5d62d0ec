/*
 * Checks how keyed tracks are evaluated, how a motion's clock and clips behave, how bound tracks
 * change a model's nodes and materials, and how bad motion files are refused. Opening() and
 * Chest() describe a motion and a model in memory, the content writers turn them into bytes, and
 * the fixture hands the motion's bytes to FileUtil under a path from which the tests load it.
 * Chunks() and the helpers after it put files together piece by piece instead, so that one rule at
 * a time can be broken. A motion has to be loaded and bound before Apply or Step can move a model.
 */
#include "field/models/model_motion.h"

#include <gtest/gtest.h>

#include "content/render/model_data_writer.h"
#include "content/render/model_motion_writer.h"
#include "engine/platform/errors.h"
#include "field/models/model_data.h"
#include "field/models/model_motion_file.h"
#include "storage/byte_writer.h"
#include "storage/file_util.h"
#include "support/damaged_files.h"
#include "support/render_test.h"

namespace ember {
namespace {

using content::ModelMotionFile;
namespace file = model_motion_file;

/// A lid that rises and turns a quarter over ten frames, and a glass that fades and slides its texture.
ModelMotionFile Opening() {
    ModelMotionFile motion;
    motion.start = 0;
    motion.end = 10;
    // Only a count is given, with no ranges, so a loaded clip starts out empty: selecting clip 0
    // gives an end of 0.
    motion.clipCount = 2;
    // The last two tracks share the name "lid", so both bind to the same node. The third one's
    // constant position of (9, 9, 9) would clash with the second one's movement if both were
    // applied.
    motion.nodeTracks = {
        {.name = "base", .positions = {{{0, 0, 0}, 0}}, .rotations = {{{1, 0, 0, 0}, 0}}, .scales = {{{1, 1, 1}, 0}}},
        {.name = "lid",
         .valueA = 3,
         .positions = {{{0, 0, 0}, 0}, {{0, 4, 0}, 10}},
         .rotations = {{glm::quat(1, 0, 0, 0), 0}, {glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), 10}},
         .scales = {{{1, 1, 1}, 0}, {{2, 2, 2}, 10}}},
        {.name = "lid", .positions = {{{9, 9, 9}, 0}}, .rotations = {{{1, 0, 0, 0}, 0}}, .scales = {{{1, 1, 1}, 0}}},
    };
    // Alpha falls while the offset grows, so a wrong frame shows in the values: frame 1 has an
    // alpha of 0.9, and frame 5 has 0.5 with an offset of (0.25, 0.5).
    motion.materialTracks = {{.name = "glass", .alphas = {{1, 0}, {0, 10}}, .offsets = {{{0, 0}, 0}, {{0.5f, 1}, 10}}}};
    return motion;
}

content::ModelDataFile Chest() {
    content::ModelDataFile model;
    model.name = "chest";
    model.materials = {{.name = "wood"}, {.name = "glass"}};
    model.nodes = {{.name = "chest"}, {.name = "base", .parent = 0}, {.name = "lid", .parent = 0}};
    content::ModelDataFile::Mesh quad;
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
        quad.vertices.push_back({{1.0f * x, 1.0f * y, 0}, {x, y}});
    }
    // One triangle will do, as these tests read matrices and material values and no vertices. No
    // submesh uses "glass", yet its track must still find it by name.
    quad.submeshes = {{.material = 0, .triangles = {0, 2, 1}}};
    model.meshes = {quad};
    return model;
}

// A key holds its value first and its time second: 0 at time 0, then 1 at time 10.
std::vector<FloatKey> Ramp() {
    return {{0, 0}, {1, 10}};
}

TEST(ModelMotionKeys, ValuesBlendBetweenTheKeysAroundATimeAndHoldBeyondThem) {
    // Times outside the keys take the nearest key's value. The last row has to pick its pair out
    // of four keys: time 25 lies half way between 20 at time 20 and 0 at time 30, which gives 10.
    const struct {
        std::vector<FloatKey> keys;
        float time;
        float expected;
    } cases[] = {
        {Ramp(), 5, 0.5f},   {Ramp(), -3, 0},          {Ramp(), 12, 1},
        {Ramp(), 10, 1},     {{{2, 5}, {7, 5}}, 5, 2},  // Keys at one time: the lower of the pair.
        {{{4, 3}}, -100, 4}, {{{4, 3}}, 100, 4},       {{{0, 0}, {10, 10}, {20, 20}, {0, 30}}, 25, 10},
    };
    for (const auto& [keys, time, expected] : cases) {
        EXPECT_FLOAT_EQ(ModelMotion::EvaluateFloat(keys, static_cast<int>(keys.size()), time), expected) << time;
    }
    const std::vector<Vector2Key> offsets{{0, 0, 0}, {2, 4, 10}};
    EXPECT_EQ(ModelMotion::EvaluateVector2(offsets, 2, 5), engine::Vec2(1, 2));
    // The order is x, y, z, w and then the time: no turn at 0, half a turn about z at 10. Half way
    // between them is 90 degrees.
    const std::vector<QuaternionKey> turns{{0, 0, 0, 1, 0}, {0, 0, 1, 0, 10}};
    const engine::Quat half = ModelMotion::EvaluateQuaternion(turns, 2, 5);
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 90, 1e-3);
    // The evaluator itself throws when it has no keys, while an empty track is skipped and leaves
    // its target as it was.
    EXPECT_THROW(ModelMotion::EvaluateFloat({}, 0, 1), engine::DataError);

    float untouched = 7;
    ModelMotion::EvaluateValueTrack(untouched, {}, 3);
    EXPECT_EQ(untouched, 7);
    // Both keys of the ramp would give 0.3 at time 3, so the 0 proves that the stored count
    // decides how many keys are read, not the size of the vector.
    ModelMotion::EvaluateValueTrack(untouched, {._keys = {1, Ramp()}}, 3);
    EXPECT_EQ(untouched, 0) << "a count of one reads the first key alone";
}

class ModelMotionTest : public test::RenderTest {
protected:
    ModelMotionTest() { FileUtil::ProvideBytes("motions/opening.mot", content::WriteModelMotion(Opening())); }

    ModelMotion _motion;
};

TEST_F(ModelMotionTest, TheClockWrapsOrHoldsAtTheEndsOfItsRange) {
    ASSERT_TRUE(_motion.Load("motions/opening.mot"));
    EXPECT_EQ(_motion.GetSpeed(), 30);
    // At 30 frames a second, 1/15 of a second is two frames. From 9 that reaches 11, which wraps
    // to 1 or holds at 10; backwards from 1 it reaches -1, which wraps to 9 or holds at 0. A clock
    // set to 12 that does not move is left alone.
    const struct {
        bool hold;
        float from;
        float seconds;
        float to;
        bool ended;
    } cases[] = {
        {false, 9, 1.0f / 15, 1, true}, {true, 9, 1.0f / 15, 10, true},  {false, 1, -1.0f / 15, 9, true},
        {true, 1, -1.0f / 15, 0, true}, {false, 4, 1.0f / 30, 5, false}, {false, 12, 0, 12, false},
        {false, 9, 1, 29, true},  // More than one range over is put back by one range only.
    };
    for (const auto& [hold, from, seconds, to, ended] : cases) {
        // One motion serves all the rows, so the flags and the time are both set again before each
        // step.
        _motion.SetFlags(hold ? ModelMotion::kHoldFlag : 0);
        _motion.SetTime(from);
        EXPECT_EQ(_motion.Advance(seconds), ended) << from << " + " << seconds;
        EXPECT_FLOAT_EQ(_motion.GetTime(), to) << from << " + " << seconds;
    }
}

TEST_F(ModelMotionTest, ClipsSetTheRangeTheRuleAndWhereTheClockStarts) {
    ASSERT_TRUE(_motion.Load("motions/opening.mot"));
    ASSERT_EQ(_motion.GetClips().size(), 3U) << "one more than the file's count";
    _motion.GetClips()[1] = ModelMotionClip(4, 8, file::kHoldingClip);
    // Without a second argument the clock lands on the clip's end, 8; with 1 it lands on the
    // start, 4. The hold flag follows the clip, so going to clip 0 clears it.
    EXPECT_EQ(_motion.SelectClip(1), 0);
    EXPECT_EQ(_motion.GetTime(), 8);
    EXPECT_NE(_motion.GetFlags() & ModelMotion::kHoldFlag, 0);
    EXPECT_EQ(_motion.SelectClip(1, 1), 0);
    EXPECT_EQ(_motion.GetTime(), 4);
    EXPECT_EQ(_motion.SelectClip(0, 1), 0);
    EXPECT_EQ(_motion.GetFlags() & ModelMotion::kHoldFlag, 0);
    EXPECT_EQ(_motion.GetEnd(), 0);
    // Index 2 exists in the vector but is refused, because the limit is the file's count of 2. A
    // refused choice leaves the current clip as it was.
    for (const int outside : {-1, 2}) {
        EXPECT_EQ(_motion.SelectClip(outside, 1), -1);
        EXPECT_EQ(_motion.GetClipIndex(), 0);
    }
}

TEST_F(ModelMotionTest, BoundTracksMoveTheirNodesAndColourTheirMaterials) {
    ASSERT_TRUE(_motion.Load("motions/opening.mot"));
    EXPECT_EQ(_motion.GetNodeTracks()[1]._trackValueA, 3);
    ModelData model;
    model.Parse(content::WriteModelData(Chest()));
    // Binding fills one entry for each track, in the order of the tracks, by looking the track's
    // name up in the model.
    model.BindMotion(_motion);
    EXPECT_EQ(_motion.GetBoundNodes()[0], model.GetNode(1));
    EXPECT_EQ(_motion.GetBoundNodes()[1], model.GetNode(2));
    EXPECT_EQ(_motion.GetBoundNodes()[2], model.GetNode(2)) << "the first node of the name";
    EXPECT_EQ(_motion.GetBoundMaterials()[0], &model.GetMaterial(1));

    // Leaves the lid to the second track alone; the third would otherwise write its own constant
    // pose to the same node.
    _motion.GetBoundNodes()[2] = nullptr;
    _motion.SetTime(5);
    _motion.Apply();
    // Columns come first in the matrix: lid[3] is the position and lid[0] the scaled x axis, whose
    // y part is 1.5 x sin(45 degrees) here.
    const engine::Mat4& lid = model.GetNode(2)->localMatrix;
    EXPECT_NEAR(lid[3][1], 2, 1e-5);
    EXPECT_NEAR(glm::length(glm::vec3(lid[0])), 1.5f, 1e-5) << "half way to twice the size";
    EXPECT_NEAR(lid[0][1] / 1.5f, std::sin(glm::radians(45.0f)), 1e-5) << "and an eighth of a turn";
    EXPECT_FLOAT_EQ(model.GetMaterial(1).colors[1].a, 0.5f);
    EXPECT_EQ(model.GetMaterial(1).uvOffset, engine::Vec2(0.25f, 0.5f));

    // 0.2 seconds are 6 frames, and 5 + 6 = 11 is past the end of 10. Step reports that and
    // applies the tracks itself, with no call to Apply.
    EXPECT_TRUE(_motion.Step(0.2f));
    EXPECT_NEAR(model.GetMaterial(1).colors[1].a, 0.9f, 1e-5) << "wrapped round to frame 1";

    // Binding one node by name clears the tracks that it passes on the way.
    EXPECT_EQ(_motion.BindNode("lid", model.GetNode(1)), 0);
    EXPECT_EQ(_motion.GetBoundNodes()[0], nullptr);
    EXPECT_EQ(_motion.GetBoundNodes()[1], model.GetNode(1));
    // The search finds no such track, so it passes all three and leaves each of them unbound.
    EXPECT_EQ(_motion.BindNode("nothing", model.GetNode(1)), -1);
    EXPECT_EQ(std::ranges::count(_motion.GetBoundNodes(), nullptr), 3);
    model.Release();
}

/// A motion file's chunks, to be put together wrongly.
engine::Bytes Chunks(std::initializer_list<std::pair<int, engine::Bytes>> chunks) {
    ByteWriter writer;
    for (const auto& [kind, body] : chunks) {
        writer.WriteUInt(file::kTags[static_cast<std::size_t>(kind)]);
        writer.WriteUInt(static_cast<std::uint32_t>(body.size())).WriteBytes(body);
    }
    return writer.TakeBytes();
}

engine::Bytes Header(int nodeTracks, int materialTracks) {
    return ByteWriter()
        .WriteInt(0)
        .WriteInt16(0)
        .WriteInt16(nodeTracks)
        .WriteInt16(0)
        .WriteInt16(materialTracks)
        .WriteInt16(0)
        .WriteInt16(0)
        .WriteFloat(0)
        .WriteFloat(10)
        .TakeBytes();
}

engine::Bytes Track(int nameOffset) {
    return ByteWriter().WriteInt16(0).WriteInt16(0).WriteInt16(nameOffset).TakeBytes();
}

// The count is what the chunk announces, and keys is how many it really carries, so the two can
// disagree: NodeKeys(1000, 1, size) announces a thousand and carries one.
engine::Bytes NodeKeys(int count, int keys, int keySize) {
    ByteWriter writer;
    writer.WriteInt(count);
    for (int i = 0; i < file::kNodeKeyPadding + keys * keySize; ++i) {
        writer.WriteByte(0);
    }
    return writer.TakeBytes();
}

TEST_F(ModelMotionTest, MalformedFilesAreRefusedWithTheirName) {
    const engine::Bytes strings{'l', 'i', 'd', 0};
    const engine::Bytes position = NodeKeys(1, 1, file::kVector3KeySize);
    const engine::Bytes rotation = NodeKeys(1, 1, file::kQuaternionKeySize);
    const auto complete = [&](int nameOffset) {
        return Chunks({{file::kStrings, strings},
                       {file::kHeader, Header(1, 0)},
                       {file::kNodeTrack, Track(nameOffset)},
                       {file::kPositionKeys, position},
                       {file::kRotationKeys, rotation},
                       {file::kScaleKeys, position}});
    };
    // The unspoilt file must parse, or the row that differs from it by its name offset alone would
    // prove nothing. That offset, 40, lies past the four bytes of strings.
    ASSERT_NO_THROW(ModelMotion().Parse(complete(0)));
    const struct {
        const char* what;
        engine::Bytes file;
        const char* error;
    } cases[] = {
        {"a track before the header", Chunks({{file::kNodeTrack, Track(0)}, {file::kHeader, Header(1, 0)}}),
         "before the header"},
        {"more tracks than the header", Chunks({{file::kHeader, Header(0, 0)}, {file::kNodeTrack, Track(0)}}),
         "more node tracks"},
        {"more material tracks", Chunks({{file::kHeader, Header(0, 0)}, {file::kMaterialTrack, Track(0)}}),
         "more material tracks"},
        {"keys without a track", Chunks({{file::kHeader, Header(1, 0)}, {file::kPositionKeys, position}}),
         "before any node track"},
        {"alpha keys without a track",
         Chunks({{file::kHeader, Header(0, 1)}, {file::kAlphaKeys, ByteWriter().WriteInt16(0).TakeBytes()}}),
         "before any material track"},
        {"a count beyond the data",
         Chunks({{file::kHeader, Header(1, 0)},
                 {file::kNodeTrack, Track(0)},
                 {file::kPositionKeys, NodeKeys(1000, 1, file::kVector3KeySize)}}),
         "announces"},
        {"a negative count",
         Chunks({{file::kHeader, Header(1, 0)},
                 {file::kNodeTrack, Track(0)},
                 {file::kPositionKeys, NodeKeys(-1, 0, file::kVector3KeySize)}}),
         "announces"},
        {"a name outside the strings", complete(40), "outside the string table"},
        {"a node track without scale keys",
         Chunks({{file::kStrings, strings},
                 {file::kHeader, Header(1, 0)},
                 {file::kNodeTrack, Track(0)},
                 {file::kPositionKeys, position},
                 {file::kRotationKeys, rotation}}),
         "lacks a position, rotation or scale key"},
        {"a header too few tracks fill", Chunks({{file::kHeader, Header(2, 0)}}), "lacks"},
        {"two headers", Chunks({{file::kHeader, Header(0, 0)}, {file::kHeader, Header(0, 0)}}), "two headers"},
    };
    for (const auto& [what, bytes, error] : cases) {
        FileUtil::ProvideBytes("motions/broken.mot", bytes);
        try {
            // Load is called here because it knows the path that the message must begin with;
            // Parse is given bytes alone.
            ModelMotion().Load("motions/broken.mot");
            ADD_FAILURE() << what << " was taken";
        } catch (const engine::DataError& thrown) {
            const std::string_view message = thrown.what();
            EXPECT_TRUE(message.starts_with("motions/broken.mot: ")) << what << ": " << message;
            EXPECT_NE(message.find(error), std::string_view::npos) << what << ": " << message;
        }
    }
    EXPECT_FALSE(ModelMotion().Load("motions/missing.mot"));
}

TEST_F(ModelMotionTest, DamagedFilesAreRefusedOrPlaySafely) {
    ModelData model;
    model.Parse(content::WriteModelData(Chest()));
    const int refused =
        test::CountRefusedCopies(content::WriteModelMotion(Opening()), 11, 400, [&](const engine::Bytes& copy) {
            // Each copy gets a new motion, while the one model is shared and outlives them all.
            ModelMotion motion;
            motion.Parse(copy);
            model.BindMotion(motion);
            motion.SelectClip(0, 1);
            for (int frame = 0; frame < 4; ++frame) {
                motion.Step(1.0f / 60);
            }
        });
    // Guards against a reader that takes nearly every damaged copy, which would otherwise pass
    // unnoticed.
    EXPECT_GT(refused, 50);
    model.Release();
}

}  // namespace
}  // namespace ember
