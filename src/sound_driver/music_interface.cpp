// The C interface's music family: each function puts a music controller round its handle.

#include "sound_driver/control/music_controller.h"
#include "zoht.h"

using QARN::Sd::Vesk::MusicController;
using QARN::Sd::Vesk::Timing;

namespace {

// Packs a C caller's three 32-bit counts into the narrower Timing: sixteen bits for the bar, eight
// each for beat and unit. Nothing is range-checked here. A bar of 300 passes unchanged, but a beat
// of 200 wraps to -56, so callers keep beat and unit within -128 to 127.
Timing TimingOf(int32_t bar, int32_t beat, int32_t unit) {
    return {static_cast<std::int16_t>(bar), static_cast<std::int8_t>(beat), static_cast<std::int8_t>(unit)};
}

// The way back from TimingOf. The three fields go across by position, so their order here must
// follow that of ZohtMusicTiming.
ZohtMusicTiming Widen(Timing timing) {
    return {timing.bar, timing.beat, timing.unit};
}

/// Names come from the caller; a missing one names nothing.
template <class Call>
ZohtStatus ByName(const char* name, Call call) {
    // The null test comes first because building a string_view from a null pointer is undefined.
    // An empty string does not count as missing: it reaches the call as a name of length 0. The
    // view copies nothing, so the caller's text has to stay valid and null-terminated until the
    // call returns.
    return name != nullptr ? call(std::string_view(name)) : ZOHT_NAME_NOT_FOUND;
}

}  // namespace

ZohtStatus zohtMusicPlayFrom(ZohtHandle music, int32_t section, int32_t mode, float fadeInSeconds, float startSeconds) {
    // The controller is a temporary that lives for this one statement, so it carries nothing from
    // one call to the next; the handle is what ties the calls together.
    return MusicController(music).PlayFrom(section, mode, fadeInSeconds, startSeconds);
}

ZohtStatus zohtMusicPlayFromTiming(ZohtHandle music, int32_t bar, int32_t beat, int32_t unit, int32_t section,
                                   int32_t mode, float fadeInSeconds) {
    // The timing overload of PlayFrom takes the fade before section and mode, unlike this
    // function's own parameters. Int and float convert implicitly, so a swapped pair could compile
    // unnoticed.
    return MusicController(music).PlayFrom(TimingOf(bar, beat, unit), fadeInSeconds, section, mode);
}

ZohtStatus zohtMusicSetLayerVolume(ZohtHandle music, int32_t layer, float volume, float seconds) {
    return MusicController(music).SetLayerVolume(layer, volume, seconds);
}

ZohtStatus zohtMusicSetNextSection(ZohtHandle music, int32_t section) {
    return MusicController(music).SetNextSection(section);
}

ZohtStatus zohtMusicSetNextSectionByName(ZohtHandle music, const char* section) {
    return ByName(section, [music](std::string_view name) { return MusicController(music).SetNextSection(name); });
}

ZohtStatus zohtMusicSetMode(ZohtHandle music, int32_t mode) {
    return MusicController(music).SetMode(mode);
}

ZohtStatus zohtMusicSetModeByName(ZohtHandle music, const char* mode) {
    return ByName(mode, [music](std::string_view name) { return MusicController(music).SetMode(name); });
}

ZohtStatus zohtMusicBlendMode(ZohtHandle music, int32_t mode, float amount, float seconds) {
    return MusicController(music).BlendMode(mode, amount, seconds);
}

ZohtStatus zohtMusicBlendModeByName(ZohtHandle music, const char* mode, float amount, float seconds) {
    // Capturing by reference works because ByName runs the lambda before it returns, while the
    // parameters are still alive.
    return ByName(mode, [&](std::string_view name) { return MusicController(music).BlendMode(name, amount, seconds); });
}

ZohtStatus zohtMusicJumpTo(ZohtHandle music, int32_t section, int32_t bar, int32_t beat, int32_t unit) {
    return MusicController(music).JumpTo(section, TimingOf(bar, beat, unit));
}

ZohtStatus zohtMusicSetNextSectionAndTiming(ZohtHandle music, int32_t section, int32_t bar, int32_t beat, int32_t unit,
                                            int32_t playEffect, float offsetSeconds, float fadeSeconds) {
    // The effect switch arrives as an integer, and every non-zero value, 1 and -1 alike, means
    // true. It also moves from before the two times to the last place.
    return MusicController(music).SetNextSectionAndTiming(section, TimingOf(bar, beat, unit), offsetSeconds,
                                                          fadeSeconds, playEffect != 0);
}

ZohtStatus zohtMusicSetNextSectionAndTimingByName(ZohtHandle music, const char* section, int32_t bar, int32_t beat,
                                                  int32_t unit, int32_t playEffect, float offsetSeconds,
                                                  float fadeSeconds) {
    return ByName(section, [&](std::string_view name) {
        return MusicController(music).SetNextSectionAndTiming(name, TimingOf(bar, beat, unit), offsetSeconds,
                                                              fadeSeconds, playEffect != 0);
    });
}

ZohtStatus zohtMusicSyncTo(ZohtHandle music, int32_t section, float fadeSeconds) {
    return MusicController(music).SyncTo(section, fadeSeconds);
}

ZohtStatus zohtMusicSyncToByName(ZohtHandle music, const char* section, float fadeSeconds) {
    return ByName(section, [&](std::string_view name) { return MusicController(music).SyncTo(name, fadeSeconds); });
}

ZohtStatus zohtMusicSetNextMusic(ZohtHandle music, ZohtHandle next, int32_t section, int32_t mode) {
    return MusicController(music).SetNextMusic(next, section, mode);
}

// Like the getters after it, this returns the value itself and no status, so whatever the
// controller answers for the handle is passed on as it is.
int32_t zohtMusicGetTransitionState(ZohtHandle music) {
    return MusicController(music).GetTransitionState();
}

int32_t zohtMusicGetModeState(ZohtHandle music) {
    return MusicController(music).GetModeState();
}

int32_t zohtMusicGetSectionIndex(ZohtHandle music) {
    return MusicController(music).GetSectionIndex();
}

int32_t zohtMusicGetNextSectionIndex(ZohtHandle music) {
    return MusicController(music).GetNextSectionIndex();
}

int32_t zohtMusicGetModeIndex(ZohtHandle music) {
    return MusicController(music).GetModeIndex();
}

ZohtMusicTiming zohtMusicGetJust(ZohtHandle music) {
    return Widen(MusicController(music).GetJust());
}

ZohtMusicTiming zohtMusicGetNear(ZohtHandle music) {
    return Widen(MusicController(music).GetNear());
}

int32_t zohtMusicGetUnitPerBeat(ZohtHandle music) {
    return MusicController(music).GetUnitPerBeat();
}

int32_t zohtMusicGetUnitPerBar(ZohtHandle music) {
    return MusicController(music).GetUnitPerBar();
}

float zohtMusicGetTempo(ZohtHandle music) {
    return MusicController(music).GetTempo();
}

float zohtMusicGetMusicalTime(ZohtHandle music) {
    return MusicController(music).GetMusicalTime();
}

float zohtMusicGetPlaySec(ZohtHandle music) {
    return MusicController(music).GetPlaySec();
}

float zohtMusicGetTransitionPlaySec(ZohtHandle music) {
    return MusicController(music).GetTransitionPlaySec();
}

int32_t zohtGetNumSections(ZohtHandle music) {
    return MusicController(music).GetNumSections();
}

int32_t zohtGetNumModes(ZohtHandle music) {
    return MusicController(music).GetNumModes();
}

int32_t zohtGetNumLayers(ZohtHandle music) {
    return MusicController(music).GetNumLayers();
}

ZohtStatus zohtGetSectionName(ZohtHandle music, char* name, int32_t index) {
    // A missing buffer is refused before the span is built, since a span of ZOHT_NAME_SIZE
    // characters over a null pointer would claim storage that does not exist. The index is left to
    // the controller.
    if (name == nullptr) {
        return ZOHT_REFUSED;
    }
    // The C signature carries no length, so the buffer must have room for ZOHT_NAME_SIZE
    // characters however short the name is.
    return MusicController(music).GetSectionName(std::span<char, ZOHT_NAME_SIZE>(name, ZOHT_NAME_SIZE), index);
}

ZohtStatus zohtGetModeName(ZohtHandle music, char* name, int32_t index) {
    if (name == nullptr) {
        return ZOHT_REFUSED;
    }
    return MusicController(music).GetModeName(std::span<char, ZOHT_NAME_SIZE>(name, ZOHT_NAME_SIZE), index);
}
