/*
 * Works out where an extended or moving sound is heard from: the nearest point of a polygon, a
 * vertical stretch, the pan of a fixed direction and a doppler factor. FindNearestPolygonPoint
 * starts at vertex 0 and offers a running search the candidates that the shape yields, keeping the
 * closest. The face it records is what IsListenerOverFace later tests in the listener's own space,
 * so the search comes first. That face belongs to the caller; nothing else is remembered between
 * calls.
 */
#include "sound_driver/positional/geometry.h"

#include "sound_driver/positional/sound_object.h"

#include <algorithm>
#include <cmath>

namespace QARN::Sd {
namespace {

Math::Vector Minus(const Math::Vector& a, const Math::Vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

float Distance(const Math::Vector& a, const Math::Vector& b) {
    const Math::Vector d = Minus(a, b);
    return std::sqrt(Math::Dot3(d, d));
}

}  // namespace

namespace Math {

void CalcLineClosestPos(const Vector& a, const Vector& b, const Vector& p, Vector& out) {
    const Vector d = Minus(b, a);
    const float length = Dot3(d, d);
    if (length == 0.0f) {
        out = a;
        return;
    }
    // The foot of the perpendicular as a fraction of the segment: from (0,0,0) to (4,0,0), a p
    // with x = 3 gives 12 / 16 = 0.75. Below 0 or above 1 the foot lies past an end, and that end
    // is nearest.
    const float u = Dot3(d, Minus(p, a)) / length;
    if (u < 0.0f) {
        out = a;
    } else if (u > 1.0f) {
        out = b;
    } else {
        out = {a.x + u * d.x, a.y + u * d.y, a.z + u * d.z, a.w + u * d.w};
    }
}

bool IsTriangleInside(const Vector& a, const Vector& b, const Vector& c, const Vector& p) {
    // For a p in the triangle's plane, each cross product shows by its direction which side of an
    // edge p is on. Comparing the other two with this one, not with a fixed normal, makes the test
    // work for either winding.
    const Vector n = Cross3(Minus(c, b), Minus(p, b));
    return Dot3(Cross3(Minus(b, a), Minus(p, a)), n) > 0.0f && Dot3(Cross3(Minus(a, c), Minus(p, c)), n) > 0.0f;
}

void CalcPolygonNormal(const Vector& a, const Vector& b, const Vector& c, Vector& out) {
    out = Normalise3(Cross3(Minus(b, a), Minus(c, b)));
    out.w = (b.w - a.w) * (c.w - b.w);
}

}  // namespace Math

namespace Lay {
namespace {

/// The running search for a polygon's nearest point.
struct NearestSearch {
    const Math::Vector& listener;
    Math::Vector best;
    float distance;
    PolygonFace& face;

    bool Offer(const Math::Vector& candidate, float candidateDistance) {
        // Written as a negated less-than so that a tie keeps the earlier candidate and a NaN
        // distance is turned down as well.
        if (!(candidateDistance < distance)) {
            return false;
        }
        best = candidate;
        distance = candidateDistance;
        return true;
    }

    void Segment(const Math::Vector& a, const Math::Vector& b) {
        Math::Vector point;
        Math::CalcLineClosestPos(a, b, listener, point);
        Offer(point, Distance(point, listener));
    }

    void Triangle(std::span<const Math::Vector> vertices, int ia, int ib, int ic) {
        const Math::Vector& a = vertices[ia];
        const Math::Vector& b = vertices[ib];
        const Math::Vector& c = vertices[ic];
        Math::Vector normal;
        Math::CalcPolygonNormal(a, b, c, normal);
        // The signed distance along the normal from the listener to the plane. A listener 5 above
        // a floor with normal (0,1,0) gives s = -5 and is projected down onto it. Reversing the
        // winding flips both s and the normal, so the projected point stays the same.
        const float s = Math::Dot3(Minus(a, listener), normal);
        const Math::Vector projected{listener.x + normal.x * s, listener.y + normal.y * s, listener.z + normal.z * s,
                                     listener.w};
        if (Math::IsTriangleInside(a, b, c, projected)) {
            if (Offer(projected, std::fabs(s))) {
                face = {ia, ib, ic};
            }
            // Returns even when the offer lost, because no edge point can be nearer than a foot
            // that lies inside the triangle.
            return;
        }
        const std::array<std::array<const Math::Vector*, 2>, 3> edges{{{&a, &b}, {&b, &c}, {&c, &a}}};
        for (const auto& edge : edges) {
            Math::Vector point;
            Math::CalcLineClosestPos(*edge[0], *edge[1], listener, point);
            if (Offer(point, Distance(point, listener))) {
                // A nearer edge point replaces any face found earlier, so the mark must be cleared
                // along with it.
                face[0] = -1;
            }
        }
    }
};

}  // namespace

Math::Vector ApplyVerticalExtent(Math::Vector pinned, const Math::Vector& listener, float extent) {
    const float dy = listener.y - pinned.y;
    // The sign of the extent picks the direction, and min or max limits the step: with an extent
    // of 2, a listener 5 above raises the point by 2, and one 1.5 above raises it by 1.5.
    if (extent > 0.0f && dy > 0.0f) {
        pinned.y += std::min(dy, extent);
    } else if (extent < 0.0f && dy < 0.0f) {
        pinned.y += std::max(dy, extent);
    }
    return pinned;
}

Math::Vector FindNearestPolygonPoint(PolygonShape shape, std::span<const Math::Vector> vertices,
                                     const Math::Vector& listener, PolygonFace& face) {
    NearestSearch search{listener, vertices[0], Distance(vertices[0], listener), face};
    const int count = static_cast<int>(vertices.size());
    switch (shape) {
        case PolygonShape::Points:
            for (const Math::Vector& vertex : vertices) {
                search.Offer(vertex, Distance(vertex, listener));
            }
            break;
        case PolygonShape::LineStrip:
            for (int i = 0; i + 1 < count; ++i) {
                search.Segment(vertices[i], vertices[i + 1]);
            }
            break;
        case PolygonShape::TriangleStrip:
            for (int i = 0; i + 2 < count; ++i) {
                if (i % 2 == 0) {
                    search.Triangle(vertices, i, i + 1, i + 2);
                } else {
                    // Odd triangles are taken backwards, 3, 2, 1 after 0, 1, 2, so that the whole
                    // strip keeps one winding.
                    search.Triangle(vertices, i + 2, i + 1, i);
                }
            }
            break;
        case PolygonShape::TriangleFan:
            for (int i = 0; i + 2 < count; ++i) {
                search.Triangle(vertices, 0, i + 1, i + 2);
            }
            break;
        case PolygonShape::TriangleList:
            for (int k = 0; k < count / 3; ++k) {
                search.Triangle(vertices, 3 * k, 3 * k + 1, 3 * k + 2);
            }
            break;
    }
    return search.best;
}

bool IsListenerOverFace(std::span<const Math::Vector> vertices, const PolygonFace& face, float extent,
                        const Listener& listener) {
    const int count = static_cast<int>(vertices.size());
    if (face[0] < 0) {
        return false;
    }
    std::array<Math::Vector, 3> flat;
    for (int k = 0; k < 3; ++k) {
        if (face[k] < 0 || face[k] >= count) {
            return false;
        }
        // The stretch runs along world y, so it is applied before the view transform; for a tilted
        // listener that axis no longer matches local y afterwards.
        const Math::Vector stretched = ApplyVerticalExtent(vertices[face[k]], listener.Position(), extent);
        flat[k] = listener.ViewMatrix().Apply(stretched);
        flat[k].y = 0.0f;
    }
    return Math::IsTriangleInside(flat[0], flat[1], flat[2], {0.0f, 0.0f, 0.0f, 1.0f});
}

LocalPanning HearFromDirection(const Math::Vector& direction, const Listener& listener, int curve,
                               CoordinateType coordinates) {
    // With w = 0 the view's translation drops out, so walking about leaves the pan alone and only
    // turning changes it.
    const Math::Vector local = listener.ViewMatrix().Apply({direction.x, direction.y, direction.z, 0.0f});
    LocalPanning panning = SoundSourceObject::LocalPosToPanning(
        local, {.maximumDistance = 10.0f, .minimumDistance = 0.0f, .nearSpread = 0.0f, .curve = curve}, coordinates);
    panning.volume = 1.0f;
    panning.spread = 1.0f;
    return panning;
}

float DopplerPitch(const Math::Vector& current, const Math::Vector& previous, const Math::Vector& listenerPosition,
                   const Math::Vector& listenerVelocity, float factor, float seconds) {
    if (seconds <= 0.0f) {
        return 1.0f;
    }
    const float now = Distance(current, listenerPosition);
    const float before = Distance(previous, Minus(listenerPosition, listenerVelocity));
    const float travelled = seconds * kSpeedOfSound;
    // With factor 1, a source whose distance grew by 34.029 m in one second gives (340.29 -
    // 34.029) / 340.29 = 0.9; one that came as much nearer gives 1.1.
    return (travelled - (now - before) * factor) / travelled;
}

}  // namespace Lay
}  // namespace QARN::Sd
