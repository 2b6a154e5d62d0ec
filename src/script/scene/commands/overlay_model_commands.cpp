// The models of the overlay places.

#include "script/scene/commands/overlay_model_commands.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "engine/graphics/material.h"
#include "render/display/display_object.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

// The field that holds the side keyword in StartOverlayModel, with the two scales in fields 6 and
// 7 after it. The overlay place itself is field 4.
constexpr int kOverlayPlace = 5;
constexpr int kMiddleAnchor = 1;
/// The glow stands a little above the actor's point, over the figures, at more than twice its drawn size.
constexpr float kActorEffectLift = 22;
constexpr float kActorEffectScale = 2.25F;
constexpr int kActorEffectQueue = 2662;

/// The second set's models that the keywords name, by keyword; -1 for the model of its own.
constexpr std::array<int, 7> kKeywordModels{101, 92, 198, 203, -1, 150, 204};
/// The ember's model stands a little right of and above the target's middle.
constexpr int kEmberKeyword = 1;
constexpr int kEmberOffset = 9;
/// In these two plans the model's odd materials take their own alpha as their colour.
constexpr std::array<int, 2> kWhitenedPlans{36, 22};

// Takes a bare model name. The actor's glow does not pass through here, as its constant is already
// a whole path.
std::string ModelPath(std::string_view name) {
    return fmt::format("{}{}{}", TextStyleTables::kModelPrefix, name, TextStyleTables::kModelSuffix);
}

}  // namespace

void OverlayModelCommands::Register(CommandTable& table) {
    // The enumerator is qualified because inside the class the method of the same name hides it;
    // the same holds for ShowActorEffect. The handlers capture this, so the object must live for
    // as long as the table can call them.
    table.AddOnce(SceneCommand::PrepareOverlayModel,
                  [this](const CommandArgs& args) { this->PrepareOverlayModel(args); });
    table.AddOnce(SceneCommand::ShowActorEffect, [this](const CommandArgs&) { this->ShowActorEffect(); });
    table.AddPolled(WaitActorEffect, [this](const CommandArgs&) { return IsActorEffectGone(); });
    table.AddOnce(TargetModelShow, [this](const CommandArgs& args) { StartTargetModel(args); });
    table.AddPolled(TargetModelWait, [this](const CommandArgs&) { return PollTargetModel(); });
    table.AddOnce(KeywordModelShow, [this](const CommandArgs& args) { StartKeywordModel(args); });
    table.AddPolled(KeywordModelWait, [this](const CommandArgs&) { return PollKeywordModel(); });
    table.AddOnce(OverlayModelShow, [this](const CommandArgs& args) { StartOverlayModel(args); });
    table.AddPolled(OverlayModelWait, [this](const CommandArgs& args) { return PollOverlayModel(args); });
}

void OverlayModelCommands::PrepareOverlayModel(const CommandArgs& args) {
    const int place = args.Index(0, SceneStage::kSlotCount);
    const std::string& key = args.Field(1);
    const auto* found = std::ranges::find(kOverlayModelNames, std::string_view(key), &NamedOverlay::key);
    // An unknown key throws before the place is touched, so the model that stood there stays.
    if (found == kOverlayModelNames.end()) {
        throw ScriptError(fmt::format("no overlay model is called '{}'", key));
    }
    auto& overlay = _player.Stage()._overlays[static_cast<std::size_t>(place)];
    if (overlay) {
        overlay->Release();
    }
    overlay = std::make_unique<DisplayObject>();
    if (overlay->CreateModel(ModelPath(found->model), true)) {
        // No wait is queued for a prepared model, so its place stays taken, and FindFreeOverlay
        // passes over it, until another command replaces or clears it.
        overlay->SetPaused(true);
        overlay->SetVisible(false);
    }
}

void OverlayModelCommands::ShowActorEffect() {
    SceneStage& stage = _player.Stage();
    const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(stage.ActorSlot()))];
    auto& effect = stage._actorEffects[0];
    if (effect) {
        effect->Release();
    }
    effect = std::make_unique<DisplayObject>();
    if (effect->CreateModel(kActorEffectModel, true)) {
        effect->PlayAnimation(0);
        effect->SetRenderQueue(kActorEffectQueue);
        effect->SetLoop(true);
        // Smaller y is higher: an actor at y = 100 gets the glow at 78.
        effect->SetPosition(at.x, at.y - kActorEffectLift);
        effect->SetScale(kActorEffectScale, kActorEffectScale);
        effect->SetVisible(true);
    }
    _player.QueueCommand(std::string(SceneCommandText(WaitActorEffect)), "");
}

bool OverlayModelCommands::IsActorEffectGone() const {
    // The glow loops and has no end to wait for, so the poll watches for the place to become
    // empty. Nothing in this class empties it.
    return _player.Stage()._actorEffects[0] == nullptr;
}

void OverlayModelCommands::StartTargetModel(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // Without a target the command does nothing and queues no wait, so the script is not held up.
    if (scene._targetSlots.empty()) {
        return;
    }
    const std::string& name = args.Field(0);
    const int target = SceneStage::CheckedSlot(scene._targetSlots.front());
    SceneValue request;
    request.slot = target;
    request.kind = args.Has(1) ? SceneStage::ParseSideKeyword(args.Field(1)) : SceneValue::kNoAnchor;
    const engine::Vec2 point = stage.GetPosition(request, target < SceneStage::kSideSlots, false);
    const float scale = GetSlotValue(target, scene._code, static_cast<int>(scene._kind));
    auto& overlay = stage._overlays[static_cast<std::size_t>(_targetOverlayIndex)];
    if (overlay) {
        overlay->Release();
    }
    overlay = std::make_unique<DisplayObject>();
    if (overlay->CreateModel(ModelPath(name), true)) {
        overlay->SetRenderQueue(stage_queues::kEffect);
        overlay->SetPosition(point.x, point.y);
        overlay->SetUniformScale(scale);
    }
    _player.QueueCommand(std::string(SceneCommandText(TargetModelWait)), "");
}

bool OverlayModelCommands::PollTargetModel() {
    auto& overlay = _player.Stage()._overlays[static_cast<std::size_t>(_targetOverlayIndex)];
    // Only an existing model that is still playing keeps the poll going. An empty place, or an
    // object without a model, counts as finished, so neither can stall the script.
    if (overlay && overlay->HasModel() && !overlay->IsAnimationDone()) {
        return false;
    }
    if (overlay) {
        overlay->Release();
        // The pointer must become null, not just released, because FindFreeOverlay takes a place
        // as free by that alone.
        overlay.reset();
    }
    return true;
}

int OverlayModelCommands::FindFreeOverlay() const {
    const auto& overlays = _player.Stage()._overlays;
    const auto* free = std::ranges::find_if(overlays, [](const auto& overlay) { return overlay == nullptr; });
    // With places 0 and 1 held, this gives 2. When all are held, the caller replaces the object in
    // place 0, which is also where StartTargetModel puts its model.
    return free == overlays.end() ? 0 : static_cast<int>(free - overlays.begin());
}

void OverlayModelCommands::StartKeywordModel(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    if (scene._targetSlots.empty() || !args.Has(0)) {
        return;
    }
    const auto* keyword = std::ranges::find(kModelKeywords, std::string_view(args.Field(0)));
    // An unknown keyword is passed over in silence, unlike an unknown key in PrepareOverlayModel,
    // which throws.
    if (keyword == kModelKeywords.end()) {
        return;
    }
    const auto k = static_cast<std::size_t>(keyword - kModelKeywords.begin());
    const int target = SceneStage::CheckedSlot(scene._targetSlots.front());
    // The keyword's position picks the model, so both lists must keep the same order: "dazzle" is
    // entry 0 and takes model 101, while "lantern" is entry 4, whose -1 leads to the model of its
    // own.
    const std::string path =
        kKeywordModels[k] < 0 ? ModelPath(kLanternModel) : ModelPath(TextStyleTables::ModelNameB(kKeywordModels[k]));
    // The place is kept for the poll, which could not search for it again: once the object stands
    // there, the place no longer counts as free.
    _keywordOverlayIndex = FindFreeOverlay();
    SceneValue request;
    request.slot = target;
    request.kind = args.Has(1) ? SceneStage::ParseSideKeyword(args.Field(1)) : SceneValue::kNoAnchor;
    if (k == kEmberKeyword) {
        request.offsetX = kEmberOffset;
        request.offsetY = kEmberOffset;
    }
    const engine::Vec2 point = stage.GetPosition(request, target < SceneStage::kSideSlots, false);
    const EffectPlacement placement = EffectPlacementHelper::BuildResult(stage, scene, "");
    auto& overlay = stage._overlays[static_cast<std::size_t>(_keywordOverlayIndex)];
    if (overlay) {
        overlay->Release();
    }
    overlay = std::make_unique<DisplayObject>();
    if (overlay->CreateModel(path, true)) {
        overlay->SetRenderQueue(stage_queues::kEffect);
        overlay->SetPosition(point.x, point.y);
        overlay->SetScale(placement._scale.x, placement._scale.y);
        // The placement's band picks the animation; an action that it names none for plays the first.
        overlay->PlayAnimation(std::max(placement._bandA, 0));
        // Codes count only within their kind, so action 36 of another kind keeps its materials as
        // they are.
        if (scene._kind == SceneKind::Plan && std::ranges::find(kWhitenedPlans, scene._code) != kWhitenedPlans.end()) {
            const auto& materials = overlay->GetMaterials();
            // Materials 1, 3, 5 and so on are changed and empty handles skipped. An alpha of 0.4
            // turns the colour into 0.4 in all four channels.
            for (std::size_t i = 1; i < materials.size(); i += 2) {
                if (const engine::MaterialHandle& material = materials[i]) {
                    const float alpha = material->color.a;
                    material->color = engine::Color{alpha, alpha, alpha, alpha};
                    overlay->SetMaterial(static_cast<int>(i), material);
                }
            }
        }
    }
    _player.QueueCommand(std::string(SceneCommandText(KeywordModelWait)), "");
}

bool OverlayModelCommands::PollKeywordModel() {
    return ReleaseWhenPlayed(_player.Stage()._overlays[static_cast<std::size_t>(_keywordOverlayIndex)]);
}

void OverlayModelCommands::StartOverlayModel(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const std::string path = ModelPath(TextStyleTables::ModelNameB(args.Index(0, TextStyleTables::kModelCountB)));
    const int animation = args.Int(1);
    const engine::Vec2 offset(static_cast<float>(args.Int(2)), static_cast<float>(args.Int(3)));
    const int place = args.Index(4, SceneStage::kSlotCount);
    const int kind = args.Has(kOverlayPlace) ? SceneStage::ParseSideKeyword(args.Field(kOverlayPlace)) : kMiddleAnchor;
    const float scaleX = args.FloatOr(kOverlayPlace + 1, 1);
    // The scales are independent: a script that gives only the first, say 2, gets (2, 1) and not
    // an even doubling. Without either, both are 1.
    const float scaleY = args.Has(kOverlayPlace + 1) ? args.FloatOr(kOverlayPlace + 2, 1) : 1;
    const int target = SceneStage::CheckedSlot(stage.FirstTarget());
    const auto at = static_cast<std::size_t>(place);
    SceneValue& request = stage._overlayPlacements[at];
    // The placement lives in the stage and outlasts this call, so it is cleared first, lest values
    // of an earlier model in the same place carry over. The script's offset is added to the
    // resulting point and is not kept in it.
    request = SceneValue{};
    request.slot = target;
    request.kind = kind;
    const engine::Vec2 point = stage.GetPosition(request, false, false) + offset;
    auto& overlay = stage._overlays[at];
    if (overlay) {
        overlay->Release();
    }
    overlay = std::make_unique<DisplayObject>();
    if (overlay->CreateModel(path, true)) {
        overlay->SetRenderQueue(stage_queues::kEffect);
        overlay->SetVisible(true);
        // The model must not loop, as its wait lasts until it has played.
        overlay->SetLoop(false);
        overlay->SetScale(scaleX, scaleY);
        overlay->PlayAnimation(animation);
        overlay->SetPosition(point.x, point.y);
    }
    // The whole argument text goes along because the poll finds its place in field 4. No member
    // holds that place, so models in different places can each be waited for.
    _player.QueueCommand(std::string(SceneCommandText(OverlayModelWait)), args.Text());
}

bool OverlayModelCommands::PollOverlayModel(const CommandArgs& args) {
    return ReleaseWhenPlayed(
        _player.Stage()._overlays[static_cast<std::size_t>(args.Index(4, SceneStage::kSlotCount))]);
}

}  // namespace ember
