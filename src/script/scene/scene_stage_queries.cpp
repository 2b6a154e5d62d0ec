// Small questions about the action being shown and the things on the stage.

#include <algorithm>
#include <array>

#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "data/battle/scene_request.h"
#include "field/models/model_object.h"
#include "field/models/screen_flash.h"
#include "field/tilemap/tile_map.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// The two enemies of the challenge that are presented apart from the others: the challenger's companion, which
/// fights beside it, and its shadow.
constexpr int kCompanionEnemy = 258;
constexpr int kShadowEnemy = 282;

/// The effects that stand raised over the others.
constexpr std::array kRaisedEffects{33, 47, 61, 98};

/// The enemy unit in an enemy slot, or none.
const BattleUnit* EnemyUnit(const SceneStage& stage, int slot) {
    if (slot < SceneStage::kSideSlots) {
        return nullptr;
    }
    return stage.Unit(slot);
}

}  // namespace

int SceneStage::GetSkillScope() const {
    if (!HasCurrent()) {
        return 0;
    }
    const SceneRequest& scene = Current();
    SkillSource source = SkillSource::None;
    switch (scene._kind) {
        case SceneKind::AllySkill:
            source = SkillSource::Ally;
            break;
        case SceneKind::EnemySkill:
            source = SkillSource::Enemy;
            break;
        case SceneKind::Plan:
            source = SkillSource::Plan;
            break;
        default:
            return 0;
    }
    return static_cast<int>(BattleSkill::FromRow(source, scene._code)._paramE);
}

bool SceneStage::FirstTargetIsPlainEnemy() const {
    if (!HasCurrent() || Current()._targetSlots.empty()) {
        return false;
    }
    const BattleUnit* unit = EnemyUnit(*this, CheckedSlot(Current()._targetSlots.front()));
    return unit != nullptr && unit->_characterId != kShadowEnemy && unit->_characterId != kCompanionEnemy;
}

bool SceneStage::ActorIsSpecialEnemy() const {
    if (!HasCurrent() || Current()._actorSlots.empty()) {
        return false;
    }
    const BattleUnit* unit = EnemyUnit(*this, CheckedSlot(Current()._actorSlots.front()));
    return unit != nullptr && unit->_characterId == kCompanionEnemy;
}

bool SceneStage::IsRaisedEffect(int effect) {
    return std::ranges::find(kRaisedEffects, effect) != kRaisedEffects.end();
}

bool SceneStage::SpriteHasEntry(ModelObject& model) {
    return model.GetLowestRenderQueue() < ScreenFlash::kModelFloor;
}

void SceneStage::LowerMapModels(const TileMap* map) {
    if (map == nullptr) {
        return;
    }
    for (const std::shared_ptr<ModelObject>& model : map->models) {
        if (model && !SpriteHasEntry(*model)) {
            model->SetRenderQueueRecursive(ScreenFlash::kModelQueue);
        }
    }
}

}  // namespace ember
