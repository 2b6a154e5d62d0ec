#pragma once

#include <array>
#include <span>

#include "core/util/checked_array.h"
#include "data/characters/character_ids.h"

namespace ember {

class CharacterRecord;

/// The body that a hero starts with, before the player's choices are added.
struct StartTemplate {
    int Gauge1 = 0;
    int Gauge2 = 0;
    std::array<int, 7> Stats{};
    std::array<int, 5> LevelsA{};
};

struct StartTemplateTable {
    /// By the cell of the hero screen.
    static const CheckedArray<StartTemplate, kHeroCount> Templates;
};

/// What a choice adds to the hero.
struct ChoiceBonus {
    int gauge1 = 0;
    std::array<int, 7> stats{};
};

/// Turns the choices of the new-game screens into the hero's record. The hero is the progress record's first member;
/// choice A (the birth sign) and choice B (the favourite weapon) are its `_profileA` and `_profileB`.
class NewGameSetup {
public:
    static constexpr int kChoiceACount = 5;
    static constexpr int kChoiceBCount = 9;

    /// Whether the hero comes from an earlier play-through, and so keeps the levels earned there.
    static bool IsApplied();
    static void SetApplied(bool applied);

    /// The hero screen's cell: column + 4 × row.
    static int GetTemplateIndex();
    static void SetTemplateIndex(int index);
    static std::span<const StartTemplate> GetTemplates();

    static const CheckedArray<ChoiceBonus, kChoiceACount> ChoiceABonus;
    static const CheckedArray<ChoiceBonus, kChoiceBCount> ChoiceBBonus;
    /// The weapon that the hero is given.
    static const CheckedArray<int, kChoiceBCount> ChoiceBEquip;
    /// What kind of learner each hero becomes with each weapon.
    static const CheckedArray<CheckedArray<int, kChoiceBCount>, kHeroCount> ChoiceBHeroValue;

    static void ApplyChoices();
    /// A hero who favours no weapon: with no school learned yet, a first level in the school of the spell kind (1-6),
    /// and the starting spell points.
    static void FavourSpells(CharacterRecord& record, int spellKind);
    /// Takes the earlier choices off a hero who starts another play-through.
    static void CopyMasterCore();
    /// Undoes `ApplyChoices`, for a player who goes back to choose again.
    static void RefreshHeroFromMaster();
};

}  // namespace ember
