#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "battle/rules/effects/battle_effect.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/object/handle.h"
#include "render/sprite_2d.h"
#include "render/sprites/battle_palette_set.h"

namespace ember {

/// A uniform float from `low` to `high`, both included, from the game's one random sequence.
float RandomFloat(float low, float high);

// ======== Parts that move combatants. Each keeps a float screen position and writes its grid position back into the
// combatant every frame.

/// Walks a combatant in a straight line to a point.
class UnitMovePart : public BattleEffect {
public:
    /// In int(distance / speed) + 1 frames; `faceMotion` turns the combatant the way it walks.
    void SetupSpeed(int slot, EffectSide side, int delay, bool faceMotion, float targetX, float targetY, float speed);
    void SetupFrames(int slot, int frames, EffectSide side, int delay, bool faceMotion, float targetX, float targetY);
    /// The rest of the way in `frames` steps.
    void SetFrames(int frames);
    bool Step() override;

    /// A battle sound number played when the walk starts; 0 none.
    int sound = 0;

private:
    void Begin(int slot, EffectSide side, int delay, bool faceMotion, float targetX, float targetY);

    int _state = 0;
    int _delay = 0;
    int _frames = 0;
    int _slot = 0;
    EffectSide _side = EffectSide::B;
    engine::Vec2 _position{};
    engine::Vec2 _target{};
    engine::Vec2 _velocity{};
    bool _faceMotion = false;
};

/// Moves a combatant along arcs: from its place to a point, then in place at that point for the further repeats.
class UnitHopPart : public BattleEffect {
public:
    /// `slotAndSound`: the slot in the low byte, a battle sound in the bits above. A target of 0 or less is the
    /// start's coordinate.
    void Setup(int slotAndSound, EffectSide side, int frames, int height, int repeats, int delay, float targetX,
               float targetY);
    void SetupInPlace(int slot, EffectSide side, int repeats, int delay);
    bool Step() override;

private:
    int _state = 0;
    int _slot = 0;
    EffectSide _side = EffectSide::B;
    int _counter = 0;
    int _frames = 1;
    int _height = 0;
    engine::Vec2 _base{};
    engine::Vec2 _start{};
    engine::Vec2 _target{};
    int _repeats = 0;
    int _delay = 0;
    int _sound = 0;
};

/// Puts a combatant off the screen beside its place and walks it back.
class UnitEntrancePart : public BattleEffect {
public:
    static constexpr int kWaiting = 1;
    static constexpr int kReleased = 2;

    void Setup(int slot, EffectSide side, bool walkAtOnce, float speed);
    /// A part that waits walks from its next step.
    void ReleaseWait();
    int GetState() const { return _state; }
    bool Step() override;

private:
    int _state = 0;
    int _slot = 0;
    EffectSide _side = EffectSide::B;
    float _speed = 1;
    bool _walkAtOnce = false;
    engine::Vec2 _home{};
    std::shared_ptr<UnitMovePart> _move;
};

/// An entrance for every present combatant of a side.
class SideAdvancePart : public BattleEffect {
public:
    void Setup(EffectSide side, bool walkAtOnce, float speed);
    void ReleaseWaiting();
    /// The owner's release of the part lets the waiting entrances walk.
    void Release() override { ReleaseWaiting(); }
    bool Step() override;

private:
    int _state = 0;
    EffectSide _side = EffectSide::B;
    float _speed = 1;
    bool _walkAtOnce = false;
    PartArray<UnitEntrancePart, kCombatantCapacity> _parts{};
    int _partCount = 0;
};

/// A spinning blade that its owner moves; it gives its sprite back when told to finish.
class SpinningMarkPart : public BattleEffect {
public:
    void Setup();
    void Finish() { _state = 1; }
    bool Step() override;

    engine::Vec2 position{480, 270};

private:
    int _state = 0;
    int _phase = 0;
    int _tick = 0;
    BattleSprite* _sprite = nullptr;
};

/// Throws a spinning blade away from a combatant, which then hops.
class ThrownMarkPart : public BattleEffect {
public:
    void Setup(int slot, EffectSide side, int delay);
    bool Step() override;

private:
    int _state = 0;
    int _slot = 0;
    EffectSide _side = EffectSide::B;
    int _delay = 0;
    std::shared_ptr<SpinningMarkPart> _mark;
    engine::Vec2 _position{};
    engine::Vec2 _start{};
    engine::Vec2 _goal{};
    int _height = 0;
    int _counter = 0;
    std::shared_ptr<UnitHopPart> _hop;
};

/// The leader of a side runs off to the edge of the screen with two marks following it.
class BattleEffect09Part : public BattleEffect {
public:
    void Setup(EffectSide side);
    bool Step() override;

private:
    EffectSide _side = EffectSide::B;
    std::array<BattleSprite*, 2> _sprites{};
    std::shared_ptr<UnitMovePart> _move;
    engine::Vec2 _position{};
    int _counter = 0;
    int _state = 0;
};

// ======== Parts that show pool sprites.

/// An icon that rises over a combatant, bobs and holds.
class RisingMarkPart : public BattleEffect {
public:
    void Setup(int slot, int image, int colour, EffectSide side, int delay, int hold);
    bool Step() override;

private:
    int _state = 0;
    int _delay = 0;
    int _hold = 0;
    int _image = 0;
    int _colour = 0;
    BattleSprite* _sprite = nullptr;
    int _count = 0;
    engine::Vec2 _position{};
};

/// Five pictures in turn at one point.
class SequenceSpritePart : public BattleEffect {
public:
    static constexpr std::array kImages{40, 41, 42, 43, 46};

    void Setup(float x, float y);
    bool Step() override;

    int delay = 0;

private:
    int _state = 0;
    int _index = 0;
    int _tick = 0;
    BattleSprite* _sprite = nullptr;
};

/// Five slashes around a combatant whose figure it hides.
class BattleEffect13Part : public BattleEffect {
public:
    void Setup(int slot, EffectSide side, int delay);
    bool Step() override;

private:
    std::shared_ptr<SequenceSpritePart> _burst;
    int _slot = 0;
    std::array<engine::Vec2, 5> _offsets{};
    int _count = 0;
    EffectSide _side = EffectSide::B;
    int _state = 0;
    int _delay = 0;
};

/// A coin that flies up from one side of the field, drops and blinks out.
class BouncingSpritePart : public BattleEffect {
public:
    void Setup(EffectSide side, int delay);
    bool Step() override;

private:
    EffectSide _side = EffectSide::B;
    BattleSprite* _sprite = nullptr;
    engine::Vec2 _start{};
    engine::Vec2 _end{};
    engine::Vec2 _position{};
    float _drop = 0;
    int _frames = 1;
    int _blinks = 0;
    int _interval = 0;
    int _state = 0;
    int _delay = 0;
    int _count = 0;
};

/// A mark that cycles four pictures where its owner puts it.
class AnimatedMarkPart : public BattleEffect {
public:
    void Init() {
        _state = 0;
        _frame = 0;
        mirror = true;
    }
    void Finish();
    bool Step() override;

    engine::Vec2 position{};
    bool mirror = true;

private:
    int _state = 0;
    int _tick = 0;
    int _frame = 0;
    BattleSprite* _sprite = nullptr;
};

/// Carries an animated mark from the left to a point, then flings it up.
class BattleEffect54Part : public BattleEffect {
public:
    void Setup(int delay, float y, float targetX);
    bool Step() override;

private:
    int _state = 0;
    int _delay = 0;
    int _count = 0;
    engine::Vec2 _position{};
    engine::Vec2 _target{};
    engine::Vec2 _velocity{};
    std::shared_ptr<AnimatedMarkPart> _mark;
};

/// Four puffs of dust where a combatant lands.
class BattleEffect18Part : public BattleEffect {
public:
    static constexpr std::array kImages{47, 53, 54, 55};

    void Setup(int slot, EffectSide side, int delay);
    bool Step() override;

private:
    BattleSprite* _sprite = nullptr;
    int _index = 0;
    int _tick = 0;
    int _state = 0;
    int _delay = 0;
};

/// The smoke of a defeat: eight pictures that drift away from the fallen combatant.
class UnitStrikePart : public BattleEffect {
public:
    static constexpr std::array kImages{60, 61, 62, 63, 0, 4, 19, 39};
    static constexpr std::array kOffsets{0, 2, 4, 6, 8, 10, 12, 14};

    void Setup(int slot, EffectSide side, int delay);
    bool Step() override;

private:
    engine::Vec2 _position{};
    EffectSide _side = EffectSide::B;
    BattleSprite* _sprite = nullptr;
    int _index = 0;
    int _state = 0;
    int _delay = 0;
    int _count = 0;
};

/// A light that rises from a combatant to the top of the screen.
class RisingSpritePart : public BattleEffect {
public:
    void Setup(EffectSide side, int slot, int delay);
    bool Step() override;

private:
    EffectSide _side = EffectSide::B;
    int _delay = 0;
    BattleSprite* _sprite = nullptr;
    engine::Vec2 _start{};
    engine::Vec2 _target{};
    int _counter = 0;
    int _state = 0;
};

/// A combatant at its casting: its figure gives way to a casting picture that sends up three lights.
class UnitCastPart : public BattleEffect {
public:
    void Setup(EffectSide side, int slot, int delay);
    void Abort() { _state = kAborted; }
    /// Shows the figure again, also when the cast is cut short.
    void Release() override;
    bool Step() override;

private:
    static constexpr int kAborted = 4;

    EffectSide _side = EffectSide::B;
    PartArray<RisingSpritePart, 3> _risers{};
    int _slot = 0;
    BattleSprite* _sprite = nullptr;
    int _phase = 0;
    int _tick = 0;
    int _delay = 0;
    int _state = 0;
    int _riserCount = 0;
    bool _markHidden = false;
};

/// A picture of four loaded frames that loops where its owner puts it.
class TextureLoopPart : public BattleEffect {
public:
    static constexpr std::string_view kNamePattern = "battle/sack_{}.png";

    void Setup();
    void SetFlip(bool flip);
    void Finish() { _state = 1; }
    void Release() override;
    bool Step() override;

    engine::Vec2 position{};

private:
    int _state = 0;
    int _frame = 0;
    int _tick = 0;
    engine::Vec2 _half{};
    std::optional<Sprite2D> _picture;
    std::array<engine::TextureHandle, 4> _textures;
};

// ======== Parts that change colours.

/// Draws flat rectangles of one colour over the battle, in world units (y up). Its material and its one quad are
/// made once, so that drawing makes nothing new.
class RectDrawer {
public:
    RectDrawer() = default;
    RectDrawer(const RectDrawer&) = delete;
    RectDrawer& operator=(const RectDrawer&) = delete;
    ~RectDrawer() { Release(); }

    void Init();
    /// A rectangle whose top-left corner is (x, y), reaching `width` to the right and `height` down.
    void Draw(int x, int y, int width, int height, engine::Color colour);
    /// Safe to call again.
    void Release();
    bool IsReady() const { return static_cast<bool>(_material); }

private:
    engine::MaterialHandle _material;
    engine::MeshHandle _mesh;
    engine::Mat4 _matrix{0};
};

/// A translucent rectangle over the battle area, drawn every frame until it is finished.
class ScreenTintPart : public BattleEffect {
public:
    void Setup();
    void Finish() { _state = 1; }
    void SetColour(engine::Color colour) { colour_ = colour; }
    engine::Color GetColour() const { return colour_; }
    void Release() override;
    bool Step() override;

private:
    int _state = 0;
    /// The manager's, or `_ownDrawer` when the manager has none left to lend.
    RectDrawer* _drawer = nullptr;
    RectDrawer _ownDrawer;
    engine::Color colour_{1, 1, 1, 1};
};

/// Fades a tint to a colour.
class ColourFadePart : public BattleEffect {
public:
    void Setup(std::shared_ptr<ScreenTintPart> tint, int frames, int delay, engine::Color target);
    bool Step() override;

private:
    bool FadeStep();

    int _state = 0;
    int _delay = 0;
    int _counter = 0;
    std::shared_ptr<ScreenTintPart> _tint;
    engine::Color _start{};
    engine::Color _end{};
    int _frames = 0;
};

/// A white (kind 0) or red (kind 1) flash of two frames.
class FlashPart : public BattleEffect {
public:
    void Init(int kind, int delay);
    bool Step() override;

private:
    std::shared_ptr<ScreenTintPart> _tint;
    int _kind = 0;
    int _state = 0;
    int _delay = 0;
    int _counter = 0;
};

/// Raises (or with `darken` lowers) the colour of a combatant's figure over ten frames.
class MarkShadePart : public BattleEffect {
public:
    void Init(int slot, EffectSide side, bool darken);
    bool Step() override;

private:
    BattleOverlaySprite* _mark = nullptr;
    bool _darken = false;
    int _state = 0;
    int _counter = 0;
};

class MarkBrightenPart : public MarkShadePart {
public:
    void Init(int slot, EffectSide side) { MarkShadePart::Init(slot, side, false); }
};

class MarkDarkenPart : public MarkShadePart {
public:
    void Init(int slot, EffectSide side) { MarkShadePart::Init(slot, side, true); }
};

/// Gives a combatant's figure a palette of its own and turns its colours round; it puts the figure's own colours back
/// when it ends or is cut short.
class UnitPalettePart : public BattleEffect {
public:
    static constexpr std::array<std::array<std::uint16_t, 16>, 2> kPaletteRows{{
        {0x0000, 0x0842, 0x1CE7, 0x318C, 0x4631, 0x5AD6, 0x6F7B, 0x7FFF, 0x7BDE, 0x6B5A, 0x56B5, 0x4210, 0x2D6B, 0x18C6,
         0x0C63, 0x0421},
        {0x0000, 0x0C1F, 0x10BF, 0x155F, 0x19FF, 0x1E9F, 0x2B3F, 0x3BDF, 0x4FFF, 0x3B9F, 0x2EFF, 0x225F, 0x19BF, 0x111F,
         0x0C7F, 0x081F},
    }};

    void Setup(int slot, EffectSide side, int row, int duration);
    void Finish();
    void Release() override;
    bool Step() override;

private:
    void Rotate();

    int _state = 0;
    int _tick = 0;
    int _row = 0;
    int _duration = 0;
    int _elapsed = 0;
    BattlePaletteSet::Palette _colours{};
    BattleOverlaySprite* _mark = nullptr;
};

}  // namespace ember
