/*
 * Sorts a value kind into a gauge, a gauge's maximum or a stat by looking it up in fixed lists,
 * and gives its zero-based place in the list as the position.
 */
#include "text/sources/value_kinds.h"

#include <algorithm>
#include <array>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

// Each in the order of the character record.
constexpr std::array kGauges{ValueKind::Hp, ValueKind::Life, ValueKind::PointsA, ValueKind::PointsB};
// Must run parallel to kGauges, because GaugeOf uses the index in either list as the same gauge's
// position.
constexpr std::array kGaugeMaxima{ValueKind::MaxHp, ValueKind::MaxLife, ValueKind::MaxPointsA, ValueKind::MaxPointsB};
constexpr std::array kStats{ValueKind::Stat1, ValueKind::Stat2, ValueKind::Stat3, ValueKind::Stat4,
                            ValueKind::Stat5, ValueKind::Stat6, ValueKind::Stat7};

std::optional<int> PositionIn(std::span<const ValueKind> kinds, ValueKind kind) {
    const auto found = std::ranges::find(kinds, kind);
    return found == kinds.end() ? std::nullopt : std::optional(static_cast<int>(found - kinds.begin()));
}

}  // namespace

std::optional<GaugeValue> GaugeOf(ValueKind kind) {
    if (const std::optional<int> position = PositionIn(kGauges, kind)) {
        return GaugeValue{*position, false};
    }
    if (const std::optional<int> position = PositionIn(kGaugeMaxima, kind)) {
        return GaugeValue{*position, true};
    }
    return std::nullopt;
}

// Stat1 gives 0 and Stat7 gives 6, while a gauge kind such as Hp gives none.
std::optional<int> StatOf(ValueKind kind) {
    return PositionIn(kStats, kind);
}

}  // namespace ember
