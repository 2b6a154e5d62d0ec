/*
 * Drives the game's sound components against a driver that is stepped by hand, so sound moves on
 * just as far as a test runs it. The fixture writes a small music bank to a temporary folder; a
 * component's Awake turns that path into a bank handle, a play call starts a sound, and repeated
 * Run calls carry the streaming forward until a wanted state shows. A handle of 0 stands for
 * nothing loaded or nothing playing. Components made as plain objects have no scene object to end
 * them, so the tests that load a music call OnDestroy themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/util/debug_overlay.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "engine/scene/scene_object.h"
#include "sound/sound_names.h"
#include "sound/zoht_components.h"
#include "sound/zoht_native.h"
#include "sound/zoht_player_panels.h"
#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/mab_writer.h"
#include "sound_driver/foundation/platform.h"

namespace ember {
namespace {

using QARN::Sd::test::SteppedDriver;

/// The streaming bank that a handle names, for a look at how it was made.
const QARN::Sd::Driver::StreamingBank* StreamingBankOf(ZohtHandle handle) {
    // Held for the lookup and the type check and released on return, so the pointer is good just
    // as long as the bank: read it before the component's OnDestroy.
    const auto lock = QARN::Sd::LockDriver();
    const QARN::Sd::Driver::Bank* bank = QARN::Sd::Driver::BankManager::GetBank(handle);
    // The cast checks nothing itself, so IsStreaming has to come first; a handle with no bank and
    // a bank of another kind both answer null.
    return bank != nullptr && bank->IsStreaming() ? static_cast<const QARN::Sd::Driver::StreamingBank*>(bank) : nullptr;
}

class ZohtComponentsTest : public SteppedDriver {
protected:
    /// A music of three sections, written where a streaming mode finds it.
    std::string WriteMusicFile() {
        std::vector<QARN::Sd::MabSectionContents> sections;
        for (const char* name : {"first", "second", "third"}) {
            QARN::Sd::MabSectionContents section{.name = name};
            // At 32000 samples a second each section lasts one second, which at 240 beats a minute
            // is four beats: the one bar that endTiming gives.
            section.header.endSample = 32000;
            section.header.loopEndSample = 32000;
            section.header.endTiming = {1, 0, 0};
            // Each loops onto itself, and moves on at a bar line.
            section.header.nextSection = static_cast<std::int8_t>(sections.size());
            section.header.syncType = 7;
            section.layers.push_back({.materialIndex = 0, .endSample = 32000});
            section.meters.push_back(
                {.meterFlags = QARN::Sd::MAB_METER_HEADER::kHasTempo | QARN::Sd::MAB_METER_HEADER::kHasSignature,
                 .valueA = 4,
                 .valueB = 16,
                 .tempo = 240.0f});
            // Pushed last: until here size() is the section's own index, 0, 1 and 2 in turn, which
            // is what makes nextSection point back at the section itself.
            sections.push_back(std::move(section));
        }
        QARN::Sd::MabMusicContents music{
            .name = "three", .sections = std::move(sections), .modes = {{.name = "plain"}}};
        music.header.sampleRate = 32000;
        // One material serves the layer of each section. A 300 Hz tone turns 300 times in its
        // 32000 samples, so the loop from 31999 back to 0 joins without a step.
        const QARN::Sd::MusicBankContents bank{
            .name = "three",
            .bankNumber = 9,
            .musics = {std::move(music)},
            .materials = {QARN::Sd::PackPcm(QARN::Sd::test::Tone(300.0, 32000), 1, 32000,
                                            QARN::Sd::MaterialLoop{.start = 0, .end = 31999})}};
        const std::vector<std::uint8_t> bytes = QARN::Sd::WriteMusicBank(bank);
        const std::filesystem::path path = _folder.Path() / "three.mab";
        // The temporary stream closes at the end of this statement, so its buffer is written out
        // before the path is handed to a component that opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // A member and not a local of WriteMusicFile, so that the folder lasts while a music streams
    // from it.
    engine::TemporaryFolder _folder;
};

TEST_F(ZohtComponentsTest, WithoutAConfigurationTheDriverStaysOffAndPlayersLoadNothing) {
    ZohtSystem system;
    system.Awake();
    EXPECT_FALSE(ZohtSystem::IsActive());
    ZohtSoundPlayer player;
    player.zohtSoundFile = SoundNames::SeFullName(SoundNames::Numbered(SoundNames::CategoryWords[0], 1));
    player.Awake();
    EXPECT_EQ(player.bankHandle, 0u);
    player.Play(0.0f, 0.0f);
    EXPECT_EQ(player.soundHandle, 0u);
}

/// Whether some line of the developer's log holds every one of the texts.
bool LogSays(std::initializer_list<std::string_view> texts) {
    // The texts must share one line; matches spread over two lines do not count. An empty list is
    // satisfied by any line.
    return std::ranges::any_of(DebugOverlay::LogLines, [&](const std::string& line) {
        return std::ranges::all_of(texts, [&](std::string_view text) { return line.find(text) != std::string::npos; });
    });
}

TEST_F(ZohtComponentsTest, WhatASoundComponentCouldNotLoadIsToldInTheDevelopersLog) {
    // LogLines is shared by the whole program, so older lines are dropped first or they could
    // satisfy LogSays.
    DebugOverlay::LogLines.clear();
    const engine::SceneObjectHandle speaker = engine::SceneObject::Create("Speaker");
    speaker->AddComponent<ZohtSystem>();
    EXPECT_TRUE(LogSays({"Speaker", "configuration"}));
    speaker->AddComponent<ZohtSoundPlayer>();
    EXPECT_TRUE(LogSays({"not running"}));

    Start();
    DebugOverlay::LogLines.clear();
    speaker->AddComponent<ZohtSoundPlayer>();
    EXPECT_TRUE(LogSays({"Speaker", "no sound file"}));
    ZohtSoundPlayer missing;
    missing.loadMode = ZohtLoadMode::ExternalStorage;
    missing.streamingFilePath = (_folder.Path() / "nothing_here.sab").string();
    missing.Awake();
    EXPECT_TRUE(LogSays({missing.streamingFilePath}));
    engine::Destroy(speaker);
    DebugOverlay::LogLines.clear();
}

TEST_F(ZohtComponentsTest, AStreamingMusicSplitsItsBufferIntoItsPartsAndAMissingFileMakesNoBank) {
    Start();
    ZohtMusic music;
    music.loadMode = ZohtLoadMode::ExternalStorage;
    music.streamingFilePath = WriteMusicFile();
    music.Awake();
    ASSERT_NE(StreamingBankOf(music.bankHandle), nullptr);
    EXPECT_EQ(StreamingBankOf(music.bankHandle)->GetStreamCount(), 2);
    music.OnDestroy();
    // Awake makes the bank with the count it finds, so the new count is set between OnDestroy and
    // the next Awake; left alone it is 2.
    music.streamSplitCount = 4;
    music.Awake();
    EXPECT_EQ(StreamingBankOf(music.bankHandle)->GetStreamCount(), 4);
    music.OnDestroy();

    ZohtSoundPlayer missing;
    missing.loadMode = ZohtLoadMode::StreamingAssets;
    missing.streamingFilePath = "sound/nothing_here.sab";
    missing.Awake();
    EXPECT_EQ(missing.bankHandle, 0u);
}

TEST_F(ZohtComponentsTest, TheMusicPanelStepsRoundTheSectionsAndTheMusicFollows) {
    Start();
    auto music = std::make_shared<ZohtMusic>();
    music->loadMode = ZohtLoadMode::ExternalStorage;
    music->streamingFilePath = WriteMusicFile();
    music->Awake();
    music->PlayFromTiming(0, 0, 0, 0, 0, 0.0f);
    // Streaming needs some passes before the music starts. The limit of 80 blocks of 16 ms, about
    // 1.3 seconds, turns a music that never starts into a failure instead of a hang.
    for (int pass = 0; pass < 80 && music->GetTransitionState() < 2; ++pass) {
        Run(1);
    }
    ASSERT_EQ(music->GetNumSections(), 3);
    ZohtMusicPlayerPanel panel;
    panel.music = engine::Handle<ZohtMusic>(music);
    // The left button asks for the section before the first: the last.
    panel.SelectSection(panel.section + music->GetNumSections() - 1);
    EXPECT_EQ(panel.section, 2);
    EXPECT_EQ(panel.sectionName, "third");
    Run(1);
    // Planned, or waiting for a stream of the destination first.
    EXPECT_GE(zohtMusicGetTransitionState(music->soundHandle), 4);
    // From 2 this asks for 3, one past the last index, which comes round to 0.
    panel.SelectSection(panel.section + 1);
    EXPECT_EQ(panel.section, 0);
    EXPECT_EQ(panel.sectionName, "first");
    music->OnDestroy();
}

TEST_F(ZohtComponentsTest, AMusicTakesSectionsAndModesByNameAndAnswersEachQueryOfItsTiming) {
    Start();
    ZohtMusic music;
    music.loadMode = ZohtLoadMode::ExternalStorage;
    music.streamingFilePath = WriteMusicFile();
    music.Awake();
    music.PlayFromTiming(0, 0, 0, 0, 0, 0.0f);
    for (int pass = 0; pass < 80 && music.GetTransitionState() < 2; ++pass) {
        Run(1);
    }
    ASSERT_EQ(music.GetSectionIndex(), 0);
    EXPECT_EQ(music.GetNumLayers(), 1);
    EXPECT_FLOAT_EQ(music.GetTempo(), 240.0f);
    // The component is compared with the driver's own answer for the same handle, with no Run
    // between the two calls, so even values that move with the music must agree.
    EXPECT_EQ(music.GetUnitPerBeat(), zohtMusicGetUnitPerBeat(music.soundHandle));
    EXPECT_GT(music.GetUnitPerBar(), music.GetUnitPerBeat());
    EXPECT_EQ(music.GetNear().bar, zohtMusicGetNear(music.soundHandle).bar);
    EXPECT_EQ(ToString(ZohtMusicTiming{.bar = 12, .beat = -1, .unit = 3}), "Bar 12 beat -1 unit 3");
    EXPECT_FLOAT_EQ(music.GetMusicalTime(), zohtMusicGetMusicalTime(music.soundHandle));

    music.SetNextSectionAndTiming("third", 0, 0, 0, 0, 0.0f, 0.0f);
    for (int pass = 0; pass < 80 && music.GetNextSectionIndex() != 2; ++pass) {
        Run(1);
    }
    EXPECT_EQ(music.GetNextSectionIndex(), 2);
    music.SyncTo("second", 0.0f);
    // 200 blocks are 3.2 seconds, longer than three of the one-second sections, so the move has
    // time to wait for its bar line.
    for (int pass = 0; pass < 200 && music.GetSectionIndex() != 1; ++pass) {
        Run(1);
    }
    EXPECT_EQ(music.GetSectionIndex(), 1);
    music.BlendMode("plain", 1.0f, 0.0f);
    Run(1);
    EXPECT_EQ(music.GetModeIndex(), 0);
    music.OnDestroy();
}

TEST_F(ZohtComponentsTest, TheRoadTuneStreamsFromItsBuiltFileAndSoundsWithoutClipping) {
    ZohtSystem system(SoundNames::ConfigurationResource);
    system.Awake();
    ASSERT_TRUE(ZohtSystem::IsActive());
    ZohtMusic music;
    music.loadMode = ZohtLoadMode::StreamingAssets;
    music.streamingFilePath = SoundNames::StreamedMusicFile(SoundNames::Numbered(SoundNames::MusicWord, 21));
    music.streamSplitCount = 4;
    ASSERT_TRUE(ZohtSoundPlayer::FileExists(music.StreamPath())) << music.StreamPath();
    music.Awake();
    music.Play(0.0f, 0.0f);
    // Six seconds: the opening and the start of the loop.
    double energy = 0.0;
    int loudest = 0;
    int samples = 0;
    for (int block = 0; block < 6 * ZOHT_SAMPLE_RATE / ZOHT_BLOCK_FRAMES; ++block) {
        for (const std::int16_t sample : Run(1)) {
            energy += static_cast<double>(sample) * sample;
            ++samples;
            // Widened to int, -32768 has the absolute value 32768 and so fails the clipping check
            // below as well.
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
    }
    EXPECT_EQ(music.GetSectionIndex(), 0);
    EXPECT_GT(std::sqrt(energy / samples), 300.0) << "not silent";
    EXPECT_LT(loudest, 32767) << "not clipped";
    EXPECT_EQ(music.GetTransitionState(), 5) << "the loop is planned onto the opening's end";
    music.OnDestroy();
}

}  // namespace
}  // namespace ember
