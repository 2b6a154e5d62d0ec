#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Seven ways to show the struck foes through the effect camera: each start puts the struck enemies' models into the
/// stage's capture list and switches one layer of `StageCaptures` on; its poll moves the layer's parameters frame by
/// frame and, at the end, empties the list and switches the layer off. The stage draws the layers. Against members
/// alone a start shakes them instead for as long as the layer would have run.
class CaptureLayerCommands {
public:
    /// Layer G keeps a frame counter for each target place.
    static constexpr int kGTargets = 20;

    explicit CaptureLayerCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// The wait of the fallback: frames, then the shake of the members.
    void QueueNumberCommand(int frames);

private:
    void StartWait(const CommandArgs& args);
    void StartStretch();
    bool StepStretch();
    void StartSway();
    bool StepSway();
    void StartSwell();
    bool StepSwell();
    void StartSink();
    bool StepSink();
    void StartTremble();
    bool StepTremble();
    void StartBlocks();
    bool StepBlocks();
    void StartShift(const CommandArgs& args);
    bool StepShift();

    /// The struck enemies among the targets, as enemy slots less 10: neither missed nor unaffected.
    std::vector<int> StruckEnemies() const;
    bool AllTargetsMembers() const;
    bool FirstActorIsMember() const;
    /// The first target, which the single-foe layers take; throws ScriptError without one.
    int FirstTarget() const;
    /// Puts these enemies (slots less 10) into the capture list; throws ScriptError, adding none, when one of them
    /// has no model.
    void CaptureModels(const std::vector<int>& enemies);
    /// Ends a layer: the capture list is emptied for every layer.
    void EndCapture();

    SceneScriptPlayer& _player;
    // Layer A: the foe stretched upwards and waved.
    int _aCounter = 0;
    int _aState = 0;
    float _aDepth = -0.05F;
    engine::Vec2 _modelScale{2.25F, 1.95F};
    // Layer B: a sideways sway in two halves.
    int _bCounter = 0;
    int _bState = 0;
    int _bHalfFrames = 16;
    // Layer C: a swell, a hold and a settling.
    int _cCounter = 0;
    int _cState = 0;
    // Layer D: the foes sink in a wave and rise again.
    int _dCounter = 0;
    int _dState = 0;
    // Layer G: the foes tremble in their struck motion, each for so many frames from its own start.
    bool _gPastHalf = false;
    engine::Vec4 _gPreset{10, 0.02F, 2, 0};
    int _gFrames = 42;
    std::array<int, kGTargets> _gCounters{};
    // Layer E: the picture breaks into blocks and mends.
    int _eCounter = 0;
    int _eWave = 0;
    int _eState = 0;
    // Layer F: the foe split or pushed aside, held and let go.
    int _fCounter = 0;
    int _fState = 0;
    int _fIn = 0;
    int _fHold = 0;
    int _fOut = 0;
    float _fStrength = 0;
};

}  // namespace ember
