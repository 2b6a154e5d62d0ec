#pragma once

#include <string>
#include <string_view>

#include "engine/platform/bytes.h"

namespace ember {

/// Replaces every occurrence at or after `from`. What is put in is not searched again.
void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement, std::size_t from = 0);

/// A whole streaming file that the game cannot do without. Throws `DataError` when it is missing.
engine::Bytes ReadRequiredFile(const std::string& name);

/// Whether the current language is English, which has its own text speeds and positions.
bool IsEnglish();

}  // namespace ember
