#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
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

/// The driver's effect presets, chosen by place or by name, with a button for each in columns of 15.
class ZohtEffectPresetList final : public engine::Behaviour {
public:
    static constexpr int kPresetsPerColumn = 15;

    /// Lists the driver's presets; an inactive driver leaves the list empty.
    void Start() override;
    void OnGui() override;

    int Count() const { return static_cast<int>(_presets.size()); }
    /// Null when `index` is outside the list.
    const ZohtEffectPresetInfo* Item(int index) const;

    void SetPreset(int index, float seconds);
    void ClearPreset(float seconds);
    /// The first preset of that name; nothing when no preset has it.
    void SetPresetByName(const std::string& name, float seconds);

    /// The preset chosen last; -1 for none.
    int selected = -1;

private:
    std::vector<ZohtEffectPresetInfo> _presets;
};

/// Every category of the driver, with a volume slider and suspend and resume buttons in a row each.
class ZohtCategoryList final : public engine::Behaviour {
public:
    /// One for each of the driver's categories, in its order; none while the driver is off.
    void Start() override;
    void OnGui() override;

    int Count() const { return static_cast<int>(categories.size()); }
    /// Null when `index` is outside the list.
    ZohtCategory* Item(int index);
    /// The first category of that name; null when none has it.
    ZohtCategory* Find(const std::string& name);

    std::vector<ZohtCategory> categories;
};

/// A slider for one parameter of the effect in one slot of one bus, which follows changes made elsewhere.
class ZohtBusEffectSlider final : public engine::Behaviour {
public:
    ZohtBusEffectSlider(int busIndex, int effectSlot, std::int32_t parameter, float minValue = 0.0f,
                        float maxValue = 1.0f, float x = 0.0f, float y = 0.0f)
        : busIndex(busIndex),
          effectSlot(effectSlot),
          parameter(parameter),
          minValue(minValue),
          maxValue(maxValue),
          x(x),
          y(y) {}

    void Start() override;
    void Update() override;
    void OnGui() override;

    /// What the slider's label says of a parameter number; a number the driver does not name is shown as it is.
    static std::string ParameterName(std::int32_t parameter);

    int busIndex;
    int effectSlot;
    /// One of the driver's effect parameter numbers.
    std::int32_t parameter;
    float minValue;
    float maxValue;
    float x;
    float y;
    std::optional<ZohtBusEffect> effect;
    float value = 1.0f;
};

}  // namespace ember
