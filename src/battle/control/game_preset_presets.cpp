// GamePreset: the battles that play by themselves, with a fixed party and one opening action.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/battle_action_record.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/battle_static_tables.h"
#include "data/master/id_name_table.h"
#include "data/progress/progress_record.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// Sets up battles that start with a party and an opening scene prepared here instead of the
// player's own. Setup first copies the player's party into _partyBeforePreset, then overwrites
// ProgressRecord, queues the scene in GameState::SceneParticipants and raises PresetActive. A
// battle number outside the handled ranges leaves all of this untouched. Cleanup later calls
// RestorePartyBeforePreset, which writes the copy back, so no change to the party may come before
// the copy is taken.
constexpr int kFirstPresetBattle = 200;
constexpr int kLastPresetBattle = 217;
/// The last of them shows again the party that won the challenge.
constexpr int kRepeatedBattle = 217;
constexpr int kRepeatedBattleBackground = 316;

/// One battle of a fixed party: the party's mode and formation, the background's key, and the opening action with
/// its actors, their values and its targets.
struct PresetBattleRow {
    // A mode of 1 also raises GameState::ProgressModeOne. In both tables the Plan rows have mode 1
    // and the skill rows mode 0.
    int mode;
    int formation;
    int backgroundKey;
    SceneKind kind;
    int actionId;
    std::vector<int> actors;
    std::vector<int> actorValues;
    std::vector<int> targets;
    /// The targets show nothing: the action's numbers are not the point.
    bool targetsShowNothing = false;
    // Copied into each target's _lifeLost. Only the row of battle 213 sets it, and it has to spell
    // out the false before it because the fields are filled by position.
    bool targetsLoseLife = false;
};

// The index is the battle number minus 200, so the 17 rows serve battles 200 to 216 and must stay
// in that order: battle 204 reads the fifth row, Plan 48 with actors 0, 3 and 4. A row missing at
// the end would still compile and leave an empty one in its place.
const std::array<PresetBattleRow, kRepeatedBattle - kFirstPresetBattle>& PresetBattleRows() {
    using enum SceneKind;
    static const std::array<PresetBattleRow, kRepeatedBattle - kFirstPresetBattle> kRows{{
        {0, 1, 127, AllySkill, 103, {0}, {}, {10}},
        {1, 2, 219, Plan, 4, {0, 1, 2}, {1, 5, 19}, {10}},
        {0, 0, 101, AllySkill, 51, {0}, {}, {10}},
        {0, 5, 167, AllySkill, 125, {0}, {19}, {10}},
        {1, 7, 37, Plan, 48, {0, 3, 4}, {4, 5, 1}, {10, 11, 12, 13, 14}},
        {0, 10, 273, AllySkill, 165, {0}, {}, {10}},
        {1, 6, 215, Plan, 25, {0, 1}, {0, 0}, {10}, true},
        {1, 3, 292, Plan, 8, {1, 2, 3, 4}, {0, 0, 0, 0}, {10}, true},
        {0, 2, 10, AllySkill, 120, {0}, {}, {10}},
        {0, 3, 231, AllySkill, 70, {0}, {}, {10}},
        {0, 1, 173, AllySkill, 28, {0}, {}, {10}},
        {1, 3, 274, Plan, 9, {1, 2, 3, 4}, {2, 2, 2, 2}, {10, 11, 12}},
        {0, 10, 34, AllySkill, 66, {0}, {}, {10}},
        {0, 6, 147, AllySkill, 123, {0}, {}, {10}, false, true},
        {0, 8, 251, AllySkill, 213, {0}, {}, {10}},
        {1, 6, 314, Plan, 13, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {10}, true},
        {1, 5, 216, Plan, 51, {0, 3, 4}, {4, 5, 2}, {10}},
    }};
    return kRows;
}

/// The opening action: every target struck, every actor and target in its plain state.
std::shared_ptr<SceneRequest> BuildOpeningAction(const PresetBattleRow& row) {
    auto scene = std::make_shared<SceneRequest>();
    // This comes before the row's own kind is assigned below, so the row's kind is the one that
    // stands.
    scene->SetKindNormal();
    scene->_slotValues = row.actorValues;
    for (const int target : row.targets) {
        BattleActionRecord record;
        record._unitId = target;
        record._value = row.targetsShowNothing ? value_codes::kNothing : 0;
        record._hit = true;
        record._lifeLost = row.targetsLoseLife;
        scene->AddTarget(record);
    }
    scene->_kind = row.kind;
    scene->_code = row.actionId;
    if (row.kind == SceneKind::AllySkill) {
        // A skill plays the first animation number of its table entry, so that list must not be
        // empty. Captions are numbered one above the action: skill 103 takes message 104.
        scene->_scriptNumber = IdNameTable::Entry(row.actionId)._animationNum.front();
        scene->_skillName = MessageTable::GetTextInCurrentLanguage(MessageCategory::Skill, row.actionId + 1);
    } else {
        const MessageCategory caption =
            row.kind == SceneKind::EnemySkill ? MessageCategory::EnemySkill : MessageCategory::PartyAction;
        // Outside ally skills the action id itself is the script number; only the caption's
        // category differs between enemy skills and party actions.
        scene->_scriptNumber = row.actionId;
        scene->_skillName = MessageTable::GetTextInCurrentLanguage(caption, row.actionId + 1);
    }
    // One zero per actor is appended after the row's own values: battle 201 hands in 1, 5, 19 for
    // its three actors, and three zeros follow. A row without values contributes only the zeros.
    for (const int actor : row.actors) {
        BattleActionRecord record;
        record._unitId = actor;
        scene->AddActor(record);
        scene->_slotValues.push_back(0);
    }
    return scene;
}

/// Battles 241 to 244 bring a fixed party and an opening action too, but are fought where their own records say, and
/// lead on to no battle of their own: the round shows the action and ends.
constexpr int kFirstShowBattle = 241;
constexpr int kLastShowBattle = 244;
/// Battle 242 is then fought by the pair battle's rules.
constexpr int kPairShowBattle = 242;
constexpr int kPairBattle = 21;
/// Battle 241's hero strikes one of the two first followers, drawn.
constexpr int kDrawnTargetBattle = 241;
constexpr int kFirstDrawnTarget = 11;
constexpr int kDrawnTargets = 2;

// The background key inside opening is -1 in these rows because SetUpShowBattle does not read it.
// partyTable picks a row of the same party table that battles 200 to 216 use by index.
struct ShowBattleRow {
    int memberCount;
    int partyTable;
    PresetBattleRow opening;
};

const std::array<ShowBattleRow, kLastShowBattle - kFirstShowBattle + 1>& ShowBattleRows() {
    using enum SceneKind;
    static const std::array<ShowBattleRow, kLastShowBattle - kFirstShowBattle + 1> kRows{{
        {6, 17, {0, 10, -1, AllySkill, 29, {0}, {}, {kFirstDrawnTarget}}},
        {2, 17, {0, 14, -1, EnemySkill, 251, {11}, {}, {10}}},
        {6, 18, {1, 9, -1, Plan, 20, {0, 1, 2, 3, 4}, {22, 22, 22, 22, 22}, {10, 11, 12, 13, 14}}},
        {6, 18, {1, 4, -1, Plan, 50, {3, 4, 0}, {4, 5, 3}, {10}}},
    }};
    return kRows;
}

}  // namespace

// Must run before the first write to the progress record. A second call before a restore would
// replace the player's party with the prepared one.
void GamePreset::KeepPartyBeforePreset() {
    const ProgressRecord& before = GameMain::Progress();
    _partyBeforePreset = PartyBeforePreset{.members = before._members,
                                           .formationSlots = before._formationSlots,
                                           .formation = before._formation,
                                           .memberCount = before._memberCount,
                                           .mode = before._mode,
                                           .modeOne = GameState::ProgressModeOne};
}

bool GamePreset::IsShowBattle(int battle) {
    return battle >= kFirstShowBattle && battle <= kLastShowBattle;
}

void GamePreset::SetUpShowBattle(int battle) {
    if (!IsShowBattle(battle)) {
        return;
    }
    KeepPartyBeforePreset();
    // Taken by value, since battle 241 replaces its targets below and the shared static table has
    // to stay as it is.
    ShowBattleRow row = ShowBattleRows().at(static_cast<std::size_t>(battle - kFirstShowBattle));
    if (battle == kDrawnTargetBattle) {
        row.opening.targets = {kFirstDrawnTarget + GameUtil::RandomRange(0, kDrawnTargets)};
    }
    ProgressRecord& progress = GameMain::Progress();
    progress._mode = row.opening.mode;
    GameState::ProgressModeOne = row.opening.mode == 1;
    progress._formation = row.opening.formation;
    const PresetPartyRow& party = BattleStaticTables::_presetParties[row.partyTable];
    // All slots are copied even when fewer members count: battle 242 fills the whole party but
    // sets a member count of 2.
    for (int slot = 0; slot < ProgressRecord::kPartySize; ++slot) {
        progress._members[slot] = party._members[slot];
        progress._formationSlots[slot] = party._formationSlots[slot];
    }
    progress._memberCount = row.memberCount;
    progress.SetGlobalFlags();
    progress.CheckFormation();
    // Cleared after CheckFormation, so that battle 242 goes on with the flag down whatever the
    // check left in it.
    if (battle == kPairShowBattle) {
        GameState::ProgressMismatch = false;
    }
    // The real action id is needed here to find the script and caption, 29 for battle 241; the
    // code can become 0 only afterwards.
    auto opening = BuildOpeningAction(row.opening);
    // The action is the story's: no action of the table stands behind it.
    opening->_code = 0;
    opening->_actorName = scene_tags::kForced;
    GameState::SceneParticipants.push_back(std::move(opening));
    // The local number stays 242 for the tests in this method, while whatever reads
    // EventBattleCode from here on sees 21.
    if (battle == kPairShowBattle) {
        GameState::EventBattleCode = kPairBattle;
    }
    GameState::PresetActive = true;
}

bool GamePreset::IsPresetBattle(int battle) {
    return battle >= kFirstPresetBattle && battle <= kLastPresetBattle;
}

void GamePreset::PresetBattle(int battle) {
    if (!IsPresetBattle(battle)) {
        return;
    }
    KeepPartyBeforePreset();
    // Battle 217 has to leave here: its index would be 17, one past the last row, and at() would
    // throw.
    if (battle == kRepeatedBattle) {
        RepeatLastChallenge();
        return;
    }
    const auto index = static_cast<std::size_t>(battle - kFirstPresetBattle);
    const PresetBattleRow& row = PresetBattleRows().at(index);
    const PresetPartyRow& party = BattleStaticTables::_presetParties[static_cast<int>(index)];
    ProgressRecord& progress = GameMain::Progress();
    progress._mode = row.mode;
    GameState::ProgressModeOne = row.mode == 1;
    progress._formation = row.formation;
    for (int slot = 0; slot < ProgressRecord::kPartySize; ++slot) {
        progress._members[slot] = party._members[slot];
        progress._formationSlots[slot] = party._formationSlots[slot];
    }
    progress._memberCount = ProgressRecord::kPartySize;
    progress.SetGlobalFlags();
    progress.CheckFormation();
    GameState::MapName = GamePreset::BattleMapName(row.backgroundKey);
    GameState::SceneParticipants.push_back(BuildOpeningAction(row));
    // SelectNextState reads this flag: after a defeat with no input down, the battle then closes
    // at once, without the closing fade.
    GameState::PresetActive = true;
}

// Does nothing when no party was kept, as after an ordinary battle. The copy is dropped at the
// end, so a second call cannot overwrite later changes to the party.
void GamePreset::RestorePartyBeforePreset() {
    if (!_partyBeforePreset) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    const PartyBeforePreset& party = *_partyBeforePreset;
    progress._members = party.members;
    progress._formationSlots = party.formationSlots;
    progress._formation = party.formation;
    progress._memberCount = party.memberCount;
    progress._mode = party.mode;
    GameState::ProgressModeOne = party.modeOne;
    progress.SetGlobalFlags();
    _partyBeforePreset.reset();
}

// Rebuilds the party from values held in GameState instead of a table row: SceneValueC is the
// formation, SceneValueA the member count, NewGamePartyA the members and NewGamePartyB their
// formation slots.
void GamePreset::RepeatLastChallenge() {
    ProgressRecord& progress = GameMain::Progress();
    progress._mode = GameState::NewGameFlag ? 1 : 0;
    GameState::ProgressModeOne = GameState::NewGameFlag;
    progress._formation = GameState::SceneValueC;
    for (int slot = 0; slot < ProgressRecord::kPartySize; ++slot) {
        progress._members[slot] = GameState::NewGamePartyA[slot];
        progress._formationSlots[slot] = GameState::NewGamePartyB[slot];
    }
    progress._memberCount = GameState::SceneValueA;
    GameState::MapName = GamePreset::BattleMapName(kRepeatedBattleBackground);
    // The stored scene is queued as it stands, not built anew. With none stored, nothing is queued
    // here, but the battle still counts as a preset one.
    if (GameState::NewGameSetup) {
        GameState::SceneParticipants.push_back(GameState::NewGameSetup);
    }
    GameState::PresetActive = true;
}

}  // namespace ember
