// EventScriptEngine: the scripts of the field objects, one runner for each object number.

#include <algorithm>
#include <optional>

#include "core/game_main.h"
#include "engine/platform/errors.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"

namespace ember {
namespace {

constexpr int kLastScriptNumber = 65534;

}  // namespace

void EventScriptEngine::CreateObjectRunners() {
    _objectRunners.clear();
    for (int object = 0; object < kRunnerCount; ++object) {
        _objectRunners.push_back(
            std::make_unique<FieldObjectScriptRunner>(object, _objectScriptTable, _objectScriptIndex));
    }
}

FieldObjectScriptRunner& EventScriptEngine::ObjectRunner(int object) {
    if (object < 0 || object >= std::ssize(_objectRunners)) {
        throw std::out_of_range(fmt::format("there is no object script runner {}", object));
    }
    return *_objectRunners[static_cast<std::size_t>(object)];
}

void EventScriptEngine::ResetObjectRunners() {
    for (const auto& runner : _objectRunners) {
        runner->Stop();
    }
}

void EventScriptEngine::BindObjectScript(int object) {
    const CharacterSprite* figure = GameMain::GetFieldObject(object);
    if (figure == nullptr || !figure->_active || figure->_motionType < 1 || figure->_motionType > kLastScriptNumber) {
        return;
    }
    // Each object below 64 has a runner of its own; sharing one with the object 32 places lower would let a map's
    // later figures drive the leader and the first figures.
    ObjectRunner(object).BindObjectScript(figure->_motionType);
}

void EventScriptEngine::BindObjectScripts() {
    ResetObjectRunners();
    const int count = GameMain::Field().GetFieldObjectCount();
    for (int object = 0; object < count && object < kRunnerCount; ++object) {
        BindObjectScript(object);
    }
}

void EventScriptEngine::RestartObjectScript(const CharacterSprite& object) {
    FieldManager& field = GameMain::Field();
    for (int i = 0; i < field.GetFieldObjectCount() && i < kRunnerCount; ++i) {
        if (field.GetFieldObject(i) == &object) {
            ObjectRunner(i).RestartAtMark();
            return;
        }
    }
}

bool EventScriptEngine::AllRunnersFinished() const {
    return std::ranges::all_of(_objectRunners, [](const auto& runner) { return runner->IsFinished(); });
}

bool EventScriptEngine::AllRunnersResting() const {
    return std::ranges::all_of(_objectRunners, [](const auto& runner) { return runner->IsResting(); });
}

void EventScriptEngine::RunObjectRunners() {
    // A bad line stops its own object's script; the others go on, and the frame reports the first such line.
    std::optional<std::string> failure;
    for (std::size_t object = 0; object < _objectRunners.size(); ++object) {
        try {
            _objectRunners[object]->Run();
        } catch (const std::exception& error) {
            _objectRunners[object]->Stop();
            if (!failure) {
                failure = fmt::format("the script of field object {}: {}", object, error.what());
            }
        }
    }
    if (failure) {
        throw engine::DataError(*failure);
    }
}

}  // namespace ember
