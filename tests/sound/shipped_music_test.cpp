// The tunes as the content builder made them, played through the driver: each loop runs on across its seam without
// a click, and none is silent or clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound_driver/driver_fixture.h"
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
    int typicalTurn = 0;  ///< The turn that only one sample in a thousand of the loop exceeds.
};

/// `wave` is one channel of a mix that played the loop from its start and then on past its end.
SeamFigures MeasureSeam(const Samples& wave, std::size_t loopFrames) {
    std::vector<int> turns;
    for (std::size_t at = 2; at < loopFrames; ++at) {
        turns.push_back(TurnAt(wave, at));
    }
    std::nth_element(turns.begin(), turns.begin() + static_cast<std::ptrdiff_t>(turns.size() * 999 / 1000),
                     turns.end());
    SeamFigures figures{.typicalTurn = turns[turns.size() * 999 / 1000]};
    for (std::size_t at = loopFrames - kSeamWindow; at < loopFrames + kSeamWindow; ++at) {
        figures.seamTurn = std::max(figures.seamTurn, TurnAt(wave, at));
    }
    return figures;
}

/// A seam is clean when it turns no more sharply than the music does anywhere else, give or take.
bool IsClean(const SeamFigures& figures) {
    constexpr int kQuietFloor = 200;
    return figures.seamTurn <= std::max(figures.typicalTurn * 3 / 2, kQuietFloor);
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

TEST_F(ShippedMusicTest, EveryLoopingTuneRunsOnAcrossItsSeamAndNoneIsSilentOrClips) {
    constexpr int kHighestTune = 999;
    int tunes = 0;
    for (int number = 0; number <= kHighestTune; ++number) {
        const std::string name = SoundNames::BgmFullName(AudioManager::FormatBgmNumber(number));
        std::optional<engine::Bytes> bytes = engine::ReadResource(engine::ResourceKind::Text, name);
        // Interactive pieces are music banks, whose sections the builder cuts on the bar grid.
        if (!bytes || !Sd::SabFile::IsValid({bytes->data(), bytes->size()})) {
            continue;
        }
        ++tunes;
        const Sd::SabFile file({bytes->data(), bytes->size()});
        const Sd::AudioBinaryFile::Material material = file.GetMaterialChunk().Get(0);
        const auto seconds = file.GetSoundChunk().GetSound(0).GetPlayLength();
        const std::size_t length = material.HasLoop()
                                       ? material.Raw().loopEnd - material.Raw().loopStart + 1
                                       : static_cast<std::size_t>(seconds * static_cast<float>(ZOHT_SAMPLE_RATE));
        const Samples wave = PlayFor(std::move(*bytes), length + 2 * kSeamWindow);
        zohtRelease();

        double energy = 0.0;
        int peak = 0;
        int atFullScale = 0;
        for (std::size_t at = 0; at < length; ++at) {
            const int level = std::abs(static_cast<int>(wave[at]));
            peak = std::max(peak, level);
            atFullScale += level >= kFullScale ? 1 : 0;
            energy += static_cast<double>(wave[at]) * wave[at];
        }
        const double rms = Decibels(std::sqrt(energy / static_cast<double>(length)));
        std::string figures = name + ": " + std::to_string(seconds) + " s, peak " + std::to_string(Decibels(peak)) +
                              " dBFS, RMS " + std::to_string(rms) + " dBFS";
        if (material.HasLoop()) {
            EXPECT_EQ(material.Raw().loopStart, 0u) << name;
            const SeamFigures seam = MeasureSeam(wave, length);
            figures += ", seam turn " + std::to_string(seam.seamTurn) + " against " + std::to_string(seam.typicalTurn);
            EXPECT_TRUE(IsClean(seam)) << figures;
        }
        std::printf("%s\n", figures.c_str());
        EXPECT_EQ(atFullScale, 0) << figures;
        EXPECT_GT(rms, -36.0) << figures;
    }
    EXPECT_GE(tunes, 6);
}

}  // namespace
}  // namespace ember
