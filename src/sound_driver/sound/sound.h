/*
 * Holds the state of a sound and the parameters that callers set on it. The inline setters just
 * store a target or a watched value in _inherited or _sends; Update() advances the ramps, and the
 * sequences, known by handle only, get the results. Initialize() comes first, then one Play(),
 * regular Update() calls and at last Finalize(). Derived classes can change which sequences are
 * created and whether running out of them ends the sound.
 */
#pragma once

#include "sound_driver/sound/curved_dynamic_value.h"
#include "sound_driver/sound/sequence.h"
#include "sound_driver/sound/sound_base.h"
#include "sound_driver/sound/watched.h"

namespace QARN::Sd::Driver {

/// One playing copy of a bank's sound. It starts all its record's sequences, hands its parameters down to them, and
/// ends when they have. The life cycle is in sound.cpp, the parameters in sound_parameters.cpp.
class Sound : public SoundBase, public ZohtObject<>, public IHashObject {
public:
    struct INIT_PARAM {
        // Used only during Initialize(); the sound keeps the bank's handle and counts a reference.
        Bank& bank;
        SabFile::Sound record;  ///< Empty for a placeholder.
        SoundOptions options;
        ZohtHandle parentTrack = 0;
        int requestedNumber = -1;
    };

    explicit Sound(ZohtHandle handle) : SoundBase(handle) {}

    virtual void Initialize(const INIT_PARAM& param);
    void Finalize();
    virtual void Update(float seconds);

    /// Only once.
    ZohtStatus Play(float fadeSeconds, float startSeconds, int curveIndex);
    void Stop(float fadeSeconds, int curveIndex) override;
    void Cut() override;
    void Suspend(float fadeSeconds, int curveIndex) override;
    void Resume(float fadeSeconds, int curveIndex) override;

    // The number from the record alone; GetID() joins it with the bank's number.
    virtual int GetSoundID() const { return _record.GetNumber(); }
    // GetID() falls back to kNoSoundId without a ready bank or a record, so the key depends on
    // both and can change during the sound's life.
    int GetHashKey() const override { return HashTable::BucketOf(GetID()); }
    const SabFile::Sound& Record() const { return _record; }
    const SoundOptions& Options() const { return _options; }
    ZohtHandle ParentTrack() const { return _parentTrack; }
    bool IsPlaceholder() const { return !HasRecord(); }
    // Tells that a handle was given, not that the track still exists.
    bool HasParentTrack() const override { return _parentTrack != 0; }
    bool HasRecord() const override { return static_cast<bool>(_record); }
    const SabFile::ISound& GetSoundInterface() const override { return _record; }
    bool CanPlay() const override;

    // Category, macro and own volume are kept apart, so that setting one leaves the others as they
    // were.
    void SetCategoryVolume(float volume) override { _inherited.categoryVolume.Set(volume); }
    void SetCategoryPitch(float pitch) override { _inherited.categoryPitch.Set(pitch); }
    void SetMacroVolume(float volume, float seconds) override { _inherited.macroVolume.SetTarget(volume, seconds); }
    ZohtStatus SetVolume(float volume, float seconds, int curveIndex) override;
    ZohtStatus SetPitch(float pitch, float seconds) override;
    void SetPanning(const Panning& panning, float seconds) override;
    void SetPanSmoothing(bool smooth) override;
    void SetVolumeSmoothing(bool smooth) override;
    void SetEnableLowpass(bool enable) override { _inherited.lowpassEnabled.Set(enable); }
    ZohtStatus SetLowpassValue(float value, float seconds) override;
    ZohtStatus SetZeroOne(int slot, float value, float seconds) override;
    void SetSwitchValue(float value) override { _inherited.switchValue = value; }
    void SetMainOutputVolume(float volume) { _sends.mainVolume.Set(volume); }
    void SetAuxSendBus(int slot, int bus);
    // The slot is used as an index as it is; callers must keep it in range.
    void SetAuxSendVolume(int slot, float volume) { _sends.auxVolumes.Edit()[slot] = volume; }
    ZohtStatus SetSendVolumeTo(int bus, float volume, bool add) override;
    ZohtStatus SetSendVolumeMultiplier(int bus, float value, float seconds) override;

    float GetVolume() const override;
    float GetPitch() const override;
    Panning GetPanning() const override;
    float GetZeroOne(int slot) const override { return _inherited.zeroOnes[slot].GetValue(); }
    /// The value that was set, unless the record names another parameter to switch on.
    float GetSwitchValue() const override;
    bool GetEnableLowpass() const override { return _inherited.lowpassEnabled.Get(); }
    float GetLowpassValue() const override { return _inherited.lowpassValue.GetValue(); }
    float GetAuxSendVolume(int slot) const;

    /// Takes over all that was asked of the placeholder that stood in for this sound.
    void Vary(const Sound& placeholder);

protected:
    // Called by CorePlay() once the sound has been let in, while its state is not yet Playing.
    virtual void CreateSequences();
    // False keeps a playing sound alive with no sequences until it is stopped.
    virtual bool EndsWithoutSequences() const { return true; }

    ZohtStatus CreateSequence(const SabFile::Sequence& record);
    int EntryCount() const { return _record.Raw().sequenceCount; }
    /// The sequence that an entry of the record names.
    SabFile::Sequence Entry(int index) const;

    template <class Visit>
    void ForEachSequence(Visit visit) const {
        // A handle whose sequence is gone resolves to null and is skipped, so callers need no
        // check. The visitor may change the sequence but must not change _sequences, which is
        // being walked.
        for (const ZohtHandle handle : _sequences) {
            if (Sequence* sequence = SequenceManager::GetSequence(handle)) {
                visit(*sequence);
            }
        }
    }

private:
    // Also the capacity of _sequences; CreateSequence() refuses the 33rd.
    static constexpr int kMaxSequences = 32;
    /// Marks a slot that SetSendVolumeTo may take.
    static constexpr int kFreeBus = -1;

    /// The parameters that pass from a placeholder to the real sound.
    struct Inherited {
        CurvedDynamicValue volume{1.0f};
        // Starts silent; Play() raises it to 1 and Stop() lowers it to 0.
        CurvedDynamicValue playFade{0.0f};
        // Separate from playFade, so that resuming during a stop fade doesn't bring the sound back
        // up.
        CurvedDynamicValue suspendFade{1.0f};
        CurvedDynamicValue macroVolume{1.0f};
        Watched<float> categoryVolume{1.0f};
        DynamicValue pitch{1.0f};
        Watched<float> categoryPitch{1.0f};
        DynamicValue panAngle;
        DynamicValue panSpread{1.0f};
        DynamicValue panHeight;
        std::array<DynamicValue, kZeroOneSlots> zeroOnes;
        Watched<bool> lowpassEnabled;
        DynamicValue lowpassValue{1.0f};
        float switchValue = 0.0f;
        // Not below zero, as Play() clamps it. Held here because a sound may have to wait before
        // its sequences are created.
        float startOffset = 0.0f;
    };

    struct Sends {
        Watched<float> mainVolume{1.0f};
        DynamicValue mainMultiplier{1.0f};
        Watched<AuxBuses> auxBuses{kNoAuxBuses};
        Watched<AuxVolumes> auxVolumes{kFullAuxVolumes};
        // Each slot is given its 1 by hand. A larger kMaxAuxSends needs more entries here, as
        // slots without one are default-constructed.
        std::array<DynamicValue, kMaxAuxSends> auxMultipliers{DynamicValue(1.0f), DynamicValue(1.0f),
                                                              DynamicValue(1.0f), DynamicValue(1.0f)};
    };

    ZohtStatus CorePlay();
    void DropEndedSequences();
    /// False while the sound lies suspended.
    bool UpdateSuspension(float seconds);
    void StopSequences() const;
    void SuspendSequences();
    void ResumeSequences();

    void InitializeParameters();
    void UpdateParameters(float seconds);
    void UpdateSends(float seconds);
    void HandDownParameters(Sequence& sequence) const;
    /// The first aux slot that holds this bus, or -1.
    int FindAuxSlot(int bus) const;

    SabFile::Sound _record;
    ZohtHandle _parentTrack = 0;
    // Handles rather than pointers, as a sequence can end and go while the sound still lists it;
    // Update() drops such entries.
    Core::ShortList<ZohtHandle, kMaxSequences> _sequences;
    Inherited _inherited;
    Sends _sends;
};

}  // namespace QARN::Sd::Driver
