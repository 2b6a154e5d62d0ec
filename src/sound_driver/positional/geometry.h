#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sound_driver/positional/listener.h"
#include "sound_driver/positional/local_panning.h"
#include "sound_driver/positional/positional_math.h"

namespace QARN::Sd::Math {

/// The point of segment (a, b) nearest to `p`; a segment of no length gives `a`. The w component is interpolated too.
void CalcLineClosestPos(const Vector& a, const Vector& b, const Vector& p, Vector& out);
/// Whether `p` lies strictly inside triangle (a, b, c); a point on an edge, or any point of a degenerate triangle, is
/// outside.
bool IsTriangleInside(const Vector& a, const Vector& b, const Vector& c, const Vector& p);
/// The unit normal of triangle (a, b, c); its w is 0 for points.
void CalcPolygonNormal(const Vector& a, const Vector& b, const Vector& c, Vector& out);

}  // namespace QARN::Sd::Math

namespace QARN::Sd::Lay {

/// How a polygon sound's vertices are joined.
enum class PolygonShape : std::uint8_t {
    Points = 0,
    LineStrip = 1,
    TriangleStrip = 2,
    TriangleFan = 3,
    TriangleList = 4
};

/// A polygon sound holds at most this many vertices.
inline constexpr int kMaxPolygonVertices = 16;

/// Which vertices bound the face that holds a polygon's nearest point; the first is -1 while that point is not inside a
/// face.
using PolygonFace = std::array<int, 3>;
inline constexpr PolygonFace kNoPolygonFace{-1, -1, -1};

/// A source may stretch vertically from its point by `extent`: toward the listener, up when the extent is positive and
/// the listener above, down when it is negative and the listener below, by no more than the extent.
Math::Vector ApplyVerticalExtent(Math::Vector pinned, const Math::Vector& listener, float extent);

/// The point of the polygon nearest to `listener`, the first found winning ties, starting from vertex 0. `face` is
/// updated only when a face or an edge gives the winner; it keeps its earlier value when vertex 0 stays nearest.
/// Unknown shapes give vertex 0. The vertices must not be empty.
Math::Vector FindNearestPolygonPoint(PolygonShape shape, std::span<const Math::Vector> vertices,
                                     const Math::Vector& listener, PolygonFace& face);

/// Whether the listener stands over `face` seen from above in its own space, once each vertex is stretched toward the
/// listener's height: the sound then has no direction and only the height difference counts.
bool IsListenerOverFace(std::span<const Math::Vector> vertices, const PolygonFace& face, float extent,
                        const Listener& listener);

/// How a sound from the fixed world `direction` is heard: at full volume and all around, only its pan following the
/// listener's heading.
LocalPanning HearFromDirection(const Math::Vector& direction, const Listener& listener, int curve,
                               CoordinateType coordinates);

/// The speed of sound in metres a second.
inline constexpr float kSpeedOfSound = 340.29f;

/// The pitch factor of a source that moved from `previous` to `current` over `seconds` while the listener, now at
/// `listenerPosition`, moved by `listenerVelocity`; `factor` scales the effect. No elapsed time gives 1.
float DopplerPitch(const Math::Vector& current, const Math::Vector& previous, const Math::Vector& listenerPosition,
                   const Math::Vector& listenerVelocity, float factor, float seconds);

}  // namespace QARN::Sd::Lay
