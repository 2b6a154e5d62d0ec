// The first enemy's changes of form, and switches of the scene.

#include "script/scene/commands/model_swap_commands.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using enum SceneCommand;

/// While the first form plays, the script stays on these lines.
constexpr int kRiseHoldLine = 35;
constexpr int kFallHoldLine = 28;
/// The motions of the changes: the first form's rising, the risen form's fall, and the standing one.
constexpr int kStanding = 0;
constexpr int kChangeMotion = 1;
constexpr int kRiseMotion = 2;
constexpr int kFallMotion = 3;
/// The sounds of the changes, and the frames of their motions on which they play.
constexpr int kStirSound = 42;
constexpr int kBreakSound = 38;
constexpr int kDissolveSound = 234;
constexpr int kFlareSound = 36;
constexpr int kStirFrame = 2;
constexpr int kBreakFrame = 54;
constexpr int kDissolveFrame = 140;
constexpr int kRiseSoundFrame = 1;
constexpr int kFlareFrame = 1;
constexpr int kDarkenFrame = 30;
constexpr int kFallDissolveFrame = 148;
constexpr int kFlashBackFrame = 230;
constexpr int kFlashAlpha = 255;
constexpr int kFlashLength = 18;
constexpr int kDarkenLength = 4;
constexpr int kReadyPose = 6;
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};

void PlaySound(int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(0, number));
}

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// Each change of form is a pair of polled commands. The first waits for the running motion to end,
// starts the next one and queues the second; the second plays effects by frame number until that
// motion ends too. The enemy's model is fetched anew on each pass, because a swap destroys the old
// object and a kept pointer would dangle.
void ModelSwapCommands::Register(CommandTable& table) {
    table.AddPolled(ModelSwapC, [this](const CommandArgs&) { return StepFirstChange(); });
    table.AddPolled(ModelSwapCStep, [this](const CommandArgs&) { return StepFirstChangeSounds(); });
    table.AddPolled(ModelSwapF, [this](const CommandArgs&) { return StepRise(); });
    table.AddPolled(ModelSwapFStep, [this](const CommandArgs&) { return StepRiseSound(); });
    table.AddPolled(ModelSwapG, [this](const CommandArgs&) { return StepFall(); });
    table.AddPolled(ModelSwapGStep, [this](const CommandArgs&) { return StepFallEffects(); });
    // Both fade commands share one method; the flag chooses between InitFrom and InitTo.
    table.AddOnce(ModelSwapD, [this](const CommandArgs& args) { StartFade(args, true); });
    table.AddOnce(ModelSwapDStep, [this](const CommandArgs& args) { StartFade(args, false); });
    table.AddOnce(ModelSwapE, [this](const CommandArgs& args) { SetScreenFill(args); });
    table.AddOnce(ModelSwapEStep, [](const CommandArgs&) { GameMain::Preset().LookupPresetByName(); });
    table.AddOnce(ModelSwapA, [this](const CommandArgs& args) { HoldActorFigure(args); });
    table.AddOnce(ModelSwapB, [this](const CommandArgs& args) { ClearTargetTint(args); });
    table.AddOnce(ModelSwapH, [this](const CommandArgs&) { ReadyPartyTargets(); });
}

// A missing model counts as done; otherwise the commands that wait on it would never finish.
bool ModelSwapCommands::FirstMotionDone() const {
    const MapModel* first = _player.Stage().Model(SceneStage::kSideSlots);
    return first == nullptr || first->IsAnimationDone();
}

// Without a model this gives -1, which matches none of the effect frames, the lowest of which is
// 1.
int ModelSwapCommands::FirstFrame() const {
    const MapModel* first = _player.Stage().Model(SceneStage::kSideSlots);
    return first == nullptr ? -1 : first->GetFrame();
}

void ModelSwapCommands::SwapFirstModel(int number, int motion) {
    SceneStage& stage = _player.Stage();
    // This array is indexed by enemy alone, so entry 0 goes with the unit that Model() is asked
    // for as kSideSlots. It is a reference, so the move at the end replaces the stage's own
    // pointer.
    auto& entry = stage._slotModels[0];
    if (entry) {
        entry->SetVisible(false);
        entry->Release();
    }
    // The new model is loaded and set up in a local pointer and takes the slot last. That
    // assignment destroys the old model, so pointers to it must not be used afterwards.
    auto model = std::make_unique<MapModel>();
    model->Load(number);
    model->SetRenderQueue(stage_queues::kModel);
    // The stage puts every model at its slot's point each frame, so this first place does not last.
    const engine::Vec2 first = stage._slotPositions[0];
    model->SetPositionOffset(static_cast<int>(first.x), static_cast<int>(first.y));
    model->PlayAnimation(motion);
    entry = std::move(model);
}

bool ModelSwapCommands::StepFirstChange() {
    const std::vector<int>& numbers = _player.Stage().Current()._slotValues;
    // Checked before the wait, so a request without a model number fails on the first pass and
    // front() is not called on an empty list.
    if (numbers.empty()) {
        throw ScriptError("the first enemy's change of form names no model");
    }
    if (!FirstMotionDone()) {
        return false;
    }
    SwapFirstModel(numbers.front(), kChangeMotion);
    _player.QueueCommand(Text(ModelSwapCStep), "");
    return true;
}

bool ModelSwapCommands::StepFirstChangeSounds() {
    // Sounds are handled before the end of the motion is tested, so one that falls on the last
    // frame still plays. The match is exact: a frame that no pass sees goes by without its sound.
    switch (FirstFrame()) {
        case kStirFrame:
            PlaySound(kStirSound);
            break;
        case kBreakFrame:
            PlaySound(kBreakSound);
            break;
        case kDissolveFrame:
            // Stops the sounds already running first; in the other order the new sound would be
            // cut as well.
            AudioManager::StopAllSe();
            PlaySound(kDissolveSound);
            break;
        default:
            break;
    }
    if (!FirstMotionDone()) {
        return false;
    }
    // The model may be missing here, since FirstMotionDone is also true without one; the script is
    // ended either way.
    if (MapModel* first = _player.Stage().Model(SceneStage::kSideSlots)) {
        first->PlayAnimation(kStanding);
    }
    _player.QueueCommand(Text(EndScript), "");
    return true;
}

bool ModelSwapCommands::StepRise() {
    if (!FirstMotionDone()) {
        // Written again on each waiting pass, which keeps the script's line at 35 until the motion
        // is over. After that this method no longer touches the line.
        _player.Stage()._line = kRiseHoldLine;
        return false;
    }
    // Unlike StepFirstChange, which takes the model number from the request, this change has a
    // fixed form.
    SwapFirstModel(kRisenForm, kRiseMotion);
    _player.QueueCommand(Text(ModelSwapFStep), "");
    return true;
}

bool ModelSwapCommands::StepRiseSound() {
    if (FirstFrame() == kRiseSoundFrame) {
        PlaySound(kStirSound);
    }
    if (!FirstMotionDone()) {
        return false;
    }
    // The risen form goes over to standing, but no EndScript is queued, in contrast to
    // StepFirstChangeSounds.
    if (MapModel* first = _player.Stage().Model(SceneStage::kSideSlots)) {
        first->PlayAnimation(kStanding);
    }
    return true;
}

bool ModelSwapCommands::StepFall() {
    if (!FirstMotionDone()) {
        _player.Stage()._line = kFallHoldLine;
        return false;
    }
    // The present model plays its own fall, so nothing is swapped yet; the last form replaces it
    // when StepFallEffects ends. The effects are queued even if there is no model, and then they
    // finish on their first pass.
    if (MapModel* first = _player.Stage().Model(SceneStage::kSideSlots)) {
        first->PlayAnimation(kFallMotion);
    }
    _player.QueueCommand(Text(ModelSwapGStep), "");
    return true;
}

bool ModelSwapCommands::StepFallEffects() {
    // The effects follow the fall motion's frames: 1, 30, 148 and 230. ScreenFade2 serves frames 1
    // and 230 and ScreenFade serves frame 30, so the two fades are held by separate objects.
    switch (FirstFrame()) {
        case kFlareFrame:
            _player.ScreenFade2().InitFrom(kFlashAlpha, kFlashLength, false);
            PlaySound(kFlareSound);
            break;
        case kDarkenFrame:
            // The effigy falls where it was fought: the stage lights again on the battle's own map, not on another.
            _player.ScreenFade().InitTo(0, kDarkenLength, false);
            GameMain::Preset().ReloadBattleBackground();
            break;
        case kFallDissolveFrame:
            PlaySound(kDissolveSound);
            break;
        case kFlashBackFrame:
            _player.ScreenFade2().InitTo(kFlashAlpha, kFlashLength, false);
            break;
        default:
            break;
    }
    if (!FirstMotionDone()) {
        return false;
    }
    // The swap waits until the fall has played out, because it destroys the model that was playing
    // it. The sounds are stopped before TargetBursts is queued, so the stop cannot cut what that
    // command plays.
    SwapFirstModel(kLastForm, kStanding);
    AudioManager::StopAllSe();
    _player.QueueCommand(Text(TargetBursts), "");
    return true;
}

void ModelSwapCommands::StartFade(const CommandArgs& args, bool from) {
    const int alpha = args.Int(0);
    const int length = args.Int(1);
    const int white = args.Int(2);
    // Both ends are allowed: 0 and 255 pass, -1 and 256 raise an error. The test comes before
    // either fade is started, so a refused value leaves the current fade alone. The length is
    // handed on unchecked.
    if (alpha < 0 || alpha > 255) {
        throw ScriptError("a fade's strength is a byte");
    }
    if (from) {
        _player.ScreenFade().InitFrom(alpha, length, white != 0);
    } else {
        _player.ScreenFade().InitTo(alpha, length, white != 0);
    }
}

void ModelSwapCommands::SetScreenFill(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    // The word must match exactly; anything other than "on" switches the fill off.
    stage._screenTintOn = args.Field(0) == kOnWord;
    // Without a second field the earlier colour stays, so a plain "on" brings back the last fill.
    // If the field is there, any word but "white" gives black.
    if (args.Has(1)) {
        stage._screenTint = args.Field(1) == kWhiteWord ? kWhite : kBlack;
    }
}

void ModelSwapCommands::HoldActorFigure(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    // Any word other than "on" lets the figure go again. An actor without a sprite is passed over.
    const bool held = args.Field(0) == kOnWord;
    if (CharacterSprite* sprite = stage.Sprite(stage.ActorSlot())) {
        sprite->_suspended = held;
    }
}

void ModelSwapCommands::ClearTargetTint(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // This switch ignores case, so "OFF" and "Off" work too, and any other word does nothing. The
    // test for an empty list must come before front() below, which is undefined on an empty
    // vector.
    if (Lower(args.Field(0)) != kOffWord || scene._targetSlots.empty()) {
        return;
    }
    const auto target = static_cast<std::size_t>(SceneStage::CheckedSlot(scene._targetSlots.front()));
    stage._paletteBlendActive[target] = false;
}

void ModelSwapCommands::ReadyPartyTargets() {
    SceneStage& stage = _player.Stage();
    for (const int target : stage.Current()._targetSlots) {
        // The order matters: the slot is known to lie in the party's range before it is used as an
        // index into UnitFlags. Enemies, negative slots and members whose flag is set keep their
        // state.
        if (target >= 0 && target < SceneStage::kSideSlots && !GameState::UnitFlags[target]) {
            stage._unitStates[static_cast<std::size_t>(target)] = kReadyPose;
        }
    }
}

}  // namespace ember
