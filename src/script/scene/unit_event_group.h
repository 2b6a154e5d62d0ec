#pragma once

#include <array>
#include <deque>
#include <memory>

#include "text/windows/delayed_call.h"

namespace ember {

class SceneStage;
struct SceneRequest;

/// The timed reactions of one slot to an action: hits, numbers, poses and falls, one after another.
class UnitEventHandler {
public:
    /// Frames between the start and the end of a reaction, by kind.
    static constexpr std::array<int, 5> kDelays{20, 28, 20, 2, 32};
    /// Result values that show no number, and the one that shows a special result.
    static constexpr int kNoNumber = -10000;
    static constexpr int kNoNumberB = -10001;
    static constexpr int kSpecialResult = -10002;
    static constexpr int kShownAsZero = -10003;
    static constexpr int kNoNumberC = -10004;

    UnitEventHandler(SceneStage& stage, int slot);

    void Step();
    /// Drops the queued calls without running them.
    void Drain();
    bool IsIdle() const { return _queue.empty(); }
    void MarkBusy() { _busy = true; }

    void ShowHit();
    void ShowResultNumber(int value);
    void ShowHpState(int hpState);
    void ShowKnockOut(int hpState);

private:
    void Queue(int delay, std::function<void()> action);
    void Advance() { _advance = true; }
    void ShowNumber(int value);
    void SetPose(int pose, int hpState);
    void Fall();

    SceneStage& _stage;
    std::deque<DelayedCall> _queue;
    bool _busy = false;
    bool _partySide = false;
    bool _advance = false;
    int _slot = 0;
};

/// The reactions of every slot to the action being shown. The player waits until every queue is empty.
class UnitEventGroup {
public:
    explicit UnitEventGroup(SceneStage& stage);

    void StepAll();
    bool AllIdle() const;
    void ClearAll();
    /// The targets' reactions, when the action's results are shown.
    void DispatchTargets(const SceneRequest& request);
    /// Then the actors' own.
    void DispatchActors(const SceneRequest& request);

    UnitEventHandler& Handler(int slot);

private:
    std::array<std::unique_ptr<UnitEventHandler>, 20> _handlers;
};

}  // namespace ember
