/*
 * Checks the arithmetic that turns world positions into volume, pan, spread and pitch for a
 * listener. A source is first reduced to one point, by its vertical extent or its nearest polygon
 * point; the listener's view matrix takes that point into listener space, and LocalPosToPanning
 * reads distance and direction from it. Sources with only a direction and Doppler pitch have calls
 * of their own. Angles are in half turns, so 0.5 is a quarter turn to the right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sound_driver/positional/geometry.h"
#include "sound_driver/positional/listener.h"
#include "sound_driver/positional/local_panning.h"
#include "sound_driver/positional/sound_object.h"

namespace QARN::Sd::test {
namespace {

using Lay::CoordinateType;
using Lay::Listener;
using Lay::SoundSourceObject;
using Lay::SourceRange;

/// Where a world point lands for this listener, and how it is heard.
Lay::LocalPanning Hear(const Listener& listener, const Math::Vector& world, const SourceRange& range,
                       CoordinateType coordinates = CoordinateType::RightHanded) {
    return SoundSourceObject::LocalPosToPanning(listener.ViewMatrix().Apply(world), range, coordinates);
}

// Volume falls linearly between the two distances: for twoToTen at 6 units it is 1 - (6 - 2) / (10
// - 2) = 0.5. Distance counts in three dimensions, but angle and spread take only the horizontal
// part, so the source 4 units overhead has volume 0.6 and spread 0.
TEST(PositionalSound, DistanceAndDirectionGiveVolumeAndPan) {
    struct Case {
        Math::Vector local;
        SourceRange range;
        float volume;
        float angle;
        float spread;
    };
    const SourceRange twoToTen{.maximumDistance = 10.0f, .minimumDistance = 2.0f};
    const SourceRange spreading{.maximumDistance = 10.0f, .minimumDistance = 0.0f, .nearSpread = 1.0f};
    const SourceRange pointLike{.maximumDistance = 10.0f, .minimumDistance = 0.0f, .nearSpread = 0.0f};
    // At half a unit the ranges part: a near spread of 1 gives 0.5 / 10 = 0.05, a near spread of 0
    // gives 0.5 and reaches 1 by three units. A maximum distance of 0 must give silence at one
    // unit, not a division by zero.
    const Case cases[] = {
        // Full within the minimum distance, halfway down at 6, silent past the maximum.
        {{0, 0, -1, 1}, twoToTen, 1.0f, 0.0f, 1.0f},
        {{0, 0, -6, 1}, twoToTen, 0.5f, 0.0f, 1.0f},
        {{0, 0, -12, 1}, twoToTen, 0.0f, 0.0f, 1.0f},
        {{0, 0, 0, 1}, pointLike, 1.0f, 0.0f, 0.0f},
        {{1, 0, 0, 1}, {.maximumDistance = 0.0f}, 0.0f, 0.5f, 1.0f},
        // Right is a quarter turn, behind is a half.
        {{5, 0, 0, 1}, pointLike, 0.5f, 0.5f, 1.0f},
        {{-5, 0, 0, 1}, pointLike, 0.5f, -0.5f, 1.0f},
        {{0, 0, 5, 1}, pointLike, 0.5f, 1.0f, 1.0f},
        // The spread grows from the near spread with distance, and shrinks inside the interior threshold.
        {{0, 0, -5, 1}, spreading, 0.5f, 0.0f, 0.5f},
        {{0, 0, -0.5f, 1}, spreading, 0.95f, 0.0f, 0.05f},
        {{0, 0, -0.5f, 1}, pointLike, 0.95f, 0.0f, 0.5f},
        {{0, 0, -3, 1}, pointLike, 0.7f, 0.0f, 1.0f},
        // Straight overhead has no direction at all.
        {{0, 4, 0, 1}, spreading, 0.6f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const Lay::LocalPanning heard =
            SoundSourceObject::LocalPosToPanning(c.local, c.range, CoordinateType::RightHanded);
        SCOPED_TRACE(testing::Message() << c.local.x << " " << c.local.y << " " << c.local.z);
        EXPECT_NEAR(heard.volume, c.volume, 1e-6f);
        EXPECT_NEAR(heard.angle, c.angle, 1e-6f);
        EXPECT_NEAR(heard.spread, c.spread, 1e-6f);
        EXPECT_EQ(heard.height, 0.0f);
    }
    // The other convention takes the front along +z.
    EXPECT_NEAR(SoundSourceObject::LocalPosToPanning({0, 0, 5, 1}, pointLike, CoordinateType::LeftHanded).angle, 0.0f,
                1e-6f);
}

TEST(PositionalSound, TheListenersPlaceAndHeadingDecideWhereASourceIsHeard) {
    const SourceRange range{.maximumDistance = 10.0f, .minimumDistance = 2.0f};
    Listener listener;
    // Front has length 2 and up has length 3, so the listener must normalise both, or local
    // distances would be scaled. The first source is offset by (2, 0, 0), just at the minimum
    // distance; the second by (0, 0, -6), which gives 1 - 4 / 8 = 0.5.
    listener.SetTransformation(3, 1, 4, 0, 0, -2, 0, 3, 0);

    // A source two units to the listener's right and four ahead.
    Lay::LocalPanning heard = Hear(listener, {5, 1, 4, 1}, range);
    EXPECT_NEAR(heard.angle, 0.5f, 1e-6f);
    EXPECT_NEAR(heard.volume, 1.0f, 1e-6f);
    heard = Hear(listener, {3, 1, -2, 1}, range);
    EXPECT_NEAR(heard.angle, 0.0f, 1e-6f);
    EXPECT_NEAR(heard.volume, 0.5f, 1e-6f);

    // Turned a quarter to the right, the source ahead is now on the left.
    listener.SetTransformation(3, 1, 4, 1, 0, 0, 0, 1, 0);
    EXPECT_NEAR(Hear(listener, {3, 1, -2, 1}, range).angle, -0.5f, 1e-6f);

    // The left-handed listener puts the same source on the right for the same heading.
    Listener left(CoordinateType::LeftHanded);
    // Facing +z, a right-handed listener would have +x on its left. The convention goes to both
    // the listener and Hear, and the two have to agree.
    left.SetTransformation(0, 0, 0, 0, 0, 1, 0, 1, 0);
    EXPECT_NEAR(Hear(left, {4, 0, 0, 1}, range, CoordinateType::LeftHanded).angle, 0.5f, 1e-6f);
}

// Velocity is the displacement between two updates, not a speed: x going from 10 to 12 reads as 2
// although the tick lasts 0.032 s. SetTransformation also resets the remembered position, and an
// update without a move brings the velocity back to 0.
TEST(PositionalSound, AJumpHasNoVelocityAMoveHasItsDisplacement) {
    Listener listener;
    listener.SetTransformation(10, 0, 0, 0, 0, -1, 0, 1, 0);
    listener.Update(0.032f);
    EXPECT_EQ(listener.Velocity().x, 0.0f);
    listener.MoveTransformation(12, 0, -1, 0, 0, -1, 0, 1, 0);
    listener.Update(0.032f);
    EXPECT_EQ(listener.Velocity().x, 2.0f);
    EXPECT_EQ(listener.Velocity().z, -1.0f);
    listener.Update(0.032f);
    EXPECT_EQ(listener.Velocity().x, 0.0f);
}

TEST(PositionalSound, AViewMatrixGivesBackThePlaceAndHeadingItWasBuiltFrom) {
    Listener built;
    built.SetTransformation(3, -2, 7, 1, 0, 1, 0, 1, 0);
    Listener copy;
    // A view matrix holds the position rotated into listener space, so SetMatrix has to undo the
    // rotation to recover it. The diagonal heading makes a skipped rotation show.
    copy.SetMatrix(built.ViewMatrix());
    EXPECT_NEAR(copy.Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(copy.Position().y, -2.0f, 1e-5f);
    EXPECT_NEAR(copy.Position().z, 7.0f, 1e-5f);
    EXPECT_NEAR(copy.Up().y, 1.0f, 1e-6f);
    // Compared without tolerance: the copy must return the matrix it was given, not one rebuilt
    // with fresh rounding.
    EXPECT_EQ(copy.ViewMatrix().rows, built.ViewMatrix().rows);
}

// Leaves w out; tests that care whether the result is a point (1) or a direction (0) check it
// themselves.
void ExpectNear(const Math::Vector& got, const Math::Vector& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// The extent is signed and runs from the source's height. The source slides along it toward the
// listener's height and stops there: 10 with -8 reaches 2, while 10 with -12 would reach -2 and
// stops at 0. An extent pointing away, such as 10 with 8, changes nothing.
TEST(PositionalSound, AVerticalExtentStretchesTowardTheListenerByNoMoreThanItself) {
    struct Case {
        float sourceY;
        float extent;
        float pinnedY;
    };
    const Case cases[] = {
        {10.0f, -8.0f, 2.0f},  {10.0f, -12.0f, 0.0f}, {10.0f, 8.0f, 10.0f},     // listener below
        {-10.0f, 4.0f, -6.0f}, {-10.0f, 30.0f, 0.0f}, {-10.0f, -4.0f, -10.0f},  // listener above
        {0.0f, 5.0f, 0.0f},    {0.0f, -5.0f, 0.0f},                             // level with it
    };
    const Math::Vector listener{0, 0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.sourceY << " extent " << c.extent);
        EXPECT_FLOAT_EQ(Lay::ApplyVerticalExtent({3, c.sourceY, 4, 1}, listener, c.extent).y, c.pinnedY);
    }
}

TEST(PositionalSound, SegmentsAndTrianglesGiveTheirNearestPoints) {
    Math::Vector out;
    Math::CalcLineClosestPos({0, 0, 0, 1}, {10, 0, 0, 1}, {5, 3, 0, 1}, out);
    ExpectNear(out, {5, 0, 0, 1});
    EXPECT_FLOAT_EQ(out.w, 1.0f);
    Math::CalcLineClosestPos({0, 0, 0, 1}, {10, 0, 0, 1}, {-4, 3, 0, 1}, out);
    ExpectNear(out, {0, 0, 0, 1});
    Math::CalcLineClosestPos({0, 0, 0, 1}, {10, 0, 0, 1}, {14, 3, 0, 1}, out);
    ExpectNear(out, {10, 0, 0, 1});
    // Equal end points make a segment of length 0, which must return that point instead of
    // dividing by the length.
    Math::CalcLineClosestPos({2, 2, 2, 1}, {2, 2, 2, 1}, {14, 3, 0, 1}, out);
    ExpectNear(out, {2, 2, 2, 1});

    const Math::Vector a{0, 0, 0, 1}, b{10, 0, 0, 1}, c{0, 0, 10, 1};
    // (b - a) x (c - a) is (0, -100, 0), so this winding faces down once scaled to length 1.
    Math::CalcPolygonNormal(a, b, c, out);
    ExpectNear(out, {0, -1, 0, 0});
    EXPECT_EQ(out.w, 0.0f);
    // The triangle covers x + z below 10: 2 + 2 is inside, 6 + 6 is not. The test is strict, so an
    // edge counts as outside.
    EXPECT_TRUE(Math::IsTriangleInside(a, b, c, {2, 0, 2, 1}));
    EXPECT_FALSE(Math::IsTriangleInside(a, b, c, {6, 0, 6, 1}));
    EXPECT_FALSE(Math::IsTriangleInside(a, b, c, {5, 0, 0, 1}));              // on an edge
    EXPECT_FALSE(Math::IsTriangleInside(a, b, {20, 0, 0, 1}, {5, 0, 0, 1}));  // degenerate
}

TEST(PositionalSound, APolygonSoundsFromItsNearestPointAndRemembersTheFace) {
    using Lay::PolygonShape;
    const std::vector<Math::Vector> line{{0, 0, 0, 1}, {10, 0, 0, 1}};
    const std::vector<Math::Vector> triangle{{0, 0, 0, 1}, {10, 0, 0, 1}, {0, 0, 10, 1}};
    // A square of two triangles in a strip: the second is taken in reverse order.
    const std::vector<Math::Vector> strip{{0, 0, 0, 1}, {10, 0, 0, 1}, {0, 0, 10, 1}, {10, 0, 10, 1}};
    struct Case {
        PolygonShape shape;
        const std::vector<Math::Vector>* vertices;
        Math::Vector listener;
        Math::Vector pinned;
        Lay::PolygonFace face;
    };
    // Points considers vertices only, so a listener at x 7 gets the one at 10. From (20, 0, 20)
    // the nearest point is the middle of the slanted edge, and an edge gives no face. The strip's
    // second triangle is 3, 2, 1, which keeps its normal on the same side as that of 0, 1, 2. An
    // unknown shape falls back to the first vertex, even with the listener on the second.
    const Case cases[] = {
        {PolygonShape::LineStrip, &line, {5, 3, 0, 1}, {5, 0, 0, 1}, Lay::kNoPolygonFace},
        {PolygonShape::Points, &line, {7, 3, 0, 1}, {10, 0, 0, 1}, Lay::kNoPolygonFace},
        {PolygonShape::TriangleList, &triangle, {2, 5, 2, 1}, {2, 0, 2, 1}, {0, 1, 2}},
        {PolygonShape::TriangleList, &triangle, {20, 0, 20, 1}, {5, 0, 5, 1}, {-1, -1, -1}},
        {PolygonShape::TriangleFan, &triangle, {2, -5, 2, 1}, {2, 0, 2, 1}, {0, 1, 2}},
        {PolygonShape::TriangleStrip, &strip, {8, 4, 8, 1}, {8, 0, 8, 1}, {3, 2, 1}},
        {static_cast<PolygonShape>(9), &line, {10, 0, 0, 1}, {0, 0, 0, 1}, Lay::kNoPolygonFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << int(c.shape) << " at " << c.listener.x << "," << c.listener.z);
        // Reset for each case, because the call can leave the passed face untouched and an earlier
        // hit would carry over.
        Lay::PolygonFace face = Lay::kNoPolygonFace;
        ExpectNear(Lay::FindNearestPolygonPoint(c.shape, *c.vertices, c.listener, face), c.pinned);
        EXPECT_EQ(face, c.face);
    }

    // Vertex 0 staying nearest leaves the face of an earlier tick as it was.
    Lay::PolygonFace face{0, 1, 2};
    ExpectNear(Lay::FindNearestPolygonPoint(PolygonShape::TriangleList, triangle, {-3, 0, -3, 1}, face), {0, 0, 0, 1});
    EXPECT_EQ(face, (Lay::PolygonFace{0, 1, 2}));
}

TEST(PositionalSound, AListenerOverAFaceHearsItWithoutDirection) {
    const std::vector<Math::Vector> triangle{{0, 0, 0, 1}, {10, 0, 0, 1}, {0, 0, 10, 1}};
    Listener listener;
    listener.SetTransformation(2, 5, 2, 0, 0, -1, 0, 1, 0);
    Lay::PolygonFace face = Lay::kNoPolygonFace;
    const Math::Vector pinned =
        Lay::FindNearestPolygonPoint(Lay::PolygonShape::TriangleList, triangle, listener.Position(), face);
    EXPECT_TRUE(Lay::IsListenerOverFace(triangle, face, 0.0f, listener));
    // Heard from straight below: only the height difference of 5 counts.
    Math::Vector local = listener.ViewMatrix().Apply(pinned);
    // With x and z exactly 0 no heading remains, so angle and spread can be compared exactly. The
    // volume is 1 - 5 / 10.
    local.x = local.z = 0.0f;
    const Lay::LocalPanning heard = SoundSourceObject::LocalPosToPanning(
        local, {.maximumDistance = 10.0f, .minimumDistance = 0.0f, .nearSpread = 1.0f}, CoordinateType::RightHanded);
    EXPECT_FLOAT_EQ(heard.volume, 0.5f);
    EXPECT_EQ(heard.angle, 0.0f);
    EXPECT_EQ(heard.spread, 0.0f);

    listener.SetTransformation(20, 0, 20, 0, 0, -1, 0, 1, 0);
    EXPECT_FALSE(Lay::IsListenerOverFace(triangle, face, 0.0f, listener));
    EXPECT_FALSE(Lay::IsListenerOverFace(triangle, Lay::kNoPolygonFace, 0.0f, listener));
}

TEST(PositionalSound, ADirectionIsHeardFullyWhereverTheListenerStandsAndPansAsItTurns) {
    const Math::Vector east = Math::Normalise3({1, 0, 0, 0});
    Listener listener;
    listener.SetTransformation(0, 0, 0, 0, 0, -1, 0, 1, 0);
    // East is a quarter turn to the right of a listener facing -z. The position must drop out of
    // the result, so only the heading may act on the direction.
    const Lay::LocalPanning ahead = Lay::HearFromDirection(east, listener, -1, CoordinateType::RightHanded);
    listener.SetTransformation(500, 30, -200, 1, 0, 0, 0, 1, 0);  // far away, turned a quarter toward it
    const Lay::LocalPanning turned = Lay::HearFromDirection(east, listener, -1, CoordinateType::RightHanded);
    EXPECT_FLOAT_EQ(ahead.volume, 1.0f);
    EXPECT_FLOAT_EQ(turned.volume, 1.0f);
    EXPECT_FLOAT_EQ(ahead.spread, 1.0f);
    EXPECT_NEAR(ahead.angle, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.angle, 0.0f, 1e-5f);
}

// The source covers 3.4029 / 0.032 = 106.34 units a second, and 106.34 / 340.29, the speed of
// sound, adds 0.3125 to a pitch of 1. The factor scales only that change: receding at 0.5 gives 1
// - 0.5 * 0.3125 = 0.84375. The listener's velocity is a displacement per tick, as
// Listener::Velocity returns it.
TEST(PositionalSound, AnApproachingSourceRisesInPitchAndAJumpDoesNot) {
    const Math::Vector still{0, 0, 0, 0};
    const Math::Vector listener{0, 0, 0, 1};
    // 3.4029 units toward the listener in 0.032 s.
    EXPECT_NEAR(Lay::DopplerPitch({0, 0, -10, 1}, {0, 0, -13.4029f, 1}, listener, still, 1.0f, 0.032f), 1.3125f, 1e-4f);
    EXPECT_NEAR(Lay::DopplerPitch({0, 0, -13.4029f, 1}, {0, 0, -10, 1}, listener, still, 0.5f, 0.032f), 0.84375f,
                1e-4f);
    // A jump sets the previous position too.
    EXPECT_FLOAT_EQ(Lay::DopplerPitch({0, 0, -50, 1}, {0, 0, -50, 1}, listener, still, 1.0f, 0.032f), 1.0f);
    // A listener that moved along with the source hears no change.
    EXPECT_NEAR(
        Lay::DopplerPitch({0, 0, -10, 1}, {0, 0, -13.4029f, 1}, {0, 0, 3.4029f, 1}, {0, 0, 3.4029f, 0}, 1.0f, 0.032f),
        1.0f, 1e-4f);
    // A tick of length 0 allows no speed to be computed, so the pitch stays at 1 although the
    // source moved.
    EXPECT_FLOAT_EQ(Lay::DopplerPitch({0, 0, -10, 1}, {0, 0, -13, 1}, listener, still, 1.0f, 0.0f), 1.0f);
}

}  // namespace
}  // namespace QARN::Sd::test
