// Which side an action plays on.

#include "script/scene/action_type_helper.h"

#include <algorithm>

#include "data/battle/scene_request.h"

namespace ember {
namespace {

constexpr int kLastAlly = 9;
constexpr float kScale = 2.25F;

}  // namespace

bool ActionTypeHelper::MatchesRule(const SceneRequest& request) {
    if (request._targetSlots.empty()) {
        return false;
    }
    const int target = request._targetSlots.front();
    switch (request._kind) {
        case SceneKind::EnemySkill:
            return target > kLastAlly;
        case SceneKind::AllySkill:
            return std::ranges::find(kSameSideSkills, request._code) != kSameSideSkills.end() && target <= kLastAlly;
        default:
            return false;
    }
}

engine::Vec2 ActionTypeHelper::GetFacingScale(const SceneRequest& request) {
    const bool enemyActor = !request._actorSlots.empty() && request._actorSlots.front() > kLastAlly;
    return {enemyActor ? kScale : -kScale, kScale};
}

}  // namespace ember
