// Guard marks over the party, the sounds of a miss, and holding or hiding cached effects.

#include "script/scene/commands/guard_mark_commands.h"

#include <algorithm>
#include <string>

#include "battle/units/battle_unit.h"
#include "core/util/ranges.h"
#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/sound_commands.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kMarkSound = 222;
constexpr int kMarkSoundAlt = 217;
constexpr int kMissSound = 221;
/// The mark of unit u is entry u + 102 of the first cache.
constexpr int kFirstMark = 102;
/// The mark holds its first frame this long before its animation runs.
constexpr int kMarkHold = 28;
// Added to the unit's current position: a unit at (100, 200) has its mark at (105, 178).
constexpr engine::Vec2 kMarkOffset{5, -22};
constexpr float kTargetMarkScale = 1.125F;
/// The enemy action whose mark sounds otherwise.
constexpr int kAltMarkAction = 126;

/// The mark's animation follows the guarding member's condition: one look for the third, one for the second,
/// and a plain one otherwise.
int MarkAnimationFor(StatusCode status) {
    // These are animation numbers within the mark's model, not status codes.
    constexpr int kThirdStatusMark = 1;
    constexpr int kSecondStatusMark = 0;
    constexpr int kPlainMark = 2;
    switch (status) {
        case StatusCode::Status3:
            return kThirdStatusMark;
        case StatusCode::Status2:
            return kSecondStatusMark;
        default:
            return kPlainMark;
    }
}

// An empty list counts as all missed, because all_of is true when there is nothing to test.
bool AllMissed(const SceneRequest& scene) {
    return std::ranges::all_of(scene._targetMarkA, [](bool missed) { return missed; });
}

/// The display object that a keyword and an index name, or none; `listed` says whether the keyword names a list.
DisplayObject* Addressed(SceneStage& stage, const std::string& word, int index, bool& listed) {
    // A generic lambda lets one body serve all three caches. It sets `listed` before testing the
    // index, so a caller can tell a known word with nothing behind it from an unknown word; both
    // return null.
    auto at = [&](auto& cache) -> DisplayObject* {
        listed = true;
        return index >= 0 && index < static_cast<int>(cache.size()) ? cache[static_cast<std::size_t>(index)].get()
                                                                    : nullptr;
    };
    listed = false;
    if (word == GuardMarkCommands::kFirstCacheWord) {
        return at(TextStyleTables::ModelCacheA);
    }
    if (word == GuardMarkCommands::kSecondCacheWord) {
        return at(TextStyleTables::ModelCacheB);
    }
    if (word == GuardMarkCommands::kThirdCacheWord) {
        return at(TextStyleTables::ModelCacheC);
    }
    // The text of the UnitIconA command doubles as the word for the stage's sprite slots.
    if (word == SceneCommandText(UnitIconA)) {
        listed = true;
        return index >= 0 && index < SceneStage::kSpriteSlotCount ? stage.Slot(index) : nullptr;
    }
    return nullptr;
}

void Drop(SceneStage& stage, const std::string& word, int index) {
    auto drop = [&](auto& cache) {
        // An index outside the cache, or an entry that is already empty, is passed over quietly.
        // The object is hidden and released before the pointer is dropped, since nothing can reach
        // it through the cache afterwards.
        if (index >= 0 && index < static_cast<int>(cache.size()) && cache[static_cast<std::size_t>(index)]) {
            cache[static_cast<std::size_t>(index)]->SetVisible(false);
            cache[static_cast<std::size_t>(index)]->Release();
            cache[static_cast<std::size_t>(index)].reset();
        }
    };
    if (word == GuardMarkCommands::kFirstCacheWord) {
        drop(TextStyleTables::ModelCacheA);
    } else if (word == GuardMarkCommands::kSecondCacheWord) {
        drop(TextStyleTables::ModelCacheB);
    } else if (word == GuardMarkCommands::kThirdCacheWord) {
        drop(TextStyleTables::ModelCacheC);
    } else if (word == SceneCommandText(UnitIconA)) {
        stage.ReleaseSlot(index);
    }
}

}  // namespace

// Marks pass through three commands: GuardMarks or GuardMarksFollow queues one GuardMark for each
// guarded target, and that queues GuardMarkStep, which is polled until the mark is over. Holding a
// frame and repeating the miss sound work in the same way, each with its own counter here.
void GuardMarkCommands::Register(CommandTable& table) {
    table.AddOnce(GuardMarks, [this](const CommandArgs& args) { QueueMarks(args, false); });
    table.AddOnce(GuardMarksFollow, [this](const CommandArgs& args) { QueueMarks(args, true); });
    table.AddOnce(GuardMark, [this](const CommandArgs& args) { StartMark(args); });
    table.AddPolled(GuardMarkStep, [this](const CommandArgs& args) { return StepMark(args); });
    // The enumerator needs its full name because the class has a method called ReleaseDisplay,
    // which hides it inside member functions.
    table.AddOnce(SceneCommand::ReleaseDisplay, [this](const CommandArgs& args) { this->ReleaseDisplay(args, false); });
    table.AddOnce(ReleaseDisplayIfAllMissed, [this](const CommandArgs& args) { this->ReleaseDisplay(args, true); });
    table.AddOnce(HoldDisplayFrame, [this](const CommandArgs& args) {
        _player.QueueCommand(std::string(SceneCommandText(HoldDisplayFrameStep)), args.Text());
        _frameHoldCounter = 0;
    });
    table.AddOnce(HoldDisplayFrameIfAllMissed, [this](const CommandArgs& args) {
        // Unless all targets were missed, nothing is queued and the command has no effect.
        if (AllMissed(_player.Stage().Current())) {
            _player.QueueCommand(std::string(SceneCommandText(HoldDisplayFrameStep)), args.Text());
            _frameHoldCounter = 0;
        }
    });
    table.AddPolled(HoldDisplayFrameStep, [this](const CommandArgs& args) { return HoldFrame(args); });
    table.AddOnce(SeStopFirst, [](const CommandArgs& args) {
        AudioManager::StopFirstSe(SoundCommands::MakeNumberedSoundName(args.Int(0)));
    });
    table.AddOnce(MissSound, [this](const CommandArgs& args) {
        if (!AllMissed(_player.Stage().Current())) {
            return;
        }
        // The first sound plays at once and the step adds the rest. Without a second field there
        // is no repetition.
        PlayMissSound();
        if (args.Count() >= 2) {
            // The step divides by the interval, so an interval of 0 has to be refused before the
            // step is queued.
            if (args.Int(1) < 1) {
                throw ScriptError(args.Name() + ":" + args.Text() + ": the interval is at least 1");
            }
            _soundRepeatCounter = 0;
            _player.QueueCommand(std::string(SceneCommandText(MissSoundStep)), args.Text());
        }
    });
    table.AddPolled(MissSoundStep, [this](const CommandArgs& args) {
        const int times = args.Int(0);
        const int interval = args.Int(1);
        if (interval < 1) {
            throw ScriptError(args.Name() + ":" + args.Text() + ": the interval is at least 1");
        }
        const int count = ++_soundRepeatCounter;
        if (count % interval == 0) {
            PlayMissSound();
        }
        // The 1 stands for the sound that the start command played. For 3 times at an interval of
        // 10, the step plays on passes 10 and 20, and on pass 20 the sum 20 / 10 + 1 reaches 3 and
        // ends it.
        if (count / interval + 1 >= times) {
            _soundRepeatCounter = 0;
            return true;
        }
        return false;
    });
    table.AddOnce(MissSoundForUnit, [this](const CommandArgs& args) {
        const SceneRequest& scene = _player.Stage().Current();
        const int unit = args.Int(0);
        // The field holds a unit's slot, while the miss marks are listed in target order, so the
        // slot is first turned into its place among the targets.
        if (ValueAt(scene._targetMarkA, IndexOf(scene._targetSlots, unit))) {
            PlayMissSound();
        }
    });
}

// The sound is placed at the x of the first target. For an ally's skill, or when there are no
// targets, the actor's x is used instead.
void GuardMarkCommands::PlayMissSound() const {
    const SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int unit = scene._kind != SceneKind::AllySkill && !scene._targetSlots.empty() ? scene._targetSlots.front()
                                                                                        : stage.ActorSlot();
    SceneStage::PlaySound(kMissSound, stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(unit))].x);
}

void GuardMarkCommands::QueueMarks(const CommandArgs& args, bool follow) {
    const SceneRequest& scene = _player.Stage().Current();
    // A number in the first field is a place in the target list, not a slot: with targets 4, 7 and
    // 2, a 1 picks unit 7. Anything else picks all targets.
    const bool one = args.IsInt(0);
    const int only = one ? args.Int(0) : -1;
    for (std::size_t i = 0; i < scene._targetSlots.size(); ++i) {
        if (one && static_cast<int>(i) != only) {
            continue;
        }
        const int unit = scene._targetSlots[i];
        // Even a target picked by number gets a mark only if it is among the flagged ones.
        if (std::ranges::find(scene._flaggedTargetsD, unit) == scene._flaggedTargetsD.end()) {
            continue;
        }
        // StartMark reads the slot from field 1 and the follow word from field 2, so the prefix
        // must fill field 0 and the suffix must come last.
        std::string argument = kMarkPrefix + std::to_string(unit);
        if (follow) {
            argument += kFollowSuffix;
        }
        _player.QueueCommand(std::string(SceneCommandText(GuardMark)), argument);
    }
}

void GuardMarkCommands::StartMark(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int unit = SceneStage::CheckedSlot(args.Int(1));
    const int sound =
        scene._code == kAltMarkAction && scene._kind == SceneKind::EnemySkill ? kMarkSoundAlt : kMarkSound;
    AudioManager::StopSeExcept(SoundCommands::MakeNumberedSoundName(sound));
    _player.Motion()._seSilenced = true;
    SceneStage::PlaySound(kMarkSound, stage._slotPositions[static_cast<std::size_t>(unit)].x);
    // The sound has already been played at this point. An enemy, or a member hit by one of the
    // exempt enemy actions, gets the sound but no mark and no braced pose.
    if (unit >= SceneStage::kSideSlots) {
        return;
    }
    if (scene._kind == SceneKind::EnemySkill && std::ranges::find(TextStyleTables::kMarkExemptSubjects, scene._code) !=
                                                    TextStyleTables::kMarkExemptSubjects.end()) {
        return;
    }
    DisplayObject& mark = GetCachedAnimation(unit + kFirstMark);
    // Without a model there is nothing to wait for, so the pose is left alone and no step is
    // queued.
    if (!mark.HasModel()) {
        return;
    }
    mark.SetVisible(true);
    if (args.Field(0) == scene_keywords::kTarget) {
        mark.SetScale(kTargetMarkScale, kTargetMarkScale);
    }
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(unit)] + kMarkOffset;
    mark.SetPosition(point.x, point.y);
    mark.SetLoop(false);
    const BattleUnit* battleUnit = stage.Unit(unit);
    // A slot without a unit is treated as having no status and gets the plain mark.
    const StatusCode status = battleUnit != nullptr ? battleUnit->GetStatusCode() : StatusCode::None;
    mark.PlayAnimation(MarkAnimationFor(status));
    stage._unitStates[static_cast<std::size_t>(unit)] = stage_poses::kBraced;
    // The counter belongs to the unit, so marks over several members can run side by side. It must
    // start from zero here, or the hold on the first frame would be cut short.
    _player.Motion()._unitCounters[static_cast<std::size_t>(unit)] = 0;
    // The step's text has no leading word: the slot is field 0 and the follow word field 1, each
    // one place earlier than in StartMark's text.
    std::string argument = std::to_string(unit);
    if (args.Count() >= 3 && args.Field(2) == kFollowWord) {
        argument += kFollowSuffix;
    }
    _player.QueueCommand(std::string(SceneCommandText(GuardMarkStep)), argument);
}

bool GuardMarkCommands::StepMark(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int unit = SceneStage::CheckedSlot(args.Int(0));
    const int count = ++_player.Motion()._unitCounters[static_cast<std::size_t>(unit)];
    const int mark = unit + kFirstMark;
    // Taken by reference, so that resetting it empties the cache entry itself.
    auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(mark)];
    // A mark that another command has released counts as finished.
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    // Only a following mark is placed again on each pass; another stays where StartMark put it,
    // even if the unit moves.
    if (args.Count() >= 2 && args.Field(1) == kFollowWord) {
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(unit)] + kMarkOffset;
        entry->SetPosition(point.x, point.y);
    }
    // The animation was started along with the mark, so it is set back to frame 0 on each of
    // passes 1 to 28 and can run on only from pass 29.
    if (count <= kMarkHold) {
        entry->SetFrame(0);
    }
    return ReleaseWhenPlayed(entry);
}

void GuardMarkCommands::ReleaseDisplay(const CommandArgs& args, bool onlyWhenAllMissed) {
    SceneStage& stage = _player.Stage();
    if (onlyWhenAllMissed && !AllMissed(stage.Current())) {
        return;
    }
    const std::string& word = args.Field(0);
    // The conditional form may leave the index out. It then becomes -1, which matches no cache
    // entry.
    const int index = onlyWhenAllMissed ? args.IntOr(1, -1) : args.Int(1);
    const bool cache = word == kFirstCacheWord || word == kSecondCacheWord || word == kThirdCacheWord;
    // The word for sprite slots is accepted only in the conditional form; the plain form takes it
    // no further than the test for the overlay word below.
    if (cache || (onlyWhenAllMissed && word == SceneCommandText(UnitIconA))) {
        Drop(stage, word, index);
        return;
    }
    if (onlyWhenAllMissed) {
        // Any other word clears every effect over the stage.
        for (auto& effect : stage._overlays) {
            // Neither the word nor the index matters here, and empty entries are skipped.
            if (effect) {
                effect->Release();
                effect.reset();
            }
        }
        return;
    }
    // An index out of range is ignored, but an empty slot within range is an error in the script.
    if (word == kEffectSlotsWord && index >= 0 && index < static_cast<int>(stage._overlays.size())) {
        auto& effect = stage._overlays[static_cast<std::size_t>(index)];
        if (!effect) {
            throw ScriptError(args.Name() + ":" + args.Text() + ": the effect slot is empty");
        }
        effect->SetVisible(false);
        effect->Release();
        effect.reset();
    }
    // The extra effect slots hold nothing that any command puts there.
}

bool GuardMarkCommands::HoldFrame(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const std::string& word = args.Field(0);
    const int index = args.Int(1);
    const int frame = args.Int(2);
    const int count = args.Int(3);
    // The old value is compared, so a count of 3 sets the frame on three passes and ends on the
    // fourth; a count of 0 ends at once.
    const int done = _frameHoldCounter++;
    if (done >= count) {
        return true;
    }
    bool listed = false;
    DisplayObject* object = Addressed(stage, word, index, listed);
    // An unknown word still waits out the full count, so the script's timing stays the same.
    if (!listed) {
        return false;
    }
    // A known word whose object is gone or has no model ends the hold early, as there is no frame
    // to keep.
    if (object == nullptr || !object->HasModel()) {
        return true;
    }
    // Set again on every pass, since a running animation would otherwise move on from the frame.
    object->SetFrame(frame);
    return false;
}

}  // namespace ember
