/*
 * Resolves where names, curve points, seek entries and chunks lie in a bank, as the record's
 * version dictates. IsIntact uses the same offset helpers as the getters, so both follow a change
 * in a helper. GetName and GetValue rely on that check having passed, while GetVorbisStartPage
 * checks its seek table itself.
 */
#include "sound_driver/files/audio_binary_file.h"

#include <algorithm>

namespace QARN::Sd {

bool AudioBinaryFile::Material::IsIntact() const {
    return HoldsHeader() && _bytes.Holds(DataOffset(), _raw.dataSize);
}

// An entry names a page from whose start a decoder reaches its tenth of a second, and so any sample in it.
AudioBinaryFile::Material::VorbisStartPage AudioBinaryFile::Material::GetVorbisStartPage(std::int64_t sample) const {
    constexpr int kPerSecond = SABMATERIALOGGVORBISEXTRADATA::kSeekEntriesPerSecond;
    const auto extra = ExtraData().Read<SABMATERIALOGGVORBISEXTRADATA>();
    const FileView table = ExtraData().From(extra.seekTableOffset);
    // Truncation picks the tenth that holds the sample: 66150 at 44100 Hz is 1.5 seconds, hence
    // entry 15. A rate of 0 counts as 1 so that nothing is divided by zero.
    const auto own = static_cast<std::int64_t>(static_cast<double>(std::max<std::int64_t>(sample, 0)) /
                                               std::max<std::uint32_t>(_raw.sampleRate, 1) * kPerSecond);
    if (extra.version < 2 || own >= extra.seekEntryCount ||
        !table.Holds(0, static_cast<std::size_t>(own + 1) * sizeof(std::int32_t))) {
        return {};
    }
    const std::int32_t page = table.Element<std::int32_t>(static_cast<std::size_t>(own));
    if (page < 0) {
        return {};
    }
    // Entries count from the end of the setup headers, but the result counts from the data's
    // start. Later entries may share entry 0's page, so pages are compared, not indices.
    return {.offset = std::int64_t{extra.setupSize} + page, .first = page == table.Element<std::int32_t>(0)};
}

bool AudioBinaryFile::ZeroOne::IsIntact() const {
    if (_raw.pointCount == 0) {
        return true;
    }
    return _bytes.Holds(PointOffset(), _raw.pointCount * sizeof(SABZEROONEPOINT)) &&
           (ReadsSlot() || _bytes.HoldsName(NameOffset()));
}

float AudioBinaryFile::ZeroOne::GetValue(float input) const {
    if (_raw.pointCount == 0) {
        return 0.0f;
    }
    // With bounds of 20 and 120, an input of 70 becomes 0.5. Version 0 takes the input as it is.
    if (_raw.version >= 1) {
        const float range = _raw.inputMax - _raw.inputMin;
        if (!(range > 0.0f)) {
            return 0.0f;
        }
        input = (input - _raw.inputMin) / range;
    }
    return EvaluateCurve<SABZEROONEPOINT>(_bytes.From(PointOffset()), _raw.pointCount, input);
}

std::size_t AudioBinaryFile::ZeroOne::NameOffset() const {
    constexpr std::size_t kOldNameOffset = 32;
    return _raw.version >= 4 ? _raw.nameOffset : kOldNameOffset;
}

// Before version 4 `nameOffset` is itself the place of the points. From then on, an offset of 32
// and a name of 5 characters give 32 + 16 = 48.
std::size_t AudioBinaryFile::ZeroOne::PointOffset() const {
    return _raw.nameOffset + (_raw.version >= 4 ? PaddedNameSize(_raw.nameLength) : 0);
}

std::string_view AudioBinaryFile::GetName() const {
    return _raw.version == 0 ? "" : _bytes.Name(NameOffset());
}

// The chunk table must pass before GetMaterialChunk searches it.
bool AudioBinaryFile::IsIntact() const {
    return HoldsHeader() && (_raw.version == 0 || _bytes.HoldsName(NameOffset())) &&
           _bytes.HoldsChunks(ChunkTableOffset(), _raw.chunkCount) && GetMaterialChunk().IsIntact();
}

std::size_t AudioBinaryFile::NameOffset() const {
    return _raw.version >= 2 ? _raw.headerSize : sizeof(SABFILEHEADER);
}

std::size_t AudioBinaryFile::ChunkTableOffset() const {
    return _raw.headerSize + (_raw.version >= 2 ? PaddedNameSize(_raw.nameLength) : 0);
}

}  // namespace QARN::Sd
