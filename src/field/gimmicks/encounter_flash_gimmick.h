#pragma once

#include "field/gimmicks/field_gimmick.h"

namespace ember {

class CharacterSprite;

/// The party has touched an enemy: the screen flickers black and dark red under a growing darkness while the enemy
/// swells to eight times its size. The field starts the battle once this is over.
class EncounterFlashGimmick : public FieldGimmick {
public:
    static constexpr int kDuration = 10;
    static constexpr int kSpinningDuration = 15;  ///< For figures drawn in the special way, which also turn.

    /// Puts the gimmick into the field's slot.
    static void Start(CharacterSprite& target);

    explicit EncounterFlashGimmick(CharacterSprite& target);
    void Update() override;

private:
    CharacterSprite& _target;
    int _counter = 0;
    int _duration = kDuration;
};

}  // namespace ember
