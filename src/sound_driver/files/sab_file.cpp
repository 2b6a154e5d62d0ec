/*
 * Finds and checks the sounds, sequences, tracks and effects in a sound bank's bytes. Validation
 * works inwards: chunks and records must first fit their bytes, then the indices that link sounds
 * to sequences, sequences to tracks, and tracks to sounds or materials must hit existing records.
 * A sound's header is adjusted for its version on construction, so later accessors can use its
 * fields directly, while old sequences are read through a small table of positions. A sound's last
 * index is the one value written back into the bank.
 */
#include "sound_driver/files/sab_file.h"

#include "sound_driver/foundation/handle.h"

namespace QARN::Sd {
namespace {

/// Where sequence records of versions 0 to 2 keep their offsets. They have two curves, or none.
struct OldSequenceLayout {
    std::size_t commandOffsetAt;
    std::size_t zeroOneOffsetsAt;
};
// Indexed by the record's version, so test IsOld before using it. In version 1 the two 16-bit
// curve offsets sit at bytes 10 and 12, and the command offset at 14.
constexpr std::array<OldSequenceLayout, 3> kOldSequenceLayouts = {{{2, 0}, {14, 10}, {22, 18}}};
constexpr int kOldZeroOneCount = 2;

bool IsOld(const SABSEQUENCEHEADER& header) {
    return header.version < kOldSequenceLayouts.size();
}

}  // namespace

// The order matters: HoldsTogether follows indices through the records, so it runs last, after the
// chunks have proved intact.
bool SabFile::IsValid(FileView bytes) {
    const SabFile file(bytes);
    return file.Raw().signature == kSoundBankSignature && file.IsIntact() && file.GetSoundChunk().IsIntact() &&
           file.GetSequenceChunk().IsIntact() && file.GetTrackChunk().IsIntact() && file.HoldsTogether();
}

bool SabFile::HoldsTogether() const {
    const SoundChunk sounds = GetSoundChunk();
    const SequenceChunk sequences = GetSequenceChunk();
    const TrackChunk tracks = GetTrackChunk();
    for (int index = 0; index < sounds.Count(); ++index) {
        const Sound sound = sounds.Get(index);
        for (int slot = 0; slot < sound.Raw().sequenceCount; ++slot) {
            if (sound.GetSequenceInfo(slot).sequenceIndex >= sequences.Count()) {
                return false;
            }
        }
    }
    for (int index = 0; index < sequences.Count(); ++index) {
        if (!KeysOnlyKnownTracks(sequences.Get(index))) {
            return false;
        }
    }
    for (int index = 0; index < tracks.Count(); ++index) {
        const Track record = tracks.Get(index);
        const SABTRACKHEADER& track = record.Raw();
        if (track.trackType == TrackType::Sound && track.targetIndex >= sounds.Count()) {
            return false;
        }
        // The target index counts within the material's own bank, so it can be compared with this
        // bank's count only when the bank numbers match.
        if (track.trackType == TrackType::Material && track.materialBank == GetBankNumber() &&
            track.targetIndex >= GetMaterialChunk().Count()) {
            return false;
        }
    }
    return true;
}

// The commands are walked as the sequence runs them: up to the end command, or to one that has no length.
bool SabFile::KeysOnlyKnownTracks(const Sequence& sequence) const {
    const FileView commands = sequence.GetCommandAddr();
    for (std::size_t position = 0; position < commands.Size();) {
        const FileView command = commands.From(position);
        const auto header = command.Read<SABSEQUENCECOMMAND>();
        const std::size_t length = std::size_t{header.length} + header.trailingLength;
        // A zero length would leave the position where it is and loop forever.
        if (header.opcode == SequenceOpcode::End || length == 0) {
            break;
        }
        if (header.opcode == SequenceOpcode::KeyOn &&
            command.Read<SABSEQUENCEKEYONCOMMAND>().trackIndex >= static_cast<std::uint32_t>(GetTrackChunk().Count())) {
            return false;
        }
        // The step includes the trailing bytes, so that data attached to a command is not read as
        // the next command.
        position += length;
    }
    return true;
}

SabFile::Sound SabFile::SoundChunk::GetSound(int indexOrNumber) const {
    // The sign is tested first because a negative int such as -1 has the high bits set too, and
    // could pass for a number with the flag.
    if (indexOrNumber < 0 || (indexOrNumber & ZOHT_BY_NUMBER) == 0) {
        return Get(indexOrNumber);
    }
    for (int index = 0; index < Count(); ++index) {
        // If several sounds share a number, the first in chunk order is returned.
        if (const Sound sound = Get(index); sound.GetNumber() == (indexOrNumber & ~ZOHT_BY_NUMBER)) {
            return sound;
        }
    }
    return Sound();
}

bool SabFile::SoundEffect::IsIntact() const {
    return HoldsHeader() && (_raw.effectType != EFFECT_TYPES::Flanger ||
                             _bytes.Holds(_raw.paramOffset, sizeof(SABSOUNDEFFECTFLANGERPARAM)));
}

// Sounds ----------------------------------------------------------------------------------------------------------

SabFile::Sound::Sound(FileView bytes) : BaseClass(bytes) {
    if (bytes) {
        DropWhatTheVersionLacks();
    }
    // Callers use the count to index the send arrays, so a negative one becomes 0 and a large one
    // stops at kMaxAuxSends.
    _raw.auxSendCount = std::clamp<std::int8_t>(_raw.auxSendCount, 0, kMaxAuxSends);
}

// Resets each field that is newer than the record to its default, since in an older record those
// bytes may hold something else. A version 5 record, for example, keeps its outputBus but loses
// its effectCount.
void SabFile::Sound::DropWhatTheVersionLacks() {
    const auto since = [this]<class T>(int version, T SABSOUNDHEADER::*field) {
        if (_raw.version < version) {
            _raw.*field = SABSOUNDHEADER{}.*field;
        }
    };
    since(1, &SABSOUNDHEADER::outputBus);
    since(2, &SABSOUNDHEADER::auxSendBus);
    since(2, &SABSOUNDHEADER::auxSendVolume);
    since(2, &SABSOUNDHEADER::auxSendCount);
    since(4, &SABSOUNDHEADER::param28);
    since(4, &SABSOUNDHEADER::param2C);
    since(5, &SABSOUNDHEADER::param21);
    since(6, &SABSOUNDHEADER::effectCount);
    since(7, &SABSOUNDHEADER::param48);
    since(8, &SABSOUNDHEADER::param22);
    since(12, &SABSOUNDHEADER::zeroOneParamOffset);
    since(12, &SABSOUNDHEADER::zeroOneParamCount);
    since(14, &SABSOUNDHEADER::timing3Macro);
    since(15, &SABSOUNDHEADER::panParam);
    since(16, &SABSOUNDHEADER::soundFlags2);
    // These records have no stored offset for the sequence table, which directly follows the
    // header.
    if (_raw.version < 6) {
        _raw.sequenceInfoOffset = _raw.headerSize;
    }
    if (_raw.version < 13) {
        _raw.soundFlags &= ~SABSOUNDHEADER::kStopReleasesLoops;
    }
    // This must come after the reset of soundFlags2 above, which would otherwise wipe the bit for
    // records before version 16.
    if (_raw.version < 17) {
        _raw.soundFlags2 |= SABSOUNDHEADER::kSuspendTimer;
    }
}

bool SabFile::Sound::IsIntact() const {
    // Only the part before param28, a field that came with version 4, is demanded, so shorter old
    // records still pass.
    constexpr std::size_t kOldestRecordSize = offsetof(SABSOUNDHEADER, param28);
    const bool tablesFit =
        _bytes.Holds(0, kOldestRecordSize) &&
        _bytes.Holds(_raw.sequenceInfoOffset, _raw.sequenceCount * sizeof(SABSOUNDSEQUENCEINFO)) &&
        _bytes.Holds(_raw.zeroOneParamOffset, _raw.zeroOneParamCount * sizeof(SABSOUNDZEROONEPARAM)) &&
        _bytes.Holds(EffectTableOffset(), _raw.effectCount * sizeof(std::uint32_t));
    const bool namesFit = (!HasName() || _bytes.HoldsName(NameOffset())) &&
                          (!HasSwitchParameter() || _bytes.HoldsName(SwitchNameOffset()));
    if (!tablesFit || !namesFit) {
        return false;
    }
    for (int index = 0; index < _raw.effectCount; ++index) {
        if (!GetEffect(index).IsIntact()) {
            return false;
        }
    }
    return true;
}

std::string_view SabFile::Sound::GetName() const {
    return HasName() ? _bytes.Name(NameOffset()) : "";
}

int SabFile::Sound::GetMacroIndex(MACRO_TIMING_TYPES timing) const {
    switch (timing) {
        case MACRO_TIMING_TYPES::Play:
            return _raw.playMacro;
        case MACRO_TIMING_TYPES::Stop:
            return _raw.stopMacro;
        case MACRO_TIMING_TYPES::Finalize:
            return _raw.timing3Macro;
    }
    return 0;
}

SABSOUNDSEQUENCEINFO SabFile::Sound::GetSequenceInfo(int index) const {
    return _bytes.From(_raw.sequenceInfoOffset).Element<SABSOUNDSEQUENCEINFO>(index);
}

SabFile::SoundEffect SabFile::Sound::GetEffect(int index) const {
    // Entries count from the start of the record. In version 9, an entry of 200 with a name padded
    // to 16 bytes puts the effect at 216.
    const std::size_t entry = _bytes.From(EffectTableOffset()).Element<std::uint32_t>(index);
    // Versions 9 and 10 count as if the name took no room.
    const bool skipsName = _raw.version == 9 || _raw.version == 10;
    return SoundEffect(_bytes.From(entry + (skipsName ? PaddedNameSize(_raw.nameLength) : 0)));
}

SABSOUNDZEROONEPARAM SabFile::Sound::GetZeroOneParam(int slot) const {
    if (slot >= _raw.zeroOneParamCount) {
        return {};
    }
    return _bytes.From(_raw.zeroOneParamOffset).Element<SABSOUNDZEROONEPARAM>(slot);
}

std::string_view SabFile::Sound::GetSwitchParameterName() const {
    return HasSwitchParameter() ? _bytes.Name(SwitchNameOffset()) : "";
}

int SabFile::Sound::GetLastIndex() const {
    // Read from the bytes rather than from _raw, so that a choice stored through another instance
    // is seen.
    return _bytes.Read<std::uint8_t>(offsetof(SABSOUNDHEADER, lastIndex));
}

void SabFile::Sound::SetLastIndex(int index) const {
    // One byte is stored, so an index above 255 would wrap.
    _bytes.Write(offsetof(SABSOUNDHEADER, lastIndex), static_cast<std::uint8_t>(index));
}

std::size_t SabFile::Sound::NameOffset() const {
    constexpr std::size_t kOldNameOffset = 80;
    return _raw.version >= 9 ? _raw.headerSize : kOldNameOffset;
}

// The table is at a stored offset from version 11, behind the name in versions 9 and 10, and right
// behind the header before that. With a header of 96 bytes and a name padded to 16, version 10
// gives 112 and version 8 gives 96.
std::size_t SabFile::Sound::EffectTableOffset() const {
    if (_raw.version >= 11) {
        return _raw.effectTableOffset;
    }
    return _raw.version >= 9 ? AfterName() : _raw.headerSize;
}

std::size_t SabFile::Sound::SwitchNameOffset() const {
    const auto header = _bytes.Read<SABSOUNDSWITCHPARAM>(AfterName());
    // The name's offset counts from the start of the switch block, not of the record. A block of
    // version 0 takes the default offset instead of its stored one.
    return AfterName() + (header.version != 0 ? header : SABSOUNDSWITCHPARAM{}).nameOffset;
}

// Sequences -------------------------------------------------------------------------------------------------------

bool SabFile::Sequence::IsIntact() const {
    if (!GetCommandAddr() ||
        (!IsOld(_raw) && !_bytes.Holds(_raw.zeroOneTableOffset, _raw.zeroOneCount * sizeof(std::uint32_t)))) {
        return false;
    }
    for (int index = 0; index < GetNumZeroOnes(); ++index) {
        const ZeroOne curve = GetZeroOne(index);
        // An old record may lack its curves, but a newer one lists just those it has, so an empty
        // curve there means a bad offset.
        if (!curve.IsIntact() || (!curve && !IsOld(_raw))) {
            return false;
        }
    }
    return true;
}

int SabFile::Sequence::GetNumZeroOnes() const {
    // Version 0 also reports two, though GetZeroOne returns them empty, so callers must test the
    // curve they get.
    return IsOld(_raw) ? kOldZeroOneCount : _raw.zeroOneCount;
}

AudioBinaryFile::ZeroOne SabFile::Sequence::GetZeroOne(int index) const {
    if (!IsOld(_raw)) {
        return ZeroOne(_bytes.From(_bytes.From(_raw.zeroOneTableOffset).Element<std::uint32_t>(index)));
    }
    // Version 0 has no curve offsets. Its 0 in the layout table is a filler, and reading there
    // would take the record's first bytes for offsets.
    if (_raw.version == 0) {
        return {};
    }
    const auto offset = _bytes.From(kOldSequenceLayouts[_raw.version].zeroOneOffsetsAt).Element<std::uint16_t>(index);
    // Old curves have their target fixed by position: the first drives volume, the second pitch.
    return {_bytes.From(offset), index == 0 ? ZeroOneTarget::Volume : ZeroOneTarget::Pitch};
}

FileView SabFile::Sequence::GetCommandAddr() const {
    return _bytes.From(IsOld(_raw) ? _bytes.Read<std::uint16_t>(kOldSequenceLayouts[_raw.version].commandOffsetAt)
                                   : _raw.commandOffset);
}

SABSEQUENCEGROUPPARAM SabFile::Sequence::GroupParam() const {
    return _bytes.Read<SABSEQUENCEGROUPPARAM>(ParameterOffset());
}

SABSEQUENCESWITCHPARAM SabFile::Sequence::SwitchParam() const {
    // The range shares its place with the group parameters, so the same bytes are read one way or
    // the other. Before version 2 there is no range, and the defaults stand in.
    return _raw.version >= 2 ? _bytes.Read<SABSEQUENCESWITCHPARAM>(ParameterOffset()) : SABSEQUENCESWITCHPARAM{};
}

std::size_t SabFile::Sequence::ParameterOffset() const {
    constexpr std::size_t kOldParameterOffset = 4;
    return IsOld(_raw) ? kOldParameterOffset : SABSEQUENCEHEADER::kParameterOffset;
}

}  // namespace QARN::Sd
