#pragma once

#include "sound_driver/music/music.h"

namespace QARN::Sd::Vesk {

/// A one-shot phrase of a music bank, started so that its material's sync sample sounds on a music's grid point.
/// Under the driver's lock, on the update thread.
class Instrument final : public Driver::SoundBase, public ZohtObject<MemoryCategory::Music, 8> {
public:
    struct INIT_PARAM {
        ZohtHandle bank = 0;
        MabFile::Instrument record;
        void* userData = nullptr;
        Driver::SoundCallback* callback = nullptr;
    };

    explicit Instrument(ZohtHandle handle);

    ZohtStatus Initialize(const INIT_PARAM& param);
    void Finalize();
    void Update(float seconds);

    /// Only once, from the state the instrument was made in.
    ZohtStatus Play(ZohtHandle music, SYNC_TYPE sync, float semitones, float fadeInSeconds);
    /// Lets a looping voice play out its material.
    ZohtStatus LoopEnd();

    void Stop(float fadeSeconds, int curveIndex) override;
    void Cut() override;
    void Suspend(float fadeSeconds, int curveIndex) override;
    void Resume(float fadeSeconds, int curveIndex) override;
    void SetCategoryVolume(float volume) override;
    void SetCategoryPitch(float pitch) override;
    void SetMacroVolume(float volume, float seconds) override { _faders.macroVolume.SetTarget(volume, seconds); }
    ZohtStatus SetVolume(float volume, float seconds, int curveIndex) override;
    ZohtStatus SetPitch(float pitch, float seconds) override;
    void SetPanning(const Panning& panning, float seconds) override;
    void SetPanSmoothing(bool smooth) override { _panSmoothing = smooth; }
    void SetVolumeSmoothing(bool smooth) override { _volumeSmoothing = smooth; }
    void SetEnableLowpass(bool enable) override;
    ZohtStatus SetLowpassValue(float value, float seconds) override;
    ZohtStatus SetZeroOne(int /*slot*/, float /*value*/, float /*seconds*/) override { return ZOHT_REFUSED; }
    void SetSwitchValue(float value) override { _switchValue = value; }
    ZohtStatus SetSendVolumeTo(int /*bus*/, float /*volume*/, bool /*add*/) override { return ZOHT_REFUSED; }
    ZohtStatus SetSendVolumeMultiplier(int /*bus*/, float /*value*/, float /*seconds*/) override {
        return ZOHT_REFUSED;
    }

    bool HasRecord() const override { return static_cast<bool>(_record); }
    const SabFile::ISound& GetSoundInterface() const override { return _record; }
    bool CanPlay() const override;
    float GetVolume() const override;
    float GetPitch() const override;
    Panning GetPanning() const override;
    float GetZeroOne(int /*slot*/) const override { return 0.0f; }
    float GetSwitchValue() const override { return _switchValue; }
    bool GetEnableLowpass() const override { return _lowpassOn; }
    float GetLowpassValue() const override { return _faders.lowpass.GetValue(); }

    ZohtHandle GetVoiceHandle() const { return _voice; }

private:
    struct Faders {
        Driver::CurvedDynamicValue volume{1.0f};
        Driver::CurvedDynamicValue playFade{0.0f};
        Driver::CurvedDynamicValue suspendFade{1.0f};
        Driver::CurvedDynamicValue macroVolume{1.0f};
        DynamicValue pitch{1.0f};
        DynamicValue panAngle{0.0f};
        DynamicValue panSpread{1.0f};
        DynamicValue panHeight{0.0f};
        DynamicValue lowpass{1.0f};
    };

    ZohtStatus CorePlay();
    ZohtStatus CorePlayVoice();
    /// The entry of the record that this play uses.
    int ChooseMaterial(const Music& music) const;
    Driver::Voice* GetVoice() const;
    void UpdateVolume();
    void UpdatePitch();
    void UpdateEnableLowpass();
    void UpdateLowpassValue();
    void UpdatePannings();

    MabFile::Instrument _record;
    ZohtHandle _music = 0;
    SYNC_TYPE _sync = SYNC_TYPE::None;
    ZohtHandle _voice = 0;
    double _pitchRatio = 1.0;
    Faders _faders;
    float _categoryVolume = 1.0f;
    float _categoryPitch = 1.0f;
    float _switchValue = 0.0f;
    bool _lowpassOn = false;
    bool _volumeDirty = false;
    bool _pitchDirty = false;
    bool _lowpassSwitchDirty = false;
};

/// The pool of instruments: 32, made from the records of music banks. Under the driver's lock.
class InstrumentManager {
public:
    static constexpr int kInstruments = 32;

    /// The track limit is kept for the voice count; nothing else enforces it.
    static ZohtStatus Initialize(int maxInstrumentTracks);
    static void Release();
    static bool IsInitialized();
    static void Update(float seconds);

    /// From instrument `index` of a music bank; the handle is 0 when the pool is full or the bank has no such record.
    /// The callback, if any, hears when the instrument starts and when it has gone.
    static ZohtStatus CreateInstrument(ZohtHandle& handle, ZohtHandle bank, int index, void* userData,
                                       Driver::SoundCallback* callback = nullptr);
    static Instrument* GetInstrument(ZohtHandle handle);
    static void StopAll();
    static void StopBelongBank(const Driver::Bank& bank, float fadeSeconds);
};

}  // namespace QARN::Sd::Vesk
