#include "content/render/bmp_writer.h"
#include "engine/app/screen.h"
#include "engine/platform/errors.h"
#include "engine/scene/scene_object.h"
#include "render/components/touch_stick.h"
#include "render/images/palette_image_source.h"
#include "render/motion/random_jitter.h"
#include "storage/file_util.h"
#include "support/render_test.h"

namespace ember {
namespace {

TEST(RandomJitter, ShakesToAndFroForItsLengthAndThenRests) {
    RandomJitter jitter;
    jitter.Start(3, 2, 2, 0, 0);
    std::vector<float> offsets;
    while (jitter.IsActive() && offsets.size() < 10) {
        jitter.Step();
        offsets.push_back(jitter.GetOffset().x);
        EXPECT_EQ(jitter.GetOffset().y, 0);
    }
    // The step that reaches the length already rests.
    ASSERT_EQ(offsets.size(), 3U);
    EXPECT_EQ(std::abs(offsets[0]), 2);
    EXPECT_EQ(offsets[1], -offsets[0]);
    EXPECT_EQ(offsets[2], 0);

    jitter.Start(RandomJitter::kEndless, 1, 3, 1, 3);
    for (int step = 0; step < 500; ++step) {
        jitter.Step();
        const glm::vec2 size = glm::abs(jitter.GetOffset());
        ASSERT_TRUE(size.x >= 1 && size.x <= 3 && size.y >= 1 && size.y <= 3) << size.x << ", " << size.y;
    }
    EXPECT_TRUE(jitter.IsActive());
}

class TouchSticks : public test::RenderTest {
protected:
    TouchStick& Stick() { return *_stick; }

    /// A touch in window pixels from the top-left corner, as the stick is read.
    void Touch(float x, float y, engine::TouchPhase phase) {
        Stick().Follow({.position = {x, static_cast<float>(engine::Screen::GetHeight()) - y}, .phase = phase});
    }

private:
    engine::Handle<TouchStick> _stick = engine::SceneObject::Create("stick")->AddComponent<TouchStick>();
};

TEST_F(TouchSticks, TheOriginTrailsTheFingerAndTheDirectionHasThreeLengths) {
    struct Case {
        float distance;
        engine::Vec2 direction;
    };
    for (const Case& row : {Case{20, {1, 0}}, Case{5, {0.5f, 0}}, Case{2, {0, 0}}}) {
        Touch(300, 200, engine::TouchPhase::Began);
        EXPECT_TRUE(Stick().IsActive());
        Touch(300 + row.distance, 200, engine::TouchPhase::Moved);
        EXPECT_EQ(Stick().GetDirection(), row.direction) << row.distance;
        Touch(300 + row.distance, 200, engine::TouchPhase::Ended);
        EXPECT_FALSE(Stick().IsActive());
    }
    // Dragged 20 to the right the origin follows to 10 behind the finger, so 20 down from there points mostly down.
    Touch(300, 200, engine::TouchPhase::Began);
    Touch(320, 200, engine::TouchPhase::Moved);
    Touch(320, 220, engine::TouchPhase::Moved);
    EXPECT_NEAR(Stick().GetDirection().x, 10 / std::sqrt(500.0f), 1e-5);
    EXPECT_NEAR(Stick().GetDirection().y, 20 / std::sqrt(500.0f), 1e-5);
}

class PaletteImageSources : public test::RenderTest {};

TEST_F(PaletteImageSources, MakeTheirImageOnceAndNameEveryImageAlike) {
    const engine::Bytes pixels{0, 1, 1, 0};
    const std::vector<content::Pixel> colours{{0, 0, 0, 0}, {200, 120, 40, 255}};
    FileUtil::ProvideBytes("pictures/lamp.bmp", content::WriteIndexedBmp(2, 2, pixels, colours));
    const auto fromFile = PaletteImageSource::FromFile("pictures/lamp.bmp");
    const auto fromBytes = PaletteImageSource::FromBytes(content::WriteIndexedBmp(2, 2, pixels, colours));
    PaletteImage& first = fromFile->GetImage();
    EXPECT_EQ(&fromFile->GetImage(), &first);
    EXPECT_EQ(first.GetName(), PaletteImageSource::kImageName);
    EXPECT_EQ(fromBytes->GetImage().GetName(), first.GetName());
    EXPECT_NE(&fromBytes->GetImage(), &first);
    EXPECT_THROW(PaletteImageSource::FromFile("pictures/missing.bmp")->GetImage(), engine::DataError);
    first.Release();
    fromBytes->GetImage().Release();
}

}  // namespace
}  // namespace ember
