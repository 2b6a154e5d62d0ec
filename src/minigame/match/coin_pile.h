#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "render/sprite_2d.h"

namespace ember {

class MatchSurroundings;

/// One stack of a coin pile, drawn from its bottom up in layers of 18, 8, 3 and 1 coins between a bottom and a top.
/// A falling coin uses one too, as its picture.
class CoinStack {
public:
    static constexpr int kTallest = 289;

    /// With `pictures`, the stack draws the coin pictures; without, it only measures itself.
    void Init(bool pictures);
    void Release();
    /// Ignored when negative.
    void SetLevel(int coins);
    void AddLevel(int coins) { _level += coins; }
    int GetLevel() const { return _level; }
    void SetPosition(float x, float y) { _position = {x, y}; }
    engine::Vec2 GetPosition() const { return _position; }
    void SetRenderQueue(int queue);
    /// Draws when the pictures are there, and in any case finds the y of its top.
    void Draw();
    float GetTopY() const { return _topY; }

private:
    /// A piece's sprite is made only when it gets its picture: the match's two piles hold some six thousand pieces,
    /// each of whose materials would otherwise stand idle for the whole game.
    struct Piece {
        std::optional<Sprite2D> sprite;
    };
    void DrawPiece(Piece& piece, float height, float x, float& y);

    Piece _top;
    Piece _bottom;
    Piece _single;
    std::array<Piece, 2> _pieces1;
    std::array<Piece, 2> _pieces3;
    std::array<Piece, 2> _pieces8;
    std::array<Piece, 15> _pieces18;
    int _level = 0;
    float _topY = 0;
    engine::Vec2 _position{};
    int _queue = 0;
};

/// A side's money in a match, as a pile of coin stacks: an amount becomes coins of rising value that fall from above
/// the screen onto 24 stacks in five rows. The shown total grows as coins land; a pile is settled once the last drop
/// of its amount has landed.
class CoinPile {
public:
    static constexpr int kSlots = 24;
    static constexpr int kPoolSize = 100;
    static constexpr int kLandingSound = 121;
    static constexpr int kDropSound = 122;

    CoinPile();

    /// Without `sounds` the pile drops in silence; without `pictures` it draws nothing.
    void Init(MatchSurroundings* sounds, bool pictures = false);
    void Release();
    void SetPosition(float x, float y) { _anchor = {x, y}; }
    /// Plans the drops of an amount and starts them. A call while drops run replaces them.
    void AddAmount(std::int64_t amount);
    void Animate();
    /// Places the stacks and the falling coins, and draws them.
    void Layout();
    bool IsSettled() const { return !_busy; }
    std::int64_t GetTotal() const { return _total; }
    /// Coins placed on the stacks so far.
    int GetCoinCount() const { return _coinCount; }
    int GetStackLevel(int slot) const;
    int GetLayers() const { return _layers; }
    std::int64_t GetCoinValue() const { return _coinValue; }
    std::int64_t GetPaid() const { return _paid; }
    int CountDrops() const;
    /// Places coins for an amount that has landed.
    void AddToStacks(std::int64_t amount);

    /// One drop of coins onto a stack.
    struct Drop {
        int slot = 0;
        int delay = 0;
        std::int64_t pieces = 0;
        std::int64_t amount = 0;  ///< 0 once it has landed.
        int coin = -1;            ///< The pooled coin in flight, or -1.
    };
    const std::vector<Drop>& GetDrops() const { return _drops; }

private:
    struct FallingCoin {
        CoinStack stack;
        bool inUse = false;
    };
    int TakeFreeCoin();
    void StepDrop(int index, Drop& drop);
    void PlaySound(int number);

    std::array<engine::Vec2, kSlots> _slots{};
    std::array<FallingCoin, kPoolSize> _coins;
    engine::Vec2 _anchor{};
    int _layers = 0;
    Sprite2D _base;
    bool _baseMade = false;
    std::array<CoinStack, kSlots> _stacks;
    int _coinCount = 0;
    std::int64_t _total = 0;
    std::int64_t _coinValue = 1;
    float _valueStep = 0;
    std::int64_t _paid = 0;
    std::vector<Drop> _drops;
    std::vector<std::int64_t> _planned;  ///< Reused by `AddAmount`, so that a match allocates nothing once it runs.
    bool _busy = false;
    bool _initialised = false;
    bool _pictures = false;
    MatchSurroundings* _sounds = nullptr;
    int _soundFrame = -1;
    int _frame = 0;
};

}  // namespace ember
