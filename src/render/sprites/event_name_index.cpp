/*
 * Finds a name's position in a fixed list, event_000 to event_503, built on the first lookup and
 * kept afterwards.
 */
#include "render/sprites/event_name_index.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace ember {
namespace {

constexpr int kNameCount = 504;

std::vector<std::string> MakeNames() {
    std::vector<std::string> names;
    names.reserve(kNameCount);
    for (int i = 0; i < kNameCount; ++i) {
        names.push_back(fmt::format("event_{:03}", i));
    }
    return names;
}

}  // namespace

int EventNameIndex::IndexOf(std::string_view name) {
    static const std::vector<std::string> names = MakeNames();
    // The match is exact, padding included: "event_007" gives 7, but "event_7" gives -1.
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace ember
