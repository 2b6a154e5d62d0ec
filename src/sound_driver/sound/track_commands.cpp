// The interpreter of a track's commands.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound_driver/foundation/platform.h"
#include "sound_driver/sound/track.h"

namespace QARN::Sd::Driver {
namespace {

using Point = SABTRACKPATHCOMMAND::Point;

// 1500 milliseconds give 1.5 seconds.
float ToSeconds(std::uint32_t milliseconds) {
    return static_cast<float>(milliseconds) / 1000.0f;
}

// Starting from the old target keeps a chain of fades on its course, however the updates fall.
void StartFade(DynamicValue& value, FileView bytes) {
    const auto command = bytes.Read<SABTRACKFADECOMMAND>();
    // The curve of a version 0 command is not looked at; such a fade runs linearly.
    const auto curve = command.header.version == 0 ? ENVELOPE_CURVE_TYPES::Linear : command.curve;
    value.SetTarget(command.target, ToSeconds(command.milliseconds), curve, DynamicValue::Start::FromOldTarget);
}

Point Between(Point from, Point to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

// The result lies in a plane around the listener, which FollowPath turns into an angle and a
// spread.
Point PointOnPath(const SABTRACKPATHCOMMAND& path, float t) {
    std::array<Point, 4> points = path.points;
    if (path.kind == SABTRACKPATHCOMMAND::Kind::Straight) {
        // A straight path uses the first and the last of its four points; the two between them are
        // ignored.
        return Between(points.front(), points.back(), t);
    }
    if (path.kind != SABTRACKPATHCOMMAND::Kind::Bezier) {
        // An unknown kind of path yields the origin, which FollowPath turns into angle 0 and
        // spread 0.
        return {};
    }
    // De Casteljau's method: passes of 3, 2 and 1 blends leave the curve's point in the first
    // slot. At t = 0.5 the coordinates 0, 0, 1, 1 become 0, 0.5, 1, then 0.25, 0.75, then 0.5. The
    // index must rise, because a blend needs the old value of its right neighbour.
    for (std::size_t count = points.size() - 1; count > 0; --count) {
        for (std::size_t index = 0; index < count; ++index) {
            points[index] = Between(points[index], points[index + 1], t);
        }
    }
    return points.front();
}

}  // namespace

void Track::ExecuteCommand(float seconds, float* caughtUp) {
    if (_state != State::Playing || _commandsEnded) {
        return;
    }
    // The timer runs at the pitch set from outside, without the fade, random offset or oscillator.
    // Below zero it tells how long the next command is overdue: 0.5 left and an update of 0.7 at
    // pitch 1 leave -0.2.
    _waitTimer -= seconds * _pitch.base.Get();
    bool goesOn = !(_waitTimer > 0.0f);
    // The cap bounds the work of one update. Commands beyond it are not lost, since _position and
    // the timer stay as they are for the next call.
    for (int count = 0; goesOn && count < kMaxCommandsPerUpdate; ++count) {
        goesOn = RunNextCommand(caughtUp);
    }
}

bool Track::RunNextCommand(float* caughtUp) {
    const FileView command = _record.GetCommandAddr().From(_position);
    const auto header = command.Read<SABTRACKCOMMAND>();
    const int length = header.length + header.trailingLength;
    // The position moves on before the command runs, whatever its opcode, so an unknown opcode is
    // stepped over. The view in `command` still begins at the old position.
    _position += length;
    // Beyond the data a command reads as zeros, so it too has no length.
    if (header.opcode == TrackOpcode::End || length == 0) {
        // No later wait will use up the overdue time, so all of it is skipped here.
        CatchUp(-_waitTimer, caughtUp);
        _commandsEnded = true;
        return false;
    }
    if (header.opcode == TrackOpcode::Wait) {
        const float wait = ToSeconds(command.Read<SABTRACKWAITCOMMAND>().milliseconds);
        // What is skipped is the part of the wait that has already passed. With 0.5 seconds
        // overdue, a wait of 0.3 skips 0.3 and leaves the timer at -0.2, so the next command runs
        // too; a wait of 0.8 skips 0.5 and leaves 0.3 to go. This must come before the timer
        // changes.
        CatchUp(std::min(wait, -_waitTimer), caughtUp);
        _waitTimer += wait;
        return _waitTimer <= 0.0f;
    }
    RunShapingCommand(header.opcode, command);
    return true;
}

// Fades, random offsets and oscillators each have four opcodes in a row: volume, pitch, angle and spread.
void Track::RunShapingCommand(TrackOpcode opcode, FileView command) {
    // The order here must match that of the opcodes: FadeVolume + 2 picks index 2, the angle.
    const std::array<Shaped*, 4> values = {&_volume, &_pitch, &_angle, &_spread};
    const auto valueInFamily = [&](TrackOpcode first) {
        const int index = static_cast<int>(opcode) - static_cast<int>(first);
        return index >= 0 && index < std::ssize(values) ? values[index] : nullptr;
    };
    if (Shaped* faded = valueInFamily(TrackOpcode::FadeVolume)) {
        StartFade(faded->fade, command);
    } else if (Shaped* offset = valueInFamily(TrackOpcode::RandomVolume)) {
        const auto random = command.Read<SABTRACKRANDOMCOMMAND>();
        offset->randomMode = random.mode;
        // A draw of 250 between 0.8 and 1.2 gives 0.8 + 0.4 * 0.25 = 0.9.
        offset->randomValue =
            random.low + (random.high - random.low) * (static_cast<float>(Random::Below(1000)) * 0.001f);
        // Marks the base as changed without altering it, because the random mode and value carry
        // no change flag of their own.
        offset->base.Edit();
    } else if (Shaped* swayed = valueInFamily(TrackOpcode::OscillateVolume)) {
        const auto wave = command.Read<SABTRACKOSCILLATORCOMMAND>();
        swayed->oscillator.Set(wave.shape, wave.period, wave.depth);
    } else if (opcode == TrackOpcode::FadeLowFrequency) {
        StartFade(_lowFrequency, command);
    } else if (opcode == TrackOpcode::FadeCentre) {
        StartFade(_centre, command);
    } else if (opcode == TrackOpcode::SurroundPath) {
        _path = command.Read<SABTRACKPATHCOMMAND>();
        _pathSeconds = 0.0f;
        // A step of no time puts the angle and spread on the path's start at once, or on its end
        // if the path takes no time.
        FollowPath(0.0f);
    }
}

// The core's time runs at the pitch, so what it skips is the sum of the pitch fade over the skipped time.
void Track::CatchUp(float seconds, float* caughtUp) {
    constexpr int kSteps = 100;
    // In normal playing there is nothing to add up, and the pitch fade must not be moved forward
    // here.
    if (caughtUp == nullptr || !(seconds > 0.0f)) {
        return;
    }
    const float fading = _pitch.fade.IsActive() ? std::min(seconds, _pitch.fade.RemainingSeconds()) : 0.0f;
    const float halfStep = fading / (2 * kSteps);
    // Each step samples the pitch in its middle and weighs it with the whole step; the fade itself
    // is moved on for good. A linear fade from 1 to 2 over 2 seconds, with 3 seconds skipped,
    // gives 1.5 * 2 for the fade and 1 * 2 for the rest: 5 seconds of the core.
    for (int step = 0; step < kSteps && _pitch.fade.Advance(halfStep); ++step) {
        *caughtUp += _pitch.fade.GetValue() * 2.0f * halfStep;
        _pitch.fade.Advance(halfStep);
    }
    *caughtUp += (seconds - fading) * _pitch.fade.GetValue();
}

void Track::FollowPath(float seconds) {
    if (!_path) {
        return;
    }
    _pathSeconds += seconds;
    // A path without a duration is at its end at once, which also avoids a division by zero. A
    // finished path is kept, so further calls set its end point again.
    const float progress =
        _path->milliseconds == 0 ? 1.0f : std::min(_pathSeconds / ToSeconds(_path->milliseconds), 1.0f);
    const Point point = PointOnPath(*_path, progress);
    const float radius = std::min(std::hypot(point.x, point.y), 1.0f);
    // Angles are in half turns from the y axis: (0, 1) gives 0, (1, 0) gives 0.5 and (-1, 0) gives
    // -0.5. The centre has no direction and takes 0. The distance from it, at most 1, becomes the
    // spread.
    _angle.fade.SetTarget(radius > 0.0f ? std::atan2(point.x, point.y) / std::numbers::pi_v<float> : 0.0f, 0.0f);
    _spread.fade.SetTarget(radius, 0.0f);
}

}  // namespace QARN::Sd::Driver
