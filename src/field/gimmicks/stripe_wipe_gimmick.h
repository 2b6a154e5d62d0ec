#pragma once

#include "field/gimmicks/field_gimmick.h"

namespace ember {

/// Two combs of thin black stripes slide in from the left and the right and close the screen; it then stays black
/// until the map changes.
class StripeWipeGimmick : public FieldGimmick {
public:
    static constexpr int kFrames = 24;

    /// Puts the gimmick into the field's slot.
    static void Start();

    void Update() override;
    int GetCounter() const { return _counter; }

private:
    int _counter = 0;
};

}  // namespace ember
