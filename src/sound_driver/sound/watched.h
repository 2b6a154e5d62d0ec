#pragma once

#include <array>
#include <utility>

#include "sound_driver/files/bank_layout.h"
#include "sound_driver/foundation/handle.h"

namespace QARN::Sd::Driver {

/// A value that its owner hands down in the next update, and only when it was set.
template <class T>
class Watched {
public:
    explicit Watched(const T& value = {}) : _value(value) {}

    const T& Get() const { return _value; }
    void Set(const T& value) { Edit() = value; }
    T& Edit() {
        _changed = true;
        return _value;
    }
    bool TakeChange() { return std::exchange(_changed, false); }

private:
    T _value;
    bool _changed = false;
};

using AuxBuses = std::array<int, kMaxAuxSends>;
using AuxVolumes = std::array<float, kMaxAuxSends>;

inline constexpr AuxBuses kNoAuxBuses = {SABSOUNDHEADER::kNoBus, SABSOUNDHEADER::kNoBus, SABSOUNDHEADER::kNoBus,
                                         SABSOUNDHEADER::kNoBus};
inline constexpr AuxVolumes kFullAuxVolumes = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace QARN::Sd::Driver
