#pragma once

#include <string>
#include <vector>

#include "sound_driver/files/bank_writer.h"
#include "sound_driver/files/mab_layout.h"

// Writes music banks, for the content builder and for tests. It writes the newest record versions only, and fills in
// every offset, size, count and index that follows from the contents.

namespace QARN::Sd {

struct MabSectionContents {
    /// The writer fills in the version, `sectionIndex`, `headerSize`, `nameLength` and the counts.
    MAB_SECTION_HEADER header;
    std::string name;
    std::vector<MAB_LAYER_HEADER> layers;
    std::vector<MAB_METER_HEADER> meters;
    std::vector<std::vector<MAB_CUSTOMPOINT_PARAM>> customPointLists;
    std::vector<MAB_VOLUME_AUTOMATION_HEADER> volumeAutomation;
};

struct MabModeContents {
    /// The writer fills in the version, `headerSize`, `ownIndex`, `nameLength` and `transitionOffset`.
    MAB_MODE_HEADER header;
    std::string name;
    /// One for each section of the music, in their order. Missing ones give every layer full volume.
    std::vector<std::array<float, 8>> layerVolumes;
    /// To every other mode, in their order. Missing ones switch at once at the next bar.
    std::vector<MAB_MODE_TRANSITION_PARAM> transitions;
};

struct MabMusicContents {
    /// The writer fills in the version, `headerSize`, `nameLength` and the counts.
    MAB_MUSIC_HEADER header;
    std::string name;
    std::vector<MabSectionContents> sections;
    std::vector<MabModeContents> modes;
    std::vector<MAB_END_METHOD> endMethods;
    std::vector<MAB_START_METHOD> startMethods;
};

struct MabInstrumentContents {
    /// The writer fills in `materialTableOffset` and `materialCount`.
    MAB_INSTRUMENT_HEADER header;
    std::string name;
    std::vector<MAB_INSTRUMENT_MATERIAL_HEADER> materials;
};

struct MusicBankContents {
    std::string name;
    std::uint16_t bankNumber = 0;
    /// SABFILEHEADER::kSingleSound: the bank holds one music, found by its number as well as the bank's.
    std::uint8_t flags = 0;
    std::vector<MabMusicContents> musics;
    std::vector<MabInstrumentContents> instruments;
    std::vector<BankMaterial> materials;
};

std::vector<std::uint8_t> WriteMusicBank(const MusicBankContents& bank);

}  // namespace QARN::Sd
