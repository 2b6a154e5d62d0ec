#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "render/images/palette.h"

namespace ember {

class CharacterSprite;
class CommandArgs;
class CommandTable;
class PaletteCycleCommands;
class SceneScriptPlayer;

/// Where the copy of a figure is drawn, and whether it shows; made 40 pixels below the figure it copies.
struct SpriteCopyState {
    int _x = 0;
    int _y = 0;
    int _pose = 0;
    int _framesLeft = 15;
    /// 1 while the copy shows.
    int _state = 1;
    Palette _palette{};
};

/// A member's colours changed for a while and put back; the first target darkened, a member by the dark effect
/// palette and an enemy's model by a black tint; a copy of the first target's figure that blinks over the scene;
/// a pale copy of the first target that hops four times over to the actor; and a white flash repeated on a rhythm.
class PaletteRestoreCommands {
public:
    PaletteRestoreCommands(SceneScriptPlayer& player, const PaletteCycleCommands& cycles);
    ~PaletteRestoreCommands();
    void Register(CommandTable& table);

    /// Once a frame after the stage: the copy of the first target, while it shows.
    void DrawFocusSprite();

    /// The flash that the pulse repeats: the white effect palette for three frames.
    static constexpr const char* kPulseFlash = "13_3";
    static constexpr int kPulseInterval = 3;
    /// The effect palette that darkens a member.
    static constexpr int kDarkPalette = 14;

    const SpriteCopyState* FocusBlink() const { return _focusBlink.get(); }
    const CharacterSprite* FocusSprite() const { return _focusSprite.get(); }

private:
    void StartTargetCycleThenRestore(const CommandArgs& args) { StartCycleThenRestore(args, false); }
    bool WaitTargetRestore(const CommandArgs& args) { return WaitRestore(args, false); }
    void RestoreTargetPalette() { RestorePalette(false); }
    void StartActorCycleThenRestore(const CommandArgs& args) { StartCycleThenRestore(args, true); }
    bool WaitActorRestore(const CommandArgs& args) { return WaitRestore(args, true); }
    void RestoreActorPalette() { RestorePalette(true); }
    void StartCycleThenRestore(const CommandArgs& args, bool actor);
    bool WaitRestore(const CommandArgs& args, bool actor);
    void RestorePalette(bool actor);
    void StartDarkenTarget(const CommandArgs& args);
    bool StepDarkenTarget(const CommandArgs& args);
    void ShowFocusSprite();
    void BlinkFocusSprite();
    void ReleaseFocusSprite();
    void StartGhostHop();
    bool StepGhostHop();
    void StartFlashPulse(const CommandArgs& args);
    bool StepFlashPulse();

    SceneScriptPlayer& _player;
    const PaletteCycleCommands& _cycles;
    Palette _savedTargetPalette{};
    int _targetPaletteDelay = 0;
    Palette _savedActorPalette{};
    int _actorPaletteDelay = 0;
    Palette _savedDarkenPalette{};
    int _darkenFrame = 0;
    std::unique_ptr<CharacterSprite> _focusSprite;
    std::unique_ptr<SpriteCopyState> _focusBlink;
    /// The hopping copy: where it set off, a quarter of its way, the hops done and the frame within the hop.
    engine::Vec2 _hopHome{};
    engine::Vec2 _hopStep{};
    int _hopJump = 0;
    int _hopFrame = 0;
    int _pulseFrames = 0;
    int _pulseInterval = kPulseInterval;
    int _pulseFrame = 0;
};

}  // namespace ember
