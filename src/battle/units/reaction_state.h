#pragma once

#include "data/master/attribute_flags.h"

namespace ember {

class BattleUnit;

/// The ward or stance with which a unit answers blows, each named after the action that it performs then. A unit has
/// one at a time, and the one that comes from its shield (219) shuts out the rest.
struct ReactionState {
    /// The unit's slot, through which a ward changes its affinity; -1 for a retired duellist.
    int _ownerSlot = 0;
    /// 1 when equipment gives a stance, 2 once a ward has replaced it; 3 makes the ward certain to answer.
    int _stage = 0;
    // The reactions themselves clear and set these flags directly where a blow answers or cancels a ward; the
    // setters below are for wards that begin.
    bool _state219 = false;
    bool _state172 = false;
    bool _state204 = false;
    bool _state194 = false;
    bool _state179 = false;
    bool _state230 = false;

    /// Keeps the shield's state.
    void ClearStates();

    bool GetState219() const { return _state219; }
    bool GetState172() const { return _state172; }
    bool GetState204() const { return _state204; }
    bool GetState194() const { return _state194; }
    bool GetState179() const { return _state179; }
    bool GetState230() const { return _state230; }

    void SetState219(bool value);
    void SetState172(bool value);
    void SetState204(bool value);
    void SetState194(bool value);
    void SetState179(bool value);
    void SetState230(bool value);

    /// The action of the state that the unit is in, or -1.
    int GetActiveActionId() const;

    /// Whether the state answers a blow with these attributes. Always draws one random number.
    bool RollRecovery(const AttributeFlags& attributes) const;

private:
    BattleUnit& Owner() const;
    void SetWard(bool& state, bool value, int affinity);
    void SetOnly(bool& state, bool value);
};

}  // namespace ember
