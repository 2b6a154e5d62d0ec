/*
 * Checks the panel that lists party members, once from a saved slot and once, with slot -1, from
 * the live game, by reading the widgets it leaves in an instantiated layout. The fixture fills the
 * live progress, and a test then changes the records, saves if it needs to, instantiates the
 * layout and builds the panel on it. Game progress, character records and the menu manager's
 * pointer are shared state, so the order of these steps decides what a panel sees. The last test
 * builds no panel and measures the positions in another layout directly.
 */
#include "menu/panels/party_rows_panel.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "render/sprites/character_sprite.h"
#include "storage/save/save_manager.h"
#include "support/game_test.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

// The slot that gets saved. The slot after it serves as the empty one, so kSlot + 1 has to stay
// below SaveManager::kSlotCount and no test here may save into it.
constexpr int kSlot = 5;

class PartyRows : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        GameMain::Progress()._heroName = "Tamsin";
        // The ids skip 1, so from the second member on a party slot differs from the character id:
        // slot 1 holds character 2. Code that takes one for the other reads a different record.
        for (const int character : {0, 2, 3}) {
            GameMain::Progress().AddMember(character);
        }
    }

    static std::shared_ptr<UiGroup> Rows() { return MenuManager::GetInstance().InstantiatePrefab("field_menu"); }

    // Goes from party slot to character id to record and returns a reference, so writing through
    // it changes the live game and not a copy.
    static CharacterRecord& Member(int slot) { return GameMain::Character(MenuManager::GetPartyMemberId(slot)); }

    static std::shared_ptr<UiLabel> Label(const UiGroup& group, const std::string& name) {
        return group.FindChild<UiLabel>(name);
    }
};

TEST_F(PartyRows, ASavedSlotShowsThePartyAsItWasSavedWithLifeColouredByItsShare) {
    ASSERT_EQ(MenuManager::GetPartyCount(), 3);
    // Life of 100 %, 25 % and 26 %: black, red and blue.
    const std::array<std::pair<int, int>, 3> lives{{{40, 40}, {10, 40}, {26, 100}}};
    for (int slot = 0; slot < 3; ++slot) {
        // 10 of 40 is exactly 25 % and still red, while 26 of 100 is just above and already blue.
        // Together the two pin the limit from both sides.
        Member(slot).Gauge2Current = lives.at(static_cast<std::size_t>(slot)).first;
        Member(slot).Gauge2Max = lives.at(static_cast<std::size_t>(slot)).second;
        // Gives 120, 121 and 122, a different value for each row, so values that land in the wrong
        // row are noticed.
        Member(slot).Gauge1Max = 120 + slot;
    }
    // The save has to come after the gauges are set and before the two changes below. Those
    // changes touch the live game alone, so a panel that read live data would show "Changed" and a
    // life of 40 in row 1 instead of "Tamsin" and 10.
    SaveInto(kSlot);
    GameMain::Progress()._heroName = "Changed";
    Member(1).Gauge2Current = 40;

    const std::shared_ptr<UiGroup> group = Rows();
    const PartyRowsPanel rows(group, kSlot);
    ASSERT_EQ(rows.GetRowCount(), 3);
    EXPECT_EQ(Label(*group, PartyRowsPanel::NameLabel(0))->GetText(), "Tamsin") << "the hero as the save named them";
    // Character names start one further on in the message table: a member with id 2 is named by
    // message 3.
    EXPECT_EQ(Label(*group, PartyRowsPanel::NameLabel(1))->GetText(),
              MessageTable::GetText(MessageCategory::Character, MenuManager::GetPartyMemberId(1) + 1));
    const std::array<engine::Color, 3> colours{engine::Color{0, 0, 0, 1}, engine::Color{1, 0, 0, 1},
                                               engine::Color{0, 0, 1, 1}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(group->FindChildByName(PartyRowsPanel::IconName(row))->IsVisible());
        EXPECT_EQ(Label(*group, PartyRowsPanel::ValueAName(row))->GetText(), std::to_string(120 + row));
        const std::shared_ptr<UiLabel> life = Label(*group, PartyRowsPanel::ValueBName(row));
        EXPECT_EQ(life->GetText(), std::to_string(lives.at(static_cast<std::size_t>(row)).first));
        // Red and blue are enough to tell the three colours apart: black is 0 and 0, red is 1 and
        // 0, blue is 0 and 1.
        EXPECT_EQ(life->GetColor().r, colours.at(static_cast<std::size_t>(row)).r);
        EXPECT_EQ(life->GetColor().b, colours.at(static_cast<std::size_t>(row)).b);
    }
    // The layout has widgets for kRowCount rows, and those past the party's size must be hidden,
    // not left with their laid-out contents.
    for (int row = 3; row < PartyRowsPanel::kRowCount; ++row) {
        EXPECT_FALSE(group->FindChildByName(PartyRowsPanel::IconName(row))->IsVisible()) << row;
        EXPECT_FALSE(group->FindChildByName(PartyRowsPanel::NameLabel(row))->IsVisible()) << row;
    }
}

TEST_F(PartyRows, ASlotWithoutASaveShowsNoRowsAndASlotPastTheTableIsAFault) {
    const std::shared_ptr<UiGroup> group = Rows();
    // A slot in range without a save is a normal case: the panel is built, counts no rows and
    // hides the names.
    const PartyRowsPanel empty(group, kSlot + 1);
    EXPECT_EQ(empty.GetRowCount(), 0);
    for (int row = 0; row < PartyRowsPanel::kRowCount; ++row) {
        EXPECT_FALSE(group->FindChildByName(PartyRowsPanel::NameLabel(row))->IsVisible()) << row;
    }
    // kSlotCount is the first index past the last slot, so it tests the limit itself.
    EXPECT_ANY_THROW(PartyRowsPanel(Rows(), SaveManager::kSlotCount));
}

TEST_F(PartyRows, ThePointerGoesBesideAFilledRowOnlyAndTheLivePartyIsShownByItsOwnRecords) {
    const std::shared_ptr<UiGroup> group = Rows();
    // Slot -1 stands for the live party, so nothing has to be saved first.
    const PartyRowsPanel rows(group, -1);
    ASSERT_EQ(rows.GetRowCount(), 3);
    EXPECT_EQ(Label(*group, PartyRowsPanel::NameLabel(0))->GetText(), "Tamsin");

    const MenuSlotPanel& pointer = MenuManager::GetInstance().GetSlotPanel();
    rows.ShowCursorAt(2);
    ASSERT_TRUE(pointer.IsSlotActive(0));
    EXPECT_EQ(pointer.GetTarget(0)->GetName(), PartyRowsPanel::IconName(2));
    // With three rows filled, 3 is the first index past them, 5 lies further out and -1 lies
    // before them. Such a call must leave the pointer on row 2, neither moving nor hiding it.
    for (const int outside : {3, 5, -1}) {
        rows.ShowCursorAt(outside);
        EXPECT_EQ(pointer.GetTarget(0)->GetName(), PartyRowsPanel::IconName(2)) << outside;
    }
}

/// The pointer stands 10 below the figure's middle, and as far to its left as the slot's gap puts it.
TEST_F(PartyRows, ThePointerStandsLowerBesideTheFigureAndKeepsItsGapAndTheFiguresFaceThePlayer) {
    const std::shared_ptr<UiGroup> group = Rows();
    const PartyRowsPanel rows(group, -1);
    MenuSlotPanel& pointer = MenuManager::GetInstance().GetSlotPanel();
    const std::shared_ptr<UiWidget> figure = group->FindChildByName(PartyRowsPanel::IconName(1));
    // Places the pointer on the same figure without the panel, to learn where the slot alone would
    // put it. The position is copied before ShowCursorAt moves the same marker, since otherwise
    // there would be nothing to compare with.
    pointer.ClearSlot(0);
    pointer.ShowSlot(figure, 0, MenuSlotPanel::kKeepStyle);
    const engine::Vec3 plain = pointer.GetMarker(0)->GetLocalPosition();

    rows.ShowCursorAt(1);
    const engine::Vec3 shown = pointer.GetMarker(0)->GetLocalPosition();
    EXPECT_FLOAT_EQ(shown.x, plain.x) << "the gap stays as it was";
    EXPECT_FLOAT_EQ(shown.y, figure->GetLocalPosition().y - 10.0f);
    for (int row = 0; row < rows.GetRowCount(); ++row) {
        const auto icon = group->FindChild<UiIconWidget>(PartyRowsPanel::IconName(row));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetSprite()->_facing, Facing::kDown) << row;
    }
}

TEST_F(PartyRows, AFigureIsDrawnAtTheScaleThatItsLayoutGivesIt) {
    const std::shared_ptr<UiGroup> group = Rows();
    const PartyRowsPanel rows(group, -1);
    for (int row = 0; row < rows.GetRowCount(); ++row) {
        SCOPED_TRACE(row);
        const auto icon = group->FindChild<UiIconWidget>(PartyRowsPanel::IconName(row));
        ASSERT_NE(icon->GetSprite(), nullptr);
        // The field menu's rows stand closer than a figure at full size is tall.
        EXPECT_LT(icon->GetLocalScale().y, 1.0f);
        // The sprite has a single scale, and it is the widget's vertical one that it must match.
        EXPECT_FLOAT_EQ(icon->GetSprite()->GetScale(), icon->GetLocalScale().y);
    }
    const auto first = group->FindChild<UiIconWidget>(PartyRowsPanel::IconName(0));
    // The panel is already built here, so the sprite has to take the new scale from its widget
    // without the rows being made again.
    first->SetLocalScale(1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(first->GetSprite()->GetScale(), 1.0f) << "a later change of scale is followed";
}

TEST_F(PartyRows, OnTheMemberPageEachNameStandsNearerItsOwnValuesThanTheRowAbove) {
    const std::shared_ptr<UiGroup> group = MenuManager::GetInstance().InstantiatePrefab("member_select");
    ASSERT_NE(group, nullptr);
    // The top and the bottom edge of a row's label, as laid out.
    const auto top = [&](const std::string& name) {
        const auto label = Label(*group, name);
        EXPECT_NE(label, nullptr) << name;
        return label ? label->GetLocalPosition().y + label->GetHeight() / 2 : 0.0f;
    };
    const auto bottom = [&](const std::string& name) {
        const auto label = Label(*group, name);
        return label ? label->GetLocalPosition().y - label->GetHeight() / 2 : 0.0f;
    };
    // Each row is compared with the one below it, so the loop stops at 5 while the names reach
    // Row6.
    for (int row = 1; row < 6; ++row) {
        const std::string name = fmt::format("msg_character_none_Row{}", row);
        const std::string values = fmt::format("val_hp_0_Row{}_right", row);
        const std::string next = fmt::format("msg_character_none_Row{}", row + 1);
        const float withinRow = bottom(name) - top(values);
        const float betweenRows = bottom(values) - top(next);
        EXPECT_GE(withinRow, 0.0f) << "row " << row << ": the name and its values do not overlap";
        // If a name ends at 90 and its values begin at 86, the gap within the row is 4. With the
        // values ending at 70, the next name may then begin no higher than 56, which leaves 14.
        EXPECT_GE(betweenRows, withinRow + 10.0f) << "row " << row << " stands apart from the next";
    }
}

}  // namespace
}  // namespace ember
