#pragma once

#include <optional>
#include <vector>

#include "core/util/checked_array.h"
#include "data/master/attribute_flags.h"
#include "data/master/priority_value.h"

namespace ember {

struct ItemCatalogEntry {
    int _category = 0;  ///< 1 recovery, 2 weapon, 3 guard, 4 equipment, 5 usable; else -1.
    int _price = 0;
};

/// An item that is held in a hand and used in battle; the table's rows stand in the order of the item ids.
struct RecoveryItemRow {
    int Id = 0;           ///< The item id, which is also the row's place.
    int ItemKind = 0;     ///< 12 restores; 8, 9 and 10 are thrown.
    int EffectSkill = 0;  ///< The ally skill that carries out the use.
    int Amount = 0;       ///< A quarter of the Hp restored.
    CheckedArray<bool, 6> CureFlags{};
    int Reserved = 0;
};

struct WeaponData {
    int _id = 0;
    int _kind = 0;
    bool _fixed = false;  ///< It cannot be taken out of its hand slot.
    int _power = 0;
    int _grantedAction1 = 0;  ///< An ally skill plus one; 0 for none.
    int _grantedAction2 = 0;
    int _secondValue = 0;  ///< Its weight, which counts in the chance to hit.
    bool _extraFlag1 = false;
    bool _extraFlag2 = false;
    bool _noLearning = false;

    /// The ally skills that it grants; nothing, rather than an empty list, when there are none.
    std::optional<std::vector<int>> GetLearnableIds() const;
};

/// A shield, or something else that parries from a hand slot.
struct GuardData {
    int _id = 0;
    int _kind = 0;
    bool _fixed = false;
    int _guardValueA = 0;
    bool _guardFlag = false;  ///< A successful guard stops the whole attack.
    int _guardValueB = 0;
    AttributeFlags _attributes;  ///< What it guards against.
    int _listedValue = 0;
    bool _extraFlag = false;
};

/// A piece of worn equipment.
struct MasterRow132 {
    // The values of `_kind`.
    static constexpr int kMail = 1;
    static constexpr int kCoat = 2;
    static constexpr int kPlate = 3;
    static constexpr int kClothes = 4;
    static constexpr int kHead = 5;
    static constexpr int kHands = 6;
    static constexpr int kFeet = 7;
    static constexpr int kAccessory = 8;
    static constexpr int kWholeOutfit = 9;

    int _id = 0;
    int _kind = 0;
    bool _locked = false;  ///< It cannot be taken off.
    int _listedValue1 = 0;
    int _listedValue2 = 0;
    CheckedArray<int, 8> _combatValues{};  ///< Defence against each attribute.
    CheckedArray<bool, 8> _protectionFlags{};
    CheckedArray<bool, 6> _traitFlags{};  ///< By trait number; there is no trait 0.
    PriorityValue _attribute;
    CheckedArray<int, 7> _statBonuses{};
    int _extraValue = 0;  ///< Its weight.
    bool _flagA = false;  ///< The wearer regenerates.
    bool _flagB = false;
    bool _flagC = false;

    int GetTraitMask() const;
};

/// An item that is used from the menu.
struct ItemData {
    /// The scope that reaches every character; any other asks for one member.
    static constexpr int kScopeEveryone = 2;

    int _id = 0;
    bool _usableInMenu = false;
    bool _extraFlag = false;
    int _scope = 0;
    bool _restoresLife = false;
    bool _restoresPointsB = false;
    bool _restoresPointsA = false;
    int _amount = 0;
};

/// A spare list of six ids; -1 is an empty place.
struct SixIdRow {
    CheckedArray<int, 6> _ids{};
};

/// A spare set of changes to the seven stats and to Hp.
struct ModifierRow {
    CheckedArray<int, 7> _stats{};
    int _hp = 0;
};

}  // namespace ember
