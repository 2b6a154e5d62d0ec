#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/battle/scene_request.h"
#include "engine/math/vector.h"
#include "text/windows/delayed_call.h"

namespace ember {

class DisplayObject;
class SceneStage;
class UnitEventHandler;
/// An action with the number that it shows over its slot, and the member's numbers that come with it.
struct ResultNumberAction {
    int value = 0;
    UnitEventHandler* handler = nullptr;
    std::optional<MemberNumbers> numbers;

    void Show();
    void Finish();
};

/// An action that changes a slot's pose by the kind of what befell it.
struct KindPoseAction {
    int kind = 0;
    UnitEventHandler* handler = nullptr;

    void Run();
    void Finish();
};

/// An action that gives a slot the pose of its hit points.
struct HpPoseAction {
    int pose = 0;
    int hpState = 0;
    UnitEventHandler* handler = nullptr;

    void Run();
    void Finish();
};

/// The timed reactions of one slot to an action: hits, numbers, poses and falls, one after another. Each queued call
/// runs once its delay has passed and then lets the next one start.
class UnitEventHandler {
public:
    /// Frames between the start and the end of a reaction, by kind.
    static constexpr std::array<int, 5> kDelays{20, 28, 20, 2, 32};
    /// Result values that show no number, and the one that only waits.
    static constexpr int kNoNumber = -10000;
    static constexpr int kNoNumberB = -10001;
    static constexpr int kSpecialResult = -10002;
    static constexpr int kShownAsZero = -10003;
    static constexpr int kNoNumberC = -10004;
    /// A party-side number stands this far right of its slot.
    static constexpr float kPartyNumberOffsetX = 15.0F;
    /// The marker over a struck slot.
    static constexpr const char* kMarkerModel = "models/effects/slot_marker.mdl";
    static constexpr int kMarkerQueue = 3000;
    /// The words of the word pop-ups.
    enum class Word { Miss = 0, Void = 1, Dodge = 2 };

    /// What a handler asks of the player that owns the stage: to end the action's presentation at once, and to start
    /// the presentation's timeline afresh.
    struct PlayerCalls {
        std::function<void()> endPresentation;
        std::function<void()> resetPresentation;
    };

    UnitEventHandler(SceneStage& stage, int slot, PlayerCalls calls);
    ~UnitEventHandler();
    UnitEventHandler(const UnitEventHandler&) = delete;
    UnitEventHandler& operator=(const UnitEventHandler&) = delete;

    void Step();
    /// Drops the queued calls without running them, and the slot's marker.
    void Drain();
    bool IsIdle() const { return _queue.empty(); }
    void MarkBusy() { _busy = true; }
    void SetSlot(int slot);
    int GetSlot() const { return _slot; }
    /// The marker, while it plays.
    DisplayObject* GetSlotObject() const { return _slotObject.get(); }
    /// Steps and draws the marker, and drops it once it has played.
    void DrawSlotObject();

    // ---- Events: each queues its calls.

    void ShowHit();
    void ShowGuard();
    void ShowStateMark();
    /// The member's own numbers, where given, change as the figure shows; at once where it shows no figure.
    void ShowResultNumber(int value, std::optional<MemberNumbers> numbers = std::nullopt);
    void ShowReaction();
    void ShowReactionAlt();
    /// False, queuing nothing, for a slot without hit points or a kind outside 1 to 4.
    bool ShowKind(int kind, int hpState);
    void ShowHpState(int hpState);
    void ShowKnockOut(int hpState);
    void ShowFinishingSequence();
    /// Timed calls of the scene's own actions: `first` at once and `second` after the short delay; one after the
    /// long delay; one at once.
    void QueueShortPair(std::function<void()> first, std::function<void()> second);
    void QueueLong(std::function<void()> action);
    void QueueSingle(std::function<void()> action);

    // ---- Actions: each changes what the slot shows and lets the queue move on.

    void Advance() { _advance = true; }
    void ShowSlotMarker();
    void SpawnNumberB0() { SpawnWord(Word::Miss); }
    void SpawnNumberB1() { SpawnWord(Word::Void); }
    void SpawnNumberB2() { SpawnWord(Word::Dodge); }
    /// A red 1 or 100 over the slot.
    void SpawnNumber1() { SpawnRedNumber(1); }
    void SpawnNumber100() { SpawnRedNumber(100); }
    void EndPresentation();
    /// The slot's figure sinks to its weak pose, stands ready to be drawn again and takes back its own colours.
    void FallToPose26();
    void SetPose27();
    /// The ally who has a part of his own in the battle's ending falls.
    void SetTargetPose27();
    void PlayFallSounds();
    void WhitenPalette();
    void FadeSprite();
    void ClearMarksAndFall();
    /// The slot loses its marks and the presentation's timeline starts again.
    void ClearMarksAndRefresh();
    /// The large enemy of the shared-body battles falls: slot 18 loses its marks and model 8 fades away.
    void ClearSlot18Marks();
    /// The party unit of that slot falls with the enemy.
    void SetSlotPose27(int slot);

private:
    friend struct ResultNumberAction;
    friend struct KindPoseAction;
    friend struct HpPoseAction;

    void Queue(int delay, std::function<void()> action);
    /// The knock-out of a numbered battle: false when that battle shows none of its own.
    bool QueueScriptedKnockOut();
    /// Mark clean-up, model motion and the two falling sounds at that x.
    void FallAway(int slot, float x);
    void SpawnWord(Word word);
    /// Where a number over the slot stands.
    engine::Vec2 NumberPoint() const;
    void ShowNumber(int value);
    void SpawnRedNumber(int value);
    /// The slot's pose flags as a figure that stands again has them, and its absence forgotten.
    void SettleFlags();
    /// True when the slot's unit takes a finishing blow.
    bool HasFinishingBlow() const;

    SceneStage& _stage;
    PlayerCalls _calls;
    std::deque<DelayedCall> _queue;
    std::unique_ptr<DisplayObject> _slotObject;
    /// The records of queued actions that carry a value; they live until the queue is drained.
    std::vector<std::unique_ptr<ResultNumberAction>> _numbers;
    std::vector<std::unique_ptr<KindPoseAction>> _kinds;
    std::vector<std::unique_ptr<HpPoseAction>> _poses;
    bool _busy = false;
    bool _partySide = false;
    bool _advance = false;
    int _slot = 0;
    /// Steps of the fade of a figure that takes a finishing blow, out of 14.
    int _whitenCounter = 0;
};

/// The reactions of every slot to the action being shown. The player waits until every queue is empty.
class UnitEventGroup {
public:
    UnitEventGroup(SceneStage& stage, UnitEventHandler::PlayerCalls calls);

    /// Makes the slot's handler.
    void AddHandler(int slot);
    void StepAll();
    bool AllIdle() const;
    /// Drains every handler; the handlers stay for the next list of scenes.
    void ClearAll();
    /// The targets' reactions, when the action's results are shown.
    void DispatchTargets(const SceneRequest& request);
    /// Then the actors' own.
    void DispatchActors(const SceneRequest& request);

    UnitEventHandler& Handler(int slot);

private:
    /// The reactions of the request's target `i`.
    void DispatchTarget(const SceneRequest& request, std::size_t i, int firstTarget);
    /// The round's own effects: every member stands ready again, and shows its hit points.
    void ReadyMembersForRound();
    /// The guard's actor stands still while its foe's fall plays.
    void HoldSlot(int slot);

    SceneStage& _stage;
    UnitEventHandler::PlayerCalls _calls;
    std::vector<std::unique_ptr<UnitEventHandler>> _handlers;
};

}  // namespace ember
