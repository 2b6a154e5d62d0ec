/*
 * Keeps the woken behaviours sorted by update order, and a separate list of coroutine jobs. Update
 * starts newcomers and then updates, while StepCoroutines advances the jobs; both go over copies
 * because the called code may change the lists. A destroyed behaviour leaves an entry with an
 * empty handle until Add or Update sweeps it out, so each use tests the handle first. Jobs are
 * taken out by Stop instead.
 */
#include "engine/scene/behaviour_runner.h"

#include <algorithm>

#include "engine/app/fatal_error.h"
#include "engine/app/time.h"
#include "engine/platform/errors.h"

namespace engine {
namespace {

// Also false for a destroyed behaviour whose entry has not been swept out yet.
bool IsRunnable(const Handle<Behaviour>& behaviour) {
    return behaviour && behaviour->IsActiveAndEnabled();
}

}  // namespace

void CallReportingErrors(const std::function<void()>& call) {
    try {
        call();
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
}

BehaviourRunner& BehaviourRunner::Get() {
    static BehaviourRunner runner;
    return runner;
}

void BehaviourRunner::Add(Behaviour& behaviour) {
    std::erase_if(_entries, [](const auto& entry) { return !entry->behaviour; });
    const int order = behaviour.GetUpdateOrder();
    // Going in before the first higher order keeps equal orders as they woke: with 0, 0 and 1000
    // listed, a new 0 becomes the third.
    const auto later = std::ranges::find_if(_entries, [order](const auto& entry) { return entry->order > order; });
    _entries.insert(later, std::make_shared<Entry>(Entry{Handle<Behaviour>::Of(behaviour), order}));
}

void BehaviourRunner::Update() {
    std::erase_if(_entries, [](const auto& entry) { return !entry->behaviour; });
    // A pass of its own, so that every Start in it comes before the first Update. A behaviour
    // woken during this pass is not in the copy; it stays unstarted, is skipped below, and starts
    // in the next frame.
    WalkCopy([](Entry& entry) {
        if (!entry.started && IsRunnable(entry.behaviour)) {
            // Set before the call, so that a Start that throws is not tried again each frame.
            entry.started = true;
            CallReportingErrors([&] { entry.behaviour->Start(); });
        }
    });
    ForEachRunning(&Behaviour::Update);
}

void BehaviourRunner::StepCoroutines() {
    for (const auto& job : std::vector(_jobs)) {
        // The copy may hold jobs that an earlier step has stopped. The frame test skips those that
        // have already stepped: a coroutine started by an Update in frame 7 took its first step
        // there, and takes its second in frame 8.
        if (!job->stopped && job->lastFrame != Time::GetFrameCount()) {
            Step(job);
        }
    }
}

void BehaviourRunner::ForEachRunning(const std::function<void(Behaviour&)>& call) {
    WalkCopy([&](Entry& entry) {
        // Tested as each turn comes, since an earlier call in the same walk may have destroyed or
        // disabled this behaviour.
        if (entry.started && IsRunnable(entry.behaviour)) {
            CallReportingErrors([&] { call(*entry.behaviour); });
        }
    });
}

// A walk goes over a copy, since a call may add or remove behaviours. The outermost walk keeps its copy's room from
// frame to frame, so that a frame makes nothing new; a walk started by a call takes a copy of its own.
template <typename Visit>
void BehaviourRunner::WalkCopy(Visit visit) {
    std::vector<std::shared_ptr<Entry>> nested;
    // Must be read before the flag is set. A nested walk that refilled the shared copy would pull
    // it from under the outer loop.
    const bool outermost = !_walking;
    std::vector<std::shared_ptr<Entry>>& copy = outermost ? _walkCopy : nested;
    copy.assign(_entries.begin(), _entries.end());
    _walking = true;
    // A destructor does this because a FatalError may leave the loop early; with the flag stuck,
    // later walks would all count as nested. Clearing lets go of the entries but keeps the
    // vector's capacity.
    struct EndOfWalk {
        BehaviourRunner& runner;
        std::vector<std::shared_ptr<Entry>>& copy;
        bool outermost;
        ~EndOfWalk() {
            copy.clear();
            if (outermost) {
                runner._walking = false;
            }
        }
    } end{*this, copy, outermost};
    for (const auto& entry : copy) {
        visit(*entry);
    }
}

bool BehaviourRunner::CanQuit() const {
    // Unlike ForEachRunning, this also asks behaviours that have not started.
    return std::ranges::all_of(
        _entries, [](const auto& entry) { return !IsRunnable(entry->behaviour) || entry->behaviour->CanQuit(); });
}

int BehaviourRunner::StartCoroutine(const Behaviour& owner, Coroutine coroutine) {
    const int id = ++_lastJobId;
    _jobs.push_back(std::make_shared<Job>(Job{id, &owner, std::move(coroutine)}));
    // The coroutine may finish in this first step; its number is returned all the same, and
    // stopping it then matches nothing.
    Step(_jobs.back());
    return id;
}

void BehaviourRunner::StopCoroutine(int id) {
    Stop([id](const Job& job) { return job.id == id; });
}

void BehaviourRunner::StopCoroutines(const Behaviour& owner) {
    Stop([&owner](const Job& job) { return job.owner == &owner; });
}

// Takes its pointer by value, because the step may start or stop coroutines and so move or erase
// the element of _jobs that it came from.
void BehaviourRunner::Step(std::shared_ptr<Job> job) {
    // The step may destroy the behaviour whose member function it is.
    const std::shared_ptr<const Object> keepOwner = job->owner->shared_from_this();
    job->lastFrame = Time::GetFrameCount();
    CallReportingErrors([&] { job->coroutine.Step(); });
    if (job->coroutine.IsDone()) {
        StopCoroutine(job->id);
    }
}

void BehaviourRunner::Stop(const std::function<bool(const Job&)>& matches) {
    // The copy ends the coroutines only once the list is whole again.
    const std::vector jobs = _jobs;
    for (const auto& job : jobs) {
        // Overwriting loses nothing, as marked jobs are erased below and those still listed are
        // unmarked. StepCoroutines sees the mark through its own copy of the pointers.
        job->stopped = matches(*job);
    }
    std::erase_if(_jobs, [](const auto& job) { return job->stopped; });
}

}  // namespace engine
