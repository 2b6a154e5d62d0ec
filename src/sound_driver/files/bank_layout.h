#pragma once

#include "sound_driver/files/common_layout.h"
#include "sound_driver/foundation/dynamic_value.h"

// The layout of a sound bank. A music bank shares the file header, the chunk table and the materials.

namespace QARN::Sd {

inline constexpr Tag kSoundBankSignature = MakeTag("sabf");
inline constexpr Tag kSoundChunkTag = MakeTag("snd ");
inline constexpr Tag kSequenceChunkTag = MakeTag("seq ");
inline constexpr Tag kTrackChunkTag = MakeTag("trk ");
inline constexpr Tag kMaterialChunkTag = MakeTag("mtrl");

struct SABFILEHEADER {
    /// The bank holds one sound, so that several banks can share a number.
    static constexpr std::uint8_t kSingleSound = 1;

    Tag signature = kSoundBankSignature;
    std::uint8_t version = 2;
    std::uint8_t flags = 0;
    std::uint16_t headerSize = 16;  ///< From version 2 the name lies here, before the chunk table.
    std::uint8_t chunkCount = 0;
    std::uint8_t nameLength = 0;
    std::uint16_t bankNumber = 0;
    std::uint32_t reserved = 0;
};
static_assert(sizeof(SABFILEHEADER) == 16);

// Sounds ----------------------------------------------------------------------------------------------------------

/// How a sound chooses among its sequences.
enum class SoundType : std::uint8_t { None = 0, Simple = 1, Random = 2, Order = 3, Cycle = 4, Switch = 5 };

struct SABSOUNDHEADER {
    // soundFlags
    static constexpr std::uint8_t kFixedPanning = 1 << 0;
    static constexpr std::uint8_t kFixedVolume = 1 << 1;
    /// All three fixed properties, and the sound goes to the centre speaker alone.
    static constexpr std::uint8_t kCentreOnly = 1 << 3;
    static constexpr std::uint8_t kThirdFixed = 1 << 4;
    static constexpr std::uint8_t kMayRepeat = 1 << 5;
    static constexpr std::uint8_t kStopReleasesLoops = 1 << 7;
    // soundFlags2
    static constexpr std::uint8_t kOwnStopFade = 1 << 0;
    static constexpr std::uint8_t kSuspendTimer = 1 << 2;

    static constexpr std::uint8_t kNoLastIndex = 255;
    static constexpr std::int8_t kNoBus = -2;
    /// The `panParam` of a sound whose channels draw together with distance.
    static constexpr std::uint8_t kNarrowWithDistance = 1;

    std::uint8_t version = 17;
    std::uint8_t lastIndex = kNoLastIndex;  ///< The driver keeps the last choice of a variant here.
    std::uint16_t headerSize = 0;
    SoundType soundType = SoundType::Simple;
    std::uint8_t sequenceCount = 0;
    std::uint8_t category = 0;
    std::uint8_t priority = 0;
    std::uint16_t number = 0;
    std::uint8_t playMacro = 0;
    std::uint8_t stopMacro = 0;
    float volume = 1.0f;
    std::int32_t cycleIntervalMin = 0;  ///< Milliseconds.
    std::int32_t cycleIntervalMax = 0;
    std::uint8_t cycleParam = 0;  ///< How many groups of a cycle sound may play at once.
    std::uint8_t soundFlags = 0;
    std::uint16_t sequenceInfoOffset = 0;
    float param1C = 0.0f;  ///< This and the other `param` fields are for positional sound.
    std::uint8_t outputBus = 0;
    std::uint8_t param21 = 0;
    std::uint8_t param22 = 0;
    std::uint8_t nameLength = 0;
    float playLength = 0.0f;  ///< Seconds.
    float param28 = 0.0f;
    float param2C = 0.0f;
    std::array<std::int8_t, 4> auxSendBus{kNoBus, kNoBus, kNoBus, kNoBus};
    std::array<float, 4> auxSendVolume{};
    std::int8_t auxSendCount = 0;
    std::uint8_t effectCount = 0;
    std::uint16_t effectTableOffset = 0;
    float param48 = 0.0f;
    std::uint16_t zeroOneParamOffset = 0;
    std::uint8_t zeroOneParamCount = 0;
    std::uint8_t timing3Macro = 0;
    std::uint8_t panParam = 0;
    std::uint8_t soundFlags2 = 0;
    std::uint16_t reserved82 = 0;
    float param54 = 0.0f;
    float stopFadeTime = 0.0f;
};
static_assert(offsetof(SABSOUNDHEADER, playLength) == 36 && offsetof(SABSOUNDHEADER, auxSendCount) == 68);
static_assert(offsetof(SABSOUNDHEADER, stopFadeTime) == 88);

struct SABSOUNDSEQUENCEINFO {
    std::uint32_t reserved0 = 0;
    std::uint16_t sequenceIndex = 0;
    std::array<std::uint8_t, 10> reserved6{};
};
static_assert(sizeof(SABSOUNDSEQUENCEINFO) == 16);

struct SABSOUNDEFFECTHEADER {
    std::uint8_t version = 0;
    EFFECT_TYPES effectType = EFFECT_TYPES::EmptyEffect;
    std::uint16_t paramOffset = 0;
};

struct SABSOUNDEFFECTFLANGERPARAM {
    std::uint32_t reserved = 0;
    std::array<float, 5> values{};  ///< The flanger's parameters, in their order.
};

/// Follows a switch sound's name, and names the parameter that drives the switch.
struct SABSOUNDSWITCHPARAM {
    std::uint8_t version = 1;
    std::uint8_t reserved = 0;
    std::uint16_t nameOffset = 16;
};

struct SABSOUNDZEROONEPARAM {
    std::uint8_t version = 0;
    std::uint8_t kind = 0;
    std::array<std::uint8_t, 14> reserved2{};
    float riseRate = 0.0f;
    float fallRate = 0.0f;
    std::array<std::uint8_t, 8> reserved24{};
};
static_assert(sizeof(SABSOUNDZEROONEPARAM) == 32);

// Sequences -------------------------------------------------------------------------------------------------------

/// What a zero-one curve drives.
enum class ZeroOneTarget : std::uint8_t {
    Volume = 1,
    Pitch = 2,
    EffectParameter = 3,
    Lowpass = 5,
    AuxSendDecibels = 6
};

struct SABZEROONEHEADER {
    std::uint8_t version = 4;
    std::uint8_t nameLength = 0;   ///< In versions 0 and 1, the slot of the input instead.
    std::uint16_t nameOffset = 0;  ///< Before version 4, the offset of the points.
    std::uint16_t pointCount = 0;
    ZeroOneTarget target = ZeroOneTarget::Volume;
    std::uint8_t effectSlot = 0;
    float inputMin = 0.0f;
    float inputMax = 1.0f;
    std::uint16_t parameterId = 0;
    std::uint16_t reserved = 0;
};

struct SABZEROONEPOINT {
    float x = 0.0f;
    float y = 0.0f;
    ENVELOPE_CURVE_TYPES shape = ENVELOPE_CURVE_TYPES::Linear;
    std::array<std::uint8_t, 7> reserved{};
};
static_assert(sizeof(SABZEROONEPOINT) == 16);

/// From version 3. SabFile::Sequence knows where older records keep these.
struct SABSEQUENCEHEADER {
    static constexpr std::size_t kParameterOffset = 16;

    std::uint8_t version = 3;
    std::uint8_t reserved1 = 0;
    std::uint16_t zeroOneTableOffset = 0;
    std::uint16_t reserved4 = 0;
    std::uint16_t commandOffset = 0;
    std::uint8_t zeroOneCount = 0;
    std::uint8_t reserved9 = 0;
};

/// A sequence's parameters in a random, cycle or order sound.
struct SABSEQUENCEGROUPPARAM {
    std::uint8_t weight = 0;  ///< In an order sound: whether the group always plays.
    std::uint8_t group = 0;
};

struct SABSEQUENCESWITCHPARAM {
    float low = 0.0f;
    float high = 0.0f;
};

/// Begins every command of a sequence or a track. The next command lies `length + trailingLength` further on.
template <class Opcode>
struct COMMANDHEADER {
    std::uint8_t version = 1;
    std::uint8_t length = 4;
    Opcode opcode{};
    std::uint8_t trailingLength = 0;
};

enum class SequenceOpcode : std::uint8_t {
    End = 1,
    KeyOn = 2,
    Wait = 3,
    KeyOff = 4,
    RandomWait = 5,
    LoopStart = 6,
    LoopEnd = 7,
    WaitParameter = 8,
};
using SABSEQUENCECOMMAND = COMMANDHEADER<SequenceOpcode>;

struct SABSEQUENCEKEYONCOMMAND {
    SABSEQUENCECOMMAND header{.length = 16, .opcode = SequenceOpcode::KeyOn};
    std::uint32_t trackIndex = 0;
    std::uint8_t hold = 0;
    std::array<std::uint8_t, 3> reserved{};
    float timeLimit = 0.0f;
};

/// Wait reads only the first time; RandomWait draws between the two.
struct SABSEQUENCEWAITCOMMAND {
    SABSEQUENCECOMMAND header{.length = 12, .opcode = SequenceOpcode::Wait};
    std::uint32_t milliseconds = 0;
    std::uint32_t minimumMilliseconds = 0;
};

/// The counts are of repeats after the first pass. Both 0: for ever.
struct SABSEQUENCELOOPCOMMAND {
    SABSEQUENCECOMMAND header{.length = 8, .opcode = SequenceOpcode::LoopStart};
    std::uint16_t maximum = 0;
    std::uint16_t minimum = 0;
};

struct SABSEQUENCEWAITPARAMETERCOMMAND {
    enum class Condition : std::uint8_t { Rising = 1, Falling = 2, Either = 3 };

    SABSEQUENCECOMMAND header{.length = 20, .opcode = SequenceOpcode::WaitParameter};
    std::uint8_t enabled = 1;
    std::uint8_t nameOffset = 20;
    std::uint16_t reserved6 = 0;
    Condition condition = Condition::Rising;
    std::uint8_t armed = 0;  ///< This and `lastValue` are written by the driver.
    std::uint16_t reserved10 = 0;
    float threshold = 0.0f;
    float lastValue = 0.0f;
};

// Tracks ----------------------------------------------------------------------------------------------------------

enum class TrackType : std::uint8_t { None = 0, Material = 1, Sound = 2 };

struct SABTRACKHEADER {
    std::uint8_t version = 1;
    TrackType trackType = TrackType::Material;
    std::uint16_t commandOffset = 0;
    std::uint16_t targetIndex = 0;   ///< Of the material, or of the sound.
    std::uint16_t materialBank = 0;  ///< The number of the bank that holds the material.
};

enum class TrackOpcode : std::uint8_t {
    End = 1,
    Wait = 2,
    FadeVolume = 3,
    FadePitch = 4,
    FadeAngle = 5,
    FadeSpread = 6,
    RandomVolume = 7,
    RandomPitch = 8,
    RandomAngle = 9,
    RandomSpread = 10,
    OscillateVolume = 11,
    OscillatePitch = 12,
    OscillateAngle = 13,
    OscillateSpread = 14,
    FadeLowFrequency = 15,
    FadeCentre = 16,
    SurroundPath = 17,
};
using SABTRACKCOMMAND = COMMANDHEADER<TrackOpcode>;

struct SABTRACKWAITCOMMAND {
    SABTRACKCOMMAND header{.length = 8, .opcode = TrackOpcode::Wait};
    std::uint32_t milliseconds = 0;
};

struct SABTRACKFADECOMMAND {
    SABTRACKCOMMAND header{.length = 16, .opcode = TrackOpcode::FadeVolume};
    float target = 0.0f;
    std::uint32_t milliseconds = 0;
    ENVELOPE_CURVE_TYPES curve = ENVELOPE_CURVE_TYPES::Linear;
    std::array<std::uint8_t, 3> reserved{};
};

struct SABTRACKRANDOMCOMMAND {
    enum class Mode : std::uint8_t { None = 0, Add = 1, Multiply = 2 };

    SABTRACKCOMMAND header{.length = 16, .opcode = TrackOpcode::RandomVolume};
    float high = 0.0f;
    float low = 0.0f;
    Mode mode = Mode::None;
    std::array<std::uint8_t, 3> reserved{};
};

enum class OscillatorShape : std::uint8_t {
    Off = 0,
    Sine = 1,
    Pulse = 2,
    Triangle = 3,
    Saw = 4,
    Random = 5,
    InvertedSine = 6,
    InvertedPulse = 7,
    InvertedTriangle = 8,
    InvertedSaw = 9,
};

struct SABTRACKOSCILLATORCOMMAND {
    SABTRACKCOMMAND header{.length = 16, .opcode = TrackOpcode::OscillateVolume};
    float period = 1.0f;
    float depth = 0.0f;
    OscillatorShape shape = OscillatorShape::Off;
    std::array<std::uint8_t, 3> reserved{};
};

/// Moves the sound about the listener: x to the right, y to the front.
struct SABTRACKPATHCOMMAND {
    enum class Kind : std::uint8_t { Straight = 0, Bezier = 1 };
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    SABTRACKCOMMAND header{.length = 44, .opcode = TrackOpcode::SurroundPath};
    std::array<Point, 4> points{};
    std::uint32_t milliseconds = 0;
    Kind kind = Kind::Straight;
    std::array<std::uint8_t, 3> reserved{};
};
static_assert(sizeof(SABTRACKPATHCOMMAND) == 44);

// Materials -------------------------------------------------------------------------------------------------------

enum class Codec : std::uint8_t { None = 0, Pcm = 1, MsAdpcm = 2, OggVorbis = 3, Hca = 7 };

/// The codec's extra data lies at `headerSize`, and the encoded data right behind it.
struct SABMATERIALHEADER {
    std::uint8_t version = 1;
    std::uint8_t reserved1 = 0;
    std::uint16_t headerSize = 32;
    std::uint8_t channels = 1;
    Codec codec = Codec::Pcm;
    std::uint16_t materialIndex = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;  ///< Inclusive. The material loops when this lies after `loopStart`.
    std::uint32_t extraSize = 0;
    std::uint32_t dataSize = 0;
    std::uint16_t scrambleStart = 0;
    std::uint16_t reserved30 = 0;
};
static_assert(sizeof(SABMATERIALHEADER) == 32);

struct SABMATERIALMSADPCMEXTRADATA {
    std::uint32_t reserved0 = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t reserved6 = 0;
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;
};

/// The codec's own header lies within this extra data; the encoded data holds frames only.
struct SABMATERIALHCAEXTRADATA {
    std::uint8_t version = 1;  ///< 0: no extra data.
    std::uint8_t headerOffset = 16;
    std::uint16_t headerLength = 0;
    std::uint16_t blockSize = 0;
    std::uint16_t loopStartBlock = 0;
    std::uint16_t loopEndBlock = 0;
    /// Added to a sample position before dividing by the 1024 samples of a block.
    std::uint16_t primingSamples = 0;
    std::uint8_t mixerFlag = 0;
    std::uint8_t scrambled = 0;
    std::uint16_t reserved14 = 0;
};
static_assert(sizeof(SABMATERIALHCAEXTRADATA) == 16);

/// The encoded data begins with `setupSize` bytes of headers. The seek table has a byte position, counted from the
/// end of those, for every tenth of a second: the start of a page from which a decoder reaches that time. A negative
/// entry has no such page.
struct SABMATERIALOGGVORBISEXTRADATA {
    static constexpr int kSeekEntriesPerSecond = 10;

    std::uint8_t version = 2;
    std::uint8_t reserved = 0;
    std::uint16_t seekTableOffset = 32;
    std::uint32_t loopStartByte = 0;
    std::uint32_t loopEndByte = 0;
    std::uint32_t totalSamples = 0;
    std::uint32_t setupSize = 0;
    std::uint32_t seekEntryCount = 0;
};

}  // namespace QARN::Sd
