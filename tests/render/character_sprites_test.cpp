/*
 * Draws character sprites on a virtual screen and reads the pixels back, and also checks figure
 * tables, motion counters and material state without looking at pixels. The drawing tests fill the
 * screen with one backdrop colour, so whatever differs from it counts as part of a figure. Other
 * tests hand real, damaged or hand-built bytes to PaletteTable, or step a CharacterSprite through
 * UpdateMotion and read its fields. The figure tables and the battle code are static, so a test
 * that replaces them puts them back before it ends.
 */
#include <algorithm>
#include <array>

#include "data/battle/game_state.h"
#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/character_sprite_renderer.h"
#include "render/sprites/palette_table.h"
#include "render/sprites/sprite_files.h"
#include "storage/byte_reader.h"
#include "storage/byte_writer.h"
#include "storage/file_util.h"
#include "support/allocation_counter.h"
#include "support/render_test.h"

namespace ember {
namespace {

using engine::Color32;

constexpr Color32 kBackdrop{56, 110, 76};
constexpr int kHero = 0;
constexpr int kOtherHero = 2;

// The constructor sets up ScreenManager before a test body runs, because Show calls it in every
// frame.
class CharacterSprites : public test::RenderTest {
protected:
    CharacterSprites() { ScreenManager::Initialize(); }

    void Show(const std::function<void()>& draw) {
        Draw([&] {
            // The backdrop goes down before the callback draws. A pixel the callback leaves alone
            // therefore reads as backdrop and not as a remnant of the frame before.
            ScreenManager::FillScreenColor(0, kBackdrop);
            draw();
        });
    }

    /// The pixels of the latest frame around a point of the virtual screen, in reading order.
    std::vector<Color32> Around(int x, int y) {
        std::vector<Color32> pixels;
        // The window is 80 wide and 100 high, 8000 pixels: for (200, 150) it takes columns 160 to
        // 239 and rows 100 to 199. Figures 150 apart across and 200 apart down never share a
        // window.
        for (int row = y - 50; row < y + 50; ++row) {
            for (int column = x - 40; column < x + 40; ++column) {
                pixels.push_back(VirtualPixel(column, row));
            }
        }
        return pixels;
    }

    // Counts the pixels that are not within a tolerance of 4 of the backdrop. A figure pixel that
    // happens to be that close to it is not counted, so tests compare with a lower bound or with
    // zero.
    static int CountFigurePixels(const std::vector<Color32>& pixels) {
        return static_cast<int>(
            std::ranges::count_if(pixels, [](Color32 pixel) { return !test::ColorNear(pixel, kBackdrop, 4); }));
    }
};

TEST_F(CharacterSprites, TwoFiguresOfOneSheetShareItsPixelsButNotTheirColours) {
    const int ownPalette = PaletteTable::GetGraphic(kHero).palette;
    const int otherPalette = PaletteTable::GetGraphic(kOtherHero).palette;
    // The two palettes have to differ from the start, or the later comparison of the figures'
    // looks would say nothing.
    ASSERT_NE(PaletteTable::Get(ownPalette), PaletteTable::Get(otherPalette));
    std::array<CharacterSprite, 2> figures;
    for (CharacterSprite& figure : figures) {
        figure.SetGraphic(kHero);
        ASSERT_TRUE(figure._renderer);
    }
    // Only the second figure changes palette. The index texture stays the same object for both,
    // while each keeps a palette texture of its own.
    figures[1].SetPalette(otherPalette);
    EXPECT_EQ(figures[0]._image->GetIndexTexture().Get(), figures[1]._image->GetIndexTexture().Get());
    EXPECT_NE(figures[0]._image->GetPaletteTexture().Get(), figures[1]._image->GetPaletteTexture().Get());

    // Draws each figure four times in one frame, once per facing, at x = 200 + 150 * facing and
    // one row of 200 points per figure. The row counts from the start of the span, not from the
    // figure's place in the array.
    const auto drawAll = [&](std::span<CharacterSprite> shown) {
        for (int row = 0; CharacterSprite & figure : shown) {
            for (const int facing : {Facing::kUp, Facing::kDown, Facing::kLeft, Facing::kRight}) {
                figure.SetFacing(facing);
                figure.SetScreenPosition(200 + 150 * facing, 150 + 200 * row);
                figure.Update();
            }
            ++row;
        }
    };
    Show([&] { drawAll(figures); });
    Screenshot("figures");
    std::array<std::array<std::vector<Color32>, 4>, 2> looks;
    for (int row = 0; row < 2; ++row) {
        for (int facing = 0; facing < 4; ++facing) {
            looks[row][facing] = Around(200 + 150 * facing, 150 + 200 * row);
            // The bound of 200 pixels out of 8000 guards the comparisons below: empty windows
            // would make equal looks prove nothing.
            EXPECT_GT(CountFigurePixels(looks[row][facing]), 200) << row << " " << facing;
        }
    }
    EXPECT_NE(looks[0][Facing::kUp], looks[0][Facing::kDown]);
    EXPECT_NE(looks[0][Facing::kLeft], looks[0][Facing::kRight]);
    EXPECT_NE(looks[0][Facing::kDown], looks[1][Facing::kDown]) << "each figure has its own colours";

    figures[0].ReleaseGraphic();
    // Carries out releases that were put off, so that the next frame is drawn after the first
    // figure's graphic is really given up.
    PaletteImage::FlushDeferredReleases();
    // The span now starts at the second figure, so it is drawn in row 0 at y 150. Its pixels there
    // are compared with those it had in row 1 at y 350, which works because Around is relative to
    // its centre.
    Show([&] { drawAll(std::span(figures).subspan(1)); });
    EXPECT_EQ(Around(200 + 150 * Facing::kDown, 150), looks[1][Facing::kDown])
        << "releasing one figure leaves the other drawing";
}

// The first image stays loaded while the second loads the same sheet, so the index texture is
// shared. The palette must still come from the sheet and not from the first image's altered copy.
TEST_F(CharacterSprites, ASharedSheetStartsWithTheColoursItWasLoadedWith) {
    const std::string sheet = sprite_files::SheetName(CharacterSprite::GetFileNumber(kHero));
    PaletteImage first;
    first.LoadByName(sheet);
    // Taken before UpdatePalette turns four colours red, since afterwards the first image no
    // longer shows what was loaded.
    const FullPalette loaded = first.GetPalette();
    first.UpdatePalette(std::array<Color32, 4>{Color32{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}});
    PaletteImage second;
    second.LoadByName(sheet);
    EXPECT_EQ(second.GetIndexTexture().Get(), first.GetIndexTexture().Get());
    EXPECT_EQ(second.GetPalette(), loaded);
    first.Release();
    second.Release();
}

Bytes ShippedFile(const char* name) {
    const std::unique_ptr<ByteStream> stream = FileUtil::OpenStream(name);
    // ASSERT_TRUE would need a function that returns void, so a missing file is recorded as a
    // failure and the caller goes on with empty bytes.
    EXPECT_TRUE(stream) << name;
    return stream ? stream->ReadToEnd() : Bytes();
}

std::vector<int> FrameValues(const Bytes& bytes) {
    ByteReader reader{ByteView(bytes)};
    // Two bytes make one value and an odd last byte is dropped: 5 bytes give 2 values.
    std::vector<int> values(bytes.size() / 2);
    for (int& value : values) {
        value = reader.ReadUInt16();
    }
    return values;
}

// The reverse of FrameValues: each value becomes two bytes again, so a table can be changed by
// value index and handed back as bytes.
Bytes FrameBytes(const std::vector<int>& values) {
    ByteWriter writer;
    for (const int value : values) {
        writer.WriteInt16(value);
    }
    return writer.TakeBytes();
}

TEST_F(CharacterSprites, ShippedFigureTablesWhoseGraphicsLeadNowhereAreRefusedWithTheFileNamed) {
    const Bytes graphics = ShippedFile(sprite_files::kGraphics);
    const Bytes frames = ShippedFile(sprite_files::kFrames);
    // The undamaged tables must pass first. That ties each later refusal to its one change, and
    // the lookup of the hero's frame set below reads these tables.
    EXPECT_NO_THROW(PaletteTable::UseFigureTables(graphics, frames));
    const int heroFrames = PaletteTable::GetGraphic(kHero).frameSet;
    const std::vector<int> values = FrameValues(frames);

    Bytes missingSheet = graphics;
    // The sheet numbers follow all the graphic records, one byte for each graphic, so the hero's
    // is at the end of the records plus its own number.
    missingSheet.at(sprite_files::kGraphicCount * sprite_files::kGraphicRecordSize + kHero) = 250;
    // Each frame set has two values at the front of the table. This keeps the pairs up to and
    // including the hero's and drops all that they lead to.
    std::vector<int> shortTable(values.begin(), values.begin() + 2 * (heroFrames + 1));
    std::vector<int> strayPose = values;
    // The first frame of the hero's first animation.
    strayPose.at(static_cast<std::size_t>(values.at(2 * static_cast<std::size_t>(heroFrames)) + 2)) = 500;
    struct Case {
        const char* damage;
        Bytes graphics, frames;
        const char* file;
    };
    const Case cases[] = {
        {"a sheet that is not there", missingSheet, frames, sprite_files::kGraphics},
        {"a frame table cut short", graphics, FrameBytes(shortTable), sprite_files::kFrames},
        {"an animation frame past the poses", graphics, FrameBytes(strayPose), sprite_files::kFrames},
    };
    for (const Case& test : cases) {
        try {
            PaletteTable::UseFigureTables(test.graphics, test.frames);
            ADD_FAILURE() << test.damage << " is taken";
        } catch (const engine::DataError& error) {
            // The message has to begin with the file at fault and then name a graphic, so the
            // frame table's damage is reported under the frame file even though it is found
            // through a graphic.
            EXPECT_TRUE(std::string_view(error.what()).starts_with(std::string(test.file) + ": graphic "))
                << test.damage << ": " << error.what();
        }
    }
    // Reloads the tables, because later tests look up graphics and frames in the same static
    // state.
    PaletteTable::Load();
}

TEST_F(CharacterSprites, ADissolveEndsOnTheNinetySixthUpdate) {
    CharacterSprite figure;
    figure.SetGraphic(kHero);
    figure.SetScreenPosition(480, 270);
    figure.StartDissolve();
    std::vector<int> shown;
    // Motion moves on before drawing in each of the 95 frames. The count is sampled at updates 19,
    // 38, 57, 76 and 95, which gives five values.
    for (int update = 1; update <= 95; ++update) {
        Show([&] {
            figure.UpdateMotion();
            figure.Update();
        });
        if (update % 19 == 0) {
            shown.push_back(CountFigurePixels(Around(480, 270)));
        }
    }
    EXPECT_FALSE(figure._suspended);
    // Sorted by greater allows equal neighbours, so the check after it makes sure that the count
    // really fell between the first and last sample.
    EXPECT_TRUE(std::ranges::is_sorted(shown, std::greater{})) << "it crumbles away";
    EXPECT_GT(shown.front(), shown.back());
    Show([&] {
        figure.UpdateMotion();
        figure.Update();
    });
    EXPECT_TRUE(figure._suspended);
    EXPECT_EQ(CountFigurePixels(Around(480, 270)), 0);
}

TEST_F(CharacterSprites, TheFrameTableGivesEachAnimationsPosesRoundAndAPosesPartsAndCells) {
    // Frame set 0: its header at 2, seven animation lists from 3, its pose table at 20; every pose shares one layout
    // of 3 by 2 cells at 34 and five parts at 41, two of them blocks.
    std::vector<std::uint16_t> table = {2, 0, 20, 3, 0, 1, 2, 2, 3, 4, 1, 5, 1, 6, 1, 0, 1, 1, 1, 2};
    for (int pose = 0; pose < 7; ++pose) {
        // Each of the seven poses takes two values, the position of its layout and that of its
        // parts. The 14 values fill 20 to 33, which puts the layout at 34.
        table.insert(table.end(), {34, 41});
    }
    // The first value packs the size: 0x23 is height 2 in the upper four bits and width 3 in the
    // lower four. Six cells follow, so the part count lands at 41.
    table.insert(table.end(), {0x23, 1, 2, 3, 0x11, 0x12, 254});
    table.push_back(5);
    for (const std::uint16_t attribute : {sprite_files::kPartBlock, std::uint16_t{0}, sprite_files::kPartBlock,
                                          std::uint16_t{0x4000}, std::uint16_t{0x11}}) {
        // Three values make a part: x, then 8, then the attribute. The cast stores -16 as 65520,
        // and the reader must turn it back into -16.
        table.insert(table.end(), {static_cast<std::uint16_t>(-16), 8, attribute});
    }
    ByteWriter frames;
    for (const std::uint16_t value : table) {
        frames.WriteInt16(value);
    }
    frames.WriteByte(7);  // An odd byte at the end is no value.
    // One record and one sheet byte for each graphic, the same layout that the sheet damage in the
    // test above relies on.
    const engine::Bytes noFigures(sprite_files::kGraphicCount * (sprite_files::kGraphicRecordSize + 1), 0);
    PaletteTable::UseFigureTables(noFigures, frames.TakeBytes());

    struct Case {
        int animation;
        int counter;
        bool fast;
        int pose;
    };
    // The counter wraps at the length of the list: animation 1 holds poses 3 and 4, so counter 7
    // gives 7 % 2 = 1 and pose 4. Fast moves animations 2 and 3 on to lists 5 and 6, with poses 1
    // and 2, and leaves 0, 1 and 4 on their own lists.
    const Case cases[] = {
        {0, 2, false, 2}, {0, 3, false, 0}, {1, 7, false, 4}, {2, 0, false, 5}, {3, 9, false, 6},
        {2, 0, true, 1},  {3, 0, true, 2},  {0, 1, true, 1},  {1, 0, true, 3},  {4, 5, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaletteTable::GetAnimationFrame(0, c.animation, c.counter, c.fast)._key, c.pose)
            << c.animation << " " << c.counter << " " << c.fast;
    }
    const SpriteFrame& frame = PaletteTable::GetFrame(0, 3);
    EXPECT_EQ(frame._key, 3);
    EXPECT_EQ(frame._layoutWidth, 3);
    EXPECT_EQ(frame._layoutHeight, 2);
    EXPECT_EQ(frame._cells[3], 0x11);
    EXPECT_EQ(frame._cells[5], 254);
    EXPECT_EQ(frame._partCount, 5);
    EXPECT_EQ(frame._cellTotal, 35);
    EXPECT_EQ(frame._parts[1]._x, -16);
    EXPECT_EQ(frame._parts[4]._attr, 0x11);
    EXPECT_THROW(PaletteTable::GetFrame(100, 0), std::out_of_range) << "a frame set past the table";

    // Puts the shipped figure tables back in place of the hand-built one, which holds a single
    // frame set.
    PaletteTable::UseFigureTables(FileUtil::ReadBytes(sprite_files::kGraphics).value(),
                                  FileUtil::ReadBytes(sprite_files::kFrames).value());
}

TEST_F(CharacterSprites, OneGraphicIsDisguisedOnlyInItsRunOfBattles) {
    const int before = GameState::EventBattleCode;
    // 199 and 217 lie just outside the run and 200 and 216 are its ends, so both limits are
    // inclusive. Within it graphic 108 is replaced by 7.
    for (const auto& [battle, shown] : {std::pair{199, 108}, {200, 7}, {208, 7}, {216, 7}, {217, 108}}) {
        GameState::EventBattleCode = battle;
        CharacterSprite figure;
        figure.SetGraphic(108);
        EXPECT_EQ(figure._graphic, shown) << battle;
        figure.SetGraphic(kOtherHero);
        EXPECT_EQ(figure._graphic, kOtherHero) << battle;
        figure.ReleaseGraphic();
    }
    // The checks above are EXPECT and do not leave the test, so the battle code is put back even
    // when one of them fails.
    GameState::EventBattleCode = before;
}

TEST_F(CharacterSprites, TheTopmostQueueDrawsOverAllAndAnyOtherQueueTestsDepthAgain) {
    CharacterSprite figure;
    figure.SetGraphic(kHero);
    ASSERT_TRUE(figure._renderer);
    const auto depthTest = [&] { return figure._renderer->_material->state.depthTest; };
    figure.SetRenderQueue(3990);
    EXPECT_EQ(depthTest(), engine::DepthTest::LessEqual) << "3990 by itself leaves the test as it was";
    // Leaves 3990 first, so that the queue read after the next call can only come from
    // kTopMostQueue.
    figure.SetRenderQueue(3000);
    // This value stands for the queue 3990 together with a depth test that always passes. Asking
    // for 3990 directly sets the queue alone.
    figure.SetRenderQueue(CharacterSprite::kTopMostQueue);
    EXPECT_EQ(figure.GetRenderQueue(), 3990);
    EXPECT_EQ(depthTest(), engine::DepthTest::Always);
    EXPECT_EQ(figure._renderer->_translucentMaterial->state.depthTest, engine::DepthTest::Always);
    figure.SetRenderQueue(3000);
    EXPECT_EQ(figure.GetRenderQueue(), 3000);
    EXPECT_EQ(depthTest(), engine::DepthTest::LessEqual);
    figure.ReleaseGraphic();
}

TEST(CharacterSpriteTurn, TheUpsideDownFormRollsAboutTheViewAxisAfterItTurnsOver) {
    struct Case {
        float roll;
        engine::Vec3 right;  ///< Where the figure's own right points on the screen.
        engine::Vec3 up;     ///< Where its head points.
    };
    // Turned over, the head points down and the right stays right; a roll then turns both as an upright figure turns,
    // counterclockwise on the screen for a positive angle.
    const std::array cases = {Case{0, {1, 0, 0}, {0, -1, 0}}, Case{90, {0, 1, 0}, {1, 0, 0}},
                              Case{-90, {0, -1, 0}, {-1, 0, 0}}, Case{180, {-1, 0, 0}, {0, 1, 0}}};
    // The quarter turns fix the order of the two rotations: rolling first and turning over second
    // would swap the signs at 90 and -90. At 0 and 180 both orders give the same result.
    for (const Case& c : cases) {
        const engine::Quat turn = CharacterSpriteRenderer::TurnedOverRotation(c.roll);
        const engine::Vec3 right = turn * engine::Vec3{1, 0, 0};
        const engine::Vec3 up = turn * engine::Vec3{0, 1, 0};
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(right[axis], c.right[axis], 1e-5f) << c.roll << " axis " << axis;
            EXPECT_NEAR(up[axis], c.up[axis], 1e-5f) << c.roll << " axis " << axis;
        }
    }
}

TEST_F(CharacterSprites, TheWalkAdvancesOnceInEachPeriodAndOneMoreAndHalfSpeedDoublesThePeriod) {
    // Each call uses a new figure, so the counts of one run do not carry over into the next. It
    // returns the numbers of the calls, from 1 to 16, on which the frame counter changed.
    const auto advances = [](int flags) {
        CharacterSprite figure;
        figure._motionType = MotionType::kAlwaysAnimated;
        figure._speed = 2;  // A period of 3.
        figure._flags = flags;
        std::vector<int> calls;
        for (int call = 1; call <= 16; ++call) {
            const int before = figure._frameCounter;
            figure.UpdateMotion();
            if (figure._frameCounter != before) {
                calls.push_back(call);
            }
        }
        return calls;
    };
    // With a period of 3 the frame changes on every fourth call, first on call 5. Half speed makes
    // the period 6, so the changes are 7 calls apart, on 8 and 15, and the next would be 22.
    EXPECT_EQ(advances(0), (std::vector<int>{5, 9, 13}));
    EXPECT_EQ(advances(SpriteFlags::kHalfSpeed), (std::vector<int>{8, 15}));

    CharacterSprite standing;
    standing._frameCounter = 3;
    standing.UpdateMotion();
    EXPECT_EQ(standing._frameCounter, 0) << "a plain figure that stands shows its first frame";
    standing._holdFrame = true;
    standing._heldFrame = 2;
    standing._motionType = MotionType::kAlwaysAnimated;
    // A held frame wins over the motion type: the figure would otherwise animate, but its counter
    // takes the held value 2.
    standing.UpdateMotion();
    EXPECT_EQ(standing._frameCounter, 2);
}

TEST_F(CharacterSprites, APacingFigureAimsFromItsHomeTileByItsKindAndDirection) {
    struct Case {
        int motionType;
        int direction;
        int targetX;
    };
    // From the home tile 4 the far kind aims 10 tiles away and the other two 5. The direction that
    // leads back aims at 4 itself. A target of -1 shows that the tile is not limited to zero.
    const Case cases[] = {
        {MotionType::kPaceFarRight, Facing::kLeft, 4}, {MotionType::kPaceFarRight, Facing::kRight, 14},
        {MotionType::kPaceLeft, Facing::kLeft, -1},    {MotionType::kPaceLeft, Facing::kUp, 4},
        {MotionType::kPaceRight, Facing::kDown, 9},    {MotionType::kPaceRight, Facing::kLeft, 4},
    };
    for (const Case& c : cases) {
        CharacterSprite figure;
        figure._objectId = -1;  // No placement of a map: the target starts where it stands.
        figure._targetTileX = 4;
        figure._motionType = c.motionType;
        // The step is asked for as plain, and the pacing motion type turns it into a step towards
        // a target.
        figure.StartStep(c.direction, 1, false, StepMode::kPlain);
        EXPECT_EQ(figure._stepMode, StepMode::kToTarget) << c.motionType;
        EXPECT_EQ(figure._targetTileX, c.targetX) << c.motionType << " " << c.direction;
        EXPECT_TRUE(figure._moving);
    }
}

TEST_F(CharacterSprites, LookingUpFramesAndAnimatingAllocateNothing) {
    CharacterSprite figure;
    figure.SetGraphic(kHero);
    const int frameSet = figure._frameSet;
    // One motion update runs before the count is taken, so whatever the graphic and the first
    // update allocate stays outside the measurement.
    figure.UpdateMotion();
    const int before = test::AllocationCount();
    int found = 0;
    for (int counter = 0; counter < 64; ++counter) {
        for (const int animation : {Facing::kUp, Facing::kDown, Facing::kLeft, Facing::kRight}) {
            // Adding up the results gives the lookups a use, and the last check shows that some of
            // them found a pose other than 0.
            found += PaletteTable::GetAnimationFrame(frameSet, animation, counter, counter % 2 == 0)._key != 0 ? 1 : 0;
        }
    }
    for (const int pose : {0, 13, 27, 47}) {
        found += PaletteTable::GetFrame(frameSet, pose)._key != 0 ? 1 : 0;
    }
    for (int update = 0; update < 100; ++update) {
        // Dividing by 25 walks through facings 0 to 3, with 25 updates in each.
        figure.SetFacing(update / 25);
        figure.UpdateMotion();
    }
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace ember
