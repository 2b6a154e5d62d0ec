// The stream of effect copies.

#include "script/scene/commands/effect_stream_commands.h"

#include <fmt/format.h>

#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kMiddleAnchor = 1;
// These numbers are the field order of the command's text. The start command hands its text on
// unchanged, so both the start and the step rely on the same order.
constexpr int kEffectField = 0;
constexpr int kStartField = 1;
constexpr int kEndField = 2;
constexpr int kCountField = 3;
constexpr int kIntervalField = 4;
// A life of 0 means that a copy lasts until its animation is done; another value is a number of
// stream frames.
constexpr int kLifeField = 5;
constexpr int kMoveStartField = 6;
constexpr int kMoveEndField = 7;

}  // namespace

void EffectStreamCommands::Register(CommandTable& table) {
    table.AddOnce(EffectStream, [this](const CommandArgs& args) { StartEffectStream(args); });
    table.AddPolled(EffectStreamStep, [this](const CommandArgs& args) { return StepEffectStream(args); });
}

// The upper limit keeps kFirstSlot + i inside the sprite slots for every copy, so the loops below
// need no check of their own.
int EffectStreamCommands::CopyCount(const CommandArgs& args) {
    const int count = args.Int(kCountField);
    // A stream of no copies would never end.
    if (count < 1 || count > SceneStage::kSpriteSlotCount - kFirstSlot) {
        throw ScriptError(fmt::format("a stream of {} copies", count));
    }
    return count;
}

void EffectStreamCommands::StartEffectStream(const CommandArgs& args) {
    // The results of these reads are dropped because the step parses the same text again. Whatever
    // they reject is rejected before a slot is released.
    args.Index(kEffectField, TextStyleTables::kModelCountC);
    args.Int(kIntervalField);
    args.Int(kLifeField);
    args.Int(kMoveStartField);
    args.Int(kMoveEndField);
    args.Field(kEndField);
    const int count = CopyCount(args);
    _streamFrame = 0;
    for (int i = 0; i < count; ++i) {
        // The step takes an occupied slot for a started copy, so an object left here would be
        // moved and aged before its copy's own first frame.
        _player.Stage().ReleaseSlot(kFirstSlot + i);
    }
    _player.QueueCommand(std::string(SceneCommandText(EffectStreamStep)), args.Text());
}

bool EffectStreamCommands::StepEffectStream(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int effect = args.Index(kEffectField, TextStyleTables::kModelCountC);
    const int count = CopyCount(args);
    const int interval = args.Int(kIntervalField);
    const int life = args.Int(kLifeField);
    const int moveStart = args.Int(kMoveStartField);
    const int moveEnd = args.Int(kMoveEndField);
    const auto pointOf = [&](int slot) {
        SceneValue request;
        request.slot = slot;
        request.kind = kMiddleAnchor;
        return stage.GetPosition(request, false, slot >= 0 && slot < SceneStage::kSideSlots);
    };
    const engine::Vec2 actor = pointOf(SceneStage::CheckedSlot(stage.ActorSlot()));
    const engine::Vec2 target = pointOf(stage.FirstTarget());
    const engine::Vec2 start = args.Field(kStartField) == scene_keywords::kSelf ? actor : target;
    const engine::Vec2 end = args.Field(kEndField) == scene_keywords::kSelf ? actor : target;
    // One counter drives the whole stream. Copy i lags it by s = i * interval: with an interval of
    // 4 and a life of 10, copy 2 appears on frame 9 and is released on frame 18.
    const int f = ++_streamFrame;
    for (int i = 0; i < count; ++i) {
        const int s = i * interval;
        const int slot = kFirstSlot + i;
        if (f == s + 1) {
            DisplayObject& copy = stage.PutSlot(slot);
            if (copy.CreateModel(fmt::format("{}{}{}", TextStyleTables::kModelPrefix,
                                             TextStyleTables::ModelNameC(effect), TextStyleTables::kModelSuffix))) {
                // Earlier copies get higher queue numbers: three copies take 5003, 5002 and 5001.
                copy.SetRenderQueue(kCopyQueue + count - i);
                copy.SetScale(1, 1);
                copy.SetVisible(true);
                copy.SetLoop(false);
                copy.PlayAnimation(0);
                copy.SetPosition(start.x, start.y);
            }
        }
        DisplayObject* copy = stage.Slot(slot);
        // An empty slot belongs to a copy that has not started yet or has already been put away.
        if (copy == nullptr) {
            continue;
        }
        // The window counts from the copy's own start and includes both ends. For a window of 1 to
        // 5, copy 0 is a fifth of the way on frame 1 (weights 4 and 1 over 5) and exactly at the
        // end on frame 5.
        if (copy->HasModel() && moveStart + s <= f && f <= moveEnd + s) {
            const auto before = static_cast<float>(moveEnd + s - f);
            const auto after = static_cast<float>(f - moveStart - s + 1);
            const engine::Vec2 point = (start * before + end * after) / static_cast<float>(moveEnd - moveStart + 1);
            copy->SetPosition(point.x, point.y);
        }
        // A copy without its model counts as played, so that the stream still ends.
        const bool over = life == 0 ? !copy->HasModel() || copy->IsAnimationDone() : f == life + s;
        if (over) {
            stage.ReleaseSlot(slot);
            // The last copy starts no earlier than the others and is handled last in the pass, so
            // its end closes the stream.
            if (i == count - 1) {
                _streamFrame = 0;
                return true;
            }
        }
    }
    return false;
}

}  // namespace ember
