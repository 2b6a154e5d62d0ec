#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <span>

#include "battle/rules/battle_records.h"
#include "battle/rules/bounded_list.h"
#include "battle/rules/rule_side.h"
#include "engine/math/vector.h"

namespace ember {

class BattleEffectManager;
class BattleFieldMap;
class BattleOverlaySprite;
class BattleSprite;
class BattleState;
class RectDrawer;

/// The slots that an effect works on, as the battle collects them.
using EffectSlots = BoundedList<int, kCombatantCapacity>;

/// The countdown rule of the effects: true while a task keeps waiting.
inline bool Waits(int& delay) {
    return --delay >= 0;
}

/// What the opening of a part that shows its pool sprite after a delay comes to in a step.
enum class DelayedStart { Ended, Waiting, Started };

/// States 0 and 1 of such a part: without a sprite it ends; then it waits out its delay, and once that is over it
/// starts, and the part moves its state on.
inline DelayedStart StepDelayedStart(bool hasSprite, int& state, int& delay) {
    if (state == 0) {
        if (!hasSprite) {
            return DelayedStart::Ended;
        }
        state = 1;
    }
    return Waits(delay) ? DelayedStart::Waiting : DelayedStart::Started;
}

/// One task of the battle's effects: an effect that a request starts, or a part that an effect spawns (a figure that
/// walks to a point, a sprite that rises, a tint). The manager steps it once a frame until `Step` returns false.
///
/// `Release` puts back what the task changed or took; it runs when the task ends and again when the manager removes
/// it, and also for a task that the manager clears before its end, so a second call must do nothing more.
class BattleEffect {
public:
    BattleEffect() = default;
    BattleEffect(const BattleEffect&) = delete;
    BattleEffect& operator=(const BattleEffect&) = delete;
    virtual ~BattleEffect() = default;

    virtual void Release() {}
    /// One frame of work; true while the task runs.
    virtual bool Step() { return false; }

    /// `Step`, then on its end the follow-up joins the list and `Release` runs. True while the task stays listed.
    bool Tick();
    bool IsDone() const { return _done; }

    /// True when every task of the list has ended; absent entries count as ended.
    template <typename Range>
    static bool AllDone(const Range& tasks);

    /// A task of class T that joins the list in the frame in which this one ends. The caller sets it up.
    template <typename T>
    std::shared_ptr<T> Chain();

    BattleEffectManager& Manager() const { return *_manager; }

private:
    friend class BattleEffectManager;

    BattleEffectManager* _manager = nullptr;
    BattleEffect* _next = nullptr;
    BattleEffect* _prev = nullptr;
    std::shared_ptr<BattleEffect> _self;  ///< The list's hold on a listed task.
    std::shared_ptr<BattleEffect> _followUp;
    std::uint64_t _sprites = 0;  ///< The pool sprites that the task holds, a bit each.
    bool _done = false;
    bool _doomed = false;  ///< Cleared during a pass; removed at its end.
};

/// Where a battle's tasks live. A block that an ended task gives back is handed out again, so that once the effects
/// have each played, starting one and spawning its parts makes nothing new. Every task holds the arena through its
/// allocator, so the arena outlives the last of them, wherever that is held.
using TaskArena = std::pmr::unsynchronized_pool_resource;

template <typename T>
class TaskAllocator {
public:
    using value_type = T;

    explicit TaskAllocator(std::shared_ptr<TaskArena> arena) : _arena(std::move(arena)) {}
    template <typename U>
    TaskAllocator(const TaskAllocator<U>& other) : _arena(other._arena) {}  // NOLINT(google-explicit-constructor)

    T* allocate(std::size_t count) { return static_cast<T*>(_arena->allocate(count * sizeof(T), alignof(T))); }
    void deallocate(T* block, std::size_t count) { _arena->deallocate(block, count * sizeof(T), alignof(T)); }

    template <typename U>
    bool operator==(const TaskAllocator<U>& other) const {
        return _arena == other._arena;
    }

private:
    template <typename U>
    friend class TaskAllocator;

    std::shared_ptr<TaskArena> _arena;
};

/// The battle's effects: one list of tasks in the order in which they were added, stepped once a frame, and the pool
/// of 64 sprites that they borrow. It reaches the battle's combatants, their figures and the field map.
///
/// Sides are counted as effect requests count them: `EffectSide::A` (1) is the player's side.
class BattleEffectManager {
public:
    static constexpr int kPoolSize = 64;
    /// The field, as the screen places a combatant: screen = grid x 2.2 + (214, 44).
    static constexpr float kGridScale = 2.2f;
    static constexpr float kGridLeft = 214;
    static constexpr float kGridTop = 44;

    struct Stage {
        BattleState* state = nullptr;
        std::span<BattleOverlaySprite> marksA;
        std::span<BattleOverlaySprite> marksB;
        std::span<CombatantRecord> unitsA;
        std::span<CombatantRecord> unitsB;
        std::span<BattleSprite> pool;
        BattleFieldMap* backdrop = nullptr;
    };

    explicit BattleEffectManager(const Stage& stage);
    ~BattleEffectManager();
    BattleEffectManager(const BattleEffectManager&) = delete;
    BattleEffectManager& operator=(const BattleEffectManager&) = delete;

    /// A new task of class T at the end of the list.
    template <typename T>
    std::shared_ptr<T> Spawn();
    void Add(const std::shared_ptr<BattleEffect>& task);
    /// One place towards the head; the task must not be the first.
    void MoveForward(BattleEffect& task);
    /// One frame of every task.
    void RunAll();
    /// Takes every task out, each after its `Release`. Asked for during a pass, it waits for the pass's end, and the
    /// tasks listed at the request are not stepped again.
    void Clear();
    int Count() const { return _count; }
    /// Tasks listed, effects and parts alike. Effects that must not overlap another wait until it is 1.
    int CountOtherEffects() const { return _count; }

    /// The lowest free pool sprite, hidden, for the task; null when all are taken.
    BattleSprite* AllocSprite(BattleEffect& task);
    /// One of the battle's few rectangle drawers, ready to draw, made the first time it is needed; null when all are
    /// lent. A tint borrows one, so that tints come and go without making materials.
    RectDrawer* BorrowDrawer();
    void ReturnDrawer(const RectDrawer& drawer);
    void FreeSprite(BattleSprite& sprite, BattleEffect& task);
    int SpritesInUse() const;

    CombatantRecord& GetUnit(int slot, EffectSide side) const;
    std::span<CombatantRecord> GetSideUnits(EffectSide side) const;
    std::span<CombatantRecord> GetOtherSideUnits(EffectSide side) const;
    BattleOverlaySprite& GetMark(int slot, EffectSide side) const;
    engine::Vec2 GetUnitScreenPos(int slot, EffectSide side) const;
    /// Slots of the side's present combatants, in ascending order.
    EffectSlots GetPresentSlots(EffectSide side) const;

    static engine::Vec2 GridToScreen(float gridX, float gridY);
    /// Each coordinate truncated toward zero, in single precision.
    static glm::ivec2 ScreenToGrid(float x, float y);
    /// Writes a screen position back into a combatant's grid position.
    static void PlaceUnit(CombatantRecord& unit, float x, float y);
    /// Present: none of state bits 5, 6 and 7.
    static bool IsPresent(const CombatantRecord& unit);

    BattleState& State() const { return *_stage.state; }
    BattleFieldMap* Backdrop() const { return _stage.backdrop; }

private:
    friend class BattleEffect;

    BattleEffect* StepNode(BattleEffect* node);
    /// Unlinks the task and frees its sprites; returns the node after it.
    BattleEffect* Remove(BattleEffect* task);
    void RemoveDoomed();

    /// Made before the list's own ends, so that it is still there while they go.
    std::shared_ptr<TaskArena> _arena;
    Stage _stage;
    BattleEffect _head;
    BattleEffect _tail;
    std::array<bool, kPoolSize> _spriteInUse{};
    static constexpr int kDrawerCount = 4;
    std::array<std::unique_ptr<RectDrawer>, kDrawerCount> _drawers;
    std::array<bool, kDrawerCount> _drawerLent{};
    int _count = 0;
    bool _running = false;
    bool _clearPending = false;
};

// ---- Templates.

template <typename Range>
bool BattleEffect::AllDone(const Range& tasks) {
    for (const auto& task : tasks) {
        if (task && !task->IsDone()) {
            return false;
        }
    }
    return true;
}

template <typename T>
std::shared_ptr<T> BattleEffect::Chain() {
    auto task = std::allocate_shared<T>(TaskAllocator<T>(_manager->_arena));
    task->_manager = _manager;
    _followUp = task;
    return task;
}

template <typename T>
std::shared_ptr<T> BattleEffectManager::Spawn() {
    auto task = std::allocate_shared<T>(TaskAllocator<T>(_arena));
    Add(task);
    return task;
}

/// Effects hold the parts they poll in arrays of this kind.
template <typename T, std::size_t N>
using PartArray = std::array<std::shared_ptr<T>, N>;

}  // namespace ember
