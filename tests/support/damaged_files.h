#pragma once

#include <cstdint>
#include <functional>

#include "engine/platform/bytes.h"

namespace ember::test {

/// Hands a reader damaged copies of a well-formed file, each with three bytes spoilt at random and every fifth one cut
/// short as well, and counts how many it refused with a `DataError`. Any other exception fails the calling test, and
/// a crash or a sanitizer's report shows where the reader trusted the file.
///
///     EXPECT_GT(CountRefusedCopies(file, 7, 300, [](const engine::Bytes& copy) { ModelData().Parse(copy); }), 50);
int CountRefusedCopies(const engine::Bytes& original, std::uint64_t seed, int copies,
                       const std::function<void(const engine::Bytes&)>& read);

}  // namespace ember::test
