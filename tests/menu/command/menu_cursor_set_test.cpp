#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "battle/units/encounter_builder.h"
#include "core/game_main.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "field/models/map_model.h"
#include "menu/command/menu_cursor_set.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "render/display/display_model_data.h"
#include "render/sprite_2d.h"
#include "storage/file_util.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

struct GridMove {
    int index, direction, columns, count;
    bool moved;
    int expected;
};

TEST(MenuCursorSet, TheGridCursorWrapsRoundItsRowsAndColumns) {
    const GridMove moves[] = {
        {0, 1, 1, 5, true, 4},                           // up from the first row to the last
        {4, 2, 1, 5, true, 0},                           // down from the last to the first
        {2, 2, 1, 5, true, 3},  {0, 4, 1, 5, false, 0},  // one column: no sideways move
        {0, 8, 1, 5, false, 0}, {6, 8, 3, 7, true, 6},   // the last row holds one entry: right stays on it
        {6, 1, 3, 7, true, 3},  {6, 4, 3, 7, true, 6},  {3, 2, 3, 7, true, 6},
        {4, 2, 3, 7, true, 1},  // below a short row's gap: back to the top row
        {2, 1, 3, 7, true, 5},  // up from the top row where the last row is short: one row higher
        {1, 4, 3, 7, true, 0},  {0, 4, 3, 7, true, 2},  {0, 3, 1, 5, false, 0},  // no such direction
        {0, 2, 1, 0, false, 0},                                                  // nothing to move over
        {0, 2, 3, 2, false, 0},                                                  // every entry in one row
    };
    for (const GridMove& move : moves) {
        int index = move.index;
        EXPECT_EQ(MenuCursorSet::MoveGridCursor(index, move.direction, move.columns, move.count), move.moved)
            << "from " << move.index << " direction " << move.direction << " over " << move.count;
        EXPECT_EQ(index, move.expected) << "from " << move.index << " direction " << move.direction;
    }
}

class MenuCursorSetTest : public BattleTest {
protected:
    std::array<std::string, 6> names{"row_0", "row_1", "row_2", "row_3", "row_4", "row_5"};
};

TEST_F(MenuCursorSetTest, ATouchMovesTheCursorAndOnlyTheTwinOfOrdinaryTurnsWaitsForASecondTouch) {
    const MenuCursorSet menu;
    const StatusCursorSet status;
    int index = 0;
    EXPECT_FALSE(status.SelectByName(index, names, "row_2", 0));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(status.SelectByName(index, names, "row_2", 0));
    EXPECT_EQ(index, 2);

    index = 0;
    EXPECT_TRUE(menu.SelectByName(index, names, "row_2", 0));
    EXPECT_EQ(index, 2);
    // With the list scrolled, the touched row lies further down the list.
    EXPECT_TRUE(menu.SelectByName(index, names, "row_2", 3));
    EXPECT_EQ(index, 5);
    index = 1;
    EXPECT_TRUE(status.SelectByName(index, names, "row_1", 2));
    EXPECT_EQ(index, 3);

    index = 4;
    EXPECT_FALSE(menu.SelectByName(index, names, "elsewhere", 0));
    EXPECT_FALSE(status.SelectByName(index, {}, "row_0", 0));
    EXPECT_EQ(index, 4);
}

TEST_F(MenuCursorSetTest, TheCommandMarkerStandsLeftOfItsRowAndTheTwinMakesNothingWithTheHeroInReserve) {
    MenuCursorSet menu;
    menu.Load();
    menu.PlaceCommandMarker(names, "row_2");
    EXPECT_TRUE(menu.GetMarker(MenuCursorSet::kCommandMarker).IsVisible());
    EXPECT_EQ(menu.GetMarker(MenuCursorSet::kCommandMarker).GetX(), 163);
    EXPECT_EQ(menu.GetMarker(MenuCursorSet::kCommandMarker).GetY(), 200);
    menu.PlaceCommandMarker(names, "elsewhere");
    EXPECT_EQ(menu.GetMarker(MenuCursorSet::kCommandMarker).GetY(), 80);
    EXPECT_FALSE(menu.GetMarker(MenuCursorSet::kTargetMarker).IsVisible());
    menu.SetMarkerVisible(true, 2);
    EXPECT_FALSE(menu.GetMarker(MenuCursorSet::kTargetMarker).IsVisible());
    menu.Release();

    GameMain::Progress()._mode = 1;
    StatusCursorSet status;
    status.Load();
    EXPECT_FALSE(status.IsLoaded());
    status.PlaceCommandMarker(names, "row_1");
    status.PlaceTargetMarker(names, "row_1", MenuCursorSet::kAllyMode);
    status.Draw();
    status.Release();
    EXPECT_FALSE(status.GetMarker(MenuCursorSet::kCommandMarker).IsVisible());
    EXPECT_EQ(status.GetMarker(MenuCursorSet::kCommandMarker).GetSprite(), nullptr);
    GameMain::Progress()._mode = 0;
}

TEST_F(MenuCursorSetTest, TheTargetCursorStepsRoundTheEnemiesThatMayBeChosen) {
    SetUpParty({0, 1});
    SetUpEnemies({0, 0, 0});
    GameState::PositionEnabled.fill(false);
    GameState::PositionEnabled[0] = true;
    GameState::PositionEnabled[2] = true;
    EXPECT_EQ(MenuCursorSet::BuildPositionList(1), (std::vector<int>{0, 2}));

    const MenuCursorSet menu;
    int value = 7;  // not among them: it counts as the first
    EXPECT_TRUE(menu.MoveTargetCursor(value, 2, true, 1));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(menu.MoveTargetCursor(value, 4, true, 1));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(menu.MoveTargetCursor(value, 8, true, 1));
    EXPECT_EQ(value, 2);
    value = 7;
    EXPECT_TRUE(menu.MoveTargetCursor(value, 1, true, 1));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(menu.MoveTargetCursor(value, 3, true, 1));
    EXPECT_FALSE(menu.MoveTargetCursor(value, 2, false, 1));
    EXPECT_EQ(value, 2);
    GameState::PositionEnabled.fill(false);
}

/// A foe that can no longer be chosen hands the arrow on to the next one that can, and the arrow stands as the
/// picture of the foe that it moved to asks, not as that of the foe it left.
TEST_F(MenuCursorSetTest, TheArrowThatMovesOnToTheNextFoeStandsByThatFoesSize) {
    SetUpParty({0, 1});
    constexpr int kWisp = 160;
    constexpr int kBat = 80;
    ASSERT_NE(GameState::EnemySpriteSizes[kWisp], GameState::EnemySpriteSizes[kBat]);
    SetUpEnemies({kWisp, kBat});
    GameState::PositionEnabled[0] = false;
    const engine::Vec2 point = BattleHelpers::GetPositionForMember(1);
    const engine::Vec2 size = GameState::EnemySpriteSizes[kBat];
    MenuCursorSet menu;
    StatusCursorSet status;
    for (MenuCursorSet* set : std::array<MenuCursorSet*, 2>{&menu, &status}) {
        set->Load();
        set->PlaceTargetMarker(names, "row_0", MenuCursorSet::kPositionMode);
        const UiQuad& marker = set->GetMarker(MenuCursorSet::kTargetMarker);
        EXPECT_TRUE(marker.IsVisible());
        EXPECT_EQ(marker.GetX(), static_cast<int>(point.x) - static_cast<int>(size.x) - 35);
        EXPECT_EQ(marker.GetY(), static_cast<int>(point.y) - static_cast<int>(size.y) - 5);
        set->Release();
    }
    GameState::PositionEnabled.fill(false);
}

/// Where a foe's picture stands on the screen: its model's first frame (of its own model, or of the form that it has
/// changed into), scaled as the stage draws it, on the point on which the foe stands.
struct DrawnPicture {
    std::string name;
    float left, top, right, bottom;

    bool Holds(engine::Vec2 point) const {
        return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
    }
};

DrawnPicture DrawnPictureOf(int position, int form = 0) {
    const int kind = At(GameState::EnemyEntries, position).KindId;
    const std::optional<engine::Bytes> file = FileUtil::ReadBytes(MapModel::FileName(form != 0 ? form : kind + 1));
    if (!file) {
        ADD_FAILURE() << "no model for enemy " << kind;
        return {};
    }
    const DisplayModelData model = DisplayModelData::Read(*file);
    engine::Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    engine::Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const DisplayModelSubMesh& quads : model.animations.at(0).frames.at(0)) {
        for (const int vertex : quads.vertexIndices) {
            const engine::Vec3 at = model.positions.at(static_cast<std::size_t>(vertex));
            low = {std::min(low.x, at.x), std::min(low.y, at.y)};
            high = {std::max(high.x, at.x), std::max(high.y, at.y)};
        }
    }
    // The model's y runs up from the feet, the screen's down.
    const engine::Vec2 foot = BattleHelpers::GetPositionForMember(position);
    return {model.textureNames.at(0), foot.x + low.x * MapModel::kScaleX, foot.y - high.y * MapModel::kScaleY,
            foot.x + high.x * MapModel::kScaleX, foot.y - low.y * MapModel::kScaleY};
}

/// The battles that the story's scripts and figures start with foes of their own: the first beacon's warden, the
/// tide-host on the Salt Road and in the light-tower, the Drowned Lamp, the light-tower's heap of wrack, Bram's drill
/// and the Ember Road's toll bandits.
constexpr std::array kStoryBattles{90, 112, 240, 218, 219, 220};

/// The forms that a story battle's first foe changes into: the light-tower's heap of wrack rises as the Wrack Effigy.
struct ChangedForm {
    int battle;
    int model;
};
constexpr std::array kChangedForms{ChangedForm{218, 315}};

/// The foes that the first chapter meets, each drawn with a picture of its own.
constexpr std::array kFirstChapterFoes{0, 1, 16, 17, 32, 80, 96, 144, 160, 176, 260};

class StoryBattleArrowTest : public MenuCursorSetTest {
protected:
    static void StartStoryBattle(int battle) {
        const BattleDefinition& record = MasterData::BattleDefinitionTable[battle - 1];
        ASSERT_EQ(record._id, BattleDefinition::kFirstId + battle - 1);
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = battle;
        EncounterBuilder builder;
        builder.Init();
        builder.SetupFromRecord(record);
        builder.BuildEvent();
        SetUpEncounter();
    }
};

/// A foe drawn with the picture of a foe of the first chapter stands as large as that foe: the arrow, the touch areas
/// and the effects aimed at it are placed by that size.
TEST_F(StoryBattleArrowTest, AFoeDrawnWithAnotherFoesPictureHasThatFoesSize) {
    std::map<std::string, int> ownerOfPicture;
    for (const int kind : kFirstChapterFoes) {
        GameState::EnemyEntries = {{kind, 10, 20}};
        ownerOfPicture.emplace(DrawnPictureOf(0).name, kind);
    }
    ASSERT_EQ(ownerOfPicture.size(), kFirstChapterFoes.size());
    int shared = 0;
    for (const int battle : kStoryBattles) {
        StartStoryBattle(battle);
        for (int position = 0; position < std::ssize(GameState::EnemyEntries); ++position) {
            const int kind = At(GameState::EnemyEntries, position).KindId;
            const auto owner = ownerOfPicture.find(DrawnPictureOf(position).name);
            if (owner == ownerOfPicture.end() || owner->second == kind) {
                continue;
            }
            ++shared;
            EXPECT_EQ(GameState::EnemySpriteSizes[kind], GameState::EnemySpriteSizes[owner->second])
                << "battle " << battle << ": enemy " << kind << " is drawn as enemy " << owner->second;
        }
    }
    EXPECT_GT(shared, 0);
}

/// Over every foe of the story's battles that may be chosen, the arrow points into that foe's own picture, and
/// stands whole on the screen.
TEST_F(StoryBattleArrowTest, TheArrowPointsIntoThePictureOfTheFoeThatItMarks) {
    constexpr engine::Vec2 kScreen{960, 540};
    SetUpParty({0, 1});
    MenuCursorSet menu;
    menu.Load();
    const UiQuad& marker = menu.GetMarker(MenuCursorSet::kTargetMarker);
    const Sprite2D& sprite = *marker.GetSprite();
    const engine::Vec2 drawn{sprite.GetSize().x * sprite.GetScale().x, sprite.GetSize().y * sprite.GetScale().y};
    for (const int battle : kStoryBattles) {
        StartStoryBattle(battle);
        std::vector<std::string> foes;
        for (int position = 0; position < std::ssize(GameState::EnemyEntries); ++position) {
            foes.push_back(fmt::format("foe_{}", position));
        }
        for (int position = 0; position < std::ssize(foes); ++position) {
            menu.PlaceTargetMarker(foes, foes[static_cast<std::size_t>(position)], MenuCursorSet::kPositionMode);
            // The pointer's tip is the middle of its right edge.
            const engine::Vec2 tip{marker.GetX() + drawn.x, marker.GetY() + drawn.y / 2};
            std::vector<int> forms{0};
            for (const ChangedForm& changed : kChangedForms) {
                if (changed.battle == battle && position == 0) {
                    forms.push_back(changed.model);
                }
            }
            for (const int form : forms) {
                const DrawnPicture picture = DrawnPictureOf(position, form);
                EXPECT_TRUE(picture.Holds(tip))
                    << "battle " << battle << ", foe " << position << " (enemy "
                    << At(GameState::EnemyEntries, position).KindId << ", form " << form << "): the tip at " << tip.x
                    << ", " << tip.y << " is off its picture " << picture.left << ".." << picture.right << " by "
                    << picture.top << ".." << picture.bottom;
            }
            EXPECT_GE(marker.GetX(), 0) << "battle " << battle << ", foe " << position;
            EXPECT_GE(marker.GetY(), 0) << "battle " << battle << ", foe " << position;
            EXPECT_LE(marker.GetX() + drawn.x, kScreen.x) << "battle " << battle << ", foe " << position;
            EXPECT_LE(marker.GetY() + drawn.y, kScreen.y) << "battle " << battle << ", foe " << position;
        }
    }
    menu.Release();
    GameState::PositionEnabled.fill(false);
}

/// However a formation stands the party, Down steps to the member next below on the screen and Up to the one next
/// above, round from the bottom to the top: in the first formation of three the commanding member's own place, at
/// the top, is followed by the leader's in the middle, not by the third member's at the bottom.
TEST_F(MenuCursorSetTest, TheKeysStepTheAllyCursorDownAndUpTheScreenInEveryFormation) {
    SetUpParty({0, 1, 2, 3, 4});
    SetUpEnemies({0});
    const MenuCursorSet menu;
    const auto height = [](int formation, int ally) { return MasterData::GetGridCell(formation, ally).y; };
    for (int formation = 0; formation < ProgressRecord::kFormationCount; ++formation) {
        GameMain::Progress()._formation = formation;
        const int places = static_cast<int>(MenuSelectionHelper::GetMemberOrder(formation).size());
        for (int ally = 0; ally < 5; ++ally) {
            Ally(ally)._isVacant = ally >= places;
        }
        const auto choosable = [](int ally) { return Ally(ally).IsSelectableTarget(); };
        int top = 0;
        for (int ally = 1; ally < places; ++ally) {
            top = height(formation, ally) < height(formation, top) ? ally : top;
        }
        for (const int kind : {3, 7}) {
            int value = top;
            std::set<int> seen{top};
            for (int press = 1; press < places; ++press) {
                const int above = value;
                ASSERT_TRUE(menu.MoveTargetCursor(value, 2, true, kind)) << formation;
                EXPECT_GE(height(formation, value), height(formation, above))
                    << "formation " << formation << ": Down from member " << above << " reaches member " << value;
                seen.insert(value);
                int back = value;
                ASSERT_TRUE(menu.MoveTargetCursor(back, 1, true, kind));
                EXPECT_EQ(back, above) << "formation " << formation << ": Up goes back where Down came from";
                int stepped = above;
                stepped = StatusPagesController::Parts::StepAllyOnScreen(stepped, 1, choosable);
                EXPECT_EQ(stepped, value) << "formation " << formation << ": the party's own cursor steps alike";
            }
            EXPECT_EQ(std::ssize(seen), places) << "formation " << formation << " reaches every member once";
            ASSERT_TRUE(menu.MoveTargetCursor(value, 2, true, kind));
            EXPECT_EQ(value, top) << "formation " << formation << ": from the bottom, Down goes round to the top";
        }
    }
    GameMain::Progress()._formation = 24;
    int value = 1;
    ASSERT_TRUE(menu.MoveTargetCursor(value, 2, true, 3));
    EXPECT_EQ(value, 0) << "the second member stands above the leader, and the third below";
}

}  // namespace
}  // namespace ember::test
