#pragma once

namespace ember {

/// Places on the battlefield. Allies hold slots 0 to 9 and enemies 10 to 19.
namespace slots {

inline constexpr int kNone = -1;
inline constexpr int kPerSide = 10;
inline constexpr int kCount = 2 * kPerSide;
/// How many of a side stand on the field at most.
inline constexpr int kFieldPositions = 5;

/// The ally in reserve, who uses the party's items.
inline constexpr int kReserve = 5;
/// Performs the plans of the allies; never a real unit.
inline constexpr int kAllyGroup = 9;
inline constexpr int kFirstEnemy = kPerSide;
/// Performs the plans of the enemies; never a real unit.
inline constexpr int kEnemyGroup = 19;

constexpr bool IsEnemy(int slot) {
    return slot >= kFirstEnemy;
}

constexpr bool IsGroup(int slot) {
    return slot == kAllyGroup || slot == kEnemyGroup;
}

}  // namespace slots
}  // namespace ember
