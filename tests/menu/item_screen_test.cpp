/*
 * Plays through the item screen with real key presses and checks the bag, the members' values, the
 * screen's mode and the labels after each step. The fixture starts with an empty bag and two
 * members; a test fills the bag with Give, opens it with OpenTheBag and compares the result with
 * Bag or Holdings. In most tests one Return picks an entry and a second uses it on a member or on
 * the whole party, while V asks whether to store it. Two smaller groups at the end cover the bands
 * of item ids and the marker beside a member's points.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/party/party_screens.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "support/menu_screen_test.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr auto kItems = static_cast<ScreenId>(27);
// These are item ids. The messages with their names and descriptions are numbered one higher, so
// the tower key, 242, is named by message 243.
constexpr int kSalve = 0;
constexpr int kStrongSalve = 1;
constexpr int kRoyalSalve = 2;
constexpr int kShortSword = 8;
constexpr int kRoadSword = 9;
constexpr int kOatCake = 224;     // Restores 30 of the arts' points of one member.
constexpr int kTrailBread = 227;  // Restores 20 of them to everybody.
constexpr int kTowerKey = 242;    // Does nothing when used.

constexpr int kMintTea = 229;  // Mends Health.

/// A label's text as one line: its breaks become spaces.
std::string OneLine(std::string text) {
    // Where a label breaks depends on its width, so the tests compare the words and leave the
    // breaks aside.
    std::ranges::replace(text, '\n', ' ');
    return text;
}

class ItemUse : public test::MenuScreenTest {
protected:
    // Both members start with 0 of 100 points, so a cake's 30 or a loaf's 20 fits in full and
    // shows up as exactly that number.
    void SetUp() override {
        BootWithAnEmptyBag();
        ProgressRecord& progress = GameMain::Progress();
        for (const int member : {0, 1}) {
            progress.AddMember(member);
            CharacterRecord& record = GameMain::Character(member);
            record.Gauge3Max = 100;
            record.Gauge3Current = 0;
        }
    }

    // The order of the entries matters, as the tests find them again by moving the cursor. A
    // failed add leaves this method at once, without the entries after it.
    void Give(std::initializer_list<std::pair<int, int>> entries) {
        for (const auto& [id, count] : entries) {
            ASSERT_TRUE(MenuData::AddItem(id, count));
        }
    }

    // The cast to a reference throws if another screen is on top, so a test can't go on with the
    // wrong one.
    ItemScreen& OpenTheBag() {
        EXPECT_TRUE(Open(kItems));
        return dynamic_cast<ItemScreen&>(*Manager().GetCurrentScreen());
    }

    // Lists item and count in bag order and stops at the first slot without a count. It relies on
    // the bag being packed from the front: a stack behind a gap would not be listed.
    static std::vector<std::pair<int, int>> Bag() {
        const ProgressRecord& progress = GameMain::Progress();
        std::vector<std::pair<int, int>> bag;
        for (int slot = 0; slot < ProgressRecord::kBagSize && progress._bagCounts[slot] > 0; ++slot) {
            bag.emplace_back(progress._bagItems[slot], progress._bagCounts[slot]);
        }
        return bag;
    }

    /// How many of each item the bag and the first two members hold together.
    static std::map<int, int> Holdings() {
        std::map<int, int> held;
        for (const auto& [id, count] : Bag()) {
            held[id] += count;
        }
        for (const int member : {0, 1}) {
            for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
                // An empty slot gives a negative id. Zero must count as held, since it is the id
                // of a real item, the salve.
                if (const int id = GameMain::Character(member).Equip(slot); id >= 0) {
                    ++held[id];
                }
            }
        }
        return held;
    }
};

TEST_F(ItemUse, TheOnlyItemOnThePageTakesEffectAndTheListGoesBackAPage) {
    // A page holds four entries, so the fifth, the oat cake, stands alone on the second page.
    Give({{kSalve, 1}, {kStrongSalve, 1}, {kRoyalSalve, 1}, {kTowerKey, 1}, {kOatCake, 1}});
    ItemScreen& screen = OpenTheBag();
    PressKey("Up");  // From the first entry round to the last, alone on the second page.
    ASSERT_EQ(screen.GetPage(), 1);
    PressKey("Return");
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::Member);
    PressKey("Down");  // The second member.
    PressKey("Return");
    EXPECT_EQ(GameMain::Character(1).Gauge3Current, 30);
    EXPECT_EQ(GameMain::Character(0).Gauge3Current, 0);
    EXPECT_EQ(Bag(),
              (std::vector<std::pair<int, int>>{{kSalve, 1}, {kStrongSalve, 1}, {kRoyalSalve, 1}, {kTowerKey, 1}}));
    // The stack is used up, so there is nothing left to hand out and the choice of a member
    // closes. The cursor moves to the new last entry, index 3 on the first page.
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::List);
    EXPECT_EQ(screen.GetPage(), 0);
    EXPECT_EQ(screen.GetSelectedIndex(), 3);
}

/// A use that changes nothing says why: an item that only the story uses cannot be used here, and a member with
/// nothing to mend has no need of it.
TEST_F(ItemUse, AnItemWithoutEffectIsKeptAndAStackThatRemainsStaysInTheMemberChoice) {
    Give({{kTowerKey, 1}, {kOatCake, 2}});
    // The sentences expected below are English, so the language is set before the screen is
    // opened.
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    ItemScreen& screen = OpenTheBag();
    // The same label carries both the store question and the notices, although its name mentions
    // the question's message alone.
    const auto line = screen.GetRoot()->FindChild<UiLabel>("msg_system_1530_Prompt_center");
    ASSERT_NE(line, nullptr);
    const std::string name = MenuData::GetCharacterName(0);
    // The first Return picks the tower key, the second tries it on the first member. It has no
    // effect, so nothing leaves the bag.
    PressKey("Return");
    PressKey("Return");
    EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{kTowerKey, 1}, {kOatCake, 2}}));
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::Member);
    EXPECT_TRUE(line->IsVisible());
    EXPECT_EQ(OneLine(line->GetText()),
              "The " + MessageTable::GetText(MessageCategory::Item, kTowerKey + 1) + " cannot be used here.");
    // Escape goes from the members back to the list, where Down moves on to the oat cakes.
    PressKey("Escape");
    PressKey("Down");
    PressKey("Return");
    PressKey("Return");
    EXPECT_EQ(GameMain::Character(0).Gauge3Current, 30);
    EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{kTowerKey, 1}, {kOatCake, 1}}));
    // One cake of two is left, so the screen stays with the members and another Return would use
    // the next.
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::Member);
    // A member whose points are full refuses the next one.
    GameMain::Character(0).Gauge3Current = 100;
    PressKey("Return");
    EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{kTowerKey, 1}, {kOatCake, 1}}));
    EXPECT_EQ(OneLine(line->GetText()),
              name + " has no need of the " + MessageTable::GetText(MessageCategory::Item, kOatCake + 1) + " now.");
}

TEST_F(ItemUse, AnEmptyBagSaysSo) {
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    ItemScreen& screen = OpenTheBag();
    const auto first = screen.GetRoot()->FindChild<UiLabel>("msg_system_none_Name1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsVisible());
    // The first row's name label is borrowed for the message, so it must be visible although no
    // entry stands there.
    EXPECT_EQ(first->GetText(), MessageTable::GetText(MessageCategory::System, 1531));
    PressKey("Return");
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::List) << "and there is nothing to use";
}

TEST_F(ItemUse, AnItemForEverybodyReachesTheWholeParty) {
    Give({{kTrailBread, 2}});
    ItemScreen& screen = OpenTheBag();
    PressKey("Return");
    // The item decides the mode: one that serves everybody skips the choice of a single member.
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::WholeParty);
    const auto memberName = screen.FindChild<UiLabel>("msg_character_none_MemberInfo");
    ASSERT_NE(memberName, nullptr);
    EXPECT_FALSE(memberName->IsVisible()) << "nobody is chosen, so no member's values are shown";
    EXPECT_TRUE(screen.FindChild<UiLabel>("msg_system_none_Member2")->IsVisible());
    PressKey("Down");  // Nobody can be chosen.
    PressKey("Return");
    EXPECT_EQ(GameMain::Character(0).Gauge3Current, 20);
    EXPECT_EQ(GameMain::Character(1).Gauge3Current, 20);
    // One loaf feeds both members, so the count falls by one and not by one a head.
    EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{kTrailBread, 1}}));
    // The store question, which can lose what does not fit, opens on no, and no goes back to the whole party.
    PressKey("V");
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::StorePrompt);
    PressKey("Return");
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::WholeParty);
    EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{kTrailBread, 1}}));
    PressKey("Escape");
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::List);
}

/// Each row shows its item's icon, and the names of what the menu can use stand in blue. The rows past the list are
/// hidden and answer no touch: a finger lifted where the third row would stand leaves the cursor on the first.
TEST_F(ItemUse, TheRowsShowIconsAndBlueForWhatTheMenuCanUseAndAFingerLiftedBelowTheLastEntryKeepsTheCursor) {
    Give({{kSalve, 1}, {kOatCake, 1}});
    ItemScreen& screen = OpenTheBag();
    // Two labels that are never shown take their colours by index, which gives the real colour
    // values to compare with the rows.
    UiLabel blue("", "");
    blue.SetColorByIndex(LabelColor::Blue);
    UiLabel black("", "");
    black.SetColorByIndex(LabelColor::Black);
    const auto name = [&screen](int row) {
        return screen.FindChild<UiLabel>(fmt::format("msg_system_none_Name{}", row));
    };
    const auto icon = [&screen](int row) { return screen.FindChild<UiSprite>(fmt::format("pic_none_Icon{}", row)); };
    EXPECT_EQ(name(1)->GetColor(), black.GetColor()) << "a salve serves in battle only";
    EXPECT_EQ(name(2)->GetColor(), blue.GetColor()) << "an oat cake is eaten from the menu";
    // The page has four rows and the bag two entries, so rows 1 and 2 show an icon while 3 and 4
    // exist but stay hidden.
    for (const int row : {1, 2, 3, 4}) {
        ASSERT_NE(icon(row), nullptr) << "row " << row;
        EXPECT_EQ(icon(row)->IsVisible(), row <= 2) << "row " << row;
    }

    // The cursor must be on the first row before the touch, or finding it there afterwards would
    // prove nothing.
    ASSERT_EQ(Manager().GetSlotPanel().GetTarget(0)->GetName(), "msg_system_none_Name1");
    // The third row's name would stand at (260, 250) on the screen. The finger rests there a while, so that its
    // lifting is no tap, which would decide.
    engine::InjectedInput::BeginTouch(260, 250);
    RunFrames(10);
    engine::InjectedInput::EndTouch(260, 250);
    RunFrames(2);
    EXPECT_EQ(screen.GetSelectedIndex(), 0);
    // The index alone isn't enough: the slot must still be active, aim at the first name and show
    // its marker.
    EXPECT_TRUE(Manager().GetSlotPanel().IsSlotActive(0));
    EXPECT_EQ(Manager().GetSlotPanel().GetTarget(0)->GetName(), "msg_system_none_Name1");
    EXPECT_TRUE(Manager().GetSlotPanel().GetMarker(0)->IsVisible()) << "the cursor stays in sight";
}

/// A key that moves nothing sounds nothing: up and down in a bag of one entry, and the store key, which only opens
/// the question.
TEST_F(ItemUse, UpAndDownInABagOfOneEntryAndTheStoreKeyPlayNoCursorSound) {
    Give({{kOatCake, 1}});
    ItemScreen& screen = OpenTheBag();
    const std::string cursorSound = SoundNames::SeFullName(AudioManager::MakeSoundName(1, 17));
    // Presses a key and tells whether the cursor sound began meanwhile. The check runs inside
    // PressKey, and a start once seen is kept, so a later look that finds nothing doesn't erase
    // it.
    const auto heard = [this, &cursorSound](std::string_view key) {
        bool started = false;
        PressKey(key, [&started, &cursorSound] { started = started || AudioManager::WasSeStarted(cursorSound); });
        return started;
    };
    EXPECT_FALSE(heard("Down"));
    EXPECT_FALSE(heard("Up"));
    EXPECT_EQ(screen.GetSelectedIndex(), 0);
    // This is the counterproof: it shows that the sound's name is right and that the listening
    // works. Without it the silent cases would pass even if nothing could ever be heard.
    EXPECT_TRUE(heard("Return")) << "the choice of a member does sound";
    ASSERT_EQ(screen.GetMode(), ItemScreen::Mode::Member);
    EXPECT_FALSE(heard("V"));
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::StorePrompt);
}

TEST_F(ItemUse, TheDetailsBelowTheListGiveAWeaponsPowerFromFurtherLeftInEnglish) {
    // The sword comes first so that its details show on opening; one step down then changes the
    // same labels to the salve's.
    Give({{kShortSword, 1}, {kSalve, 1}});
    ItemScreen& screen = OpenTheBag();
    const auto caption = screen.FindChild<UiLabel>("msg_system_none_DetailCaption");
    const auto value = screen.FindChild<UiLabel>("msg_system_none_DetailValue_right");
    ASSERT_TRUE(caption && value);
    EXPECT_TRUE(caption->IsVisible());
    EXPECT_EQ(caption->GetText(), MessageTable::GetText(MessageCategory::System, 455));
    EXPECT_EQ(value->GetText(), std::to_string(MenuData::GetRecord72Value(kShortSword)));
    EXPECT_FLOAT_EQ(caption->GetLocalPosition().x, -249.86f);
    // The distance is taken while the sword is shown and compared again for the salve: caption and
    // value must move together, here by about 57 units to the right.
    const float gap = value->GetLocalPosition().x - caption->GetLocalPosition().x;
    PressKey("Down");  // A salve's description stands where the caption does, from the usual place.
    EXPECT_EQ(caption->GetText(), MessageTable::GetText(MessageCategory::ItemInfo, kSalve + 1));
    EXPECT_FLOAT_EQ(caption->GetLocalPosition().x, -192.88f);
    EXPECT_FLOAT_EQ(value->GetLocalPosition().x - caption->GetLocalPosition().x, gap);
    EXPECT_FALSE(screen.FindChildWidget("msg_system_none_DetailValue3_right")->IsVisible());
    // Two entries fit on one page.
    EXPECT_EQ(screen.FindChild<UiLabel>("msg_system_none_PageCount_center")->GetText(), "1");
}

TEST_F(ItemUse, NoToTheStoreQuestionBringsBackTheMemberWithoutTheDescriptionOverIt) {
    Give({{kOatCake, 2}});
    ItemScreen& screen = OpenTheBag();
    PressKey("Return");
    ASSERT_EQ(screen.GetMode(), ItemScreen::Mode::Member);
    PressKey("V");
    ASSERT_EQ(screen.GetMode(), ItemScreen::Mode::StorePrompt);
    // An oat cake's description takes the detail area's first place.
    const auto description = screen.GetRoot()->FindChild<UiLabel>("msg_system_none_DetailCaption");
    // The label is looked up once and kept, because the same one is shown for the question and
    // hidden again for the member.
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(description->IsVisible()) << "the question shows what would be stored";
    EXPECT_EQ(description->GetText(), MessageTable::GetText(MessageCategory::ItemInfo, kOatCake + 1));
    // Return without moving first takes the answer on which the question opens, and that leaves
    // both cakes in the bag.
    PressKey("Return");
    EXPECT_EQ(screen.GetMode(), ItemScreen::Mode::Member);
    EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{kOatCake, 2}})) << "the question opened on no";
    EXPECT_FALSE(description->IsVisible()) << "the member's values stand alone where the description was";
}

TEST_F(ItemUse, AThingPutIntoAMembersHandSaysSoUntilTheNextKey) {
    CharacterRecord& hero = GameMain::Character(0);
    // The hands are emptied first, so the sword finds a free slot whatever the hero carried at the
    // start.
    for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
        hero.Equip(slot) = kNoItem;
    }
    Give({{kShortSword, 2}});
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    ItemScreen& screen = OpenTheBag();
    PressKey("Return");
    PressKey("Return");
    const auto line = screen.GetRoot()->FindChild<UiLabel>("msg_system_1530_Prompt_center");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsVisible());
    // The name comes from the message table and not from a literal, so the check follows the
    // item's wording.
    const std::string expected = MenuData::GetCharacterName(0) + " now holds the " +
                                 MessageTable::GetText(MessageCategory::Item, kShortSword + 1) + ".";
    EXPECT_EQ(OneLine(line->GetText()), expected);
    PressKey("Down");
    EXPECT_FALSE(line->IsVisible()) << "the next key puts it away";
    // Opening the question after a notice shows that the shared label gets its own text back.
    PressKey("V");
    // The question is itself again, broken into the lines of its frame.
    EXPECT_EQ(OneLine(line->GetText()), MessageTable::GetText(MessageCategory::System, 1530));
}

TEST_F(ItemUse, EquipmentUsedOnAMemberGoesOnAndWhatComesOffReturnsToTheBag) {
    CharacterRecord& hero = GameMain::Character(0);
    for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
        hero.Equip(slot) = kNoItem;
    }
    Give({{kShortSword, 1}, {kRoadSword, 1}});
    // Counted after the slots are cleared and the swords given, so the total is one of each.
    // Putting a sword on moves it from the bag to a hand and must leave this total as it is.
    const std::map<int, int> before = Holdings();
    OpenTheBag();
    PressKey("Return");
    PressKey("Return");
    // Zero or above means that the hero has a slot for the second sword; without one the uses
    // below would test nothing.
    const int first = MenuData::FindEquipSlot(0, kRoadSword);
    ASSERT_GE(first, 0);
    EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{kRoadSword, 1}}));
    EXPECT_EQ(Holdings(), before);
    // Every further sword goes on while a slot takes one, and the bag never holds an empty entry.
    for (int use = 0; use < 3; ++use) {
        // Return twice picks the first entry and uses it on the first member. Whether a sword goes
        // on, changes places with another or is refused, the sum of bag and hands must stay the
        // same.
        PressKey("Return");
        PressKey("Return");
        EXPECT_EQ(Holdings(), before);
        for (const auto& [id, count] : Bag()) {
            EXPECT_GE(id, 0);
            EXPECT_GT(count, 0);
        }
    }
}

TEST_F(ItemUse, ANoticeStandsInAFrameUnderTheListAndEachOfItsLinesFitsItsLabel) {
    Give({{kMintTea, 2}});
    for (const int language : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        GameMain::SetLanguage(language);
        // The screen is opened again for each language, so the reference and the widgets are
        // fetched anew inside the loop.
        ItemScreen& screen = OpenTheBag();
        const auto line = screen.GetRoot()->FindChild<UiLabel>("msg_system_1530_Prompt_center");
        const auto frame = screen.GetRoot()->FindChild<UiSprite>("pic_detail_frame_3");
        const auto members = screen.GetRoot()->FindChild<UiSprite>("pic_detail_frame_2");
        ASSERT_NE(line, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(members, nullptr);
        EXPECT_FALSE(frame->IsVisible()) << "no notice, no frame";
        PressKey("Return");
        PressKey("Return");  // The hero's Health is whole: no need of the tea.
        ASSERT_TRUE(line->IsVisible()) << language;
        // Makes sure that the label really holds the notice about the tea, so that the sizes below
        // are measured on the right text.
        ASSERT_NE(OneLine(line->GetText()).find(MessageTable::GetText(MessageCategory::Item, kMintTea + 1)),
                  std::string::npos);
        EXPECT_TRUE(frame->IsVisible()) << language;
        EXPECT_LE(line->MeasureWidth(), line->GetWidth()) << line->GetText();
        const engine::Vec3 at = line->GetLocalPosition();
        const engine::Vec3 box = frame->GetLocalPosition();
        // Positions are centres, so the distance between them plus half the label may not pass
        // half the frame. With centres 10 apart, a label 200 wide needs a frame of at least 220.
        EXPECT_LE(std::abs(at.x - box.x) + line->GetWidth() / 2, frame->GetWidth() / 2) << "within its frame";
        EXPECT_LE(std::abs(at.y - box.y) + line->GetHeight() / 2, frame->GetHeight() / 2);
        // The frame's right edge is compared with the left edge of the members' panel; touching is
        // allowed.
        EXPECT_LE(box.x + frame->GetWidth() / 2, members->GetLocalPosition().x - members->GetWidth() / 2)
            << "clear of the members' panel";
        PressKey("Down");
        EXPECT_FALSE(frame->IsVisible()) << "the next key puts it away";
        // One Escape leaves the members for the list, the next leaves the screen, so the following
        // language starts from a fresh opening.
        PressKey("Escape");
        PressKey("Escape");
    }
}

TEST(MenuDataBands, EachIdFallsIntoTheBandOfItsTable) {
    // Both ends of each range are listed, with -1 and 256 just outside. The bands don't simply
    // rise with the id: 246 to 249 fall back into band 3 between two stretches of band 4, so
    // comparing with one lower limit per band would not do.
    const std::vector<std::pair<int, int>> cases{{-1, MenuData::kNoBand},
                                                 {0, 0},
                                                 {7, 0},
                                                 {8, 1},
                                                 {79, 1},
                                                 {80, 2},
                                                 {95, 2},
                                                 {96, 3},
                                                 {223, 3},
                                                 {224, 4},
                                                 {245, 4},
                                                 {246, 3},
                                                 {249, 3},
                                                 {250, 4},
                                                 {255, 4},
                                                 {256, MenuData::kNoBand}};
    for (const auto& [id, band] : cases) {
        EXPECT_EQ(MenuData::GetBand(id), band) << id;
    }
}

class SpecialisationMarker : public test::MenuScreenTest {};

TEST_F(SpecialisationMarker, StandsBesideTheKindOfPointsThatFarOutweighsTheOther) {
    BootIdle();
    GameMain::Progress().AddMember(0);
    GameMain::SetState(MainState::Menu);
    CharacterRecord& hero = GameMain::Character(0);
    // The maximum of each kind of points, whether the marker shows, and the caption beside which
    // it then stands. The row stays empty where no marker is expected, as it isn't looked up then.
    struct Case {
        int arts;
        int spells;
        bool shown;
        std::string_view row;
    };
    // One kind must reach ten times the other plus 45. With 5 spells that is 95, so 94 arts fall
    // just short; with no arts at all 45 spells are enough, and 10 against 10 is far from the 145
    // needed.
    const std::vector<Case> cases{
        {95, 5, true, "msg_system_162_Caption"},  // 95 >= 10 * 5 + 45.
        {94, 5, false, ""},
        {0, 45, true, "msg_system_163_Caption"},
        {10, 10, false, ""},
    };
    MenuManager& menus = MenuManager::GetInstance();
    for (const Case& c : cases) {
        // The maxima are set before the screen is requested, so that it comes up with the values
        // of this case.
        hero.Gauge3Max = c.arts;
        hero.Gauge4Max = c.spells;
        menus.RequestScreen(static_cast<ScreenId>(13), false);
        // From the second case on the same screen is already on top when it is requested, so its
        // number alone would not show that the request is done; the wait also asks for an idle
        // screen.
        ASSERT_TRUE(RunUntil([&menus] { return menus.GetIdleScreen() && menus.GetTopScreenId() == ScreenId(13); }));
        const MenuScreen& screen = *menus.GetCurrentScreen();
        const auto marker = screen.FindChildWidget("pic_marker_1");
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->IsVisible(), c.shown) << c.arts << " " << c.spells;
        if (c.shown) {
            // Equal heights tie the marker to its row: caption 162 for the arts, 163 for the
            // spells.
            EXPECT_EQ(marker->GetLocalPosition().y, screen.FindChildWidget(c.row)->GetLocalPosition().y);
        }
    }
}

}  // namespace
}  // namespace ember
