/*
 * Drives the equipment and status screens with key presses and touches and checks the character
 * records, the bag and the widgets that result. The fixture boots with an empty bag; a test then
 * sets up party, worn pieces and bag through GameMain and MenuData before it opens a screen. The
 * way in runs from the member choice to the slots and on to the entry list, and Choose walks the
 * same way back out. Records and bag are shared state behind the screens, so a test compares them
 * before and after a choice.
 */
#include <map>

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/screens/party/party_screens.h"
#include "render/sprites/character_sprite.h"
#include "support/menu_screen_test.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

// Return on the member choice leads to the slots, and Return there to the list; the status choice
// leads to the status screen in the same way.
constexpr auto kMemberChoice = static_cast<ScreenId>(15);
constexpr auto kSlots = static_cast<ScreenId>(16);
constexpr auto kList = static_cast<ScreenId>(17);
constexpr auto kStatusChoice = static_cast<ScreenId>(13);
constexpr auto kStatus = static_cast<ScreenId>(14);
constexpr int kShortSword = 8;
constexpr int kRoadSword = 9;
constexpr int kChainMail = 96;

class Equipment : public test::MenuScreenTest {
protected:
    void SetUp() override { BootWithAnEmptyBag(); }

    // Writes straight into the record, so what was worn is dropped and does not go to the bag. A
    // count by Holdings has to be taken after this, not before.
    static void Strip(int member) {
        for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
            GameMain::Character(member).Equip(slot) = kNoItem;
        }
    }

    // An ASSERT returns from the function it stands in, which is why these helpers are void. A
    // failure here is recorded, but the test that called goes on to its next line.
    void WaitFor(ScreenId id) { ASSERT_TRUE(Reach(id)) << static_cast<int>(id); }
    void OpenAndWait(ScreenId id) { ASSERT_TRUE(Open(id)) << static_cast<int>(id); }
    /// The status screen, on the first member of the party.
    const MenuScreen& OpenTheStatus() {
        OpenAndWait(kStatusChoice);
        PressKey("Return");
        WaitFor(kStatus);
        // The reference does not keep the screen alive, so it is for use while the screen is open.
        return *Manager().GetCurrentScreen();
    }

    /// The slots of the first member, then the list for that slot: the hands in the first column of four, what is
    /// worn in the second.
    MemberSlotListScreen& OpenList(int slot) {
        OpenAndWait(kMemberChoice);
        PressKey("Return");
        WaitFor(kSlots);
        // Slot 7 takes one Right and 7 % 4 = 3 Downs; slot 4 takes Right alone. This counts on the
        // cursor standing at slot 0 when the slots open.
        if (slot >= EquipSlotsScreen::kSwapGroupSize) {
            PressKey("Right");
        }
        for (int step = 0; step < slot % EquipSlotsScreen::kSwapGroupSize; ++step) {
            PressKey("Down");
        }
        PressKey("Return");
        WaitFor(kList);
        // The cast is to a reference, so a screen of another type throws and fails the test at
        // this point.
        return dynamic_cast<MemberSlotListScreen&>(*Manager().GetCurrentScreen());
    }

    // Takes the entry that many rows below the first, then closes the slots and the member choice,
    // so that the next OpenList can start from outside the menu. A list taken from OpenList is
    // finished with after this; read what is needed from it first.
    void Choose(int downs) {
        for (int step = 0; step < downs; ++step) {
            PressKey("Down");
        }
        PressKey("Return");
        WaitFor(kSlots);
        PressKey("Escape");
        WaitFor(kMemberChoice);
        PressKey("Escape");
        RunFrames(20);
    }

    // Counts copies by item id over the bag and what one member wears. Moving a piece between the
    // two leaves the map equal: a short sword worn and a road sword in the bag give 8 once and 9
    // once, just as when both lie in the bag. A lost or doubled piece changes it.
    static std::map<int, int> Holdings(int member) {
        std::map<int, int> held;
        const ProgressRecord& progress = GameMain::Progress();
        for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
            // The count decides whether a place is in use; the item id of a place with no count is
            // ignored.
            if (progress._bagCounts[slot] > 0) {
                EXPECT_GE(progress._bagItems[slot], 0);
                held[progress._bagItems[slot]] += progress._bagCounts[slot];
            }
        }
        for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
            // A negative id means an empty slot and adds nothing.
            if (const int id = GameMain::Character(member).Equip(slot); id >= 0) {
                ++held[id];
            }
        }
        return held;
    }
};

TEST_F(Equipment, AWeaponGoesIntoAnEmptySlotIsSwappedAndTakenOffWithTheBagKeptWhole) {
    GameMain::Progress().AddMember(0);
    Strip(0);
    ASSERT_TRUE(MenuData::AddItem(kShortSword, 1));
    ASSERT_TRUE(MenuData::AddItem(kRoadSword, 1));
    const std::map<int, int> before = Holdings(0);

    // The empty slot's own entry comes first, with nothing held; the pane sets its power 0 beside a sword's.
    MemberSlotListScreen& empty = OpenList(0);
    // The slot's own entry and the two swords make three.
    ASSERT_GE(empty.GetEntries().size(), 3U);
    EXPECT_EQ(empty.GetEntries()[0].itemId, kNoItem);
    EXPECT_EQ(empty.GetEntries()[0].count, 0);
    EXPECT_EQ(empty.CompareValues(1)[0], 0);
    // The first value is for what is worn now, the second for what the given entry would give.
    EXPECT_EQ(empty.CompareValues(1)[1], MenuData::GetRecord72Value(empty.GetEntries()[1].itemId));
    // Kept as an id because Choose leaves the list. Which sword comes first is left to the list's
    // own order.
    const int first = empty.GetEntries()[1].itemId;
    Choose(1);
    EXPECT_EQ(GameMain::Character(0).Equip(0), first);
    EXPECT_EQ(Holdings(0), before);

    // The other sword in its place: the first goes back into the bag.
    MemberSlotListScreen& swap = OpenList(0);
    EXPECT_EQ(swap.GetEntries()[0].itemId, first);
    EXPECT_EQ(swap.GetEntries()[0].count, 1);
    const int second = swap.GetEntries()[1].itemId;
    // A weapon fills the first pair, now and then; the second pair stays zero. Worn pieces use
    // both, as the next test shows.
    EXPECT_EQ(swap.CompareValues(1),
              (std::array<int, 4>{MenuData::GetRecord72Value(first), MenuData::GetRecord72Value(second), 0, 0}));
    Choose(1);
    EXPECT_EQ(GameMain::Character(0).Equip(0), second);
    EXPECT_EQ(Holdings(0), before);

    // The first row takes it off, and the pane says what that leaves.
    MemberSlotListScreen& off = OpenList(0);
    EXPECT_EQ(off.CompareValues(0)[1], 0);
    Choose(0);
    EXPECT_EQ(GameMain::Character(0).Equip(0), kNoItem);
    EXPECT_EQ(Holdings(0), before);
}

TEST_F(Equipment, WornPiecesCompareTheTwoDefenceTotalsAndCountInTheSlotTotal) {
    // Chain mail guards 14 against blows and 6 against arts and adds nothing to the first stat; the ring guards 3
    // against each and adds 5 to it.
    constexpr int kMailDefence = 14;
    constexpr int kMailWard = 6;
    constexpr int kRingOfMight = 248;
    constexpr int kRingsGuard = 3;
    constexpr int kRingsMight = 5;
    // Slot 4 heads the second column and slot 7 ends it.
    constexpr int kBodySlot = 4;
    constexpr int kAccessorySlot = 7;
    GameMain::Progress().AddMember(0);
    Strip(0);
    ASSERT_TRUE(MenuData::AddItem(kChainMail, 1));

    MemberSlotListScreen& list = OpenList(kBodySlot);
    // Opening the list has to leave the shared total at the member's present value, the same that
    // a direct computation gives.
    const int withNothing = GameState::SlotTotal;
    EXPECT_EQ(withNothing, ComputeSlotTotal(0));
    // The bag holds nothing but the mail, so the list is the slot's own entry and that one piece.
    ASSERT_EQ(list.GetEntries().size(), 2U);
    EXPECT_EQ(list.CompareValues(1), (std::array<int, 4>{0, kMailDefence, 0, kMailWard}));
    Choose(1);
    EXPECT_EQ(GameMain::Character(0).Equip(kBodySlot), kChainMail);
    // The mail adds nothing to the stat behind this total, so putting it on must leave the total
    // as it was. The ring is what raises it, by 5.
    EXPECT_EQ(ComputeSlotTotal(0), withNothing);
    ASSERT_TRUE(MenuData::AddItem(kRingOfMight, 1));
    OpenList(kAccessorySlot);
    Choose(1);
    ASSERT_EQ(GameMain::Character(0).Equip(kAccessorySlot), kRingOfMight);
    EXPECT_EQ(ComputeSlotTotal(0), withNothing + kRingsMight);

    // Taking the mail off again would bring both defence totals down to the ring's.
    MemberSlotListScreen& again = OpenList(kBodySlot);
    // With mail and ring worn the pairs read 14 + 3 = 17 down to 3, and 6 + 3 = 9 down to 3.
    // Asking for the values takes nothing off.
    EXPECT_EQ(again.CompareValues(0),
              (std::array<int, 4>{kMailDefence + kRingsGuard, kRingsGuard, kMailWard + kRingsGuard, kRingsGuard}));
}

TEST_F(Equipment, TheDetailPaneDescribesTheEntryUnderTheCursorWithIconsOnTheRows) {
    GameMain::Progress().AddMember(0);
    Strip(0);
    GameMain::Character(0).Equip(0) = kShortSword;
    ASSERT_TRUE(MenuData::AddItem(kChainMail, 1));
    const WeaponData* sword = MasterData::FindRow72(kShortSword);
    ASSERT_NE(sword, nullptr);

    OpenAndWait(kMemberChoice);
    PressKey("Return");
    WaitFor(kSlots);
    const MenuScreen& slots = *Manager().GetCurrentScreen();
    const auto caption = slots.FindChild<UiLabel>("msg_system_none_DetailCaption");
    const auto value = slots.FindChild<UiLabel>("msg_system_none_DetailValue_right");
    ASSERT_TRUE(caption && value);
    EXPECT_EQ(caption->GetText(), MessageTable::GetText(MessageCategory::System, 455));
    // The cursor opens on the first slot, where the sword was put, so the pane already describes
    // it without a key press.
    EXPECT_EQ(value->GetText(), std::to_string(sword->_power));
    // The pane's further pairs are made on opening; a weapon's weight stands in the second, beside the power.
    ASSERT_NE(slots.FindChildWidget("msg_system_none_DetailValue2_right"), nullptr);
    EXPECT_FALSE(slots.FindChildWidget("msg_system_none_DetailCaption2")->IsVisible());
    EXPECT_TRUE(slots.FindChildWidget("msg_system_none_DetailCaption3")->IsVisible());
    EXPECT_EQ(slots.FindChild<UiLabel>("msg_system_none_DetailValue3_right")->GetText(),
              std::to_string(sword->_secondValue));
    // The same height as the first caption puts the third pair on the first pair's line.
    EXPECT_EQ(slots.FindChildWidget("msg_system_none_DetailCaption3")->GetLocalPosition().y,
              caption->GetLocalPosition().y);
    // Widget names count from 1 and slots from 0, so SlotIcon1 belongs to slot 0, which holds the
    // sword.
    EXPECT_TRUE(slots.FindChildWidget("pic_none_SlotIcon1")->IsVisible());
    EXPECT_FALSE(slots.FindChildWidget("pic_none_SlotIcon2")->IsVisible()) << "an empty slot has no icon";
    EXPECT_FALSE(slots.FindChildWidget("pic_new_mark_1")->IsVisible());

    // An empty slot leaves the pane blank; the list below a worn slot describes the piece under its cursor.
    PressKey("Right");
    EXPECT_FALSE(caption->IsVisible());
    PressKey("Return");
    WaitFor(kList);
    const MenuScreen& list = *Manager().GetCurrentScreen();
    EXPECT_FALSE(list.FindChildWidget("pic_none_Icon1")->IsVisible()) << "the empty entry has no icon";
    EXPECT_TRUE(list.FindChildWidget("pic_none_Icon2")->IsVisible());
    PressKey("Down");
    // The caption changes with the kind of piece: message 455 stood over the sword's power, 456
    // stands over the mail's first value.
    EXPECT_EQ(list.FindChild<UiLabel>("msg_system_none_DetailCaption")->GetText(),
              MessageTable::GetText(MessageCategory::System, 456));
    EXPECT_EQ(list.FindChild<UiLabel>("msg_system_none_DetailValue_right")->GetText(),
              std::to_string(MenuData::GetItemRecordValues(kChainMail)[0]));
}

TEST_F(Equipment, TheFourthMemberWearsAMarkOnTheFirstSlotOnly) {
    GameMain::Progress().AddMember(4);
    Strip(4);
    OpenAndWait(kMemberChoice);
    PressKey("Return");
    WaitFor(kSlots);
    const MenuScreen& slots = *Manager().GetCurrentScreen();
    // Member 4 is a character id, not a place in the party: added alone, that character stands at
    // place 0, and Return on the member choice opens those slots.
    ASSERT_EQ(MenuManager::GetPartyMemberId(0), 4);
    EXPECT_TRUE(slots.FindChildWidget("pic_new_mark_1")->IsVisible());
    // The slot was stripped, and for member 0 an empty slot shows no icon; this slot is the
    // exception.
    EXPECT_TRUE(slots.FindChildWidget("pic_none_SlotIcon1")->IsVisible()) << "its own icon, even when empty";
    for (int slot = 2; slot <= 8; ++slot) {
        EXPECT_FALSE(slots.FindChildWidget("pic_new_mark_" + std::to_string(slot))->IsVisible()) << slot;
    }
    EXPECT_TRUE(slots.FindChildWidget(MenuScreen::kMemberPortrait)->IsVisible());
}

TEST_F(Equipment, TheSlotsCursorKeepsToTwoColumnsOfFourAndWrapsWithinThem) {
    GameMain::Progress().AddMember(0);
    OpenAndWait(kMemberChoice);
    PressKey("Return");
    WaitFor(kSlots);
    const auto& slots = dynamic_cast<const EquipSlotsScreen&>(*Manager().GetCurrentScreen());
    // Each step starts where the one before it ended, so the order of the list matters.
    struct Step {
        std::string_view key;
        int slot;
    };
    // The hands stand in the first column, what is worn in the second.
    for (const Step step : {Step{"Right", 4}, Step{"Down", 5}, Step{"Left", 1}, Step{"Up", 0}, Step{"Up", 3},
                            Step{"Down", 0}, Step{"Left", 4}, Step{"Up", 7}, Step{"Down", 4}, Step{"Right", 0}}) {
        PressKey(step.key);
        EXPECT_EQ(slots.GetSlot(), step.slot) << step.key;
    }
}

TEST_F(Equipment, TheEntryListWrapsRoundItsPagesAndNamesThePageApartFromTheirCount) {
    GameMain::Progress().AddMember(0);
    Strip(0);
    // Six ids in a row from the short sword. At least four of them must be offered for the slot,
    // or the list fits on one page and the check below stops the test.
    for (int weapon = kShortSword; weapon < kShortSword + 6; ++weapon) {
        ASSERT_TRUE(MenuData::AddItem(weapon, 1));
    }
    MemberSlotListScreen& list = OpenList(0);
    const int count = static_cast<int>(list.GetEntries().size());
    ASSERT_GT(count, 4);
    // Pages hold four entries and count from 0, while the label counts from 1. Seven entries give
    // (7 - 1) / 4 = 1, shown as page 2 of 2.
    const int lastPage = (count - 1) / 4;
    const auto text = [&list](std::string_view name) { return list.FindChild<UiLabel>(name)->GetText(); };
    EXPECT_EQ(text("msg_system_none_Page_center"), "1");
    EXPECT_EQ(text("msg_system_none_PageCount_center"), std::to_string(lastPage + 1));
    // The seal beside the slot's own entry, which heads the first page, shows on that page alone.
    const auto seal = list.FindChild<UiSprite>("pic_none_FirstPage");
    ASSERT_NE(seal, nullptr);
    ASSERT_TRUE(seal->GetTexture());
    EXPECT_TRUE(seal->IsVisible());
    PressKey("Up");  // From the first entry round to the last.
    // The selection is an index into the whole list, not a row of the page.
    EXPECT_EQ(list.GetSelected(), count - 1);
    EXPECT_EQ(list.GetPage(), lastPage);
    EXPECT_EQ(text("msg_system_none_Page_center"), std::to_string(lastPage + 1));
    EXPECT_FALSE(seal->IsVisible());
    PressKey("Down");  // And on from the last to the first.
    EXPECT_EQ(list.GetSelected(), 0);
    EXPECT_EQ(list.GetPage(), 0);
    EXPECT_TRUE(seal->IsVisible());
    PressKey("Left");  // A page back from the first is the last page.
    EXPECT_EQ(list.GetPage(), lastPage);
}

TEST_F(Equipment, TheFourthMembersMarkedSlotNeitherStartsNorTakesPartInASwap) {
    GameMain::Progress().AddMember(4);
    Strip(4);
    GameMain::Character(4).Equip(0) = kShortSword;
    GameMain::Character(4).Equip(1) = kRoadSword;
    OpenAndWait(kMemberChoice);
    PressKey("Return");
    WaitFor(kSlots);

    // The swap key on the marked slot is refused, so the next one on the second slot starts a swap there. Up passes
    // over the marked slot to the last of the hands, and the swap key ends it: only those two trade.
    PressKey("V");
    PressKey("Down");
    PressKey("V");
    // Up from slot 1 would reach slot 0; passing over it wraps to slot 3. Slots 1 and 3 then
    // trade, which leaves slot 1 empty.
    PressKey("Up");
    PressKey("V");
    const CharacterRecord& member = GameMain::Character(4);
    EXPECT_EQ(member.Equip(0), kShortSword);
    EXPECT_EQ(member.Equip(1), kNoItem);
    EXPECT_EQ(member.Equip(3), kRoadSword);
    EXPECT_EQ(Manager().GetTopScreenId(), kSlots);
}

TEST_F(Equipment, AFullBagWarnsAndTakesOnlyAnEntryHeldOnceInPlaceOfOneItHasNoCopyOf) {
    GameMain::Progress().AddMember(0);
    Strip(0);
    GameMain::Character(0).Equip(0) = kShortSword;
    // Both copies share one place in the bag, and that is what the refusal below depends on.
    ASSERT_TRUE(MenuData::AddItem(kRoadSword, 2));
    // The limit is the number of places in use, not of items. Each filler has a new id, so it
    // takes a place of its own and does not join an earlier one.
    for (int item = 224; MenuData::CountActiveEntries() < ProgressRecord::kBagSize; ++item) {
        ASSERT_TRUE(MenuData::AddItem(item, 1));
    }
    const std::map<int, int> before = Holdings(0);
    MemberSlotListScreen& list = OpenList(0);
    EXPECT_TRUE(list.IsBagFull());
    EXPECT_FALSE(list.Confirm(0));  // the sword would have nowhere to go
    std::size_t roadSword = 0;
    while (list.GetEntries()[roadSword].itemId != kRoadSword) {
        ++roadSword;
    }
    // Putting one on lowers the count from 2 to 1 and the place stays taken, so the short sword
    // coming off still has none.
    EXPECT_FALSE(list.Confirm(static_cast<int>(roadSword)));  // held twice, so no place comes free
    EXPECT_EQ(GameMain::Character(0).Equip(0), kShortSword);
    EXPECT_EQ(Holdings(0), before);
}

TEST_F(Equipment, APieceTakenOffGoesIntoThePlaceThatTheChosenPieceFrees) {
    constexpr int kFirstItem = 224;
    struct Case {
        const char* bag;
        int itemsBefore;  ///< Other items in the bag before the road sword.
        int itemsAfter;   ///< And after it; the bag is full when both add up to all its places but one.
    };
    for (const Case& c : {Case{"roomy", 1, 1}, Case{"full", 1, ProgressRecord::kBagSize - 2}}) {
        SCOPED_TRACE(c.bag);
        // The second case needs an empty bag again, not what the first one left.
        BootWithAnEmptyBag();
        GameMain::Progress().AddMember(0);
        Strip(0);
        GameMain::Character(0).Equip(0) = kShortSword;
        // The id runs on through both loops, so no two fillers share a place.
        int item = kFirstItem;
        for (int n = 0; n < c.itemsBefore; ++n) {
            ASSERT_TRUE(MenuData::AddItem(item++, 1));
        }
        // The bag fills from the front, so the number of places in use is also the index of the
        // next one. With one item before it, the road sword goes to place 1.
        const int freed = MenuData::CountActiveEntries();
        ASSERT_TRUE(MenuData::AddItem(kRoadSword, 1));
        for (int n = 0; n < c.itemsAfter; ++n) {
            ASSERT_TRUE(MenuData::AddItem(item++, 1));
        }
        const int used = MenuData::CountActiveEntries();
        MemberSlotListScreen& list = OpenList(0);
        std::size_t roadSword = 0;
        while (list.GetEntries()[roadSword].itemId != kRoadSword) {
            ++roadSword;
        }
        ASSERT_TRUE(list.Confirm(static_cast<int>(roadSword)));
        const ProgressRecord& progress = GameMain::Progress();
        EXPECT_EQ(GameMain::Character(0).Equip(0), kRoadSword);
        EXPECT_EQ(progress._bagItems[static_cast<std::size_t>(freed)], kShortSword);
        EXPECT_EQ(progress._bagCounts[static_cast<std::size_t>(freed)], 1);
        // The neighbour stays where it was: with 224 in place 0 and the road sword in place 1, the
        // first item added afterwards, 225, is still in place 2.
        EXPECT_EQ(progress._bagItems[static_cast<std::size_t>(freed) + 1], kFirstItem + c.itemsBefore);
        // One piece went out and one came in, so the number of places in use is unchanged, also
        // when the bag was full.
        EXPECT_EQ(MenuData::CountActiveEntries(), used);
        RunFrames(20);
    }
}

TEST_F(Equipment, TheTurningGlovesChangeTheWearerIntoTheSecondFormAndBack) {
    ProgressRecord& progress = GameMain::Progress();
    progress.AddMember(0);
    progress.AddMember(kFirstForm);
    Strip(kFirstForm);
    GameMain::Character(kFirstForm).Gauge1Max = 321;

    // The arguments are the member, the piece before and the piece after. An ordinary sword must
    // not change the form.
    ChangeFormForEntry(kFirstForm, kNoItem, kShortSword);
    EXPECT_EQ(MenuManager::GetPartyMemberId(1), kFirstForm);

    // The slot is written by hand first, as the call is told of the change and is not what equips
    // the piece here.
    GameMain::Character(kFirstForm).Equip(5) = kFormChangeItem;
    ChangeFormForEntry(kFirstForm, kNoItem, kFormChangeItem);
    EXPECT_EQ(MenuManager::GetPartyMemberId(1), kSecondForm);
    // The second form takes over the first one's place in the formation; it does not stand there
    // beside it.
    EXPECT_EQ(std::ranges::count(progress._formationSlots, kSecondForm), 1);
    EXPECT_EQ(std::ranges::count(progress._formationSlots, kFirstForm), 0);
    EXPECT_EQ(GameMain::Character(kSecondForm).Gauge1Max, 321);
    EXPECT_TRUE(progress._swapped16and41);

    GameMain::Character(kSecondForm).Equip(5) = kNoItem;
    // A value other than 321 shows that the way back copies from the second form too, and does not
    // just bring the first form's old record back.
    GameMain::Character(kSecondForm).Gauge1Max = 400;
    ChangeFormForEntry(kSecondForm, kFormChangeItem, kNoItem);
    EXPECT_EQ(MenuManager::GetPartyMemberId(1), kFirstForm);
    EXPECT_EQ(GameMain::Character(kFirstForm).Gauge1Max, 400);
    EXPECT_FALSE(progress._swapped16and41);
}

TEST_F(Equipment, TheMemberChoiceShowsWhatTheWornPiecesAddAndTheFirstTwoSchoolsBegun) {
    GameMain::Progress().AddMember(0);
    Strip(0);
    CharacterRecord& hero = GameMain::Character(0);
    hero.Equip(5) = 182;  // a circlet: magic + 1
    hero.Equip(6) = 195;  // boots: speed + 2
    CharacterRecord::SetLevelsB(0, GameMain::Characters(), {0, 3, 0, 5, 7, 0});
    OpenAndWait(kMemberChoice);
    const MenuScreen& screen = *MenuManager::GetInstance().GetCurrentScreen();
    const auto text = [&screen](const std::string& name) {
        const auto label = screen.FindChild<UiLabel>(name);
        // A missing label reads as (none), so the check for a blank bonus below cannot pass
        // because the widget is absent.
        return label ? label->GetText() : std::string("(none)");
    };
    const auto shown = [&screen](const std::string& name) {
        const auto widget = screen.FindChildWidget(name);
        return widget && widget->IsVisible();
    };
    EXPECT_EQ(text("msg_system_none_Bonus3_right"), "2");
    EXPECT_EQ(text("msg_system_none_Bonus5_right"), "1");
    EXPECT_EQ(text("msg_system_none_Bonus1_right"), "");
    EXPECT_TRUE(shown("msg_system_1614_BonusMark3"));
    EXPECT_FALSE(shown("msg_system_1614_BonusMark1"));
    // Fire at 3 and water at 5; the sun's 7 finds no row left.
    EXPECT_EQ(text("msg_system_none_Level6_right"), "3");
    EXPECT_EQ(text("msg_system_none_Level7_right"), "5");
    EXPECT_TRUE(shown("pic_none_LevelIcon7"));

    CharacterRecord::SetLevelsB(0, GameMain::Characters(), {});
    PressKey("Escape");
    RunFrames(20);
    // The screen is opened afresh so that it is built from the cleared levels, and it is fetched
    // again because the earlier reference belongs to the closed one.
    OpenAndWait(kMemberChoice);
    const MenuScreen& again = *MenuManager::GetInstance().GetCurrentScreen();
    EXPECT_FALSE(again.FindChildWidget("msg_system_none_Level6_right")->IsVisible());
    EXPECT_FALSE(again.FindChildWidget("pic_none_LevelIcon7")->IsVisible());
}

TEST_F(Equipment, TheStatusScreenShowsWhatTheWornPiecesAddBesideTheStatsAndNothingForZero) {
    GameMain::Progress().AddMember(0);
    GameMain::Progress().AddMember(1);
    Strip(0);
    Strip(1);
    GameMain::Character(0).Equip(6) = 195;  // boots: speed + 2
    const MenuScreen& status = OpenTheStatus();
    EXPECT_EQ(status.FindChild<UiLabel>("msg_system_none_Bonus3_right")->GetText(), "2");
    EXPECT_TRUE(status.FindChildWidget("msg_system_1614_BonusMark3")->IsVisible());
    EXPECT_EQ(status.FindChild<UiLabel>("msg_system_none_Bonus1_right")->GetText(), "");
    EXPECT_FALSE(status.FindChildWidget("msg_system_1614_BonusMark1")->IsVisible());
    // The next member wears nothing.
    PressKey("Right");
    // The same screen now shows another member, so the 2 from the member before must be cleared.
    EXPECT_EQ(status.FindChild<UiLabel>("msg_system_none_Bonus3_right")->GetText(), "");
    EXPECT_FALSE(status.FindChildWidget("msg_system_1614_BonusMark3")->IsVisible());
    EXPECT_TRUE(status.FindChildWidget(MenuScreen::kMemberPortrait)->IsVisible());
}

TEST_F(Equipment, TheStatusScreenCallsTheLeaderByTheNameThePlayerGaveWhoeverTheHeroIs) {
    // Corin leads, as when the player picks him for the hero and names him; Wren follows under her own name.
    GameMain::Progress()._members.fill(kNoCharacter);
    GameMain::Progress().AddMember(1);
    GameMain::Progress().AddMember(0);
    GameMain::Progress()._heroName = "Tamsin";
    // The second name is compared as English text, so the language is fixed before the screen
    // opens.
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    const MenuScreen& status = OpenTheStatus();
    EXPECT_EQ(status.FindChild<UiLabel>("msg_character_none_Name")->GetText(), "Tamsin");
    PressKey("Right");
    EXPECT_EQ(status.FindChild<UiLabel>("msg_character_none_Name")->GetText(), "Wren");
}

TEST_F(Equipment, AFigureTheCursorLeavesWalksOnTheSpotAgainFacingDown) {
    for (const int member : {0, 1}) {
        GameMain::Progress().AddMember(member);
    }
    OpenAndWait(kMemberChoice);
    const auto& screen = dynamic_cast<const MemberSelectScreen&>(*Manager().GetCurrentScreen());
    const auto figure = [&screen](int row) {
        return screen.FindChild<UiIconWidget>("icon_none_" + std::to_string(row + 1));
    };
    ASSERT_TRUE(figure(0) && figure(1));
    // The spin needs some frames before it has set a pose; without one there would be nothing to
    // clear later.
    RunFrames(20);
    ASSERT_TRUE(figure(0)->GetSprite()->_poseOverride) << "the chosen figure spins through fixed poses";
    // The cursor goes from row 0 to 1, back to 0 and to 1 again, so the first figure is left
    // twice, each time after frames in which a spin can run.
    for (const std::string_view key : {"Down", "Up", "Down"}) {
        PressKey(key);
        RunFrames(20);
    }
    EXPECT_FALSE(figure(0)->IsAnimating());
    EXPECT_FALSE(figure(0)->GetSprite()->_poseOverride) << "no pose of the spin stays on it";
    EXPECT_EQ(figure(0)->GetSprite()->_facing, Facing::kDown);
    EXPECT_TRUE(figure(1)->GetSprite()->_poseOverride);
}

TEST_F(Equipment, TheChosenMembersFigureMovesInItsRowAndATouchReachesTheRowFromItsFigure) {
    for (const int member : {0, 1, 2}) {
        GameMain::Progress().AddMember(member);
    }
    OpenAndWait(kMemberChoice);
    const auto& screen = dynamic_cast<const MemberSelectScreen&>(*Manager().GetCurrentScreen());
    const auto figure = [&screen](int row) {
        return screen.FindChild<UiIconWidget>("icon_none_" + std::to_string(row + 1));
    };
    ASSERT_TRUE(figure(0) && figure(1) && figure(2));
    EXPECT_TRUE(figure(0)->IsAnimating());
    EXPECT_FALSE(figure(1)->IsAnimating());
    // Row2 is the second row, counted from 1, and so shows the current value of member 1.
    EXPECT_EQ(screen.FindChild<UiLabel>("val_hp_0_Row2_right")->GetText(),
              std::to_string(GameMain::Character(1).Gauge1Current));

    PressKey("Down");
    EXPECT_EQ(screen.GetMemberSlot(), 1);
    EXPECT_FALSE(figure(0)->IsAnimating());
    EXPECT_TRUE(figure(1)->IsAnimating());

    // The third row's name stands at (189, 241) on the screen and its figure at (84, 255); the name's area reaches
    // down over the values and left over the whole figure, so a touch on the figure's far side moves the cursor
    // there, and a second one chooses.
    const auto tap = [this](int x, int y) {
        engine::InjectedInput::BeginTouch(x, y);
        RunFrames(1);
        engine::InjectedInput::EndTouch(x, y);
        RunFrames(2);
    };
    // This is 18 to the left of the figure's own position, at the same height.
    tap(66, 255);
    EXPECT_EQ(screen.GetMemberSlot(), 2);
    EXPECT_TRUE(figure(2)->IsAnimating());
    // The row is already under the cursor, so this touch acts like Return and opens the slots.
    tap(66, 255);
    WaitFor(kSlots);
}

}  // namespace
}  // namespace ember
