/*
 * Keeps the tracks of both kinds in one pool and gives them out by handle. CreateTrack picks the
 * class from the record's type and has the track make its core; Update then runs the tracks and
 * destroys the ended ones. Initialize must come first, since it sizes the pool and sets the voice
 * limit.
 */
#include "sound_driver/sound/track_manager.h"

#include <algorithm>

#include "sound_driver/foundation/handle_pool.h"
#include "sound_driver/sound/track_kinds.h"

namespace QARN::Sd::Driver {
namespace {

HandlePool<Track, HandleKind::Track> tracks;
int voiceTrackLimit = 0;

bool IsAtVoiceLimit() {
    // Tracks are counted by the type in their record, so one that has stopped still takes a place
    // until Update destroys it.
    const auto usesVoice = [](const Track* track) { return track->Record().trackType == TrackType::Material; };
    return std::ranges::count_if(tracks, usesVoice) >= voiceTrackLimit;
}

}  // namespace

ZohtStatus TrackManager::Initialize(int trackCount, int maxVoiceTracks) {
    voiceTrackLimit = maxVoiceTracks;
    // A slot can hold either kind, so it has the size of the larger one.
    return tracks.Initialize(trackCount, std::max(sizeof(MaterialTrack), sizeof(SoundTrack)));
}

void TrackManager::Release() {
    tracks.Release();
}

void TrackManager::Update(float seconds) {
    // A track that ends during its update is destroyed in the same pass.
    tracks.DestroyIf([seconds](Track& track) {
        track.Update(seconds);
        return track.GetState() == Track::State::Ended;
    });
}

TrackManager::Result TrackManager::CreateTrack(ZohtHandle& handle, const Sound& parent, const SabFile::Track& record,
                                               float startSeconds) {
    handle = 0;
    Track* track = nullptr;
    if (record.Raw().trackType == TrackType::Material) {
        if (IsAtVoiceLimit()) {
            return Result::NoVoiceFree;
        }
        track = tracks.Create<MaterialTrack>(record);
    } else if (record.Raw().trackType == TrackType::Sound) {
        track = tracks.Create<SoundTrack>(record);
    }
    // Also reached by a record of any other type, for which nothing was created.
    if (track == nullptr) {
        return Result::Failed;
    }
    // Set before the core is made, so Failed can come with a handle that is not zero.
    handle = track->GetHandle();
    if (track->Initialize(parent, startSeconds) < 0) {
        track->Stop();
        return Result::Failed;
    }
    return Result::Created;
}

Track* TrackManager::GetTrack(ZohtHandle handle) {
    return tracks.Find(handle);
}

}  // namespace QARN::Sd::Driver
