// GameMain: into battles and out of them.

#include <algorithm>
#include <utility>

#include "battle/rules/battle_state.h"
#include "core/fixed_scripts.h"
#include "core/game_bootstrap.h"
#include "core/game_registry.h"
#include "core/util/debug_overlay.h"
#include "core/variable_id.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "engine/platform/memory.h"
#include "field/field_manager.h"
#include "menu/menu_manager.h"
#include "minigame/tournament_bracket.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "storage/file_util.h"
#include "storage/save/save_manager.h"

namespace ember {
namespace {

constexpr int kEscapeGraceUpdates = 8;
constexpr int kRulesTransitionLength = 20;
constexpr int kRulesMusicFadeMilliseconds = 1000;

/// Battles with a higher number are staged for the title's demonstration.
constexpr int kLastStoryBattle = 240;
/// Leaving one of these does not cut the music.
constexpr std::array kBattlesWithFieldMusic{82, 65, 72};
/// These kinds of army battle leave their set-up variables for the next.
constexpr std::array kKindsKeepingFlags{1, 2, 3, 4, 9, 10, 12, 13, 15, 16, 18, 19, 20};

template <typename Values>
bool IsOneOf(int value, const Values& values) {
    return std::ranges::find(values, value) != values.end();
}

void TakeMapSettings() {
    const EncounterRecord& setup = GameMain::Field().GetBattleSetup();
    GameState::MapName = setup.backgroundName;
    GameState::BattleSettingA = setup.groupLow;
    GameState::BattleSettingB = setup.mapValue0;
    GameState::BattleSettingC = setup.mapValue1;
    GameState::BattleSettingD = setup.groupHigh;
}

void LoseBattle(BattleResult result) {
    AudioManager::StopBgm();
    // A bout of a tournament lost puts the party out of the games, not out of the journey: the story that called the
    // tournament goes on and says so.
    const bool storyGoesOn =
        result == BattleResult::Defeat &&
        ((GameState::EventCodeGroupY && GameMain::Progress()._memberCount != 1) || TournamentBracket::IsUnderWay());
    if (!storyGoesOn) {
        GameMain::Flags().resetRequested = true;
    }
}

MainState LeaveBattle() {
    if (GameState::PresetActive && GameState::EventBattleCode > kLastStoryBattle) {
        return MainState::Title;
    }
    if (!IsOneOf(GameState::EventBattleCode, kBattlesWithFieldMusic)) {
        AudioManager::StopBgm();
    }
    AudioManager::PlaySavedBgm();
    GameMain::Flags().afterBattleCountdown = kEscapeGraceUpdates;
    return MainState::Field;
}

void FinishBattle(BattleResult result) {
    if (!GameState::PresetActive && !GameState::EventBattleFlag) {
        AudioManager::StopBgm();
        if (result == BattleResult::EndedByRule || !GameMain::Flags().resetRequested) {
            AudioManager::PlaySavedBgm();
        }
    }
    if (CharacterSprite* trigger = GameRegistry::Get().battleTrigger) {
        trigger->_suspended = true;
        trigger->_moving = false;
    }
}

/// Returns the state that follows.
MainState ApplyOutcome(BattleResult result) {
    if (result == BattleResult::Left) {
        return LeaveBattle();
    }
    if (result == BattleResult::KeyMemberFell || result == BattleResult::Defeat) {
        LoseBattle(result);
    } else {
        FinishBattle(result);
    }
    return MainState::Field;
}

bool IsWorthSaving(BattleResult result) {
    const bool lost =
        result == BattleResult::KeyMemberFell || result == BattleResult::Defeat || result == BattleResult::RoundLimit;
    return !lost && !GameMain::Flags().resetRequested;
}

bool IsScriptRunning() {
    return GameMain::Events().IsEventRunning();
}

/// Started as an event of its own: a bare jump would leave the engine idle, since the event that led here has ended,
/// and the field would stay locked.
void RunAfterBattleScript() {
    const int index = GameMain::Events().FindScript(FixedScripts::kAfterBattle);
    if (index >= 0) {
        GameMain::Events().StartEvent(FixedScripts::kAfterBattle, index);
    }
}

/// No battle screen shows the menus' parchment: while a battle runs, its device storage goes to the battle's own
/// pictures. The end of the battle keeps it again.
void LetGoOfTheMenusParchment() {
    FileUtil::LetGoOfKeptTexture(MenuManager::BackdropPath(MenuManager::kDefaultBackdrop));
}

/// Each set bit of the variable, the highest first, sets the low bit of a battle counter.
void RaiseBattleCounters(int variable, int firstCounter) {
    constexpr int kBits = 8;
    const int bits = GameMain::GetVariable(variable);
    for (int i = 0; i < kBits; ++i) {
        GameMain::Progress()._battleCounters[firstCounter + i] |= bits >> (kBits - 1 - i) & 1;
    }
}

}  // namespace

void GameMain::StartFieldBattle(int origin, CharacterSprite& trigger, int eventCode) {
    TakeMapSettings();
    if (const CharacterSprite* leader = GetPlayer()) {
        GameState::Contact = {trigger._tileX, trigger._tileY, trigger._facing,
                              leader->_tileX, leader->_tileY, leader->_facing};
    }
    GameState::MapBattleFlag = Field().GetBattleSetup().leaderRunning;
    GameState::BattleStartFlag = false;
    GameRegistry::Get().battleTrigger = &trigger;
    if (eventCode != 0) {
        StartEventBattle(eventCode);
    } else {
        EnterBattleFlow(origin);
    }
}

void GameMain::StartEventBattle(int eventCode) {
    TakeMapSettings();
    GameState::EventBattleCode = eventCode;
    GameState::BattleStartFlag = false;
    EnterBattleFlow(battle_origins::kScripted);
}

void GameMain::StartBattleByIndex(int index) {
    GameState::BattleStartFlag = false;
    EnterBattleFlow(index);
}

void GameMain::StartScriptedBattle(int origin) {
    GameRegistry::Get().battleTrigger = nullptr;
    const bool faceToFace = std::exchange(Events()._battlePreset, std::uint8_t{1}) != 0;
    if (faceToFace) {
        constexpr FieldContact kHeadOn{.EnemyX = 100, .EnemyY = 50, .LeaderX = 100, .LeaderY = 100};
        const int enemyFacing = GameState::Contact.EnemyFacing;
        GameState::Contact = kHeadOn;
        GameState::Contact.EnemyFacing = enemyFacing;
    }
    GameState::MapBattleFlag = !faceToFace;
    GameState::BattleStartFlag = false;
    EnterBattleFlow(origin);
}

void GameMain::EnterBattleFlow(int origin) {
    ClearTextOverlays();
    LetGoOfTheMenusParchment();
    GameState::BattleOrigin = origin;
    SetState(MainState::Battle);
    GameBootstrap::ActivityCode = GameBootstrap::kBattleActivity;
    DebugOverlay::BattleStarted = false;
}

void GameMain::EndBattleFlow() {
    // The battle's pictures are gone; the parchment decodes while the field comes back, for the next menu.
    FileUtil::KeepTexturesAgain();
    const BattleResult result = GameState::BattleOutcome;
    SetState(ApplyOutcome(result));
    GameState::PresetActive = false;
    GameState::EventBattleStarted = false;
    GameRegistry::Get().battleTrigger = nullptr;
    GameBootstrap::ActivityCode = GameBootstrap::kNoActivity;
    if (!IsScriptRunning() && IsWorthSaving(result)) {
        CaptureFieldState();
        SaveManager::Save(SaveManager::kAutoSlot);
    }
    if (!IsScriptRunning() && !Flags().skipAfterBattleScript) {
        RunAfterBattleScript();
    }
    Flags().skipAfterBattleScript = false;
    GameState::EventBattleFlag = false;
}

void GameMain::BeginRulesBattle(int mode, int kind, int parameter) {
    if (!ScreenManager::IsFadedOut()) {
        ScreenManager::StartCaptureEffect(kRulesTransitionLength, ScreenEffect::MosaicOutHeld);
    }
    BattleTables::battleRequestArg = mode;
    BattleTables::battleKind = kind;
    BattleTables::leaderIdA = parameter;
    LetGoOfTheMenusParchment();
    // The ground's pictures decode while the mosaic closes the screen.
    BattleState::DecodeScreenSoon();
    SetState(MainState::BattleTransition);
    if (kind != 0) {
        AudioManager::FadeOutBgm(kRulesMusicFadeMilliseconds);
    }
}

void GameMain::StartListedBattle(int mode, int kind, int parameter) {
    BeginRulesBattle(mode, kind, parameter);
}

void GameMain::StartRulesBattle() {
    constexpr int kFirstHighCounter = 8;
    RaiseBattleCounters(VariableId::kRulesBattleFlagsLow, 0);
    RaiseBattleCounters(VariableId::kRulesBattleFlagsHigh, kFirstHighCounter);
    if (DebugOverlay::BattleKeep || !IsOneOf(BattleTables::battleKind, kKindsKeepingFlags)) {
        SetVariable(VariableId::kRulesBattleFlagsLow, 0);
        SetVariable(VariableId::kRulesBattleFlagsHigh, 0);
    }
    GameRegistry& registry = GameRegistry::Get();
    registry.rulesBattle = std::make_shared<BattleState>();
    registry.rulesBattle->phase = 0;
    registry.rulesBattle->Update();
    registry.rulesBattle->phase = 1;
    // Kind 0 is the opening's own battle: the intro steps it in place of the field.
    if (BattleTables::battleKind == 0 && !DebugOverlay::BattleKeep) {
        SetState(MainState::StartLogos);
    } else {
        SetState(MainState::RulesBattle);
    }
}

void GameMain::UpdateRulesBattle() {
    GameRegistry& registry = GameRegistry::Get();
    if (!registry.rulesBattle) {
        EndRulesBattle();
        return;
    }
    if (Flags().resetRequested) {
        // The field carries the reset out; the battle releases what it made first.
        registry.rulesBattle->EndBattle();
        EndRulesBattle();
        return;
    }
    registry.rulesBattle->Update();
    // The battle is dropped only once its own frame is over.
    if (registry.rulesBattle->endModeRequested) {
        EndRulesBattle();
    }
}

void GameMain::EndRulesBattle() {
    GameRegistry::Get().rulesBattle.reset();
    engine::ReturnFreeMemory();
    FileUtil::KeepTexturesAgain();
    SetState(MainState::Field);
}

void GameMain::ReleaseRulesBattle() {
    GameRegistry& registry = GameRegistry::Get();
    if (registry.rulesBattle) {
        registry.rulesBattle->EndBattle();
        registry.rulesBattle.reset();
    }
    FileUtil::KeepTexturesAgain();
}

BattleState* GameMain::RulesBattle() {
    return GameRegistry::Get().rulesBattle.get();
}

}  // namespace ember
