#include "playtest/walker.h"

#include "playtest/script.h"
#include "playtest/session.h"

namespace playtest {

void WalkTo(Session& /*session*/, int /*x*/, int /*y*/) {
    // WIRE(FieldManager): breadth-first search over the field's own passability (avoiding event cells and objects but
    // the goal), one tile at a time with InjectedInput::SetKey, searching again after each; see walker.h.
    throw Failure("there is no field to walk on");
}

}  // namespace playtest
