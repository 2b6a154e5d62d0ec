#pragma once

#include "sound_driver/foundation/handle.h"

namespace QARN::Sd::Driver {

class SoundBase;

enum class ActionKind {
    // `index` is the category.
    StopCategory = 0,
    SuspendCategory = 1,
    ResumeCategory = 2,
    SetCategoryVolume = 3,
    SetCategoryPitch = 4,
    SetMasterVolume = 5,
    SetMasterPitch = 6,
    SetCategoryFixedVolume = 7,
    SetCategoryFixedPosition = 8,
    // `target` is the bank.
    StopBankSounds = 9,
    // `target` is the sound.
    PlaySound = 10,
    StopSound = 11,
    SuspendSound = 12,
    ResumeSound = 13,
    SetVolume = 14,
    SetPitch = 15,
    SetPanning = 16,
    SetZeroOne = 17,
    SetPanSmoothing = 18,
    SetVolumeSmoothing = 19,
    SetEnableLowpass = 20,
    SetLowpassValue = 21,
    SetDistance = 22,
    SetAudibleDistanceRate = 23,
    SetOuterDistanceRate = 24,
    SetSwitchValue = 25,
    SetSendVolumeTo = 26,
    SetSendVolumeMultiplier = 27,
    // `target` is a music: `index` a section, `slot` a mode or a layer, `parameter` a timing as one word, `value` and
    // `seconds` the two numbers of the call.
    PlayMusicFrom = 28,
    SetNextSection = 29,
    SetEnableGranular = 30,
    SetGranularSpeed = 31,
    SetLayerVolume = 32,
    SetMode = 33,
    BlendMode = 34,
    PlayMusicFromTiming = 35,
    JumpTo = 36,
    SetNextSectionAndTiming = 37,
    SyncTo = 38,
    StartMusic = 39,
    EndMusic = 40,
    RegisterMusicCallback = 41,
    UnregisterMusicCallback = 42,
    SetNextMusic = 43,
    // `target` is an instrument: `other` the music on whose grid it plays, `value` its semitones, `index` the sync
    // type.
    PlayInstrument = 44,
    EndInstrumentLoop = 45,
    // `index` is the bus, or the preset.
    SetEffectParameter = 46,
    ResetEffectParameters = 47,
    SetEffectPreset = 48,
    SetEffectBypass = 49,
    // The driver as a whole.
    SetExternalParameter = 50,
    CallEvent = 51,
    SuspendDriver = 52,
    ResumeDriver = 53,
};

/// One request. Each kind reads the fields that it needs.
struct ACTION {
    ActionKind kind = ActionKind::StopCategory;
    ZohtHandle target = 0;
    int index = 0;
    int slot = 0;  ///< Of a zero-one value, a volume layer or a bus effect.
    int parameter = 0;
    float value = 0.0f;  ///< Also the angle of a panning, and the start offset of a play.
    float spread = 0.0f;
    float height = 0.0f;
    float seconds = 0.0f;
    int curveIndex = kNoCurve;
    bool flag = false;
    bool secondFlag = false;
    const char* name = nullptr;  ///< From the NameBuffer.
    ZohtHandle other = 0;        ///< The next music of SetNextMusic.
    void* userData = nullptr;    ///< Of a timing callback.
};

/// Nothing that a caller asks for changes a sound on the caller's thread: it is queued here for the update pass.
class ActionManager {
public:
    static ZohtStatus Initialize(int poolSize);
    static void Release();

    /// From any thread; takes no lock but the queue's own.
    static ZohtStatus PushAction(const ACTION& action);
    /// Carries out all that is queued, and what that queues. An action whose object has gone does nothing.
    static void Update();

    /// Whatever plays under this handle, of any kind. Under the driver's lock.
    static SoundBase* GetSound(ZohtHandle handle);
};

}  // namespace QARN::Sd::Driver
