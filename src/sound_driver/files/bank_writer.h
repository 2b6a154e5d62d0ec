#pragma once

#include <array>
#include <string>
#include <vector>

#include "sound_driver/files/bank_layout.h"
#include "sound_driver/files/file_writer.h"

// Writes sound banks, for the content builder and for tests. It writes the newest record versions only.

namespace QARN::Sd {

struct BankMaterial {
    /// The writer fills in `headerSize`, `materialIndex`, `extraSize` and `dataSize`.
    SABMATERIALHEADER header;
    std::vector<std::uint8_t> extra;
    std::vector<std::uint8_t> data;
};

struct BankTrack {
    /// The writer fills in `commandOffset`.
    SABTRACKHEADER header;
    std::vector<std::uint8_t> commands;
};

struct BankSequence {
    /// What the owning sound's type reads: SABSEQUENCEGROUPPARAM or SABSEQUENCESWITCHPARAM.
    std::array<std::uint8_t, 8> parameters{};
    std::vector<std::uint8_t> commands;
};

struct BankSound {
    /// The writer fills in the offsets, sizes and counts of what follows the header.
    SABSOUNDHEADER header;
    std::string name;
    std::vector<std::uint16_t> sequences;  ///< Indices into the bank's sequences.
    /// A switch sound's: the external parameter whose value chooses its sequences. Empty: the sound's own value.
    std::string switchParameter;
    /// Each gives a voice of the sound a flanger with these parameters, in their order.
    std::vector<std::array<float, 5>> flangers;
};

struct BankContents {
    std::string name;
    std::uint16_t bankNumber = 0;
    std::uint8_t flags = 0;
    std::vector<BankSound> sounds;
    std::vector<BankSequence> sequences;
    std::vector<BankTrack> tracks;
    std::vector<BankMaterial> materials;
};

std::vector<std::uint8_t> WriteBank(const BankContents& bank);
/// One record of a material chunk, which music banks share.
std::vector<std::uint8_t> WriteMaterial(const BankMaterial& material, std::size_t index);

/// A bank of one sound that keys on one track, which plays one material: once, or for ever when it loops.
BankContents SimpleBank(std::string name, std::uint16_t bankNumber, std::uint8_t category, std::uint8_t priority,
                        BankMaterial material);

/// The commands that end a sequence or a track.
std::vector<std::uint8_t> EndCommands();

}  // namespace QARN::Sd
