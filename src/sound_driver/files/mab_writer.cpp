/*
 * Serialises the contents of a music bank into the bytes of one file. WriteMusicBank checks names,
 * writes the file header and the bank's name, then appends three chunks whose records come from
 * one function per kind. Sections and modes are built as byte vectors of their own and nested in
 * their music. The record functions here append a copy of the header first, then the parts behind
 * it, and last of all patch the header at offset 0, because its offsets are known only once those
 * parts lie in place.
 */
#include "sound_driver/files/mab_writer.h"

namespace QARN::Sd {
namespace {

// The functions below lay records out as these versions define them, so they stamp these numbers
// over whatever version the contents carry.
constexpr std::uint8_t kNewestMusic = 13;
constexpr std::uint8_t kNewestSection = 10;
constexpr std::uint8_t kNewestMode = 3;

/// Appends a table of `count` offsets and returns where it lies.
std::size_t AppendTable(FileWriter& record, std::size_t count) {
    // The entries begin as zeros that hold their place; an entry gets its offset when its element
    // is appended.
    const std::size_t table = record.Size();
    for (std::size_t index = 0; index < count; ++index) {
        record.Append(std::uint32_t{0});
    }
    return table;
}

/// Appends a value at the next boundary and patches entry `entry` of the table to point at it.
template <class T>
void AppendElement(FileWriter& record, std::size_t table, std::size_t entry, const T& value) {
    // The offset is taken after the padding, so the entry points at the value itself. It counts
    // from the start of `record`, so `table` must come from the same writer.
    const std::size_t offset = record.Align();
    record.Patch(table + entry * sizeof(std::uint32_t), static_cast<std::uint32_t>(offset));
    record.Append(value);
}

// Builds the section in a writer of its own, so its offsets count from the section and hold
// wherever the music places it. Nothing in the table marks where one kind ends: a reader has only
// the header's counts, so the order of the loops matters. With 2 layers and 3 meters, the point
// lists begin at entry 5.
std::vector<std::uint8_t> WriteSection(const MabSectionContents& section, std::size_t index) {
    FileWriter record;
    MAB_SECTION_HEADER header = section.header;
    header.version = kNewestSection;
    header.sectionIndex = static_cast<std::uint8_t>(index);
    header.nameLength = static_cast<std::uint8_t>(section.name.size());
    header.layerCount = static_cast<std::uint8_t>(section.layers.size());
    header.meterCount = Narrow(section.meters.size());
    header.customPointListCount = Narrow(section.customPointLists.size());
    header.volumeAutomationCount = Narrow(section.volumeAutomation.size());
    record.Append(header);
    header.headerSize = Narrow(record.Align());
    record.AppendName(section.name);
    const std::size_t count = section.layers.size() + section.meters.size() + section.customPointLists.size() +
                              section.volumeAutomation.size();
    const std::size_t table = AppendTable(record, count);
    std::size_t entry = 0;
    for (const MAB_LAYER_HEADER& layer : section.layers) {
        AppendElement(record, table, entry++, layer);
    }
    for (const MAB_METER_HEADER& meter : section.meters) {
        AppendElement(record, table, entry++, meter);
    }
    // One entry stands for a whole list; the points follow the list's header without entries of
    // their own. That header takes 8 bytes and `pointOffset` is 8 + 8 = 16, so the padding must
    // bring the first point exactly there.
    for (const std::vector<MAB_CUSTOMPOINT_PARAM>& points : section.customPointLists) {
        AppendElement(record, table, entry++,
                      MAB_CUSTOMPOINTS_HEADER{.pointOffset = sizeof(MAB_CUSTOMPOINTS_HEADER) + 8,
                                              .pointCount = Narrow(points.size())});
        record.Align();
        for (const MAB_CUSTOMPOINT_PARAM& point : points) {
            record.Append(point);
        }
    }
    for (const MAB_VOLUME_AUTOMATION_HEADER& point : section.volumeAutomation) {
        AppendElement(record, table, entry++, point);
    }
    record.Patch(0, header);
    return record.Take();
}

// `sections` and `modes` are the music's counts. The sets and transitions have no offset table and
// are found by position, so short vectors are filled up with defaults and surplus entries are left
// out.
std::vector<std::uint8_t> WriteMode(const MabModeContents& mode, std::size_t index, std::size_t sections,
                                    std::size_t modes) {
    FileWriter record;
    MAB_MODE_HEADER header = mode.header;
    header.version = kNewestMode;
    header.ownIndex = Narrow(index);
    header.nameLength = static_cast<std::uint8_t>(mode.name.size());
    record.Append(header);
    header.headerSize = Narrow(record.Align());
    record.AppendName(mode.name);
    record.Align();
    for (std::size_t section = 0; section < sections; ++section) {
        MAB_MODE_PARAM param;
        if (section < mode.layerVolumes.size()) {
            param.layerVolumes = mode.layerVolumes[section];
        }
        record.Append(param);
    }
    header.transitionOffset = static_cast<std::uint32_t>(record.Align());
    // A mode has no transition to itself, so 4 modes give 3 entries. Adding to `target` keeps the
    // test right for 0 modes, where `modes - 1` would wrap round.
    for (std::size_t target = 0; target + 1 < modes; ++target) {
        constexpr std::uint8_t kEveryBar = 7;
        record.Append(target < mode.transitions.size() ? mode.transitions[target]
                                                       : MAB_MODE_TRANSITION_PARAM{.syncType = kEveryBar});
    }
    record.Patch(0, header);
    return record.Take();
}

std::vector<std::uint8_t> WriteMusic(const MabMusicContents& music) {
    FileWriter record;
    MAB_MUSIC_HEADER header = music.header;
    header.version = kNewestMusic;
    header.sectionCount = static_cast<std::uint8_t>(music.sections.size());
    header.modeCount = static_cast<std::uint8_t>(music.modes.size());
    header.endMethodCount = static_cast<std::uint8_t>(music.endMethods.size());
    header.startMethodCount = static_cast<std::uint8_t>(music.startMethods.size());
    // No elements of this kind are written, so a count carried in by the contents would promise
    // table entries that do not exist.
    header.zeroOneCount = 0;
    header.nameLength = static_cast<std::uint8_t>(music.name.size());
    record.Append(header);
    header.headerSize = Narrow(record.Align());
    record.AppendName(music.name);
    const std::size_t count =
        music.sections.size() + music.modes.size() + music.endMethods.size() + music.startMethods.size();
    const std::size_t table = AppendTable(record, count);
    std::size_t entry = 0;
    // Shares `entry` with the AppendElement calls below, so the table runs on through sections,
    // modes, end methods and start methods in the order of the loops.
    const auto appendBytes = [&](const std::vector<std::uint8_t>& bytes) {
        const std::size_t offset = record.Align();
        record.Patch(table + entry++ * sizeof(std::uint32_t), static_cast<std::uint32_t>(offset));
        record.AppendBytes(bytes);
    };
    for (std::size_t index = 0; index < music.sections.size(); ++index) {
        appendBytes(WriteSection(music.sections[index], index));
    }
    for (std::size_t index = 0; index < music.modes.size(); ++index) {
        appendBytes(WriteMode(music.modes[index], index, music.sections.size(), music.modes.size()));
    }
    for (const MAB_END_METHOD& method : music.endMethods) {
        AppendElement(record, table, entry++, method);
    }
    for (const MAB_START_METHOD& method : music.startMethods) {
        AppendElement(record, table, entry++, method);
    }
    record.Patch(0, header);
    return record.Take();
}

// The materials need no offset table: they lie back to back from `materialTableOffset`, which also
// leads a reader past the name. The version stays as the contents give it.
std::vector<std::uint8_t> WriteInstrument(const MabInstrumentContents& instrument) {
    FileWriter record;
    MAB_INSTRUMENT_HEADER header = instrument.header;
    header.materialCount = static_cast<std::uint8_t>(instrument.materials.size());
    record.Append(header);
    record.AppendName(instrument.name);
    header.materialTableOffset = Narrow(record.Align());
    for (const MAB_INSTRUMENT_MATERIAL_HEADER& material : instrument.materials) {
        record.Append(material);
    }
    record.Patch(0, header);
    return record.Take();
}

}  // namespace

std::vector<std::uint8_t> WriteMusicBank(const MusicBankContents& bank) {
    for (const MabMusicContents& music : bank.musics) {
        CheckName(music.name);
        for (const MabSectionContents& section : music.sections) {
            CheckName(section.name);
        }
        for (const MabModeContents& mode : music.modes) {
            CheckName(mode.name);
        }
    }
    FileWriter file;
    // `chunkCount` must agree with the number of chunks in the list handed to AppendChunks below.
    SABFILEHEADER header{.signature = kMusicBankSignature,
                         .flags = bank.flags,
                         .chunkCount = 3,
                         .nameLength = static_cast<std::uint8_t>(bank.name.size()),
                         .bankNumber = bank.bankNumber};
    file.Append(header);
    file.AppendName(bank.name);
    AppendChunks(file, {
                           {kMusicChunkTag, WriteRecords(bank.musics, WriteMusic)},
                           {kInstrumentChunkTag, WriteRecords(bank.instruments, WriteInstrument)},
                           {kMaterialChunkTag, WriteRecords(bank.materials, WriteMaterial)},
                       });
    return file.Take();
}

}  // namespace QARN::Sd
