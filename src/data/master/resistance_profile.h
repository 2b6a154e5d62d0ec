#pragma once

#include "data/master/attribute_flags.h"
#include "data/master/formation_rows.h"

namespace ember {

/// A battle unit's copy of the rates of its place in the party's formation. All zero until loaded or reset.
struct ResistanceProfile {
    int _tableIndex = 0;  ///< The formation.
    int _row = 0;         ///< The position in it.
    ElementRates _rates;

    /// The reserve position changes nothing.
    void Load(int tableIndex, int row);
    void ResetRates() { _rates.SetDefaults(); }

    /// `attackType` is an action's category.
    bool IsWeakTo(int attackType) const;
    bool IsWeakToAttributes(const AttributeFlags& attributes) const;

    int GetTableIndex() const { return _tableIndex; }
    int GetRow() const { return _row; }

    /// Whether the formation is the plain one for its party size.
    bool IsFirstModeOfGroup() const;
    bool IsTableIndex4() const { return _tableIndex == 4; }
    bool IsTableIndex18() const { return _tableIndex == 18; }
    bool IsTableIndex4Or18() const { return IsTableIndex4() || IsTableIndex18(); }

    bool HasKindFlag3() const { return _rates._kindFlag3; }
    bool HasKindFlag1Unless(bool excluded) const { return !excluded && _rates._kindFlag1; }
    bool HasKindFlag3Or1Unless(bool excluded) const { return HasKindFlag3() || HasKindFlag1Unless(excluded); }
};

}  // namespace ember
