#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

/// Calls into the game: reports what the call throws, and lets only a FatalError through.
void CallReportingErrors(const std::function<void()>& call);

/// The frame loop's list of the behaviours that have woken, and of their coroutines.
class BehaviourRunner {
public:
    static BehaviourRunner& Get();

    void Add(Behaviour& behaviour);

    /// Starts the new behaviours, then updates all.
    void Update();
    void StepCoroutines();

    /// Calls every active and enabled behaviour that has started.
    void ForEachRunning(const std::function<void(Behaviour&)>& call);

    bool CanQuit() const;

    int StartCoroutine(const Behaviour& owner, Coroutine coroutine);
    void StopCoroutine(int id);
    void StopCoroutines(const Behaviour& owner);

private:
    struct Entry {
        Handle<Behaviour> behaviour;
        int order = 0;
        bool started = false;
    };

    struct Job {
        int id = 0;
        const Behaviour* owner = nullptr;
        Coroutine coroutine;
        int lastFrame = 0;
        bool stopped = false;
    };

    template <typename Visit>
    void WalkCopy(Visit visit);
    void Step(std::shared_ptr<Job> job);
    void Stop(const std::function<bool(const Job&)>& matches);

    // Shared, so that the loops can walk a copy while the game adds and removes.
    std::vector<std::shared_ptr<Entry>> _entries;
    std::vector<std::shared_ptr<Job>> _jobs;
    std::vector<std::shared_ptr<Entry>> _walkCopy;  ///< The outermost walk's copy of `_entries`.
    bool _walking = false;
    int _lastJobId = 0;
};

}  // namespace engine
