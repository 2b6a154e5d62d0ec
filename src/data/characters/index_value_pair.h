#pragma once

namespace ember {

/// One growth after a victory: which ally grew, and in what.
struct IndexValuePair {
    int index = 0;
    int value = 0;

    bool operator==(const IndexValuePair&) const = default;
};

}  // namespace ember
