#pragma once

#include "engine/platform/errors.h"

namespace ember {

using engine::DataError;

}  // namespace ember
