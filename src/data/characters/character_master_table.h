#pragma once

#include <array>
#include <string_view>

#include "core/util/checked_array.h"
#include "data/characters/character_ids.h"

namespace ember {

/// What a character starts with. Empty equipment and skill slots hold -1.
struct CharacterMasterRow {
    int _id = 0;
    std::string_view _name;  ///< For scripts. The player sees the message table's.
    int _personNo = 0;       ///< Shared by rows of one person; the id of that person's description.
    int _kindBits = 0;       ///< Two traits of birth, which some attacks and armour single out.
    int _kindNo = 0;
    int _choiceA = 0;    ///< Birth sign, 1-5.
    int _choiceB = 0;    ///< Favourite weapon kind, 1-8; 9 is spells.
    int _spellKind = 0;  ///< The school that a hero who favours spells begins with, from 1.
    int _paramA = 0;
    int _heroChoiceValue = 0;
    int _level = 0;
    int _gauge1 = 0;
    int _gauge2 = 0;
    std::array<int, 7> _stats{};
    std::array<int, 5> _levelsA{};
    std::array<int, 6> _levelsB{};

    // What rises while the character is away from the party.
    bool _gauge1Grows = false;
    std::array<bool, 5> _levelAGrows{};
    std::array<bool, 6> _levelBGrows{};

    int _formationNo = 0;  ///< The formation that the character brings to the party, or -1.
    std::array<int, 4> _equipA{};
    std::array<int, 4> _equipB{};
    int _extraEquip = 0;
    std::array<int, 3> _skillsA{};
    std::array<int, 6> _skillsB{};
    int _extraParam = 0;
};

/// The fixed starting data of the characters, by number.
class CharacterMasterTable {
public:
    static const CheckedArray<CharacterMasterRow, kCharacterCount> Rows;
};

}  // namespace ember
