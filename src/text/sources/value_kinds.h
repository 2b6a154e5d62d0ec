#pragma once

// What the value kinds read of a character, for the labels that show them.

#include <optional>

#include "text/sources/text_spec.h"

namespace ember {

struct GaugeValue {
    int position;  ///< Among the character's four gauges.
    bool isMaximum;
};

/// None for a kind that is no gauge.
std::optional<GaugeValue> GaugeOf(ValueKind kind);

/// The position among the character's seven stats; none for a kind that is no stat.
std::optional<int> StatOf(ValueKind kind);

}  // namespace ember
