#pragma once

#include "core/util/game_util.h"
#include "input/command_code.h"

namespace ember {

/// Lets a held code through at once, again after a delay, and from then on at a steady rate. It counts readings, not
/// time.
class KeyRepeat {
public:
    /// Whether this reading of the code counts. A code of 0 or less never does, and ends the repeat.
    bool Accept(int code) {
        if (code <= 0) {
            _lastCode = CommandCode::kNone;
            return false;
        }
        if (code != _lastCode) {
            _lastCode = code;
            _timer = kDelayMilliseconds;
            return true;
        }
        if (_timer > 0) {
            _timer -= GameUtil::FrameMilliseconds;
            return false;
        }
        _timer = kIntervalMilliseconds;
        return true;
    }

    /// The next reading of any code counts as a new one.
    void Forget() { _lastCode = CommandCode::kNone; }

private:
    static constexpr int kDelayMilliseconds = 400;
    static constexpr int kIntervalMilliseconds = 120;

    int _lastCode = CommandCode::kNone;
    int _timer = 0;
};

}  // namespace ember
