#pragma once

#include <vector>

namespace ember {

/// Values of two types, kept in the order they came. A plan lists the elements it needs in one.
struct TypedValueSet {
    static constexpr int kRequired = 1;
    static constexpr int kOptional = 2;

    std::vector<int> _all;
    std::vector<int> _required;
    std::vector<int> _optional;
    /// Which types the set held at the last `Evaluate`.
    bool _onlyRequired = false;
    bool _onlyOptional = false;
    bool _bothTypes = false;
    bool _extraFlag = false;

    void Clear() { *this = {}; }
    /// A value of any other type is listed among `_all` only.
    void Add(int value, int type);
    void Evaluate(bool extraFlag);
};

}  // namespace ember
