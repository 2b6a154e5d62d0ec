#include "menu/command/battle_status_display.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

struct FlagText {
    bool set;
    int message;
};

/// How far above the point on which an enemy stands its status stands.
constexpr int kStatusRise = 29;
/// What `GaugeNumberDisplay::GetSpecialIdKind` says of the enemies: one that fills the field, or one among guards.
constexpr int kLoneEnemy = 1;
constexpr int kGuardedEnemies = 2;
/// The lone enemy's name stands below and left of the stage's place for it.
constexpr int kLoneEnemySlot = 18;
constexpr engine::Vec2 kLoneEnemyNameShift{-60, 135};
constexpr float kGuardedNameRise = 20;
constexpr float kTextScale = 0.85F;
constexpr engine::Color32 kTextColor{255, 255, 255, 255};

std::string Text(int message) {
    return MessageTable::GetText(MessageCategory::System, message);
}

void AppendSet(std::vector<std::string>& texts, std::initializer_list<FlagText> flags) {
    for (const FlagText& flag : flags) {
        if (flag.set) {
            texts.push_back(Text(flag.message));
        }
    }
}

/// Blindness and poison leave the unit in the player's hands, so its condition level does not show them.
bool HasMildCondition(const BattleUnit& unit) {
    return unit._extraStatus || unit._isPoisoned;
}

void DrawLabel(const std::string& text, engine::Vec2 point) {
    ScreenManager::DrawText(text, static_cast<int>(point.x), static_cast<int>(point.y), kTextColor, TextFlags::kShadow,
                            TextAlign::Centre, kTextScale, TextAnchor::Top);
}

}  // namespace

std::vector<std::string> EnemyStatusTexts::GetStateTexts(const BattleUnit& unit) {
    std::vector<std::string> texts;
    AppendSet(texts, {{unit._status2, 311}, {unit._status3, 310}});
    if (unit.GetStatusCode() == StatusCode::None || texts.empty()) {
        texts.emplace_back();
    }
    return texts;
}

std::vector<std::string> EnemyStatusTexts::GetConditionTexts(const BattleUnit& unit) {
    std::vector<std::string> texts;
    AppendSet(texts, {{unit._extraStatus, 309},
                      {unit._isPoisoned, 308},
                      {unit._conditionA, 305},
                      {unit._conditionB, 306},
                      {unit._conditionC, 307}});
    if ((unit.GetConditionLevel() == ConditionLevel::None && !HasMildCondition(unit)) || texts.empty()) {
        texts.emplace_back();
    }
    return texts;
}

bool EnemyStatusTexts::HasStatus(const BattleUnit& unit) {
    return unit.GetStatusCode() != StatusCode::None || unit.GetConditionLevel() != ConditionLevel::None ||
           HasMildCondition(unit);
}

std::vector<std::string> EnemyStatusTexts::GetTexts(int enemyIndex) {
    const BattleUnit& unit = GameMain::Preset().EnemyParty.GetMember(enemyIndex);
    std::vector<std::string> texts;
    if (unit.GetStatusCode() != StatusCode::None) {
        std::ranges::copy(GetStateTexts(unit), std::back_inserter(texts));
    }
    if (unit.GetConditionLevel() != ConditionLevel::None || HasMildCondition(unit)) {
        std::ranges::copy(GetConditionTexts(unit), std::back_inserter(texts));
    }
    if (!HasStatus(unit)) {
        texts.emplace_back();
    }
    return texts;
}

void BattleStatusDisplay::Open() {
    _gauges.Load();
    _cycleTimers.fill(0.0F);
    _cycleIndex.fill(0);
    for (auto& texts : _statusTexts) {
        texts.clear();
    }
}

void BattleStatusDisplay::Close() {
    _gauges.Release();
    _gauges.ReleaseTextures();
    _cycleTimers.fill(0.0F);
    _cycleIndex.fill(0);
    for (auto& texts : _statusTexts) {
        texts.clear();
    }
}

void BattleStatusDisplay::Reset() {
    // The battle's own numbers beside the figures stay: only this view's copies go, so that closing the view does
    // not leave the members without their Health for the rest of the turn.
    _gauges.ReleaseAll();
    _cycleTimers.fill(0.0F);
    _cycleIndex.fill(0);
}

void BattleStatusDisplay::RefreshGauges() {
    if (const SceneScriptPlayer* stage = GameMain::Preset().MessageStage()) {
        _gauges.RefreshAll(*stage);
    }
}

void BattleStatusDisplay::UpdateTexts() {
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        _statusTexts[index] = EnemyStatusTexts::GetTexts(slot);
        if (_statusTexts[index].empty()) {
            continue;
        }
        _cycleTimers[index] += kCycleStep;
        if (_cycleTimers[index] > kCycleLength) {
            _cycleIndex[index] = (_cycleIndex[index] + 1) % static_cast<int>(_statusTexts[index].size());
            _cycleTimers[index] = 0.0F;
        }
    }
}

const std::string& BattleStatusDisplay::GetShownText(int slot) const {
    static const std::string kNone;
    const auto index = static_cast<std::size_t>(slot);
    const std::vector<std::string>& texts = _statusTexts.at(index);
    if (texts.empty()) {
        return kNone;
    }
    // The texts are rebuilt every frame, so an enemy that has just lost a status has fewer than the index counts.
    const int shown = _cycleIndex[index] < std::ssize(texts) ? _cycleIndex[index] : 0;
    return texts[static_cast<std::size_t>(shown)];
}

void BattleStatusDisplay::Draw() {
    if (GameState::EnemyInfoSuppressed) {
        return;
    }
    UpdateTexts();
    if (const SceneScriptPlayer* stage = GameMain::Preset().MessageStage()) {
        _gauges.Draw(*stage);
    }
    std::vector<int> kinds;
    for (const EnemyEntry& entry : GameState::EnemyEntries) {
        kinds.push_back(entry.KindId);
    }
    DrawNames(GaugeNumberDisplay::GetSpecialIdKind(kinds));
}

float BattleStatusDisplay::GuardedNameRise(int slot) {
    return slot == 1 && GameMain::Language() != LanguageSetting::kEnglish ? kGuardedNameRise : 0;
}

void BattleStatusDisplay::DrawNames(int specialKind) {
    GamePreset& preset = GameMain::Preset();
    if (specialKind == kLoneEnemy) {
        // One enemy fills the field: its name alone stands under the place where the stage shows it.
        const SceneScriptPlayer* stage = preset.MessageStage();
        if (stage != nullptr && !GameState::EnemyEntries.empty()) {
            const engine::Vec2 point = At(stage->Stage()._slotPositions, kLoneEnemySlot) + kLoneEnemyNameShift;
            DrawLabel(preset.EnemyParty.GetMember(0).GetDisplayName(), point);
        }
        return;
    }
    const int count = std::min<int>(std::ssize(GameState::EnemyEntries), kEnemySlots);
    for (int slot = 0; slot < count; ++slot) {
        const BattleUnit& enemy = preset.EnemyParty.GetMember(slot);
        if (!GameState::PositionEnabled[slot] || !enemy.IsPresent()) {
            continue;
        }
        engine::Vec2 point = BattleHelpers::GetPositionForMember(slot);
        if (specialKind == kGuardedEnemies) {
            // The guarded one stands among its guards: the names alone.
            point.y -= GuardedNameRise(slot);
            DrawLabel(enemy.GetDisplayName(), point);
            continue;
        }
        DrawLabel(enemy.GetDisplayName(), point);
        if (EnemyStatusTexts::HasStatus(enemy)) {
            point.y -= kStatusRise;
            DrawLabel(GetShownText(slot), point);
        }
    }
}

}  // namespace ember
