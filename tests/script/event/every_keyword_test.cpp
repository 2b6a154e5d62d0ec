/*
 * Plays short events in the booted game, with key presses in place of a player, until the player
 * would have control again. One suite runs each keyword of the table bare and asks only that the
 * game comes back. The other runs samples with operands and then also checks what they changed.
 * Both go through the same Play loop, which loads the script, enters the village, starts the event
 * and counts frames up to a limit. The samples check their effect through plain functions that
 * read the game's global state, so they must run after Play and before another game is booted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_keywords.h"
#include "script/event/event_test.h"
#include "text/panels/field_touch_buttons.h"

namespace ember {
namespace {

using test::EventOnTheField;

/// Frames within which any keyword with its presses must have given control back.
constexpr int kMostFrames = 6000;
/// A press of confirm every so many frames answers messages, choices and menus.
constexpr int kPressEvery = 20;

// A menu, a battle or the title counts even while the event is still running, because the event
// may be waiting behind the screen that it opened. On the field the event must be over as well.
// Any other state counts as not yet, so the loop in Play goes on.
bool PlayerHasControl() {
    const MainState state = GameMain::State();
    if (state == MainState::Menu || state == MainState::Battle || state == MainState::Title) {
        return true;
    }
    return !GameMain::IsEventRunning() && state == MainState::Field;
}

/// An event on the field, played as a player would: a press of confirm now and then, and of cancel now and then.
class PlayedEvent : public EventOnTheField {
protected:
    // The first line is given without its bar, since "main|" goes in front of it; further lines
    // bring their own, as in "Inc $05\n|Inc $05". The closing end row is added here, so a sample
    // never has to write it.
    void Play(std::string_view lines) {
        LoadScripts("main|" + std::string(lines) + "\n|end\n");
        // The samples rely on this start: the leader alone in the party, standing in the village.
        // JoinParty therefore makes two members, and IfCurrentMap finds the place's name Wickmere.
        EnterVillage();
        Start("main");
        _frames = 0;
        // The limit keeps a keyword that never gives control back from hanging the whole run. In
        // that case the count ends at 6001, because the last press, at 5999, adds two.
        while (!PlayerHasControl() && _frames < kMostFrames) {
            // Presses fall on counts 19, 39, 59 and 79, then 99 and so on. Waiting 19 frames first
            // gives a message or a menu time to open.
            if (_frames % kPressEvery == kPressEvery - 1) {
                // Every fourth press is cancel: 79 is the last count of a block of 80. Confirm
                // alone could go round for ever in a menu that only cancel closes.
                const bool cancel = _frames % (kPressEvery * 4) == kPressEvery * 4 - 1;
                PressKey(cancel ? "Escape" : "Return");
                // A press is counted as two frames. The count moves from 19 to 21, or to 23 with
                // the second press below, and single steps then still reach 39 exactly.
                _frames += 2;
                // The state is read after the press, so a confirm that brings up a choice is
                // followed by a second one too. After a cancel there is no second press, as it
                // would pick a row.
                if (!cancel && Engine().GetInputState() == EventScriptEngine::InputState::Choosing) {
                    // A row of a choice is picked by a second press soon after the first.
                    PressKey("Return");
                    _frames += 2;
                }
            } else {
                RunFrames(1);
                ++_frames;
            }
        }
    }

    // Kept in the fixture so that a failing test can report how long it waited.
    int _frames = 0;
};

/// Every keyword of the table, run in the real game on the field as the one command of an event. Whatever the keyword
/// does (a message, a choice, a change of map, a fade), the event must end and the player must get the game back: the
/// field, a menu screen or a battle that the keyword opened, or the title after a restart or a lost battle. No keyword
/// may hold the game in a running event.
class EveryKeyword : public PlayedEvent, public ::testing::WithParamInterface<const EventSyntax::KeywordRow*> {};

TEST_P(EveryKeyword, EndsAndGivesTheGameBack) {
    const std::string_view keyword = GetParam()->keyword;
    // The keyword stands alone, without operands, so this also tries how the engine gets past a
    // line it cannot carry out.
    Play(keyword);
    // A keyword without its operands is reported as a malformed line; that is part of what is tried here.
    TakeErrorCount();
    // The limit may have ended the loop, so the condition is asked once more. The state is printed
    // as its number, which tells a stuck event on the field from a screen that never finished.
    EXPECT_TRUE(PlayerHasControl()) << keyword << " still holds the game after " << _frames << " frames, in state "
                                    << static_cast<int>(GameMain::State());
}

// GoogleTest takes only letters, digits and underscores in a name and wants each name once. Other
// characters become underscores, and the index keeps two keywords apart that would then look the
// same. The cast is needed because isalnum is undefined for negative values, which a plain char
// can have.
std::string TestName(const ::testing::TestParamInfo<const EventSyntax::KeywordRow*>& info) {
    std::string name;
    for (const char c : info.param->keyword) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name + "_" + std::to_string(info.index);
}

// Hands out the addresses of the table's rows, not copies, so the table must stay in place for as
// long as the tests run.
std::vector<const EventSyntax::KeywordRow*> AllKeywords() {
    std::vector<const EventSyntax::KeywordRow*> rows;
    for (const EventSyntax::KeywordRow& row : EventSyntax::Keywords()) {
        rows.push_back(&row);
    }
    return rows;
}

// Takes its cases from the table itself, so a keyword added there is tried without a change here.
INSTANTIATE_TEST_SUITE_P(Table, EveryKeyword, ::testing::ValuesIn(AllKeywords()), TestName);

/// A keyword with arguments, in the lines that it needs, and what it must have done once the player has the game
/// back. The values are worked out from what each keyword is for, apart from the code.
struct KeywordSample {
    // Must be in the keyword table and must occur in the lines; the test checks both before it
    // plays anything.
    std::string_view keyword;
    // Rows in the form that Play expects, the first without its bar. Operands after a dollar sign
    // are hexadecimal: $1f is 31 and $f is 15.
    std::string_view lines;
    // Only printed when the check fails; nothing compares it with the function below.
    std::string_view effect;
    // A plain function pointer, so the lambdas in the table cannot capture anything and have to
    // read the state of the running game.
    bool (*holds)();
};

// The samples expect a variable to stay between 0 and 15: Inc leaves 15 as it is, and Dec leaves
// 0. For SetVarBits a plus sign joins bits, so 2 with 5 gives 7, and an ampersand keeps the common
// ones, so 7 with 5 gives 5.
int Var(std::string_view name) {
    return GameMain::Progress()._progressValues[GameMain::Events().Tables().IndexOf(name)];
}
// A result too large for one byte takes two work values, the low one first. 200 + 100 = 300 is 44
// in work value 5 and 1 in work value 6, as 256 + 44 = 300; 16 x 32 = 512 is 0 and 2.
int Work(int index) {
    return GameMain::Events().Tables().WorkValues()[static_cast<std::size_t>(index)];
}
// The two samples that move money by work values put 10, 27, 00 and 00 into work values 1 to 4,
// low byte first, which is 0x2710 or 10000. SetValueFromWork is expected to add it, from 5 to
// 10005, and AddValueFromWork to take it off, from 10050 to 50. Taking 80 from 30 stops at 0.
int Money() {
    return GameMain::Progress().GetMoney();
}
// Coordinates alone do not tell which map the leader is on, so the GoToMap samples compare the
// map's file name as well.
bool LeaderAt(int x, int y) {
    const CharacterSprite& leader = GameMain::Field().GetLeader();
    return leader._tileX == x && leader._tileY == y;
}
// Counts the filled slots, the leader's included. Empty slots hold kNoCharacter and may follow the
// filled ones, so the size of the list itself would be too high.
int PartySize() {
    return static_cast<int>(
        std::ranges::count_if(GameMain::Progress()._members, [](int member) { return member != kNoCharacter; }));
}
// The samples write this number as $0c in their lines, and the two must stay the same. If the
// party already carried the item, the samples that add it would prove nothing.
constexpr int kLamp = 0x0c;  ///< An item of the bag that the village's test party does not carry.

// clang-format off
const KeywordSample kSamples[] = {
    {"SetVar", "SetVar $<met_elder>$3", "the variable is 3", [] { return Var("met_elder") == 3; }},
    {"SetVarBits", "SetVar $<met_elder>$2\n|SetVarBits $<met_elder>$+5", "bits 0 and 2 join bit 1",
     [] { return Var("met_elder") == 7; }},
    {"SetVarBits", "SetVar $<met_elder>$7\n|SetVarBits $<met_elder>$&5", "only bits 0 and 2 stay",
     [] { return Var("met_elder") == 5; }},
    {"Inc", "SetVar $<met_elder>$f\n|Inc $<met_elder>\n|Inc $05", "a variable stops at 15; a work value counts",
     [] { return Var("met_elder") == 15 && Work(5) == 1; }},
    {"Dec", "Dec $<met_elder>\n|SetVar $<elder_answer>$4\n|Dec $<elder_answer>", "not below 0",
     [] { return Var("met_elder") == 0 && Var("elder_answer") == 3; }},
    {"GetVar", "SetVar $<met_elder>$6\n|GetVar $<met_elder>$05", "work value 5 is 6", [] { return Work(5) == 6; }},
    {"PutVar", "SetWork $05$09\n|PutVar $05$<met_elder>", "the variable is 9", [] { return Var("met_elder") == 9; }},
    {"SetWork", "SetWork $05$1f", "work value 5 is 31", [] { return Work(5) == 0x1f; }},
    {"SetWorkWord", "SetWorkWord $05#3412", "low byte first", [] { return Work(5) == 0x34 && Work(6) == 0x12; }},
    {"AddWork", "SetWork $01$c8\n|SetWork $02$64\n|AddWork $01$02$05", "200 + 100 = 300 in two bytes",
     [] { return Work(5) == 44 && Work(6) == 1; }},
    {"SubWork", "SetWork $01$0a\n|SetWork $02$14\n|SubWork $01$02$05", "10 - 20 is 0",
     [] { return Work(5) == 0 && Work(6) == 0; }},
    {"MulWork", "SetWork $01$10\n|SetWork $02$20\n|MulWork $01$02$05", "16 x 32 = 512",
     [] { return Work(5) == 0 && Work(6) == 2; }},
    {"IfVarInRange", "SetVar $<met_elder>$5\n|IfVarInRange $<met_elder>$46\n|SetVar $<elder_answer>$1\n"
                     "|IfVarInRange $<met_elder>$01\n|SetVar $<elder_answer>$2",
     "the first test holds, the second passes over its line", [] { return Var("elder_answer") == 1; }},
    {"Money", "Money =,500\n|Money +,50\n|Money -,80", "500 + 50 - 80", [] { return Money() == 470; }},
    {"Money", "Money =,30\n|Money -,80", "not below 0", [] { return Money() == 0; }},
    {"SetValueFromWork", "Money =,5\n|SetWork $01$10\n|SetWork $02$27\n|SetWork $03$00\n|SetWork $04$00\n"
                         "|SetValueFromWork", "5 + 0x2710", [] { return Money() == 10005; }},
    {"AddValueFromWork", "Money =,10050\n|SetWork $01$10\n|SetWork $02$27\n|SetWork $03$00\n|SetWork $04$00\n"
                         "|AddValueFromWork", "10050 - 0x2710", [] { return Money() == 50; }},
    {"AddItem", "AddItem $0c", "the lamp is in the bag", [] { return GameMain::Progress().HasItem(kLamp); }},
    {"TakeItem", "AddItem $0c\n|TakeItem $0c", "in and out again", [] { return !GameMain::Progress().HasItem(kLamp); }},
    {"DiscardItem", "AddItem $0c\n|AddItem $0c\n|DiscardItem $0c", "the whole slot goes",
     [] { return !GameMain::Progress().HasItem(kLamp); }},
    {"IfHasItem", "AddItem $0c\n|IfHasItem $0c\n|SetVar $<met_elder>$1", "the lamp is found",
     [] { return Var("met_elder") == 1; }},
    {"JoinParty", "JoinParty obj 1", "Corin joins the hero",
     [] { return PartySize() == 2 && GameMain::Progress()._members[1] == 1; }},
    {"LeaveParty", "JoinParty obj 1\n|JoinParty obj 2\n|LeaveParty obj 1", "Corin leaves, the third stays",
     [] { return PartySize() == 2 && GameMain::Progress()._members[1] == 2; }},
    {"RemoveLastMember", "JoinParty obj 1\n|JoinParty obj 2\n|RemoveLastMember", "only the leader stays",
     [] { return PartySize() == 1; }},
    {"SetMemberByItem", "JoinParty obj 1\n|SetMemberByItem $05", "two members", [] { return Work(5) == 2; }},
    {"SwapMember", "SwapMember obj 1\n|SetVar $<met_elder>$1\n|JoinParty obj 1\n|SwapMember obj 1\n"
                   "|SetVar $<elder_answer>$1", "in the party only after joining",
     [] { return Var("met_elder") == 0 && Var("elder_answer") == 1; }},
    {"SetPosition", "SetPosition 5", "story flag 5", [] { return GameMain::Progress()._learnedExtras[5]; }},
    {"SetLeaderTile", "SetLeaderTile 30,20,up", "the leader stands there, facing up",
     [] { return LeaderAt(30, 20) && GameMain::Field().GetLeader()._facing == Facing::kUp; }},
    {"GoToMap", "GoToMap road,12,25", "on the road at 12,25",
     [] { return GameMain::Field().GetMapRecord().fileName == "road" && LeaderAt(12, 25); }},
    {"GoToMap", "GoToMap inn,10,12,fade,left", "in the inn after the fades, facing left",
     [] { return GameMain::Field().GetMapRecord().fileName == "inn" && LeaderAt(10, 12) &&
                 GameMain::Field().GetLeader()._facing == Facing::kLeft; }},
    {"IfCurrentMap", "IfCurrentMap Wickmere\n|SetVar $<met_elder>$1\n|IfCurrentMap Dripstone\n"
                     "|SetVar $<elder_answer>$1", "by the place's name: Wickmere, not another",
     [] { return Var("met_elder") == 1 && Var("elder_answer") == 0; }},
    {"FadeOut", "FadeOut", "the screen stays dark", [] { return ScreenManager::IsFadedOut(); }},
    {"PlayScreenEffect", "PlayScreenEffect", "the white holds",
     [] { return ScreenManager::ScreenEffectKind == ScreenEffectLook::WhiteRise; }},
    {"EndScreenEffect", "PlayScreenEffect\n|EndScreenEffect", "the white is gone through a fade",
     [] { return ScreenManager::ScreenEffectKind == ScreenEffectLook::None && ScreenManager::IsFadeDone(); }},
    {"Shake", "Shake large,both,0", "an endless shake", [] { return GameMain::Events()._shakeActive != 0; }},
    {"SetEncounterValue1", "SetEncounterValue1 area3", "area 3", [] { return GameState::BattleSettingA == 3; }},
    {"SetEncounterValue1", "SetEncounterValue1 moor", "a word of no area is area 8",
     [] { return GameState::BattleSettingA == 8; }},
    {"SetEncounterValue3", "SetEncounterValue3 4", "the lowest band is 4", [] { return GameState::BattleSettingC == 4; }},
    {"SetEncounterValue4", "SetEncounterValue4 kind14\n|SetVar $<met_elder>$1", "kind 14",
     [] { return GameState::BattleSettingD == 14; }},
    {"SetEncounterValue4", "SetEncounterValue4 kind5", "a word of no kind is kind 6",
     [] { return GameState::BattleSettingD == 6; }},
    {"SetEncounterValue5", "SetEncounterValue5 12", "12", [] { return GameState::EncounterValue5 == 12; }},
    {"SetEncounterScene", "SetEncounterScene hollow", "the hollow's background",
     [] { return GameState::MapName == "maps/battle/hollow"; }},
    {"SetEncounterFlag", "SetEncounterFlag", "set", [] { return GameState::EncounterFlag; }},
    {"SetPartyLayout", "SetPartyLayout layout26", "layout 26", [] { return GameMain::Progress()._formation == 26; }},
    {"SetPartyLayout", "SetPartyLayout 7\n|SetPartyLayout -3", "a number; below 0 is 0",
     [] { return GameMain::Progress()._formation == 0; }},
    {"SetProgressMode", "SetProgressMode guest", "a guest stands in", [] { return GameMain::Progress()._mode == 1; }},
    {"SetProgressMode", "SetProgressMode guest\n|SetProgressMode hero", "any other word: the hero",
     [] { return GameMain::Progress()._mode == 0; }},
    {"SetMembersByName", "SetMembersByName コリン,num2,none", "Corin, Bram and four empty slots",
     [] { return GameMain::Progress()._members[0] == 1 && GameMain::Progress()._members[1] == 2 &&
                 PartySize() == 2; }},
    {"EnableActionButton", "EnableActionButton stop", "the action button is neither drawn nor touched",
     [] { return !GameMain::Field().GetTouchButtons().IsActionButtonEnabled(); }},
    {"StartBattle", "StartBattle 44,after", "battle 44; what follows a comma is no part of the number",
     [] { return GameMain::State() == MainState::Battle && GameState::EventBattleCode == 44; }},
    {"StartBattleNoWait", "StartBattleNoWait 3\n|SetVar $<met_elder>$1", "battle 228, and the next line runs first",
     [] { return GameMain::State() == MainState::Battle && GameState::EventBattleCode == 228 && Var("met_elder") == 1; }},
    {"StartNamedBattle", "SetBattleName 芯どろぼう\n|StartNamedBattle", "a battle against the Wick Thief",
     [] { return GameMain::State() == MainState::Battle && GameState::BattleOrigin == 1 &&
                 MasterData::EnemyNamesPrimary[1] == "芯どろぼう" && GameMain::Events()._battleName.empty(); }},
};
// clang-format on

class KeywordSamples : public PlayedEvent, public ::testing::WithParamInterface<KeywordSample> {};

TEST_P(KeywordSamples, DoWhatTheyAreFor) {
    const KeywordSample& sample = GetParam();
    // Stops at a sample whose keyword is no longer in the table, before a game is booted for it.
    ASSERT_TRUE(EventSyntax::FindKeyword(sample.keyword) != nullptr) << sample.keyword;
    ASSERT_NE(sample.lines.find(sample.keyword), std::string_view::npos) << "the sample uses its keyword";
    Play(sample.lines);
    // Samples come with their operands, so here a reported line is a failure, unlike in the suite
    // above. The errors of start-up were already taken by LoadScripts and do not count.
    EXPECT_EQ(TakeErrorCount(), 0);
    // Has to come before the effect is checked: in an event that is still running, the value may
    // be halfway or not set yet.
    ASSERT_TRUE(PlayerHasControl()) << sample.keyword;
    // An effect may be read while a battle is open, as for StartBattle, since that counts as
    // control too.
    EXPECT_TRUE(sample.holds()) << sample.keyword << ": " << sample.effect;
}

// Several samples may share a keyword, so the index makes the name unique: the two for SetVarBits
// end in _1 and _2. The keyword goes in unchanged, so a sample's keyword may hold only letters and
// digits.
std::string SampleName(const ::testing::TestParamInfo<KeywordSample>& info) {
    return std::string(info.param.keyword) + "_" + std::to_string(info.index);
}

// The samples are copied into the suite, but their text views and function pointers refer to
// literals and functions that last as long as the program.
INSTANTIATE_TEST_SUITE_P(Table, KeywordSamples, ::testing::ValuesIn(kSamples), SampleName);

}  // namespace
}  // namespace ember
