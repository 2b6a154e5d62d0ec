/*
 * Ties the sound driver's calls to the life of scene components: waking starts the driver or loads
 * a bank, updating passes positions on, and destruction releases what was made. A player goes from
 * Load, which fills bankHandle, to Play, which makes a sound from that bank and keeps its handle
 * in soundHandle for the later calls. The driver has to run before a player wakes, since Load
 * gives up without it. The positional layer is shared: the listener and the 3D sound both start it
 * when it is not yet active.
 */
#include "sound/zoht_components.h"

#include <array>
#include <filesystem>

#include "core/util/debug_overlay.h"
#include "engine/platform/folders.h"
#include "engine/platform/resources.h"
#include "engine/scene/scene_object.h"

namespace ember {
namespace {

struct Placement {
    engine::Vec3 position;
    engine::Vec3 forward;
    engine::Vec3 up;
};

// The axes are the object's rotation applied to +z for forward and +y for up. Without an object
// the same two axes come back unrotated, so the listener still gets a usable orientation.
Placement PlacementOf(const engine::Component& component) {
    const engine::SceneObjectHandle object = component.GetSceneObject();
    if (!object) {
        return {{}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}};
    }
    const engine::Quat rotation = object->GetRotation();
    return {object->GetPosition(), rotation * engine::Vec3(0.0f, 0.0f, 1.0f),
            rotation * engine::Vec3(0.0f, 1.0f, 0.0f)};
}

/// The name of the scene object that carries a component, for the developer's log.
std::string ObjectName(const engine::Component& component) {
    const engine::SceneObjectHandle object = component.GetSceneObject();
    return object ? object->GetName() : std::string("(no object)");
}

/// A getter whose call fails answers 0.
template <class Read>
float ReadOrZero(Read read) {
    float value = 0.0f;
    // The value is dropped on failure even if the call wrote one, so a caller cannot tell a failed
    // read from a true 0.
    return read(&value) == ZOHT_OK ? value : 0.0f;
}

}  // namespace

// The driver ---------------------------------------------------------------------------------------------------------

void ZohtSystem::Awake() {
    if (configFile.empty()) {
        DebugOverlay::AddLog("Sound driver on " + ObjectName(*this) + ": no configuration file is set");
        return;
    }
    const auto bytes = engine::ReadResource(engine::ResourceKind::Text, configFile);
    if (!bytes) {
        return;
    }
    // The driver copies the configuration, so the buffer goes when this returns.
    zohtInitialize(bytes->data(), maxBanks, initFlag, bytes->size());
}

void ZohtSystem::OnApplicationPause(bool paused) {
    if (!zohtIsActive()) {
        return;
    }
    // An unpause resumes only a driver that is suspended; otherwise it does nothing.
    if (paused) {
        zohtSuspend();
    } else if (zohtIsSuspended()) {
        zohtResume();
    }
}

void ZohtSystem::OnDestroy() {
    // The positional layer sits on the driver and goes first.
    if (zohtLayIsActive()) {
        zohtLayRelease();
    }
    zohtRelease();
}

// The listener -------------------------------------------------------------------------------------------------------

void ZohtListener::Start() {
    // The layer needs a running driver, so ZohtSystem::Awake has to come before this. A 3D sound
    // may have started the layer already, and then it is left as it is.
    if (zohtIsActive() && !zohtLayIsActive()) {
        zohtLayInitialize();
    }
}

void ZohtListener::Update() {
    const Placement placement = PlacementOf(*this);
    zohtLayListenerSetTransformation(true, placement.position.x, placement.position.y, placement.position.z,
                                     placement.forward.x, placement.forward.y, placement.forward.z, placement.up.x,
                                     placement.up.y, placement.up.z);
}

void ZohtListener::OnDestroy() {
    if (zohtIsActive()) {
        zohtLayRelease();
    }
}

// A sound player -----------------------------------------------------------------------------------------------------

void ZohtSoundPlayer::Awake() {
    Load();
}

void ZohtSoundPlayer::Start() {
    if (playOnStart) {
        Play(0.0f, 0.0f);
    }
}

void ZohtSoundPlayer::OnDestroy() {
    Unload();
}

// Makes the bank that Play draws on. The file fields and loadMode must be set before Awake calls
// this, and an early return leaves bankHandle as it was. A reload needs Unload first, as the new
// bank overwrites the old one's handle.
void ZohtSoundPlayer::Load() {
    if (!zohtIsActive()) {
        DebugOverlay::AddLog("Sound player: the sound driver is not running");
        return;
    }
    if (loadMode == ZohtLoadMode::OnMemory) {
        if (zohtSoundFile.empty()) {
            DebugOverlay::AddLog("Sound player on " + ObjectName(*this) + ": no sound file is set");
            return;
        }
        auto bytes = engine::ReadResource(engine::ResourceKind::Text, zohtSoundFile);
        if (!bytes) {
            return;
        }
        // The bytes are copied into the member because the local buffer ends with this call while
        // the bank goes on using them.
        _bankBuffer.assign(bytes->begin(), bytes->end());
        zohtCreateBank(&bankHandle, _bankBuffer.data(), _bankBuffer.size());
        return;
    }
    const std::string path = StreamPath();
    if (!FileExists(path)) {
        return;
    }
    // The buffer grows with the parts: a ZohtMusic with its default of 2 asks for 2 * 32768 =
    // 65536 bytes.
    const std::int32_t parts = StreamSplitCount();
    zohtCreateStreamBank(&bankHandle, path.c_str(), parts * kStreamBytesPerPart, static_cast<std::uint8_t>(parts),
                         loadMode == ZohtLoadMode::ExternalStorage);
}

void ZohtSoundPlayer::Unload() {
    if (zohtIsActive()) {
        // The bank is destroyed before its buffer is cleared, since in the memory mode it depends
        // on those bytes.
        zohtBankDestroy(bankHandle, false);
    }
    bankHandle = 0;
    _bankBuffer.clear();
}

std::string ZohtSoundPlayer::StreamPath() const {
    switch (loadMode) {
        case ZohtLoadMode::StreamingAssets:
            return (engine::folders::Streaming() / streamingFilePath).string();
        case ZohtLoadMode::ExternalStorage:
            return streamingFilePath;
        default:
            return {};
    }
}

bool ZohtSoundPlayer::FileExists(const std::string& path) {
    std::error_code error;
    // With the error code, a path that cannot be examined counts as missing instead of throwing. A
    // folder is refused as well.
    if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
        return true;
    }
    DebugOverlay::AddLog("Sound file " + path + " does not exist");
    return false;
}

void ZohtSoundPlayer::Play(float fadeSeconds, float startSeconds) {
    // soundHandle is overwritten, so Stop, SetVolume and the getters then reach the newest sound
    // and no longer the one before.
    zohtBankCreateSound(bankHandle, &soundHandle, soundNumber, 0);
    zohtSoundPlay(soundHandle, fadeSeconds, startSeconds);
}

float ZohtSoundPlayer::ElapsedTime() const {
    return ReadOrZero([this](float* value) { return zohtSoundGetElapsedTime(soundHandle, value); });
}

float ZohtSoundPlayer::Volume() const {
    return ReadOrZero([this](float* value) { return zohtSoundGetVolume(soundHandle, value); });
}

float ZohtSoundPlayer::Pitch() const {
    return ReadOrZero([this](float* value) { return zohtSoundGetPitch(soundHandle, value); });
}

float ZohtSoundPlayer::SwitchValue() const {
    return ReadOrZero([this](float* value) { return zohtSoundGetSwitchValue(soundHandle, value); });
}

float ZohtSoundPlayer::PlayLength() const {
    return ReadOrZero([this](float* value) { return zohtSoundGetPlayLength(soundHandle, value); });
}

// Music --------------------------------------------------------------------------------------------------------------

void ZohtMusic::PlayFrom(int section, int mode, float fadeSeconds, float startSeconds) {
    zohtBankCreateSound(bankHandle, &soundHandle, soundNumber, 0);
    zohtMusicPlayFrom(soundHandle, section, mode, fadeSeconds, startSeconds);
}

void ZohtMusic::PlayFromTiming(int section, int bar, int beat, int unit, int mode, float fadeSeconds) {
    zohtBankCreateSound(bankHandle, &soundHandle, soundNumber, 0);
    zohtMusicPlayFromTiming(soundHandle, bar, beat, unit, section, mode, fadeSeconds);
}

std::string ZohtMusic::GetSectionName(int index) const {
    // The buffer starts zeroed, so it reads as an empty string if the driver writes nothing; a
    // negative answer gives kNoName instead.
    std::array<char, ZOHT_NAME_SIZE> name{};
    return zohtGetSectionName(soundHandle, name.data(), index) < 0 ? kNoName : std::string(name.data());
}

std::string ZohtMusic::GetModeName(int index) const {
    std::array<char, ZOHT_NAME_SIZE> name{};
    return zohtGetModeName(soundHandle, name.data(), index) < 0 ? kNoName : std::string(name.data());
}

// A positional sound -------------------------------------------------------------------------------------------------

void ZohtSoundObject3D::Play(float fadeSeconds, float startSeconds) {
    if (!zohtLayIsActive()) {
        zohtLayInitialize();
    }
    zohtLayCreateDynamicSoundObject(&soundHandle, bankHandle, soundNumber);
    const engine::Vec3 position = PlacementOf(*this).position;
    // Placed before it plays, so that the sound does not begin somewhere else. This first
    // placement passes false where Update passes true.
    zohtSoundSetPosition(soundHandle, false, position.x, position.y, position.z);
    zohtSoundPlay(soundHandle, fadeSeconds, startSeconds);
}

void ZohtSoundObject3D::Update() {
    const engine::Vec3 position = PlacementOf(*this).position;
    zohtSoundSetPosition(soundHandle, true, position.x, position.y, position.z);
}

}  // namespace ember
