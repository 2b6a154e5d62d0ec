#pragma once

#include <cstdint>

#include "zoht.h"

namespace QARN::Sd {

/// The low byte of a handle. A running event is given a handle of the sound kind.
enum class HandleKind : std::uint8_t {
    None = 0,
    Bank = 1,
    Sound = 2,
    Sequence = 3,
    Track = 4,
    Voice = 5,
    Positional = 7,
    Music = 8,
    Instrument = 9,
};

constexpr ZohtHandle MakeHandle(HandleKind kind, int index, std::uint32_t serial) {
    return static_cast<ZohtHandle>(kind) | ZohtHandle{static_cast<std::uint16_t>(index)} << 16 |
           ZohtHandle{serial} << 32;
}

constexpr HandleKind KindOf(ZohtHandle handle) {
    return static_cast<HandleKind>(handle & 0xFF);
}

constexpr int IndexOf(ZohtHandle handle) {
    return static_cast<std::uint16_t>(handle >> 16);
}

/// Names a sound across banks: the bank's number above, the sound's number below.
using SoundId = std::uint32_t;
inline constexpr SoundId kNoSoundId = 0xFFFFFFFF;

constexpr SoundId MakeSoundId(int bankNumber, int soundNumber) {
    return SoundId{static_cast<std::uint16_t>(bankNumber)} << 16 | static_cast<std::uint16_t>(soundNumber);
}

constexpr int BankNumberOf(SoundId id) {
    return static_cast<int>(id >> 16);
}

constexpr int SoundNumberOf(SoundId id) {
    return static_cast<int>(id & 0xFFFF);
}

/// Where a sound is heard. There is one port; a sound made for any other reaches the master bus directly.
enum class SOUNDPORTTYPES : std::int32_t { Default = 0, Main = 1 };

/// A sound, a bus and a voice each have a main output and up to four more.
inline constexpr int kMaxAuxSends = 4;
inline constexpr int kMaxSends = 1 + kMaxAuxSends;
/// The length of a bus's or a voice's effect chain.
inline constexpr int kMaxEffects = 4;
inline constexpr int kZeroOneSlots = 2;
/// The curve index of a plain linear fade.
inline constexpr int kNoCurve = -1;
inline constexpr float kMinPitch = 1.0f / 512.0f;
inline constexpr float kMaxPitch = 2.0f;
/// Command lists come from files and may loop without waiting. One that reaches this goes on in the next update.
inline constexpr int kMaxCommandsPerUpdate = 256;

}  // namespace QARN::Sd
