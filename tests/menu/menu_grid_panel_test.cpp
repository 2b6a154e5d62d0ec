/*
 * Exercises MenuGridPanel through its public calls, with the real options, input and text of a
 * booted game behind it. A test puts a hint into a slot by number, then reads the slot back as a
 * group of widgets: key icons first, the words last. Several checks rest on that order, since they
 * take the front child as an icon and the back child as the label. What a slot shows also depends
 * on state outside the panel: the option flag, the language and the device used last.
 */
#include "menu/panels/menu_grid_panel.h"

#include "core/game_main.h"
#include "core/option_data.h"
#include "engine/input/injected_input.h"
#include "support/game_test.h"
#include "text/widgets/menu_resource_cache.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

class KeyGuide : public test::GameTest {
protected:
    // The flag is set after the boot and has to be 1, because with 0 SetCell empties a slot
    // instead of filling it.
    void SetUp() override {
        BootIdle();
        GameMain::Options().SetFlag(1);
    }
};

TEST_F(KeyGuide, WithTheOptionOffEveryRequestClearsItsSlot) {
    MenuGridPanel panel;
    panel.SetCell(0, 2);
    ASSERT_NE(panel.GetCell(0), nullptr);
    // The panel already exists when the option changes, so the flag has to be read at each
    // request: the call that filled slot 0 before now empties it.
    GameMain::Options().SetFlag(0);
    panel.SetCell(0, 2);
    EXPECT_EQ(panel.GetCell(0), nullptr);
    EXPECT_EQ(panel.GetCellIndex(0), MenuGridPanel::kEmptyCell);
    // A second request meets a slot that is already empty and must leave the count at 0.
    panel.SetCell(0, 2);
    EXPECT_EQ(panel.GetCount(), 0);
}

TEST_F(KeyGuide, AHintIsItsIconsThenItsWordsPackedTenApartAndPlacedBySlot) {
    MenuGridPanel panel;
    panel.SetCell(1, 5);
    const std::shared_ptr<UiGroup> cell = panel.GetCell(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->GetCount(), 3) << "the page hint shows two keys and its words";
    const auto& parts = cell->GetChildren();
    const float first = dynamic_cast<const UiRectWidget&>(*parts[0]).GetWidth();
    const float second = dynamic_cast<const UiRectWidget&>(*parts[1]).GetWidth();
    const float words = dynamic_cast<const UiLabel&>(*parts[2]).MeasureWidth();
    // Icons are placed by their centre. With icons 40 and 30 wide and words of 100, the width is
    // 40 + 10 + 30 + 10 + 100 = 190, the second icon sits at 40 + 10 + 15 = 65, and the centred
    // cell starts at -95.
    const float width = first + 10 + second + 10 + words;
    EXPECT_FLOAT_EQ(panel.GetCellWidth(1), width);
    EXPECT_FLOAT_EQ(parts[1]->GetLocalPosition().x, first + 10 + second / 2);
    EXPECT_FLOAT_EQ(cell->GetLocalPosition().x, -width / 2) << "slot 1 is centred";

    panel.SetCell(2, 0);
    // The right edge stays at 430 whatever the hint's length: a width of 190 gives a start of 240.
    EXPECT_FLOAT_EQ(panel.GetCell(2)->GetLocalPosition().x, 430 - panel.GetCellWidth(2)) << "slot 2 ends at the right";
    EXPECT_FLOAT_EQ(panel.GetCell(2)->GetLocalPosition().y, -230);

    panel.SetCell(1, 5);
    EXPECT_EQ(panel.GetCell(1), cell) << "the same hint again keeps its widgets";
    panel.ClearAll();
    EXPECT_EQ(panel.GetCount(), 0);
    // Clearing a panel that is already empty must do no harm.
    panel.ClearAll();
}

TEST_F(KeyGuide, OverADarkScreenItsWordsAreLightWithoutTheWhiteOutlineAndTheParchmentInksThemAgain) {
    const auto words = [](const MenuGridPanel& panel, int slot) {
        return std::dynamic_pointer_cast<UiLabel>(panel.GetCell(slot)->GetChildren().back());
    };
    MenuGridPanel panel;
    panel.SetCell(0, 2);
    ASSERT_NE(words(panel, 0), nullptr);
    EXPECT_EQ(words(panel, 0)->GetColor().r, 0.0F);
    EXPECT_EQ(words(panel, 0)->GetDrawFlags(), 8) << "dark ink with the white outline over the parchment";
    panel.SetLightText(true);
    // Slot 0 was filled before the switch to light text and slot 2 after it, so the loop covers
    // both recolouring existing words and colouring new ones.
    panel.SetCell(2, 0);
    for (const int slot : {0, 2}) {
        EXPECT_EQ(words(panel, slot)->GetColor().r, 1.0F) << slot;
        EXPECT_EQ(words(panel, slot)->GetDrawFlags(), 0) << "a white outline round white words is a blur";
    }
    panel.SetLightText(false);
    EXPECT_EQ(words(panel, 2)->GetColor().r, 0.0F);
    EXPECT_EQ(words(panel, 2)->GetDrawFlags(), 8);
}

TEST_F(KeyGuide, CommandPicturesMapToTheirHintsAndSlotsPastTheSixthAreNone) {
    struct Case {
        int command;
        int cell;
    };
    for (const Case c : {Case{0, 25}, Case{1, 2}, Case{2, 3}, Case{3, 25}, Case{4, 25}, Case{10, 25}, Case{17, 23},
                         Case{21, 6}, Case{22, 25}, Case{-1, 25}}) {
        EXPECT_EQ(MenuGridPanel::MapCommandToCell(c.command), c.cell) << c.command;
    }
    MenuGridPanel panel;
    // Slots count from 0, so 6 is the first one out of range; both ways of filling a slot must
    // ignore it and what lies beyond.
    panel.SetCellMapped(6, 1);
    panel.SetCell(7, 1);
    EXPECT_EQ(panel.GetCount(), 0);
    panel.SetCellMapped(0, 1);
    // Command 1 maps to hint 2, and the slot remembers the hint, not the command.
    EXPECT_EQ(panel.GetCellIndex(0), 2);
    // Hiding works on the parts; the cell itself stays in its slot, which is why it can still be
    // fetched below.
    panel.InvokeCellMapped(0, false);
    for (const auto& part : panel.GetCell(0)->GetChildren()) {
        EXPECT_FALSE(part->IsVisible());
    }
}

TEST_F(KeyGuide, TheArmyBattlesOrdersHintSaysWhatHoldingItsKeyDoes) {
    constexpr int kOrdersHint = 26;
    constexpr int kOrdersHintSlot = 2;
    for (const auto& [language, words] : {std::pair{LanguageSetting::kEnglish, "Hold for orders"},
                                          std::pair{LanguageSetting::kJapanese, "長押しで命令"}}) {
        // The language is set before the panel is built and filled, so the words are looked up in
        // that language.
        GameMain::SetLanguage(language);
        MenuGridPanel panel;
        panel.SetCell(kOrdersHintSlot, kOrdersHint);
        const auto& parts = panel.GetCell(kOrdersHintSlot)->GetChildren();
        ASSERT_EQ(parts.size(), 2u) << "the key, then what holding it does";
        EXPECT_EQ(dynamic_cast<const UiLabel&>(*parts.back()).GetText(), words);
    }
}

TEST_F(KeyGuide, TheHintsShowTheKeysOfTheDeviceUsedLast) {
    MenuGridPanel panel;
    panel.SetCell(2, 0);
    panel.SetCell(1, 5);
    // Slot 1 is hidden before any device change, so that each rebuild has a hidden hint to carry
    // over.
    panel.InvokeCell(1, false);
    // Fetches the cell anew at each call, since a change of device builds the hint again and an
    // older cell would show the old key.
    const auto iconOf = [&](int slot) {
        return dynamic_cast<const UiSprite&>(*panel.GetCell(slot)->GetChildren().front()).GetTexture();
    };
    // Updates the panel before reading the flag, so the icons compared afterwards belong to the
    // device reported here.
    const auto pictures = [&] {
        panel.Update();
        return GameMain::Options().GetFlagA();
    };
    PressKey("Escape");
    ASSERT_EQ(pictures(), OptionData::kKeyboardPictures);
    const engine::TextureHandle keyboardIcon = iconOf(2);

    // The button is held for one frame and let go for another, so the pad is the last device used
    // and nothing stays pressed for the steps that follow.
    engine::InjectedInput::SetPadButton("b", true);
    RunFrames(1);
    engine::InjectedInput::SetPadButton("b", false);
    RunFrames(1);
    EXPECT_EQ(pictures(), OptionData::kPadPictures);
    EXPECT_NE(iconOf(2), keyboardIcon) << "the back hint is built again with the pad's button";
    EXPECT_EQ(panel.GetCellIndex(1), 5) << "every hint stays in its slot";
    for (const auto& part : panel.GetCell(1)->GetChildren()) {
        EXPECT_FALSE(part->IsVisible()) << "and a hidden one stays hidden";
    }

    PressKey("Escape");
    EXPECT_EQ(pictures(), OptionData::kKeyboardPictures);
    EXPECT_EQ(iconOf(2), keyboardIcon);

    // A mode that lets the menus' pictures go, as the army battle does, leaves no hint without its keys.
    MenuResourceCache::UnloadAll();
    // Makes sure the texture is really gone; otherwise the checks after the update would pass
    // without any reloading.
    ASSERT_FALSE(iconOf(2));
    panel.Update();
    EXPECT_TRUE(iconOf(2));
    EXPECT_TRUE(iconOf(1));
}

}  // namespace
}  // namespace ember
