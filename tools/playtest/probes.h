#pragma once

#include <string>
#include <string_view>

namespace playtest {

/// What the running game says under one of the names that `expect` knows. Probes only ever read.
std::string Probe(std::string_view name);

/// Every name with its value, as a JSON object.
std::string DescribeGame();

/// A test of one probe: `name=value`, `name!=value`, `name~part`, `name<number` or `name>number`.
class Condition {
public:
    explicit Condition(const std::string& text);

    bool Holds() const;

    /// Throws a Failure that says what was wanted and what is there.
    void Require() const;

private:
    std::string _name;
    std::string _relation;
    std::string _value;
};

}  // namespace playtest
