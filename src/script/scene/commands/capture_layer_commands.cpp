// The capture layers that show the struck foes through the effect camera.

#include "script/scene/commands/capture_layer_commands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The members' shake of the fallback, after its wait.
constexpr const char* kMemberShake = "8_0";
/// The fallback's waits, as long as each layer runs.
constexpr int kStretchFrames = 32;
constexpr int kSwellFrames = 62;
constexpr int kBlockFrames = 56;
/// Layer A stretches the foe to this height and waves it deeper where the foe is at least as tall as the reference.
constexpr float kStretchedHeight = 2.95F;
// An index into GameState::EnemySpriteSizes, counted from 0, not a height.
constexpr int kDepthReference = 141;
constexpr float kDeepDepth = -0.2F;
/// The motion in which layer G's foes tremble.
constexpr int kTrembleMotion = 21;

// The share is clamped, so a step that runs past its last frame stays at b.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0F, 1.0F);
}

// Goes from a to b and back along half a sine. With a share of 0.0625, step 8 is at b and step 16
// is at a again.
float Wave(float a, float b, int step, float share) {
    return a + (b - a) * std::sin(static_cast<float>(step) * std::numbers::pi_v<float> * share);
}

bool IsEnemy(int slot) {
    return slot >= SceneStage::kSideSlots;
}

}  // namespace

// The letters of the commands and of the captures part ways after C. CaptureLayerD is a plain wait
// that captures nothing, E drives captures.d, F drives captures.g, G drives the e fields and H the
// f fields. The members of this class follow the captures' letters, not the commands'.
void CaptureLayerCommands::Register(CommandTable& table) {
    table.AddOnce(CaptureLayerD, [this](const CommandArgs& args) { StartWait(args); });
    table.AddOnce(CaptureLayerA, [this](const CommandArgs&) { StartStretch(); });
    table.AddPolled(CaptureLayerAStep, [this](const CommandArgs&) { return StepStretch(); });
    table.AddOnce(CaptureLayerB, [this](const CommandArgs&) { StartSway(); });
    table.AddPolled(CaptureLayerBStep, [this](const CommandArgs&) { return StepSway(); });
    table.AddOnce(CaptureLayerC, [this](const CommandArgs&) { StartSwell(); });
    table.AddPolled(CaptureLayerCStep, [this](const CommandArgs&) { return StepSwell(); });
    table.AddOnce(CaptureLayerE, [this](const CommandArgs&) { StartSink(); });
    table.AddPolled(CaptureLayerEStep, [this](const CommandArgs&) { return StepSink(); });
    table.AddOnce(CaptureLayerF, [this](const CommandArgs&) { StartTremble(); });
    table.AddPolled(CaptureLayerFStep, [this](const CommandArgs&) { return StepTremble(); });
    table.AddOnce(CaptureLayerG, [this](const CommandArgs&) { StartBlocks(); });
    table.AddPolled(CaptureLayerGStep, [this](const CommandArgs&) { return StepBlocks(); });
    table.AddOnce(CaptureLayerH, [this](const CommandArgs& args) { StartShift(args); });
    table.AddPolled(CaptureLayerHStep, [this](const CommandArgs&) { return StepShift(); });
}

void CaptureLayerCommands::QueueNumberCommand(int frames) {
    _player.QueueCommand(std::string(SceneCommandText(CaptureLayerD)), std::to_string(frames));
    _player.QueueCommand(std::string(SceneCommandText(HitShakeNear)), kMemberShake);
}

// The target and count are shared through the player's motion, where CountWaitStep takes over. The
// count has to be zeroed before that step is queued, or an earlier wait would shorten this one.
void CaptureLayerCommands::StartWait(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    motion._waitTarget = args.Int(0);
    motion._waitCount = 0;
    _player.QueueCommand(std::string(SceneCommandText(CountWaitStep)), "");
}

// Gives foes counted from 0, that is the slot less kSideSlots, which is how darkenedModels numbers
// them. Stage().Model() takes the full slot, so the offset must be added back before a model is
// looked up.
std::vector<int> CaptureLayerCommands::StruckEnemies() const {
    std::vector<int> struck;
    for (const int target : _player.Stage().Current()._targetSlots) {
        // A member among the foes is no model of the capture.
        if (IsEnemy(target) && !_player.ParticipantHasMark(target)) {
            struck.push_back(SceneStage::CheckedSlot(target) - SceneStage::kSideSlots);
        }
    }
    return struck;
}

// True for an empty target list as well, so the layers that ask this also take their fallback or
// return when nothing is targeted.
bool CaptureLayerCommands::AllTargetsMembers() const {
    return std::ranges::none_of(_player.Stage().Current()._targetSlots, IsEnemy);
}

// False when there are no actors, in which case the sway and the tremble skip their fallback wait
// too.
bool CaptureLayerCommands::FirstActorIsMember() const {
    const std::vector<int>& actors = _player.Stage().Current()._actorSlots;
    return !actors.empty() && !IsEnemy(actors.front());
}

// Throws rather than returning -1, so callers can use the result as a slot without a test of their
// own.
int CaptureLayerCommands::FirstTarget() const {
    const int target = _player.Stage().FirstTarget();
    if (target < 0) {
        throw ScriptError("a capture of one foe needs a target");
    }
    return SceneStage::CheckedSlot(target);
}

void CaptureLayerCommands::CaptureModels(const std::vector<int>& enemies) {
    SceneStage& stage = _player.Stage();
    // All the models are checked before the first is added, so a throw leaves the shared list as
    // it was.
    for (const int enemy : enemies) {
        if (stage.Model(enemy + SceneStage::kSideSlots) == nullptr) {
            throw ScriptError(fmt::format("slot {} has no model to capture", enemy + SceneStage::kSideSlots));
        }
    }
    std::vector<int>& models = stage._captures.darkenedModels;
    models.insert(models.end(), enemies.begin(), enemies.end());
}

// The list is common to all the layers, so this empties it whole and not just the entries of the
// layer that ends.
void CaptureLayerCommands::EndCapture() {
    _player.Stage()._captures.darkenedModels.clear();
}

// ---- Layer A: the foe stretched upwards and waved.

void CaptureLayerCommands::StartStretch() {
    SceneStage& stage = _player.Stage();
    StageCaptures& captures = stage._captures;
    const int target = FirstTarget();
    if (!IsEnemy(target)) {
        QueueNumberCommand(kStretchFrames);
        return;
    }
    // The model is looked up before any of the capture is changed, so a foe without one throws
    // with the layer still off.
    MapModel* model = stage.Model(target);
    if (model == nullptr) {
        throw ScriptError(fmt::format("slot {} has no model to capture", target));
    }
    captures.a.vector1 = {20, 0, 0, 0};
    captures.a.vector2 = {1, 0, 0, 0};
    captures.darkenedModels.push_back(target - SceneStage::kSideSlots);
    captures.a.on = true;
    _aCounter = 0;
    model->SetAlpha(0);
    _aState = 1;
    _aDepth = -0.05F;
    // Model numbers count from 1 and the size table from 0. A number outside the table keeps the
    // shallow depth of -0.05.
    const int number = model->GetModelNumber() - 1;
    // The heights are cut to whole numbers before they are compared, so a foe less than one unit
    // shorter than the reference can still count as equal and get the deeper wave.
    if (number >= 0 && number < kEnemyCount &&
        static_cast<int>(GameState::EnemySpriteSizes[kDepthReference].y) <=
            static_cast<int>(GameState::EnemySpriteSizes[static_cast<std::size_t>(number)].y)) {
        _aDepth = kDeepDepth;
    }
    _player.QueueCommand(std::string(SceneCommandText(CaptureLayerAStep)), "");
}

// Rises for 16 passes, then falls for 16 and ends on the one after. Height, wave and depth share
// one fraction, x, of n sixteenths: on pass 8 the wave's vector1.y is half of 0.04, or 0.02.
bool CaptureLayerCommands::StepStretch() {
    SceneStage& stage = _player.Stage();
    CaptureWave& layer = stage._captures.a;
    const int n = ++_aCounter;
    layer.vector1.z += 0.01F;
    const float x = static_cast<float>(n) * 0.0625F;
    MapModel* model = stage.Model(FirstTarget());
    // The target is looked up anew on each pass, so a model that has gone ends the layer here
    // instead of being used.
    if (model == nullptr) {
        layer.on = false;
        EndCapture();
        return true;
    }
    if (_aState == 1) {
        if (n > 15) {
            layer.vector1.y = 0.04F;
            layer.vector2.y = _aDepth;
            _modelScale.y = kStretchedHeight;
            _aState = 3;
            // The fall counts from 1 again, so that x runs from 0 to 1 a second time.
            _aCounter = 0;
        } else {
            _modelScale.y = Lerp(MapModel::kScaleY, kStretchedHeight, x);
            layer.vector1.y = Lerp(0, 0.04F, x);
            layer.vector2.y = Lerp(0, _aDepth, x);
        }
    } else if (_aState == 3) {
        if (n > 16) {
            _aState = 0;
            EndCapture();
            layer.on = false;
            // The scale is set from the constants, so the model ends at its normal size whatever
            // the last blend gave.
            model->SetScale(MapModel::kScaleX, MapModel::kScaleY);
            return true;
        }
        _modelScale.y = Lerp(kStretchedHeight, MapModel::kScaleY, x);
        layer.vector1.y = Lerp(0.04F, 0, x);
        layer.vector2.y = Lerp(_aDepth, 0, x);
    }
    model->SetScale(_modelScale);
    return false;
}

// ---- Layer B: a sideways sway in two halves.

void CaptureLayerCommands::StartSway() {
    StageCaptures& captures = _player.Stage()._captures;
    const int target = FirstTarget();
    if (!IsEnemy(target)) {
        // When a member is the target, the wait is queued only if the first actor is a member too;
        // otherwise the command ends with nothing queued.
        if (FirstActorIsMember()) {
            QueueNumberCommand(2 * _bHalfFrames);
        }
        return;
    }
    CaptureModels({target - SceneStage::kSideSlots});
    captures.b.on = true;
    captures.b.vector1 = {40, 0, 0, 0};
    captures.b.vector2 = {};
    _bCounter = 0;
    _bState = 1;
    _player.QueueCommand(std::string(SceneCommandText(CaptureLayerBStep)), "");
}

// With a half of 10 frames each pass adds 0.008, so pass 10 reaches 0.08. Pass 11 pins that value,
// the next ten take it down again, and one more switches the layer off.
bool CaptureLayerCommands::StepSway() {
    CaptureWave& layer = _player.Stage()._captures.b;
    const int n = ++_bCounter;
    layer.vector1.z += 0.009F;
    const float step = 0.08F / static_cast<float>(_bHalfFrames);
    if (_bState == 1) {
        if (n > _bHalfFrames) {
            layer.vector1.y = 0.08F;
            _bState = 3;
            // The pass that pins the peak is not counted, so the fall gets its full half of the
            // frames.
            _bCounter = n - 1;
        } else {
            layer.vector1.y += step;
        }
    } else if (_bState == 3) {
        if (n > 2 * _bHalfFrames) {
            layer.vector1.y = 0;
            _bState = 0;
            EndCapture();
            layer.on = false;
            return true;
        }
        // The floor at 0 keeps rounding in the repeated subtraction from turning the sway
        // negative.
        layer.vector1.y = std::max(0.0F, layer.vector1.y - step);
    }
    return false;
}

// ---- Layer C: a swell, a hold and a settling over every struck foe.

void CaptureLayerCommands::StartSwell() {
    StageCaptures& captures = _player.Stage()._captures;
    if (AllTargetsMembers()) {
        QueueNumberCommand(kSwellFrames);
        return;
    }
    // Marked foes are left out. If every foe is marked the list is empty, yet the layer still
    // switches on and runs its full length.
    const std::vector<int> struck = StruckEnemies();
    captures.c.on = true;
    captures.darkenedModels.insert(captures.darkenedModels.end(), struck.begin(), struck.end());
    captures.c.vector1 = {40, 0, 0, 0};
    captures.c.vector2 = {};
    _cCounter = 0;
    _cState = 1;
    _player.QueueCommand(std::string(SceneCommandText(CaptureLayerCStep)), "");
}

// Ten passes of 0.004 build up to 0.04 and the eleventh pins it. The hold lasts until the count is
// 52, counts 53 to 62 take the ten steps off again, and 63 ends the layer.
bool CaptureLayerCommands::StepSwell() {
    CaptureWave& layer = _player.Stage()._captures.c;
    const int n = ++_cCounter;
    layer.vector1.z += 0.008F;
    if (_cState == 1) {
        if (n > 10) {
            layer.vector1.y = 0.04F;
            _cState = 2;
            // The count is set back by two, to 9, so the hold starts at 10. Its bound of 52 and
            // the end at 62 are on this running count, not on counts of their own.
            _cCounter = n - 2;
        } else {
            layer.vector1.y += 0.004F;
        }
    } else if (_cState == 2) {
        if (n >= 52) {
            _cState = 3;
        }
    } else if (_cState == 3) {
        if (n > 62) {
            _cState = 0;
            layer.vector1.y = 0;
            EndCapture();
            layer.on = false;
            return true;
        }
        layer.vector1.y -= 0.004F;
    }
    return false;
}

// ---- Layer D: the struck foes sink in a wave and rise again.

void CaptureLayerCommands::StartSink() {
    StageCaptures& captures = _player.Stage()._captures;
    // Unlike the swell, this queues no wait when only members are targeted, so the script goes
    // straight on.
    if (AllTargetsMembers()) {
        return;
    }
    CaptureModels(StruckEnemies());
    captures.d.on = true;
    _dCounter = 0;
    _dState = 1;
    captures.d.vector1 = {};
    captures.d.vector2 = {14, 0, 0, 0};
    _player.QueueCommand(std::string(SceneCommandText(CaptureLayerEStep)), "");
}

// Each phase restarts the count. Nine passes blend towards -0.06 and the tenth lands on it, 44
// passes hold, and ten more bring it back to 0, where the layer ends: 64 passes in all.
bool CaptureLayerCommands::StepSink() {
    CaptureWave& layer = _player.Stage()._captures.d;
    const int n = ++_dCounter;
    layer.vector2.z += 0.01F;
    const float share = static_cast<float>(n) / 10;
    if (_dState == 1) {
        if (n > 9) {
            layer.vector2.y = -0.06F;
            _dCounter = 0;
            _dState = 2;
        } else {
            layer.vector2.y = Lerp(0, -0.06F, share);
        }
    } else if (_dState == 2) {
        layer.vector2.y = -0.06F;
        if (n > 43) {
            _dCounter = 0;
            _dState = 3;
        }
    } else if (_dState == 3) {
        if (n > 9) {
            layer.vector2.y = 0;
            _dState = 0;
            EndCapture();
            layer.on = false;
            return true;
        }
        layer.vector2.y = Lerp(-0.06F, 0, share);
    }
    return false;
}

// ---- Layer G: the struck foes tremble in their struck motion.

void CaptureLayerCommands::StartTremble() {
    SceneStage& stage = _player.Stage();
    StageCaptures& captures = stage._captures;
    const std::vector<int>& targets = stage.Current()._targetSlots;
    if (AllTargetsMembers()) {
        if (FirstActorIsMember()) {
            QueueNumberCommand(_gFrames);
        }
        return;
    }
    // Each target has a counter at its own index, members and marked foes included, so the whole
    // list has to fit and not just the struck part.
    if (targets.size() > _gCounters.size()) {
        throw ScriptError(fmt::format("a trembling capture takes at most {} targets", _gCounters.size()));
    }
    const std::vector<int> struck = StruckEnemies();
    // With every foe missed nothing trembles, and nothing waits for it.
    if (struck.empty()) {
        return;
    }
    // Applies the same test as StruckEnemies, but walks the full list because the counter's index
    // must be the target's. A foe without a model is still listed and counted; it just plays no
    // motion.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const int target = targets[i];
        if (IsEnemy(target) && !_player.ParticipantHasMark(target)) {
            captures.darkenedModels.push_back(target - SceneStage::kSideSlots);
            if (MapModel* model = stage.Model(target)) {
                model->PlayMotion(kTrembleMotion);
            }
            _gCounters[i] = 0;
        }
    }
    // The step changes vector1.x as it runs, so the preset is copied in afresh for each use.
    captures.g.vector1 = _gPreset;
    _gPastHalf = false;
    captures.g.on = true;
    _player.QueueCommand(std::string(SceneCommandText(CaptureLayerFStep)), "");
}

bool CaptureLayerCommands::StepTremble() {
    SceneStage& stage = _player.Stage();
    CaptureWave& layer = stage._captures.g;
    // The flag is set further down, after this line has run, so the turn shows one pass later. If
    // _gFrames were 40, passes 1 to 20 would add 0.1 each and passes 21 to 41 would take it off.
    layer.vector1.x += _gPastHalf ? -0.1F : 0.1F;
    const std::vector<int>& targets = stage.Current()._targetSlots;
    const std::size_t count = std::min(targets.size(), _gCounters.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int target = targets[i];
        // Must skip the same targets as the start did, since only the others had their counters
        // reset.
        if (!IsEnemy(target) || _player.ParticipantHasMark(target)) {
            continue;
        }
        const int frame = ++_gCounters[i];
        if (frame == _gFrames / 2) {
            _gPastHalf = true;
        }
        // The counters start together, so the first to run out ends the layer for all. The motion
        // is stopped on every foe in the target list, and the return leaves the outer loop at
        // once.
        if (frame > _gFrames) {
            for (const int other : targets) {
                if (MapModel* model = IsEnemy(other) ? stage.Model(other) : nullptr) {
                    model->StopMotion();
                }
            }
            EndCapture();
            layer.on = false;
            return true;
        }
    }
    return false;
}

// ---- Layer E: the picture breaks into blocks and mends.

void CaptureLayerCommands::StartBlocks() {
    StageCaptures& captures = _player.Stage()._captures;
    if (AllTargetsMembers()) {
        QueueNumberCommand(kBlockFrames);
        return;
    }
    CaptureModels(StruckEnemies());
    captures.eOn = true;
    _eState = 1;
    _eCounter = 0;
    _eWave = 0;
    // 256 is the level from which both waves of the step start and to which they return.
    captures.eLevel = 256;
    _player.QueueCommand(std::string(SceneCommandText(CaptureLayerGStep)), "");
}

// Two dips from 256. The first goes to 64 at wave step 8 and is cut off at step 15, on pass 16.
// The second is deeper and slower: close to 16 around step 22, and back at about 256 at step 45.
bool CaptureLayerCommands::StepBlocks() {
    StageCaptures& captures = _player.Stage()._captures;
    const int n = ++_eCounter;
    if (_eState == 1) {
        captures.eLevel = Wave(256, 64, _eWave, 0.0625F);
        if (n >= 16) {
            // The count runs on into the second dip from 15, while the wave restarts. The
            // increment at the end of this pass makes the dip begin at wave step 1, so there n is
            // always the wave step plus 15 and the end at 61 falls on step 46.
            _eCounter = n - 1;
            _eWave = 0;
            _eState = 3;
        }
    } else if (_eState == 3) {
        captures.eLevel = Wave(256, 16, _eWave, 0.0222222F);
        if (n >= 61) {
            _eState = 0;
            EndCapture();
            captures.eOn = false;
            return true;
        }
    }
    ++_eWave;
    return false;
}

// ---- Layer F: the first foe split at its column, or pushed aside, held and let go.

void CaptureLayerCommands::StartShift(const CommandArgs& args) {
    StageCaptures& captures = _player.Stage()._captures;
    // All the fields are read before the target is looked at, because the members' fallback needs
    // the three lengths as well: 4, 6 and 5 make a wait of 15.
    const int in = args.Int(0);
    const int hold = args.Int(1);
    const int out = args.Int(2);
    const float strength = args.Float(3);
    const std::string& keyword = args.Field(4);
    const int target = FirstTarget();
    _fIn = in;
    _fHold = hold;
    _fOut = out;
    _fStrength = strength;
    captures.fKeyword = keyword;
    if (!IsEnemy(target)) {
        QueueNumberCommand(in + hold + out);
        return;
    }
    // This holds the full slot, while the list below takes the foe's number from 0.
    captures.fUnit = target;
    captures.darkenedModels.push_back(target - SceneStage::kSideSlots);
    captures.fOn = true;
    // States 1 and 2 belong to the split, 3 and 4 to the push. Both go through the same code in
    // the step, and the picture tells them apart by the keyword.
    _fState = keyword == StageCaptures::kSplitKeyword ? 1 : 3;
    _fCounter = 0;
    captures.fLevel = 0;
    _player.QueueCommand(std::string(SceneCommandText(CaptureLayerHStep)), "");
}

// With lengths 4, 6 and 5 and a strength of 0.8, passes 1 to 4 go from -0.2 to -0.8, pass 5 pins
// it, and the hold ends on pass 10. The count restarts, five passes ease out, the sixth sets 0,
// and a last one clears the layer.
bool CaptureLayerCommands::StepShift() {
    StageCaptures& captures = _player.Stage()._captures;
    const int n = ++_fCounter;
    const bool split = captures.fKeyword == StageCaptures::kSplitKeyword;
    bool phaseEnds = false;
    switch (_fState) {
        case 1:
        case 3:
            if (n > _fIn) {
                captures.fLevel = -_fStrength;
                // Without a hold the release begins on the next pass, skipping state 5.
                if (_fHold < 1) {
                    phaseEnds = true;
                } else {
                    _fState = 5;
                }
            } else {
                // Reached only while n is within _fIn, so a length of 0 goes to the branch above
                // and never divides.
                captures.fLevel = -(_fStrength / static_cast<float>(_fIn) * static_cast<float>(n));
            }
            break;
        case 5:
            // The count is not reset on entering the hold, so the bound includes the frames of the
            // way in.
            phaseEnds = n >= _fIn + _fHold;
            break;
        case 2:
        case 4:
            if (n > _fOut) {
                captures.fLevel = 0;
                _fState = 6;
            } else {
                // Blends from the level as it stands, not from the full strength, so the shares
                // compound: over 5 frames -0.8 becomes -0.64, then -0.384, then about -0.154.
                captures.fLevel = Lerp(captures.fLevel, 0, static_cast<float>(n) / static_cast<float>(_fOut));
            }
            break;
        // Clearing waits for a pass of its own, so the layer stays on for the pass that sets the
        // level to 0.
        case 6:
            captures.fUnit = -1;
            _fState = 0;
            EndCapture();
            captures.fOn = false;
            return true;
        default:
            break;
    }
    if (phaseEnds) {
        _fCounter = 0;
        _fState = split ? 2 : 4;
    }
    return false;
}

}  // namespace ember
