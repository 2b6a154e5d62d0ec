#pragma once

#include <array>
#include <string_view>

#include "script/scene/commands/slot_animation_commands.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// What the acting units' effect kinds show and sound: a marker over every acting unit, over one unit or at the first
/// target, a glow of the first scene set over the first actor, and the party's plain weapon stroke that the scene
/// goes on with. Each puts the pair of sounds of its kind aside for the sound pair command.
class KindMarkerCommands {
public:
    /// The markers over the actors, one for each kind of weapon; the first is also the held glow's.
    static constexpr std::array<std::string_view, 7> kActorMarkers{SlotAnimationCommands::kFigureGlowModel,
                                                                   "kind_mark_rapier",
                                                                   "kind_mark_axe",
                                                                   "kind_mark_club",
                                                                   "kind_mark_great",
                                                                   "kind_mark_spear",
                                                                   "kind_mark_lunge"};
    /// The marks at the first target; the first is also the hit spark's.
    static constexpr std::array<std::string_view, 6> kTargetMarks{SlotAnimationCommands::kHitSparkModel,
                                                                  "kind_spark_rapier",
                                                                  "kind_spark_axe",
                                                                  "kind_spark_club",
                                                                  "kind_spark_great",
                                                                  "kind_spark_spear"};
    /// A marker of these animations sinks behind the figures after a few passes.
    static constexpr std::array<int, 3> kQueueDropAnimations{4, 5, 8};

    explicit KindMarkerCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartActorMarkers(const CommandArgs& args);
    bool StepActorMarkers();
    void StartUnitMarker(const CommandArgs& args);
    bool StepUnitMarker(const CommandArgs& args);
    void StartTargetMark(const CommandArgs& args);
    bool StepTargetMark(const CommandArgs& args);
    void StartCachedGlow(const CommandArgs& args);
    bool StepCachedGlow(const CommandArgs& args);
    void SwitchToKindScript();

    SceneScriptPlayer& _player;
    /// Passes of the glow over the first actor.
    int _cachedEffectCounter = 0;
};

}  // namespace ember
