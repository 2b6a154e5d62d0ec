/*
 * Turns calls on a music handle into queued actions and locked reads. Changes fill an ACTION with
 * the fields their kind uses and pass through QueueMusic, which sets the target; queries pass
 * through Inspect, which gives a fallback when there is no music. The overloads by name get an
 * index from ResolveName and then call their counterpart by index. A positional handle is led to
 * the music that its object holds at that moment, except in PlayFrom and in the name lookups.
 */
#include "sound_driver/control/music_controller.h"

#include "sound_driver/positional/sound_object.h"

#include "sound_driver/foundation/platform.h"
#include "sound_driver/music/music_manager.h"

namespace QARN::Sd::Vesk {
namespace {

using Driver::ActionKind;

// Packs a timing into the single integer that an action carries as its parameter.
std::int32_t Word(Timing timing) {
    return static_cast<std::int32_t>(timing.ToWord());
}

}  // namespace

ZohtHandle MusicController::GetMusicHandle() const {
    switch (KindOf(GetHandle())) {
        case HandleKind::Music:
            return GetHandle();
        case HandleKind::Positional: {
            // The music that the positional object made for itself, while it has one.
            ZohtHandle music = 0;
            // The status is not needed: if the object cannot be read or has no sound yet, `music`
            // stays 0, which callers take as no music.
            Lay::ReadObject(GetHandle(), [&music](const Lay::SoundSourceObject& object) {
                music = object.GetSoundHandle();
                return ZOHT_OK;
            });
            return music;
        }
        default:
            return 0;
    }
}

// The handle is resolved now, not when the action is carried out. If a positional object changes
// its music in between, the action still aims at the earlier one.
ZohtStatus MusicController::QueueMusic(Driver::ACTION action) const {
    action.target = GetMusicHandle();
    if (action.target == 0) {
        return ZOHT_REFUSED;
    }
    return Driver::ActionManager::PushAction(action);
}

template <class Find>
ZohtStatus MusicController::ResolveName(Find find, int& index) const {
    // Only a music's own handle: a positional object's music is not named through the object.
    const auto lock = LockDriver();
    const Music* music = MusicManager::GetMusic(GetHandle());
    if (music == nullptr) {
        return ZOHT_REFUSED;
    }
    // The music may be used only under the lock, so the index alone leaves this method. The lock
    // is free again before the caller queues its action.
    index = find(*music);
    return index < 0 ? ZOHT_NAME_NOT_FOUND : ZOHT_OK;
}

// The reader runs under the driver's lock and its result is returned by value as the fallback's
// type, so it must not hand out pointers into the music.
template <class T, class Reader>
T MusicController::Inspect(T fallback, Reader read) const {
    // Asked before the driver's lock: the positional layer takes its own lock before the driver's.
    const ZohtHandle handle = GetMusicHandle();
    const auto lock = LockDriver();
    // The music may have gone between the two locks. The lookup then gives null and the caller
    // gets the fallback.
    const Music* music = MusicManager::GetMusic(handle);
    return music != nullptr ? read(*music) : fallback;
}

ZohtStatus MusicController::PlayFrom(int section, int mode, float fadeInSeconds, float startSeconds) const {
    // The object takes the request itself, because it may have no music yet and QueueMusic would
    // then refuse. The numbers go in a fixed order: fade before start, section before mode.
    if (KindOf(GetHandle()) == HandleKind::Positional) {
        return Lay::QueueObjectAction(GetHandle(), Lay::ActionType::PlayMusic, {fadeInSeconds, startSeconds},
                                      {section, mode});
    }
    // Two times travel together: `value` is where playing starts and `seconds` is how long the
    // fade-in lasts.
    return QueueMusic({.kind = ActionKind::PlayMusicFrom,
                       .index = section,
                       .slot = mode,
                       .value = startSeconds,
                       .seconds = fadeInSeconds});
}

ZohtStatus MusicController::PlayFrom(Timing timing, float fadeInSeconds, int section, int mode) const {
    // QueueMusic alone would let a positional handle through to its object's music, so this
    // overload has to refuse it here.
    if (KindOf(GetHandle()) != HandleKind::Music) {
        return ZOHT_REFUSED;
    }
    return QueueMusic({.kind = ActionKind::PlayMusicFromTiming,
                       .index = section,
                       .slot = mode,
                       .parameter = Word(timing),
                       .seconds = fadeInSeconds});
}

// The layer travels in `slot`, the field that carries the mode in other actions.
ZohtStatus MusicController::SetLayerVolume(int layer, float volume, float seconds) const {
    return QueueMusic({.kind = ActionKind::SetLayerVolume, .slot = layer, .value = volume, .seconds = seconds});
}

ZohtStatus MusicController::SetNextSection(int section) const {
    return QueueMusic({.kind = ActionKind::SetNextSection, .index = section});
}

ZohtStatus MusicController::SetNextSection(std::string_view name) const {
    // Stays -1 when there is no music and turns negative for an unknown name. Neither is queued,
    // since the status is then not ZOHT_OK.
    int index = -1;
    const ZohtStatus status = ResolveName([name](const Music& music) { return music.GetSectionIndex(name); }, index);
    return status == ZOHT_OK ? SetNextSection(index) : status;
}

ZohtStatus MusicController::SetMode(int mode) const {
    return QueueMusic({.kind = ActionKind::SetMode, .slot = mode});
}

ZohtStatus MusicController::SetMode(std::string_view name) const {
    int index = -1;
    // Mode names are looked up apart from section names, so the same text may name one of each.
    const ZohtStatus status = ResolveName([name](const Music& music) { return music.GetModeIndex(name); }, index);
    return status == ZOHT_OK ? SetMode(index) : status;
}

// `value` carries the amount of the blend and `seconds` the time it takes.
ZohtStatus MusicController::BlendMode(int mode, float amount, float seconds) const {
    return QueueMusic({.kind = ActionKind::BlendMode, .slot = mode, .value = amount, .seconds = seconds});
}

ZohtStatus MusicController::BlendMode(std::string_view name, float amount, float seconds) const {
    int index = -1;
    const ZohtStatus status = ResolveName([name](const Music& music) { return music.GetModeIndex(name); }, index);
    return status == ZOHT_OK ? BlendMode(index, amount, seconds) : status;
}

ZohtStatus MusicController::JumpTo(int section, Timing timing) const {
    return QueueMusic({.kind = ActionKind::JumpTo, .index = section, .parameter = Word(timing)});
}

ZohtStatus MusicController::SetNextSectionAndTiming(int section, Timing timing, float offsetSeconds, float fadeSeconds,
                                                    bool playEffect) const {
    // Here `value` is an offset in seconds rather than a volume or an amount, and `seconds`
    // remains the fade.
    return QueueMusic({.kind = ActionKind::SetNextSectionAndTiming,
                       .index = section,
                       .parameter = Word(timing),
                       .value = offsetSeconds,
                       .seconds = fadeSeconds,
                       .flag = playEffect});
}

ZohtStatus MusicController::SetNextSectionAndTiming(std::string_view name, Timing timing, float offsetSeconds,
                                                    float fadeSeconds, bool playEffect) const {
    int index = -1;
    const ZohtStatus status = ResolveName([name](const Music& music) { return music.GetSectionIndex(name); }, index);
    // The resolved index goes through the overload above, so both forms queue the same action.
    return status == ZOHT_OK ? SetNextSectionAndTiming(index, timing, offsetSeconds, fadeSeconds, playEffect) : status;
}

ZohtStatus MusicController::SyncTo(int section, float fadeSeconds) const {
    return QueueMusic({.kind = ActionKind::SyncTo, .index = section, .seconds = fadeSeconds});
}

ZohtStatus MusicController::SyncTo(std::string_view name, float fadeSeconds) const {
    int index = -1;
    const ZohtStatus status = ResolveName([name](const Music& music) { return music.GetSectionIndex(name); }, index);
    return status == ZOHT_OK ? SyncTo(index, fadeSeconds) : status;
}

// `index` carries the start method here, not a section; End uses it likewise for the end method.
ZohtStatus MusicController::Start(int startMethod) const {
    return QueueMusic({.kind = ActionKind::StartMusic, .index = startMethod});
}

ZohtStatus MusicController::End(int endMethod) const {
    return QueueMusic({.kind = ActionKind::EndMusic, .index = endMethod});
}

// The action names two pieces: `target` is this controller's music and `other` the next one.
// `next` is passed on as given, without the step from a positional object to its music that the
// own handle gets.
ZohtStatus MusicController::SetNextMusic(ZohtHandle next, int section, int mode) const {
    return QueueMusic({.kind = ActionKind::SetNextMusic, .index = section, .slot = mode, .other = next});
}

// The fallback is -1 because 0 is a section's index.
int MusicController::GetSectionIndex() const {
    return Inspect(-1, [](const Music& music) { return music.GetCurrentSection(); });
}

int MusicController::GetNextSectionIndex() const {
    return Inspect(-1, [](const Music& music) { return music.GetNextSection(); });
}

int MusicController::GetModeIndex() const {
    return Inspect(-1, [](const Music& music) { return music.GetModeB(); });
}

// The state is given as its plain number, and as 0 when there is no music.
int MusicController::GetTransitionState() const {
    return Inspect(0, [](const Music& music) { return static_cast<int>(music.GetTransitionState()); });
}

int MusicController::GetModeState() const {
    return Inspect(0, [](const Music& music) { return static_cast<int>(music.GetModeState()); });
}

float MusicController::GetMusicalTime() const {
    return Inspect(0.0f, [](const Music& music) { return music.GetMusicalTime(); });
}

Timing MusicController::GetJust() const {
    return Inspect(Timing{-1, -1, -1}, [](const Music& music) { return music.GetJust(); });
}

Timing MusicController::GetNear() const {
    return Inspect(Timing{-1, -1, -1}, [](const Music& music) { return music.GetNear(); });
}

// Read from the current meter, so it can change while the music plays. It is 0 without a music,
// which a caller that divides by it must expect.
int MusicController::GetUnitPerBeat() const {
    return Inspect(0, [](const Music& music) { return static_cast<int>(music.CurrentMeter().unitsPerBeat); });
}

int MusicController::GetUnitPerBar() const {
    return Inspect(0, [](const Music& music) { return static_cast<int>(music.CurrentMeter().unitsPerBar); });
}

float MusicController::GetTempo() const {
    return Inspect(0.0f, [](const Music& music) { return music.CurrentMeter().tempo; });
}

float MusicController::GetPlaySec() const {
    return Inspect(0.0f, [](const Music& music) { return music.GetPlaySec(); });
}

float MusicController::GetTransitionPlaySec() const {
    return Inspect(0.0f, [](const Music& music) { return music.GetTransitionPlaySec(); });
}

// -1 sets a missing music apart from one whose record counts no sections.
int MusicController::GetNumSections() const {
    return Inspect(-1, [](const Music& music) { return static_cast<int>(music.Record().Raw().sectionCount); });
}

int MusicController::GetNumModes() const {
    return Inspect(-1, [](const Music& music) { return static_cast<int>(music.Record().Raw().modeCount); });
}

int MusicController::GetNumLayers() const {
    return Inspect(-1, [](const Music& music) {
        // The count belongs to the section that is current now, so it may differ after the next
        // change of section.
        return static_cast<int>(music.Record().GetSection(music.GetCurrentSection()).Raw().layerCount);
    });
}

ZohtStatus MusicController::GetSectionName(std::span<char, ZOHT_NAME_SIZE> name, int index) const {
    // Emptied first, so that the buffer holds a terminated string even when the call is refused.
    name[0] = '\0';
    return Inspect(ZohtStatus{ZOHT_REFUSED}, [&](const Music& music) {
        Driver::CopyName(music.Record().GetSection(index).GetName(), name);
        return ZOHT_OK;
    });
}

ZohtStatus MusicController::GetModeName(std::span<char, ZOHT_NAME_SIZE> name, int index) const {
    name[0] = '\0';
    // The copy is made inside the reader, while the lock is held, because the name belongs to the
    // music's record.
    return Inspect(ZohtStatus{ZOHT_REFUSED}, [&](const Music& music) {
        Driver::CopyName(music.Record().GetMode(index).GetName(), name);
        return ZOHT_OK;
    });
}

}  // namespace QARN::Sd::Vesk
