#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/zoht_native.h"

namespace ember {

/// One of the driver's categories, for the developers who tune the mix.
class ZohtCategory {
public:
    explicit ZohtCategory(ZohtCategoryInfo info);

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    const std::string& Name() const { return _info.name; }
    int Id() const { return _info.id; }

    void Stop(float seconds);
    void Suspend(float seconds);
    void Resume(float seconds);

    ZohtHandle Handle() const { return _handle; }

private:
    float _volume = 1.0f;  ///< The last volume set here; the driver is not asked back.
    ZohtCategoryInfo _info;
    ZohtHandle _handle = 0;
};

/// The effect in one slot of one bus. Results of the driver are not examined: a getter that fails answers 0.
class ZohtBusEffect {
public:
    ZohtBusEffect(int bus, int slot);

    /// `type` is one of the driver's effect parameter numbers.
    void SetParameter(std::int32_t type, float value, float seconds);
    float GetParameter(std::int32_t type) const;
    void SetBypass(bool bypass);
    void ResetParameters(float seconds);

    ZohtHandle Handle() const { return _handle; }

private:
    ZohtHandle _handle = 0;
};

/// Reads the spectrum of an analysing effect into arrays of the caller's size.
class ZohtSpectrumAnalyzer {
public:
    /// The driver writes up to this many bins a side whatever the size asked for, so the buffers are never smaller.
    static constexpr int kLeastBufferFloats = 1024;

    ZohtSpectrumAnalyzer(int size, int bus, int slot);

    /// Copies the first `left.size()` and `right.size()` bins; neither may be longer than the size given at creation
    /// (longer ones are cut to it).
    void Read(std::span<float> left, std::span<float> right);
    /// Frees both buffers; a later `Read` copies nothing.
    void Release();

private:
    ZohtHandle _handle = 0;
    int _size = 0;
    std::vector<float> _bufferA;
    std::vector<float> _bufferB;
};

/// The driver's effect presets, chosen by place or by name.
class ZohtEffectPresetList {
public:
    /// Lists the driver's presets; an inactive driver leaves the list empty.
    void Start();

    int Count() const { return static_cast<int>(_presets.size()); }
    /// Null when `index` is outside the list.
    const ZohtEffectPresetInfo* Item(int index) const;

    void SetPreset(int index, float seconds);
    void ClearPreset(float seconds);
    /// The first preset of that name; nothing when no preset has it.
    void SetPresetByName(const std::string& name, float seconds);

private:
    std::vector<ZohtEffectPresetInfo> _presets;
};

}  // namespace ember
