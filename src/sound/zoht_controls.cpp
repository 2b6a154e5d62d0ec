/*
 * Thin wrappers over the driver's C functions, for tuning the sound while it runs. A category, a
 * bus effect and an analyzer each look up a handle once, in the constructor, and pass it to the
 * driver with each later call, so they do not notice if the driver's objects change afterwards.
 * The preset list instead copies the driver's preset infos in Start and works from that copy when
 * it looks a preset up by place or by name.
 */
#include "sound/zoht_controls.h"

#include <algorithm>
#include <utility>

#include "core/util/debug_overlay.h"

namespace ember {

ZohtCategory::ZohtCategory(ZohtCategoryInfo info) : _info(std::move(info)) {
    zohtGetCategoryHandle(&_handle, _info.id);
}

void ZohtCategory::SetVolume(float volume) {
    _volume = volume;
    zohtCategorySetVolume(_handle, volume, 0.0f);
}

void ZohtCategory::Stop(float seconds) {
    zohtCategoryStop(_handle, seconds);
}

void ZohtCategory::Suspend(float seconds) {
    zohtCategorySuspend(_handle, seconds);
}

void ZohtCategory::Resume(float seconds) {
    zohtCategoryResume(_handle, seconds);
}

namespace {

// Goes in two steps, since the driver finds an effect through its bus's handle. Both handles start
// at 0, so a lookup that writes nothing hands 0 to the next call.
ZohtHandle BusEffectHandle(int bus, int slot) {
    ZohtHandle busHandle = 0;
    ZohtHandle effect = 0;
    zohtGetBusHandle(&busHandle, bus);
    zohtGetBusEffectHandle(busHandle, &effect, slot);
    return effect;
}

}  // namespace

ZohtBusEffect::ZohtBusEffect(int bus, int slot) : _handle(BusEffectHandle(bus, slot)) {}

void ZohtBusEffect::SetParameter(std::int32_t type, float value, float seconds) {
    zohtEffectSetParameter(_handle, type, value, seconds);
}

float ZohtBusEffect::GetParameter(std::int32_t type) const {
    float value = 0.0f;
    zohtEffectGetParameter(_handle, &value, type);
    return value;
}

void ZohtBusEffect::SetBypass(bool bypass) {
    zohtEffectSetBypass(_handle, bypass);
}

void ZohtBusEffect::ResetParameters(float seconds) {
    zohtEffectResetParameters(_handle, seconds);
}

// The buffers are sized from _size, so _size must stay declared before them. A size of 256 gives
// buffers of 1024 floats; a negative size counts as 0.
ZohtSpectrumAnalyzer::ZohtSpectrumAnalyzer(int size, int bus, int slot)
    : _handle(BusEffectHandle(bus, slot)),
      _size(std::max(size, 0)),
      _bufferA(std::max(_size, kLeastBufferFloats)),
      _bufferB(std::max(_size, kLeastBufferFloats)) {}

void ZohtSpectrumAnalyzer::Read(std::span<float> left, std::span<float> right) {
    // The constructor never makes an empty buffer, so an empty one means that Release has run and
    // the driver has nowhere to write.
    if (_bufferA.empty()) {
        return;
    }
    zohtEffectGetAnalysisResult(_handle, _bufferA.data(), _bufferB.data());
    const auto copy = [this](const std::vector<float>& from, std::span<float> to) {
        // With a size of 256, a span of 512 gets 256 bins and its other 256 floats keep what they
        // held.
        const std::size_t count = std::min(to.size(), static_cast<std::size_t>(_size));
        std::copy_n(from.begin(), count, to.begin());
    };
    copy(_bufferA, left);
    copy(_bufferB, right);
}

void ZohtSpectrumAnalyzer::Release() {
    _bufferA = {};
    _bufferB = {};
}

void ZohtEffectPresetList::Start() {
    if (!zohtIsActive()) {
        DebugOverlay::AddLog("Effect preset list: the sound driver is not running");
        return;
    }
    const std::vector<ZohtEffectPresetInfo> presets = ZohtNative::GetEffectPresetInfoList();
    _presets.insert(_presets.end(), presets.begin(), presets.end());
}

const ZohtEffectPresetInfo* ZohtEffectPresetList::Item(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    // Points into the list's own storage, so it holds only until the list changes.
    return &_presets[static_cast<std::size_t>(index)];
}

void ZohtEffectPresetList::SetPreset(int index, float seconds) {
    zohtSetEffectPreset(index, seconds);
}

void ZohtEffectPresetList::ClearPreset(float seconds) {
    SetPreset(-1, seconds);
}

void ZohtEffectPresetList::SetPresetByName(const std::string& name, float seconds) {
    const auto found = std::find_if(_presets.begin(), _presets.end(),
                                    [&name](const ZohtEffectPresetInfo& preset) { return preset.name == name; });
    if (found != _presets.end()) {
        zohtSetEffectPreset(found->id, seconds);
    }
}

}  // namespace ember
