// GamePreset: setting a battle up.

#include "battle/control/game_preset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "battle/units/encounter_builder.h"

#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "render/components/background_layers.h"
#include "render/screen_manager.h"
#include "script/event/event_script_engine.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"
#include "storage/named_tables.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

constexpr int kBattleMusic = 78;

/// The numbered battles that have music of their own; every other plays the battle's theme.
struct BattleMusic {
    int firstBattle;
    int lastBattle;
    int music;
};
constexpr std::array<BattleMusic, 30> kBattleMusicRows{{
    {4, 4, 66},     {6, 6, 66},     {8, 8, 66},     {15, 16, 66},   {26, 26, 66},   {31, 31, 66},
    {37, 37, 66},   {41, 41, 66},   {48, 48, 66},   {90, 92, 66},   {120, 121, 66}, {126, 127, 66},
    {141, 142, 66}, {177, 181, 66}, {183, 183, 66}, {225, 239, 66}, {11, 14, 39},   {20, 25, 84},
    {28, 28, 68},   {30, 30, 9},    {46, 46, 70},   {65, 65, 58},   {72, 72, 58},   {82, 82, 8},
    {93, 96, 76},   {123, 124, 88}, {135, 136, 71}, {182, 182, 93}, {219, 219, 87}, {255, 255, 87},
}};

/// The ash keeper's hall sounds by how far its story has come: at its last stage the hall's own dread, else its
/// stirring.
constexpr int kAshHallFirstBattle = 9;
constexpr int kAshHallSecondBattle = 10;
constexpr std::string_view kAshHallStageVariable = "ash_hall_stage";
constexpr int kAshHallLastStage = 6;
constexpr int kAshHallLastStageMusic = 66;
constexpr int kAshHallMusic = 79;

constexpr int kOpeningFadeLength = 20;
/// The pair battle opens out of white, slowly.
constexpr int kPairOpeningFadeLength = 210;
/// The enemy formation whose first place a numbered battle's stand-in enemy takes.
constexpr int kLoneEnemyFormation = 1;
/// The highest enemy that a battle against one given enemy may name.
constexpr int kLastSingleEnemy = 319;
/// In a duel series the hero is looked for among the first nine places, else the tenth is named.
constexpr int kDuelKeySearch = 9;
/// After the fade-in, the stage's start waits at least so long.
constexpr int kStartWaitFrames = 60;

constexpr int kFacingUp = 0;
constexpr int kFacingDown = 1;
constexpr int kFacingLeft = 2;
constexpr int kFacingRight = 3;

/// Worn by the last member in the line-up, it gives the party one chance in so many to catch the enemies unaware.
constexpr int kSurpriseCharm = 199;
constexpr int kSurpriseCharmOdds = 4;

/// In the battles of the challenger's sides the party's strength decides which side the challenger takes: the
/// threshold of battle n is 3n - 414, 15 to 21.
constexpr int kFirstSideBattle = 143;
constexpr int kLastSideBattle = 145;
constexpr int kSideThresholdStep = 3;
constexpr int kSideThresholdBase = 414;

/// Story value 224 holds a bit for each kind of notable enemy that the party has met, and the top bit once any.
constexpr int kNotableEnemiesValue = 224;
constexpr int kNotableEnemiesMet = 128;
struct NotableEnemies {
    int bit;
    std::span<const int> ids;
};
/// The elders of the first groups and the chapter's warden; the royal tier of the first six groups; two badgers; and
/// the dread creeper.
constexpr std::array kGreatLeaders{12, 28, 260};
constexpr std::array kRoyalTier{15, 31, 47, 63, 79, 95};
constexpr std::array kBadgers{226, 232};
constexpr std::array kDreadCreeper{43};
constexpr std::array<NotableEnemies, 4> kNotableEnemies{{
    {8, kGreatLeaders},
    {4, kBadgers},
    {2, kDreadCreeper},
    {1, kRoyalTier},
}};

/// In the ash keeper's hall the keeper stands among shades that look as it does, and one place is left for its herald.
constexpr int kAshShade = 256;
constexpr int kAshKeeper = 257;
constexpr int kAshHallPlaces = 8;
constexpr int kAshHeraldPlace = 8;

/// The moor sprite of battle 14 opens the battle dozing.
constexpr int kDozingSpriteBattle = 14;
constexpr int kDozingStrength = 20;
/// In the pair battle the partner who stood with the enemy fights beside the hero, with full gauges, from a place
/// of its own.
constexpr int kPairBattle = 21;
constexpr int kPairPartner = 1;
constexpr int kPairPartnerColumn = 28;
constexpr int kPairPartnerRow = 19;
constexpr int kPairFormation = 14;
constexpr int kPairPartnerPoints = 100;
constexpr int kPairPartnerHand = 2;
/// In the escort battle the one escorted walks with the enemies' column, on the allies' side.
constexpr int kEscortBattle = 28;
constexpr int kEscorted = 3;
struct EntryPlace {
    int entry;
    int column;
    int row;
};
constexpr std::array<EntryPlace, 4> kEscortPlaces{{{3, 32, 23}, {0, 19, 14}, {1, 16, 13}, {2, 22, 9}}};
/// Battle 178 is fought on the ground of the first class of its kind, whatever its map.
constexpr int kHollowGroundBattle = 178;

/// Whether any unit in play stands in the front line; with `ableOnly`, any that can also act.
bool AnyInFrontLine(const Party& party, bool ableOnly) {
    for (int position = 0; position < party.Size(); ++position) {
        const BattleUnit& unit = party.GetMember(position);
        if (unit.IsOnField() && unit._participates && (!ableOnly || unit.CanAct())) {
            return true;
        }
    }
    return false;
}

/// Brings every unit in play to the front line.
void BringAllToFrontLine(const Party& party) {
    for (int position = 0; position < party.Size(); ++position) {
        BattleUnit& unit = party.GetMember(position);
        if (unit.IsOnField()) {
            unit._participates = true;
        }
    }
}

/// The party struck the enemies from behind: they are caught off guard in the first round.
void ApplySurpriseAttack() {
    GameState::ScenarioFlagC = true;
    GameState::RoundFlagC = true;
}

}  // namespace

void GamePreset::BuildEncounter() {
    if (GameState::BattleOrigin >= 0) {
        EncounterBuilder::BuildSingle(std::clamp(GameState::BattleOrigin, 0, kLastSingleEnemy));
        return;
    }
    const int code = GameState::EventBattleCode;
    if (GameState::BattleOrigin == battle_origins::kScripted && code >= 1 && code <= kBattleDefinitionCount) {
        BuildScriptedEnemyEntries();
        return;
    }
    EncounterBuilder builder;
    builder.Init();
    builder.BuildRandom();
}

void GamePreset::BuildScriptedEnemyEntries() {
    if (GameState::EventCode9Or10) {
        PlaceBattle9And10Enemies();
        return;
    }
    EncounterBuilder builder;
    builder.Init();
    builder.SetupFromRecord(MasterData::BattleDefinitionTable[GameState::EventBattleCode - 1]);
    builder.BuildEvent();
    GiveSomebodyToFight();
}

void GamePreset::GiveSomebodyToFight() {
    if (GameState::EnemyEntries.empty()) {
        const EncounterSlot& place = MasterData::EncounterFormations[kLoneEnemyFormation][0];
        GameState::EnemyEntries.push_back({0, place.Column, place.Row});
    }
}

void GamePreset::PlaceBattle9And10Enemies() {
    // The ash keeper hides among seven of its shades, with its herald behind them; which shade it is, is drawn once
    // the units are set up.
    GameState::EnemyEntries = {
        {kAshShade, 27, 16}, {kAshKeeper, 27, 23}, {kAshShade, 22, 20}, {kAshShade, 17, 12},  {kAshShade, 17, 24},
        {kAshShade, 12, 10}, {kAshShade, 12, 17},  {kAshShade, 12, 24}, {kAshKeeper, 20, 14},
    };
}

void GamePreset::PlayBattleMusic() {
    if (GameState::BattleOrigin != battle_origins::kScripted) {
        AudioManager::PlayBgmByNumber(kBattleMusic);
        return;
    }
    // A battle of a fixed party brings its presentation, and with it its sound.
    if (GameState::PresetActive) {
        return;
    }
    const int battle = GameState::EventBattleCode;
    if (battle == kAshHallFirstBattle || battle == kAshHallSecondBattle) {
        PlayVariableMusic();
        return;
    }
    const auto* row = std::ranges::find_if(kBattleMusicRows, [battle](const BattleMusic& entry) {
        return battle >= entry.firstBattle && battle <= entry.lastBattle;
    });
    AudioManager::PlayBgmByNumber(row != kBattleMusicRows.end() ? row->music : kBattleMusic);
}

void GamePreset::PlayVariableMusic() {
    // The name belongs to the event scripts' table; without it the content is broken, and the record says so.
    const int variable = GameMain::Events().Tables().IndexOf(kAshHallStageVariable);
    const int stage = GameMain::Progress()._progressValues[variable];
    AudioManager::PlayBgmByNumber(stage == kAshHallLastStage ? kAshHallLastStageMusic : kAshHallMusic);
}

void GamePreset::ApplyBackAttack() {
    ProgressRecord& progress = GameMain::Progress();
    const int formation = progress.GetDefaultFormation();
    if (formation < 0) {
        return;
    }
    GameState::ScenarioFlagB = true;
    progress._formation = formation;
    for (int position = 0; position <= slots::kReserve; ++position) {
        BattleUnit& ally = AllyParty.GetMember(position);
        ally._resistance.Load(progress._formation, position);
        ally._participates = MasterData::FormationGrid[progress._formation][position].IsFrontLine();
        ally.RollOrderBase();
    }
}

void GamePreset::CheckContactDirection() {
    if (GameState::MapBattleFlag) {
        ApplyBackAttack();
        return;
    }
    const FieldContact& contact = GameState::Contact;
    const int ex = contact.EnemyX;
    const int ey = contact.EnemyY;
    const int px = contact.LeaderX;
    const int py = contact.LeaderY;
    const int pd = contact.LeaderFacing;
    const int ed = contact.EnemyFacing;
    if (px == ex) {
        if ((pd == kFacingDown && py > ey) || (pd == kFacingUp && py < ey)) {
            ApplyBackAttack();
        }
        if ((ed == kFacingDown && py < ey) || (ed == kFacingUp && py > ey)) {
            ApplySurpriseAttack();
        }
    }
    if (py == ey) {
        if ((pd == kFacingRight && px > ex) || (pd == kFacingLeft && px < ex)) {
            ApplyBackAttack();
        }
        if ((ed == kFacingRight && px < ex) || (ed == kFacingLeft && px > ex)) {
            ApplySurpriseAttack();
        }
    }
}

void GamePreset::DecideOpeningAdvantage() {
    if (GameState::BattleOrigin == battle_origins::kFieldContact) {
        if (std::exchange(_memberHasItem199, false) && GameUtil::RandomRange(0, kSurpriseCharmOdds) == 0) {
            ApplySurpriseAttack();
            return;
        }
        CheckContactDirection();
        return;
    }
    const int battle = GameState::EventBattleCode;
    if (battle < kFirstSideBattle || battle > kLastSideBattle) {
        return;
    }
    // The challenger joins the side of light when the party's leading five are, on the whole, a match for it.
    int sum = 0;
    int count = 0;
    for (int position = 0; position < slots::kReserve; ++position) {
        const BattleUnit& ally = AllyParty.GetMember(position);
        if (!ally._isVacant) {
            sum += ally.GetDerivedValue();
            ++count;
        }
    }
    const int average = count > 0 ? sum / count : 0;
    _averageAboveThreshold = average >= battle * kSideThresholdStep - kSideThresholdBase;
}

void GamePreset::MarkNotableEnemies() {
    int& seen = GameMain::Progress()._progressValues[kNotableEnemiesValue];
    for (const EnemyEntry& entry : GameState::EnemyEntries) {
        for (const NotableEnemies& set : kNotableEnemies) {
            if (std::ranges::find(set.ids, entry.KindId) != set.ids.end()) {
                seen |= set.bit;
            }
        }
        if (seen != 0) {
            seen |= kNotableEnemiesMet;
        }
    }
}

bool GamePreset::IsSpecialSlotValue(int value) {
    return value >= kFirstGuest && value <= kLastGuest;
}

void GamePreset::PutFreshAllyUnit(int position) {
    auto unit = std::make_shared<BattleUnit>();
    unit->SetSlotId(position);
    SetAllyUnit(position, std::move(unit));
}

void GamePreset::SetupAllyUnits() {
    ProgressRecord& progress = GameMain::Progress();
    // Every set-up starts from fresh units: a place that the party no longer fills keeps nothing of who stood there.
    for (int position = 0; position < slots::kPerSide; ++position) {
        PutFreshAllyUnit(position);
    }
    // The guests share one record, which takes the name of the first of them in the party.
    if (const auto* guest = std::ranges::find_if(progress._formationSlots, IsSpecialSlotValue);
        guest != progress._formationSlots.end()) {
        GameMain::Character(kGuestRecord).CharacterId = *guest;
    }
    // With one member more than the formation's places, the last in the line-up waits in the reserve; when that is
    // the hero, the hero leads the others from there.
    const bool guestMode = GameState::ProgressMismatch;
    const int last = progress._memberCount - 1;
    const bool guestIsHero = guestMode && last >= 0 && progress._members[0] == progress._formationSlots.at(last);
    GameState::ProgressModeOne = guestIsHero;
    progress._mode = guestIsHero ? 1 : 0;
    GameState::ScenarioStep = progress._memberCount - (guestMode ? 1 : 0) + (guestIsHero ? 1 : 0);
    // Each unit stands where the formation puts its member, as the stage draws them.
    for (int position = 0; position < ProgressRecord::kPartySize; ++position) {
        const int character = progress._formationSlots[position];
        // Any other number than a character's is bad data, which the character array refuses.
        if (character == kNoCharacter) {
            continue;
        }
        const CharacterRecord& member = GameMain::Character(character);
        // Only the last member in the line-up counts: the charm works for the one who walks at the back.
        const std::array worn{member.EquipB1, member.EquipB2, member.EquipB3, member.EquipB4};
        _memberHasItem199 = std::ranges::find(worn, kSurpriseCharm) != worn.end();
        BattleUnit& ally = AllyParty.GetMember(position);
        ally._resistance.Load(progress._formation, position);
        ally.SetupFromMember(GameMain::Character(character));
        ally._participates = MasterData::FormationGrid[progress._formation][position].IsFrontLine();
        GameState::PositionMarks[position] = true;
    }
    GameState::BattleSettingE = 0;
    if (guestMode && last >= 0) {
        SetUpGuest(last);
    }
    if (guestIsHero) {
        AllyParty.GetMember(slots::kReserve)._isHidden = true;
    }
    ApplySpecialAllyRules();
}

void GamePreset::SetUpGuest(int last) {
    ProgressRecord& progress = GameMain::Progress();
    BattleUnit& guest = AllyParty.GetMember(slots::kReserve);
    // With a full party the last member already stands in the reserve slot.
    if (progress._memberCount != ProgressRecord::kPartySize) {
        const int character = progress._formationSlots.at(last);
        if (character >= 0 && character < kCharacterCount) {
            guest.SetupFromMember(GameMain::Character(character));
        }
        // The member's own place is left to a fresh unit.
        PutFreshAllyUnit(last);
    }
    // The member in reserve gives orders and is not struck; how well it leads slows the enemies.
    guest._isVacant = true;
    guest.SetHp(0);
    const int roll = GameUtil::RandomRange(0, (guest.GetStat5() + 2 * guest.GetStat6()) / 16 + 1);
    GameState::BattleSettingE = roll + static_cast<int>(std::sqrt(static_cast<float>(guest._level / 2)));
    progress.CheckFormation();
}

void GamePreset::SetupEnemyUnits() {
    // A group already composed, as by a script, is kept; a duel series lines up its own.
    if (GameState::EventCode225To239) {
        BuildDuelEntries();
    } else if (GameState::EnemyEntries.empty()) {
        BuildEncounter();
    }
    MarkNotableEnemies();
    // The ash keeper's hall sets its shades up by its own rule.
    if (!GameState::EventCode9Or10) {
        for (int position = 0; position < std::ssize(GameState::EnemyEntries) && position < slots::kFieldPositions;
             ++position) {
            BattleUnit& enemy = EnemyParty.GetMember(position);
            enemy.SetupFromEnemy(GameState::EnemyEntries[position].KindId);
            enemy._participates = GameState::EnemySlotPlaces[position].IsBeyondColumn10();
            GameState::PositionEnabled[position] = true;
        }
    }
    ApplySpecialEnemyRules();
    PlaceEnemyFrontLine();
}

void GamePreset::PlaceEnemyFrontLine() {
    // A group with nobody in front stands all in front.
    if (!AnyInFrontLine(EnemyParty, false)) {
        BringAllToFrontLine(EnemyParty);
    }
    if (GameState::FormationIndex == -1) {
        if (GameState::BattleOrigin == battle_origins::kScripted) {
            for (int position = 0; position < slots::kFieldPositions; ++position) {
                EnemyParty.GetMember(position)._participates = GameState::EnemySlotPlaces[position].IsBeyondColumn10();
            }
        }
        if (!AnyInFrontLine(EnemyParty, true)) {
            BringAllToFrontLine(EnemyParty);
        }
    } else {
        EnemyParty.ApplyFormation();
    }
    if (GameState::EventCode9Or10) {
        for (int position = 0; position < kAshHallPlaces; ++position) {
            EnemyParty.GetMember(position)._participates = true;
        }
    }
    if (GameState::EventCode28) {
        EnemyParty.GetMember(0)._participates = true;
        EnemyParty.GetMember(1)._participates = GameState::BattleFlagE;
        EnemyParty.GetMember(2)._participates = true;
    }
}

void GamePreset::SetEnemyUnit(int position, std::shared_ptr<BattleUnit> unit) {
    unit->SetSlotId(slots::kFirstEnemy + position);
    AllUnits.at(static_cast<std::size_t>(slots::kFirstEnemy + position)) = unit;
    EnemyUnits.at(static_cast<std::size_t>(position)) = std::move(unit);
}

void GamePreset::ApplySpecialEnemyRules() {
    if (GameState::BattleOrigin != battle_origins::kScripted) {
        return;
    }
    // A numbered battle's leader and its followers may stand longer than their kind, and all may act at one pace.
    const BattleDefinition& definition = GameState::BattleRow;
    const int count = std::min(static_cast<int>(std::ssize(GameState::EnemyEntries)), slots::kPerSide);
    for (int position = 0; position < count; ++position) {
        BattleUnit& enemy = EnemyParty.GetMember(position);
        enemy.ScaleMaxHp(position == 0 ? definition._leaderHpFactor : definition._followerHpFactor);
        if (definition._enemyStatBase >= 0) {
            enemy.SetStat2Base(definition._enemyStatBase);
            enemy.RollOrderBase();
        }
    }
    const int battle = GameState::EventBattleCode;
    if (GameState::EventCode9Or10) {
        HideAshKeeperAmongShades(count);
    } else if (battle == kDozingSpriteBattle) {
        BattleUnit& sprite = EnemyParty.GetMember(0);
        sprite.ApplyStatus3(kDozingStrength);
        sprite._status3 = true;
    } else if (battle == kPairBattle) {
        BringPartnerOver();
    } else if (battle == kEscortBattle) {
        BringEscortedOver();
    } else if (battle == kHollowGroundBattle) {
        GameState::BackgroundClassA = 1;
    }
}

void GamePreset::HideAshKeeperAmongShades(int count) {
    for (int position = 0; position < count; ++position) {
        GameState::PositionEnabled[position] = true;
        EnemyParty.GetMember(position)._participates = true;
    }
    const int keeper = GameUtil::RandomRange(0, kAshHallPlaces);
    FlowManager->SetHiddenEnemyIndex(keeper);
    EnemyParty.GetMember(keeper).SetupFromEnemy(kAshKeeper);
    const int shade = (keeper + 1) % kAshHallPlaces;
    BattleUnit& first = EnemyParty.GetMember(shade);
    first.SetupFromEnemy(kAshShade);
    first._isDecoy = false;
    for (int position = 0; position < kAshHallPlaces; ++position) {
        if (EnemyParty.GetMember(position)._isVacant) {
            auto copy = first.Clone();
            copy->_isDecoy = true;
            SetEnemyUnit(position, std::move(copy));
        }
    }
    auto herald = std::make_shared<BattleUnit>();
    herald->_characterId = kAshKeeper;
    herald->_isVacant = true;
    SetEnemyUnit(kAshHeraldPlace, std::move(herald));
    // The hall trembles until the first commands are given.
    _shake.Start(RandomJitter::kEndless, 0, 0, 1, 3);
}

void GamePreset::BringPartnerOver() {
    // A group that a script composed smaller has no partner among the enemies to bring over.
    if (std::ssize(GameState::EnemyEntries) <= kPairPartner) {
        return;
    }
    GameState::EnemyEntries[kPairPartner].Column = kPairPartnerColumn;
    GameState::EnemyEntries[kPairPartner].Row = kPairPartnerRow;
    auto partner = EnemyParty.GetMember(kPairPartner).Clone();
    EnemyParty.GetMember(kPairPartner)._isVacant = true;
    GameState::PositionEnabled[kPairPartner] = false;
    partner->SetSlotId(kPairPartner);
    SetAllyUnit(kPairPartner, partner);
    const BattleUnit& hero = *AllyUnits[0];
    if (partner->_slotTable && hero._slotTable) {
        partner->_slotTable->SetEntry(kPairPartnerHand, hero._slotTable->GetEntryId(0));
    }
    partner->SetMaxPointsA(kPairPartnerPoints);
    partner->SetMaxPointsB(kPairPartnerPoints);
    partner->SetPointsA(kPairPartnerPoints);
    partner->SetPointsB(kPairPartnerPoints);
    ProgressRecord& progress = GameMain::Progress();
    progress._formation = kPairFormation;
    for (int position = 0; position <= kPairPartner; ++position) {
        BattleUnit& ally = *AllyUnits[static_cast<std::size_t>(position)];
        ally._resistance.Load(kPairFormation, position);
        ally._participates = MasterData::FormationGrid[kPairFormation][position].IsFrontLine();
    }
    partner->_participates = AllyUnits[0]->_participates;
}

void GamePreset::BringEscortedOver() {
    auto& entries = GameState::EnemyEntries;
    for (const EntryPlace& place : kEscortPlaces) {
        if (place.entry < std::ssize(entries)) {
            entries[static_cast<std::size_t>(place.entry)].Column = place.column;
            entries[static_cast<std::size_t>(place.entry)].Row = place.row;
        }
    }
    // A group that a script composed smaller has nobody to escort.
    if (kEscorted < std::ssize(entries)) {
        auto escorted = EnemyParty.GetMember(kEscorted).Clone();
        EnemyParty.GetMember(kEscorted)._isVacant = true;
        escorted->SetSlotId(kEscorted);
        SetAllyUnit(kEscorted, std::move(escorted));
    }
    EnemyParty.GetMember(0)._participates = true;
    EnemyParty.GetMember(1)._participates = GameState::BattleFlagE;
    EnemyParty.GetMember(2)._participates = true;
}

void GamePreset::SetupCombinedUnits() {
    const int hero = GameMain::Progress()._members[0];
    const auto leads = [&](int position) {
        const BattleUnit& unit = AllParty.GetMember(position);
        return !unit._isVacant && unit._characterId == hero;
    };
    if (GameState::EventCode225To239) {
        NumberDuelSlots();
        // Whoever fights, the series is lost only when the whole line has fallen.
        GameState::ScenarioFlagA = false;
        GameState::ScenarioValueA = kDuelKeySearch;
        for (int position = 0; position < kDuelKeySearch; ++position) {
            if (leads(position)) {
                GameState::ScenarioValueA = position;
                break;
            }
        }
        return;
    }
    // The hero's fall ends the battle, whoever else still stands.
    GameState::ScenarioFlagA = false;
    GameState::ScenarioValueA = slots::kReserve;
    for (int position = 0; position < slots::kReserve; ++position) {
        if (leads(position)) {
            GameState::ScenarioValueA = position;
            GameState::ScenarioFlagA = true;
            break;
        }
    }
}

void GamePreset::SetupForMenu() {
    ResetBattleValues();
    SetupAllyUnits();
}

void GamePreset::Begin() {
    InitSubsystems();
    SetUpBattle();
    // The quit question must not interrupt a battle; the end of the battle gives it back.
    _savedQuitAllowed = std::exchange(GameMain::Flags().quitAllowed, false);
    if (GameState::EventCode21) {
        ScreenManager::FadeInFromWhite(kPairOpeningFadeLength);
    } else {
        ScreenManager::FadeInFromBlack(kOpeningFadeLength);
    }
    State = &GamePreset::FadeInWait;
}

void GamePreset::SetUpBattle() {
    ResetBattleValues();
    RefreshListRegistry();
    ClearBattleQueues();
    GameState::ResultListB.clear();
    ApplyBattleId();
    PlayBattleMusic();
    LoadBattleBackground();
    SetupAllyUnits();
    SetupEnemyUnits();
    SetupCombinedUnits();
    StartBattle();
    ClearTemporaryButtons();
    // A back attack moves the party to another formation, which the stage and the menus then show.
    DecideOpeningAdvantage();
    InitScenePlayer();
    _gauges->LoadResources();
    ConnectMenuPages();
    ConnectStatusPages();
    ConnectMainMenu();
    GameState::RoundScratch = 0;
}

void GamePreset::RefreshListRegistry() {
    ListRegistry::ReloadIfEnabled();
}

void GamePreset::StartBattle() {
    FlowManager->SetParties(AllParty, AllyParty, EnemyParty);
    FlowManager->SetSources(GameState::ResultListA, GameState::ResultListB);
    FlowManager->Begin();
}

void GamePreset::ClearTemporaryButtons() {
    InputManager::RemoveFlaggedButtons();
}

void GamePreset::InitScenePlayer() {
    _stage->Initialize();
}

void GamePreset::ConnectMenuPages() {
    _menuPages->Open();
    _menuPages->SetScenePlayer(_stage.get());
    _menuPages->SetFinishCallback([this] { OnMenuFinished(); });
}

void GamePreset::ConnectStatusPages() {
    _statusPages->Open();
    _statusPages->SetScenePlayer(_stage.get());
    _statusPages->SetFinishCallback([this] { OnMenuFinished(); });
}

void GamePreset::ConnectMainMenu() {
    if (!BattleCommandMenu::IsActive()) {
        return;
    }
    _commandMenu->Setup();
    _commandMenu->SetScenePlayer(_stage.get());
    _commandMenu->SetFinishedCallback([this] { OnMenuFinished(); });
}

void GamePreset::FadeInWait() {
    if (!ScreenManager::IsFadeDone()) {
        return;
    }
    ScreenManager::StartFadeTimer(kStartWaitFrames);
    State = &GamePreset::WaitScenePlayerReady;
    // The party's run-in counts its frames from here.
    _stage->Stage()._frameCounter = 0;
}

}  // namespace ember
