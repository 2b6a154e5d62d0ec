#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Effects that reshape the whole picture: the defeat capture (the struck foes vanish while the background zooms in
/// and out and the captured foes ripple), the screen slide, and the camera overlay's sweep. They only drive amounts and
/// switch the battle's background layers (`GamePreset`) and the stage's ripple; the drawing passes read them.
class ScreenCaptureCommands {
public:
    /// The zoom rises to this and falls back; the ripple rises to its own top; the slide crosses the screen.
    static constexpr float kZoomTop = 200;
    static constexpr float kRippleTop = 150;
    static constexpr float kSlideWidth = 960;
    /// The camera overlay sweeps between nothing and this.
    static constexpr float kOverlayTop = 75;

    explicit ScreenCaptureCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    float CaptureZoom() const { return _captureZoom; }
    float SlideOffset() const { return _slideOffset; }
    float OverlayAmount() const { return _overlayAmount; }
    int CaptureStep() const { return _captureStep; }

private:
    void StartDefeatCapture();
    bool StepDefeatCapture();
    /// Phase 2's shake, for a capture whose targets are all members.
    void QueueMemberShake();
    void FinishDefeatCapture();
    void StartScreenSlide();
    bool StepScreenSlide();
    void StartCameraSweep(const CommandArgs& args);
    bool StepCameraSweep(const CommandArgs& args);
    /// Every target is a member of the party; true without targets.
    bool AllTargetsOnPartySide() const;
    /// A battle without a map holds its moving picture still while the capture, the slide or the sweep draws over it;
    /// true when this one did.
    static bool HoldMovingPicture();
    static void ReleaseMovingPicture(bool& held);

    SceneScriptPlayer& _player;
    /// The defeat capture's phase (0 when none runs: 1 zoom in, 2 ripple, 3 zoom out, 4 clean-up) and its frame.
    int _captureStep = 0;
    int _captureFrame = 0;
    float _captureZoom = 0;
    int _slideFrame = 0;
    float _slideOffset = 0;
    /// Whether the capture, the slide and the overlay's sweep hold the moving picture, to let it go at their end.
    bool _captureHolder = false;
    bool _slideHolder = false;
    bool _overlayHolder = false;
    float _overlayAmount = 0;
};

}  // namespace ember
