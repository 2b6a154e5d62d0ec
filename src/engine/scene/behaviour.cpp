/*
 * Wakes a behaviour the first time its object is found active, on attaching or later, and hands
 * its coroutines to the BehaviourRunner.
 */
#include "engine/scene/behaviour.h"

#include "engine/scene/behaviour_runner.h"
#include "engine/scene/scene_object.h"

namespace engine {

int Behaviour::StartCoroutine(Coroutine coroutine) {
    // Job numbers start at 1, so the 0 matches no coroutine in StopCoroutine.
    return IsDestroyed() ? 0 : BehaviourRunner::Get().StartCoroutine(*this, std::move(coroutine));
}

void Behaviour::StopCoroutine(int id) {
    BehaviourRunner::Get().StopCoroutine(id);
}

void Behaviour::StopAllCoroutines() {
    BehaviourRunner::Get().StopCoroutines(*this);
}

void Behaviour::OnAttached() {
    OnObjectActivated();
}

void Behaviour::OnObjectActivated() {
    if (_awake || !GetSceneObject()->IsActiveInHierarchy()) {
        return;
    }
    // Set before Awake runs, so that an Awake that activates its object again does not wake it
    // twice.
    _awake = true;
    BehaviourRunner::Get().Add(*this);
    CallReportingErrors([this] { Awake(); });
}

void Behaviour::Dispose() {
    if (_awake) {
        CallReportingErrors([this] { OnDestroy(); });
    }
    // The jobs hold a plain pointer to this behaviour, so they must leave the runner before it is
    // gone.
    StopAllCoroutines();
    Component::Dispose();
}

}  // namespace engine
