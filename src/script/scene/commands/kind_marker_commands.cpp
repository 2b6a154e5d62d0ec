// What the acting units' effect kinds show and sound, and the weapon stroke that the first one names.

#include "script/scene/commands/kind_marker_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;
using Pair = SceneScriptPlayer::SoundPair;

/// What one effect kind shows and sounds in each of the commands.
struct KindRow {
    int kind = 0;
    /// The marker over every actor and its animation.
    int marker = 0;
    int markerAnimation = 0;
    /// The marker over one unit, which only the rapier's kinds choose apart.
    int unitMarker = 0;
    int unitAnimation = 0;
    /// The mark at the first target.
    int mark = 0;
    /// The glow's animation, or -1 for a kind that keeps the first and sounds nothing.
    int glowAnimation = -1;
    Pair pair = Pair::D;
    Pair glowPair = Pair::D;
    /// The party's weapon script that the scene goes on with, and the pair it puts aside.
    int script = 60;
    Pair scriptPair = Pair::G;
};

using enum SceneScriptPlayer::SoundPair;
constexpr std::array<KindRow, 15> kKindRows{{
    {1, 0, 0, 0, 0, 0, 9, D, D, 61, D},
    {2, 0, 1, 0, 1, 0, 3, D, D, 61, D},
    {3, 1, 5, 6, 0, 1, 5, E, E, 65, E},
    {4, 1, 5, 6, 0, 1, 5, E, E, 65, E},
    {5, 2, 0, 2, 0, 2, 0, A, A, 63, A},
    {6, 3, 0, 3, 0, 3, 1, B, B, 64, B},
    {7, 3, 0, 3, 0, 3, 1, B, B, 60, G},
    {8, 0, 0, 0, 0, 0, 9, D, D, 60, G},
    {16, 4, 0, 4, 0, 4, 4, C, C, 62, C},
    {17, 4, 1, 4, 1, 4, 2, C, C, 62, C},
    {18, 4, 0, 4, 0, 4, 4, C, C, 60, G},
    {19, 5, 2, 5, 2, 5, 8, F, F, 66, F},
    {20, 5, 0, 5, 0, 5, 6, F, F, 66, F},
    {21, 5, 1, 5, 1, 5, 7, F, F, 66, F},
    {23, 4, 2, 4, 2, 4, 10, C, D, 60, G},
}};
/// Any other kind, and an actor without one.
constexpr KindRow kOtherKind{0, 0, 0, 0, 0, 0, -1, D, D, 60, G};

const KindRow& RowOf(int kind) {
    const auto found = std::ranges::find(kKindRows, kind, &KindRow::kind);
    return found != kKindRows.end() ? *found : kOtherKind;
}

/// The kind of the actor at that place of the list; one past its end counts as any other kind.
int KindAt(const SceneRequest& scene, std::size_t place) {
    return place < scene._targetExtras.size() ? scene._targetExtras[place] : kOtherKind.kind;
}

/// The place in the actors' list whose kind a marker shows, from field 1. The battle gives kinds only to the actions
/// that a weapon carries out, so a place past the list shows the kind of any other action.
std::size_t KindPlace(const CommandArgs& args) {
    const int place = args.Int(1);
    if (place < 0) {
        throw ScriptError("an actor's place in the list cannot be negative");
    }
    return static_cast<std::size_t>(place);
}

constexpr float kMarkerScale = 2.25F;
constexpr float kMarkerLift = 22;
constexpr int kInFrontQueue = 2661;
constexpr int kLeaderQueue = 2661;
constexpr int kFifthQueue = 2663;
constexpr int kBehindQueue = 2659;
/// Passes that a marker over the actors stays: longer for the rapier's kinds.
constexpr int kMarkerLife = 5;
constexpr int kRapierMarkerLife = 7;
/// The marker over one unit ends on this pass, whatever its animation does.
constexpr int kUnitMarkerPasses = 13;
/// The first target marks stand in the slots after the figures'.
constexpr int kMarkSlots = SceneStage::kSideSlots;
constexpr int kMiddleAnchor = 1;
/// The glow sinks behind the figures on this pass when its animation is one of those that do.
constexpr int kGlowDropPass = 3;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

void Pin(DisplayObject& object, engine::Vec2 point) {
    object.SetPosition(point.x, point.y - kMarkerLift);
}

bool IsRapierKind(int kind) {
    return kind == 3 || kind == 4;
}

}  // namespace

void KindMarkerCommands::Register(CommandTable& table) {
    table.AddOnce(KindMarkerA, [this](const CommandArgs& args) { StartActorMarkers(args); });
    table.AddPolled(KindMarkerAStep, [this](const CommandArgs&) { return StepActorMarkers(); });
    table.AddOnce(KindMarkerB, [this](const CommandArgs& args) { StartUnitMarker(args); });
    table.AddPolled(KindMarkerBStep, [this](const CommandArgs& args) { return StepUnitMarker(args); });
    table.AddOnce(KindMarkerC, [this](const CommandArgs& args) { StartTargetMark(args); });
    table.AddPolled(KindMarkerCStep, [this](const CommandArgs& args) { return StepTargetMark(args); });
    table.AddOnce(KindMarkerD, [this](const CommandArgs& args) { StartCachedGlow(args); });
    table.AddPolled(KindMarkerDStep, [this](const CommandArgs& args) { return StepCachedGlow(args); });
    table.AddOnce(KindMarkerE, [this](const CommandArgs&) { SwitchToKindScript(); });
}

void KindMarkerCommands::StartActorMarkers(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    if (scene._actorSlots.size() > static_cast<std::size_t>(SceneStage::kSpriteSlotCount)) {
        throw ScriptError("more actors than sprite slots for their markers");
    }
    for (const int unit : scene._actorSlots) {
        SceneStage::CheckedSlot(unit);
    }
    _player.Motion()._moveFrame = 0;
    for (std::size_t i = 0; i < scene._actorSlots.size(); ++i) {
        const int unit = scene._actorSlots[i];
        const KindRow& row = RowOf(KindAt(scene, i));
        DisplayObject& marker = stage.PutSlot(static_cast<int>(i));
        const bool loaded = marker.CreateModel(SceneModelPath(kActorMarkers[static_cast<std::size_t>(row.marker)]));
        _player.AddSoundPair(row.pair);
        if (!loaded) {
            continue;
        }
        marker.PlayAnimation(row.markerAnimation);
        marker.SetVisible(true);
        marker.SetScale(kMarkerScale, kMarkerScale);
        marker.SetRenderQueue(unit == 0 ? kLeaderQueue : unit == 4 ? kFifthQueue : kBehindQueue);
        Pin(marker, stage._slotPositions[static_cast<std::size_t>(unit)]);
        marker.SetLoop(false);
    }
    _player.QueueCommand(Text(KindMarkerAStep), args.Text());
}

bool KindMarkerCommands::StepActorMarkers() {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int pass = ++_player.Motion()._moveFrame;
    const std::size_t count =
        std::min(scene._actorSlots.size(), static_cast<std::size_t>(SceneStage::kSpriteSlotCount));
    bool stayed = false;
    for (std::size_t i = 0; i < count; ++i) {
        DisplayObject* marker = stage.Slot(static_cast<int>(i));
        if (marker == nullptr) {
            continue;
        }
        const int life = IsRapierKind(KindAt(scene, i)) ? kRapierMarkerLife : kMarkerLife;
        if (marker->HasModel() && life >= pass) {
            Pin(*marker, stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(scene._actorSlots[i]))]);
            stayed = true;
            continue;
        }
        if (marker->HasModel()) {
            marker->SetVisible(false);
        }
        stage.ReleaseSlot(static_cast<int>(i));
    }
    return !stayed;
}

void KindMarkerCommands::StartUnitMarker(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int unit = SceneStage::CheckedSlot(args.Int(0));
    const KindRow& row = RowOf(KindAt(scene, KindPlace(args)));
    _player.Motion()._slotMoveFrame[static_cast<std::size_t>(unit)] = 0;
    DisplayObject& marker = stage.PutSlot(unit);
    const bool loaded = marker.CreateModel(SceneModelPath(kActorMarkers[static_cast<std::size_t>(row.unitMarker)]));
    _player.AddSoundPair(row.pair);
    if (loaded) {
        marker.PlayAnimation(row.unitAnimation);
        marker.SetVisible(true);
        marker.SetScale(kMarkerScale, kMarkerScale);
        marker.SetRenderQueue(kInFrontQueue);
        Pin(marker, stage._slotPositions[static_cast<std::size_t>(unit)]);
        marker.SetLoop(false);
    }
    _player.QueueCommand(Text(KindMarkerBStep), args.Text());
}

bool KindMarkerCommands::StepUnitMarker(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int unit = SceneStage::CheckedSlot(args.Int(0));
    DisplayObject* marker = stage.Slot(unit);
    if (marker == nullptr || !marker->HasModel()) {
        return true;
    }
    Pin(*marker, stage._slotPositions[static_cast<std::size_t>(unit)]);
    if (++_player.Motion()._slotMoveFrame[static_cast<std::size_t>(unit)] < kUnitMarkerPasses) {
        return false;
    }
    // The slot keeps its object, without a model.
    marker->SetVisible(false);
    marker->Release();
    return true;
}

void KindMarkerCommands::StartTargetMark(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int slot = kMarkSlots + args.Index(0, SceneStage::kSpriteSlotCount - kMarkSlots);
    const std::size_t place = KindPlace(args);
    if (scene._targetSlots.empty()) {
        throw ScriptError("a mark at the first target without a target");
    }
    SceneValue request;
    request.slot = SceneStage::CheckedSlot(scene._targetSlots.front());
    request.kind = kMiddleAnchor;
    const engine::Vec2 point = stage.GetPosition(request, false, false);
    const KindRow& row = RowOf(KindAt(scene, place));
    DisplayObject& mark = stage.PutSlot(slot);
    const bool loaded = mark.CreateModel(SceneModelPath(kTargetMarks[static_cast<std::size_t>(row.mark)]));
    _player.AddSoundPair(row.pair);
    if (loaded) {
        mark.PlayAnimation(0);
        mark.SetVisible(true);
        mark.SetScale(1, 1);
        mark.SetRenderQueue(kInFrontQueue);
        mark.SetPosition(point.x, point.y);
        mark.SetLoop(false);
    }
    _player.QueueCommand(Text(KindMarkerCStep), args.Text());
}

bool KindMarkerCommands::StepTargetMark(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = kMarkSlots + args.Index(0, SceneStage::kSpriteSlotCount - kMarkSlots);
    DisplayObject* mark = stage.Slot(slot);
    if (mark != nullptr && mark->HasModel()) {
        if (!mark->IsAnimationDone()) {
            return false;
        }
        mark->SetVisible(false);
    }
    stage.ReleaseSlot(slot);
    return true;
}

void KindMarkerCommands::StartCachedGlow(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int index = args.WholeInt();
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    DisplayObject& glow = GetCachedAnimation(index);
    const KindRow& row = RowOf(KindAt(scene, 0));
    if (glow.HasModel()) {
        glow.SetVisible(true);
        Pin(glow, point);
        glow.SetLoop(false);
        glow.PlayAnimation(0);
        if (row.glowAnimation >= 0) {
            glow.PlayAnimation(row.glowAnimation);
        }
    }
    if (row.glowAnimation >= 0) {
        _player.AddSoundPair(row.glowPair);
    }
    _cachedEffectCounter = 0;
    _player.QueueCommand(Text(KindMarkerDStep), args.Text());
}

bool KindMarkerCommands::StepCachedGlow(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int index = args.WholeInt();
    if (index < 0 || index >= TextStyleTables::kModelCountA) {
        throw ScriptError("there is no scene model for the glow over the actor");
    }
    auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(index)];
    if (entry && entry->HasModel()) {
        ++_cachedEffectCounter;
        if (_cachedEffectCounter == kGlowDropPass &&
            std::ranges::find(kQueueDropAnimations, entry->GetAnimationIndex()) != kQueueDropAnimations.end()) {
            entry->SetRenderQueue(kBehindQueue);
        }
        Pin(*entry, stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())]);
    }
    return ReleaseWhenPlayed(entry);
}

void KindMarkerCommands::SwitchToKindScript() {
    SceneStage& stage = _player.Stage();
    SceneRequest& scene = stage.Current();
    // An action without effect kinds goes on as one of any other kind.
    const KindRow& row = RowOf(KindAt(scene, 0));
    stage._line = -1;
    scene._kind = SceneKind::AllySkill;
    scene._scriptNumber = row.script;
    _player.AddSoundPair(row.scriptPair);
}

}  // namespace ember
