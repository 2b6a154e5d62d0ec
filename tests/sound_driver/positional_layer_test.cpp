/*
 * Checks how the positional layer turns the places of a source and the listener into volume,
 * panning and pitch, and how its pools, handles, suspensions, action queue and obstruction
 * callback behave at their limits. A typical test writes a bank in memory, starts the driver and
 * then the layer, creates an object and plays it. Calls such as play or set volume are queued as
 * actions, so a test runs Ticks before it reads their effect back. Ticks steps the layer first and
 * the driver second, by hand, which makes the timing exact. The layer is reached through static
 * calls, so a test works on one shared instance that must be started after the driver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/bank_writer.h"
#include "sound_driver/positional/sound_kinds.h"

namespace QARN::Sd::test {
namespace {

using Lay::SoundObjectKind;
using Lay::SOUNDOBJECTPARAM;

constexpr std::uint8_t kRestartInRange = 1 << 2;
/// The length that the positional sound's record gives, in seconds.
constexpr float kPositionalLength = 0.1f;

/// A looping tone whose record says how far it carries, as a bank's positional sound would.
std::vector<std::uint8_t> PositionalBank(float maxDistance, float minDistance, std::uint8_t soundFlags = 0,
                                         float doppler = 0.0f) {
    // The loop covers samples 0 to 3199 with the end included, and 3200 samples at 32000 a second
    // last 0.1 s, the same as kPositionalLength. The name "near" and the number 3 are read back by
    // the obstruction test.
    BankContents bank = SimpleBank("near", 3, kEffects, 64,
                                   PackPcm(Tone(500.0, 3200), 1, 32000, MaterialLoop{.start = 0, .end = 3199}));
    // A reference, so the fields below change the bank itself. They have to be set before
    // WriteBank turns it into bytes.
    SABSOUNDHEADER& record = bank.sounds[0].header;
    record.param1C = maxDistance;
    record.param2C = minDistance;
    record.param21 = 255;  // No curve.
    record.soundFlags = soundFlags;
    record.param48 = doppler;
    record.playLength = kPositionalLength;
    return WriteBank(bank);
}

/// The layer stepped with the driver by hand.
class PositionalLayer : public SteppedDriver {
protected:
    void StartLayer(int objects = 128, int actions = 512) {
        // Skipped when the driver already runs, so a test may create its bank first and still get
        // the layer started after the driver.
        if (!zohtIsActive()) {
            Start();
        }
        // ASSERT_EQ needs a function that returns void, and on failure it leaves this helper only,
        // not the test that called it.
        ASSERT_EQ(Lay::ZohtLay::Initialize({.numSoundObjects = objects, .numActions = actions}), ZOHT_OK);
        // At the origin, looking along -z with y up: x is to the right.
        zohtLayListenerSetTransformation(false, 0, 0, 0, 0, 0, 1, 0, 1, 0);
    }

    /// Exactly `count` ticks of the layer, each followed by a pass of the driver that takes no time.
    static void Ticks(int count) {
        for (int tick = 0; tick < count; ++tick) {
            // The expected pitch in the approach test is worked out from this 0.032 s, so the two
            // must change together.
            Lay::ZohtLay::Step(0.032f);
            zohtStepUpdate(0.0f);
            Render();
        }
    }

    // The status is dropped on purpose of brevity in the tests: the handle starts at 0 and stays 0
    // when creation is refused, so callers compare it with 0.
    ZohtHandle CreateObject(SOUNDOBJECTPARAM param) {
        ZohtHandle handle = 0;
        Lay::PageController(0).CreateSoundObject(handle, param);
        return handle;
    }

    // The distances repeat those most tests give the bank's record. Volume is full up to 2 units,
    // falls in a straight line and reaches nothing at 10.
    SOUNDOBJECTPARAM PointAt(ZohtHandle bank, float x, float y, float z) {
        return {.kind = SoundObjectKind::Point,
                .bank = bank,
                .maxDistance = 10.0f,
                .minDistance = 2.0f,
                .position = {x, y, z, 1.0f}};
    }
};

TEST_F(PositionalLayer, StartsOnceAfterTheDriverWithARightOrLeftHandedConvention) {
    EXPECT_EQ(Lay::ZohtLay::Initialize({}), ZOHT_REFUSED) << "before the driver";
    Start();
    // A refused start must leave the layer inactive, so that a later start with good values can
    // still succeed, as it does below.
    EXPECT_EQ(Lay::ZohtLay::Initialize({.coordinateType = 3}), ZOHT_REFUSED);
    EXPECT_FALSE(zohtLayIsActive());
    EXPECT_EQ(zohtLayInitialize(), ZOHT_OK);
    // Starting an active layer again is not an error; it answers ZOHT_OK.
    EXPECT_EQ(zohtLayInitialize(), ZOHT_OK);
    EXPECT_TRUE(zohtLayIsActive());
    zohtLayRelease();
    EXPECT_FALSE(zohtLayIsActive());
    EXPECT_EQ(Lay::ZohtLay::Initialize({.coordinateType = 2}), ZOHT_OK);
    EXPECT_EQ(Lay::ZohtLay::GetCoordinateType(), Lay::CoordinateType::LeftHanded);
}

TEST_F(PositionalLayer, AStartThatOneManagerRefusesStopsThereAndTheListenerComesFromTheLayersMemory) {
    const ZohtHandle bank = CreateBank(PositionalBank(10.0f, 2.0f));
    // Zero pages is what makes one manager refuse here, after the driver check has passed.
    EXPECT_EQ(Lay::ZohtLay::Initialize({.numPages = 0}), ZOHT_REFUSED);
    EXPECT_FALSE(zohtLayIsActive());
    // The pages refused, so the object pool after them was never made.
    ZohtHandle handle = 1;
    // The handle was set to 1 beforehand, so reading 0 afterwards proves that the refusal cleared
    // it rather than left it alone.
    EXPECT_EQ(Lay::SoundObjectManager::CreateSoundObject(handle, PointAt(bank, 0, 0, 0), nullptr, nullptr),
              ZOHT_REFUSED);
    EXPECT_EQ(handle, 0u);

    StartLayer();
    // The block's header, kept just below the raw block's address, names what it is for.
    const Lay::Listener* listener = Lay::ListenerManager::GetListener();
    const std::byte* raw = nullptr;
    // Depends on the allocator's layout: the raw block's address sits one pointer below the
    // aligned block, and the category is the 32-bit value 4 bytes into the raw block. A change to
    // that header has to be followed here. memcpy avoids any demand on alignment or type.
    std::memcpy(&raw, reinterpret_cast<const std::byte*>(listener) - sizeof raw, sizeof raw);
    std::uint32_t category = 0;
    std::memcpy(&category, raw + 4, sizeof category);
    EXPECT_EQ(category, static_cast<std::uint32_t>(MemoryCategory::Positional));
}

TEST_F(PositionalLayer, TheListenerMovesWithVelocityAndJumpsWithout) {
    StartLayer();
    Ticks(1);
    const Lay::Listener& listener = *Lay::ListenerManager::GetListener();
    EXPECT_EQ(listener.Front().z, -1.0f) << "the host's third axis is negated";
    zohtLayListenerSetTransformation(false, 4, 0, 0, 0, 0, 1, 0, 1, 0);
    Ticks(1);
    // The flag was false, so the move from 0 to 4 counts as a jump and gives no velocity.
    EXPECT_EQ(listener.Velocity().x, 0.0f);
    zohtLayListenerSetTransformation(true, 5, 0, 0, 0, 0, 1, 0, 1, 0);
    Ticks(1);
    // Velocity is the distance covered in the tick, not per second: from 4 to 5 gives 1, where a
    // rate would be 1 / 0.032 = 31.25.
    EXPECT_EQ(listener.Velocity().x, 1.0f);
    EXPECT_EQ(listener.Velocity().w, 0.0f);
}

TEST_F(PositionalLayer, ADistanceOfOneSixAndTwelveGivesFullHalfAndNoVolumeAndTheRightSidePansHalfWay) {
    // Kept only while in range, so that the one out of range waits rather than ends.
    const ZohtHandle bank = CreateBank(PositionalBank(10.0f, 2.0f, kRestartInRange));
    StartLayer();
    // The expected angle is compared only where the volume is above 0, since panning is refused
    // out of range. A quarter turn to the right reads 0.5, and straight ahead reads 0.
    struct Case {
        float x;
        float z;
        float volume;
        float angle;
    };
    // Worked from the distances: 1 is within 2; (10 - 6) / (10 - 2) = 0.5; 12 is beyond 10. Right is +x.
    for (const Case c : {Case{0.0f, -1.0f, 1.0f, 0.0f}, Case{6.0f, 0.0f, 0.5f, 0.5f}, Case{0.0f, 12.0f, 0.0f, 0.0f}}) {
        const ZohtHandle object = CreateObject(PointAt(bank, c.x, 0.0f, c.z));
        ASSERT_NE(object, 0u);
        zohtSoundPlay(object, 0.0f, 0.0f);
        Ticks(3);
        // Starts at a value no volume has, so a getter that reports success without writing its
        // result fails the check. The angle below starts at -2 for the same reason.
        float volume = -1.0f;
        EXPECT_EQ(zohtSoundGetVolume(object, &volume), ZOHT_OK);
        EXPECT_NEAR(volume, c.volume, 1e-5f) << c.x << " " << c.z;
        float angle = -2.0f;
        float spread = 0.0f;
        float height = 0.0f;
        const ZohtStatus panned = zohtSoundGetPanning(object, &angle, &spread, &height);
        if (c.volume > 0.0f) {
            EXPECT_EQ(panned, ZOHT_OK);
            EXPECT_NEAR(angle, c.angle, 1e-5f);
        } else {
            EXPECT_EQ(panned, ZOHT_REFUSED) << "no sound out of range";
        }
        float length = -1.0f;
        EXPECT_EQ(zohtSoundGetPlayLength(object, &length), ZOHT_OK) << "the source's record, sound or none";
        EXPECT_EQ(length, kPositionalLength);
        // The object goes once its sound has gone.
        zohtSoundStop(object, 0.0f);
        int ticks = 0;
        // The stop needs some ticks to pass through layer and driver, so the state is polled. The
        // bound of 10 keeps a sound that never ends from hanging the test; reaching it fails the
        // check below.
        for (; ticks < 10 && zohtSoundGetState(object) != ZOHT_SOUND_NONE; ++ticks) {
            Ticks(1);
        }
        EXPECT_LT(ticks, 10);
    }
}

TEST_F(PositionalLayer, ASoundOnTheRightIsHeardOnTheRightAndReleasingWhileItPlaysIsClean) {
    const ZohtHandle bank = CreateBank(PositionalBank(10.0f, 2.0f));
    StartLayer();
    ZohtHandle object = 0;
    ASSERT_EQ(zohtLayCreateDynamicSoundObject(&object, bank, 0), ZOHT_OK);
    // The low byte of an object's handle is 7, whatever the rest of the handle holds.
    ASSERT_EQ(object & 0xFF, 7u);
    zohtSoundSetPosition(object, false, 3.0f, 0.0f, 0.0f);
    zohtSoundPlay(object, 0.0f, 0.0f);
    Ticks(3);
    EXPECT_EQ(zohtSoundGetState(object), ZOHT_SOUND_PLAYING);
    double left = 0.0;
    double right = 0.0;
    for (int block = 0; block < 10; ++block) {
        const std::vector<std::int16_t> mix = Run(1);
        // The mix is interleaved, left at even and right at odd indices. Magnitudes are summed,
        // because the samples of a tone would cancel out if added with their signs.
        for (std::size_t index = 0; index < mix.size(); index += 2) {
            left += std::abs(mix[index]);
            right += std::abs(mix[index + 1]);
        }
    }
    // Tells plain silence apart from wrong panning, which the next check is for.
    EXPECT_GT(right, 0.0);
    EXPECT_GT(right, 4.0 * left);
    EXPECT_EQ(zohtBankGetRefSoundCount(bank) > 0, true);
    zohtLayRelease();
    EXPECT_FALSE(zohtLayIsActive());
    EXPECT_EQ(zohtSoundGetState(object), ZOHT_SOUND_NONE);
    // The release removes the object from the layer at once, but the driver drops its reference to
    // the bank only as it is updated. The count has to reach 0 before the bank is destroyed.
    Update(3);
    EXPECT_EQ(zohtBankGetRefSoundCount(bank), 0);
    EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
}

TEST_F(PositionalLayer, AnApproachingSourceSoundsHigherAndAJumpDoesNot) {
    const ZohtHandle bank = CreateBank(PositionalBank(100.0f, 0.0f));
    StartLayer();
    // With kOwnParameters the distance and Doppler factor given here count, not those of the
    // bank's record, whose Doppler value is 0 in this test.
    SOUNDOBJECTPARAM param{.kind = SoundObjectKind::Dynamic,
                           .bank = bank,
                           .parameterSource = Lay::DynamicSound::kOwnParameters,
                           .maxDistance = 100.0f,
                           .position = {0.0f, 0.0f, -10.0f, 1.0f},
                           .dopplerFactor = 1.0f};
    const ZohtHandle object = CreateObject(param);
    zohtSoundPlay(object, 0.0f, 0.0f);
    Ticks(2);
    // Puts the source at its starting point without velocity, so the 20 units from -10 to 10 do
    // not enter the pitch measured next.
    zohtSoundSetPosition(object, false, 0.0f, 0.0f, 10.0f);
    Ticks(1);
    // 3.4029 units toward the listener within one tick of 0.032 s: 1 + 3.4029 / (0.032 x 340.29).
    zohtSoundSetPosition(object, true, 0.0f, 0.0f, 10.0f - 3.4029f);
    Ticks(1);
    float pitch = 0.0f;
    zohtSoundGetPitch(object, &pitch);
    EXPECT_NEAR(pitch, 1.3125f, 1e-3f);
    // Still inside the range of 100, so the sound goes on, and its pitch must fall back to 1
    // rather than keep the last tick's shift.
    zohtSoundSetPosition(object, false, 0.0f, 0.0f, 40.0f);
    Ticks(1);
    zohtSoundGetPitch(object, &pitch);
    EXPECT_FLOAT_EQ(pitch, 1.0f);
}

TEST_F(PositionalLayer, SuspensionsNestAndOnlyTheLastResumeResumes) {
    const ZohtHandle bank = CreateBank(PositionalBank(10.0f, 2.0f));
    StartLayer();
    const ZohtHandle object = CreateObject(PointAt(bank, 1.0f, 0.0f, 0.0f));
    zohtSoundPlay(object, 0.0f, 0.0f);
    Ticks(2);
    zohtSoundSuspend(object, 0.0f);
    zohtSoundSuspend(object, 0.0f);
    zohtSoundResume(object, 0.0f);
    Ticks(2);
    // Two suspensions less one resume leave one outstanding, so the sound still waits.
    EXPECT_EQ(zohtSoundGetState(object), ZOHT_SOUND_SUSPENDED);
    zohtSoundResume(object, 0.0f);
    Ticks(2);
    EXPECT_EQ(zohtSoundGetState(object), ZOHT_SOUND_PLAYING);
    // One resume more than there were suspensions must change nothing.
    zohtSoundResume(object, 0.0f);
    Ticks(2);
    EXPECT_EQ(zohtSoundGetState(object), ZOHT_SOUND_PLAYING);
}

TEST_F(PositionalLayer, PoolsPagesAndHandlesRefuseWhatTheyCannotHold) {
    const ZohtHandle bank = CreateBank(PositionalBank(10.0f, 2.0f));
    StartLayer(4);
    ZohtHandle handle = 1;
    EXPECT_EQ(Lay::PageController(5).CreateSoundObject(handle, PointAt(bank, 0, 0, 0)), ZOHT_REFUSED);
    EXPECT_EQ(handle, 0u);
    // The cast makes a kind outside the enumeration, which creation has to catch before it picks a
    // type of object.
    EXPECT_EQ(CreateObject({.kind = static_cast<SoundObjectKind>(6), .bank = bank}), 0u) << "no such kind";
    EXPECT_EQ(CreateObject({.kind = SoundObjectKind::Ambient, .bank = 0, .soundId = -1}), 0u) << "no bank";
    std::vector<ZohtHandle> objects;
    for (int count = 0; count < 4; ++count) {
        objects.push_back(CreateObject(PointAt(bank, 1, 0, 0)));
        EXPECT_NE(objects.back(), 0u);
    }
    EXPECT_EQ(CreateObject(PointAt(bank, 1, 0, 0)), 0u) << "a fifth in a pool of four";
    // Never played, an object still goes when asked; its handle then names nothing, also once the unit is reused.
    zohtSoundStop(objects[0], 0.0f);
    Ticks(2);
    EXPECT_EQ(Lay::SoundObjectManager::GetSoundObject(objects[0]), nullptr);
    // The pool was full and one object has gone, so the new one must take the only free unit. That
    // makes the comparison of handles below certain to concern a reused unit.
    const ZohtHandle reused = CreateObject(PointAt(bank, 1, 0, 0));
    EXPECT_NE(reused, objects[0]);
    // Bits 16 to 31 name the unit and match, while the whole handles differ. That difference is
    // how a stale handle is told from the unit's new owner.
    EXPECT_EQ(reused >> 16 & 0xFFFF, objects[0] >> 16 & 0xFFFF);
    EXPECT_EQ(Lay::SoundObjectManager::GetSoundObject(objects[0]), nullptr);
    // A bank's handle is a valid handle of another kind, and a call for sounds has to refuse it.
    EXPECT_EQ(zohtSoundSetPosition(zohtBankGetNumSounds(bank) ? bank : 0, false, 1, 2, 3), ZOHT_REFUSED);
}

TEST_F(PositionalLayer, APageWithNoRoomLeftRefusesAsItsListDoesAndTheNewObjectGoesAtOnce) {
    const ZohtHandle bank = CreateBank(PositionalBank(10.0f, 2.0f));
    StartLayer();
    // A page of the test's own with room for one object, apart from the pages that the layer made
    // at its start.
    Lay::Page page;
    ASSERT_EQ(page.Initialize(1), ZOHT_OK);
    ZohtHandle kept = 0;
    ZohtHandle refused = 0;
    EXPECT_EQ(page.CreateSoundObject(kept, PointAt(bank, 1, 0, 0), nullptr, nullptr), ZOHT_OK);
    // Here a refusal still fills in the handle, so a caller has to go by the status and not by
    // whether the handle is 0.
    EXPECT_EQ(page.CreateSoundObject(refused, PointAt(bank, 1, 0, 0), nullptr, nullptr), ZOHT_REFUSED);
    ASSERT_NE(refused, 0u) << "the object was made; only the page had no room";
    Ticks(2);
    EXPECT_EQ(Lay::SoundObjectManager::GetSoundObject(refused), nullptr);
    EXPECT_NE(Lay::SoundObjectManager::GetSoundObject(kept), nullptr);
    EXPECT_EQ(page.Count(), 1);
}

TEST_F(PositionalLayer, BeyondThePoolActionsAreStillTakenAndCarriedOutAfterTheRest) {
    const ZohtHandle bank = CreateBank(PositionalBank(10.0f, 2.0f));
    StartLayer(128, 8);
    const ZohtHandle object = CreateObject(PointAt(bank, 1, 0, 0));
    // Eight actions fill the pool and the ninth goes beyond it. The last one carried out decides
    // the volume, so 0.9 shows the ninth was both kept and run last; losing it or running it early
    // would leave 0.8.
    for (int count = 1; count <= 9; ++count) {
        EXPECT_EQ(zohtSoundSetVolume(object, 0.1f * count, 0.0f), ZOHT_OK);
    }
    Ticks(1);
    float volume = 0.0f;
    zohtSoundGetVolume(object, &volume);
    EXPECT_NEAR(volume, 0.9f, 1e-6f);
}

TEST_F(PositionalLayer, WhenNoRecordIsLeftForAnActionItIsRefusedAndTheQueueStaysOpen) {
    const ZohtHandle bank = CreateBank(PositionalBank(10.0f, 2.0f));
    StartLayer(128, 1);
    const ZohtHandle object = CreateObject(PointAt(bank, 1, 0, 0));
    EXPECT_EQ(zohtSoundSetVolume(object, 0.2f, 0.0f), ZOHT_OK) << "the pool's one record";
    // With the pool's record in use, a further action needs memory, and this allocator gives none.
    // The return type is spelled out because nullptr alone would give the lambda a type that does
    // not fit the function pointer. The real allocator returns right after the one call.
    Memory::SetAllocator([](std::size_t) -> void* { return nullptr; }, std::free);
    const ZohtStatus refused = zohtSoundSetVolume(object, 0.3f, 0.0f);
    Memory::SetAllocator(std::malloc, std::free);
    EXPECT_EQ(refused, ZOHT_NO_ACTION_RECORD);
    // Another thread can still queue: the refusal let the queue's lock go.
    ZohtStatus queued = ZOHT_REFUSED;
    // A thread may be able to take again a lock it already holds, so only a second thread shows
    // that the lock is free. If it were not, join would never return. After join, reading queued
    // is free of a race.
    std::thread([&] { queued = zohtSoundSetVolume(object, 0.4f, 0.0f); }).join();
    EXPECT_EQ(queued, ZOHT_OK);
    Ticks(1);
    float volume = 0.0f;
    zohtSoundGetVolume(object, &volume);
    EXPECT_NEAR(volume, 0.4f, 1e-6f);
}

/// Counts its calls, keeps what it was told of the first source, and obstructs every source to a quarter.
class QuarterObstruction final : public Lay::SoundObjectManagerCallback {
public:
    void OnObstruction(Lay::ONOBSTRUCTIONINFO& info) override {
        ++calls;
        counts.push_back(info.count);
        listener = info.listenerPosition;
        for (int index = 0; index < info.count; ++index) {
            Lay::ONOBSTRUCTIONINFO::SOURCEOBJINFO& source = info.sources[index];
            // Copied before the writes below, so it keeps the values the layer handed in, not the
            // handler's answer.
            first = source;
            source.mode = Lay::ObstructionMode::Obstructed;
            source.volumeTarget = 0.25f;
            source.lowpassTarget = 0.5f;
            // No fade, so the targets hold from this tick on and the test can compare exact
            // values.
            source.fadeTime = 0.0f;
        }
    }

    int calls = 0;
    std::vector<int> counts;
    std::array<float, 3> listener{};
    Lay::ONOBSTRUCTIONINFO::SOURCEOBJINFO first;
};

/// The layer goes before its handler does.
class PositionalObstruction : public PositionalLayer {
protected:
    // GoogleTest calls TearDown before it destroys the fixture and so before the handler goes. The
    // layer holds a pointer to the handler, which would otherwise dangle.
    void TearDown() override { zohtLayRelease(); }

    QuarterObstruction handler;
};

TEST_F(PositionalObstruction, TheObstructionHandlerIsAskedEveryTickAndWhatItSetsReachesTheSound) {
    const ZohtHandle bank = CreateBank(PositionalBank(10.0f, 2.0f));
    Start();
    // Started directly rather than through StartLayer, which has no way to pass the callback. The
    // listener therefore has to be placed by hand below.
    ASSERT_EQ(Lay::ZohtLay::Initialize({.obstructionCallback = &handler}), ZOHT_OK);
    zohtLayListenerSetTransformation(false, 0, 0, 0, 0, 0, 1, 0, 1, 0);
    Ticks(2);
    EXPECT_EQ(handler.counts, (std::vector<int>{0, 0})) << "asked also with no source to judge";

    const ZohtHandle object = CreateObject(PointAt(bank, 1.5f, 0.0f, 0.0f));
    zohtSoundPlay(object, 0.0f, 0.0f);
    Ticks(3);
    // Two ticks without a source and three with one.
    EXPECT_EQ(handler.calls, 5);
    EXPECT_EQ(handler.counts.back(), 1);
    EXPECT_EQ(handler.first.handle, object);
    EXPECT_EQ(handler.first.x, 1.5f);
    EXPECT_EQ(handler.first.mode, Lay::ObstructionMode::Obstructed) << "its mode from the tick before";
    float volume = 0.0f;
    EXPECT_EQ(zohtSoundGetVolume(object, &volume), ZOHT_OK);
    EXPECT_NEAR(volume, 0.25f, 1e-6f) << "within the minimum distance: only the obstruction lowers it";

    // What the object tells of itself.
    const Lay::SoundSourceObject* source = Lay::SoundObjectManager::GetSoundObject(object);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsSourceObject());
    EXPECT_EQ(source->GetMaxDistance(), 10.0f);
    EXPECT_EQ(source->GetMinDistance(), 2.0f);
    Driver::BANKPARAMETERS parameters;
    EXPECT_EQ(source->GetSourceBankParameters(parameters), ZOHT_OK);
    EXPECT_EQ(parameters.number, 3);
    EXPECT_STREQ(parameters.name.data(), "near");
}

TEST_F(PositionalLayer, AmbientDirectionAndPolygonKindsHearTheirOwnPoints) {
    const ZohtHandle bank = CreateBank(PositionalBank(10.0f, 2.0f));
    StartLayer();
    // Plays one object, reads what the listener hears after two ticks, then stops it and ticks
    // again so that it does not carry over into the next kind. The volume starts at -1 to show a
    // result that was never written.
    const auto heard = [&](SOUNDOBJECTPARAM param) {
        const ZohtHandle object = CreateObject(param);
        zohtSoundPlay(object, 0.0f, 0.0f);
        Ticks(2);
        Lay::LocalPanning panning{.volume = -1.0f};
        zohtSoundGetVolume(object, &panning.volume);
        zohtSoundGetPanning(object, &panning.angle, &panning.spread, &panning.height);
        zohtSoundStop(object, 0.0f);
        Ticks(1);
        return panning;
    };
    const Lay::LocalPanning ambient = heard({.kind = SoundObjectKind::Ambient, .bank = bank});
    EXPECT_FLOAT_EQ(ambient.volume, 1.0f);
    EXPECT_FLOAT_EQ(ambient.angle, 0.0f);
    // From the left at full volume, however far.
    const Lay::LocalPanning direction =
        heard({.kind = SoundObjectKind::Direction, .bank = bank, .direction = {-50.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(direction.volume, 1.0f);
    EXPECT_NEAR(direction.angle, -0.5f, 1e-5f);
    // A line from (0, 0, 0) to (10, 0, 0) seen from (5, 3, 0): distance 3, so (10 - 3) / 8.
    zohtLayListenerSetTransformation(false, 5, 3, 0, 0, 0, 1, 0, 1, 0);
    SOUNDOBJECTPARAM line{.kind = SoundObjectKind::Polygon,
                          .bank = bank,
                          .maxDistance = 10.0f,
                          .minDistance = 2.0f,
                          .shape = Lay::PolygonShape::LineStrip,
                          .vertexCount = 2};
    line.vertices[1] = {10.0f, 0.0f, 0.0f, 1.0f};
    // The nearest point is (5, 0, 0), in the middle of the line and not at a vertex. Measured to
    // the ends, the distance would be about 5.83 and the volume about 0.52 instead of 0.875.
    EXPECT_NEAR(heard(line).volume, 7.0f / 8.0f, 1e-5f);
}

}  // namespace
}  // namespace QARN::Sd::test
