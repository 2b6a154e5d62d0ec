/*
 * Runs battle effects as a doubly linked list of tasks between two fixed end nodes. RunAll walks
 * the list and ticks the tasks; one that ends is released and unlinked, and gives back its
 * sprites. A listed task holds itself through _self, so it lives on after its creator lets go,
 * until the manager drops that hold. Clear marks tasks as doomed, and during a walk their removal
 * waits for its end. The manager also lends sprites and drawers from fixed pools and converts
 * between grid and screen positions.
 */
#include "battle/rules/effects/battle_effect.h"

#include "battle/rules/effects/effect_parts.h"

#include "core/util/checked.h"
#include "render/sprites/battle_sprites.h"

namespace ember {
namespace {

// Bits 5 to 7 of a combatant's state. IsPresent needs all three clear, so 0x1F passes and 0x20
// does not.
constexpr int kPresenceBits = 0xE0;

}  // namespace

bool BattleEffect::Tick() {
    const bool running = Step();
    _done = !running;
    if (running) {
        return true;
    }
    if (_followUp) {
        // Add appends at the tail, and StepNode reads the next link only after this, so during
        // RunAll the follow-up takes its first step in the same pass.
        const std::shared_ptr<BattleEffect> followUp = std::move(_followUp);
        _manager->Add(followUp);
    }
    Release();
    return !_done;
}

namespace {

/// Blocks up to this size come from the arena's pools; the largest effects hold a few hundred parts.
constexpr std::size_t kLargestTask = 64 * 1024;

}  // namespace

BattleEffectManager::BattleEffectManager(const Stage& stage)
    : _arena(std::make_shared<TaskArena>(std::pmr::pool_options{.largest_required_pool_block = kLargestTask})),
      _stage(stage) {
    // An empty list is the two end nodes linked to each other, so Add and Remove always find a
    // neighbour on both sides.
    _head._next = &_tail;
    _tail._prev = &_head;
}

BattleEffectManager::~BattleEffectManager() {
    // Unlink without releasing: the battle's screen has gone by now, and the tasks only drop their holds.
    for (BattleEffect* node = _head._next; node != &_tail;) {
        // Read first, because resetting _self may destroy the node.
        BattleEffect* next = node->_next;
        node->_next = nullptr;
        node->_prev = nullptr;
        node->_self.reset();
        node = next;
    }
}

void BattleEffectManager::Add(const std::shared_ptr<BattleEffect>& task) {
    task->_manager = this;
    task->_self = task;
    task->_prev = _tail._prev;
    task->_next = &_tail;
    // Must come before _tail._prev changes, which is still the way to the old last node.
    _tail._prev->_next = task.get();
    _tail._prev = task.get();
    ++_count;
}

// Swaps the task with the one before it, so A B C becomes A C B when C moves. The first task stays
// where it is.
void BattleEffectManager::MoveForward(BattleEffect& task) {
    BattleEffect* before = task._prev;
    if (before == &_head) {
        return;
    }
    task._prev->_next = task._next;
    task._next->_prev = task._prev;
    task._prev = before->_prev;
    task._next = before;
    before->_prev->_next = &task;
    before->_prev = &task;
}

void BattleEffectManager::RunAll() {
    _running = true;
    for (BattleEffect* node = _head._next; node != &_tail;) {
        // A task doomed during this pass is skipped but stays linked, so its _next still leads on.
        node = node->_doomed ? node->_next : StepNode(node);
    }
    _running = false;
    if (_clearPending) {
        _clearPending = false;
        RemoveDoomed();
    }
}

BattleEffect* BattleEffectManager::StepNode(BattleEffect* node) {
    // The list's hold keeps the node alive through its own step, which may end it.
    const std::shared_ptr<BattleEffect> held = node->_self;
    if (node->Tick()) {
        return node->_next;
    }
    // BattleEffect::Tick has already called Release when it reports the end, so Release must bear
    // a second call.
    node->Release();
    return Remove(node);
}

BattleEffect* BattleEffectManager::Remove(BattleEffect* task) {
    BattleEffect* next = task->_next;
    task->_prev->_next = next;
    next->_prev = task->_prev;
    task->_next = nullptr;
    task->_prev = nullptr;
    // Bit n of _sprites stands for pool sprite n. A mask of binary 101 frees sprites 0 and 2, and
    // the loop stops there because FreeSprite has cleared the mask.
    for (int index = 0; index < kPoolSize && task->_sprites != 0; ++index) {
        if ((task->_sprites >> index & 1) != 0) {
            FreeSprite(_stage.pool[static_cast<std::size_t>(index)], *task);
        }
    }
    --_count;
    // Moving the hold into a local empties _self before the task can be destroyed, which happens
    // at the return if no one else holds it.
    const std::shared_ptr<BattleEffect> held = std::move(task->_self);
    return next;
}

// Only tasks listed at this moment are marked, so an effect added later in the same pass survives
// the pending removal.
void BattleEffectManager::Clear() {
    for (BattleEffect* node = _head._next; node != &_tail; node = node->_next) {
        node->_doomed = true;
    }
    if (_running) {
        _clearPending = true;
        return;
    }
    RemoveDoomed();
}

void BattleEffectManager::RemoveDoomed() {
    for (BattleEffect* node = _head._next; node != &_tail;) {
        if (!node->_doomed) {
            node = node->_next;
            continue;
        }
        // Keeps the task alive through Release and Remove. Tick is not involved here, so it starts
        // no follow-up for a cleared effect.
        const std::shared_ptr<BattleEffect> held = node->_self;
        node->Release();
        node = Remove(node);
    }
}

BattleSprite* BattleEffectManager::AllocSprite(BattleEffect& task) {
    if (_stage.pool.empty()) {
        return nullptr;
    }
    const int count = std::min<int>(kPoolSize, static_cast<int>(_stage.pool.size()));
    for (int index = 0; index < count; ++index) {
        if (!_spriteInUse[static_cast<std::size_t>(index)]) {
            _spriteInUse[static_cast<std::size_t>(index)] = true;
            // The one is widened to 64 bits first, since shifting a 32-bit int by 32 or more
            // places is undefined.
            task._sprites |= std::uint64_t{1} << index;
            return &_stage.pool[static_cast<std::size_t>(index)];
        }
    }
    return nullptr;
}

void BattleEffectManager::FreeSprite(BattleSprite& sprite, BattleEffect& task) {
    sprite.SetVisible(false);
    sprite.SetRenderQueue(BattleSpriteQuad::kDefaultQueue);
    sprite.SetFacing(true);
    sprite.SetUpright(true);
    sprite.SetRenderQueue(0);
    // The index comes from the sprite's address, so callers must pass a reference into the pool,
    // not a copy.
    const std::ptrdiff_t index = &sprite - _stage.pool.data();
    if (index >= 0 && index < kPoolSize && static_cast<std::size_t>(index) < _stage.pool.size()) {
        _spriteInUse[static_cast<std::size_t>(index)] = false;
        task._sprites &= ~(std::uint64_t{1} << index);
    }
}

// Drawers are created and initialised on their first loan and kept after their return for the next
// one. When all are lent, the result is null.
RectDrawer* BattleEffectManager::BorrowDrawer() {
    for (std::size_t index = 0; index < _drawers.size(); ++index) {
        if (_drawerLent[index]) {
            continue;
        }
        if (!_drawers[index]) {
            _drawers[index] = std::make_unique<RectDrawer>();
            _drawers[index]->Init();
        }
        _drawerLent[index] = true;
        return _drawers[index].get();
    }
    return nullptr;
}

void BattleEffectManager::ReturnDrawer(const RectDrawer& drawer) {
    for (std::size_t index = 0; index < _drawers.size(); ++index) {
        if (_drawers[index].get() == &drawer) {
            _drawerLent[index] = false;
        }
    }
}

int BattleEffectManager::SpritesInUse() const {
    return static_cast<int>(std::ranges::count(_spriteInUse, true));
}

CombatantRecord& BattleEffectManager::GetUnit(int slot, EffectSide side) const {
    return At(GetSideUnits(side), slot);
}

std::span<CombatantRecord> BattleEffectManager::GetSideUnits(EffectSide side) const {
    return side == EffectSide::A ? _stage.unitsA : _stage.unitsB;
}

std::span<CombatantRecord> BattleEffectManager::GetOtherSideUnits(EffectSide side) const {
    return side == EffectSide::A ? _stage.unitsB : _stage.unitsA;
}

BattleOverlaySprite& BattleEffectManager::GetMark(int slot, EffectSide side) const {
    return At(side == EffectSide::A ? _stage.marksA : _stage.marksB, slot);
}

engine::Vec2 BattleEffectManager::GetUnitScreenPos(int slot, EffectSide side) const {
    const CombatantRecord& unit = GetUnit(slot, side);
    return GridToScreen(static_cast<float>(unit.x), static_cast<float>(unit.y));
}

EffectSlots BattleEffectManager::GetPresentSlots(EffectSide side) const {
    EffectSlots slots;
    const std::span<CombatantRecord> units = GetSideUnits(side);
    for (int slot = 0; slot < static_cast<int>(units.size()) && slot < kCombatantCapacity; ++slot) {
        if (IsPresent(units[static_cast<std::size_t>(slot)])) {
            slots.PushBack(slot);
        }
    }
    return slots;
}

engine::Vec2 BattleEffectManager::GridToScreen(float gridX, float gridY) {
    return {gridX * kGridScale + kGridLeft, gridY * kGridScale + kGridTop};
}

// The casts cut toward zero, so a grid value of 4.9 becomes 4 and -0.5 becomes 0. PlaceUnit
// therefore stores whole grid steps and loses the fraction.
glm::ivec2 BattleEffectManager::ScreenToGrid(float x, float y) {
    return {static_cast<int>((x - kGridLeft) / kGridScale), static_cast<int>((y - kGridTop) / kGridScale)};
}

void BattleEffectManager::PlaceUnit(CombatantRecord& unit, float x, float y) {
    const glm::ivec2 grid = ScreenToGrid(x, y);
    unit.x = grid.x;
    unit.y = grid.y;
}

bool BattleEffectManager::IsPresent(const CombatantRecord& unit) {
    return (unit.state & kPresenceBits) == 0;
}

}  // namespace ember
