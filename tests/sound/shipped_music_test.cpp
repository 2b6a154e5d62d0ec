// The tunes as the content builder made them, played through the driver: each loop runs on across its seam, and
// each section into the next, without a click, and none is silent or clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/resources.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/mab_file.h"
#include "sound_driver/files/sab_file.h"

namespace ember {
namespace {

namespace Sd = QARN::Sd;
using Samples = std::vector<std::int16_t>;

constexpr int kFullScale = 32767;
/// How far the driver's start may lie from the first rendered frame, and so the seam from where it is looked for.
constexpr int kSeamWindow = 64;

double Decibels(double level) {
    return 20.0 * std::log10(std::max(level, 1.0) / kFullScale);
}

/// How sharply a waveform turns at each sample: its second difference. A cut through a sounding note turns far
/// more sharply than any note does.
int TurnAt(const Samples& wave, std::size_t at) {
    return std::abs(wave[at] - 2 * wave[at - 1] + wave[at - 2]);
}

struct SeamFigures {
    int seamTurn = 0;     ///< The sharpest turn within kSeamWindow of the seam.
    int typicalTurn = 0;  ///< The turn that only one sample in a thousand before the seam exceeds.
};

/// `wave` is one channel of a mix that played on past a seam at frame `seam`.
SeamFigures MeasureSeam(const Samples& wave, std::size_t seam) {
    std::vector<int> turns;
    for (std::size_t at = 2; at < seam; ++at) {
        turns.push_back(TurnAt(wave, at));
    }
    const auto thousandth = static_cast<std::ptrdiff_t>(turns.size() * 999 / 1000);
    std::nth_element(turns.begin(), turns.begin() + thousandth, turns.end());
    SeamFigures figures{.typicalTurn = turns[static_cast<std::size_t>(thousandth)]};
    for (std::size_t at = seam - kSeamWindow; at < seam + kSeamWindow; ++at) {
        figures.seamTurn = std::max(figures.seamTurn, TurnAt(wave, at));
    }
    return figures;
}

/// A seam is clean when it turns no more sharply than the music does anywhere else, give or take.
bool IsClean(const SeamFigures& figures) {
    constexpr int kQuietFloor = 200;
    return figures.seamTurn <= std::max(figures.typicalTurn * 3 / 2, kQuietFloor);
}

/// How far a Vorbis decoder that comes back to a loop's start strays from its first pass there.
constexpr int kLoopedDecodeError = 64;

/// The largest difference between the mix just after the seam and a loop later. The first pass may come into the
/// loop from another section; every pass after it begins as the one before.
int LargestDifference(const Samples& wave, std::size_t seam, std::size_t loopFrames) {
    int largest = 0;
    for (std::size_t at = seam + kSeamWindow; at + loopFrames < wave.size(); ++at) {
        largest = std::max(largest, std::abs(wave[at + loopFrames] - wave[at]));
    }
    return largest;
}

/// A tune's seam: where its loop ends and plays again, after so many frames of the first pass.
struct Seam {
    std::size_t at = 0;
    std::size_t loopFrames = 0;
    std::vector<std::size_t> sectionChanges;  ///< Where one section of the first pass gave way to the next.
};

/// An interactive piece plays its sections one after another until one comes round to itself.
std::optional<Seam> MusicBankSeam(engine::Bytes& bytes) {
    const Sd::MabFile file({bytes.data(), bytes.size()});
    const Sd::MabFile::Music music = file.GetMusicChunk().Get(0);
    Seam seam;
    for (int section = 0, steps = 0; section >= 0 && steps < music.Raw().sectionCount; ++steps) {
        const Sd::MabFile::Section record = music.GetSection(section);
        seam.at += static_cast<std::size_t>(record.Raw().endSample);
        if (record.LoopsOnItself()) {
            seam.loopFrames = static_cast<std::size_t>(record.Raw().endSample);
            return seam;
        }
        seam.sectionChanges.push_back(seam.at);
        section = record.Raw().nextSection;
    }
    return std::nullopt;
}

class ShippedMusicTest : public Sd::test::SteppedDriver {
protected:
    /// The left channel of the first `frames` frames of the bank's sound at full volume.
    Samples PlayFor(std::vector<std::uint8_t> bank, std::size_t frames) {
        const ZohtHandle handle = CreateBank(std::move(bank));
        EXPECT_NE(handle, 0u);
        Play(handle);
        const int blocks = static_cast<int>(frames / ZOHT_BLOCK_FRAMES) + 1;
        return Sd::test::Channel(Run(blocks), 0);
    }
};

TEST_F(ShippedMusicTest, ASeamThatCutsANoteIsHeardAndOneOnTheBeatIsNot) {
    // 400 Hz fits 80 samples a period: a loop of 32000 frames comes round on the same phase, one of 31990 does not.
    for (const auto& [frames, clean] : {std::pair{32000u, true}, std::pair{31990u, false}}) {
        const Samples tone = Sd::test::Tone(400.0, static_cast<int>(frames), ZOHT_SAMPLE_RATE, 12000);
        const Sd::MaterialLoop loop{.start = 0, .end = frames - 1};
        const Samples wave =
            PlayFor(Sd::test::MaterialBank(Sd::PackMsAdpcm(tone, 1, ZOHT_SAMPLE_RATE, loop), Sd::test::kMusic),
                    frames + 2 * kSeamWindow);
        EXPECT_EQ(IsClean(MeasureSeam(wave, frames)), clean) << frames;
        zohtRelease();
    }
}

/// What a tune sounds like, by the numbers: over its first pass, or its first pass up to its seam.
struct Loudness {
    int peak = 0;
    int atFullScale = 0;  ///< Samples that reach full scale, where a louder mix would clip.
    double rmsDecibels = 0.0;
};

Loudness MeasureLoudness(const Samples& wave, std::size_t frames) {
    Loudness loudness;
    double energy = 0.0;
    for (std::size_t at = 0; at < frames; ++at) {
        const int level = std::abs(static_cast<int>(wave[at]));
        loudness.peak = std::max(loudness.peak, level);
        loudness.atFullScale += level >= kFullScale ? 1 : 0;
        energy += static_cast<double>(wave[at]) * wave[at];
    }
    loudness.rmsDecibels = Decibels(std::sqrt(energy / static_cast<double>(frames)));
    return loudness;
}

/// The seam of a tune in a bank of one sound, or nothing for a tune that plays once; `frames` is its first pass. The
/// loop comes round once the first pass's ringing tail has died away.
std::optional<Seam> SoundBankSeam(engine::Bytes& bytes, std::size_t& frames) {
    const Sd::SabFile file({bytes.data(), bytes.size()});
    const Sd::AudioBinaryFile::Material material = file.GetMaterialChunk().Get(0);
    frames = static_cast<std::size_t>(file.GetSoundChunk().GetSound(0).GetPlayLength() *
                                      static_cast<float>(ZOHT_SAMPLE_RATE));
    if (!material.HasLoop()) {
        return std::nullopt;
    }
    return Seam{.at = material.Raw().loopEnd + 1, .loopFrames = material.Raw().loopEnd - material.Raw().loopStart + 1};
}

TEST_F(ShippedMusicTest, EveryLoopingTuneRunsOnAcrossItsSeamAndNoneIsSilentOrClips) {
    constexpr int kHighestTune = 999;
    constexpr double kQuietest = -36.0;
    // A tune rises from silence: its first few samples stay within a hundredth of full scale.
    constexpr std::size_t kStartFrames = 8;
    constexpr int kQuietStart = kFullScale / 100;
    int tunes = 0;
    for (int number = 0; number <= kHighestTune; ++number) {
        const std::string name = SoundNames::BgmFullName(AudioManager::FormatBgmNumber(number));
        std::optional<engine::Bytes> bytes = engine::ReadResource(engine::ResourceKind::Text, name);
        if (!bytes) {
            continue;
        }
        ++tunes;
        std::size_t frames = 0;
        const bool interactive = Sd::MabFile::IsValid({bytes->data(), bytes->size()});
        const std::optional<Seam> seam = interactive ? MusicBankSeam(*bytes) : SoundBankSeam(*bytes, frames);
        frames = seam ? seam->at : frames;
        const std::size_t loopFrames = seam ? seam->loopFrames : 0;
        const Samples wave = PlayFor(std::move(*bytes), frames + loopFrames + 4 * kSeamWindow);
        zohtRelease();

        const Loudness loudness = MeasureLoudness(wave, frames);
        std::string figures =
            fmt::format("{}: {:.1f} s, peak {:.1f} dBFS, RMS {:.1f} dBFS", name,
                        static_cast<double>(seam ? loopFrames : frames) / static_cast<double>(ZOHT_SAMPLE_RATE),
                        Decibels(loudness.peak), loudness.rmsDecibels);
        if (seam) {
            const SeamFigures turns = MeasureSeam(wave, seam->at);
            figures += fmt::format(", seam turns {} where the music turns {}", turns.seamTurn, turns.typicalTurn);
            EXPECT_TRUE(IsClean(turns)) << figures;
            for (const std::size_t change : seam->sectionChanges) {
                const SeamFigures handOver = MeasureSeam(wave, change);
                figures += fmt::format(", its section changes at frame {} turning {}", change, handOver.seamTurn);
                EXPECT_TRUE(IsClean(handOver)) << figures;
            }
            EXPECT_LE(LargestDifference(wave, seam->at, seam->loopFrames), kLoopedDecodeError)
                << name << " plays its loop again";
        }
        int start = 0;
        for (std::size_t at = 0; at < kStartFrames; ++at) {
            start = std::max(start, std::abs(static_cast<int>(wave[at])));
        }
        EXPECT_LT(start, kQuietStart) << name << " starts with a click";
        std::printf("%s\n", figures.c_str());
        EXPECT_EQ(loudness.atFullScale, 0) << figures;
        EXPECT_GT(loudness.rmsDecibels, kQuietest) << figures;
    }
    EXPECT_GE(tunes, 6);
}

}  // namespace
}  // namespace ember
