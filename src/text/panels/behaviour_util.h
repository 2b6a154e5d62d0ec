#pragma once

#include <string_view>

#include "engine/math/color.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/coroutine.h"

namespace ember {

/// A behaviour for code that needs one only to run a coroutine on.
class BehaviourUtil : public engine::Behaviour {
public:
    /// Returns a number for `StopCoroutine`.
    int Run(engine::Coroutine coroutine);

    /// A coroutine that ends on its first step.
    static engine::Coroutine EmptyRoutine();

    /// Reads "rrggbb" and ignores whatever follows. Throws `DataError` for anything else.
    static engine::Color ParseHexColor(std::string_view text);
};

/// Freezes the particles of its object while the player is asked whether to quit; an object without any is left be.
class ParticlePauseOnQuit final : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace ember
