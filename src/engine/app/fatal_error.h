#pragma once

#include <stdexcept>

namespace engine {

/// A fault after which the game cannot go on, such as missing content or no display. Where the frame loop reports
/// any other exception and carries on, this one ends the application with its message and a non-zero exit code.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
