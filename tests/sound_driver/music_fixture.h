#pragma once

#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/mab_writer.h"
#include "sound_driver/music/music_manager.h"

namespace QARN::Sd::test {

/// 120 beats a minute in 4/4 with four units to the beat, at the mixer's own rate.
inline constexpr int kBeat = ZOHT_SAMPLE_RATE / 2;
inline constexpr int kBar = 4 * kBeat;

MAB_METER_HEADER FourFour(int startBar = 0, int startSample = 0);

/// A section of `bars` bars whose layers play these materials from its start, looping.
MabSectionContents MusicSection(std::string name, int bars, std::vector<std::uint16_t> materials, int next,
                                int syncType = 7);

/// A material that holds one value for `frames` frames and loops as a whole.
BankMaterial Level(int frames, std::int16_t value);

/// A music bank of one music with these sections and modes; with no modes, one that plays every layer.
MusicBankContents MusicBank(std::vector<MabSectionContents> sections, std::vector<BankMaterial> materials,
                            std::vector<MabModeContents> modes = {});

/// The stepped driver with a music bank at hand.
class MusicDriver : public SteppedDriver {
protected:
    /// Creates the bank and its music 0; 0 when either is refused.
    ZohtHandle CreateMusic(const MusicBankContents& contents);
    /// Under the driver's lock, for a look inside.
    static Vesk::Music& MusicOf(ZohtHandle handle);
    /// The first frame from `from` on at which the left channel is louder than `threshold`; -1 when none is.
    static int Onset(const std::vector<std::int16_t>& mix, int threshold, int from = 0);
};

}  // namespace QARN::Sd::test
