/*
 * Reads music banks in place, whatever the version of their records. The constructors copy a
 * record's header and bring older versions to the newest form, so that the getters and the checks
 * can work on one set of fields. Sections and musics find their parts through a table of 32-bit
 * offsets, in which each kind of part follows the one before. IsValid walks the whole tree from
 * the file down to the records; several getters do not check ranges themselves, so it belongs
 * before any other use of the bytes.
 */
#include "sound_driver/files/mab_file.h"

#include <cmath>

#include "sound_driver/foundation/handle.h"
#include "sound_driver/foundation/platform.h"

namespace QARN::Sd {
namespace {

/// Where records of sections before version 8 keep what newer ones keep elsewhere.
constexpr std::size_t kOldSectionNameOffset = 48;
// Read for versions 6 and 7; still older sections have neither field.
constexpr std::size_t kOldLoopStartTimingOffset = 68;
constexpr std::size_t kOldLoopMeterOffset = 72;
/// Where records of musics before version 9, and of modes before version 3, keep their name.
constexpr std::size_t kOldMusicNameOffset = 16;
constexpr std::size_t kOldModeNameOffset = 32;
/// Sync types of old records lack the values 3 and 4 and their neighbours.
constexpr int kOldSyncTypeShift = 3;
constexpr int kMaxLayers = 8;

// Maps the old numbering to the new: 0 and 1 stay, 2 becomes 5 and 3 becomes 6. Applying it twice
// would shift a value again.
std::uint8_t NewSyncType(std::uint8_t stored) {
    return stored > 1 ? static_cast<std::uint8_t>(stored + kOldSyncTypeShift) : stored;
}

}  // namespace

// The signature is tested first, and each later step runs once the one before has passed. The
// chunks in turn ask their records.
bool MabFile::IsValid(FileView bytes) {
    const MabFile file(bytes);
    return file.Raw().signature == kMusicBankSignature && file.IsIntact() && file.GetMusicChunk().IsIntact() &&
           file.GetInstrumentChunk().IsIntact();
}

int MabFile::MusicChunk::ResolveIndex(int indexOrNumber) const {
    // Negative values are turned aside before the flag is looked at: -1 has every bit set and
    // would pass for a number. They come back unchanged.
    if (indexOrNumber < 0 || (indexOrNumber & ZOHT_BY_NUMBER) == 0) {
        return indexOrNumber < Count() ? indexOrNumber : -1;
    }
    for (int index = 0; index < Count(); ++index) {
        // The flag is removed before comparing. If two musics share a number, the first is found.
        if (Get(index).GetNumber() == (indexOrNumber & ~ZOHT_BY_NUMBER)) {
            return index;
        }
    }
    return -1;
}

// Custom points ---------------------------------------------------------------------------------------------------

bool MabFile::CustomPointList::IsIntact() const {
    // The count is widened before it is multiplied, so the product cannot wrap in a narrower type.
    // GetPoint relies on this check.
    return HoldsHeader() &&
           _bytes.Holds(_raw.pointOffset, std::size_t{_raw.pointCount} * sizeof(MAB_CUSTOMPOINT_PARAM));
}

// Sections --------------------------------------------------------------------------------------------------------

MabFile::Section::Section(FileView bytes) : BaseClass(bytes) {
    const std::uint8_t version = _raw.version;
    // The offset table follows the header directly, or the padded name where the record has one
    // there.
    _tableOffset = _raw.headerSize + (version >= 8 ? PaddedNameSize(_raw.nameLength) : 0);
    if (version < 8) {
        // Older records keep the count of meters in the place that now holds the name's length, so
        // it is moved before anything counts meters.
        _raw.meterCount = _raw.nameLength;
        _raw.loopMeterIndex = version >= 6 ? _bytes.Read<std::uint8_t>(kOldLoopMeterOffset) : 0;
        _raw.loopStartTiming = version >= 6 ? _bytes.Read<MAB_TIMING>(kOldLoopStartTimingOffset) : MAB_TIMING{};
    }
    // Without loop points of its own, an old section loops from its entry to its end.
    if (version < 7) {
        _raw.loopStartSample = _raw.entrySample;
        _raw.loopEndSample = _raw.endSample;
    }
    if (version < 2) {
        _raw.transitionInstrument = MAB_SECTION_HEADER::kNoInstrument;
    }
    if (version < 5) {
        _raw.syncType = NewSyncType(_raw.syncType);
    }
    if (version < 9) {
        _raw.fadeInTime = 0.0f;
        _raw.preRollTime = 0.0f;
    }
    // A count of 0 keeps the table's size right for records that have no such entries.
    if (version < 10) {
        _raw.volumeAutomationCount = 0;
    }
}

// Checks the header and the table before any element, since finding an element means reading its
// offset from the table. The elements are then checked kind by kind.
bool MabFile::Section::IsIntact() const {
    // The table has one entry for each part: layers, meters, point lists, then automations. With 4
    // layers, 2 meters and 1 point list it has 7 entries in 28 bytes, and the point list is entry
    // 6.
    const std::size_t elements =
        std::size_t{_raw.layerCount} + _raw.meterCount + _raw.customPointListCount + _raw.volumeAutomationCount;
    if (!HoldsHeader() || !_bytes.Holds(_tableOffset, elements * sizeof(std::uint32_t)) ||
        _raw.layerCount > kMaxLayers) {
        return false;
    }
    for (int index = 0; index < _raw.layerCount; ++index) {
        if (!GetLayer(index).IsIntact()) {
            return false;
        }
    }
    for (int index = 0; index < _raw.meterCount; ++index) {
        if (!GetMeter(index).IsIntact()) {
            return false;
        }
    }
    for (int index = 0; index < _raw.customPointListCount; ++index) {
        if (!GetCustomPoints(index).IsIntact()) {
            return false;
        }
    }
    for (int index = 0; index < _raw.volumeAutomationCount; ++index) {
        if (!GetVolumeAutomation(index).IsIntact()) {
            return false;
        }
    }
    return true;
}

std::string_view MabFile::Section::GetName() const {
    return _bytes.Name(_raw.version >= 8 ? _raw.headerSize : kOldSectionNameOffset);
}

// The volume has moved between fields: versions 6 and 7 use one, version 8 on the other, and older
// sections play at full volume.
float MabFile::Section::GetVolume() const {
    if (_raw.version >= 8) {
        return _raw.sectionVolumeA;
    }
    return _raw.version >= 6 ? _raw.sectionVolumeB : 1.0f;
}

// The entry holds an offset from the section's own start, not from the table.
std::size_t MabFile::Section::ElementOffset(int entry) const {
    return _bytes.From(_tableOffset).Element<std::uint32_t>(entry);
}

// Modes -----------------------------------------------------------------------------------------------------------

MabFile::Mode::Mode(FileView bytes) : BaseClass(bytes) {
    // Version 0 gets the neutral speed, whatever its bytes hold.
    if (_raw.version == 0) {
        _raw.granularSpeed = 1.0f;
    }
}

// Takes the counts from the music because the mode needs one parameter set per section and one
// transition for each other mode.
bool MabFile::Mode::IsIntact(int sections, int modes) const {
    const std::size_t setSize = GetModeParam(0).size;
    // The sets lie a constant step apart, so holding the last one covers those before it. With 3
    // sections and a step of 32, the last begins 64 bytes after the first.
    const std::size_t lastSet = sections > 0 ? ParameterOffset() + setSize * (sections - 1) : 0;
    return HoldsHeader() && (_raw.version < 3 || _bytes.HoldsName(_raw.headerSize)) &&
           (sections == 0 || _bytes.Holds(lastSet, sizeof(MAB_MODE_PARAM))) &&
           (modes <= 1 ||
            _bytes.Holds(_raw.transitionOffset, std::size_t(modes - 1) * sizeof(MAB_MODE_TRANSITION_PARAM)));
}

std::string_view MabFile::Mode::GetName() const {
    return _bytes.Name(_raw.version >= 3 ? _raw.headerSize : kOldModeNameOffset);
}

float MabFile::Mode::GetPitchRatio() const {
    constexpr float kSemitonesPerOctave = 12.0f;
    if ((_raw.flags & MAB_MODE_HEADER::kPitchInSemitones) != 0) {
        // Twelve semitones double the ratio: 12 gives 2.0, 0 gives 1.0 and -12 gives 0.5.
        return std::exp2(_raw.pitch / kSemitonesPerOctave);
    }
    return _raw.pitch;
}

MAB_MODE_PARAM MabFile::Mode::GetModeParam(int index) const {
    const FileView sets = _bytes.From(ParameterOffset());
    // The step comes from the first set's own size field, not from the struct here, so sets of
    // another size are still found. A negative index gives the first set.
    const std::size_t size = sets.Read<MAB_MODE_PARAM>().size;
    return sets.Read<MAB_MODE_PARAM>(size * static_cast<std::size_t>(std::max(index, 0)));
}

MAB_MODE_TRANSITION_PARAM MabFile::Mode::GetModeTransitionParam(int target) const {
    // A mode has no entry for itself, so later targets move down by one: for mode 2, the targets
    // 0, 1 and 3 are entries 0, 1 and 2.
    const int entry = target < _raw.ownIndex ? target : target - 1;
    auto param = _bytes.From(_raw.transitionOffset).Element<MAB_MODE_TRANSITION_PARAM>(std::max(entry, 0));
    // Transitions carry their own version, apart from the mode's.
    if (param.version == 0) {
        param.syncType = NewSyncType(param.syncType);
    }
    return param;
}

// The parameter sets begin after the header and, from version 3 on, after the padded name.
std::size_t MabFile::Mode::ParameterOffset() const {
    return _raw.headerSize + (_raw.version >= 3 ? PaddedNameSize(_raw.nameLength) : 0);
}

// Musics ----------------------------------------------------------------------------------------------------------

MabFile::Music::Music(FileView bytes) : BaseClass(bytes) {
    // The tests add up: a record passes through each step whose version is above its own, so one
    // of version 7 takes those from 8 onwards. A new field needs a step of its own here, or older
    // records would show whatever bytes lie in its place.
    const std::uint8_t version = _raw.version;
    if (version < 2) {
        _raw.musicFlags = 0;
        _raw.param0B = 0;
        _raw.param0C = _raw.param20 = _raw.param24 = 0.0f;
    }
    if (version < 3) {
        _raw.volume = 1.0f;
        _raw.musicFlags &= ~MAB_MUSIC_HEADER::kFixedPanning;
    }
    if (version < 4) {
        _raw.auxSendBus = MAB_MUSIC_HEADER{}.auxSendBus;
        _raw.auxSendVolume = {};
        _raw.auxSendCount = 0;
    }
    // The count is signed and comes from the file. It is kept within the arrays because the
    // getters for a send index them unchecked.
    _raw.auxSendCount = std::clamp<std::int8_t>(_raw.auxSendCount, 0, kMaxAuxSends);
    // These counts also shape the offset table: a count that an old record lacks must be 0, or
    // later entries would be sought in the wrong place.
    if (version < 5) {
        _raw.endMethodCount = 0;
    }
    if (version < 7) {
        _raw.startMethodCount = 0;
    }
    if (version < 8) {
        _raw.zeroOneCount = 0;
    }
    // A rate of 0 stands for none; GetSampleRate asks section 0 for such records.
    if (version < 6) {
        _raw.sampleRate = 0;
    }
    if (version < 9) {
        _raw.nameLength = 0;
    }
    if (version < 10) {
        _raw.param4C = 0.0f;
    }
    if (version < 11) {
        _raw.param49 = 0;
    }
    if (version < 12) {
        _raw.playMacro = _raw.stopMacro = _raw.timing3Macro = 0;
    }
    if (version < 13) {
        _raw.musicFlags &= ~MAB_MUSIC_HEADER::kOwnSuspendFade;
    }
}

bool MabFile::Music::IsIntact() const {
    // The order matters: the sample rate of an old record is read through the table, which must be
    // known to lie inside the bytes by then. A rate of 0 is refused.
    if (!HoldsHeader() || !_bytes.HoldsName(_raw.version >= 9 ? _raw.headerSize : kOldMusicNameOffset) ||
        !_bytes.Holds(TableOffset(), ElementCount() * sizeof(std::uint32_t)) || !(GetSampleRate() > 0)) {
        return false;
    }
    const int sections = _raw.sectionCount;
    for (int index = 0; index < sections; ++index) {
        const Section section = GetSection(index);
        // A next section is either kNoSection or one of this music's sections; playback can follow
        // it without a check of its own.
        const auto names = [sections](int next) { return next >= MAB_SECTION_HEADER::kNoSection && next < sections; };
        if (!section.IsIntact() || !names(section.Raw().nextSection) || !names(section.Raw().forcedNextSection)) {
            return false;
        }
    }
    for (int index = 0; index < _raw.modeCount; ++index) {
        if (!GetMode(index).IsIntact(sections, _raw.modeCount)) {
            return false;
        }
    }
    // For parts that are plain records of a fixed size, it is enough that each offset leaves room
    // for one.
    const auto holds = [this](int first, int count, std::size_t size) {
        for (int index = 0; index < count; ++index) {
            if (!_bytes.Holds(ElementOffset(first + index), size)) {
                return false;
            }
        }
        return true;
    };
    // The first entry after the sections and modes, where the end methods begin; the start methods
    // follow them.
    const int methods = sections + _raw.modeCount;
    if (!holds(methods, _raw.endMethodCount, sizeof(MAB_END_METHOD)) ||
        !holds(methods + _raw.endMethodCount, _raw.startMethodCount, sizeof(MAB_START_METHOD))) {
        return false;
    }
    for (int index = 0; index < _raw.zeroOneCount; ++index) {
        // The view must exist and its contents must be intact.
        if (const ZeroOne curve = GetZeroOne(index); !curve || !curve.IsIntact()) {
            return false;
        }
    }
    return true;
}

std::string_view MabFile::Music::GetName() const {
    return _bytes.Name(_raw.version >= 9 ? _raw.headerSize : kOldMusicNameOffset);
}

int MabFile::Music::GetMacroIndex(MACRO_TIMING_TYPES timing) const {
    switch (timing) {
        case MACRO_TIMING_TYPES::Play:
            return _raw.playMacro;
        case MACRO_TIMING_TYPES::Stop:
            return _raw.stopMacro;
        case MACRO_TIMING_TYPES::Finalize:
            return _raw.timing3Macro;
    }
    // Timings without a macro field give 0, the same as records too old to have macros.
    return 0;
}

int MabFile::Music::GetSampleRate() const {
    constexpr std::size_t kOldSampleRateOffset = 24;
    if (_raw.version > 5) {
        return static_cast<int>(_raw.sampleRate);
    }
    // Records up to version 5 keep the rate in the first section, at a place that the section
    // header now uses otherwise.
    return static_cast<int>(GetSection(0).Bytes().Read<std::uint32_t>(kOldSampleRateOffset));
}

MAB_END_METHOD MabFile::Music::GetEndMethod(int index) const {
    // An index outside the count gives a record of kind 0 instead of reading another kind's entry.
    if (index < 0 || index >= _raw.endMethodCount) {
        return {.kind = 0};
    }
    return _bytes.Read<MAB_END_METHOD>(ElementOffset(_raw.sectionCount + _raw.modeCount + index));
}

MAB_START_METHOD MabFile::Music::GetStartMethod(int index) const {
    if (index < 0 || index >= _raw.startMethodCount) {
        return {.kind = 0};
    }
    return _bytes.Read<MAB_START_METHOD>(
        ElementOffset(_raw.sectionCount + _raw.modeCount + _raw.endMethodCount + index));
}

// As in a section, the entry is an offset from the start of the music's record.
std::size_t MabFile::Music::ElementOffset(int entry) const {
    return _bytes.From(TableOffset()).Element<std::uint32_t>(entry);
}

std::size_t MabFile::Music::TableOffset() const {
    return _raw.headerSize + (_raw.version >= 9 ? PaddedNameSize(_raw.nameLength) : 0);
}

// Must list the same kinds as the getters' first indices add up, since IsIntact uses it to check
// the whole table.
std::size_t MabFile::Music::ElementCount() const {
    return std::size_t{_raw.sectionCount} + _raw.modeCount + _raw.endMethodCount + _raw.startMethodCount +
           _raw.zeroOneCount;
}

// Instruments -----------------------------------------------------------------------------------------------------

bool MabFile::Instrument::IsIntact() const {
    // An instrument's name sits directly after the fixed header in every version.
    return HoldsHeader() && _bytes.HoldsName(sizeof(MAB_INSTRUMENT_HEADER)) &&
           _bytes.Holds(_raw.materialTableOffset,
                        std::size_t{_raw.materialCount} * sizeof(MAB_INSTRUMENT_MATERIAL_HEADER));
}

MAB_INSTRUMENT_MATERIAL_HEADER MabFile::Instrument::GetInstrumentMaterialAt(int index) const {
    // A negative index gives entry 0; the upper end is left to the caller.
    return _bytes.From(_raw.materialTableOffset).Element<MAB_INSTRUMENT_MATERIAL_HEADER>(std::max(index, 0));
}

MAB_INSTRUMENT_MATERIAL_HEADER MabFile::Instrument::GetInstrumentMaterial(int value) const {
    return GetInstrumentMaterialAt(ChooseMaterial(value));
}

int MabFile::Instrument::ChooseMaterial(int value) const {
    constexpr int kPercent = 100;
    // Adds up the weights and returns the first entry whose running sum reaches the target. With
    // weights 50, 30 and 20, a target of 50 gives entry 0, 51 gives entry 1 and 81 gives entry 2.
    // If the sum falls short, entry 0 is used.
    const auto firstReaching = [this](int target) {
        int sum = 0;
        for (int index = 0; index < _raw.materialCount; ++index) {
            sum += GetInstrumentMaterialAt(index).weight;
            if (sum >= target) {
                return index;
            }
        }
        return 0;
    };
    switch (_raw.selectType) {
        case MAB_INSTRUMENT_HEADER::Random:
            // The + 1 keeps the target above 0, so a first entry of weight 0 is not picked by a
            // roll of 0.
            return firstReaching(static_cast<int>(Random::Below(kPercent)) + 1);
        case MAB_INSTRUMENT_HEADER::BySwitch:
            // The weights act as widths of value ranges here: with weights 1, 1 and 1, the value 2
            // gives entry 1.
            return firstReaching(value);
        case MAB_INSTRUMENT_HEADER::ByGrid:
        case MAB_INSTRUMENT_HEADER::ByIndex:
            // The value is the index itself; one out of range falls back to entry 0.
            return value >= 0 && value < _raw.materialCount ? value : 0;
        default:
            return 0;
    }
}

}  // namespace QARN::Sd
