// The army's loadout screens, driven by keys, mouse and touch in both languages on the real game.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/texture.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/screens/army/army_screens.h"
#include "support/menu_screen_test.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

// The overview leads to the settings with Return and to the slots with Right and Return; each of
// those opens its own list of choices. The numbers match the MenuScreenId classes that the tests
// ask for.
constexpr auto kOverview = static_cast<ScreenId>(45);
constexpr auto kSettings = static_cast<ScreenId>(46);
constexpr auto kSettingChoice = static_cast<ScreenId>(47);
constexpr auto kSlots = static_cast<ScreenId>(48);
constexpr auto kSlotChoice = static_cast<ScreenId>(49);

// Gives each test the same small army, so that expected lists and cursor moves can be written as
// plain numbers.
class ArmyScreens : public test::MenuScreenTest {
protected:
    void SetUp() override {
        BootWithAnEmptyBag();
        ProgressRecord& progress = GameMain::Progress();
        progress._members[0] = 4;
        progress._memberCount = 1;
        progress._heroName = "Bram";
        // Formations 0, 2 and 5 and orders 12, 6, 2, 4, 5 and 44 are the army's; the two formations are 0 and 2.
        std::ranges::fill(progress._flagSet32, false);
        std::ranges::fill(progress._flagSet96, false);
        for (const int formation : {0, 2, 5}) {
            progress._flagSet32[formation] = true;
        }
        for (const int order : {12, 6, 2, 4, 5, 44}) {
            progress._flagSet96[order] = true;
        }
        // Despite their names these two hold the formations of the first and second setting. The
        // key test puts 2 back here for each language, because its choice turns the second setting
        // into 5.
        progress._commandCursor = 0;
        progress._commandCount = 2;
        // Zero marks an empty slot. Five orders are placed below, which leaves the sixth slot free
        // and 44 as the one owned order that no slot holds.
        std::ranges::fill(progress._commandList, 0);
        for (int slot = 0; const int order : {12, 6, 2, 4, 5}) {
            progress._commandList[slot++] = order;
        }
    }

    void Shot(std::string_view name) {
        // Lets the screen settle before the picture is taken. The language is part of the name, so
        // the second pass of a test does not overwrite the first.
        RunFrames(2);
        Screenshot(fmt::format("army_{}_{}", name, GameMain::Language() == LanguageSetting::kEnglish ? "en" : "ja"));
    }
};

TEST_F(ArmyScreens, TheKeysSetAFormationAndAnOrderInBothLanguages) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language);
        GameMain::SetLanguage(language);
        // The previous language's pass left formation 5 in the second setting and order 44 in the
        // sixth slot. Both would change the lists expected below.
        GameMain::Progress()._commandCount = 2;
        GameMain::Progress()._commandList[5] = 0;
        ASSERT_NE(Open<MenuScreenId45>(kOverview), nullptr);
        Shot("overview");
        PressKey("Return");
        auto* settings = Top<MenuScreenId46>(kSettings);
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->HasPicture());
        Shot("settings");
        // The second setting: formations 2 (its own) and 5 are offered, never 0, which the first holds.
        PressKey("Down");
        PressKey("Return");
        auto* choice = Top<MenuScreenId47>(kSettingChoice);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->GetCandidates(), (std::vector<int>{2, 5}));
        EXPECT_EQ(choice->CurrentValue(), 2);
        // The cursor starts on the setting's present value, 2, so one step down reaches 5.
        PressKey("Down");
        Shot("formation_choice");
        PressKey("Return");
        ASSERT_TRUE(Reach(kSettings));
        EXPECT_EQ(MenuData::GetSetting(1), 5);
        EXPECT_EQ(MenuData::GetSetting(0), 0);
        // Back on the settings, the page shows the picture of the formation just chosen.
        const auto picture = settings->FindChild<UiSprite>("FormationPicture");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->IsVisible());
        ASSERT_TRUE(picture->GetTexture());
        // Picture names count from one, so formation 5 has number 06.
        EXPECT_EQ(picture->GetTexture()->GetName(), "army_formation_06");
        Shot("settings_after_choice");
        PressKey("Escape");
        ASSERT_TRUE(Reach(kOverview));

        PressKey("Right");
        PressKey("Return");
        auto* slots = Top<MenuScreenId48>(kSlots);
        ASSERT_NE(slots, nullptr);
        Shot("orders");
        // The fixed order refuses; the empty sixth slot takes order 44, the only one that no slot holds.
        PressKey("Return");
        EXPECT_TRUE(Reach(kSlots));
        // Five steps lead from row 0, the fixed order, to row 5, the empty slot.
        for (int row = 0; row < 5; ++row) {
            PressKey("Down");
        }
        PressKey("Return");
        auto* orders = Top<MenuScreenId49>(kSlotChoice);
        ASSERT_NE(orders, nullptr);
        EXPECT_EQ(orders->GetList(), (std::vector<int>{44}));
        Shot("order_choice");
        PressKey("Return");
        ASSERT_TRUE(Reach(kSlots));
        EXPECT_EQ(MenuData::GetSlotId(5), 44);
        PressKey("Escape");
        ASSERT_TRUE(Reach(kOverview));
        PressKey("Escape");
        // Leaving the overview closes the whole menu. The game has to be back on the field before
        // the menu state is set again, so that the next language can open its screens.
        ASSERT_TRUE(RunUntil(MainState::Field, 200));
        GameMain::SetState(MainState::Menu);
    }
}

TEST_F(ArmyScreens, TheHeaderCallsTheArmyTheHerosCompanyAsItsBattlesDo) {
    for (const auto& [language, header] : {std::pair{LanguageSetting::kEnglish, "Recruit Bram's Company"},
                                           std::pair{LanguageSetting::kJapanese, "見習いBramの隊"}}) {
        // The title around the hero's name depends on the language, while the name that SetUp
        // stored appears unchanged in both.
        GameMain::SetLanguage(language);
        EXPECT_EQ(MenuHeaderText(), header);
    }
}

TEST_F(ArmyScreens, TheOrderSlotsShowTheUsesFrameOnlyForAnOrderWithALimit) {
    ASSERT_NE(Open<MenuScreenId45>(kOverview), nullptr);
    PressKey("Right");
    PressKey("Return");
    auto* slots = Top<MenuScreenId48>(kSlots);
    ASSERT_NE(slots, nullptr);
    // A widget that does not exist counts as not shown, just like a hidden one.
    const auto shown = [&](std::string_view name) {
        const auto widget = slots->FindChildWidget(name);
        return widget != nullptr && widget->IsVisible();
    };
    for (int row = 0; row < MenuScreenId48::kSlots; ++row) {
        SCOPED_TRACE(row);
        // Makes sure that the detail belongs to the row being judged, since the widgets describe
        // the order under the cursor.
        ASSERT_EQ(slots->GetCursor(), row);
        // A digit of 0 means that the order has no limit of uses, so frame, number and caption
        // must all be absent.
        const bool limited = MenuData::GetSlotIdDigit(MenuData::GetSlotId(row)) > 0;
        EXPECT_EQ(shown("pic_detail_frame_2"), limited);
        EXPECT_EQ(shown("msg_system_none_UseCount_right"), limited);
        EXPECT_EQ(shown("msg_system_none_UseCaption"), limited);
        PressKey("Down");
    }
    // The fixed order, which a battle always allows, and at least one with a limit stand in the slots.
    EXPECT_EQ(MenuData::GetSlotIdDigit(MenuData::GetSlotId(0)), 0);
    // Without a limited order in the slots, the loop above could pass with the frame never shown.
    EXPECT_TRUE(std::ranges::any_of(std::array{1, 2, 3, 4},
                                    [](int row) { return MenuData::GetSlotIdDigit(MenuData::GetSlotId(row)) > 0; }));
}

TEST_F(ArmyScreens, TheCommanderWavesOnlyOnTheListsOfChoices) {
    GameMain::Progress()._commandCount = 2;
    // A screen without the member portrait counts as not waving, so only the positive check below
    // also proves that the portrait is there.
    const auto waves = [](const MenuScreen& screen) {
        const auto portrait = screen.FindChild<UiIconWidget>(MenuScreen::kMemberPortrait);
        return portrait != nullptr && portrait->GetMotionState() == IconMotion::Wave;
    };
    auto* overview = Open<MenuScreenId45>(kOverview);
    ASSERT_NE(overview, nullptr);
    EXPECT_FALSE(waves(*overview));
    PressKey("Return");
    auto* settings = Top<MenuScreenId46>(kSettings);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(waves(*settings));
    PressKey("Return");
    auto* choice = Top<MenuScreenId47>(kSettingChoice);
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(waves(*choice));
    // Escape leaves the list without choosing, and the way to the slots then leads back through
    // the settings and the overview.
    PressKey("Escape");
    ASSERT_TRUE(Reach(kSettings));
    PressKey("Escape");
    ASSERT_TRUE(Reach(kOverview));
    PressKey("Right");
    PressKey("Return");
    auto* slots = Top<MenuScreenId48>(kSlots);
    ASSERT_NE(slots, nullptr);
    EXPECT_FALSE(waves(*slots));
}

/// The line at the foot of each army screen stands in a frame of its own, clear of the buttons along the bottom edge,
/// which had covered the frame's lower edge and corners.
TEST_F(ArmyScreens, TheHelpFrameStandsClearOfTheButtonsBelowIt) {
    // An ASSERT inside this lambda leaves only the lambda, so the test carries on with the next
    // screen after a failure. SCOPED_TRACE names the screen in the message.
    const auto expectClear = [this](ScreenId id) {
        SCOPED_TRACE(static_cast<int>(id));
        ASSERT_TRUE(Reach(id));
        RunFrames(2);
        const auto frame =
            std::dynamic_pointer_cast<UiRectWidget>(Manager().GetCurrentScreen()->FindChildWidget("pic_help_frame"));
        ASSERT_NE(frame, nullptr);
        int shown = 0;
        for (int button = 0; button < 3; ++button) {
            const auto& sprite = Manager().GetCommandPanel().GetButton(button);
            // Which buttons are visible differs by screen, and a hidden one cannot cover the
            // frame.
            if (sprite->IsVisible()) {
                ++shown;
                // In these rectangles y grows upwards: y is the lower edge and y plus height the
                // upper one. The frame's lower edge must therefore lie at or above the button's
                // upper edge.
                EXPECT_GE(frame->GetRect().y, sprite->GetRect().y + sprite->GetRect().height) << "button " << button;
            }
        }
        // With no visible button the loop would have compared nothing.
        EXPECT_GT(shown, 0);
    };
    ASSERT_TRUE(Open(kOverview));
    expectClear(kOverview);
    PressKey("Return");
    expectClear(kSettings);
    PressKey("Escape");
    ASSERT_TRUE(Reach(kOverview));
    PressKey("Right");
    PressKey("Return");
    expectClear(kSlots);
    // The first row holds the fixed order, which refuses to open a list, so the cursor moves on
    // before confirming.
    PressKey("Down");
    PressKey("Return");
    expectClear(kSlotChoice);
}

TEST_F(ArmyScreens, AnOrderThatAnotherSlotHoldsIsNotOfferedButTheSlotsOwnIs) {
    // IsEntryListed is asked without a screen and takes the slot being filled from this shared
    // state, so it has to be set first. Slot 1 holds order 6.
    MenuSelectionState::slot = 1;
    GameMain::Progress()._commandList[6] = 44;
    std::vector<int> listed;
    // Goes through every id the list could show, so an order that the army does not own would turn
    // up here too.
    for (int index = 0; index < MenuManager::kIdListSize; ++index) {
        if (MenuScreenId49::IsEntryListed(index)) {
            listed.push_back(index);
        }
    }
    // 6 is the slot's own; 44 lies in slot 6, which the party's positions do not count; 12, 2, 4 and 5 are held.
    EXPECT_EQ(listed, (std::vector<int>{6, 44}));
    EXPECT_EQ(MenuData::GetSlotIdDigit(12), 0);
}

TEST_F(ArmyScreens, EveryScreenIsLeftAndConfirmedByPointerAlone) {
    ASSERT_NE(Open<MenuScreenId45>(kOverview), nullptr);
    // A tap on the second entry moves there, a second tap confirms.
    Click(680, 100);
    Click(680, 100);
    ASSERT_NE(Top<MenuScreenId48>(kSlots), nullptr);
    // The same two taps work on a slot's row. The row has to be other than the fixed order's,
    // since confirming that one opens no list.
    Click(280, 222);
    Click(280, 222);
    auto* orders = Top<MenuScreenId49>(kSlotChoice);
    ASSERT_NE(orders, nullptr);
    Shot("order_choice_touched");
}

TEST_F(ArmyScreens, TheHostStoresUpToSixEntriesAndIgnoresUnknownModes) {
    TapToContinueScreen host(static_cast<ScreenId>(50));
    EXPECT_EQ(host.GetResult(), -1);
    // The list is still empty, so place 9 lies past its end and the entry lands at place 0.
    host.AddEntry(9, 1, -1);
    // Texts 2 to 6 go to places 1 to 5, each just past the end, which fills the list to its six
    // entries.
    for (int text = 2; text <= 6; ++text) {
        host.AddEntry(text - 1, text, -1);
    }
    host.AddEntry(6, 7, -1);
    host.AddEntry(2, 9, 4);
    EXPECT_EQ(host.GetEntryCount(), 6);
    EXPECT_EQ(host.GetEntryText(0), 1) << "a place past the end appends";
    EXPECT_EQ(host.GetEntryText(2), 9) << "a place inside replaces";
    EXPECT_EQ(host.GetEntryText(5), 6) << "a seventh entry is ignored";
    host.SetMode(4);
    EXPECT_EQ(host.GetState(), 10);
    // One value past the known modes and one below them: both must leave the state that mode 4
    // set.
    for (const int mode : {5, -1}) {
        host.SetMode(mode);
        EXPECT_EQ(host.GetState(), 10);
    }
}

TEST_F(ArmyScreens, ThePromptsChoiceListTakesOnlyRowsWithSomethingLeft) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::SetLanguage(language);
        auto* host = Open<TapToContinueScreen>(static_cast<ScreenId>(50));
        ASSERT_NE(host, nullptr);
        // Two formations as a prompt shows them: the second with none left.
        host->AddEntry(0, 1, 3);
        host->AddEntry(1, 3, 0);
        host->AddEntry(2, 6, -1);
        host->SetMode(4);
        RunFrames(3);
        ASSERT_NE(host->GetChoiceList(), nullptr);
        EXPECT_EQ(host->GetChoiceList()->GetEntryCount(), 3);
        // Each row adds 37 to a fixed 42, so three rows make 153. An empty list is 42 high.
        EXPECT_EQ(host->GetChoiceList()->GetFrameHeight(), 3 * 37 + 42);
        Shot("prompt_choice");
        PressKey("Down");
        PressKey("Return");
        EXPECT_FALSE(host->GetChoiceList()->IsDone()) << "a row with nothing left cannot be chosen";
        // The refused row keeps the cursor, so one more step reaches the third row.
        PressKey("Down");
        PressKey("Return");
        RunFrames(2);
        EXPECT_TRUE(host->IsIdle());
        // The result is the text of the chosen entry, 6, and not its row, which is 2.
        EXPECT_EQ(host->GetResult(), 6);

        // The panel with only the back button stays until that button is touched.
        host->SetMode(2);
        RunFrames(3);
        ASSERT_NE(host->GetPanel(), nullptr);
        Shot("prompt_panel");
        Click(886, 512);
        RunFrames(3);
        EXPECT_EQ(host->GetState(), 5);
        // Closes the host and gives it time to go, so that the next language opens a new one
        // without entries or a result from this pass.
        Manager().RequestReturnTo(ScreenId::None);
        RunFrames(30);
    }
}

TEST_F(ArmyScreens, AnUnknownModeLeavesTheOpenPanelOrListAsItStands) {
    auto* host = Open<TapToContinueScreen>(static_cast<ScreenId>(50));
    ASSERT_NE(host, nullptr);
    host->AddEntry(0, 1, 3);
    // Mode 2 opens the panel and mode 4 the choice list. The second is set while the panel of the
    // first is still open, so the switch between known modes is covered too.
    for (const int mode : {2, 4}) {
        host->SetMode(mode);
        RunFrames(3);
        const int state = host->GetState();
        ASSERT_TRUE(host->GetPanel() != nullptr || host->GetChoiceList() != nullptr) << mode;
        for (const int unknown : {5, -1}) {
            host->SetMode(unknown);
            RunFrames(2);
            EXPECT_EQ(host->GetState(), state) << mode << " then " << unknown;
            // The state alone would not show whether the panel or list had been closed, so the
            // object that belongs to the mode is checked as well.
            EXPECT_TRUE(mode == 2 ? host->GetPanel() != nullptr : host->GetChoiceList() != nullptr)
                << mode << " then " << unknown;
        }
    }
    // Unknown modes are ignored quietly and do not add to the error count.
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArmyScreens, AnEmptyChoiceListConfirmsNothingAndATouchOnTheCurrentRowChoosesIt) {
    auto* list = Open<MenuScreenId52>(static_cast<ScreenId>(52));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetFrameHeight(), 42);
    // Confirming without entries must neither finish the list nor change its result from -1.
    list->Confirm();
    EXPECT_FALSE(list->IsDone());
    EXPECT_EQ(list->GetResult(), -1);
    // Place 4 is past the end of the empty list, so the entry is appended as the first.
    list->SetEntry(4, 2, -1);
    EXPECT_EQ(list->GetEntryCount(), 1);
    // A text of -1 is ignored. Place 0 keeps text 2, which the result at the end confirms.
    list->SetEntry(0, -1, 5);
    EXPECT_EQ(list->GetEntryCount(), 1);
    RunFrames(2);
    // A touch on the current row chooses it.
    Click(400, 270 - 121 + 13);
    EXPECT_TRUE(list->IsDone());
    EXPECT_EQ(list->GetResult(), 2);
}

}  // namespace
}  // namespace ember
