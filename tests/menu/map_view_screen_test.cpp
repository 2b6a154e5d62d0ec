#include "menu/screens/formation/map_view_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_main.h"
#include "core/option_data.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "render/sprites/character_sprite.h"
#include "storage/save/save_manager.h"
#include "support/menu_screen_test.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/menu_resource_cache.h"

namespace ember {
namespace {

constexpr auto kFormation = static_cast<ScreenId>(28);
constexpr int kOpenLine = 0;
constexpr int kThreeAbreast = 24;
constexpr int kWedge = 25;
constexpr int kAlone = 31;
/// Four cells of the map, in the menu's pixels.
constexpr float kFewSteps = 4 * 18;

class FormationScreenTest : public test::MenuScreenTest {
protected:
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Title);
    }

    static void Join(int count) {
        for (int character = 0; character < count; ++character) {
            GameMain::Progress().AddMember(character);
        }
    }

    /// Six members in the open line, every extra learned, and the hero swapped into the reserve place.
    static void JoinSixWithTheHeroInReserve() {
        Join(6);
        GameMain::Progress()._formations |= 1U << kOpenLine;
        GameMain::Progress()._formation = kOpenLine;
        GameMain::Progress()._learnedExtras.fill(true);
        std::swap(GameMain::Progress()._formationSlots[0], GameMain::Progress()._formationSlots[5]);
    }

    MapViewScreen* Open() {
        Manager().RequestScreen(kFormation, false);
        const bool idle = RunUntil(
            [] {
                auto* screen = dynamic_cast<MapViewScreen*>(Manager().GetIdleScreen());
                return screen && screen->GetMode() != MapViewScreen::Mode::Waiting;
            },
            240);
        return idle ? dynamic_cast<MapViewScreen*>(Manager().GetCurrentScreen()) : nullptr;
    }

    /// Where the formation itself puts the member of that place, before it looks at the ground.
    static std::array<float, 2> PlaceOf(int formation, int slot, int groupSize) {
        if (slot >= groupSize) {
            return {MapViewScreen::kReserveX, MapViewScreen::kReserveY};
        }
        const engine::Vec2 cell = MasterData::GetGridCell(formation, slot);
        return {cell.x - 630, 270 - cell.y};
    }

    bool Settle(MapViewScreen* screen) {
        return RunUntil([screen] { return screen->GetMode() != MapViewScreen::Mode::Waiting; }, 240);
    }
};

TEST_F(FormationScreenTest, EachPartySizeIsOfferedTheGroupsThatFitIt) {
    struct Case {
        int party;
        std::vector<int> groups;
    };
    const std::vector<Case> cases{{1, {1}}, {2, {2, 1}}, {3, {3, 2}}, {5, {5, 4}}, {6, {5}}};
    for (const Case& test : cases) {
        EXPECT_EQ(MapViewScreen::GroupChoices(test.party), test.groups) << test.party;
    }
    EXPECT_EQ(MapViewScreen::GroupFormations(1), std::vector<int>{kAlone});
    EXPECT_EQ(MapViewScreen::GroupFormations(5).size(), 12U);
    // The marker of a place follows its speed: +5 is two arrows up, -3 one down, none for nothing.
    EXPECT_EQ(MapViewScreen::SlotModifier(1, 0), 2);
    EXPECT_EQ(MapViewScreen::SlotModifier(1, 3), -1);
    EXPECT_EQ(MapViewScreen::SlotModifier(kOpenLine, 0), 0);
}

TEST_F(FormationScreenTest, AChosenFormationIsWrittenAtOnceAndASwapExchangesTheMembers) {
    Join(3);
    GameMain::Progress()._formations = 1U << kThreeAbreast | 1U << kWedge;
    MapViewScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetGroupSize(), 3) << "the group that fills the party comes first";
    EXPECT_EQ(screen->GetFormationList(), (std::vector<int>{kThreeAbreast, kWedge}));

    PressKey("Down");
    PressKey("Return");
    EXPECT_EQ(GameMain::Progress()._formation, kWedge);
    ASSERT_TRUE(Settle(screen));
    ASSERT_EQ(screen->GetMode(), MapViewScreen::Mode::Members);
    for (int member = 0; member < 3; ++member) {
        const auto place = screen->GetSlotPosition(kWedge, member);
        const auto icon = screen->GetIconPosition(member);
        EXPECT_NEAR(icon[0], place[0], 0.5f) << member;
        EXPECT_NEAR(icon[1], place[1], 0.5f) << member;
    }

    const auto before = GameMain::Progress()._formationSlots;
    PressKey("Return");
    PressKey("Down");
    PressKey("Return");
    ASSERT_TRUE(Settle(screen));
    const auto after = GameMain::Progress()._formationSlots;
    EXPECT_NE(after, before);
    std::vector<int> members(after.begin(), after.begin() + 3);
    std::ranges::sort(members);
    EXPECT_EQ(members, (std::vector<int>{0, 1, 2})) << "a swap makes and loses nobody";
    EXPECT_EQ(screen->GetStatBoxes().at(0).GetCharacterId(), after[0]);

    PressKey("Escape");
    EXPECT_EQ(screen->GetMode(), MapViewScreen::Mode::List);
}

TEST_F(FormationScreenTest, OverTheFieldEveryPlaceOfEveryFormationIsGroundThatTheLeaderCouldWalkOn) {
    // Over Saltmere's harbour and lamp-lit quay, and the village square with its well: in the field's own view some
    // places fall on the sea, a lamp post or the well.
    struct Spot {
        const char* map;
        int x;
        int y;
    };
    Join(4);
    GameMain::Progress()._formations = ~0U;
    for (const Spot spot :
         {Spot{"saltmere", 58, 23}, Spot{"saltmere", 44, 25}, Spot{"saltmere", 30, 34}, Spot{"village", 32, 30}}) {
        GameMain::SetState(MainState::Field);
        GameMain::Field().ChangeMap(TileMap::FindMapIdByName(spot.map), spot.x, spot.y, 0, false);
        ASSERT_TRUE(RunUntil([] { return !SaveManager::IsBusy(); }));
        RunFrames(10);
        GameMain::SetState(MainState::Title);
        MapViewScreen* screen = Open();
        ASSERT_NE(screen, nullptr) << spot.map;
        CharacterSprite& leader = GameMain::Field().GetLeader();
        for (const int formation : screen->GetFormationList()) {
            for (int slot = 0; slot < 4; ++slot) {
                const auto cell = screen->GetCellUnder(screen->GetSlotPosition(formation, slot));
                EXPECT_TRUE(GameMain::Field().CanEnter(leader, cell[0], cell[1], false))
                    << spot.map << " at " << spot.x << "," << spot.y << ": formation " << formation << ", place "
                    << slot << " on cell " << cell[0] << "," << cell[1];
            }
        }
        Manager().RequestReturnTo(static_cast<ScreenId>(113));
        RunFrames(30);
    }
}

TEST_F(FormationScreenTest, OnEveryMapEveryMemberOfEveryPartyStandsOnGroundInEveryFormation) {
    // A new party stands in the open line, whatever its size, and no list of a party of two holds it: the figures
    // come in at its places. By the village well, the view nearest the field's put the first of them on the rim.
    // The rooms of the inn, the shop, the cottages and the light's tower, and the cliff tops, are smaller than the
    // widest formations: there a member whose place falls on a wall stands on the nearest ground beside it. Every
    // map is walked on a coarse grid of the cells that the party may stand on, with every party of one to five and
    // every formation of each group that the list offers it, the reserve's place among them.
    GameMain::Progress()._formations = ~0U;
    GameMain::Progress()._formation = kOpenLine;
    const auto onGround = [](std::array<int, 2> cell) {
        return GameMain::Field().CanEnter(GameMain::Field().GetLeader(), cell[0], cell[1], false);
    };
    int spots = 0;
    for (const std::string& name : TileMap::GetMapFileNames()) {
        const int id = TileMap::FindMapIdByName(name);
        const auto [columns, rows] = TileMap::ReadGridSize(id);
        std::vector<std::array<int, 2>> cells{{40, 25}};
        for (int y = 2; y < rows; y += 7) {
            for (int x = 2; x < columns; x += 9) {
                cells.push_back({x, y});
            }
        }
        for (const auto [x, y] : cells) {
            if (!TileMap::CanStandAt(id, x, y)) {
                continue;
            }
            ++spots;
            GameMain::SetState(MainState::Field);
            GameMain::Field().ChangeMap(id, x, y, 0, false);
            ASSERT_TRUE(RunUntil([] { return !SaveManager::IsBusy(); }));
            RunFrames(2);
            GameMain::SetState(MainState::Title);
            for (int members = 1; members <= 5; ++members) {
                GameMain::Progress().AddMember(members - 1);
                MapViewScreen* screen = Open();
                ASSERT_NE(screen, nullptr) << name;
                const std::string where = fmt::format("{} members, {} at {},{}", members, name, x, y);
                for (int member = 0; member < members; ++member) {
                    const auto cell = screen->GetCellUnder(screen->GetIconPosition(member));
                    EXPECT_TRUE(onGround(cell))
                        << where << ": member " << member << " comes in on cell " << cell[0] << "," << cell[1];
                }
                for (std::size_t group = 0; group < MapViewScreen::GroupChoices(members).size(); ++group) {
                    for (const int formation : screen->GetFormationList()) {
                        std::vector<std::array<int, 2>> taken;
                        for (int slot = 0; slot < members; ++slot) {
                            const auto place = screen->GetSlotPosition(formation, slot);
                            const auto cell = screen->GetCellUnder(place);
                            EXPECT_TRUE(onGround(cell)) << where << ": formation " << formation << ", place " << slot
                                                        << " on cell " << cell[0] << "," << cell[1];
                            // The formation keeps its shape: a place on ground holds its member, and one without
                            // sends it only a few steps off.
                            const auto own = PlaceOf(formation, slot, screen->GetGroupSize());
                            if (onGround(screen->GetCellUnder(own))) {
                                EXPECT_EQ(place, own) << where << ": formation " << formation << ", place " << slot;
                            }
                            EXPECT_LE(std::hypot(place[0] - own[0], place[1] - own[1]), kFewSteps)
                                << where << ": formation " << formation << ", place " << slot;
                            EXPECT_EQ(std::ranges::count(taken, cell), 0)
                                << where << ": formation " << formation << ", place " << slot << " shares cell "
                                << cell[0] << "," << cell[1];
                            taken.push_back(cell);
                        }
                    }
                    PressKey("Right");
                }
                Manager().RequestReturnTo(static_cast<ScreenId>(113));
                RunFrames(30);
            }
            for (int character = 0; character < 5; ++character) {
                GameMain::Progress().RemoveMember(character);
            }
        }
    }
    EXPECT_GT(spots, 150);
}

TEST_F(FormationScreenTest, ASixthMemberStandsInReserveAndTheHeroThereOpensTheMoves) {
    JoinSixWithTheHeroInReserve();
    MapViewScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto reserve = screen->GetSlotPosition(kOpenLine, 5);
    EXPECT_EQ(reserve, (std::array<float, 2>{MapViewScreen::kReserveX, MapViewScreen::kReserveY}));
    PressKey("Return");
    ASSERT_TRUE(Settle(screen));
    EXPECT_TRUE(screen->AreEffectsAvailable());
    EXPECT_FALSE(screen->GetEffects().empty());
    EXPECT_EQ(std::ranges::count(screen->GetEffects(), 64), 1) << "the joint attacks make one row";
    // Learned is not yet in force: the party as it stands lacks what some of the moves need.
    const std::vector<bool>& inForce = screen->GetEffectsInForce();
    ASSERT_EQ(inForce.size(), screen->GetEffects().size());
    EXPECT_LT(std::ranges::count(inForce, true), static_cast<long>(inForce.size()));
    PressKey("V");
    EXPECT_EQ(screen->GetMode(), MapViewScreen::Mode::Effects);
    PressKey("Escape");
    EXPECT_EQ(screen->GetMode(), MapViewScreen::Mode::Members);
}

TEST_F(FormationScreenTest, TheFiguresComeInBeforeTheListAndTheGroupKeysHintLeavesWithIt) {
    Join(3);
    GameMain::Progress()._formations = 1U << kThreeAbreast | 1U << kWedge;
    GameMain::Options().SetFlag(OptionData::kKeyGuide);
    Manager().RequestScreen(kFormation, false);
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<MapViewScreen*>(Manager().GetCurrentScreen()) != nullptr; }, 240));
    auto* screen = dynamic_cast<MapViewScreen*>(Manager().GetCurrentScreen());
    RunFrames(2);
    EXPECT_EQ(screen->GetMode(), MapViewScreen::Mode::Waiting) << "the figures are still coming in";
    ASSERT_TRUE(Settle(screen));
    ASSERT_EQ(screen->GetMode(), MapViewScreen::Mode::List);
    // The guide's sixth slot hints at the keys that change the group, while the list has groups to change.
    EXPECT_EQ(Manager().GetGuidePanel().GetCellIndex(6), 5);
    PressKey("Return");
    EXPECT_EQ(Manager().GetGuidePanel().GetCellIndex(6), MenuGridPanel::kEmptyCell);
}

TEST_F(FormationScreenTest, EachModeShowsOneBackButton) {
    JoinSixWithTheHeroInReserve();
    const auto shown = [] {
        std::string buttons;
        for (int button = 0; button < MenuCommandPanel::kButtonCount; ++button) {
            buttons += Manager().GetCommandPanel().GetButton(button)->IsVisible() ? std::to_string(button) : ".";
        }
        return buttons;
    };
    MapViewScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(shown(), "...3.5") << "the list: Next and Back beside it";
    PressKey("Return");
    ASSERT_TRUE(Settle(screen));
    EXPECT_EQ(shown(), "0.2...") << "the members: the moves and Back along the bottom";
    PressKey("V");
    ASSERT_EQ(screen->GetMode(), MapViewScreen::Mode::Effects);
    EXPECT_EQ(shown(), ".....5") << "the moves: Back beside the list";
}

TEST_F(FormationScreenTest, OverTheMapTheBottomButtonsStandHigherAndCloserAndTheNextScreenPutsThemBack) {
    JoinSixWithTheHeroInReserve();
    const auto place = [](int button) {
        const engine::Vec3 at = Manager().GetCommandPanel().GetButton(button)->GetLocalPosition();
        return std::array{at.x, at.y};
    };
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(place(0), (std::array{-245.0f, -225.0f}));
    EXPECT_EQ(place(1), (std::array{0.0f, -225.0f}));
    EXPECT_EQ(place(2), (std::array{245.0f, -225.0f}));
    Manager().RequestScreen(ScreenId::Options, false);
    ASSERT_TRUE(RunUntil(
        [] {
            return Manager().GetIdleScreen() != nullptr &&
                   Manager().GetCurrentScreen()->GetScreenId() == ScreenId::Options;
        },
        120));
    EXPECT_GT(place(2)[0], 245.0f) << "back at the edge of the screen";
    EXPECT_LT(place(2)[1], -225.0f);
}

TEST_F(FormationScreenTest, AStatBoxLeavesLeadingZerosBlankAndDropsWhatPassesItsQuads) {
    Join(1);
    MemberStatBox box;
    box.Init(GameMain::Progress()._formationSlots[0]);
    box.DrawNumber(0, 3, 0, 0);
    EXPECT_EQ(box.GetQuadsUsed(), 1) << "a single 0 in the last place";
    box.DrawNumber(7, 2, 0, 0);
    EXPECT_EQ(box.GetQuadsUsed(), 2);
    box.DrawText("HxPz", 0, 0);
    EXPECT_EQ(box.GetQuadsUsed(), 4) << "only the letters that have glyphs";
    for (int draw = 0; draw < 30; ++draw) {
        box.DrawText("M", 0, 0);
    }
    EXPECT_EQ(box.GetQuadsUsed(), MemberStatBox::kQuadCount);
    // Four captions of two letters each, and the digits of the four numbers, each cut to its width.
    const CharacterRecord& record = GameMain::Character(box.GetCharacterId());
    int equipped = 0;
    int warded = 0;
    MenuData::GetEquipmentTotals(box.GetCharacterId(), equipped, warded);
    const auto digits = [](int value, int width) {
        return static_cast<int>(std::to_string(value % (width == 3 ? 1000 : 100)).size());
    };
    box.Draw();
    EXPECT_EQ(box.GetQuadsUsed(),
              8 + digits(record.Gauge1Max, 3) + digits(record.Gauge2Max, 2) + digits(equipped, 2) + digits(warded, 2));
    box.Release();
}

TEST_F(FormationScreenTest, AStatBoxCaptionAndItsNumberNeverTouchInEitherLanguage) {
    // The box sets each number a fixed distance after its caption: "HP" 80 points before three digits, "LF" 80 before
    // two, "DF" 118 and "MD" 126; the next caption stands 166 or 82 points after a number. Every caption, glyph by
    // glyph, and two digits must leave a clear gap in the narrowest of them.
    constexpr std::array<float, 4> kCaptionToNumber{80, 80, 118, 126};
    constexpr float kNumberToCaption = 82;
    constexpr float kLeastGap = 8;
    for (const int language : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        const MemberStatBox::CaptionSet& set = MemberStatBox::Captions(language);
        for (std::size_t caption = 0; caption < set.captions.size(); ++caption) {
            float width = 0;
            for (const char glyph : set.captions[caption]) {
                ASSERT_NE(MemberStatBox::kGlyphs.find(glyph), std::string_view::npos) << glyph;
                const std::string name = std::string(set.glyphPrefix) + static_cast<char>(std::tolower(glyph));
                const engine::TextureHandle texture = MenuResourceCache::Load(MenuPicturePath(name));
                ASSERT_TRUE(texture) << name;
                width += static_cast<float>(texture->GetWidth());
            }
            EXPECT_LE(width + kLeastGap, kCaptionToNumber.at(caption))
                << set.captions[caption] << " runs into its number in language " << language;
        }
    }
    float widestDigit = 0;
    for (int digit = 0; digit < 10; ++digit) {
        const engine::TextureHandle texture =
            MenuResourceCache::Load(MenuPicturePath("stat_digit_" + std::to_string(digit)));
        ASSERT_TRUE(texture) << digit;
        widestDigit = std::max(widestDigit, static_cast<float>(texture->GetWidth()));
    }
    EXPECT_LE(2 * widestDigit + kLeastGap, kNumberToCaption) << "a number runs into the next caption";
}

TEST_F(FormationScreenTest, AStatBoxWritesTheWordsOfTheLanguageItWasMadeIn) {
    // A Japanese box draws one glyph a caption, each a whole word, where an English one spells two letters.
    Join(1);
    const int character = GameMain::Progress()._formationSlots[0];
    const int before = GameMain::Language();
    int quads[2] = {};
    for (const int language : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        GameMain::SetLanguage(language);
        MemberStatBox box;
        box.Init(character);
        box.Draw();
        quads[language] = box.GetQuadsUsed();
        box.Release();
    }
    GameMain::SetLanguage(before);
    EXPECT_EQ(quads[LanguageSetting::kEnglish] - quads[LanguageSetting::kJapanese], 4);
}

}  // namespace
}  // namespace ember
