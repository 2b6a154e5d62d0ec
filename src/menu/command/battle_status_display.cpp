#include "menu/command/battle_status_display.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "render/screen_manager.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

struct FlagText {
    bool set;
    int message;
};

/// How far above the point on which an enemy stands its status stands.
constexpr int kStatusRise = 29;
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
    ScreenManager::DrawText(text, static_cast<int>(point.x), static_cast<int>(point.y), kTextColor,
                            TextFlags::kAppend | TextFlags::kOutline, TextAlign::Centre, kTextScale,
                            TextAnchor::Middle);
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
    Reset();
    for (auto& texts : _statusTexts) {
        texts.clear();
    }
}

void BattleStatusDisplay::Close() {
    Open();
}

void BattleStatusDisplay::Reset() {
    _cycleTimers.fill(0.0F);
    _cycleIndex.fill(0);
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
    UpdateTexts();
    const GamePreset& preset = GameMain::Preset();
    const int count = std::min<int>(std::ssize(GameState::EnemyEntries), kEnemySlots);
    for (int slot = 0; slot < count; ++slot) {
        const BattleUnit& enemy = preset.EnemyParty.GetMember(slot);
        if (!GameState::PositionEnabled[slot] || !enemy.IsPresent()) {
            continue;
        }
        engine::Vec2 point = BattleHelpers::GetPositionForMember(slot);
        DrawLabel(enemy.GetDisplayName(), point);
        if (EnemyStatusTexts::HasStatus(enemy)) {
            point.y -= kStatusRise;
            DrawLabel(GetShownText(slot), point);
        }
    }
}

}  // namespace ember
