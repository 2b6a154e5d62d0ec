#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ember {

/// Header lines in order. A name may come more than once. Names match however they are capitalised, as HTTP reads
/// them, and are written as they were given.
class HttpHeaders {
public:
    struct Line {
        std::string name;
        std::string value;
    };

    void Add(std::string name, std::string value);
    /// Leaves the name with this one value, in the place of its first line.
    void Set(const std::string& name, std::string value);
    void Remove(std::string_view name);
    /// Removes every line whose name is not among these.
    void KeepOnly(std::span<const std::string_view> names);
    /// The values of every line of that name.
    std::vector<std::string> FindAll(std::string_view name) const;

    /// The first value.
    std::optional<std::string> Find(std::string_view name) const;
    /// The first value in lower case, or the empty text.
    std::string FindWord(std::string_view name) const;

    const std::vector<Line>& Lines() const { return _lines; }
    std::string ToString(std::string_view lineEnd) const;

    static bool SameName(std::string_view one, std::string_view other);

private:
    std::vector<Line> _lines;
};

}  // namespace ember
