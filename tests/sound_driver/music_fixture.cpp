/*
 * Builds small music banks with round timings and gives the tests access to the music that plays
 * them. FourFour and MusicSection supply meters and sections, Level supplies steady material, and
 * MusicBank joins them into contents that CreateMusic writes, loads and turns into a handle.
 */
#include "sound_driver/music_fixture.h"

#include <cstdlib>

namespace QARN::Sd::test {

MAB_METER_HEADER FourFour(int startBar, int startSample) {
    // Four units to the beat and sixteen to the bar make four beats a bar, which must agree with
    // kBar.
    return {.meterFlags = MAB_METER_HEADER::kHasTempo | MAB_METER_HEADER::kHasSignature,
            .valueA = 4,
            .valueB = 16,
            .startBar = static_cast<std::uint16_t>(startBar),
            .tempo = 120.0f,
            .startSample = startSample};
}

MabSectionContents MusicSection(std::string name, int bars, std::vector<std::uint16_t> materials, int next,
                                int syncType) {
    MabSectionContents section{.name = std::move(name)};
    MAB_SECTION_HEADER& header = section.header;
    // The end is held both in samples and as a timing, so the two must change together. A section
    // loops when `next` is its own index; -1 gives it no successor.
    header.endSample = bars * kBar;
    header.loopEndSample = bars * kBar;
    header.endTiming = {static_cast<std::int16_t>(bars), 0, 0};
    header.nextSection = static_cast<std::int8_t>(next);
    header.syncType = static_cast<std::uint8_t>(syncType);
    for (const std::uint16_t material : materials) {
        section.layers.push_back(
            {.materialIndex = material, .startOffset = 0, .endSample = static_cast<std::uint32_t>(bars * kBar)});
    }
    section.meters.push_back(FourFour());
    return section;
}

BankMaterial Level(int frames, std::int16_t value) {
    // The loop's end is its last frame, hence `frames - 1`; `frames` must be at least 1 or this
    // wraps round.
    return PackPcm(Tone(0.0, frames, ZOHT_SAMPLE_RATE, value), 1, ZOHT_SAMPLE_RATE,
                   MaterialLoop{.start = 0, .end = static_cast<std::uint32_t>(frames - 1)});
}

MusicBankContents MusicBank(std::vector<MabSectionContents> sections, std::vector<BankMaterial> materials,
                            std::vector<MabModeContents> modes) {
    if (modes.empty()) {
        modes.push_back({.name = "plain"});
    }
    // Tests search the written bytes for "piece" and "plain" to find these records, so renaming
    // either breaks them.
    MabMusicContents music{.name = "piece", .sections = std::move(sections), .modes = std::move(modes)};
    music.header.category = kMusic;
    music.header.priority = 128;
    music.header.sampleRate = ZOHT_SAMPLE_RATE;
    return {.name = "music",
            .bankNumber = 7,
            .flags = SABFILEHEADER::kSingleSound,
            .musics = {std::move(music)},
            .materials = std::move(materials)};
}

ZohtHandle MusicDriver::CreateMusic(const MusicBankContents& contents) {
    const ZohtHandle bank = CreateBank(WriteMusicBank(contents));
    ZohtHandle music = 0;
    zohtBankCreateSound(bank, &music, 0, 0);
    return music;
}

Vesk::Music& MusicDriver::MusicOf(ZohtHandle handle) {
    Vesk::Music* music = Vesk::MusicManager::GetMusic(handle);
    EXPECT_NE(music, nullptr);
    return *music;
}

int MusicDriver::Onset(const std::vector<std::int16_t>& mix, int threshold, int from) {
    for (std::size_t frame = from; frame * ZOHT_CHANNELS < mix.size(); ++frame) {
        // Each sample is widened to int before std::abs, so -32768 is handled too.
        if (std::abs(mix[frame * ZOHT_CHANNELS]) > threshold) {
            return static_cast<int>(frame);
        }
    }
    return -1;
}

}  // namespace QARN::Sd::test
