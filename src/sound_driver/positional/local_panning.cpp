/*
 * Turns a source's place in the listener's space into a volume, an angle and a spread. The volume
 * follows the full three-dimensional distance and may then be reshaped by a configuration curve,
 * whereas angle and spread look only at the horizontal plane.
 */
#include "sound_driver/positional/local_panning.h"
#include "sound_driver/positional/sound_object.h"

#include <algorithm>

#include "sound_driver/control/environment.h"

namespace QARN::Sd::Lay {
namespace {

constexpr float kPi = 3.1415927f;

float DistanceVolume(const Math::Vector& local, const SourceRange& range) {
    const float maximum = range.maximumDistance;
    const float minimum = range.minimumDistance;
    if (maximum <= 0.0f) {
        return 0.0f;
    }
    const float distance = std::sqrt(Math::Dot3(local, local));
    float volume = 1.0f;
    if (minimum <= 0.0f || distance > minimum) {
        // With a maximum of 50 and a minimum of 10, distance 30 gives 20 / 40 = 0.5. Past the
        // maximum the quotient is negative and is held at 0.
        volume = std::max(0.0f, (maximum - distance) / (maximum - minimum));
    }
    const ConfigFile::Curve curve = Driver::Environment::Config().GetCurveChunk().Get(range.curve);
    if (curve) {
        volume = curve.GetY(volume);
    }
    return volume;
}

}  // namespace

LocalPanning SoundSourceObject::LocalPosToPanning(const Math::Vector& local, const SourceRange& range,
                                                  CoordinateType coordinates) {
    LocalPanning panning;
    panning.volume = DistanceVolume(local, range);
    // Straight above or below there is no horizontal direction, so angle and spread keep their 0.
    if (local.x == 0.0f && local.z == 0.0f) {
        return panning;
    }
    // The right-handed view has its front along negative z, so the sign is turned to make ahead
    // positive in both conventions.
    const float ahead = coordinates == CoordinateType::RightHanded ? -local.z : local.z;
    panning.angle = std::atan2(local.x, ahead) / kPi;

    const float maximum = range.maximumDistance;
    const float minimum = range.minimumDistance;
    const float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
    const float t = maximum > minimum && horizontal > minimum ? (horizontal - minimum) / (maximum - minimum) : 0.0f;
    // With a near spread of 0.5, a source halfway between minimum and maximum has t = 0.5 and gets
    // 1 - 0.5 * 0.5 = 0.75.
    panning.spread = 1.0f - (1.0f - t) * range.nearSpread;

    const float threshold = Driver::Environment::autoInteriorPanThreshold_;
    // Close in, the spread is capped in proportion: a threshold of 4 and a horizontal distance of
    // 1 allow at most 0.25. A threshold of 0 fails the first test, which keeps it out of the
    // division.
    if (horizontal <= threshold && panning.spread > horizontal / threshold) {
        panning.spread = horizontal / threshold;
    }
    panning.spread = std::clamp(panning.spread, 0.0f, 1.0f);
    return panning;
}

}  // namespace QARN::Sd::Lay
