/*
 * Drives the touch controls of the field with injected fingers and reads what they answer. `Walk`
 * runs the frames: touch areas first, then the pad, then the drawing. `Begin`, `Move` and `End`
 * each inject one event and walk one frame, so the answer read afterwards belongs to that event.
 * Settings are changed straight in the game's records, and `_mapId` and `_nameId` are what the
 * next frames pass to the drawing.
 */
#include "core/option_data.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "engine/object/live_count.h"
#include "field/tilemap/tile_map.h"
#include "storage/file_util.h"
#include "text/panels/field_touch_buttons.h"
#include "text/text_test.h"

namespace ember {
namespace {

using engine::InjectedInput;
using engine::Rect;

class FieldTouch : public test::TextTest {
protected:
    FieldTouch() {
        _controls.Load();
        Walk(2);
    }

    /// Frames on the field.
    void Walk(int frames = 1) {
        Play(frames, [this] {
            _controls.UpdateTouchAreas();
            _controls.UpdatePad();
            // Read in every frame, so a test sees the dash as it stood in the last frame walked.
            _dashing = _controls.IsButton2Held();
            _controls.Draw(_mapId, _nameId);
        });
    }

    void Begin(int x, int y, int finger = 0) {
        InjectedInput::BeginTouch(x, y, finger);
        Walk();
    }

    int Move(int x, int y) {
        InjectedInput::MoveTouch(x, y);
        Walk();
        return _controls.GetPadDirection();
    }

    int End(int x, int y, int finger = 0) {
        InjectedInput::EndTouch(x, y, finger);
        Walk();
        return _controls.GetPadDirection();
    }

    FieldTouchButtons _controls;
    bool _dashing = false;
    int _mapId = 1;
    int _nameId = 0;
};

TEST_F(FieldTouch, TheBaseMapIsTheVillageThatTheListNumbersZero) {
    TileMap::LoadMapList();
    EXPECT_EQ(FieldTouchButtons::GetBaseMap().id, 0);
    EXPECT_EQ(FieldTouchButtons::GetBaseMap().fileName, "village");
}

TEST_F(FieldTouch, EveryPictureDecodedAheadIsTakenByTheLoad) {
    // Counts are compared with this starting value, as other decodes may be waiting. A picture
    // decoded ahead but not taken by `Load` would leave the count above it.
    const std::size_t pending = FileUtil::PendingDecodeCount();
    FieldTouchButtons::DecodePicturesSoon();
    EXPECT_GE(FileUtil::PendingDecodeCount(), pending + 5);
    FieldTouchButtons controls;
    controls.Load();
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending);
}

TEST_F(FieldTouch, ThePadTakesItsTenPicturesOnlyOnceItIsFirstShownAndDrawsThemFromThen) {
    // The settings start with the pad turned off, and the fixture's controls were loaded and walked so.
    const std::size_t pending = FileUtil::PendingDecodeCount();
    // Counts every live texture, not just the pad's, so only differences between two calls mean
    // anything.
    const auto textures = [] { return engine::GetLiveCounts().textures; };
    const int unshown = textures();
    Walk(3);
    EXPECT_EQ(textures(), unshown);
    const engine::Image without = ScreenImage();

    GameMain::Progress()._optionFlag2 = true;
    Walk();
    const int shown = textures();
    EXPECT_GE(shown, unshown + 10);
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending) << "every picture decoded for the pad is taken";
    EXPECT_NE(ScreenImage().pixels, without.pixels);
    // Further frames must not take the pictures again.
    Walk(2);
    EXPECT_EQ(textures(), shown);

    // Released and loaded again, it waits for its next showing once more.
    _controls.Release();
    GameMain::Progress()._optionFlag2 = false;
    _controls.Load();
    Walk(2);
    const int reloaded = textures();
    EXPECT_LT(reloaded, shown);
    Walk(2);
    EXPECT_EQ(textures(), reloaded);
    GameMain::Progress()._optionFlag2 = true;
    Walk();
    EXPECT_GE(textures(), reloaded + 10);
}

TEST_F(FieldTouch, ADragGivesADirectionAndAnythingShorterATap) {
    using namespace CommandCode;
    // A drag begins between 34 and 36 units, measured along the line and not by axis: (30, 25) is
    // about 39 long and counts. The longer axis gives the direction, and y grows downwards.
    for (const auto& [dx, dy, direction] : {std::tuple{36, 0, kRight},
                                            {0, -36, kUp},
                                            {30, 25, kRight},
                                            {-25, 30, kDown},
                                            {-30, -25, kLeft},
                                            {34, 0, kNone}}) {
        Begin(400, 300);
        EXPECT_EQ(Move(400 + dx, 300 + dy), direction) << dx << "," << dy;
        // Both sides are bools: letting go confirms exactly when the drag gave no direction. One
        // frame later the tap is over.
        EXPECT_EQ(End(400 + dx, 300 + dy) == kConfirm, direction == kNone) << dx << "," << dy;
        Walk();
        EXPECT_EQ(_controls.GetPadDirection(), kNone);
    }
}

TEST_F(FieldTouch, AfterALongDragTurningRoundIsQuick) {
    Begin(300, 300);
    EXPECT_EQ(Move(600, 300), CommandCode::kRight);
    EXPECT_EQ(Move(550, 300), CommandCode::kNone);
    // Here the finger is still 210 to the right of where it began, yet 90 back from its farthest
    // point is enough to turn left; 50 back only stops.
    EXPECT_EQ(Move(510, 300), CommandCode::kLeft);
}

TEST_F(FieldTouch, ASecondFingerTapsOrDashesWhileTheFirstWalks) {
    Begin(300, 300);
    Move(300, 260);
    Begin(600, 300, 1);
    End(600, 300, 1);
    // The first finger still holds its drag upwards, so the second one's tap is reported apart
    // from the direction.
    EXPECT_TRUE(_controls.IsPadSecondTap());

    Begin(880, 460, 1);
    EXPECT_TRUE(_dashing);
    // Letting go of the dash button is not a tap, and the first finger goes on walking.
    EXPECT_EQ(End(880, 460, 1), CommandCode::kUp);
    EXPECT_FALSE(_controls.IsPadSecondTap());
    EXPECT_FALSE(_dashing);
}

TEST_F(FieldTouch, ATouchOnAButtonNeverTakesThePad) {
    Begin(880, 40);
    // Both points lie inside the menu button, and 50 units would be a drag anywhere else.
    EXPECT_EQ(Move(830, 40), CommandCode::kNone);
}

TEST_F(FieldTouch, TheButtonsExistOnlyWhileTheyAreDrawn) {
    EXPECT_EQ(InputManager::Buttons().size(), 4U);
    // Frames that update the touch areas without drawing the controls.
    Play(2, [this] { _controls.UpdateTouchAreas(); });
    EXPECT_TRUE(InputManager::Buttons().empty());
    Walk(2);
    EXPECT_EQ(InputManager::Buttons().size(), 4U);
    GameMain::Options().SetFlag(1);
    Walk(2);
    EXPECT_TRUE(InputManager::Buttons().empty());
}

TEST_F(FieldTouch, ANarrowWindowPullsTheCornersInAndMirroringSwapsTheSides) {
    EXPECT_EQ(InputManager::GetButtonRect(FieldTouchButtons::kMenuButton), (Rect{820, 20, 120, 56}));
    GameMain::Progress()._optionFlag3 = true;
    // At 4:3 a height of 540 leaves a width of 720, so 120 is lost on each side. The menu button
    // moves from 820 to 700, and the mirrored dash button stands 20 from the left edge, at 140.
    _controls.Layout(1024, 768);
    EXPECT_EQ(InputManager::GetButtonRect(FieldTouchButtons::kMenuButton), (Rect{700, 20, 120, 56}));
    EXPECT_EQ(InputManager::GetButtonRect(FieldTouchButtons::kDashButton), (Rect{140, 400, 120, 120}));
}

TEST_F(FieldTouch, ANewPlaceNameFadesInAndIsGoneAfterThreeAndAHalfSeconds) {
    const MapBanner& banner = _controls.GetBanner();
    EXPECT_FALSE(banner.IsActive()) << "a map without a name has no banner";
    GameMain::Progress()._optionFlag2 = true;
    _mapId = 2;
    _nameId = 1;
    Walk(15);
    // Half way through a fade of 30 frames: a sine gives sin 45° = 0.7071, where a straight line
    // would give 0.5.
    EXPECT_NEAR(banner.GetAlpha(), 0.7071f, 0.001f);
    Begin(300, 300);
    Move(350, 300);
    Walk(100);
    Screenshot("field_controls");
    // This makes 15 + 2 + 100 + 78 = 195 frames, 15 before the end at 210, which is three and a
    // half seconds at 60 frames a second.
    Walk(78);
    EXPECT_NEAR(banner.GetAlpha(), 0.7071f, 0.001f);
    Walk(16);
    EXPECT_FALSE(banner.IsActive());

    _mapId = 3;
    Walk();
    EXPECT_FALSE(banner.IsActive()) << "the next map has the same name";
    // Forgets the name last shown, so the same name brings up the banner again on the next map.
    _controls.ResetBanner();
    _mapId = 4;
    Walk();
    EXPECT_TRUE(banner.IsActive());
}

}  // namespace
}  // namespace ember
