/*
 * Keeps a single signal service that is made on demand, and passes the scripts' signals to it.
 */
#include "storage/script_signal_service.h"

#include "engine/scene/scene_object.h"

namespace ember {

ScriptSignalService& ScriptSignalService::GetInstance() {
    if (!_instance) {
        engine::SceneObject::Create(kObjectName)->AddComponent<ScriptSignalService>();
    }
    // Relies on AddComponent having run Awake by now, since Awake is what fills _instance.
    return *_instance;
}

void ScriptSignalService::Awake() {
    if (_instance && _instance.Get() != this) {
        engine::Destroy(GetSceneObject());
        return;
    }
    _instance = engine::Handle<ScriptSignalService>::Of(*this);
}

bool ScriptSignalFacade::IsMissing() {
    ScriptSignalService::GetInstance();
    return !ScriptSignalService::Instance();
}

void ScriptSignalFacade::Signal(int id) {
    ScriptSignalService::GetInstance().Signal(id);
}

}  // namespace ember
