/*
 * Fades a value along a configured curve, or leaves it to DynamicValue when none is set; the
 * latest SetTarget decides which.
 */
#include "sound_driver/sound/curved_dynamic_value.h"

#include "sound_driver/control/environment.h"

namespace QARN::Sd::Driver {

void CurvedDynamicValue::SetTarget(float target, float seconds, int curveIndex) {
    DynamicValue::SetTarget(target, seconds);
    _shape = curveIndex < 0 ? ConfigFile::Curve() : Environment::Config().GetCurveChunk().Get(curveIndex);
}

void CurvedDynamicValue::SetTarget(float target, float seconds, ENVELOPE_CURVE_TYPES curve) {
    DynamicValue::SetTarget(target, seconds, curve);
    // Clears an earlier curve, which GetValue would otherwise prefer to this shape.
    _shape = ConfigFile::Curve();
}

float CurvedDynamicValue::GetValue() const {
    if (!_shape || !HasDuration()) {
        return DynamicValue::GetValue();
    }
    if (Target() >= StartValue()) {
        return StartValue() + (Target() - StartValue()) * _shape.GetY(Progress());
    }
    // A fall reads the curve from its end: from 1 to 0, progress 0.25 gives GetY(0.75).
    return Target() + (StartValue() - Target()) * _shape.GetY(1.0f - Progress());
}

}  // namespace QARN::Sd::Driver
