/*
 * Declares the tasks that act out a battle's effects and the smaller parts they spawn, each
 * derived from `BattleEffect` and stepped by the manager. An effect is set up through `Start`, a
 * part through `Setup` or `Init`; this must happen before the first step, because `Spawn` has
 * already listed the task when the caller receives it. Progress is kept in a `_phase` or `_state`
 * number, so a step can return and resume a frame later. Shared pointers to the parts let an
 * effect ask for their end after they have left the list. Requests to the battle's rules go
 * through `EffectRules`, which holds no data itself.
 */
#pragma once

#include <array>
#include <memory>
#include <string>

#include "battle/rules/effects/battle_effect.h"
#include "battle/rules/effects/effect_parts.h"

namespace ember {

/// What the effects ask of the battle's rules, in one place: the message sequences, the panels, the preparation of
/// an order, the retirement of combatants and the closing of the battle.
struct EffectRules {
    // Starting and asking for the end are separate calls because a step has to return each frame.
    // The caller starts the sequence once, moves its own phase on so that the next step doesn't
    // start it again, and polls `IsSequenceDone` from there.
    static void StartSequence(BattleState& state, int message, int bank);
    static bool IsSequenceDone(const BattleState& state);
    // The four flags share one type, so a swapped pair at a call still compiles; keep to the order
    // declared here.
    static void ShowCommandPanels(BattleState& state, bool information, bool pause, bool orders, bool highlight);
    /// Prepares an order for a side, as effects count sides.
    static void PrepareActionFromEffect(BattleState& state, int action, EffectSide side);
    /// Takes a present combatant of the side out of the battle; one already out is left alone.
    static void RetireCombatant(BattleState& state, EffectSide side, int slot);
    /// A present combatant of the side leaves the field past its front limit without falling, counted in its group
    /// as the rules count such a leave; one that has already left so is left alone.
    static void PassFrontLimit(BattleState& state, EffectSide side, int slot);
    /// The ending's rewards: rolled, then announced.
    static void StartClosing(BattleState& state);
    // Unlike `IsSequenceDone`, this takes the state as mutable, so treat the question as a call
    // that may change the battle rather than as a plain read.
    static bool IsClosingDone(BattleState& state);
    /// The slots of the acting combatants of a side's first group.
    static EffectSlots FirstGroupSlots(const BattleState& state, EffectSide side);
    /// The mean x, as the rules measure it, of group `group` of a side.
    static int GroupCenterX(BattleState& state, EffectSide side, int group);
    static int GroupCount(const BattleState& state, EffectSide side);
};

// ======== Effects that mark combatants.

class BattleEffect01 : public BattleEffect {
public:
    // Both lists have the same type, so exchanging them compiles without a warning. They are
    // stored by value, which leaves the effect independent of the caller's lists afterwards.
    void Start(EffectSide side, const EffectSlots& targets, const EffectSlots& targets2, int delay);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    EffectSlots _targets2;
    int _delay = 0;
    // One array of `kCombatantCapacity` entries serves both target lists, so the parts held at one
    // time must fit that bound. The element type is the base class, which lets different kinds of
    // part share the array, but only `BattleEffect` members can be reached through it.
    PartArray<BattleEffect, kCombatantCapacity> _parts{};
};

/// Marks on the targets, at once (06) or once every other effect has ended (40).
class BattleEffect40 : public BattleEffect {
public:
    void Start(EffectSide side, const EffectSlots& targets);
    bool Step() override;

protected:
    // Checked against the manager's `CountOtherEffects`, which counts the asking task too: a lone
    // effect reads 1, so a wait for 0 would never end.
    bool _waitForOthers = true;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    // Entries start out null, and `AllDone` counts null as ended. Targets without a part therefore
    // hold nothing up, but a poll made before the parts are spawned also reports the end at once.
    PartArray<RisingMarkPart, kCombatantCapacity> _parts{};
};

class BattleEffect06 : public BattleEffect40 {
public:
    // The base's initialiser has already set the flag to true when this body runs, so the
    // assignment here is what remains. `Start` and `Step` are inherited unchanged.
    BattleEffect06() { _waitForOthers = false; }
};

class BattleEffect13 : public BattleEffect {
public:
    void Start(EffectSide side, const EffectSlots& targets);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    PartArray<BattleEffect13Part, kCombatantCapacity> _parts{};
};

class BattleEffect28 : public BattleEffect {
public:
    void Start(EffectSide side, const EffectSlots& targets);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    // If counted down with `Waits`, 10 gives ten waiting steps and goes on at the eleventh: the
    // value falls from 10 to 0 while the test is still true, and -1 ends it.
    int _countdown = 10;
    PartArray<UnitCastPart, kCombatantCapacity> _parts{};
};

class BattleEffect29 : public BattleEffect {
public:
    void Start(EffectSide side);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    // Four times as many entries as the pool has sprites (256 against 64), so the parts can't all
    // hold a pool sprite at the same moment. `AllocSprite` returns null once the pool is used up.
    std::array<std::shared_ptr<BouncingSpritePart>, 256> _parts{};
};

class BattleEffect34 : public BattleEffect {
public:
    void Start(EffectSide side, const EffectSlots& targets);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    PartArray<UnitHopPart, kCombatantCapacity> _hops{};
};

class BattleEffect46 : public BattleEffect {
public:
    void Start(EffectSide side);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    PartArray<RisingMarkPart, kCombatantCapacity> _parts{};
};

class BattleEffect55 : public BattleEffect {
public:
    void Start(EffectSide side, const EffectSlots& targets);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    PartArray<UnitPalettePart, kCombatantCapacity> _parts{};
};

class BattleEffect56 : public BattleEffect {
public:
    // `mode` and `frames` are both plain integers and easily exchanged; the mode comes first.
    void Start(EffectSide side, int mode, int frames);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    int _mode = 1;
    int _frames = 0;
    PartArray<UnitPalettePart, kCombatantCapacity> _parts{};
};

// ======== Effects that move combatants.

/// Walks every present combatant of a side to one edge of the screen.
class UnitSweepPart : public BattleEffect {
public:
    void Setup(EffectSide side, bool toLeft, float speed);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    bool _toLeft = true;
    float _speed = 1;
    // Sized for one side: each present combatant needs at most one move, and slots that are empty
    // stay null and count as ended.
    PartArray<UnitMovePart, kCombatantCapacity> _moves{};
};

class BattleEffect09 : public BattleEffect {
public:
    void Start();
    bool Step() override;

private:
    int _phase = 0;
    bool _flag = false;
    int _countdown = 10;
    int _counter = 0;
    bool _fading = false;
    // Twice the capacity, so that the combatants of both sides can have a move at the same time.
    PartArray<UnitMovePart, 2 * kCombatantCapacity> _moves{};
    std::shared_ptr<BattleEffect09Part> _part;
};

class BattleEffect12 : public BattleEffect {
public:
    void Start(EffectSide side, const EffectSlots& targets);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    PartArray<UnitMovePart, kCombatantCapacity> _moves{};
};

class BattleEffect14 : public BattleEffect {
public:
    // Rewinds the phase only. The entries of `_parts` stay as they are, so a clean run depends on
    // a newly made task, as `Spawn` and `Chain` provide.
    void Start() { _phase = 0; }
    bool Step() override;

private:
    int _phase = 0;
    PartArray<BattleEffect, kCombatantCapacity> _parts{};
};

class BattleEffect18 : public BattleEffect {
public:
    void Start(EffectSide side, const EffectSlots& targets);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    int _counter = 0;
    // A stored point, not a link to a combatant: it stays where it was set even if the figure
    // moves afterwards.
    engine::Vec2 _victim{};
    PartArray<UnitMovePart, kCombatantCapacity> _moves{};
    PartArray<UnitHopPart, kCombatantCapacity> _hops{};
    PartArray<BattleEffect18Part, kCombatantCapacity> _dust{};
};

class BattleEffect22 : public BattleEffect {
public:
    void Start(EffectSide side);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    engine::Vec2 _home{};
    // Kept in floating point between steps because a trip through the whole-numbered grid loses
    // distance. A screen x of 300 becomes (300 - 214) / 2.2 = 39.09, which `ScreenToGrid` cuts to
    // 39, and `GridToScreen` turns that into 299.8.
    engine::Vec2 _position{};
    engine::Vec2 _velocity{};
    engine::Vec2 _hopBase{};
    int _frames = 0;
    int _hops = 0;
    int _wait = 0;
    int _counter = 0;
    std::shared_ptr<UnitMovePart> _move;
    std::shared_ptr<TextureLoopPart> _picture;
    PartArray<ThrownMarkPart, kCombatantCapacity> _thrown{};
};

class BattleEffect23 : public BattleEffect {
public:
    void Start(EffectSide side);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    // With `Waits`, 30 means thirty waiting steps, and the work goes on at the thirty-first.
    int _countdown = 30;
    int _counter = 0;
    int _motionCounter = 0;
    int _hops = 0;
    engine::Vec2 _point{};
    engine::Vec2 _base{};
    std::shared_ptr<UnitMovePart> _move;
};

class BattleEffect45 : public BattleEffect {
public:
    void Start(EffectSide side, const EffectSlots& targets);
    bool Step() override;

private:
    int _phase = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    PartArray<BattleEffect, kCombatantCapacity> _parts{};
};

class BattleEffect49 : public BattleEffect {
public:
    // Leaves `_counter` and `_moves` alone; their starting values come from the member
    // initialisers of a new task.
    void Start() { _phase = 0; }
    bool Step() override;

private:
    int _phase = 0;
    int _counter = 0;
    PartArray<UnitMovePart, kCombatantCapacity> _moves{};
};

class BattleEffect52 : public BattleEffect {
public:
    void Start() { _phase = 0; }
    bool Step() override;

private:
    int _phase = 0;
    std::shared_ptr<UnitSweepPart> _sweep;
};

// ======== Introductions and effects over the whole screen.

class BattleEffect04 : public BattleEffect {
public:
    void Start() { _phase = 0; }
    bool Step() override;

private:
    int _phase = 0;
};

class BattleEffect05 : public BattleEffect {
public:
    void Start() { _phase = 0; }
    bool Step() override;

private:
    int _phase = 0;
};

/// Opens the field's gate (15) or closes it (32).
class BattleEffect15 : public BattleEffect {
public:
    // The duration comes first and the delay second, the reverse of the order in which the fields
    // are declared below.
    void Start(int frames, int delay);
    bool Step() override;

protected:
    // Set by the constructor of the closing variant, so one `Step` can serve both directions. It
    // has to be settled before the first step.
    bool _closes = false;

private:
    int _phase = 0;
    int _delay = 0;
    int _frames = 0;
};

class BattleEffect32 : public BattleEffect15 {
public:
    BattleEffect32() { _closes = true; }
};

class BattleEffect33 : public BattleEffect {
public:
    void Start() { _phase = 0; }
    /// Takes the shake off the field, also when the quake is cut short.
    void Release() override;
    bool Step() override;

private:
    int _phase = 0;
};

class BattleEffect38 : public BattleEffect {
public:
    static constexpr std::array<const char*, 4> kMapNames{"maps/army/field_meadow", "maps/army/field_ford",
                                                          "maps/army/field_pass", "maps/army/field_dusk"};
    /// The terrain row that each map index loads.
    static constexpr std::array<int, 6> kTerrainRows{0, 1, 2, 3, 4, 0};

    void Start();
    /// Lets the field draw itself again, also when the change is cut short.
    void Release() override;
    bool Step() override;

private:
    int _phase = 0;
    engine::Color _fillColor{1, 1, 1, 1};
    engine::Vec4 _warp{10, 400, 0, 1};
    int _counter = 0;
    // As an index into `kTerrainRows` it must stay within 0 to 5, since `operator[]` of an array
    // checks nothing. Indices 0 and 5 both give row 0, so the row alone doesn't tell which index
    // is current.
    int _mapIndex = 0;
    std::string _mapName;
};

class BattleEffect48 : public BattleEffect {
public:
    // Nothing to set: the phase and both arrays get their starting values from the initialisers,
    // so this effect can't be restarted by calling `Start` again.
    void Start() {}
    bool Step() override;

private:
    int _phase = 0;
    PartArray<UnitEntrancePart, kCombatantCapacity> _sideA{};
    PartArray<UnitEntrancePart, kCombatantCapacity> _sideB{};
};

class BattleEffect50 : public BattleEffect {
public:
    void Start() { _phase = 0; }
    bool Step() override;

private:
    int _phase = 0;
    PartArray<UnitEntrancePart, kCombatantCapacity> _parts{};
};

class BattleEffect51 : public BattleEffect {
public:
    void Start() { _phase = 0; }
    bool Step() override;

private:
    int _phase = 0;
    std::shared_ptr<SideAdvancePart> _advance;
};

class BattleEffect54 : public BattleEffect {
public:
    void Start() { _phase = 0; }
    // Can run before the first step if the effect is cleared early, so every pointer below may
    // still be null here. A second call has to find nothing left to undo.
    void Release() override;
    bool Step() override;

private:
    int _phase = 0;
    std::shared_ptr<ScreenTintPart> _tint;
    std::shared_ptr<SideAdvancePart> _advance;
    std::shared_ptr<ColourFadePart> _fade;
    std::shared_ptr<BattleEffect15> _gate;
    PartArray<BattleEffect54Part, 8> _carriers{};
};

// ======== Falling marks (10, 16, 17).

class FallingMarkPart : public BattleEffect {
public:
    void Setup(int delay, float x, float y);
    bool Step() override;

private:
    int _state = 0;
    int _delay = 0;
    int _impactFrames = 0;
    BattleSprite* _sprite = nullptr;
    engine::Vec2 _target{};
    // Starts above every target in the three tables, whose smallest y is 172, so y grows on the
    // way to the target.
    float _y = -16;
};

class FallingMarksEffect : public BattleEffect {
public:
    // The field order matches the parameters of `FallingMarkPart::Setup`: delay, x, y.
    struct Mark {
        int delay;
        float x;
        float y;
    };

    void Start() { _state = 0; }
    /// The field's shake ends with the effect, also when it is cut short.
    void Release() override;
    bool Step() override;

protected:
    // Keeps a reference, not a copy, so the table must outlive the effect. The derived classes
    // pass static constants, which meet this; a local or temporary array would leave the reference
    // dangling.
    explicit FallingMarksEffect(const std::array<Mark, 8>& marks) : _table(marks) {}

private:
    const std::array<Mark, 8>& _table;
    int _state = 0;
    PartArray<FallingMarkPart, 8> _marks{};
};

class BattleEffect10 : public FallingMarksEffect {
public:
    // Delays rise from 24 to 42, which spreads the eight starts over 18 steps. The x values run
    // from 390 to 600.
    static constexpr std::array<Mark, 8> kMarks{{{24, 480, 220},
                                                 {25, 450, 450},
                                                 {30, 540, 300},
                                                 {34, 390, 300},
                                                 {35, 600, 450},
                                                 {39, 440, 180},
                                                 {40, 530, 250},
                                                 {42, 510, 440}}};
    BattleEffect10() : FallingMarksEffect(kMarks) {}
};

class BattleEffect16 : public FallingMarksEffect {
public:
    // Delays rise from 24 to 44, two steps longer than in `BattleEffect10`, with x between 256 and
    // 380.
    static constexpr std::array<Mark, 8> kMarks{{{24, 256, 224},
                                                 {25, 278, 450},
                                                 {30, 300, 320},
                                                 {34, 340, 416},
                                                 {36, 256, 352},
                                                 {39, 340, 172},
                                                 {41, 380, 271},
                                                 {44, 330, 416}}};
    BattleEffect16() : FallingMarksEffect(kMarks) {}
};

class BattleEffect17 : public FallingMarksEffect {
public:
    // The same eight delays as in `BattleEffect16`, but with x between 564 and 721, so the two
    // tables cover separate strips.
    static constexpr std::array<Mark, 8> kMarks{{{24, 596, 256},
                                                 {25, 564, 424},
                                                 {30, 721, 320},
                                                 {34, 667, 404},
                                                 {36, 630, 320},
                                                 {39, 605, 224},
                                                 {41, 649, 320},
                                                 {44, 721, 404}}};
    BattleEffect17() : FallingMarksEffect(kMarks) {}
};

// ======== Map objects: blink (03) and burst (11).

class MapObjectBlinkPart : public BattleEffect {
public:
    void Init(int objectIndex);
    bool Step() override;

private:
    int _state = 0;
    int _delay = 0;
    int _counter = 0;
    int _objectIndex = 0;
};

class SparkPart : public BattleEffect {
public:
    // Four integers in a row precede the speed, so a swapped pair goes unnoticed by the compiler:
    // position, then angle, then delay.
    void Setup(int x, int y, int angle, int delay, float speed);
    bool Step() override;

private:
    BattleSprite* _sprite = nullptr;
    int _state = 0;
    int _delay = 0;
    int _counter = 0;
    engine::Vec2 _velocity{};
};

class SparkSprayPart : public BattleEffect {
public:
    void Init(int x, int y, int objectIndex);
    bool Step() override;

private:
    PartArray<SparkPart, 4> _sparks{};
    int _objectIndex = 0;
    int _x = 0;
    int _y = 0;
    int _state = 0;
};

class BurstSpritePart : public BattleEffect {
public:
    static constexpr std::array kImages{8, 9, 10, 11, 12, 13, 14, 15};

    void Setup(int objectIndex, int delay);
    bool Step() override;

private:
    BattleSprite* _sprite = nullptr;
    // Null until the spray is spawned. The spray is a listed task of its own with its own sparks,
    // so it can outlast the sprite's part.
    std::shared_ptr<SparkSprayPart> _spray;
    int _frameIndex = 0;
    int _tick = 0;
    int _x = 0;
    int _y = 0;
    int _state = 0;
    int _objectIndex = 0;
    int _delay = 0;
};

class BattleEffect03 : public BattleEffect {
public:
    void Start() { _state = 0; }
    bool Step() override;

private:
    int _state = 0;
    PartArray<MapObjectBlinkPart, 3> _parts{};
};

class BattleEffect11 : public BattleEffect {
public:
    void Start() { _state = 0; }
    bool Step() override;

private:
    int _state = 0;
    // Three bursts with one sprite each, and a spray of up to four sparks per burst, can hold 3 x
    // (1 + 4) = 15 of the 64 pool sprites together.
    PartArray<BurstSpritePart, 3> _parts{};
};

// ======== The rush (02).

class RushMarkerPart : public BattleEffect {
public:
    // The sprite is handed in by the caller. The manager frees it with the task named in
    // `AllocSprite`, so that task must stay listed for as long as this part uses the pointer.
    void Setup(BattleSprite* sprite, bool isLeader, int delay, float goalX, float goalY, float speed);
    void SetupTo(BattleSprite* sprite, bool isLeader, int delay, engine::Vec2 goal, float speed) {
        Setup(sprite, isLeader, delay, goal.x, goal.y, speed);
    }
    bool Step() override;

private:
    bool _isLeader = false;
    BattleSprite* _sprite = nullptr;
    engine::Vec2 _goal{};
    engine::Vec2 _velocity{};
    float _speed = 1;
    int _tick = 0;
    int _imageStep = 0;
    int _delay = 0;
    int _state = 0;
};

class KnockAwayPart : public BattleEffect {
public:
    void Setup(int slot, int delay);
    bool Step() override;

private:
    // An overlay mark of the battle, not a pool sprite, so the manager's freeing of sprites on
    // removal doesn't touch it.
    BattleOverlaySprite* _mark = nullptr;
    int _slot = 0;
    engine::Vec2 _position{};
    engine::Vec2 _start{};
    engine::Vec2 _goal{};
    int _arcHeight = 0;
    int _counter = 0;
    int _delay = 0;
    int _state = 0;
};

class BattleEffect02 : public BattleEffect {
public:
    // One entry per marker, with values from 0 to 11. Entry 4 has no delay and entry 11 the
    // longest, while entries 3 and 12 share the value 4, so the order of the starts differs from
    // the order of the indices.
    static constexpr std::array<int, 13> kRaceDelays{6, 2, 9, 4, 0, 7, 3, 10, 1, 8, 5, 11, 4};

    void Start(const EffectSlots& targets);
    bool Step() override;

private:
    // The length 13 recurs in `kRaceDelays`, `_markerParts` and `_passed`; a different number of
    // markers means changing all four. The pointers are borrowed from the pool and own nothing.
    std::array<BattleSprite*, 13> _markers{};
    bool _hasMarkers = false;
    PartArray<RushMarkerPart, 13> _markerParts{};
    PartArray<KnockAwayPart, kCombatantCapacity> _knockParts{};
    bool _knocking = false;
    std::array<bool, 13> _passed{};
    std::shared_ptr<FlashPart> _flash;
    int _pendingFlashes = 0;
    int _state = 0;
    float _threshold = 0;
    EffectSlots _targets;
};

// ======== Sweep and rain (26), and the side advance (53).

class RainDropPart : public BattleEffect {
public:
    void Init(int kind, int delay, float x);
    bool Step() override;

private:
    int _state = 0;
    int _kind = 0;
    int _delay = 0;
    BattleSprite* _sprite = nullptr;
    engine::Vec2 _position{};
    engine::Vec2 _velocity{};
};

class BattleEffect26 : public BattleEffect {
public:
    static constexpr std::string_view kPictureName = "battle/storm_front.png";

    void Start(EffectSide side);
    // `_tint` is null and `_picture` empty if the effect is cleared before it has made them, so
    // neither may be assumed here.
    void Release() override;
    bool Step() override;

private:
    int _state = 0;
    int _counter = 0;
    EffectSide _side = EffectSide::B;
    std::shared_ptr<ScreenTintPart> _tint;
    // More drops than the pool's 64 sprites, so they can't all be visible through pool sprites at
    // once; a drop whose allocation fails is left with a null `_sprite`.
    PartArray<RainDropPart, 102> _drops{};
    PartArray<RisingMarkPart, 2 * kCombatantCapacity> _icons{};
    engine::TextureHandle _texture;
    // Declared after `_texture` and therefore destroyed before it, so the picture never outlives
    // the handle. Empty until the picture is made.
    std::optional<Sprite2D> _picture;
    engine::Vec2 _picturePos{};
    bool _pictureShown = false;
};

class BattleEffect53 : public BattleEffect {
public:
    void Start();
    /// The tint ends with the effect.
    void Release() override;
    bool Step() override;

private:
    int _state = 0;
    int _counter = 0;
    std::shared_ptr<ScreenTintPart> _tint;
    // One advance per side, each a task that ends by itself, so both have to be checked before the
    // effect may treat the movement as over.
    std::shared_ptr<SideAdvancePart> _advanceA;
    std::shared_ptr<SideAdvancePart> _advanceB;
};

// ======== Withdraw (21), volley (24), side pulse (19) and palette cycle (99).

class BattleEffect21 : public BattleEffect {
public:
    void Start(EffectSide side, const EffectSlots& targets);
    bool Step() override;

private:
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    // Sixty-four bits limit the number of combatants this can record. Shift a 64-bit one when
    // setting a bit, as a plain `1` is an `int` and can't reach the upper half.
    std::uint64_t _goneBefore = 0;  ///< Targets that had left past the front limit before the run, a bit each.
    PartArray<UnitMovePart, kCombatantCapacity> _parts{};
    int _state = 0;
};

class ProjectilePart : public BattleEffect {
public:
    void Setup(float x0, float y0, float x1, float y1);
    bool Step() override;

private:
    engine::Vec2 _position{};
    engine::Vec2 _start{};
    engine::Vec2 _end{};
    int _image = 22;
    BattleSprite* _sprite = nullptr;
    int _counter = 0;
    int _state = 0;
};

class ShotPart : public BattleEffect {
public:
    void Init(int shooter, int target, EffectSide side, int delay);
    bool Step() override;

private:
    int _state = 0;
    int _delay = 0;
    int _shooter = 0;
    int _target = 0;
    EffectSide _side = EffectSide::A;
    // Counted with `Waits`, 3 gives three waiting steps and releases at the fourth.
    int _windUp = 3;
    std::shared_ptr<ProjectilePart> _projectile;
};

class HitMarkPart : public BattleEffect {
public:
    static constexpr std::array kImages{35, 36, 37};

    void Setup(int slot, EffectSide side, int delay);
    bool Step() override;

private:
    bool ShowNext();
    bool StartCycle();

    BattleSprite* _sprite = nullptr;
    int _imageIndex = 0;
    int _tick = 0;
    int _cycles = 0;
    int _state = 0;
    int _delay = 0;
};

class BattleEffect24 : public BattleEffect {
public:
    // Shooters first, then those hit; both lists have one type, so an exchange isn't caught.
    void Start(EffectSide side, const EffectSlots& shooters, const EffectSlots& hitList);
    bool Step() override;

private:
    int _state = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _shooters;
    EffectSlots _hitList;
    EffectSlots _victims;
    // A hard limit of 100 parts of mixed kinds for the whole volley. Adding an entry at
    // `_partCount` needs a check against it, since the array doesn't check the index.
    PartArray<BattleEffect, 100> _parts{};
    int _partCount = 0;
    int _shots = 0;
    int _fired = 0;
    // With `Waits`, the first step still waits (1 becomes 0) and the second goes on (0 becomes
    // -1).
    int _countdown = 1;
};

class BattleEffect19 : public BattleEffect {
public:
    void Start(EffectSide side, const EffectSlots& targets);
    bool Step() override;

private:
    int _state = 0;
    EffectSide _side = EffectSide::B;
    EffectSlots _targets;
    // Filled from the front, with `_partCount` giving the number in use; the null entries behind
    // it don't disturb `AllDone`.
    PartArray<BattleEffect, kCombatantCapacity> _parts{};
    int _partCount = 0;
};

class BattleEffect99 : public BattleEffect {
public:
    // The state is the only field here, so this rewinds the effect's own data completely. It
    // doesn't undo anything that earlier steps changed in the battle.
    void Start() { _state = 0; }
    bool Step() override;

private:
    int _state = 0;
};

}  // namespace ember
