#pragma once

namespace ember {

inline constexpr int kItemIdCount = 256;

/// Ids 0-95 are held in the hand slots (group A): a few plain items, then weapons, then shields.
constexpr bool IsGroupAItem(int id) {
    return id >= 0 && id <= 95;
}

constexpr bool IsWeaponItem(int id) {
    return id >= 8 && id <= 79;
}

constexpr bool IsGuardItem(int id) {
    return id >= 80 && id <= 95;
}

/// Armour and accessories, without the four special pieces that lie among the usable items.
constexpr bool IsOrdinaryGroupBItem(int id) {
    return id >= 96 && id <= 223;
}

/// What is worn in the body slots (group B).
constexpr bool IsGroupBItem(int id) {
    return IsOrdinaryGroupBItem(id) || (id >= 246 && id <= 249);
}

}  // namespace ember
