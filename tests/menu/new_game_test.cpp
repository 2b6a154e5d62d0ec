#include <array>
#include <cmath>
#include <numeric>
#include <string>

#include "core/game_main.h"
#include "core/option_data.h"
#include "data/characters/character_master_table.h"
#include "data/characters/character_record.h"
#include "data/characters/new_game_setup.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/screens/new_game/hero_name_screen.h"
#include "menu/screens/new_game/lead_choice_screen.h"
#include "menu/screens/new_game/scenario_start_screen.h"
#include "menu/screens/new_game/selection_screens.h"
#include "menu/screens/new_game/two_choice_screen.h"
#include "render/sprites/character_sprite.h"
#include "support/menu_screen_test.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_widget.h"

namespace ember {
namespace {

/// Walks the set-up of a new game by keyboard, from the choice between a new game and a carry-over.
class NewGame : public test::MenuScreenTest {
protected:
    void SetUp() override { OpenOverTheTitle(ScreenId::NewGameChoice); }

    template <typename Screen>
    static Screen& Current() {
        auto* screen = dynamic_cast<Screen*>(Manager().GetCurrentScreen());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    /// A new game, the question's first answer, and group 1: the places of that group are offered.
    void ReachTheGroupsPlaces() {
        PressKey("Down");
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::NewGameQuestion));
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::LeadChoice));
        PressKey("Right");
        PressKey("Return");
    }
    /// Up to the keyboard, with the hero at group 1, place 1.
    void ReachTheName() {
        ASSERT_NO_FATAL_FAILURE(ReachTheGroupsPlaces());
        PressKey("Down");
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::HeroName));
    }
};

/// The pointer opens on the carry-over and both answers read alike, whether or not a record is kept; down and up wrap
/// between the two.
TEST_F(NewGame, ThePointerOpensOnTheCarryOverWithOrWithoutARecordKept) {
    const auto answers = [] {
        auto& screen = Current<TwoChoiceScreen>();
        const auto carryOver = screen.FindChild<UiLabel>(TwoChoiceScreen::kFirstAnswer);
        const auto fresh = screen.FindChild<UiLabel>(TwoChoiceScreen::kSecondAnswer);
        EXPECT_TRUE(carryOver && fresh);
        return std::pair{carryOver->GetColor(), fresh->GetColor()};
    };
    for (const bool kept : {false, true}) {
        if (kept) {
            PressKey("Escape");
            ASSERT_TRUE(Reach(ScreenId::Title));
            ASSERT_NO_FATAL_FAILURE(SaveInto(1));
            ASSERT_TRUE(Open(ScreenId::NewGameChoice));
        }
        EXPECT_EQ(Current<TwoChoiceScreen>().GetCursor(), 0) << "a record kept: " << kept;
        const auto [carryOver, fresh] = answers();
        EXPECT_EQ(carryOver.r, fresh.r) << "a record kept: " << kept;
        EXPECT_EQ(carryOver.g, fresh.g) << "a record kept: " << kept;
    }
    PressKey("Up");
    EXPECT_EQ(Current<TwoChoiceScreen>().GetCursor(), 1);
    PressKey("Down");
    EXPECT_EQ(Current<TwoChoiceScreen>().GetCursor(), 0);
    PressKey("Return");
    EXPECT_TRUE(Reach(ScreenId::CarryOverList));
}

TEST_F(NewGame, TheChosenHeroSetsUpTheRecordByItsPlaceAndMember) {
    ReachTheName();
    const ProgressRecord& progress = GameMain::Progress();
    // Group 1, place 1 is the sixth cell, where Corin, member number 2, stands.
    EXPECT_EQ(NewGameSetup::GetTemplateIndex(), 5);
    EXPECT_EQ(progress._members[0], 1);
    EXPECT_EQ(progress._memberCount, 1);
    EXPECT_EQ(progress._profileA, 3);
    EXPECT_EQ(progress._profileB, 2);
    EXPECT_EQ(progress._heroName, "Corin");
    EXPECT_EQ(GameMain::GetProgressValue(511), 1) << "the first answer of the question";
}

TEST_F(NewGame, EachHeroStandsInTheCellWhoseStartingBodyIsTheirs) {
    // By cell, column + 4 x row: the hero's master row starts with the cell's gauges and weapon levels.
    constexpr std::array<std::string_view, 8> kByCell{"wren", "isolde", "maren", "tobias",
                                                      "bram", "corin",  "pip",   "sable"};
    for (int cell = 0; cell < static_cast<int>(kByCell.size()); ++cell) {
        const int member = LeadChoiceScreen::MemberTable[static_cast<std::size_t>(cell / LeadChoiceScreen::kPerGroup)]
                                                        [static_cast<std::size_t>(cell % LeadChoiceScreen::kPerGroup)];
        const CharacterMasterRow& row = CharacterMasterTable::Rows[member - 1];
        const StartTemplate& body = NewGameSetup::GetTemplates()[static_cast<std::size_t>(cell)];
        EXPECT_EQ(row._name, kByCell[static_cast<std::size_t>(cell)]) << "cell " << cell;
        EXPECT_EQ(row._gauge1, body.Gauge1) << row._name;
        EXPECT_EQ(row._gauge2, body.Gauge2) << row._name;
        EXPECT_EQ(row._levelsA, body.LevelsA) << row._name;
    }
}

TEST_F(NewGame, ThePlacesOfAGroupShowTheHeroesOfItsCells) {
    ASSERT_NO_FATAL_FAILURE(ReachTheGroupsPlaces());
    const MenuScreen& screen = *Manager().GetCurrentScreen();
    constexpr std::array<int, LeadChoiceScreen::kPerGroup> kSecondGroup{3, 2, 7, 8};
    for (std::size_t place = 0; place < kSecondGroup.size(); ++place) {
        EXPECT_EQ(screen.FindChild<UiLabel>(LeadChoiceScreen::NameLabels[place])->GetText(),
                  MessageTable::GetText(MessageCategory::Character, kSecondGroup[place]))
            << "place " << place;
    }
}

/// The chosen place's hero flourishes; one that the cursor leaves ends its pose and looks left with the others at
/// rest, and back at the groups every hero faces the player.
TEST_F(NewGame, AHeroTheCursorLeavesEndsItsFlourishAndStandsAtRestWithTheOthers) {
    ASSERT_NO_FATAL_FAILURE(ReachTheGroupsPlaces());
    const MenuScreen& screen = *Manager().GetCurrentScreen();
    const auto hero = [&screen](int place) {
        return screen.FindChild<UiIconWidget>("icon_none_" + std::to_string(place + 1))->GetSprite();
    };
    RunFrames(30);
    ASSERT_TRUE(hero(0)->_poseOverride) << "the chosen hero flourishes";
    PressKey("Down");
    RunFrames(30);
    EXPECT_FALSE(hero(0)->_poseOverride);
    for (const int place : {0, 2, 3}) {
        EXPECT_EQ(hero(place)->_facing, Facing::kLeft) << place;
    }
    PressKey("Escape");
    for (int place = 0; place < LeadChoiceScreen::kPerGroup; ++place) {
        EXPECT_FALSE(hero(place)->_poseOverride) << place;
        EXPECT_EQ(hero(place)->_facing, Facing::kDown) << place;
    }
}

TEST_F(NewGame, BackFromTheGroupsReturnsToTheQuestionBelowIt) {
    ASSERT_NO_FATAL_FAILURE(ReachTheGroupsPlaces());
    EXPECT_EQ(Current<LeadChoiceScreen>().GetStep(), 1);
    PressKey("Escape");
    EXPECT_EQ(Current<LeadChoiceScreen>().GetStep(), 0);
    EXPECT_EQ(Current<LeadChoiceScreen>().GetCursor(0), 1) << "the group stays chosen";
    PressKey("Escape");
    EXPECT_TRUE(Reach(ScreenId::NewGameQuestion));
}

TEST_F(NewGame, TheNameTakesKeysUpToEightCharactersAndIsKeptOnConfirm) {
    ReachTheName();
    HeroNameScreen& keyboard = Current<HeroNameScreen>();
    EXPECT_EQ(keyboard.FindChild<UiIconWidget>(HeroNameScreen::kLeadIcon)->GetSprite()->_facing, Facing::kDown)
        << "the hero to be named faces the player";
    for (int i = 0; i < 5; ++i) {
        PressKey("Escape");
    }
    EXPECT_EQ(keyboard.GetName(), "");
    EXPECT_EQ(keyboard.GetShownName(), "________");
    PressKey("Tab");
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::HeroName) << "an empty name is refused";

    // Up from the first key passes the empty last row to the signs: "_" types a space, then - ' . ! ?
    PressKey("Up");
    for (int i = 0; i < 6; ++i) {
        PressKey("Return");
        PressKey("Right");
    }
    EXPECT_EQ(keyboard.GetName(), " -'.!?");
    EXPECT_EQ(keyboard.GetCursor(), 60) << "right from the last sign wraps past the empty keys";
    PressKey("Down");
    EXPECT_EQ(keyboard.GetCursor(), 0);
    PressKey("Return");
    PressKey("Return");
    PressKey("Return");
    EXPECT_EQ(keyboard.GetName(), " -'.!?AA") << "the ninth key is refused";
    PressKey("Escape");
    EXPECT_EQ(keyboard.GetShownName(), " -'.!?A_");
    PressKey("Tab");
    EXPECT_TRUE(Reach(ScreenId::FirstSelection));
    EXPECT_EQ(GameMain::Progress()._heroName, " -'.!?A");
}

/// The name keyboard's keys are small: the key under the cursor stands on a lit tile a little larger than it, which
/// follows the cursor by keys and by touch.
TEST_F(NewGame, TheKeyUnderTheCursorStandsOnALitTile) {
    ReachTheName();
    auto& screen = Current<HeroNameScreen>();
    const auto frame = screen.FindChild<UiRectWidget>(HeroNameScreen::kKeyFrame);
    ASSERT_NE(frame, nullptr);
    const auto expectOn = [&](int key) {
        const auto label = screen.FindChild<UiLabel>(HeroNameScreen::KeyName(key));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(frame->IsVisible());
        EXPECT_FLOAT_EQ(frame->GetLocalPosition().x, label->GetLocalPosition().x) << "key " << key;
        EXPECT_FLOAT_EQ(frame->GetLocalPosition().y, label->GetLocalPosition().y) << "key " << key;
        EXPECT_GT(frame->GetWidth(), label->GetWidth());
        EXPECT_GT(frame->GetHeight(), label->GetHeight());
    };
    expectOn(0);
    PressKey("Right");
    PressKey("Down");
    expectOn(HeroNameScreen::kColumns + 1);
}

/// Nothing on the keyboard itself finishes a name, so a line under it names the key that does, and the button.
/// The line under the keys names the controls that are shown: with the on-screen buttons, Back to erase a letter and
/// Done to finish, and no Tab; with the key guide, Tab. Each does what the line says.
TEST_F(NewGame, TheKeyboardsHintNamesTheControlsShownAndTheyDoAsTheHintSays) {
    ReachTheName();
    const auto hint = Current<HeroNameScreen>().FindChild<UiLabel>(HeroNameScreen::kHint);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsVisible());
    ASSERT_FALSE(AreTouchControlsOff());
    for (const std::string_view word : {"Back", "Done"}) {
        EXPECT_NE(hint->GetText().find(word), std::string::npos) << hint->GetText();
    }
    EXPECT_EQ(hint->GetText().find("Tab"), std::string::npos) << hint->GetText();
    const std::string name = Current<HeroNameScreen>().GetName();
    ASSERT_FALSE(name.empty());
    Click(886, 512);  // Back, in the corner.
    EXPECT_EQ(Current<HeroNameScreen>().GetName(), name.substr(0, name.size() - 1));

    GameMain::Options().SetFlag(OptionData::kKeyGuide);
    RunFrames(1);
    EXPECT_NE(hint->GetText().find("Tab"), std::string::npos) << hint->GetText();
    PressKey("Tab");
    EXPECT_TRUE(Reach(ScreenId::FirstSelection));
}

/// Under the keys stand, one below the other, the page key (in Japanese), the line that says how keys are typed and
/// how the name is finished, and the key guide along the foot: each clear of the next by a few pixels, and the line
/// within its width, in either language. The line tells a finger that a key takes two taps.
void ExpectTheKeyboardsFootClear(int language) {
    constexpr float kClearance = 6.0f;
    {
        ASSERT_EQ(GameMain::Language(), language);
        const auto* screen = dynamic_cast<const HeroNameScreen*>(MenuManager::GetInstance().GetCurrentScreen());
        ASSERT_NE(screen, nullptr);
        const auto lastKey = screen->FindChild<UiLabel>(HeroNameScreen::KeyName(HeroNameScreen::kKeyCount - 1));
        const auto page = screen->FindChild<UiLabel>(HeroNameScreen::kPageKey);
        const auto hint = screen->FindChild<UiLabel>(HeroNameScreen::kHint);
        ASSERT_TRUE(lastKey && page && hint);
        EXPECT_NE(hint->GetText().find(language == LanguageSetting::kJapanese ? "2回" : "twice"), std::string::npos)
            << hint->GetText();
        EXPECT_LE(hint->MeasureWidth(), hint->GetWidth()) << hint->GetText();
        std::vector<engine::Rect> rows{lastKey->GetRect()};
        if (language == LanguageSetting::kJapanese) {
            ASSERT_TRUE(page->IsVisible());
            rows.push_back(page->GetRect());
        }
        rows.push_back(hint->GetRect());
        // The foot holds the key guide's hints, or for a finger the on-screen buttons.
        std::vector<const UiRectWidget*> foot;
        for (int slot = 0; slot < MenuGridPanel::kSlotCount; ++slot) {
            const auto cell = MenuManager::GetInstance().GetGuidePanel().GetCell(slot);
            for (const auto& child : cell ? cell->GetChildren() : std::vector<std::shared_ptr<UiWidget>>{}) {
                foot.push_back(dynamic_cast<const UiRectWidget*>(child.get()));
            }
        }
        for (int button = 0; button < MenuCommandPanel::kButtonCount; ++button) {
            foot.push_back(MenuManager::GetInstance().GetCommandPanel().GetButton(button).get());
        }
        int hints = 0;
        for (const UiRectWidget* part : foot) {
            if (part && part->IsVisible() && part->GetRect().MaxY() > rows.back().y - 60) {
                ++hints;
                EXPECT_GE(rows.back().y - part->GetRect().MaxY(), kClearance) << part->GetName();
            }
        }
        EXPECT_GT(hints, 0);
        for (std::size_t row = 1; row < rows.size(); ++row) {
            EXPECT_GE(rows[row - 1].y - rows[row].MaxY(), kClearance) << "row " << row << " under the one above";
        }
    }
}

TEST_F(NewGame, TheKeyboardsFootStandsInRowsClearOfEachOtherInEnglish) {
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    ReachTheName();
    ExpectTheKeyboardsFootClear(LanguageSetting::kEnglish);
}

TEST_F(NewGame, TheKeyboardsFootStandsInRowsClearOfEachOtherInJapanese) {
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    ReachTheName();
    ExpectTheKeyboardsFootClear(LanguageSetting::kJapanese);
}

TEST_F(NewGame, TheChoicesShowTheGivenNameAboveTheChosenTravellerAndItsCaption) {
    ReachTheName();
    for (int i = 0; i < 5; ++i) {
        PressKey("Escape");
    }
    PressKey("Return");
    PressKey("Tab");
    ASSERT_TRUE(Reach(ScreenId::FirstSelection));
    const MenuScreen& screen = *Manager().GetCurrentScreen();
    EXPECT_EQ(screen.FindChild<UiLabel>(LeadSummary::kHeroName)->GetText(), "A");
    // Corin is the second character, whose name is message 2; captions run from 90 by member.
    EXPECT_EQ(screen.FindChild<UiLabel>(LeadSummary::kLeadName)->GetText(),
              MessageTable::GetText(MessageCategory::Character, 2));
    EXPECT_EQ(screen.FindChild<UiLabel>(LeadSummary::kLeadCaption)->GetText(),
              MessageTable::GetText(MessageCategory::System, 91));
}

/// A hero who keeps the traveller's own name is named once above the figure, on each screen that shows it, rather
/// than twice.
TEST_F(NewGame, AHeroWhoKeepsTheTravellersOwnNameIsNamedOnce) {
    ReachTheName();
    PressKey("Tab");
    ASSERT_TRUE(Reach(ScreenId::FirstSelection));
    const std::string& corin = MessageTable::GetText(MessageCategory::Character, 2);
    ASSERT_EQ(GameMain::Progress()._heroName, corin);
    const auto expectNamedOnce = [&](ScreenId id) {
        const MenuScreen& screen = *Manager().GetCurrentScreen();
        EXPECT_EQ(screen.FindChild<UiLabel>(LeadSummary::kHeroName)->GetText(), corin) << static_cast<int>(id);
        EXPECT_EQ(screen.FindChild<UiLabel>(LeadSummary::kLeadName)->GetText(), "") << static_cast<int>(id);
    };
    expectNamedOnce(ScreenId::FirstSelection);
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::SecondSelection));
    expectNamedOnce(ScreenId::SecondSelection);
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::NewGameConfirm));
    expectNamedOnce(ScreenId::NewGameConfirm);
}

/// On the star, weapon and summary screens both names start clear of the figure beside them, drawn 24 pixels wide at
/// 2.25 screen pixels a pixel.
TEST_F(NewGame, TheNamesStartClearOfTheFigureBesideThem) {
    constexpr float kDrawnFigureWidth = 54;
    constexpr float kLeastGap = 4;
    ReachTheName();
    PressKey("Tab");
    ASSERT_TRUE(Reach(ScreenId::FirstSelection));
    for (const ScreenId id : {ScreenId::FirstSelection, ScreenId::SecondSelection, ScreenId::NewGameConfirm}) {
        ASSERT_TRUE(Reach(id));
        const MenuScreen& screen = *Manager().GetCurrentScreen();
        const auto icon = screen.FindChild<UiIconWidget>(LeadSummary::kLeadIcon);
        ASSERT_NE(icon, nullptr);
        const float figureRight = icon->GetLocalPosition().x + kDrawnFigureWidth / 2;
        for (const std::string_view name : {LeadSummary::kHeroName, LeadSummary::kLeadName}) {
            const auto label = screen.FindChild<UiLabel>(name);
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->GetLocalPosition().x - label->GetWidth() / 2, figureRight + kLeastGap)
                << static_cast<int>(id) << " " << name;
        }
        PressKey("Return");
    }
}

/// The nine favoured weapons offered at creation are the eight kinds of weapon skill and the spells, in the order of
/// their data: each hands the hero a weapon of its own kind and raises the weapon art that trains it.
TEST_F(NewGame, EachFavouredWeaponGivesAWeaponOfItsKindAndRaisesTheArtOfThatKind) {
    struct Case {
        const char* offered;
        const char* given;
        const char* art;  ///< Empty for the spells, which raise a school instead.
    };
    const std::array<Case, SecondSelectionScreen::kOptionCount> cases{{
        {"Sword", "Short Sword", "Sword"},
        {"Greatsword", "Long Blade", "Sword"},
        {"Axe", "Hatchet", "Axe, Club"},
        {"Club", "Cudgel", "Axe, Club"},
        {"Rapier", "Foil", "Spear, Rapier"},
        {"Spear", "Spear", "Spear, Rapier"},
        {"Bow", "Short Bow", "Bow"},
        {"Fists", "Salve", "Fists"},
        {"Spells", "Spark Pot", ""},
    }};
    constexpr int kFirstArtName = 146;
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    // Wren, with the starting body of her own cell.
    GameMain::Progress()._members[0] = 0;
    NewGameSetup::SetTemplateIndex(0);
    const auto choose = [](int choice) {
        NewGameSetup::RefreshHeroFromMaster();
        NewGameSetup::SetApplied(false);
        GameMain::Progress()._profileB = choice;
        NewGameSetup::ApplyChoices();
        return GameMain::Character(0);
    };
    // The spells raise no weapon art, and no weapon begins a school: each is measured against the other.
    const CharacterRecord spells = choose(SecondSelectionScreen::kOptionCount - 1);
    const CharacterRecord sword = choose(0);
    for (int choice = 0; choice < SecondSelectionScreen::kOptionCount; ++choice) {
        const Case& c = cases.at(static_cast<std::size_t>(choice));
        SCOPED_TRACE(c.offered);
        const CharacterRecord hero = choose(choice);
        const CharacterRecord& before = std::string(c.art).empty() ? sword : spells;
        EXPECT_EQ(MessageTable::GetText(MessageCategory::System, SecondSelectionScreen::OptionMessage(choice)),
                  c.offered);
        EXPECT_EQ(MessageTable::GetText(MessageCategory::Item, hero.EquipA2 + 1), c.given);
        std::string raised;
        for (int art = 0; art < CharacterRecord::kLevelACount; ++art) {
            if (hero.LevelA(art) > before.LevelA(art)) {
                raised = MessageTable::GetText(MessageCategory::System, kFirstArtName + art);
            }
        }
        EXPECT_EQ(raised, c.art);
        const auto schools = [](const CharacterRecord& record) {
            const auto levels = record.LevelsB();
            return std::accumulate(levels.begin(), levels.end(), 0);
        };
        EXPECT_EQ(schools(hero) > schools(before), std::string(c.art).empty()) << "only the spells begin a school";
    }
    // The plain club of the weapon lists bears the name of the kind it stands for.
    constexpr int kClubChoice = 3;
    constexpr int kClub = 41;
    for (const int language : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        GameMain::SetLanguage(language);
        EXPECT_EQ(MessageTable::GetText(MessageCategory::Item, kClub + 1),
                  MessageTable::GetText(MessageCategory::System, SecondSelectionScreen::OptionMessage(kClubChoice)));
    }
}

/// The summary's arts page names the favoured weapon under a heading of its own, in the column beside the five arts,
/// whatever was chosen: the name had stood alone over an empty column, where it read as one more art without a level.
/// The school that the spells begin stands with its light figure on a dark strip, which shows only with them.
TEST_F(NewGame, TheSummaryHeadsTheFavouredWeaponAndSetsTheSchoolOnItsOwnStrip) {
    struct Case {
        int choice;
        const char* name;
        bool school;
    };
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    ReachTheName();
    PressKey("Tab");
    ASSERT_TRUE(Reach(ScreenId::FirstSelection));
    PressKey("Return");
    for (const Case& c : {Case{0, "Sword", false}, Case{4, "Rapier", false}, Case{8, "Spells", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Reach(ScreenId::SecondSelection));
        for (int guard = 0;
             guard < SecondSelectionScreen::kOptionCount && Current<SecondSelectionScreen>().GetCursor() != c.choice;
             ++guard) {
            PressKey("Down");
        }
        ASSERT_EQ(Current<SecondSelectionScreen>().GetCursor(), c.choice);
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::NewGameConfirm));
        PressKey("E");
        auto& summary = Current<ScenarioStartScreen>();
        ASSERT_EQ(summary.GetPage(), 1);
        const auto heading = summary.FindChild<UiLabel>(ScenarioStartScreen::kFavouredHeading);
        const auto name = summary.FindChild<UiLabel>(ScenarioStartScreen::kSecondChoice);
        ASSERT_TRUE(heading && name);
        EXPECT_TRUE(heading->IsVisible());
        EXPECT_EQ(heading->GetText(), "Favoured");
        EXPECT_EQ(name->GetText(), c.name);
        EXPECT_FLOAT_EQ(name->GetLocalPosition().x, heading->GetLocalPosition().x) << "one column";
        EXPECT_LE(name->GetLocalPosition().y + name->GetHeight(), heading->GetLocalPosition().y + 1.0f)
            << "the name stands under its heading, clear of it";

        const auto plate =
            std::dynamic_pointer_cast<UiRectWidget>(summary.FindChildWidget(ScenarioStartScreen::kSecondGroupPlate));
        const auto icon = summary.FindChildWidget(ScenarioStartScreen::kSecondGroupIcon);
        ASSERT_TRUE(plate && icon);
        EXPECT_EQ(plate->IsVisible(), c.school);
        EXPECT_EQ(icon->IsVisible(), c.school);
        const auto onThePlate = [&plate](const UiWidget& widget) {
            const engine::Vec3 middle = plate->GetLocalPosition();
            const engine::Vec3 at = widget.GetLocalPosition();
            return std::abs(at.x - middle.x) <= plate->GetWidth() / 2 &&
                   std::abs(at.y - middle.y) <= plate->GetHeight() / 2;
        };
        EXPECT_TRUE(onThePlate(*icon)) << "the school stands on its strip";
        EXPECT_FALSE(onThePlate(*name)) << "the strip leaves the name clear";
        PressKey("Escape");
    }
}

TEST_F(NewGame, GoingBackFromTheLastStepTakesTheChoicesOffTheHeroAgain) {
    ReachTheName();
    PressKey("Tab");
    ASSERT_TRUE(Reach(ScreenId::FirstSelection));
    const CharacterRecord before = GameMain::Character(1);
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::SecondSelection));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::NewGameConfirm));
    EXPECT_NE(GameMain::Character(1).Gauge1Max, before.Gauge1Max) << "the choices are on the hero";
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::SecondSelection)) << "the cursor starts on back";
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::NewGameConfirm));
    const int once = GameMain::Character(1).Gauge1Max;
    PressKey("Escape");
    ASSERT_TRUE(Reach(ScreenId::SecondSelection));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::NewGameConfirm));
    EXPECT_EQ(GameMain::Character(1).Gauge1Max, once) << "the choices do not pile up";
}

TEST_F(NewGame, AStatOfNothingLeavesItsRowBlankCaptionAndAll) {
    ReachTheName();
    PressKey("Tab");
    ASSERT_TRUE(Reach(ScreenId::FirstSelection));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::SecondSelection));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::NewGameConfirm));
    auto& summary = Current<ScenarioStartScreen>();
    const auto text = [&summary](const std::string& name) {
        const auto label = summary.FindChild<UiLabel>(name);
        return label ? label->GetText() : std::string("(no label)");
    };
    CharacterRecord& lead = GameMain::Character(GameMain::Progress()._members[0]);
    const std::string charm = MessageTable::GetText(MessageCategory::System, 172);
    ASSERT_FALSE(charm.empty());
    EXPECT_EQ(text("msg_system_none_StatCaption09"), charm) << "the seventh stat's caption";
    EXPECT_EQ(text("val_stat7_0_right"), std::to_string(lead.Stat7));
    const int kept = lead.Stat7;
    lead.Stat7 = 0;
    lead.Stat5 = 0;
    summary.FillFirstPage();
    for (const char* name :
         {"val_stat7_0_right", "msg_system_none_StatCaption09", "val_stat5_0_right", "msg_system_none_StatCaption05"}) {
        EXPECT_EQ(text(name), "") << name;
    }
    EXPECT_EQ(text("msg_system_none_StatCaption04"), MessageTable::GetText(MessageCategory::System, 169));
    lead.Stat7 = kept;
    summary.FillFirstPage();
    EXPECT_EQ(text("val_stat7_0_right"), std::to_string(kept));
    EXPECT_EQ(text("msg_system_none_StatCaption09"), charm) << "a stat again shows its caption again";
}

TEST_F(NewGame, SettingOutMarksTheHeroAsAMemberAndGivesTheStrangerHisOwnFigure) {
    ReachTheName();
    PressKey("Tab");
    ASSERT_TRUE(Reach(ScreenId::FirstSelection));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::SecondSelection));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::NewGameConfirm));
    EXPECT_EQ(GameMain::Character(7).ResourceIndex, 108) << "the stranger stays hidden while the hero is chosen";
    ASSERT_FALSE(GameMain::Character(1).Active);
    PressKey("Left");
    PressKey("Return");
    EXPECT_TRUE(Manager().IsClosing());
    EXPECT_TRUE(GameMain::Character(1).Active);
    EXPECT_EQ(GameMain::Character(7).ResourceIndex, 7);
}

TEST_F(NewGame, TheJournalTellsTheStoryAndWhoKnowsTheWayFromTheFirstStep) {
    ReachTheName();
    PressKey("Tab");
    ASSERT_TRUE(Reach(ScreenId::FirstSelection));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::SecondSelection));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::NewGameConfirm));
    PressKey("Left");
    PressKey("Return");
    // The story's first entry, whose second page sends the player to Hollis in the square, is found as the journey
    // sets out, before anyone has been spoken to.
    constexpr int kLampsGoOut = 5;
    const ProgressRecord& progress = GameMain::Progress();
    EXPECT_TRUE(RunUntil([&] { return progress._libraryList[0] != 0; }, 300)) << "the journal stays empty";
    EXPECT_TRUE(progress._libraryUnlocked[kLampsGoOut]);
    EXPECT_EQ(progress._libraryList[0], kLampsGoOut);
}

}  // namespace
}  // namespace ember
