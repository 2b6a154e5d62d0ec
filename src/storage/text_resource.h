#pragma once

#include <string>
#include <string_view>

#include "core/util/data_error.h"
#include "engine/platform/resources.h"

namespace ember {

/// A text of the built-in resources that the game cannot do without. A missing one is a DataError.
inline std::string ReadTextResource(std::string_view name) {
    const auto bytes = engine::ReadResource(engine::ResourceKind::Text, name);
    if (!bytes) {
        throw DataError("the text resource " + std::string(name) + " is missing");
    }
    return std::string(engine::AsText(*bytes));
}

}  // namespace ember
