#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ember {

/// Header lines in order. A name may come more than once, and is compared exactly as written.
class HttpHeaders {
public:
    struct Line {
        std::string name;
        std::string value;
    };

    void Add(std::string name, std::string value);
    /// Leaves the name with this one value.
    void Set(const std::string& name, std::string value);
    /// Removes the name however it is capitalised, as a server would read it.
    void RemoveAnyCase(std::string_view name);
    /// Removes every line whose name, however capitalised, is not among these.
    void KeepOnlyAnyCase(std::span<const std::string_view> names);
    /// The values of every line of that name, however capitalised.
    std::vector<std::string> FindAllAnyCase(std::string_view name) const;

    /// The first value.
    std::optional<std::string> Find(std::string_view name) const;
    /// The first value in lower case, or the empty text.
    std::string FindWord(std::string_view name) const;

    const std::vector<Line>& Lines() const { return _lines; }
    std::string ToString(std::string_view lineEnd) const;

private:
    std::vector<Line> _lines;
};

}  // namespace ember
