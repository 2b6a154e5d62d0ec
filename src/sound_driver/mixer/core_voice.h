#pragma once

#include <array>
#include <cstdint>

#include "sound_driver/foundation/handle.h"

// The words that the mixer's voices share. The mixer knows nothing of sounds or banks: it moves blocks of floats.

namespace QARN::Sd::Driver::Core {

class CoreSubmixVoice;

enum class SAMPLE_FORMAT_TYPES { None = 0, Int16 = 1, Float = 2 };

constexpr int BytesPerSample(SAMPLE_FORMAT_TYPES format) {
    return static_cast<int>(format) * 2;
}

/// What the mixer needs of an effect. All three are called on the render thread.
class ICoreEffect {
public:
    /// A block of interleaved samples, to be changed in place.
    struct PROCESSPARAM {
        float* buffer;
        int numFrames;
        int numChannels;
    };

    virtual ~ICoreEffect() = default;

    virtual bool IsBypass() const = 0;
    /// Whether the output goes on after the input has stopped, so that a silent bus must still run the effect.
    virtual bool HasTail() const = 0;
    virtual void Process(const PROCESSPARAM& block) = 0;
};

struct CORESENDINFO {
    CoreSubmixVoice* target = nullptr;
    float volume = 1.0f;
};

/// A handful of values, kept in place. What does not fit is dropped.
template <class T, int Capacity>
class ShortList {
public:
    void Add(const T& value) {
        if (_count < Capacity) {
            _values[_count++] = value;
        }
    }
    int Count() const { return _count; }
    bool Has(int index) const { return index >= 0 && index < _count; }
    T& operator[](int index) { return _values[index]; }
    const T& operator[](int index) const { return _values[index]; }
    const T* begin() const { return _values.data(); }
    const T* end() const { return _values.data() + _count; }

private:
    std::array<T, Capacity> _values{};
    int _count = 0;
};

using SendList = ShortList<CORESENDINFO, kMaxSends>;
using EffectList = ShortList<ICoreEffect*, kMaxEffects>;

/// A value for the left and one for the right.
using StereoPair = std::array<float, ZOHT_CHANNELS>;

}  // namespace QARN::Sd::Driver::Core
