/*
 * Drives the skill screens by keys and clicks: setting and swapping the skills in a member's
 * slots, arranging and forgetting learned ones, and learning from a teacher. The slots are the
 * record's ListA and the learned skills its ListB; tests fill them through MenuData or directly,
 * open a screen by its number and compare the record and the widgets afterwards. The fixtures
 * build on one another: a party with an empty-handed hero, then helpers for the learned skills,
 * then a teacher with his own price tables. Language and the state to be shown are set before a
 * screen opens, and most yes or no questions here open on no, so Left comes before Return for a
 * yes.
 */
#include "menu/screens/skills/skill_screens.h"

#include <algorithm>
#include <string>

#include "core/game_main.h"
#include "core/option_data.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "data/shops/menu_catalog.h"
#include "engine/graphics/texture.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/party/party_screens.h"
#include "script/event/event_script_engine.h"
#include "support/menu_screen_test.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

// Sword techniques the party may know, and spells of three schools.
constexpr int kParry = 15;
constexpr int kCrossCut = 16;
constexpr int kFeint = 17;
constexpr int kWickTrim = 18;
constexpr int kWindSpell = 176;
// Fire's spells run without a gap from this number to kOtherFireSpell, 177 to 183. That is seven
// spells, one fewer than a member can learn, and several loops below count on it.
constexpr int kFireSpell = 177;
constexpr int kOtherFireSpell = 183;

// Two members, characters 0 and 1, of whom the first starts with neither slots nor learned skills
// filled. Most tests work on that first member only, through place 0.
class SkillScreens : public test::MenuScreenTest {
protected:
    // The members must be added before Hero() is used, since it looks up who stands first in the
    // party. -1 marks an empty place in both lists; filling them makes the counts in the tests
    // start from nothing.
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Title);
        GameMain::Progress().AddMember(0);
        GameMain::Progress().AddMember(1);
        Hero().ListA.fill(-1);
        Hero().ListB.fill(-1);
    }

    // Gives the live record of whoever stands first in the party, not a copy: a test writes
    // through it, and reads through it what a screen has changed.
    static CharacterRecord& Hero() { return GameMain::Character(MenuManager::GetPartyMemberId(0)); }

    /// The member selection for the skill slots, then the slot list for its first member.
    SkillSlotScreen* OpenSlots() {
        if (!Open(ScreenId{20})) {
            return nullptr;
        }
        // The pointer starts on the first member, so Return opens the slots of the hero.
        PressKey("Return");
        return Top<SkillSlotScreen>(ScreenId{22});
    }

    // A copy of all eight slots with their -1 entries, so that a comparison covers the order and
    // the empty places too. It does not follow later changes and is fetched again after each step.
    static std::vector<int> Slots() { return {Hero().ListA.begin(), Hero().ListA.end()}; }
};

/// The answers end in the Japanese No, the longest, to the right of their row; they must stand clear of the key
/// guide's hints along the bottom edge, whose page keys stand in the right corner.
void ExpectAnswersClearOfTheKeyGuide(const MenuScreen& screen) {
    // Counts the hints that were really compared. Without the check at the end, the test would
    // pass with no key guide on the screen at all.
    int hints = 0;
    for (const std::string_view name : {"msg_system_53_Yes", "msg_system_54_No"}) {
        const auto answer = screen.FindChild<UiLabel>(name);
        ASSERT_NE(answer, nullptr);
        const engine::Rect& box = answer->GetRect();
        // The text may end elsewhere than its label's box, so its right end is measured from the
        // left edge of the box.
        const float textRight = box.x + answer->MeasureWidth();
        for (int slot = 0; slot < MenuGridPanel::kSlotCount; ++slot) {
            const auto cell = MenuManager::GetInstance().GetGuidePanel().GetCell(slot);
            if (!cell) {
                continue;
            }
            for (const auto& child : cell->GetChildren()) {
                // Children that are not rectangles, or are not shown, cannot cover an answer and
                // are passed over.
                const auto* part = dynamic_cast<const UiRectWidget*>(child.get());
                if (!part || !part->IsVisible()) {
                    continue;
                }
                ++hints;
                const engine::Rect& hint = part->GetRect();
                // Two boxes are apart when one lies wholly to the left, right, above or below the
                // other; shared edges still count as apart. A text ending at 150 clears a hint
                // that starts at 150, but one that starts at 149 only if their heights do not
                // meet.
                const bool apart =
                    textRight <= hint.x || hint.MaxX() <= box.x || box.MaxY() <= hint.y || hint.MaxY() <= box.y;
                EXPECT_TRUE(apart) << name << " ends at " << textRight << " over a hint of slot " << slot << " from "
                                   << hint.x;
            }
        }
    }
    EXPECT_GT(hints, 0);
}

TEST_F(SkillScreens, TheSlotListsOwnQueriesKeepTheUsedSlotsFirst) {
    MenuData::AddToListAAt(0, kParry);
    MenuData::AddToListAAt(0, kCrossCut);
    MenuData::AddToListAAt(0, kFeint);
    EXPECT_EQ(MenuData::CountListAAt(0), 3);
    EXPECT_TRUE(MenuData::ListAContainsAt(0, kCrossCut));
    // From parry, cross cut, feint the swap of the first and third slot gives feint, cross cut,
    // parry. Removing the second then closes the gap, so that parry moves up and the -1 entries
    // stay at the end.
    MenuData::SwapListA(0, 0, 2);
    MenuData::RemoveFromListAAt(0, 1);
    EXPECT_EQ(Slots(), (std::vector<int>{kFeint, kParry, -1, -1, -1, -1, -1, -1}));

    // Past the party every query gives its default and every change does nothing.
    const int beyond = MenuManager::GetPartyCount();
    EXPECT_EQ(MenuData::GetMemberListValue(beyond, 0), MenuManager::kNoMember);
    // The slots are numbered 0 to 7, so 8 is the first index outside. The swap with 8 below has to
    // leave the list alone for the same reason.
    EXPECT_EQ(MenuData::GetMemberListValue(0, 8), MenuManager::kNoMember);
    MenuData::AddToListAAt(beyond, kWickTrim);
    MenuData::SwapListA(0, 0, 8);
    EXPECT_EQ(MenuData::CountListAAt(0), 2);
}

/// A member whose slots hold nothing is told so where the details would stand, in either language, and the words go
/// once a slot is filled.
TEST_F(SkillScreens, AMemberWithEmptySlotsIsToldSoUntilASlotIsFilled) {
    constexpr std::string_view kNoSkills = "msg_system_1617_NoSkills_center";
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language);
        GameMain::SetLanguage(language);
        auto* slots = OpenSlots();
        ASSERT_NE(slots, nullptr);
        const auto words = slots->FindChild<UiLabel>(kNoSkills);
        ASSERT_NE(words, nullptr);
        EXPECT_TRUE(words->IsVisible());
        EXPECT_EQ(words->GetText(),
                  language == LanguageSetting::kEnglish ? "No skills yet." : "わざは、まだありません。");
        // Either is accepted here: a screen without the detail label, or one where it is hidden.
        const auto detail = slots->FindChildWidget("msg_skillInfo_none_Detail");
        EXPECT_FALSE(detail && detail->IsVisible());
    }
    // The list is opened again after the slot is filled, so the words are looked up on the screen
    // as it stands then.
    MenuData::AddToListAAt(0, kParry);
    auto* slots = OpenSlots();
    ASSERT_NE(slots, nullptr);
    const auto words = slots->FindChildWidget(kNoSkills);
    ASSERT_NE(words, nullptr);
    EXPECT_FALSE(words->IsVisible());
}

TEST_F(SkillScreens, LearningASpellOfAnotherSchoolDrivesOutTheOldSchool) {
    ASSERT_TRUE(MenuData::AddSkillAt(0, kWindSpell));
    EXPECT_EQ(Hero().LevelB1, 1) << "the first spell of a school opens it";
    // Fire conflicts with the school of the wind spell, the only one the hero has learned. The 9
    // is the number of that school.
    EXPECT_EQ(MenuData::GetConflictingKindAt(0, kFireSpell), 9);
    // Learning fire removes the wind spell and sets its school's level back from 1 to 0. The
    // second fire spell then simply joins the first.
    ASSERT_TRUE(MenuData::AddSkillAt(0, kFireSpell));
    ASSERT_TRUE(MenuData::AddSkillAt(0, kOtherFireSpell));
    EXPECT_EQ(MenuData::GetSkillsAt(0), (std::vector<int>{kFireSpell, kOtherFireSpell}));
    EXPECT_EQ(Hero().LevelB1, 0);
    EXPECT_EQ(MenuData::IndexOfSkill(MenuManager::GetPartyMemberId(0), kWindSpell), -1);

    MenuData::RemoveSkillAt(0, kFireSpell);
    EXPECT_EQ(MenuData::GetSkillsAt(0), std::vector<int>{kOtherFireSpell});
    // kOtherFireSpell is already learned, so the six numbers from 177 to 182 complete the seven
    // spells of fire.
    for (int skill = kFireSpell; skill < kOtherFireSpell; ++skill) {
        MenuData::AddSkillAt(0, skill);
    }
    ASSERT_EQ(MenuData::CountSkillsAt(0), 7) << "the whole school of fire";
    // Written straight into the last of the eight places, so that the list is full without asking
    // AddSkillAt, whose answer to a full list is what the next line checks.
    Hero().ListB[7] = kFeint;
    EXPECT_FALSE(MenuData::AddSkillAt(0, kWickTrim)) << "eight skills fill the list";
    EXPECT_EQ(MenuData::CountSkillsAt(0), 8);
}

TEST_F(SkillScreens, ASwapKeepsTheCursorOnTheMarkedSlotAndBackUndoesAMark) {
    for (const int skill : {kParry, kCrossCut, kFeint}) {
        MenuData::AddToListAAt(0, skill);
    }
    SkillSlotScreen* slots = OpenSlots();
    ASSERT_NE(slots, nullptr);
    // The first Return only marks the slot under the cursor. The swap waits for a second Return on
    // another slot.
    PressKey("Return");
    EXPECT_TRUE(slots->IsSwapping());
    PressKey("Escape");
    EXPECT_FALSE(slots->IsSwapping());
    EXPECT_EQ(Slots()[0], kParry) << "back takes the mark away and swaps nothing";

    PressKey("Return");
    PressKey("Down");
    // The slots stand two to a row, so one press of Down goes from slot 0 to slot 2.
    EXPECT_EQ(slots->GetCursor(), 2);
    PressKey("Return");
    EXPECT_EQ(Slots(), (std::vector<int>{kFeint, kCrossCut, kParry, -1, -1, -1, -1, -1}));
    // The cursor jumps back from slot 2, where the swap was decided, to slot 0, where the mark
    // was.
    EXPECT_EQ(slots->GetCursor(), 0);
    EXPECT_FALSE(slots->IsSwapping());
}

/// The slots stand in two columns, read along each row, as the cursor keys step over them: Right reaches the second
/// skill beside the first, and Down the third below it, so every listed skill can be pointed at.
TEST_F(SkillScreens, TheCursorKeysStepToTheSlotThatStandsThatWayOnTheScreen) {
    // Four skills fill two rows of two, so that each direction has a used slot to go to.
    for (const int skill : {kParry, kCrossCut, kFeint, kWickTrim}) {
        MenuData::AddToListAAt(0, skill);
    }
    SkillSlotScreen* slots = OpenSlots();
    ASSERT_NE(slots, nullptr);
    // The labels count from 1 and the slots from 0: slot 0 is the label ending in Slot1.
    const auto rect = [slots](int slot) {
        const auto label = slots->FindChild<UiLabel>("msg_skill_none_Slot" + std::to_string(slot + 1));
        return label ? label->GetRect() : engine::Rect{};
    };
    struct Step {
        int from;
        const char* key;
        int to;
    };
    // The steps form one walk, 0, 1, 0, 2, 3, 1: each starts where the one before it ended. That
    // is why a wrong cursor stops the test at once instead of spoiling all later steps.
    for (const Step& step :
         {Step{0, "Right", 1}, Step{1, "Left", 0}, Step{0, "Down", 2}, Step{2, "Right", 3}, Step{3, "Up", 1}}) {
        ASSERT_EQ(slots->GetCursor(), step.from);
        PressKey(step.key);
        ASSERT_EQ(slots->GetCursor(), step.to) << step.key << " from slot " << step.from;
        const engine::Rect before = rect(step.from);
        const engine::Rect after = rect(step.to);
        const bool across = std::string_view(step.key) == "Right" || std::string_view(step.key) == "Left";
        if (across) {
            EXPECT_FLOAT_EQ(after.y, before.y) << "slot " << step.to << " stands beside slot " << step.from;
            // Compares two yes or no answers, so one line covers both keys: after Right the new
            // slot must be further right, and after Left it must not be.
            EXPECT_EQ(after.x > before.x, std::string_view(step.key) == "Right") << step.to;
        } else {
            EXPECT_FLOAT_EQ(after.x, before.x) << "slot " << step.to << " stands in the column of slot " << step.from;
            // The layout counts its heights upward.
            EXPECT_EQ(after.y < before.y, std::string_view(step.key) == "Down") << step.to;
        }
    }
}

TEST_F(SkillScreens, TheQuestionOfASlotChosenTwiceStandsClearOfTheKeyGuideInBothLanguages) {
    MenuData::AddToListAAt(0, kParry);
    // The key guide has to be on, since the check of the answers fails when it finds no hint to
    // compare with.
    GameMain::Options().SetFlag(OptionData::kKeyGuide);
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language);
        GameMain::SetLanguage(language);
        SkillSlotScreen* slots = OpenSlots();
        ASSERT_NE(slots, nullptr);
        // The first Return marks the slot, and the second on the same slot asks whether to empty
        // it.
        PressKey("Return");
        PressKey("Return");
        ASSERT_TRUE(slots->IsAsking());
        RunFrames(2);
        ExpectAnswersClearOfTheKeyGuide(*slots);
        // One Escape each for the question, the slot list and the member selection.
        PressKey("Escape");
        PressKey("Escape");
        PressKey("Escape");
        RunFrames(30);
    }
}

TEST_F(SkillScreens, ASlotChosenTwiceAsksAndOnlyYesEmptiesIt) {
    MenuData::AddToListAAt(0, kParry);
    MenuData::AddToListAAt(0, kCrossCut);
    SkillSlotScreen* slots = OpenSlots();
    ASSERT_NE(slots, nullptr);
    PressKey("Down");
    PressKey("Return");
    PressKey("Return");
    ASSERT_TRUE(slots->IsAsking());
    // The pointer has not been moved, so this Return answers no and both skills stay.
    PressKey("Return");
    EXPECT_FALSE(slots->IsAsking()) << "the question opens on no";
    EXPECT_EQ(MenuData::CountListAAt(0), 2);

    PressKey("Down");
    PressKey("Return");
    PressKey("Return");
    PressKey("Left");
    PressKey("Return");
    // The cursor stood on the first slot, so yes removed parry, and cross cut moved up from the
    // second slot into its place.
    EXPECT_EQ(Slots()[0], kCrossCut);
    EXPECT_EQ(MenuData::CountListAAt(0), 1);
    EXPECT_EQ(slots->GetCursor(), 0) << "the cursor stays on a slot that is still used";

    PressKey("Return");
    PressKey("Return");
    PressKey("Left");
    PressKey("Return");
    EXPECT_EQ(MenuData::CountListAAt(0), 0);
    EXPECT_TRUE(Manager().GetCommandPanel().GetButton(1)->IsVisible()) << "the button that sets skills stays";
    // Return would mark a slot if there were one in use. With all eight empty it must neither mark
    // nor ask.
    PressKey("Return");
    EXPECT_FALSE(slots->IsSwapping()) << "an empty list gives nothing to mark";
    PressKey("Escape");
    EXPECT_TRUE(Reach(ScreenId{20}));
}

TEST_F(SkillScreens, ASkillGoesIntoTheFirstEmptySlotOnceAndNotIntoAFullList) {
    // These marks are indexed by skill number and belong to the whole party. They decide what the
    // choice list offers, while ListA holds what one member has set.
    GameMain::Progress()._learnedSkills[kParry] = true;
    GameMain::Progress()._learnedSkills[kCrossCut] = true;
    GameMain::Progress()._learnedSkills[kFeint] = true;
    MenuData::AddToListAAt(0, kParry);
    ASSERT_NE(OpenSlots(), nullptr);
    PressKey("V");
    ASSERT_TRUE(Reach(ScreenId{23}));
    PressKey("Right");
    PressKey("Return");
    auto* list = Top<SkillChoiceScreen>(ScreenId{24});
    ASSERT_NE(list, nullptr);
    // Parry is listed although it is already in a slot: the list shows what the party knows, not
    // what the member still lacks.
    EXPECT_EQ(list->GetSkills(), (std::vector<int>{kParry, kCrossCut, kFeint})) << "the swords that the party knows";
    PressKey("Right");
    PressKey("Return");
    auto* set = Top<SkillSetScreen>(ScreenId{25});
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->CanSet());
    // Return alone sets the skill, without Left before it: this question opens on yes, unlike
    // those that empty a slot or forget a skill.
    PressKey("Return");
    // Slot 0 holds parry, so slot 1 is the first empty one.
    EXPECT_EQ(Slots()[1], kCrossCut);
    EXPECT_FALSE(set->CanSet()) << "the member has it now";
    PressKey("Return");
    EXPECT_EQ(MenuData::CountListAAt(0), 2) << "a second yes gives nothing more";

    // The next member has eight full slots.
    CharacterRecord& other = GameMain::Character(MenuManager::GetPartyMemberId(1));
    // A full list of one other skill: were cross cut to push anything out, the count below would
    // no longer be 0.
    other.ListA.fill(kWickTrim);
    // E goes on to the next member while the screen keeps the skill to be set, and CanSet has to
    // be worked out again for that member.
    PressKey("E");
    EXPECT_EQ(set->GetMemberSlot(), 1);
    EXPECT_FALSE(set->CanSet());
    PressKey("Return");
    EXPECT_EQ(std::count(other.ListA.begin(), other.ListA.end(), kCrossCut), 0);
    PressKey("Escape");
    ASSERT_TRUE(Reach(ScreenId{24}));
}

/// The description beside a skill, in the slots, a school's list, the question that sets it and the list to forget
/// from, is broken into the lines that the menus give every description.
TEST_F(SkillScreens, EachSkillScreenDescribesItsSkillInTheMenusWrappedLines) {
    // The question's box stands beside the slots, and breaks the lines again to its own width.
    const auto description = [this](int skill, bool narrow = false) {
        // Reads whichever screen is current, so that the same check serves all four screens in
        // turn.
        const auto* screen = Manager().GetCurrentScreen();
        const auto label = screen ? screen->FindChild<UiLabel>("msg_skillInfo_none_Detail") : nullptr;
        ASSERT_NE(label, nullptr);
        std::string wrapped = MenuData::GetWrappedText(skill);
        ASSERT_TRUE(wrapped.ends_with('\n')) << "every line ends with a break";
        std::string shown = label->GetText();
        // In the narrow box the breaks fall elsewhere, so breaks on both sides become spaces and
        // only the words are compared. The changes touch local copies, not the label.
        if (narrow) {
            std::ranges::replace(wrapped, '\n', ' ');
            std::ranges::replace(shown, '\n', ' ');
        }
        EXPECT_EQ(shown, wrapped) << "screen " << static_cast<int>(screen->GetScreenId()) << ", skill " << skill;
    };
    for (const int skill : {kParry, kCrossCut, kFeint}) {
        GameMain::Progress()._learnedSkills[skill] = true;
    }
    MenuData::AddToListAAt(0, kParry);
    ASSERT_NE(OpenSlots(), nullptr);
    description(kParry);
    PressKey("V");
    ASSERT_TRUE(Reach(ScreenId{23}));
    PressKey("Right");
    PressKey("Return");
    ASSERT_NE(Top<SkillChoiceScreen>(ScreenId{24}), nullptr);
    description(kParry);
    PressKey("Right");
    description(kCrossCut);
    PressKey("Return");
    ASSERT_NE(Top<SkillSetScreen>(ScreenId{25}), nullptr);
    description(kCrossCut, true);
    // The screen for forgetting takes its skills from the learned list, not from the slots, so a
    // spell has to be learned before it has anything to describe.
    ASSERT_TRUE(MenuData::AddSkillAt(0, kFireSpell));
    ASSERT_TRUE(Open(ScreenId{63}));
    PressKey("Return");
    ASSERT_NE(Top<SkillForgetScreen>(ScreenId{64}), nullptr);
    description(kFireSpell);
}

// Adds what the tests of the learned skills share. Those are kept in ListB, apart from the slots
// in ListA, so both can be filled in one test without disturbing each other.
class LearnedSkillScreens : public SkillScreens {
protected:
    // Opens a member selection, takes the member under the pointer and returns the screen it leads
    // to. Null means that either of the two did not appear, so callers assert on it. The pair of
    // numbers has to match: 63 leads to 64, and 18 to 19.
    template <typename Screen>
    Screen* OpenFrom(int selection, int target) {
        if (!Open(static_cast<ScreenId>(selection))) {
            return nullptr;
        }
        PressKey("Return");
        return Top<Screen>(static_cast<ScreenId>(target));
    }

    // The hero's learned skills in their order and without the empty places, so an empty vector
    // means that nothing is learned. Fetched anew at each call.
    static std::vector<int> Learned() { return MenuData::GetSkillsAt(0); }
};

TEST_F(LearnedSkillScreens, AForgottenSkillLeavesTheListOnlyAfterYes) {
    for (const int skill : {kFireSpell, kOtherFireSpell}) {
        ASSERT_TRUE(MenuData::AddSkillAt(0, skill));
    }
    auto* forget = OpenFrom<SkillForgetScreen>(63, 64);
    ASSERT_NE(forget, nullptr);
    PressKey("Return");
    ASSERT_TRUE(forget->IsAsking());
    PressKey("Return");
    EXPECT_EQ(Learned().size(), 2U) << "the question opens on no";
    // Right goes to the second skill, so that yes removes kOtherFireSpell and leaves the first
    // one.
    PressKey("Right");
    PressKey("Return");
    PressKey("Left");
    PressKey("Return");
    EXPECT_EQ(Learned(), std::vector<int>{kFireSpell});
    // No cursor key comes first: the cursor must have come back to the one skill that is left, or
    // there would be nothing to ask about.
    PressKey("Return");
    PressKey("Left");
    PressKey("Return");
    EXPECT_TRUE(Learned().empty());
    PressKey("Return");
    EXPECT_FALSE(forget->IsAsking()) << "with nothing left, a choice does nothing";
    PressKey("Escape");
    EXPECT_TRUE(Reach(ScreenId{63}));
}

TEST_F(LearnedSkillScreens, AMemberWithNoSkillsToForgetIsToldSoWithNoDetailsBesideIt) {
    auto* forget = OpenFrom<SkillForgetScreen>(63, 64);
    ASSERT_NE(forget, nullptr);
    // A missing widget counts as not visible. The message must therefore exist and be shown, while
    // the details may be hidden or absent.
    const auto visible = [forget](std::string_view name) {
        const auto widget = forget->FindChildWidget(name);
        return widget && widget->IsVisible();
    };
    EXPECT_TRUE(visible("msg_system_831_Message_right"));
    for (const std::string_view name :
         {"pic_none_DetailIcon", "msg_system_810_ValueCaption", "msg_skillInfo_none_Detail"}) {
        EXPECT_FALSE(visible(name)) << name;
    }
}

TEST_F(LearnedSkillScreens, AGuestOfKindSevenCannotBeChosenToForget) {
    // The hero gets a skill to forget, so that his kind is the only reason left for refusing him.
    ASSERT_TRUE(MenuData::AddSkillAt(0, kFireSpell));
    Hero().KindNo = 7;
    ASSERT_TRUE(Open(ScreenId{63}));
    const auto* select = dynamic_cast<const MemberSelectScreen*>(Manager().GetCurrentScreen());
    ASSERT_NE(select, nullptr);
    // One entry for each member in party order, 0 for refused and 1 for allowed; these are not
    // slot numbers.
    EXPECT_EQ(select->GetSelectableSlots(), (std::vector<std::uint8_t>{0, 1}));
    PressKey("Return");
    // Gives a screen that was opened by mistake the time to appear before the top one is checked.
    RunFrames(10);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId{63}) << "the guest is refused";
    PressKey("Down");
    PressKey("Return");
    EXPECT_TRUE(Reach(ScreenId{64})) << "the second member may be chosen";
}

TEST_F(LearnedSkillScreens, TheMemberChoiceBeforeATeacherLeavesByItsFirstButtonAndTheOthersClose) {
    struct Case {
        int screen;
        std::string_view picture;
    };
    for (const Case c : {Case{63, "cmd_leave"}, Case{13, "cmd_close"}}) {
        ASSERT_TRUE(Open(ScreenId{c.screen}));
        const auto& button = Manager().GetCommandPanel().GetButton(0);
        ASSERT_TRUE(button && button->GetTexture());
        // The texture's name only has to contain the picture's name, so a path or an ending around
        // it does not matter.
        EXPECT_NE(button->GetTexture()->GetName().find(c.picture), std::string::npos)
            << c.screen << ": " << button->GetTexture()->GetName();
        PressKey("Escape");
        RunFrames(30);
    }
}

TEST_F(LearnedSkillScreens, TheArrangingListSwapsTwoSkillsAndRefusesTheSchoolsOwn) {
    for (const int skill : {kFireSpell, kOtherFireSpell}) {
        ASSERT_TRUE(MenuData::AddSkillAt(0, skill));
    }
    auto* list = OpenFrom<LearnedSkillListScreen>(18, 19);
    ASSERT_NE(list, nullptr);
    // The two learned spells and one entry for the school itself. That entry belongs to the screen
    // only: Learned() never contains it.
    ASSERT_EQ(list->GetSkillIds().size(), 3U) << "the school's own skill heads the list";
    PressKey("Return");
    EXPECT_FALSE(list->IsReordering()) << "it cannot be moved";
    PressKey("Down");
    PressKey("Return");
    ASSERT_TRUE(list->IsReordering());
    // Up and Right take the cursor from one learned skill to the other without ending on the
    // school's own entry. A swap of two gives the same order whichever of them was marked first.
    PressKey("Up");
    PressKey("Right");
    PressKey("Return");
    EXPECT_EQ(Learned(), (std::vector<int>{kOtherFireSpell, kFireSpell}));
    EXPECT_FALSE(list->IsReordering());
}

TEST_F(LearnedSkillScreens, TheNightArtsMemberShowsThePointsHisArtsArePaidFrom) {
    constexpr int kNightArtsMember = 8;
    GameMain::Progress().AddMember(kNightArtsMember);
    CharacterRecord& hale = GameMain::Character(kNightArtsMember);
    // All the figures differ, so the text on the screen shows which gauge it was read from: 17 of
    // 21 is the third, 4 of 6 the fourth.
    hale.Gauge3Current = 17;
    hale.Gauge3Max = 21;
    hale.Gauge4Current = 4;
    hale.Gauge4Max = 6;
    GameMain::Character(1).Gauge4Current = 9;
    GameMain::Character(1).Gauge4Max = 12;
    ASSERT_TRUE(Open(ScreenId{18}));
    // The added member stands third in the party, two steps below the hero.
    PressKey("Down");
    PressKey("Down");
    PressKey("Return");
    auto* list = Top<LearnedSkillListScreen>(ScreenId{19});
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(MenuManager::GetPartyMemberId(list->GetMemberSlot()), kNightArtsMember);
    const auto text = [list](std::string_view name) {
        const auto label = list->FindChild<UiLabel>(name);
        return label ? label->GetText() : std::string("(none)");
    };
    EXPECT_EQ(text("val_pointsB_0_right"), "17");
    EXPECT_EQ(text("val_maxPointsB_0_right"), "21");
    // Q goes back one member, from place 2 to place 1. The widgets stay the same, but their
    // figures must now come from the fourth gauge, 9 of 12.
    PressKey("Q");
    ASSERT_EQ(MenuManager::GetPartyMemberId(list->GetMemberSlot()), 1);
    EXPECT_EQ(text("val_pointsB_0_right"), "9") << "the others show their spell points";
    EXPECT_EQ(text("val_maxPointsB_0_right"), "12");
}

TEST_F(LearnedSkillScreens, TheQuestionBeforeForgettingAnswersAndGoesBack) {
    ASSERT_TRUE(MenuData::AddSkillAt(0, kFireSpell));
    ASSERT_NE(OpenFrom<LearnedSkillListScreen>(18, 19), nullptr);
    ASSERT_TRUE(Open(ScreenId{65}));
    PressKey("Return");
    auto* confirm = Top<SkillChangeConfirmScreen>(ScreenId{66});
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetSkill(), kFireSpell);
    PressKey("Left");
    PressKey("Return");
    // The skill is gone as soon as the question is answered, while the screen itself stays for
    // some frames before it gives way to the list.
    EXPECT_TRUE(confirm->IsDone());
    EXPECT_TRUE(Learned().empty());
    EXPECT_TRUE(Reach(ScreenId{65})) << "the answer stays a moment, then the list comes back";
}

/// A teacher of fire, of the sun and of wind: offers 1, 2 and 3 of the tables below.
class SkillTeacher : public LearnedSkillScreens {
protected:
    // Each number is the key of a row in the price table. The place on the screen comes from the
    // order in the link table instead: fire is 0, sun 1 and wind 2.
    static constexpr int kFireOffer = 2;
    static constexpr int kSunOffer = 5;
    static constexpr int kWindOffer = 1;

    // The base comes first, since it boots the game and adds the party that Hero() needs. The
    // tables have to be in place before a teacher's screen opens and reads them.
    void SetUp() override {
        LearnedSkillScreens::SetUp();
        MenuCatalog::Tables tables;
        tables.links = {{1, {kFireOffer, kSunOffer, kWindOffer}}};
        // Each row holds skills and prices in step, the skills plus one because 0 marks an empty
        // place. The row for fire reads: kFireSpell for 40, kOtherFireSpell for 90, nothing, and
        // cinders for 5.
        tables.pairs = {{1, {kWindSpell + 1}, {10}},
                        {2, {kFireSpell + 1, kOtherFireSpell + 1, 0, kCinders + 1}, {40, 90, 0, 5}},
                        {3, {}, {}},
                        {4, {}, {}},
                        {5, {kSunbeam + 1}, {60}}};
        MenuCatalog::SetTables(tables);
        MenuCatalog::SetSelected(1);
        GameMain::Progress()._points = 100;
        Hero().KindNo = 0;  // may learn every school
    }
    // Replaces the base's clean-up only by giving up the static catalogue, which would otherwise
    // carry the teacher's tables into the next test.
    void TearDown() override { MenuCatalog::Forget(); }

    /// Through the school at that place of the two by two grid, and the member choice on the hero, to the list of
    /// skills.
    LearnableSkillListScreen* OpenOffer(int place) {
        if (!Open(ScreenId{59})) {
            return nullptr;
        }
        // Place 0 is where the pointer starts and needs no key; 1 lies to its right and 2 below
        // it.
        if (place == 1) {
            PressKey("Right");
        } else if (place == 2) {
            PressKey("Down");
        }
        PressKey("Return");
        if (!Reach(ScreenId{60})) {
            return nullptr;
        }
        // The pointer starts on the hero, so this chooses him. If he may not learn the school, the
        // list never comes and the result is null.
        PressKey("Return");
        return Top<LearnableSkillListScreen>(ScreenId{61});
    }

    // Chooses the skill under the pointer in the list of offers, which must be the current screen,
    // and returns the question about it, or null if none appears. It does not answer the question.
    SkillChangeConfirmScreen* Ask() {
        PressKey("Return");
        return Top<SkillChangeConfirmScreen>(ScreenId{62});
    }

    // SetUp can use these two although they are declared after it, because the bodies of member
    // functions are compiled as if the whole class were already known.
    static constexpr int kCinders = 179;
    static constexpr int kSunbeam = 198;
};

/// A click on another school, or on another skill of the list, moves the pointer there; a second click decides.
TEST_F(SkillTeacher, AClickOnAnotherSchoolOrSkillMovesThePointerThereAndASecondOneDecides) {
    ASSERT_TRUE(Open(ScreenId{59}));
    // The name of the widget that the pointer marks, read from the slot panel, so that a move can
    // be seen without asking the screen for its cursor.
    const auto marked = [] { return Manager().GetSlotPanel().GetTarget(0)->GetName(); };
    ASSERT_EQ(marked(), "msg_system_none_Type1");
    Click(650, 195);  // The second school, right of the first.
    EXPECT_EQ(marked(), "msg_system_none_Type2");
    Click(350, 195);
    EXPECT_EQ(marked(), "msg_system_none_Type1");
    // The same spot as the click before, but now the pointer is already there, so this click
    // decides.
    Click(350, 195);
    ASSERT_TRUE(Reach(ScreenId{60}));
    PressKey("Return");
    ASSERT_NE(Top<LearnableSkillListScreen>(ScreenId{61}), nullptr);
    ASSERT_EQ(marked(), "msg_skill_none_Offer1");
    Click(320, 222);  // The second skill of the school.
    EXPECT_EQ(marked(), "msg_skill_none_Offer2");
    Click(320, 222);
    EXPECT_TRUE(Reach(ScreenId{62}));
}

/// A click beside both answers of the teacher's question chooses neither; a click on the answer under the pointer
/// takes it.
TEST_F(SkillTeacher, AClickBesideBothAnswersChoosesNeither) {
    ASSERT_TRUE(Open(ScreenId{58}));
    for (const auto& [x, y] : {std::pair{480, 420}, std::pair{700, 260}, std::pair{480, 120}}) {
        Click(x, y);
        // A wrongly accepted click would change the screen only after some frames, so they are run
        // before the top screen is checked.
        RunFrames(30);
        EXPECT_EQ(Manager().GetTopScreenId(), ScreenId{58}) << "a click at " << x << ", " << y;
    }
    Click(292, 260);  // Buy, under the pointer.
    EXPECT_TRUE(Reach(ScreenId{59}));
}

TEST_F(SkillTeacher, ASkillIsPaidForOnlyWhenItIsLearnedAndLeavesTheListOnReturn) {
    ASSERT_TRUE(MenuData::AddSkillAt(0, kFireSpell));
    auto* list = OpenOffer(0);
    ASSERT_NE(list, nullptr);
    // What the hero knows and the empty place are left out; the prices stay with their skills.
    EXPECT_EQ(list->GetSkills(), (std::vector<int>{kOtherFireSpell, kCinders}));
    // 90 and not 40: although the known spell was left out and the next one moved up to the first
    // row, the price must still be the one from its own place in the table.
    EXPECT_EQ(list->GetSelectedPrice(), 90);
    // The price caption stands written from its left with the coin just before it, over the prices.
    const auto caption = list->FindChild<UiLabel>("msg_system_816_Header");
    const auto coin = list->FindChild<UiRectWidget>("pic_coin");
    ASSERT_TRUE(caption && coin);
    EXPECT_TRUE(caption->IsVisible());
    const float coinRight = coin->GetLocalPosition().x + coin->GetWidth() / 2;
    const float captionLeft = caption->GetLocalPosition().x - caption->GetWidth() / 2;
    EXPECT_GE(captionLeft, coinRight);
    EXPECT_LE(captionLeft, coinRight + 10.0f);

    // Ninety of a hundred: learned.
    SkillChangeConfirmScreen* confirm = Ask();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetPrice(), 90);
    // From no to yes; until then nothing is paid and nothing learned.
    PressKey("Left");
    PressKey("Return");
    EXPECT_TRUE(confirm->IsDone());
    // 100 - 90 = 10, taken only now that the skill is learned.
    EXPECT_EQ(GameMain::Progress()._points, 10);
    EXPECT_EQ(Learned(), (std::vector<int>{kFireSpell, kOtherFireSpell}));
    ASSERT_TRUE(Reach(ScreenId{61}));
    // The same list object is read as before the question: it drops the learned skill when it
    // comes back, without being opened again.
    EXPECT_EQ(list->GetSkills(), std::vector<int>{kCinders});

    // Back, and a skill dearer than the ten left: refused, nothing learned and nothing paid.
    GameMain::Progress()._points = 4;
    confirm = Ask();
    ASSERT_NE(confirm, nullptr);
    PressKey("Left");
    PressKey("Return");
    // Done means that the question has been answered, not that the skill was learned: a refusal
    // for lack of money ends here as well.
    EXPECT_TRUE(confirm->IsDone());
    EXPECT_EQ(GameMain::Progress()._points, 4);
    EXPECT_EQ(Learned(), (std::vector<int>{kFireSpell, kOtherFireSpell}));
    EXPECT_TRUE(Reach(ScreenId{61})) << "the answer stays a moment, then the list comes back";
}

/// The teacher shows the purse that pays beside the prices, and a cost that the member's spell points could not pay
/// even when full stands in red instead of green.
TEST_F(SkillTeacher, ThePurseShowsAndACostBeyondTheMembersPointsStandsInRed) {
    struct Case {
        const char* what;
        int spellPoints;
        engine::Color expected;
    };
    const std::array<Case, 2> cases{{
        {"no spell points", 0, engine::ToColor({255, 0, 0})},
        {"plenty", 999, engine::ToColor({0, 255, 0})},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Maximum and current value are set alike, so that the member is full in both cases and
        // only the size of the gauge makes the difference.
        Hero().Gauge4Max = c.spellPoints;
        Hero().Gauge4Current = c.spellPoints;
        auto* list = OpenOffer(0);
        ASSERT_NE(list, nullptr);
        const auto purse = list->FindChild<UiLabel>("val_points_0_right");
        ASSERT_NE(purse, nullptr);
        EXPECT_TRUE(purse->IsVisible());
        EXPECT_EQ(purse->GetText(), "100");
        // The hero knows nothing here, so all of the fire row is offered except its empty place:
        // four entries give three skills.
        ASSERT_EQ(list->GetSkills().size(), 3U);
        for (int row = 0; row < 3; ++row) {
            const auto value = list->FindChild<UiLabel>(fmt::format("msg_system_none_OfferValue{}_right", row + 1));
            ASSERT_NE(value, nullptr);
            // Red and green alone tell the two expected colours apart, 1 and 0 against 0 and 1.
            EXPECT_FLOAT_EQ(value->GetColor().r, c.expected.r) << "row " << row;
            EXPECT_FLOAT_EQ(value->GetColor().g, c.expected.g) << "row " << row;
        }
        // One Escape each for the list of skills, the member choice and the schools, then time for
        // the menu to close before the next case.
        PressKey("Escape");
        PressKey("Escape");
        PressKey("Escape");
        RunFrames(60);
    }
}

/// A lesson that the member's points could never pay for is still offered, but the question says so in red above it.
TEST_F(SkillTeacher, TheQuestionSaysWhenTheMembersPointsCouldNeverPayForTheSkill) {
    struct Case {
        const char* what;
        int spellPoints;
        bool warned;
    };
    for (const Case& c : {Case{"no spell points", 0, true}, Case{"plenty", 999, false}}) {
        SCOPED_TRACE(c.what);
        Hero().Gauge4Max = c.spellPoints;
        Hero().Gauge4Current = c.spellPoints;
        ASSERT_NE(OpenOffer(0), nullptr);
        SkillChangeConfirmScreen* confirm = Ask();
        ASSERT_NE(confirm, nullptr);
        const auto line = confirm->FindChild<UiLabel>("msg_skillInfo_none_Detail");
        ASSERT_NE(line, nullptr);
        // Taken from the message table, so that the test holds whatever the wording or language of
        // the warning.
        const std::string warning = MessageTable::GetText(MessageCategory::System, 1493);
        // Comparing with the flag checks both directions: the warning must be there for a gauge of
        // 0 and must be absent for one of 999.
        EXPECT_EQ(line->GetText() == warning, c.warned) << line->GetText();
        EXPECT_EQ(line->GetColor().r == 1.0f && line->GetColor().g == 0.0f, c.warned);
        // The question must still be open for an answer, unlike a refusal, which is done at once.
        EXPECT_FALSE(confirm->IsDone()) << "the lesson may still be bought";
        PressKey("Escape");
        ASSERT_TRUE(Reach(ScreenId{61}));
        PressKey("Escape");
        PressKey("Escape");
        PressKey("Escape");
        RunFrames(60);
    }
}

TEST_F(SkillTeacher, TheQuestionCentresTheMembersSkillsAndHeadsThePriceWithTheCoinInBothLanguages) {
    ASSERT_TRUE(MenuData::AddSkillAt(0, kFireSpell));
    struct Case {
        int language;
        std::string priceCaption;
    };
    for (const Case& c : {Case{LanguageSetting::kEnglish, "Lesson Price"}, Case{LanguageSetting::kJapanese, "値段"}}) {
        SCOPED_TRACE(c.language);
        GameMain::SetLanguage(c.language);
        ASSERT_NE(OpenOffer(0), nullptr);
        SkillChangeConfirmScreen* confirm = Ask();
        ASSERT_NE(confirm, nullptr);
        // The two columns of the member's skills stand 27 further right than drawn: -227 and 173.
        EXPECT_FLOAT_EQ(confirm->FindChildWidget("msg_skill_none_Skill1")->GetLocalPosition().x, -200.0f);
        EXPECT_FLOAT_EQ(confirm->FindChildWidget("msg_skill_none_Skill8")->GetLocalPosition().x, 200.0f);
        const auto caption = confirm->FindChild<UiLabel>("msg_system_816_PriceCaption");
        const auto coin = confirm->FindChild<UiRectWidget>("pic_coin");
        ASSERT_TRUE(caption && coin);
        EXPECT_TRUE(coin->IsVisible());
        // The coin takes the caption's drawn left edge (140 - 60), and the caption follows it.
        EXPECT_FLOAT_EQ(coin->GetLocalPosition().x - coin->GetWidth() / 2, 80.0f);
        // The caption has to start beyond the coin's right edge, 80 plus the coin's width.
        EXPECT_GT(caption->GetLocalPosition().x - caption->GetWidth() / 2, 80.0f + coin->GetWidth());
        EXPECT_EQ(caption->GetText(), c.priceCaption);
        PressKey("Escape");
        ASSERT_TRUE(Reach(ScreenId{61}));
        PressKey("Escape");
        PressKey("Escape");
        PressKey("Escape");
        RunFrames(30);
    }
}

TEST_F(SkillTeacher, ASchoolThatDrivesOutAnotherIsLearnedAfterAWarningEvenWithEightSkills) {
    for (int skill = kFireSpell; skill < kFireSpell + 7; ++skill) {
        ASSERT_TRUE(MenuData::AddSkillAt(0, skill));
    }
    // The sun's spell joins the seven of fire without driving any of them out, which makes the
    // full eight.
    ASSERT_TRUE(MenuData::AddSkillAt(0, kSunbeam));
    ASSERT_EQ(MenuData::CountSkillsAt(0), 8);
    auto* list = OpenOffer(2);  // wind, whose school drives out fire
    ASSERT_NE(list, nullptr);
    SkillChangeConfirmScreen* confirm = Ask();
    ASSERT_NE(confirm, nullptr);
    // A full list is no hindrance here, since wind will free seven places. The screen warns of the
    // loss and still waits for an answer.
    EXPECT_TRUE(confirm->IsWarning());
    EXPECT_FALSE(confirm->IsDone());
    PressKey("Left");
    PressKey("Return");
    // Of the eight skills the seven of fire go, the sun's stays, and wind is added behind it: 8 -
    // 7 + 1 = 2. Its price of 10 leaves 90 in the purse.
    EXPECT_EQ(Learned(), (std::vector<int>{kSunbeam, kWindSpell}));
    EXPECT_EQ(GameMain::Progress()._points, 90);
}

TEST_F(SkillTeacher, EightSkillsAndNoneToDriveOutAreToldAtOnceAndNothingChanges) {
    for (int skill = kFireSpell; skill < kFireSpell + 7; ++skill) {
        ASSERT_TRUE(MenuData::AddSkillAt(0, skill));
    }
    // The eighth skill is another one of the sun's. Learning the sunbeam therefore drives out no
    // school and frees no place, and the sunbeam itself is still on offer.
    ASSERT_TRUE(MenuData::AddSkillAt(0, kSunbeam + 1));
    auto* list = OpenOffer(1);  // the sun's one skill; the hero knows another of its school
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetSkills(), std::vector<int>{kSunbeam});
    SkillChangeConfirmScreen* confirm = Ask();
    ASSERT_NE(confirm, nullptr);
    // No key has been pressed since the question came up: with no place to be had it starts out as
    // answered, and then goes back to the list by itself.
    EXPECT_TRUE(confirm->IsDone());
    EXPECT_TRUE(Reach(ScreenId{61}));
    EXPECT_EQ(MenuData::CountSkillsAt(0), 8);
    EXPECT_EQ(GameMain::Progress()._points, 100);
}

TEST_F(SkillTeacher, TheAnswersStandClearOfTheKeyGuideInBothLanguages) {
    ASSERT_TRUE(MenuData::AddSkillAt(0, kFireSpell));
    GameMain::Options().SetFlag(OptionData::kKeyGuide);
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language);
        GameMain::SetLanguage(language);
        ASSERT_NE(OpenOffer(0), nullptr);
        SkillChangeConfirmScreen* confirm = Ask();
        ASSERT_NE(confirm, nullptr);
        RunFrames(2);
        ExpectAnswersClearOfTheKeyGuide(*confirm);
        PressKey("Escape");
        ASSERT_TRUE(Reach(ScreenId{61}));
        PressKey("Escape");
        PressKey("Escape");
        PressKey("Escape");
        RunFrames(30);
        // The forgetting screen asks in the same row.
        GameMain::Options().SetFlag(OptionData::kOnScreenButtons);
        auto* forget = OpenFrom<SkillForgetScreen>(63, 64);
        ASSERT_NE(forget, nullptr);
        // The guide is switched on again before the question comes up, because the check below
        // needs its hints.
        GameMain::Options().SetFlag(OptionData::kKeyGuide);
        PressKey("Return");
        ASSERT_TRUE(forget->IsAsking());
        RunFrames(2);
        ExpectAnswersClearOfTheKeyGuide(*forget);
        PressKey("Escape");
        PressKey("Escape");
        PressKey("Escape");
        RunFrames(30);
    }
}

/// A yes or no has no button of its own, so the key guide's first hint names the answering key; once a lesson is
/// answered, the back button goes too, since the answer leaves by itself.
TEST_F(SkillTeacher, TheQuestionsKeyGuideNamesTheAnsweringKeyAndALessonsAnswerTakesTheBackButton) {
    ASSERT_TRUE(MenuData::AddSkillAt(0, kFireSpell));
    ASSERT_NE(OpenOffer(0), nullptr);
    SkillChangeConfirmScreen* confirm = Ask();
    ASSERT_NE(confirm, nullptr);
    // Held as a reference to the panel's button, so the same variable shows the change after the
    // answer.
    const auto& back = Manager().GetCommandPanel().GetButton(2);
    EXPECT_TRUE(back->IsVisible());
    PressKey("Left");
    PressKey("Return");
    ASSERT_TRUE(confirm->IsDone());
    EXPECT_FALSE(back->IsVisible());
    ASSERT_TRUE(Reach(ScreenId{61}));

    GameMain::Options().SetFlag(OptionData::kKeyGuide);
    ASSERT_NE(Ask(), nullptr);
    // The first cell of the guide must show the hint that belongs to command 9. The expected cell
    // is looked up through the panel's own mapping, and the other question below is held to the
    // same one.
    EXPECT_EQ(Manager().GetGuidePanel().GetCellIndex(0), MenuGridPanel::MapCommandToCell(9));

    // The forgetting screen's question asks the same way.
    GameMain::Options().SetFlag(OptionData::kOnScreenButtons);
    auto* forget = OpenFrom<SkillForgetScreen>(63, 64);
    ASSERT_NE(forget, nullptr);
    GameMain::Options().SetFlag(OptionData::kKeyGuide);
    PressKey("Return");
    ASSERT_TRUE(forget->IsAsking());
    EXPECT_EQ(Manager().GetGuidePanel().GetCellIndex(0), MenuGridPanel::MapCommandToCell(9));
}

TEST_F(SkillTeacher, OnlyMembersWhoMayLearnTheSchoolAreChosen) {
    struct Case {
        int kind;
        int type;
        bool may;
    };
    // Each row gives a member's kind, a school's number and whether the one may learn the other.
    // Kind 0 may learn both schools tried with it; kind 7, the guest refused for forgetting as
    // well, may learn neither of his.
    const Case cases[] = {
        {0, 9, true},  {0, 12, true}, {1, 9, true},  {1, 10, false}, {4, 12, true},
        {4, 9, false}, {2, 13, true}, {2, 14, true}, {7, 13, false}, {7, 9, false},
    };
    for (const Case& c : cases) {
        // Changes character 1, the second member, and leaves the hero as he is.
        GameMain::Character(1).KindNo = c.kind;
        EXPECT_EQ(MayLearnType(1, c.type), c.may) << c.kind << " " << c.type;
    }
    // Fire, for a second member of the wind's kind: drawn in red, passed over and refused.
    GameMain::Character(1).KindNo = 1;
    ASSERT_TRUE(Open(ScreenId{59}));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId{60}));
    const auto* members = dynamic_cast<const MemberSelectScreen*>(Manager().GetCurrentScreen());
    ASSERT_NE(members, nullptr);
    // One entry for each member in party order: the hero may be chosen, the second member may not.
    EXPECT_EQ(members->GetSelectableSlots(), (std::vector<std::uint8_t>{1, 0}));
    const engine::Color refused = members->FindChild<UiLabel>("msg_character_none_Row2")->GetColor();
    const engine::Color admitted = members->FindChild<UiLabel>("msg_character_none_Row1")->GetColor();
    // Strong red with almost no green is the colour of a refused name. The admitted one is checked
    // for having almost no red, so that the two cannot look alike.
    EXPECT_GT(refused.r, 0.9f);
    EXPECT_LT(refused.g, 0.1f);
    EXPECT_LT(admitted.r, 0.1f);
    PressKey("Down");
    PressKey("Return");
    EXPECT_FALSE(Reach(ScreenId{61}));
}

TEST_F(SkillTeacher, AGiftAsksNoPriceAndIsOfferedOnlyOnceItsVariableIsSet) {
    ASSERT_TRUE(Open(ScreenId{68}));
    const auto* none = dynamic_cast<const SkillTypeListScreen*>(Manager().GetCurrentScreen());
    ASSERT_NE(none, nullptr);
    // Until the variable is set the screen opens but has nothing to offer, and Return must lead
    // nowhere.
    EXPECT_TRUE(none->GetOffers().empty());
    PressKey("Return");
    EXPECT_FALSE(Reach(ScreenId{69}));
    PressKey("Escape");
    RunFrames(20);

    GameMain::Events().SetVariable("gift_fire", 1);
    // Opened anew, so that the offers are gathered again with the variable now set.
    ASSERT_TRUE(Open(ScreenId{68}));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId{69}));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId{70}));
    EXPECT_FALSE(Manager().GetCurrentScreen()->FindChildWidget("msg_system_816_Header")->IsVisible()) << "no price";
    // With an empty purse any price at all would be refused, so learning the skill proves that the
    // gift is free.
    GameMain::Progress()._points = 0;
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId{71}));
    PressKey("Left");
    PressKey("Return");
    EXPECT_EQ(Learned(), std::vector<int>{kOtherFireSpell});
    EXPECT_TRUE(Reach(ScreenId{70}));
    // The one skill on offer is known now, so nothing is left in the list when it comes back.
    EXPECT_TRUE(dynamic_cast<LearnableSkillListScreen*>(Manager().GetCurrentScreen())->GetSkills().empty());
}

TEST_F(SkillScreens, TheMembersSkillMenuShowsTheFirstTwoSchoolsBegunAndLeadsToTheSlotsOrTheKinds) {
    // Only two schools have a place on the screen. Of the levels 0, 3, 0, 5, 7, 0 the first two
    // above zero are 3 and 5; the 7 comes too late to be shown.
    CharacterRecord::SetLevelsB(0, GameMain::Characters(), {0, 3, 0, 5, 7, 0});
    ASSERT_TRUE(Open(ScreenId{20}));
    // Opened over the member selection, whose chosen member is the one that the menu describes.
    auto* menu = Open<SkillMenuScreen>(ScreenId{21});
    ASSERT_NE(menu, nullptr);
    const auto text = [menu](const std::string& name) {
        const auto label = menu->FindChild<UiLabel>(name);
        return label ? label->GetText() : std::string("(none)");
    };
    EXPECT_EQ(text("msg_system_none_Level1_right"), std::to_string(Hero().LevelA(0)));
    // The labels 6 and 7 are the two places for schools, filled in order from the levels that are
    // not 0.
    EXPECT_EQ(text("msg_system_none_Level6_right"), "3");
    EXPECT_EQ(text("msg_system_none_Level7_right"), "5");

    // Up from the first entry wraps to the second, and down from it back to the first.
    PressKey("Up");
    EXPECT_EQ(menu->GetCursor(), 1);
    PressKey("Down");
    EXPECT_EQ(menu->GetCursor(), 0);
    // The first entry leads to the slots, the second, reached by Down further on, to the kinds of
    // skill.
    PressKey("Return");
    EXPECT_TRUE(Reach(ScreenId{22}));
    PressKey("Escape");
    ASSERT_TRUE(Reach(ScreenId{21}));
    PressKey("Down");
    PressKey("Return");
    EXPECT_TRUE(Reach(ScreenId{23}));

    // With every level back at 0 no school has begun. The menu is the same object as before, so on
    // return it has to hide the labels and icons that it showed earlier.
    CharacterRecord::SetLevelsB(0, GameMain::Characters(), {});
    PressKey("Escape");
    ASSERT_TRUE(Reach(ScreenId{21}));
    EXPECT_FALSE(menu->FindChildWidget("msg_system_none_Level6_right")->IsVisible());
    EXPECT_FALSE(menu->FindChildWidget("pic_none_LevelIcon7")->IsVisible());
}

}  // namespace
}  // namespace ember
