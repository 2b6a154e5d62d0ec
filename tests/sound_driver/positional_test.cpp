#include <gtest/gtest.h>

#include "sound_driver/positional/listener.h"
#include "sound_driver/positional/local_panning.h"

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
    left.SetTransformation(0, 0, 0, 0, 0, 1, 0, 1, 0);
    EXPECT_NEAR(Hear(left, {4, 0, 0, 1}, range, CoordinateType::LeftHanded).angle, 0.5f, 1e-6f);
}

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
    copy.SetMatrix(built.ViewMatrix());
    EXPECT_NEAR(copy.Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(copy.Position().y, -2.0f, 1e-5f);
    EXPECT_NEAR(copy.Position().z, 7.0f, 1e-5f);
    EXPECT_NEAR(copy.Up().y, 1.0f, 1e-6f);
    EXPECT_EQ(copy.ViewMatrix().rows, built.ViewMatrix().rows);
}

}  // namespace
}  // namespace QARN::Sd::test
