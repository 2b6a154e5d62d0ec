#pragma once

#include <string_view>

#include "engine/platform/bytes.h"

namespace ember {

/// A whole streaming file that the game cannot do without. Throws `DataError` when it is missing.
engine::Bytes ReadRequiredFile(std::string_view name);

/// Whether the current language is English, which has its own text speeds and positions.
bool IsEnglish();

/// Whether the player has switched the on-screen touch controls off.
bool AreTouchControlsOff();

}  // namespace ember
