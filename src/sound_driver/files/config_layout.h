#pragma once

#include "sound_driver/files/common_layout.h"
#include "sound_driver/foundation/dynamic_value.h"

// The layout of the driver's configuration file.

namespace QARN::Sd {

inline constexpr Tag kConfigSignature = MakeTag("scnf");
inline constexpr Tag kCategoryChunkTag = MakeTag("ctgr");
inline constexpr Tag kCategoryLayerChunkTag = MakeTag("ctgl");
inline constexpr Tag kBusChunkTag = MakeTag("bus ");
inline constexpr Tag kMacroChunkTag = MakeTag("mcr ");
inline constexpr Tag kEventChunkTag = MakeTag("evt ");
inline constexpr Tag kEffectPresetPackChunkTag = MakeTag("epsp");
inline constexpr Tag kEffectPresetChunkTag = MakeTag("eps ");
inline constexpr Tag kCurveChunkTag = MakeTag("curv");
inline constexpr Tag kExternalParameterChunkTag = MakeTag("expr");
inline constexpr Tag kHcaMixerChunkTag = MakeTag("hcam");

struct CONFIGFILEHEADER {
    Tag signature = kConfigSignature;
    std::uint16_t reserved4 = 0;
    std::uint16_t chunkTableOffset = 16;
    std::uint8_t chunkCount = 0;
    std::array<std::uint8_t, 3> reserved9{};
    std::uint32_t fileSize = 0;
};
static_assert(sizeof(CONFIGFILEHEADER) == 16);

struct CONFIGCATEGORY {
    std::uint8_t version = 2;
    std::uint8_t id = 0;
    std::uint16_t nameOffset = 0;
    /// 0: the category is not used. Negative: it shares the limit of the category with that number, negated.
    std::int16_t maxSounds = 0;
};

struct CONFIGBUS {
    static constexpr std::uint8_t kMaster = 0;

    std::uint8_t version = 2;
    std::uint8_t busIndex = kMaster;
    std::uint16_t headerSize = 32;
    std::int8_t outputBus = -1;  ///< Negative: none.
    std::uint8_t effectCount = 0;
    std::array<std::uint8_t, 4> auxSendBus{};
    std::uint8_t auxSendCount = 0;
    std::uint8_t nameLength = 0;
    float outputVolume = 1.0f;
    std::array<float, 4> auxSendVolume{};
};
static_assert(sizeof(CONFIGBUS) == 32);

struct CONFIGBUSEFFECTHEADER {
    std::uint8_t version = 0;
    EFFECT_TYPES effectType = EFFECT_TYPES::EmptyEffect;
};

// Macros ----------------------------------------------------------------------------------------------------------

struct CONFIGMACROHEADER {
    std::uint16_t reserved = 0;
    std::uint16_t commandOffset = 0;
};

enum class MacroCode : std::uint8_t {
    End = 1,
    ResetFilter = 16,
    FilterByCategory = 17,
    FilterById = 18,
    FilterByPriority = 19,
    FilterByMacro = 20,
    FilterByBank = 21,
    FilterByElapsedTime = 22,
    FilterByVolume = 23,
    FilterByPanRange = 24,
    StopFiltered = 160,
    CancelSelf = 161,
    CategoryMacroVolume = 162,
    FilteredMacroVolume = 163,
    OwnMacroVolume = 164,
    StartDelay = 165,
    SwitchValue = 166,
    CategoryMacroPitch = 167,
    SuspendCategory = 168,
    ResumeCategory = 169,
    SuspendFiltered = 170,
    ResumeFiltered = 171,
};

enum class Comparison : std::uint8_t { Equal = 0, NotEqual = 1, Greater = 2, AtLeast = 3, Less = 4, AtMost = 5 };

/// The `target` of StopFiltered.
enum class MacroVictim : std::uint8_t { All = 0, First = 1, Quietest = 2, Farthest = 3 };

struct CONFIGMACROCOMMAND {
    // The `mode` of a filter command. For an action it is the count that the filter's size is compared with.
    static constexpr std::uint8_t kAbsolute = 0;
    static constexpr std::uint8_t kRelative = 1;

    std::uint8_t addOffset = 0;
    std::uint8_t sizeA = 4;
    MacroCode command = MacroCode::End;
    std::uint8_t sizeB = 12;
    Comparison op = Comparison::AtLeast;
    std::uint8_t mode = 0;
    std::uint8_t target = 0;
    std::uint8_t reserved = 0;
    float value = 0.0f;  ///< The filters on whole numbers keep an integer in these bits.
    float value2 = 0.0f;
};
static_assert(sizeof(CONFIGMACROCOMMAND) == 16);

// Events ----------------------------------------------------------------------------------------------------------

/// The commands follow the padded name.
struct CONFIG_EVENT_HEADER {
    std::uint16_t reserved0 = 0;
    std::uint16_t nameOffset = 0;
    std::uint8_t nameLength = 0;
    std::array<std::uint8_t, 3> reserved5{};
    std::uint32_t commandsSize = 0;
};

enum class EventCode : std::uint16_t {
    End = 1,
    Wait = 2,
    PlaySound = 3,
    StopSound = 4,
    SuspendSound = 5,
    ResumeSound = 6,
    SetExternalParameter = 7,
    NextMusicSection = 0x100,
    MusicMode = 0x101,
    StartMusic = 0x102,
    EndMusic = 0x103,
    CategoryVolume = 0x200,
    CategoryPitch = 0x201,
    SuspendCategory = 0x202,
    ResumeCategory = 0x203,
    StopCategory = 0x204,
    CategoryFixedVolume = 0x205,
    CategoryFixedPosition = 0x206,
    EffectPreset = 0x300,
    EffectParameter = 0x301,
};

/// The next command lies `headerSize + bodySize` further on. The default sizes suit every command.
struct CONFIG_EVENT_COMMAND {
    /// The name of SetExternalParameter lies this many header sizes into the command.
    static constexpr std::size_t kHeaderSizesBeforeName = 6;

    std::uint8_t flag = 0;
    std::uint8_t headerSize = 4;
    EventCode code = EventCode::End;
    std::uint16_t bodySize = 20;
    std::uint16_t subject = 0;  ///< The category, preset or bus of the last four codes.
};

// What follows CONFIG_EVENT_COMMAND, by code.
struct EventWaitArguments {
    std::uint32_t milliseconds = 0;
};
struct EventSoundArguments {
    std::uint32_t soundId = 0;
    float fadeSeconds = 0.0f;
    float startSeconds = 0.0f;
};
/// Of the music codes: the section, the mode, or the start or end method.
struct EventMusicArguments {
    std::uint32_t soundId = 0;
    std::uint16_t value = 0;
    std::uint16_t reserved = 0;
};
struct EventParameterArguments {
    float value = 0.0f;
    std::uint16_t nameLength = 0;
    std::uint16_t reserved = 0;
};
struct EventCategoryValueArguments {
    float value = 0.0f;
    float seconds = 0.0f;
    std::uint16_t category = 0;
    std::uint16_t layer = 0;  ///< Of the volume; read only when the command's flag is set.
};
struct EventFadeArguments {
    float fadeSeconds = 0.0f;
    std::uint16_t category = 0;
    std::uint16_t reserved = 0;
};
struct EventFlagArguments {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};
struct EventEffectArguments {
    std::uint8_t slot = 0;
    std::uint8_t reserved = 0;
    std::uint16_t parameter = 0;
    float value = 0.0f;
    float seconds = 0.0f;
};

// Effect presets --------------------------------------------------------------------------------------------------

struct CONFIGEFFECTPRESETPACKHEADER {
    std::uint8_t version = 3;
    std::uint8_t nameLength = 0;
    std::uint16_t headerSize = 0;
    std::uint16_t elementCount = 0;
    std::uint16_t busElementCount = 0;
    std::uint16_t busElementOffset = 0;
};

struct CONFIGEFFECTPRESETPACKELEMENT {
    static constexpr std::int8_t kUnchanged = -2;
    static constexpr std::int8_t kBypass = -1;

    std::uint16_t reserved0 = 0;
    std::uint8_t busIndex = 0;
    std::uint8_t effectSlot = 0;
    std::int8_t presetIndex = kUnchanged;
    std::array<std::uint8_t, 11> reserved5{};
};
static_assert(sizeof(CONFIGEFFECTPRESETPACKELEMENT) == 16);

struct CONFIGEFFECTPRESETPACKBUSELEMENT {
    std::uint16_t reserved0 = 0;
    std::uint8_t busIndex = 0;
    std::uint8_t sendSlot = 0;
    float volume = 1.0f;
    std::array<std::uint8_t, 8> reserved8{};
};
static_assert(sizeof(CONFIGEFFECTPRESETPACKBUSELEMENT) == 16);

/// The table holds the offset of one block for each effect type.
struct CONFIGEFFECTPRESETCHUNKHEADER {
    std::uint16_t reserved = 0;
    std::uint16_t tableOffset = 0;
};

struct CONFIGEFFECTPRESETBLOCK {
    std::uint8_t version = 2;
    std::uint8_t reserved1 = 0;
    std::uint16_t dataOffset = 0;
    std::uint8_t shortPresetCount = 0;  ///< Before version 2.
    std::uint8_t paramFormat = 0;
    std::uint16_t reserved6 = 0;
    std::uint16_t presetCount = 0;
};

/// The bytes of one preset, by effect type.
inline constexpr std::array<std::size_t, kEffectTypeCount> kPresetSizes = {0, 128, 32, 16, 16, 16, 0, 16, 0, 16, 32, 0};

// The rest --------------------------------------------------------------------------------------------------------

struct CONFIGCURVEHEADER {
    /// The curve gives a level on a scale of 96 dB.
    static constexpr std::uint8_t kDecibelScale = 1;

    std::uint16_t reserved0 = 0;
    std::uint16_t pointOffset = 0;
    std::uint16_t pointCount = 0;
    std::uint8_t scale = 0;
    std::uint8_t reserved7 = 0;
};

struct CONFIGCURVEPOINT {
    std::uint16_t reserved0 = 0;
    ENVELOPE_CURVE_TYPES shape = ENVELOPE_CURVE_TYPES::Linear;
    std::uint8_t reserved3 = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t reserved12 = 0;
};
static_assert(sizeof(CONFIGCURVEPOINT) == 16);

struct CONFIGEXTERNALPARAMETER {
    std::uint8_t version = 1;
    std::uint8_t reserved1 = 0;
    std::uint16_t nameOffset = 0;
    std::uint8_t kind = 0;
    std::array<std::uint8_t, 11> reserved5{};
    float riseRate = 0.0f;
    float fallRate = 0.0f;
};
static_assert(offsetof(CONFIGEXTERNALPARAMETER, riseRate) == 16);

struct CONFIGHCAMXSETTINGS {
    std::uint8_t version = 0;
    std::uint8_t maxVoices = 0;
    std::uint16_t reserved2 = 0;
    std::uint32_t sampleRate = 0;
    std::uint8_t enabled = 0;
    std::array<std::uint8_t, 3> reserved9{};
};

}  // namespace QARN::Sd
