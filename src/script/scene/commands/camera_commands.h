#pragma once

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Moves the main camera itself: a pan that lifts the view a screen's height and one back down, and a shake that
/// jitters the view up and down or sways it sideways. Every shake ends on the place that its start saved. The screen
/// shake instead swings the struck targets to and fro a given number of times, one swing a pass.
class CameraCommands {
public:
    /// How far a pan lifts the view, and how far it moves a frame.
    static constexpr float kPanHeight = 540;
    static constexpr float kPanStep = 18;
    /// How far a shake moves the view on each of its even frames, and the frames of a sway each way.
    static constexpr float kShakeStep = 3;
    static constexpr int kSwayFrames = 8;

    explicit CameraCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartCameraPan(const CommandArgs& args);
    bool StepCameraPanUp();
    bool StepCameraPanBack();
    void StartCameraShake(const CommandArgs& args);
    bool StepCameraShake(const CommandArgs& args);
    void StartScreenShake(const CommandArgs& args);
    bool PollScreenShake();
    static engine::Vec3 ReadCamera();
    static void WriteCamera(engine::Vec3 position);

    SceneScriptPlayer& _player;
    engine::Vec3 _cameraPosition{};
    engine::Vec3 _cameraHome{};
    int _cameraShakeFrame = 0;
    int _shakeCount = 0;
    float _shakeAmplitude = 0;
    int _shakeStep = 0;
};

}  // namespace ember
