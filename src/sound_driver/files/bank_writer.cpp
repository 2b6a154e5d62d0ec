/*
 * Serializes a BankContents into the bytes of a sound bank, one record at a time. Each record
 * writer appends its header first to reserve the room, appends what follows while noting the
 * offsets, and then patches the finished header over the first copy. WriteBank gathers the records
 * into four tagged chunks behind the file header and name. SimpleBank builds the smallest useful
 * input for it, linking sound, sequence, track and material by index.
 */
#include "sound_driver/files/bank_writer.h"

namespace QARN::Sd {
namespace {

// Offsets in the header count from the start of this record. The sequence, name and flanger counts
// are stored in one byte each, so each must stay within 255.
std::vector<std::uint8_t> WriteSound(const BankSound& sound) {
    FileWriter record;
    SABSOUNDHEADER header = sound.header;
    header.version = SABSOUNDHEADER{}.version;
    header.lastIndex = SABSOUNDHEADER::kNoLastIndex;
    header.sequenceCount = static_cast<std::uint8_t>(sound.sequences.size());
    header.nameLength = static_cast<std::uint8_t>(sound.name.size());
    header.effectCount = static_cast<std::uint8_t>(sound.flangers.size());
    // No zero-one parameters are written, so a count left in the caller's header must not survive.
    header.zeroOneParamCount = 0;
    record.Append(header);
    header.headerSize = Narrow(record.Align());
    record.AppendName(sound.name);
    if (header.soundType == SoundType::Switch) {
        // Every switch sound gets this block, even with an empty parameter name. Its `nameOffset`
        // counts from the block itself, not from the record, hence the subtraction.
        const std::size_t parameter = record.Align();
        record.Append(SABSOUNDSWITCHPARAM{});
        record.Align();
        record.Patch(parameter + offsetof(SABSOUNDSWITCHPARAM, nameOffset), Narrow(record.Size() - parameter));
        record.AppendName(sound.switchParameter);
    }
    header.sequenceInfoOffset = Narrow(record.Align());
    for (const std::uint16_t sequence : sound.sequences) {
        record.Append(SABSOUNDSEQUENCEINFO{.sequenceIndex = sequence});
    }
    header.effectTableOffset = Narrow(record.Align());
    // Reserves one 32-bit slot per flanger, because the effects' places are known only as they are
    // appended. The next loop fills slot `index` at `effectTableOffset + index * 4`; the cast
    // keeps each patch exactly one slot wide.
    for (std::size_t index = 0; index < sound.flangers.size(); ++index) {
        record.Append(std::uint32_t{0});
    }
    for (std::size_t index = 0; index < sound.flangers.size(); ++index) {
        const std::size_t effect = record.Align();
        record.Patch(header.effectTableOffset + index * sizeof(std::uint32_t), static_cast<std::uint32_t>(effect));
        record.Append(SABSOUNDEFFECTHEADER{.effectType = EFFECT_TYPES::Flanger,
                                           .paramOffset = Narrow(sizeof(SABSOUNDEFFECTHEADER))});
        record.Append(SABSOUNDEFFECTFLANGERPARAM{.values = sound.flangers[index]});
    }
    header.zeroOneParamOffset = Narrow(record.Align());
    // Has to come last: the header appended at the start still lacks the offsets gathered since.
    record.Patch(0, header);
    return record.Take();
}

std::vector<std::uint8_t> WriteSequence(const BankSequence& sequence) {
    FileWriter record;
    SABSEQUENCEHEADER header{};
    record.Append(header);
    // The parameters must land at SABSEQUENCEHEADER::kParameterOffset, which lies beyond the end
    // of the header's own fields.
    record.Align();
    record.AppendBytes(sequence.parameters.data(), sequence.parameters.size());
    header.zeroOneTableOffset = Narrow(record.Align());
    // `zeroOneCount` stays 0, so the curve table takes no room and the commands begin where it
    // would.
    header.commandOffset = header.zeroOneTableOffset;
    record.AppendBytes(sequence.commands);
    record.Patch(0, header);
    return record.Take();
}

std::vector<std::uint8_t> WriteTrack(const BankTrack& track) {
    FileWriter record;
    SABTRACKHEADER header = track.header;
    record.Append(header);
    header.commandOffset = Narrow(record.Align());
    record.AppendBytes(track.commands);
    record.Patch(0, header);
    return record.Take();
}

}  // namespace

// Nothing is aligned between the parts, because AudioBinaryFile::Material finds the data at
// `headerSize + extraSize`. With 50 bytes of extra data, the encoded data begins at 32 + 50 = 82.
std::vector<std::uint8_t> WriteMaterial(const BankMaterial& material, std::size_t index) {
    FileWriter record;
    SABMATERIALHEADER header = material.header;
    header.headerSize = sizeof(SABMATERIALHEADER);
    header.materialIndex = Narrow(index);
    header.extraSize = static_cast<std::uint32_t>(material.extra.size());
    header.dataSize = static_cast<std::uint32_t>(material.data.size());
    record.Append(header);
    record.AppendBytes(material.extra);
    record.AppendBytes(material.data);
    return record.Take();
}

std::vector<std::uint8_t> WriteBank(const BankContents& bank) {
    FileWriter file;
    // `chunkCount` must match the list passed to AppendChunks below. The reader derives the chunk
    // table's place from `nameLength` through PaddedNameSize, so the name may have at most
    // kMaxPaddedNameLength characters.
    SABFILEHEADER header{.flags = bank.flags,
                         .chunkCount = 4,
                         .nameLength = static_cast<std::uint8_t>(bank.name.size()),
                         .bankNumber = bank.bankNumber};
    file.Append(header);
    file.AppendName(bank.name);

    AppendChunks(file, {
                           {kSoundChunkTag, WriteRecords(bank.sounds, WriteSound)},
                           {kSequenceChunkTag, WriteRecords(bank.sequences, WriteSequence)},
                           {kTrackChunkTag, WriteRecords(bank.tracks, WriteTrack)},
                           {kMaterialChunkTag, WriteRecords(bank.materials, WriteMaterial)},
                       });
    return file.Take();
}

// A sequence command serves tracks too: both opcode enums give End the value 1, and both commands
// share the COMMANDHEADER layout.
std::vector<std::uint8_t> EndCommands() {
    return CommandList().Add(SABSEQUENCECOMMAND{.opcode = SequenceOpcode::End}).Bytes();
}

BankContents SimpleBank(std::string name, std::uint16_t bankNumber, std::uint8_t category, std::uint8_t priority,
                        BankMaterial material) {
    // The name is copied here because the sound below takes the original by move.
    BankContents bank{.name = name, .bankNumber = bankNumber, .flags = SABFILEHEADER::kSingleSound};
    bank.sounds.push_back({.header = {.soundType = SoundType::Simple, .category = category, .priority = priority},
                           .name = std::move(name),
                           .sequences = {0}});
    const std::vector<std::uint8_t> sequence = CommandList()
                                                   .Add(SABSEQUENCEKEYONCOMMAND{.trackIndex = 0})
                                                   .Add(SABSEQUENCECOMMAND{.opcode = SequenceOpcode::End})
                                                   .Bytes();
    bank.sequences.push_back({.commands = sequence});
    // Naming this same bank as `materialBank` makes target 0 the material added below.
    bank.tracks.push_back({.header = {.targetIndex = 0, .materialBank = bankNumber},
                           .commands = CommandList().Add(SABTRACKCOMMAND{.opcode = TrackOpcode::End}).Bytes()});
    bank.materials.push_back(std::move(material));
    return bank;
}

}  // namespace QARN::Sd
