#pragma once

#include "sound_driver/files/config_file.h"
#include "sound_driver/foundation/handle.h"

namespace QARN::Sd::Driver {

/// A faded value that may follow one of the configuration's curves, forwards as it rises and backwards as it falls.
class CurvedDynamicValue : private DynamicValue {
public:
    using DynamicValue::Advance;
    using DynamicValue::DynamicValue;
    using DynamicValue::IsActive;
    using DynamicValue::LimitRate;
    using DynamicValue::RemainingSeconds;
    using DynamicValue::Target;
    using DynamicValue::UnlimitRate;

    /// An index that names no curve gives a linear fade.
    void SetTarget(float target, float seconds, int curveIndex = kNoCurve);
    /// One of the plain shapes, as music records name them.
    void SetTarget(float target, float seconds, ENVELOPE_CURVE_TYPES curve);
    float GetValue() const;

private:
    ConfigFile::Curve _shape;
};

}  // namespace QARN::Sd::Driver
