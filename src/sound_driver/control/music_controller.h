#pragma once

#include "sound_driver/control/controllers.h"
#include "sound_driver/music/timing.h"

namespace QARN::Sd::Vesk {

/// A sound controller over a piece of interactive music. Changes are queued; queries read under the driver's lock.
/// The operations by name look the name up at once and queue the same request by index.
class MusicController : public Driver::SoundController {
public:
    using SoundController::SoundController;

    /// 0 unless the handle is of a music.
    ZohtHandle GetMusicHandle() const;

    ZohtStatus PlayFrom(int section, int mode, float fadeInSeconds, float startSeconds) const;
    ZohtStatus PlayFrom(Timing timing, float fadeInSeconds, int section, int mode) const;
    ZohtStatus SetLayerVolume(int layer, float volume, float seconds) const;
    ZohtStatus SetNextSection(int section) const;
    ZohtStatus SetNextSection(std::string_view name) const;
    ZohtStatus SetMode(int mode) const;
    ZohtStatus SetMode(std::string_view name) const;
    ZohtStatus BlendMode(int mode, float amount, float seconds) const;
    ZohtStatus BlendMode(std::string_view name, float amount, float seconds) const;
    ZohtStatus JumpTo(int section, Timing timing) const;
    ZohtStatus SetNextSectionAndTiming(int section, Timing timing, float offsetSeconds, float fadeSeconds,
                                       bool playEffect) const;
    ZohtStatus SetNextSectionAndTiming(std::string_view name, Timing timing, float offsetSeconds, float fadeSeconds,
                                       bool playEffect) const;
    ZohtStatus SyncTo(int section, float fadeSeconds) const;
    ZohtStatus SyncTo(std::string_view name, float fadeSeconds) const;
    ZohtStatus Start(int startMethod) const;
    ZohtStatus End(int endMethod) const;
    ZohtStatus SetNextMusic(ZohtHandle next, int section, int mode) const;

    int GetSectionIndex() const;
    int GetNextSectionIndex() const;
    int GetModeIndex() const;
    int GetTransitionState() const;
    int GetModeState() const;
    float GetMusicalTime() const;
    /// Bar -1, beat -1 and unit -1 for a handle that names no music.
    Timing GetJust() const;
    Timing GetNear() const;
    int GetUnitPerBeat() const;
    int GetUnitPerBar() const;
    float GetTempo() const;
    float GetPlaySec() const;
    float GetTransitionPlaySec() const;
    int GetNumSections() const;
    int GetNumModes() const;
    int GetNumLayers() const;
    /// -1 when the handle names no music; the empty name for one without a record or an index it lacks.
    ZohtStatus GetSectionName(std::span<char, ZOHT_NAME_SIZE> name, int index) const;
    ZohtStatus GetModeName(std::span<char, ZOHT_NAME_SIZE> name, int index) const;

private:
    ZohtStatus QueueMusic(Driver::ACTION action) const;
    /// The index that `find` gives the name, or -1 for no music and ZOHT_NAME_NOT_FOUND for a name it lacks.
    template <class Find>
    ZohtStatus ResolveName(Find find, int& index) const;
    template <class T, class Reader>
    T Inspect(T fallback, Reader read) const;
};

}  // namespace QARN::Sd::Vesk
