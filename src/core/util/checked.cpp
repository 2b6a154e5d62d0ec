/*
 * Formats the error for At: index 5 in a table of 3 gives "index 5 is outside a table of 3".
 */
#include "core/util/checked.h"

#include <stdexcept>
#include <string>

namespace ember {

void ThrowIndexError(std::int64_t index, std::int64_t size) {
    throw std::out_of_range("index " + std::to_string(index) + " is outside a table of " + std::to_string(size));
}

}  // namespace ember
