/*
 * Builds small model files in memory, loads them into DisplayModel and DisplayObject, and checks
 * frames, pixels, materials and refusals. SteppingSquare turns the frame being drawn into a place
 * on the screen, and ShownStep reads that place back from the pixels. Frames move in
 * UpdateAnimation and are shown by Draw, so the order of the two decides what a frame of the
 * screen holds. After PlayAnimation the first update still shows frame 0, while a newly loaded
 * model is on frame 1 after one update. Tests that load by name put their bytes into FileUtil
 * first.
 */
#include "render/display/display_model.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/render/display_model_writer.h"
#include "engine/graphics/image.h"
#include "engine/platform/errors.h"
#include "render/display/display_model_data.h"
#include "render/display/display_model_preload.h"
#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "storage/file_util.h"
#include "support/render_test.h"

namespace ember {
namespace {

using engine::Color32;

constexpr Color32 kBackdrop{56, 110, 76};
constexpr int kSide = 40;
// The step is wider than the side, so the three squares cover 0 to 40, 60 to 100 and 120 to 160
// and never touch.
constexpr int kStepRight = 60;

/// A square that stands one step further right in each frame: three frames in animation 0, two in animation 1, and
/// one in animation 2.
engine::Bytes SteppingSquare(std::string texture = "border_left") {
    content::DisplayModelFile model;
    model.textures = {std::move(texture)};
    model.parts.push_back({.name = "square"});
    for (int step = 0; step < 3; ++step) {
        const float left = static_cast<float>(step * kStepRight);
        // Four corners are added for each step, so step 2 owns vertices 8 to 11. Model y runs
        // upwards: corners at y -40 to 0 appear on the screen from the model's place to 40 points
        // below it.
        for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
            model.vertices.push_back({{left + x * kSide, -y * kSide}, {x, 1 - y}});
        }
    }
    // A frame draws the single part with the four vertices of its step; frame(1) uses 4 to 7.
    const auto frame = [](int step) {
        return content::DisplayModelFile::Frame{
            {.part = 0, .vertices = {4 * step, 4 * step + 1, 4 * step + 2, 4 * step + 3}}};
    };
    model.animations.push_back({.name = "walk", .frames = {frame(0), frame(1), frame(2)}});
    // The hop shows step 2 and then step 0, so its frame numbers differ from the steps seen on the
    // screen. It is also the one animation with a track.
    model.animations.push_back(
        {.name = "hop", .tracks = {{.name = "head", .position = {5, -20}}}, .frames = {frame(2), frame(0)}});
    model.animations.push_back({.name = "rest", .frames = {frame(1)}});
    return content::WriteDisplayModel(model);
}

class DisplayModels : public test::RenderTest {
protected:
    DisplayModels() {
        ScreenManager::Initialize();
        for (DisplayModel& model : _models) {
            // The name is set before the load because a texture is looked up beside the model: the
            // texture named preloaded in screen/preloaded.mdl comes from screen/preloaded.png. It
            // also begins the message when a load is refused.
            model.SetName("screen/stepping.mdl");
            model.LoadFromBytes(_file, true);
            model.SetPosition(200, 200);
        }
    }

    ~DisplayModels() override {
        for (DisplayModel& model : _models) {
            // A test may already have released a model, so Release has to accept a second call.
            model.Release();
        }
    }

    void Show(const std::function<void()>& draw) {
        Draw([&] {
            ScreenManager::FillScreenColor(0, kBackdrop);
            draw();
        });
    }

    /// Which step a square shows in, from what lies in the middle of each of the three places along a row.
    int ShownStep(int y) {
        // The result is -1 when no place is covered and 9 when more than one is. The sampled
        // points are x 220, 280 and 340, so the model has to stand at x 200.
        int shown = -1;
        for (int step = 0; step < 3; ++step) {
            if (!test::ColorNear(VirtualPixel(200 + step * kStepRight + kSide / 2, y + kSide / 2), kBackdrop, 4)) {
                shown = shown == -1 ? step : 9;
            }
        }
        return shown;
    }

    engine::Bytes _file = SteppingSquare();
    std::array<DisplayModel, 2> _models;
};

// Without a loop the last frame stays up, and the end is reported on the fourth update, not on the
// third, which first shows that frame.
TEST_F(DisplayModels, AnAnimationShowsItsFramesAndEndsAnUpdateAfterItsLast) {
    DisplayModel& model = _models[0];
    model.SetLoop(false);
    model.PlayAnimation(0);
    std::vector<int> shown;
    std::vector<bool> ended;
    for (int update = 0; update < 5; ++update) {
        Show([&] {
            model.UpdateAnimation();
            model.Draw();
        });
        shown.push_back(ShownStep(200));
        ended.push_back(model.HasAnimationEnded());
    }
    EXPECT_EQ(shown, (std::vector{0, 1, 2, 2, 2}));
    EXPECT_EQ(ended, (std::vector<bool>{false, false, false, true, true}));
    EXPECT_TRUE(model.IsAnimationDone());

    model.SetLoop(true);
    model.PlayAnimation(0);
    shown.clear();
    ended.clear();
    for (int update = 0; update < 5; ++update) {
        // With a loop, frame 0 returns on the fourth update. The end is reported on that update
        // alone and is false again on the next.
        model.UpdateAnimation();
        shown.push_back(model.GetFrame());
        ended.push_back(model.HasAnimationEnded());
    }
    EXPECT_EQ(shown, (std::vector{0, 1, 2, 0, 1}));
    EXPECT_EQ(ended, (std::vector<bool>{false, false, false, true, false}));
}

TEST_F(DisplayModels, QueuedAnimationsFollowInTurnAndNumbersAreLimitedToThoseThatExist) {
    DisplayModel& model = _models[0];
    // PlayAnimation returns the number it really plays: -4 becomes 0 and 99 becomes 2, the last of
    // three.
    EXPECT_EQ(model.PlayAnimation(-4), 0);
    EXPECT_EQ(model.PlayAnimation(99), 2);
    model.SetLoop(false);
    model.PlayAnimation(0);
    model.QueueAnimation(1);
    model.QueueAnimation(2);
    std::vector<std::pair<int, int>> shown;
    for (int update = 0; update < 7; ++update) {
        model.UpdateAnimation();
        shown.emplace_back(model.GetAnimationIndex(), model.GetFrame());
    }
    // Three frames, then two, then one take six updates, and each queued animation starts on the
    // update after the last frame before it. With the queue empty, the seventh update stays on the
    // last frame.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 0}}));
    model.PlayAnimationByName("hop");
    // The track is looked up in the animation being played, which is why hop is chosen first. A
    // name it does not have gives a null pointer.
    ASSERT_NE(model.FindTrackKey("head"), nullptr);
    EXPECT_EQ(model.FindTrackKey("tail"), nullptr);
}

TEST_F(DisplayModels, TwoModelsOfOneFileAnimateApartAndOutliveEachOther) {
    _models[1].SetPosition(200, 320);
    // Unlike PlayAnimation, this moves on with its first update: hop goes from step 2 to step 0,
    // which is what the lower row shows. The upper model has only been loaded and goes from step 0
    // to step 1.
    _models[1].PlayAnimationFrom(1, true);
    Show([&] {
        for (DisplayModel& model : _models) {
            model.UpdateAnimation();
            model.Draw();
        }
    });
    Screenshot("display_models");
    EXPECT_EQ(ShownStep(200), 1);
    EXPECT_EQ(ShownStep(320), 0);
    // Each model has its own material although both came from the same bytes, so a change to one
    // does not colour the other.
    EXPECT_NE(_models[0].GetMaterials().front().Get(), _models[1].GetMaterials().front().Get());

    // Releasing one model must not take away the picture that the other still draws with.
    _models[0].Release();
    Show([&] { _models[1].Draw(); });
    EXPECT_EQ(ShownStep(320), 0) << "the other keeps its texture";
    EXPECT_EQ(ShownStep(200), -1);
}

TEST_F(DisplayModels, StandOnScreenPointsAndHideAtNoAlpha) {
    DisplayModel& model = _models[0];
    model.SetPosition(480, 270);
    // The point (480, 270) is the world's origin, and GetPosition gives the screen point back
    // unchanged.
    EXPECT_EQ(model.GetWorldPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(model.GetPosition(), engine::Vec2(480, 270));
    model.SetPosition(200, 200);
    model.SetAlpha(0);
    Show([&] { model.Draw(); });
    EXPECT_EQ(ShownStep(200), -1);
    // A replacement material draws whatever the model's alpha.
    const engine::MaterialHandle replacement = ScreenManager::CloneMaterial(model.GetMaterials().front());
    // The clone was made while the model's alpha was 0, so it gets an alpha of its own before it
    // is used.
    replacement->alpha = 1;
    Show([&] { model.DrawWithMaterial(replacement); });
    EXPECT_EQ(ShownStep(200), 0);
    model.SetAlpha(1);
    Show([&] { model.Draw(); });
    EXPECT_EQ(ShownStep(200), 0);
}

TEST_F(DisplayModels, TheFirstDrawBoundsTheFrameFromTheOriginAndMirroringTurnsAboutTheMiddleOfThatBox) {
    DisplayModel& model = _models[0];
    // The square of step 1 lies right of the origin, from x 60 to 100 and y -40 to 0.
    model.PlayAnimationFrom(2, false);
    // No update comes before this draw, so the frame it measures is the first of animation 2,
    // which holds step 1.
    Show([&] { model.Draw(); });
    EXPECT_EQ(model.GetBounds(), engine::Rect(0, -40, 100, 40)) << "the box starts at the origin";
    EXPECT_EQ(ShownStep(200), 1);

    // Both bits: only the vertical one counts, so y becomes -20 - y and the square stands 20 points higher.
    model.SetUserValue(MirrorMode::kHorizontal | MirrorMode::kVertical);
    Show([&] { model.Draw(); });
    // The square now covers screen rows 180 to 220. The sample taken 20 below 180 meets it, while
    // row 230, which lay inside it before mirroring, shows the backdrop.
    EXPECT_EQ(ShownStep(180), 1);
    EXPECT_TRUE(test::ColorNear(VirtualPixel(200 + kStepRight + kSide / 2, 230), kBackdrop, 4));

    // Horizontally x becomes 50 - x: the square moves from 60..100 to -50..-10, left of the model's place.
    model.SetUserValue(MirrorMode::kHorizontal);
    Show([&] { model.Draw(); });
    EXPECT_EQ(ShownStep(200), -1);
    // Mirrored, the square covers screen columns 150 to 190, so 170 is its middle, and none of the
    // three places that ShownStep samples is covered.
    EXPECT_FALSE(test::ColorNear(VirtualPixel(200 - 30, 200 + kSide / 2), kBackdrop, 4));
    EXPECT_EQ(model.GetBounds(), engine::Rect(0, -40, 100, 40)) << "the box is measured once";
}

TEST_F(DisplayModels, ALoadTakesTheModelAndPictureThatItsPreloadReadAndDecoded) {
    // The whole picture has one colour, so a single pixel tells which version of the file was
    // decoded.
    const auto picture = [](Color32 color) { return engine::EncodePng({8, 8, std::vector<Color32>(64, color)}); };
    constexpr Color32 kRead{240, 200, 40};
    const std::string name = "screen/preloaded.mdl";
    FileUtil::ProvideBytes(name, SteppingSquare("preloaded"));
    FileUtil::ProvideBytes("screen/preloaded.png", picture(kRead));
    const std::shared_ptr<DisplayModelPreload> preload = DisplayModel::Preload(name);
    ASSERT_NE(preload, nullptr);
    EXPECT_EQ(DisplayModel::Preload("screen/missing.mdl"), nullptr);
    // Reading has to be over before the files are replaced below, or the preload could pick up the
    // new bytes.
    preload->Wait();
    // Files that change after the preload has read them are not read again.
    FileUtil::ProvideBytes(name, engine::Bytes{});
    FileUtil::ProvideBytes("screen/preloaded.png", picture({200, 30, 30}));

    DisplayModel model;
    // Had the load gone back to the files it would have met an empty model and a reddish picture.
    // The yellow pixel checked below shows that it used both results of the preload.
    ASSERT_TRUE(model.LoadByName(name, true));
    EXPECT_EQ(DisplayModel::FindPreload(name), nullptr) << "a preload serves one load";
    model.SetPosition(200, 200);
    Show([&] { model.Draw(); });
    EXPECT_TRUE(test::ColorNear(VirtualPixel(200 + kSide / 2, 200 + kSide / 2), kRead, 4));
    model.ReleaseTextures();
    model.Release();
}

/// One square drawn by one part, with or without a colour for each vertex.
engine::Bytes OnePartSquare(const content::DisplayModelFile::Part& part, bool vertexColors) {
    content::DisplayModelFile model;
    model.textures = {"border_left"};
    model.parts = {part};
    // These are the corners of step 0 in SteppingSquare, so ShownStep gives 0 for this square at x
    // 200.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        model.vertices.push_back({{x * kSide, -y * kSide}, {x, 1 - y}});
    }
    if (vertexColors) {
        // There is one colour for each of the four vertices. Left empty, the list means that the
        // model brings no vertex colours.
        model.colors.assign(4, {250, 240, 230, 255});
    }
    // With its one animation this file can be told from SteppingSquare, which has three, by the
    // count alone.
    model.animations.push_back({.name = "still", .frames = {{{.part = 0, .vertices = {0, 1, 2, 3}}}}});
    return content::WriteDisplayModel(model);
}

TEST_F(DisplayModels, APartsMaterialFollowsItsGroupItsBlendAndWhetherTheModelColoursItsVertices) {
    using engine::Shader;
    using model_file::BlendKind;
    struct Case {
        int templateGroup;
        BlendKind blend;
        bool vertexColors;
        Shader shader;
        engine::BlendFactor destination;
    };
    // The first and third cases differ only in vertex colours, which moves the shader from 35 to
    // 34. The first two differ only in blend, which changes both the shader and the destination
    // factor.
    const Case cases[] = {
        {2, BlendKind::Normal, true, static_cast<Shader>(35), engine::BlendFactor::OneMinusSrcAlpha},
        {2, BlendKind::Invert, true, Shader::Part, engine::BlendFactor::OneMinusSrcColor},
        {2, BlendKind::Normal, false, static_cast<Shader>(34), engine::BlendFactor::OneMinusSrcAlpha},
        {0, BlendKind::Additive, false, Shader::PartGroup0, engine::BlendFactor::One},
        {5, BlendKind::Multiply, true, static_cast<Shader>(29), engine::BlendFactor::SrcColor},
    };
    constexpr content::Pixel kPartColor{40, 80, 120, 200};
    for (const Case& c : cases) {
        DisplayModel model;
        model.SetName("screen/one_part.mdl");
        model.LoadFromBytes(
            OnePartSquare({.name = "body", .blend = c.blend, .templateGroup = c.templateGroup, .color = kPartColor},
                          c.vertexColors),
            true);
        const engine::MaterialHandle& material = model.GetMaterials().at(0);
        const std::string where =
            fmt::format("group {} blend {} colours {}", c.templateGroup, static_cast<int>(c.blend), c.vertexColors);
        EXPECT_EQ(material->GetShader(), c.shader) << where;
        EXPECT_EQ(material->state.destinationBlend, c.destination) << where;
        // The part's own colour counts only where the vertices bring none.
        const engine::Color expected = c.vertexColors ? engine::kWhite : engine::ToColor(Color32{40, 80, 120, 200});
        EXPECT_NEAR(material->color.b, expected.b, 1e-3) << where;
        EXPECT_NEAR(material->color.a, expected.a, 1e-3) << where;
        model.Release();
    }
}

TEST_F(DisplayModels, WithAnAnimationChosenTheOthersKeepOnlyTheirNames) {
    // The filter is static and read during a load. The fixture's own models were loaded before
    // this line, so they keep all their frames.
    DisplayModel::animationFilter = 1;
    DisplayModel model;
    model.SetName("screen/stepping.mdl");
    model.LoadFromBytes(_file, true);
    // Set back straight after the load, ahead of the ASSERT that could leave the test, so that
    // later loads keep every animation.
    DisplayModel::animationFilter = DisplayModelData::kAllAnimations;
    ASSERT_EQ(model.GetAnimationCount(), 3);
    EXPECT_EQ(model.GetAnimations()[0].GetName(), "walk");
    // A filtered animation keeps its place as well as its name, so hop is still number 1 and only
    // its frames are present.
    EXPECT_EQ(model.GetAnimations()[0].GetFrameCount(), 0);
    EXPECT_EQ(model.GetAnimations()[1].GetFrameCount(), 2);
    EXPECT_EQ(model.GetAnimations()[2].GetFrameCount(), 0);
    model.Release();
}

TEST_F(DisplayModels, DisplayObjectsOfOneNameReadItsFileOnceUntilTheCacheIsCleared) {
    const std::string name = "screen/cached.mdl";
    FileUtil::ProvideBytes(name, SteppingSquare());
    DisplayObject first;
    ASSERT_TRUE(first.CreateModel(name));
    // The file behind the name changes while the cache still holds the first bytes. The count
    // tells which was used: 3 for the old file and 1 for the new.
    FileUtil::ProvideBytes(name, OnePartSquare({.name = "body"}, false));
    DisplayObject second;
    ASSERT_TRUE(second.CreateModel(name));
    EXPECT_EQ(second.GetAnimationCount(), 3) << "the second object took the bytes read for the first";
    // The objects share the bytes that were read, not the materials made from them.
    EXPECT_NE(first.GetMaterials().at(0), second.GetMaterials().at(0));

    first.Release();
    EXPECT_FALSE(first.HasModel());
    EXPECT_EQ(first.GetEndFrame(), 0);
    // An object without a model must accept Update and Draw, and its end frame is 0.
    first.Update();
    first.Draw();
    second.SetPosition(200, 200);
    second.SetPausedFlag(true);
    second.Update();
    second.Update();
    EXPECT_EQ(second.GetFrame(), 0) << "a paused model keeps its frame";
    Show([&] { second.Draw(); });
    EXPECT_EQ(ShownStep(200), 0) << "and still draws";

    // The cache is cleared while the second object still has its model. That object is released as
    // usual afterwards, and the third goes back to the file.
    DisplayObject::ReleaseModelCache();
    DisplayObject third;
    ASSERT_TRUE(third.CreateModel(name));
    EXPECT_EQ(third.GetAnimationCount(), 1) << "after the cache is cleared the file is read again";
    second.Release();
    third.Release();
}

/// A shipped model that names a picture the pack lacks drew that part as nothing at all.
TEST_F(DisplayModels, AShippedModelWhosePictureThePackLacksIsRefusedWithItsName) {
    int shipped = 0;
    for (int enemy = 1; enemy < 1000; ++enemy) {
        const std::string name = fmt::format("models/enemies/{}.mdl", enemy);
        // Numbers without a file are passed over. The count checked after the loop keeps the test
        // from passing when hardly a model was found.
        if (FileUtil::Exists(name)) {
            DisplayModel model;
            EXPECT_NO_THROW(model.LoadByName(name, true)) << name;
            model.ReleaseTextures();
            model.Release();
            ++shipped;
        }
    }
    ASSERT_GT(shipped, 100);
    const std::string name = "models/enemies/1.mdl";
    engine::Bytes file = FileUtil::ReadBytes(name).value();
    // The name is taken from the parsed model and then found in the raw bytes, so the test does
    // not depend on where the file keeps it.
    const std::string picture = DisplayModelData::Read(file).textureNames.at(0);
    const auto at = std::ranges::search(file, picture);
    ASSERT_FALSE(at.empty());
    // One letter is replaced and none added, so every length in the file still holds. The load
    // then fails over the picture and not over the structure.
    at.front() = 'q';
    DisplayModel model;
    model.SetName(name);
    try {
        model.LoadFromBytes(file, true);
        ADD_FAILURE() << "a model naming a missing picture is taken";
    } catch (const engine::DataError& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with(name)) << error.what();
    }
    model.Release();
}

TEST(DisplayModelFiles, ACutOrDamagedFileIsRefused) {
    const engine::Bytes file = SteppingSquare();
    // An empty file is only a model of nothing; a cut inside a chunk is a fault.
    for (const std::size_t length :
         {std::size_t{3}, std::size_t{16}, file.size() / 3, file.size() / 2, file.size() - 1}) {
        DisplayModel model;
        EXPECT_THROW(model.LoadFromBytes(engine::ByteView(file).first(length), true), engine::DataError) << length;
    }
    engine::Bytes scrambled = file;
    // Bytes 8, 15, 22 and so on become 0xFF, while the first eight and the total size stay the
    // same. The refusal therefore has to come from the contents and not from the length.
    for (std::size_t at = 8; at < scrambled.size(); at += 7) {
        scrambled[at] = 0xFF;
    }
    DisplayModel model;
    EXPECT_THROW(model.LoadFromBytes(scrambled, true), engine::DataError);
}

}  // namespace
}  // namespace ember
