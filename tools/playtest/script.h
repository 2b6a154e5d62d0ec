#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace playtest {

/// A step that cannot be read, or whose expectation does not hold.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One line of a script.
struct Step {
    std::string verb;
    std::vector<std::string> arguments;
    std::string place;  ///< "file:line", for messages.
    /// The steps of the file that `while` and `if` name, read with the script.
    std::vector<Step> body;

    const std::string& Text(std::size_t index) const;
    int Number(std::size_t index) const;
};

/// The steps that one process plays: from the start, or a `restart`, to the next `restart` or the end.
using Leg = std::vector<Step>;

/// Reads a script with all that it includes.
std::vector<Leg> ReadScript(const std::filesystem::path& file);

}  // namespace playtest
