#pragma once

#include "engine/scene/component.h"
#include "engine/scene/coroutine.h"

namespace engine {

/// A component that the frame loop calls. What a call throws is reported, and the frame goes on.
///
/// A frame is: input, finished background jobs, Start of new behaviours, Update, coroutines, pending destroys,
/// cameras, OnGui.
class Behaviour : public Component {
public:
    /// For the behaviour that ends the game's frame.
    static constexpr int kUpdateLast = 1000;

    /// Once, as soon as the object is active.
    virtual void Awake() {}

    /// Once, before the first Update.
    virtual void Start() {}

    virtual void Update() {}

    /// The place for Gui calls.
    virtual void OnGui() {}

    /// The window was minimised or restored. No frames run in between.
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// Only for a behaviour that has woken; also when the application ends.
    virtual void OnDestroy() {}

    /// The player wants to close the window. Any false keeps it open, to ask first and call Application::Quit.
    virtual bool OnCloseRequested() { return true; }

    /// While any behaviour answers false, as during a save, frames go on after a request to quit.
    virtual bool CanQuit() const { return true; }

    /// Lower orders update first; equal ones in the order they woke. Read once, on waking.
    virtual int GetUpdateOrder() const { return 0; }

    // For behaviours beside a camera, even on an inactive object. Both of the first two may still queue draws.
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}

    /// Return true from HasImageEffect to be handed the camera's picture, and Graphics::Blit it onward.
    virtual bool HasImageEffect() const { return false; }
    virtual void OnRenderImage(const RenderTextureHandle& /*source*/, const RenderTextureHandle& /*destination*/) {}

    /// Runs the first step now and one more in each later frame, until it finishes or the behaviour is destroyed.
    /// Returns a number for StopCoroutine.
    int StartCoroutine(Coroutine coroutine);
    void StopCoroutine(int id);
    void StopAllCoroutines();

protected:
    void OnAttached() final;
    void OnObjectActivated() final;
    void Dispose() final;

private:
    bool _awake = false;
};

}  // namespace engine
