#pragma once

#include <array>
#include <string>
#include <vector>

#include "menu/command/gauge_number_display.h"

namespace ember {

class BattleUnit;

/// The words for what ails an enemy: its stopping statuses, then its conditions. An enemy with nothing gets one
/// empty text, so that every enemy has at least one.
class EnemyStatusTexts {
public:
    static std::vector<std::string> GetTexts(int enemyIndex);
    static std::vector<std::string> GetStateTexts(const BattleUnit& unit);
    static std::vector<std::string> GetConditionTexts(const BattleUnit& unit);
    /// Whether the unit has anything to show.
    static bool HasStatus(const BattleUnit& unit);
};

/// The overlay of the command menus' status view: each enemy's name over its picture, and above it what ails it,
/// turning to the next of several every hundred frames.
class BattleStatusDisplay {
public:
    static constexpr int kEnemySlots = 5;
    /// Frames are counted in tenths, and the text turns once the count passes ten.
    static constexpr float kCycleStep = 0.1F;
    static constexpr float kCycleLength = 10.0F;

    /// Loads the pictures of the members' numbers and starts the texts afresh.
    void Open();
    void Close();
    /// Starts every enemy's texts again from its first, and lets the members' numbers of this view go.
    void Reset();
    /// Takes the members' Health and Life anew, and shows the numbers.
    void RefreshGauges();
    /// Rebuilds the texts, and steps each enemy on to its next text when its time has come.
    void UpdateTexts();
    /// Once a frame while the view is shown: the members' numbers, then the enemies' names and ailments. Nothing
    /// while the battle keeps the view hidden.
    void Draw();

    /// The text shown for an enemy slot now.
    const std::string& GetShownText(int slot) const;
    int GetCycleIndex(int slot) const { return _cycleIndex.at(static_cast<std::size_t>(slot)); }

    const GaugeNumberDisplay& GetGauges() const { return _gauges; }

    /// How far above its place an enemy's name stands among guards: the second a line higher, unless the English
    /// layout is shown.
    static float GuardedNameRise(int slot);

private:
    void DrawNames(int specialKind);

    GaugeNumberDisplay _gauges;
    std::array<float, kEnemySlots> _cycleTimers{};
    std::array<std::vector<std::string>, kEnemySlots> _statusTexts;
    std::array<int, kEnemySlots> _cycleIndex{};
};

}  // namespace ember
