/*
 * Checks a configuration file once as a whole, then reads categories, buses, events, effect
 * presets and curves out of it by offset. IsValid asks each chunk whether it is intact, and the
 * accessors then use the offsets that were checked. Effect preset blocks are the exception and are
 * checked on each lookup. Several records moved their name between versions, so small offset
 * helpers serve both the checks and the reads.
 */
#include "sound_driver/files/config_file.h"

#include <cmath>

#include "sound_driver/foundation/handle.h"

namespace QARN::Sd {
namespace {

/// Where categories and preset packs had their name before they stored its offset.
constexpr std::size_t kOldNameOffset = 16;

}  // namespace

bool ConfigFile::IsValid(FileView bytes) {
    const auto header = bytes.Read<CONFIGFILEHEADER>();
    if (header.signature != kConfigSignature || header.fileSize > bytes.Size()) {
        return false;
    }
    // From here on only `fileSize` bytes are visible. In a buffer of 5000 bytes with a `fileSize`
    // of 4096, an offset into the last 904 counts as outside the file.
    const ConfigFile file(bytes.First(header.fileSize));
    return file.HoldsHeader() && file._bytes.HoldsChunks(header.chunkTableOffset, header.chunkCount) &&
           file.GetCategoryChunk().IsIntact() && file.GetBusChunk().IsIntact() && file.GetMacroChunk().IsIntact() &&
           file.GetEventChunk().IsIntact() && file.GetEffectPresetPackChunk().IsIntact() &&
           file.GetEffectPresetChunk().IsIntact() && file.GetCurveChunk().IsIntact() &&
           file.GetExternalParameterChunk().IsIntact();
}

bool ConfigFile::Category::IsIntact() const {
    return HoldsHeader() && (_raw.version == 0 || _bytes.HoldsName(NameOffset()));
}

std::string_view ConfigFile::Category::GetName() const {
    return _raw.version == 0 ? "" : _bytes.Name(NameOffset());
}

// Version 1 has its name at the fixed offset, and version 0 has none, so callers test for 0 first.
std::size_t ConfigFile::Category::NameOffset() const {
    return _raw.version >= 2 ? _raw.nameOffset : kOldNameOffset;
}

// The effect table must be known to fit before the loop, since GetBusEffect reads its offset from
// there. Of each effect only the header is checked, not the parameters behind it.
bool ConfigFile::Bus::IsIntact() const {
    if (!HoldsHeader() || _raw.effectCount > kMaxEffects || _raw.auxSendCount > kMaxAuxSends ||
        (_raw.version != 0 && !_bytes.HoldsName(NameOffset())) ||
        !_bytes.Holds(EffectTableOffset(), _raw.effectCount * sizeof(std::uint32_t))) {
        return false;
    }
    for (int index = 0; index < _raw.effectCount; ++index) {
        if (!GetBusEffect(index).Bytes().Holds(0, sizeof(CONFIGBUSEFFECTHEADER))) {
            return false;
        }
    }
    return true;
}

std::string_view ConfigFile::Bus::GetName() const {
    return _raw.version == 0 ? "" : _bytes.Name(NameOffset());
}

BaseClass<CONFIGBUSEFFECTHEADER> ConfigFile::Bus::GetBusEffect(int index) const {
    const auto offset = _bytes.From(EffectTableOffset()).Element<std::uint32_t>(index);
    return Sd::BaseClass<CONFIGBUSEFFECTHEADER>(_bytes.From(offset));
}

std::size_t ConfigFile::Bus::NameOffset() const {
    return _raw.version >= 2 ? _raw.headerSize : sizeof(CONFIGBUS);
}

// From version 2 the name sits between header and table: a `headerSize` of 64 and a name of 10
// characters put the table at 64 + 16 = 80. In older versions `headerSize` leads straight to the
// table.
std::size_t ConfigFile::Bus::EffectTableOffset() const {
    return _raw.headerSize + (_raw.version >= 2 ? PaddedNameSize(_raw.nameLength) : 0);
}

// Covers the command block's extent only; the commands inside are not walked.
bool ConfigFile::Event::IsIntact() const {
    return HoldsHeader() && _bytes.HoldsName(_raw.nameOffset) && _bytes.Holds(CommandOffset(), _raw.commandsSize);
}

// Without bus elements `busElementOffset` is not looked at, so it may hold anything.
bool ConfigFile::EffectPresetPack::IsIntact() const {
    return HoldsHeader() && (_raw.version == 0 || _bytes.HoldsName(NameOffset())) &&
           _bytes.Holds(ElementOffset(), ElementCount() * sizeof(CONFIGEFFECTPRESETPACKELEMENT)) &&
           (BusElementCount() == 0 ||
            _bytes.Holds(_raw.busElementOffset, BusElementCount() * sizeof(CONFIGEFFECTPRESETPACKBUSELEMENT)));
}

std::string_view ConfigFile::EffectPresetPack::GetName() const {
    return _raw.version == 0 ? "" : _bytes.Name(NameOffset());
}

// `index` must lie below ElementCount(), the range that IsIntact covers.
CONFIGEFFECTPRESETPACKELEMENT ConfigFile::EffectPresetPack::GetElement(int index) const {
    return _bytes.From(ElementOffset()).Element<CONFIGEFFECTPRESETPACKELEMENT>(index);
}

CONFIGEFFECTPRESETPACKBUSELEMENT ConfigFile::EffectPresetPack::GetBusElement(int index) const {
    return _bytes.From(_raw.busElementOffset).Element<CONFIGEFFECTPRESETPACKBUSELEMENT>(index);
}

std::size_t ConfigFile::EffectPresetPack::NameOffset() const {
    return _raw.version >= 3 ? _raw.headerSize : kOldNameOffset;
}

std::size_t ConfigFile::EffectPresetPack::ElementOffset() const {
    return _raw.headerSize + (_raw.version >= 3 ? PaddedNameSize(_raw.nameLength) : 0);
}

int ConfigFile::EffectPresetChunk::GetNumPresets(EFFECT_TYPES type) const {
    const CONFIGEFFECTPRESETBLOCK block = Block(type).Raw();
    return block.version >= 2 ? block.presetCount : block.shortPresetCount;
}

// The table does not say how many types it has, so a block is checked here rather than when the file is loaded.
ConfigFile::EffectPresetChunk::Preset ConfigFile::EffectPresetChunk::GetEffectPresetData(EFFECT_TYPES type,
                                                                                         int index) const {
    const auto block = Block(type);
    const std::size_t size = kPresetSizes[static_cast<std::size_t>(type)];
    // With data at 32 and presets of 20 bytes, preset 3 begins at 92 and must fit up to 112. A
    // negative index makes this value meaningless, but `exists` is then false and it goes unused.
    // A missing preset yields an empty view, still paired with the block's format.
    const std::size_t offset = block.Raw().dataOffset + index * size;
    const bool exists = index >= 0 && index < GetNumPresets(type) && block.Bytes().Holds(offset, size);
    return {exists ? block.Bytes().From(offset) : FileView(), block.Raw().paramFormat};
}

BaseClass<CONFIGEFFECTPRESETBLOCK> ConfigFile::EffectPresetChunk::Block(EFFECT_TYPES type) const {
    const auto offset = _bytes.From(_raw.tableOffset).Element<std::uint32_t>(static_cast<std::size_t>(type));
    // An entry of 0 means that the type has no block. Followed as an offset, it would lead to the
    // chunk's own header and read that as a block.
    return Sd::BaseClass<CONFIGEFFECTPRESETBLOCK>(offset == 0 ? FileView() : _bytes.From(offset));
}

bool ConfigFile::Curve::IsIntact() const {
    return HoldsHeader() && _bytes.Holds(_raw.pointOffset, _raw.pointCount * sizeof(CONFIGCURVEPOINT));
}

float ConfigFile::Curve::GetY(float x) const {
    constexpr float kScaleDecibels = 96.0f;
    if (_raw.pointCount == 0) {
        return 0.0f;
    }
    const float y = EvaluateCurve<CONFIGCURVEPOINT>(_bytes.From(_raw.pointOffset), _raw.pointCount, x);
    if (_raw.scale != CONFIGCURVEHEADER::kDecibelScale) {
        return y;
    }
    // On the decibel scale y runs over 96 dB: 1 gives a factor of 1, and 0.5 gives -48 dB, about
    // 0.004. Zero and below are cut to exact silence, as the formula alone would leave -96 dB at
    // 0.
    return y > 0.0f ? std::pow(10.0f, (1.0f - y) * -kScaleDecibels / 20.0f) : 0.0f;
}

}  // namespace QARN::Sd
