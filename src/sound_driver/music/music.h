#pragma once

#include <array>
#include <optional>
#include <span>

#include "sound_driver/mixer/voice.h"
#include "sound_driver/music/timing.h"
#include "sound_driver/sound/curved_dynamic_value.h"
#include "sound_driver/sound/sound_base.h"

namespace QARN::Sd::Driver {

/// Told what a piece of music does, on the update thread.
class MusicCallback {
public:
    virtual ~MusicCallback() = default;

    virtual void OnPlay(void* userData) = 0;
    virtual void OnRelease(void* userData) = 0;
    virtual void OnSectionChanged(int section, void* userData) = 0;
    /// `timing` is a Vesk::Timing as one word.
    virtual void OnTiming(std::uint32_t timing, void* registration) = 0;
};

}  // namespace QARN::Sd::Driver

namespace QARN::Sd::Vesk {

using Driver::Panning;

/// Where a sync point lies, as CalcSampleDelay finds it.
struct SyncPointParam {
    /// Samples from (now + lead) to the point.
    std::int32_t delay = 0;
    std::int32_t currentSample = 0;
    /// In samples of the current section, counted on past its loop end.
    std::int32_t targetSample = 0;
    /// Bar -1 while unset.
    Timing timing{-1, 0, 0};
    /// Of the custom point chosen.
    std::uint32_t pointValue = 0;
};

/// One request to move to another section.
struct TransitionParam {
    int section = -1;
    SYNC_TYPE syncType = SYNC_TYPE::None;
    /// The destination's sample at which its voices begin, and the one that sounds at the sync point.
    std::int32_t startSample = 0;
    std::int32_t entrySample = 0;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    /// Seconds after the entry sample (before it when negative) at which the fade-out begins.
    float fadeOutOffset = 0.0f;
    std::int32_t sampleRate = 0;
    bool playEffect = false;
    ENVELOPE_CURVE_TYPES curveType = ENVELOPE_CURVE_TYPES::Linear;
    bool valid = false;
    /// Zero for none.
    Timing timing;
    /// Placed anew when it is finally applied.
    bool syncTo = false;

    /// The request for a section, with the transition that the section's own record describes.
    static TransitionParam FromSection(const MabFile::Section& destination, SYNC_TYPE sync, std::int32_t sampleRate);
};

/// A mode's mix of one section, as the music blends it.
struct ModeParams {
    std::array<float, 8> layerVolumes{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float volume = 1.0f;
    float pitch = 1.0f;
    float lowpass = 1.0f;
    float granularSpeed = 1.0f;
    bool lowpassOn = false;
    bool granularOn = false;

    static ModeParams Read(const MabFile::Music& music, int mode, int section);
    /// Each number moved `amount` of the way to `b`'s; each switch on while either is on and the mix says so.
    static ModeParams Blend(const ModeParams& a, const ModeParams& b, float amount);
};

/// One registration for notices at the points of a grid.
struct TimingCallback {
    SYNC_TYPE syncType = SYNC_TYPE::None;
    /// 0 follows Just, 1 Near.
    int kind = 0;
    void* userData = nullptr;
};

/// One playing piece of interactive music: sections of up to eight layers, each layer a voice, moved from section to
/// section and from mode to mode at musical places. Its work is spread over a source file each: life cycle, position,
/// parameters, transitions and modes. Under the driver's lock, on the update thread.
class Music final : public Driver::SoundBase, public ZohtObject<MemoryCategory::Music, 8> {
public:
    static constexpr int kMaxLayers = 8;
    static constexpr int kMaxTimingCallbacks = 8;
    /// A music's own status beside those of the driver.
    static constexpr ZohtStatus kNoSyncPoint = static_cast<ZohtStatus>(0x84000000);
    static constexpr ZohtStatus kRecordTooOld = static_cast<ZohtStatus>(0x85000000);

    enum class TRANSITION_STATE {
        None = 0,
        Started = 1,
        Idle = 2,
        CleaningUp = 3,
        Loading = 4,
        Scheduled = 5,
        Running = 6,
        Swapped = 7,
        WaitingForNextMusic = 8,
        HandingOver = 9,
    };

    enum class MODE_STATE {
        NotPlaying = 0,
        Stable = 1,
        SwitchScheduled = 2,
        Blending = 3,
        ExactSwitch = 4,
        Mixed = 5,
        WaitingForStream = 6,
        WaitingForEffect = 7,
    };

    struct INIT_PARAM {
        ZohtHandle bank = 0;
        MabFile::Music record;
        Driver::MusicCallback* callback = nullptr;
        int musicIndex = 0;
        void* userData = nullptr;
        SOUNDPORTTYPES port = SOUNDPORTTYPES::Default;
    };

    explicit Music(ZohtHandle handle);

    // Life cycle ---------------------------------------------------------------------------------------------------
    /// kRecordTooOld for a record that the music cannot play.
    ZohtStatus Initialize(const INIT_PARAM& param);
    ZohtStatus CheckVersion() const;
    void Finalize();
    void Update(float seconds);

    ZohtStatus PlayFrom(int section, int mode, float fadeInSeconds, double seekSeconds);
    ZohtStatus PlayFrom(Timing timing, float fadeInSeconds, int section, int mode);
    ZohtStatus Start(int startMethod);
    ZohtStatus End(int endMethod);
    void Stop(float fadeSeconds, int curveIndex) override;
    void Cut() override;
    void Suspend(float fadeSeconds, int curveIndex) override;
    void Resume(float fadeSeconds, int curveIndex) override;

    bool HasRecord() const override { return static_cast<bool>(_record); }
    const SabFile::ISound& GetSoundInterface() const override { return _record; }
    bool CanPlay() const override;
    const MabFile::Music& Record() const { return _record; }
    int GetMusicIndex() const { return _musicIndex; }
    int GetSampleRate() const { return _sampleRate; }
    /// Current layers first, then the other section's, then the two effect voices.
    Driver::Voice* GetVoiceAt(int index) const;
    bool IsPlayingSomeVoice() const;

    // Position -----------------------------------------------------------------------------------------------------
    ZohtStatus GetCurrentSample(std::int32_t& sample, const MabFile::Section& section,
                                const std::array<ZohtHandle, kMaxLayers>& voices) const;
    ZohtStatus GetTransitionCurrentSample(std::int32_t& sample) const;
    float GetPlaySec() const;
    float GetTransitionPlaySec() const;
    float GetMusicalTime() const;
    ZohtStatus GetMeterInfo(MeterInfo& info, int section, int meterIndex) const;
    std::int32_t GetSampleFromTiming(int section, Timing timing, MeterInfo& info) const;
    ZohtStatus CalcSampleDelay(SyncPointParam& point, SYNC_TYPE sync, std::int32_t lead) const;
    int RegisterCallback(SYNC_TYPE sync, void* userData);
    ZohtStatus UnregisterCallback(int registration);
    /// The play position as the voices give it now, rather than as the last update read it.
    ZohtStatus ReadLivePosition(std::int32_t& sample) const {
        return GetCurrentSample(sample, CurrentSection(), _voices.current);
    }
    Timing GetJust() const { return _grid.just; }
    Timing GetNear() const { return _grid.near; }
    const MeterInfo& CurrentMeter() const { return _grid.meter; }

    // Parameters ---------------------------------------------------------------------------------------------------
    void SetCategoryVolume(float volume) override;
    void SetCategoryPitch(float pitch) override;
    void SetMacroVolume(float volume, float seconds) override;
    ZohtStatus SetVolume(float volume, float seconds, int curveIndex) override;
    ZohtStatus SetPitch(float pitch, float seconds) override;
    ZohtStatus SetLayerVolume(int layer, float volume, float seconds);
    void SetPanning(const Panning& panning, float seconds) override;
    void SetPanSmoothing(bool smooth) override { _panSmoothing = smooth; }
    void SetVolumeSmoothing(bool smooth) override { _volumeSmoothing = smooth; }
    void SetEnableLowpass(bool enable) override;
    ZohtStatus SetLowpassValue(float value, float seconds) override;
    void SetEnableGranular(bool enable);
    void SetGranularSpeed(float speed, float seconds);
    ZohtStatus SetZeroOne(int slot, float value, float seconds) override;
    ZohtStatus SetSendVolumeTo(int /*bus*/, float /*volume*/, bool /*add*/) override { return ZOHT_REFUSED; }
    ZohtStatus SetSendVolumeMultiplier(int /*bus*/, float /*value*/, float /*seconds*/) override {
        return ZOHT_REFUSED;
    }
    ZohtStatus CoreReverbEnd(int bus, float sendFadeSeconds, float stopFadeSeconds);

    float GetVolume() const override;
    float GetLayerVolume(int layer) const;
    float GetPitch() const override;
    Panning GetPanning() const override;
    float GetZeroOne(int slot) const override;
    bool GetEnableLowpass() const override;
    float GetLowpassValue() const override;
    /// What a zero-one curve of the music reads under this name: one of its own two slots, or the driver's parameter.
    /// -1 for a name that neither holds; `value` is then 0.
    ZohtStatus GetExternalParameter(float& value, std::string_view name) const;

    // Transitions --------------------------------------------------------------------------------------------------
    ZohtStatus SetNextSection(int section);
    ZohtStatus SetNextSectionAndTiming(int section, Timing timing, float offsetSeconds, float fadeSeconds,
                                       bool playEffect);
    ZohtStatus JumpTo(int section, Timing timing);
    ZohtStatus SyncTo(int section, float fadeSeconds);
    ZohtStatus SetNextMusic(ZohtHandle music, int section, int mode);
    /// -1 when the music has no section of that name.
    int GetSectionIndex(std::string_view name) const;
    TRANSITION_STATE GetTransitionState() const { return _transition.state; }
    int GetCurrentSection() const { return _sections.current; }
    int GetNextSection() const { return _sections.next; }

    // Modes --------------------------------------------------------------------------------------------------------
    ZohtStatus SetMode(int mode);
    ZohtStatus BlendMode(int mode, float amount, float seconds);
    int GetModeIndex(std::string_view name) const;
    MODE_STATE GetModeState() const { return _modes.state; }
    /// The mode in force, or the one being left.
    int GetModeA() const { return _modes.a; }
    int GetModeB() const { return _modes.b; }

private:
    using VoiceSet = std::array<ZohtHandle, kMaxLayers>;

    enum class PlayFromKind { Seconds = 0, Timing = 1 };

    struct StartRequest {
        PlayFromKind kind = PlayFromKind::Seconds;
        double seekSeconds = 0.0;
        Timing seekTiming;
        float timingFadeIn = 0.0f;
        int pendingStartMethod = -1;
    };

    struct Sections {
        int current = 0;
        int next = -1;
        int previous = 0;
        int loading = -1;
        /// The bank's material of the effect whose stream loads with the loading section; -1 for none.
        int loadingEffect = -1;
        int loopCount = 0;
        /// Play position in the current section, and its value of the previous update.
        std::int32_t position = 0;
        bool hasPosition = false;
        /// In the other section, during a transition.
        std::int32_t transitionPosition = 0;
    };

    struct Voices {
        VoiceSet current{};
        int currentCount = 0;
        VoiceSet other{};
        int otherCount = 0;
        ZohtHandle effect = 0;
        std::optional<MAB_INSTRUMENT_MATERIAL_HEADER> effectMaterial;
        int effectMaterialSlot = -1;  ///< Which of the instrument's materials it is: the one drawn for the lead.
        ZohtHandle modeEffect = 0;
        std::optional<MAB_INSTRUMENT_MATERIAL_HEADER> modeEffectMaterial;
    };

    struct Grid {
        MeterInfo meter;
        int meterIndex = -1;
        Timing just{-1, 0, 0};
        Timing near{-1, 0, 0};
        Timing previousJust{-1, 0, 0};
        Timing previousNear{-1, 0, 0};
        std::int32_t samplesIntoUnit = 0;
    };

    struct Faders {
        Driver::CurvedDynamicValue volume{1.0f};
        Driver::CurvedDynamicValue playFade{0.0f};
        Driver::CurvedDynamicValue suspendFade{1.0f};
        Driver::CurvedDynamicValue macroVolume{1.0f};
        Driver::CurvedDynamicValue fadeIn{1.0f};
        Driver::CurvedDynamicValue fadeOut{1.0f};
        Driver::CurvedDynamicValue automation{1.0f};
        Driver::CurvedDynamicValue otherAutomation{1.0f};
        int automationIndex = -1;
        int otherAutomationIndex = -1;
        DynamicValue pitch{1.0f};
        DynamicValue granularSpeed{1.0f};
        DynamicValue lowpassValue{1.0f};
        std::array<DynamicValue, kMaxLayers> layerVolumes{DynamicValue(1.0f), DynamicValue(1.0f), DynamicValue(1.0f),
                                                          DynamicValue(1.0f), DynamicValue(1.0f), DynamicValue(1.0f),
                                                          DynamicValue(1.0f), DynamicValue(1.0f)};
        DynamicValue panAngle{0.0f};
        DynamicValue panSpread{1.0f};
        DynamicValue panHeight{0.0f};
        DynamicValue blend{0.0f};
        DynamicValue reverbSend{0.0f};
        std::array<DynamicValue, kZeroOneSlots> zeroOnes;
    };

    struct Factors {
        float categoryVolume = 1.0f;
        float modeVolume = 1.0f;
        float zeroOneVolume = 1.0f;
        std::array<float, kMaxLayers> staticLayerVolumes{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        float categoryPitch = 1.0f;
        float modePitch = 1.0f;
        float modeGranularSpeed = 1.0f;
        float zeroOnePitch = 1.0f;
        float modeLowpass = 1.0f;
        float zeroOneLowpass = 1.0f;
        bool lowpassOn = false;
        bool modeLowpassOn = false;
        bool granularOn = false;
        bool modeGranularOn = false;
    };

    struct Dirty {
        bool volume = false;
        bool pitch = false;
        bool lowpassValue = false;
        bool lowpassSwitch = false;
        bool granularSwitch = false;
    };

    struct Transition {
        TransitionParam pending;
        TransitionParam active;
        TRANSITION_STATE state = TRANSITION_STATE::None;
        /// Of the current section, counted on past its loop end; -1 when none is scheduled.
        std::int32_t sample = -1;
        Timing timing;
        ZohtHandle nextMusic = 0;
    };

    struct Modes {
        int a = 0;
        int b = 0;
        float blendAmount = 0.0f;
        MODE_STATE state = MODE_STATE::NotPlaying;
        /// Of the current section; -1 for none.
        std::int32_t switchSample = -1;
        ModeParams currentA;
        ModeParams currentB;
        ModeParams otherA;
        ModeParams otherB;
    };

    struct ReverbEnd {
        int bus = 0;
        std::int32_t startSample = 0;
        float sendFade = 0.0f;
        float stopFade = 0.0f;
        Timing timing;
        bool active = false;
    };

    /// A transition's go-ahead, as CheckTransitionState gives it.
    enum class Admission { Go, Stored, Refused };

    // Life cycle
    /// For a streaming bank: reads the record once the head is in, and loads the current section's layers.
    ZohtStatus TryLoad();
    Driver::StreamingBank* StreamingParent() const;
    /// Whether `other` lies on the streaming bank this music holds: that one cannot play until this one is gone.
    bool HoldsStreamingBankOf(const Music& other) const;
    /// Whether a stream holds every layer of the section with a full ring; always for a bank in memory.
    bool AreStreamsFilled(const MabFile::Section& section) const;
    /// Gives each layer of the section whose material no stream holds an unused stream, from `seconds` in.
    ZohtStatus CoreLoadAudioStreams(const MabFile::Section& section, double seconds);
    /// Whether a stream holds the bank's material with a full ring; always for a bank in memory.
    bool IsMaterialStreamFilled(int materialIndex) const;
    /// Starts loading the material from its start unless a stream holds it; false when no stream is free.
    bool LoadMaterialStream(int materialIndex);
    /// Whether the section's layers and, when the request plays one, its transition effect are all streamed in.
    bool AreTransitionStreamsFilled(const MabFile::Section& section) const;
    /// Lets go of the stream loading the mode-transition effect that a switch was waiting for.
    void UnloadModeEffectStream();
    void UnloadLoadingStreams(const MabFile::Section& section);
    /// Keeps the request until a stream holds each layer of its section, and starts loading them.
    ZohtStatus WaitForStreams(const TransitionParam& request, int requested);
    /// Lets the bank go to another sound, with its materials unloaded.
    void ReleaseStreams();
    ZohtStatus CorePlay(float extraDelaySeconds);
    ZohtStatus CoreCreateVoice(const MabFile::Section& section, VoiceSet& handles, double seconds);
    ZohtStatus CorePlayVoice(const MabFile::Section& section, VoiceSet& handles, double startSeconds,
                             double delaySeconds);
    void CoreStop(float fadeSeconds, ENVELOPE_CURVE_TYPES curve);
    void StopAllVoices();
    void StopVoices(VoiceSet& handles, int count);
    void SuspendVoices();
    void ResumeVoices();
    bool UpdateSuspension(float seconds);
    void UpdateNonLoopVoiceReplay();
    void StartGrid(std::int32_t startSample);
    MabFile::Section CurrentSection() const { return _record.GetSection(_sections.current); }
    double StartSecondsOfRequest() const;

    // Position
    void UpdateTiming();
    void OnLooped();
    /// Folds a sample counted on past the loop end back into the loop.
    std::int32_t FoldIntoLoop(std::int32_t sample, const MabFile::Section& section) const;
    /// How far `at` lies before the section's end, once round its loop if it is past it; false when it neither ends
    /// ahead nor loops.
    bool SectionEndPoint(const MabFile::Section& section, std::int64_t at, std::int32_t& delay, Timing& timing) const;
    /// The grid timing at `at`, folded into the loop; the end's for a section that does not loop, none before the grid.
    Timing UngriddedTiming(const MabFile::Section& section, std::int32_t at) const;
    void UpdateTimingCallback();
    bool IsOnGrid(const TimingCallback& callback, Timing timing) const;
    bool LoadMeter(int index);
    void PlaceGrid(std::int32_t position);

    // Parameters
    void UpdateParameters(float seconds);
    void UpdateZeroOnes();
    void UpdateVolume();
    void UpdatePitch();
    void UpdateEnableLowpass();
    void UpdateLowpassValue();
    void UpdatePannings();
    void UpdateEnableGranular();
    void UpdateGranularParams();
    void UpdateReverbSend();
    void PushAllParameters();
    void UpdateAutomation();
    void UpdateReverbEnd();
    /// Sets the automation fader for a start at `sample`, as if it had run from the section's start.
    void StartAutomation(Driver::CurvedDynamicValue& fader, int& index, const MabFile::Section& section,
                         std::int32_t sample);
    static int GetVolumeAutomationIndex(std::int32_t sample, const MabFile::Section& section);
    float OtherLayerMix(int layer) const;

    // Transitions
    ZohtStatus CoreSetNextSection(TransitionParam request);
    /// Whether the effect material drawn for the move at hand is one of this instrument's, in its own slot.
    bool RemembersEffectOf(const MabFile::Instrument& record) const;
    void ForgetEffectMaterial();
    Admission CheckTransitionState(const TransitionParam& request, ZohtStatus& result);
    ZohtStatus CheckTransitionTime(TransitionParam& request, SyncPointParam& point, float& delaySeconds);
    void OnEnterTransitionState(TRANSITION_STATE state);
    void UpdateTransition();
    void OnSectionChanged();
    void MakeUpRunOn(std::span<const ZohtHandle> handles, std::int32_t readAt);
    ZohtStatus PlayTransitionEffect(int instrument, float secondsToSync, ZohtHandle& voice, int materialIndex);
    float GetTransitionEffectSyncSec(int instrument, int materialIndex) const;
    void UpdateRemainingLoopCount();
    ZohtStatus CoreSetNextMusic(Music& next);
    /// Lets go of the next music; one waited for gives way to this music's own sections.
    void ForgetNextMusic();
    void CancelScheduledTransition();
    void StartFadeOutWhenDue(std::int32_t position);
    std::optional<TransitionParam> SyncToRequest(int section, float fadeSeconds) const;
    bool LayerVoicesRemain(const VoiceSet& handles) const;

    // Modes
    void ReadModeSets(int section, ModeParams& a, ModeParams& b) const;
    void OnStartModeBlend(float factor);
    void UpdateModeState();
    void UpdateModeParams();
    ZohtStatus SetSampleCallback(std::int32_t sample, const MabFile::Section& section, const VoiceSet& voices);
    void OnQuantizeSampleCallback();
    /// Delivers a switch that a layer voice has reached.
    void TakeSampleCallbacks();
    void MoveModeSwitchIntoSection(std::int32_t oldTransitionSample, std::int32_t entrySample);

    MabFile::Music _record;
    int _musicIndex = 0;
    int _sampleRate = 0;
    Driver::MusicCallback* _callback = nullptr;
    StartRequest _start;
    Sections _sections;
    Voices _voices;
    Grid _grid;
    Faders _faders;
    Factors _factors;
    Dirty _dirty;
    Transition _transition;
    Modes _modes;
    ReverbEnd _reverbEnd;
    std::array<std::optional<TimingCallback>, kMaxTimingCallbacks> _timingCallbacks;
};

}  // namespace QARN::Sd::Vesk
