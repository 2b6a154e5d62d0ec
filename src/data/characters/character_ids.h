#pragma once

namespace ember {

inline constexpr int kCharacterCount = 42;
/// Characters below this number can be chosen as the hero.
inline constexpr int kHeroCount = 8;
/// An empty place in the party's lists.
inline constexpr int kNoCharacter = 255;
/// An empty equipment slot.
inline constexpr int kNoItem = -1;
/// An empty place in a skill list.
inline constexpr int kNoSkill = -1;

/// The guests have names of their own but share one record, that of `kGuestRecord`.
inline constexpr int kGuestRecord = 18;
inline constexpr int kFirstGuest = 33;
inline constexpr int kLastGuest = 40;

/// Two forms of one person, who changes between them by putting on `kFormChangeItem`.
inline constexpr int kFirstForm = 16;
inline constexpr int kSecondForm = 41;
inline constexpr int kFormChangeItem = 191;

/// A script lets record 26 take over much of record 22.
inline constexpr int kCopySourceRecord = 22;
inline constexpr int kCopyTargetRecord = 26;

constexpr bool IsCharacter(int id) {
    return id >= 0 && id < kCharacterCount;
}

constexpr bool IsGuest(int id) {
    return id >= kFirstGuest && id <= kLastGuest;
}

}  // namespace ember
