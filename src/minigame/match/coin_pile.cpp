/*
 * Shows an amount of money as 24 stacks of coins and lets new coins fall onto them. `AddAmount`
 * splits an amount into planned coins and groups them into drops; `Animate` starts and moves the
 * drops step by step and hands each landed amount to `AddToStacks`, which moves on the count, the
 * total and the coin value. `Layout` places and draws everything, and also refreshes the stack
 * tops that `Animate` tests for landing. `Init` must come first, and the pictures are shared
 * between piles by a use count.
 */
#include "minigame/match/coin_pile.h"

#include <algorithm>

#include "engine/graphics/texture.h"
#include "minigame/match/match_surroundings.h"
#include "storage/file_util.h"

namespace ember {
namespace {

/// The stacks' places around the pile's anchor, in five rows.
constexpr std::array<engine::Vec2, CoinPile::kSlots> kSlotPlaces{{
    {66, -50},  {22, -50}, {-22, -50}, {-66, -50},                           //
    {88, -32},  {44, -32}, {0, -32},   {-44, -32}, {-88, -32},               //
    {110, -14}, {66, -14}, {22, -14},  {-22, -14}, {-66, -14}, {-110, -14},  //
    {88, 4},    {44, 4},   {0, 4},     {-44, 4},   {-88, 4},                 //
    {66, 22},   {22, 22},  {-22, 22},  {-66, 22},                            //
}};
// The first slot of each row in `kSlotPlaces`; the two must change together.
constexpr std::array<int, 5> kRowStarts{0, 4, 9, 15, 20};
constexpr int kFirstStackQueue = 2502;
constexpr float kFallStep = 35;
constexpr float kLayerDrop = 35;
constexpr int kCoinsPerStack = 5;
// One pass over the 24 stacks at five coins each. From 360 coins, three passes, the pile sinks by
// a layer for each further pass.
constexpr int kCoinsPerPass = 120;
constexpr int kFirstLowering = 360;
// Added to the step for each coin, not multiplied: from a first value of 1 the coins are worth 1,
// 1, 2, 4, 7 and 12.
constexpr float kValueGrowth = 1.3f;

// The pictures' heights, which place each layer on the one below.
constexpr float kSingleHeight = 14;
constexpr float kBottomHeight = 9;
constexpr float kTopHeight = 9;
constexpr float kPieceHeights[] = {4, 9, 22, 46};  // one, three, eight and eighteen coins
constexpr float kTopGap = 17;
constexpr int kBaseQueue = 2500;
/// Stack pictures stand on their bottom centre; the base is placed by its centre.
constexpr engine::Vec2 kStackPivot{0.5f, 1.0f};
constexpr engine::Vec2 kBasePivot{0.5f, 0.5f};

/// The eight pictures of all piles, loaded while any pile uses them.
enum Picture { kBase, kSingle, kTop, kBottom, kPiece1, kPiece3, kPiece8, kPiece18, kPictureCount };
constexpr std::string_view kCoinTextureFolder = "minigame/";
// In the order of `Picture`, whose values index this array.
constexpr std::array<const char*, kPictureCount> kPictureNames{
    "coin_base.png",   "coin_single.png", "coin_top.png",    "coin_bottom.png",
    "coin_piece1.png", "coin_piece3.png", "coin_piece8.png", "coin_piece18.png",
};

engine::TextureHandle LoadCoinTexture(std::string_view name) {
    return FileUtil::LoadTexture(std::string(kCoinTextureFolder) + std::string(name));
}

struct SharedPictures {
    std::array<engine::TextureHandle, kPictureCount> textures;
    int uses = 0;
};

SharedPictures& Pictures() {
    static SharedPictures pictures;
    return pictures;
}

void LoadPictures() {
    SharedPictures& pictures = Pictures();
    if (pictures.uses++ == 0) {
        for (int n = 0; n < kPictureCount; ++n) {
            pictures.textures[static_cast<std::size_t>(n)] =
                LoadCoinTexture(kPictureNames[static_cast<std::size_t>(n)]);
        }
    }
}

void ReleasePictures() {
    SharedPictures& pictures = Pictures();
    // An extra release must not take the count below 0, or the next first use would load nothing.
    if (pictures.uses == 0) {
        return;
    }
    if (--pictures.uses == 0) {
        for (engine::TextureHandle& texture : pictures.textures) {
            FileUtil::ReleaseTexture(texture);
            texture = {};
        }
    }
}

const engine::TextureHandle& PictureOf(Picture picture) {
    return Pictures().textures[static_cast<std::size_t>(picture)];
}

int RowOf(int slot) {
    int row = 0;
    // Slot 10 passes the starts 4 and 9 but not 15, so it is in row 2, counted from 0.
    while (row + 1 < static_cast<int>(kRowStarts.size()) && slot >= kRowStarts[static_cast<std::size_t>(row + 1)]) {
        ++row;
    }
    return row;
}

}  // namespace

void PileSprite::Init(const engine::TextureHandle& texture) {
    // A texture that the sprite loaded itself is let go before another takes its place. The one
    // passed in stays the caller's to release.
    if (_ownsTexture && _texture && _texture != texture) {
        FileUtil::ReleaseTexture(_texture);
    }
    _ownsTexture = false;
    _texture = texture;
    _width = texture ? texture->GetWidth() : 0;
    _height = texture ? texture->GetHeight() : 0;
    Sprite2D& sprite = _sprite ? *_sprite : _sprite.emplace();
    sprite.SetTexture(texture, false);
    // Loaded pictures keep their rows from the foot up: drawn without turning, every coin would stand on its head.
    sprite.SetFlipFlags(DrawFlags::kFlipY);
    sprite.SetRenderQueue(kBaseQueue);
    _position = {0, 0};
    _pivot = {0, 0};
}

void PileSprite::LoadTexture(std::string_view name) {
    Release();
    Init(LoadCoinTexture(name));
    // Set after `Init`, which clears it; otherwise `Release` would leave the texture loaded.
    _ownsTexture = true;
}

void PileSprite::Release() {
    if (_sprite) {
        _sprite->Release();
        _sprite.reset();
    }
    if (_ownsTexture && _texture) {
        FileUtil::ReleaseTexture(_texture);
    }
    _ownsTexture = false;
    _texture = {};
}

void PileSprite::SetColor(int red, int green, int blue) {
    if (_sprite) {
        _sprite->SetColor(engine::ToColor(engine::Color32(red, green, blue)));
    }
}

void PileSprite::SetPivot(float x, float y) {
    _pivot = {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
}

void PileSprite::SetRenderQueue(int queue) {
    if (_sprite) {
        _sprite->SetRenderQueue(queue);
    }
}

engine::Vec2 PileSprite::GetCorner() const {
    // The pivot is a fraction of the picture: one 40 wide and 22 high at (100, 200) with the pivot
    // (0.5, 1) has its corner at (80, 178).
    return {_position.x - _pivot.x * static_cast<float>(_width), _position.y - _pivot.y * static_cast<float>(_height)};
}

void PileSprite::Draw() {
    if (_sprite) {
        const engine::Vec2 corner = GetCorner();
        _sprite->Draw(corner.x, corner.y);
    }
}

template <typename Action>
void CoinStack::ForEachPiece(Action action) {
    // `Init`, `SetRenderQueue` and `Release` reach the sprites through here, so a new sprite must
    // be added or it gets no picture, no queue and no release.
    action(_top, kTop);
    action(_bottom, kBottom);
    action(_single, kSingle);
    for (std::size_t n = 0; n < 2; ++n) {
        action(_pieces1[n], kPiece1);
        action(_pieces3[n], kPiece3);
        action(_pieces8[n], kPiece8);
    }
    for (PileSprite& piece : _pieces18) {
        action(piece, kPiece18);
    }
}

void CoinStack::Init(bool pictures) {
    _level = 0;
    _topY = 0;
    // Without pictures the sprites stay empty and draw nothing, while the level still counts. With
    // them `LoadPictures` must have run.
    if (!pictures) {
        return;
    }
    ForEachPiece([](PileSprite& piece, Picture picture) {
        piece.Init(PictureOf(picture));
        piece.SetPivot(kStackPivot.x, kStackPivot.y);
    });
}

void CoinStack::Release() {
    ForEachPiece([](PileSprite& piece, Picture) { piece.Release(); });
}

void CoinStack::SetLevel(int coins) {
    if (coins >= 0) {
        _level = coins;
    }
}

void CoinStack::SetRenderQueue(int queue) {
    ForEachPiece([queue](PileSprite& piece, Picture) { piece.SetRenderQueue(queue); });
}

void CoinStack::DrawPiece(PileSprite& piece, float height, float x, float& y) {
    piece.SetPosition(x, y);
    piece.Draw();
    // Moves `y` up to where the next layer stands, as y grows downward.
    y -= height;
}

void CoinStack::Draw() {
    float y = _position.y;
    _topY = y;
    // A stack has room for fifteen layers of eighteen; a taller one shows as the tallest.
    const int level = std::min(_level, kTallest);
    if (level <= 0) {
        return;
    }
    const float x = _position.x;
    if (level == 1) {
        float top = y;
        DrawPiece(_single, kSingleHeight, x, top);
        _topY = y - (kSingleHeight + kTopGap);
        return;
    }
    DrawPiece(_bottom, kBottomHeight, x, y);
    // The bottom and top pictures are a coin each, so the middle makes up the rest, largest pieces
    // first: level 12 leaves 10, drawn as 8, 1 and 1.
    int left = level - 2;
    std::size_t eighteens = 0;
    std::size_t eights = 0;
    std::size_t threes = 0;
    std::size_t ones = 0;
    while (left >= 1) {
        if (left >= 18 && eighteens < _pieces18.size()) {
            DrawPiece(_pieces18[eighteens++], kPieceHeights[3], x, y);
            left -= 18;
        } else if (left >= 8 && eights < _pieces8.size()) {
            DrawPiece(_pieces8[eights++], kPieceHeights[2], x, y);
            left -= 8;
        } else if (left >= 3 && threes < _pieces3.size()) {
            DrawPiece(_pieces3[threes++], kPieceHeights[1], x, y);
            left -= 3;
        } else if (ones < _pieces1.size()) {
            DrawPiece(_pieces1[ones++], kPieceHeights[0], x, y);
            left -= 1;
        } else {
            break;
        }
    }
    DrawPiece(_top, kTopHeight, x, y);
    // `Animate` lands a falling coin against this height, so it is as recent as the last `Draw`.
    _topY = y + kTopGap;
}

CoinPile::CoinPile() : _slots(kSlotPlaces) {}

void CoinPile::Init(MatchSurroundings* sounds, bool pictures) {
    _sounds = sounds;
    _pictures = pictures;
    if (pictures) {
        // The pictures must be loaded before the sprites take them. Each call with pictures adds a
        // use that one `Release` gives back.
        LoadPictures();
        _base.Init(PictureOf(kBase));
        _base.SetPivot(kBasePivot.x, kBasePivot.y);
    }
    _anchor = {0, 0};
    _layers = 0;
    _coinCount = 0;
    _total = 0;
    _coinValue = 1;
    _valueStep = 0;
    _paid = 0;
    _busy = false;
    _drops.clear();
    if (!_pieces) {
        _pieces = std::make_unique<Pieces>();
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        CoinStack& stack = _pieces->stacks[static_cast<std::size_t>(slot)];
        stack.Init(pictures);
        stack.SetRenderQueue(kFirstStackQueue + 2 * RowOf(slot));
    }
    for (FallingCoin& coin : _pieces->coins) {
        coin.stack.Init(pictures);
        coin.stack.SetRenderQueue(kFirstStackQueue + 9);
        coin.inUse = false;
    }
    _drops.reserve(kPoolSize);
    _planned.reserve(kPoolSize);
    _initialised = true;
}

void CoinPile::Release() {
    if (!_initialised) {
        return;
    }
    // Sprites are released before `ReleasePictures`, which may free the textures they show.
    for (CoinStack& stack : _pieces->stacks) {
        stack.Release();
    }
    for (FallingCoin& coin : _pieces->coins) {
        coin.stack.Release();
    }
    _pieces.reset();
    _base.Release();
    if (_pictures) {
        ReleasePictures();
        _pictures = false;
    }
    _drops.clear();
    _busy = false;
    _initialised = false;
}

int CoinPile::GetStackLevel(int slot) const {
    const std::size_t index = static_cast<std::size_t>(slot);
    return _pieces ? _pieces->stacks.at(index).GetLevel() : 0;
}

int CoinPile::CountDrops() const {
    return static_cast<int>(_drops.size());
}

void CoinPile::AddAmount(std::int64_t amount) {
    // Planning works on copies, because `AddToStacks` moves the real values on as the coins land.
    // On a new pile an amount of 10 is planned as 1, 1, 2, 4 and the remaining 2.
    std::int64_t value = _coinValue;
    float step = _valueStep;
    _planned.clear();
    while (amount >= value) {
        _planned.push_back(value);
        amount -= value;
        value += static_cast<std::int64_t>(step);
        step += kValueGrowth;
    }
    if (!_planned.empty()) {
        // What is already paid toward the last coin stands in the total, so the coin that it completes carries
        // only the rest of its value.
        if (amount + _paid > value) {
            amount = amount + _paid - value;
            _planned.push_back(value - _paid);
        }
        // The rest may be 0 when the coins use up the amount; `Animate` then passes over a drop
        // that holds nothing else.
        _planned.push_back(amount);
    } else if (amount >= 1) {
        _planned.push_back(amount);
    }

    // The drops that this call replaces give their coins back to the pool.
    for (const Drop& drop : _drops) {
        if (drop.coin >= 0) {
            _pieces->coins[static_cast<std::size_t>(drop.coin)].inUse = false;
        }
    }
    // Their amounts go with them and do not reach the total.
    _drops.clear();
    int coins = static_cast<int>(_planned.size());
    int placed = _coinCount;
    int delay = 0;
    std::size_t next = 0;
    bool first = true;
    while (coins > 0) {
        // From ten coins on they fall in groups, the first of which fills up a started stack. With
        // 3 coins placed and 23 to come, the groups are 2 and 15, then six single coins.
        int group = 1;
        if (coins >= 10) {
            if (first && placed % kCoinsPerStack != 0) {
                group = kCoinsPerStack - placed % kCoinsPerStack;
            } else if (coins < 20) {
                group = 5;
            } else {
                group = coins < 50 ? 15 : 20;
            }
        }
        first = false;
        coins -= group;
        while (group > 0) {
            const int size = std::min(group, kCoinsPerStack);
            Drop drop;
            // Five coins to a stack, then the next slot; with 120 placed it is back at slot 0.
            drop.slot = placed / kCoinsPerStack % kSlots;
            drop.delay = delay;
            drop.pieces = size;
            for (int n = 0; n < size; ++n) {
                drop.amount += _planned[next++];
            }
            _drops.push_back(drop);
            placed += size;
            group -= size;
        }
        // Stacks of one group share a delay and fall together; the next group starts two steps
        // later.
        delay += 2;
    }
    _busy = true;
}

void CoinPile::AddToStacks(std::int64_t amount) {
    std::int64_t left = amount;
    bool placing = true;
    if (_paid >= 1) {
        // The amount first fills up the last coin, which already stands on its stack. With 2 of 7
        // paid, adding 3 makes 5 paid and no new coin; adding 6 completes it and leaves 1 for a
        // new coin.
        left = _paid + amount - _coinValue;
        if (left < 0) {
            _paid += amount;
            placing = false;
        } else {
            _paid = 0;
            _coinValue += static_cast<std::int64_t>(_valueStep);
            _valueStep += kValueGrowth;
        }
    }
    while (placing && left >= 1) {
        if (_pieces) {
            _pieces->stacks[static_cast<std::size_t>(_coinCount / kCoinsPerStack % kSlots)].AddLevel(1);
        }
        ++_coinCount;
        // The last coin is placed even if only partly paid, and `_paid` remembers how much of it
        // is.
        if (left <= _coinValue) {
            _paid += left;
            break;
        }
        left -= _coinValue;
        _coinValue += static_cast<std::int64_t>(_valueStep);
        _valueStep += kValueGrowth;
    }
    if (_coinCount - _layers * kCoinsPerPass >= kFirstLowering) {
        ++_layers;
    }
    _total += amount;
}

int CoinPile::GetFreeCoin() const {
    for (int n = 0; _pieces && n < kPoolSize; ++n) {
        if (!_pieces->coins[static_cast<std::size_t>(n)].inUse) {
            return n;
        }
    }
    return -1;
}

void CoinPile::PlaySound(int number) {
    if (_sounds != nullptr) {
        _sounds->PlaySound(number);
    }
}

void CoinPile::Animate() {
    if (!_busy) {
        return;
    }
    ++_frame;
    bool landed = false;
    bool dropped = false;
    bool allDone = true;
    for (std::size_t j = 0; j < _drops.size(); ++j) {
        Drop& drop = _drops[j];
        // An amount of 0 marks a drop as finished. Otherwise a coin number of 0 or more means that
        // it is falling, and a negative one that it still waits.
        if (drop.amount == 0) {
            continue;
        }
        allDone = false;
        const bool even = j % 2 == 0;
        if (drop.coin >= 0) {
            FallingCoin& coin = _pieces->coins[static_cast<std::size_t>(drop.coin)];
            const engine::Vec2 slot = _slots[static_cast<std::size_t>(drop.slot)];
            const float y = coin.stack.GetPosition().y + kFallStep;
            coin.stack.SetPosition(_anchor.x + slot.x, y);
            if (y >= _pieces->stacks[static_cast<std::size_t>(drop.slot)].GetTopY()) {
                coin.inUse = false;
                drop.coin = -1;
                AddToStacks(drop.amount);
                drop.amount = 0;
                // Sounds come from even drops alone, at most one landing and one drop sound a
                // call, and a landing silences the drops after it.
                if (even && !landed) {
                    PlaySound(kLandingSound);
                    landed = true;
                }
            }
            continue;
        }
        // A delay of 0 starts on this call and a delay of 2 on the third.
        --drop.delay;
        if (drop.delay >= 0) {
            continue;
        }
        if (even && !landed && !dropped) {
            PlaySound(kDropSound);
            dropped = true;
        }
        const int taken = GetFreeCoin();
        // With the pool used up, the amount goes onto the stacks without a fall, so it still
        // counts.
        if (taken < 0) {
            AddToStacks(drop.amount);
            drop.amount = 0;
            continue;
        }
        _pieces->coins[static_cast<std::size_t>(taken)].inUse = true;
        drop.coin = taken;
        CoinStack& picture = _pieces->coins[static_cast<std::size_t>(taken)].stack;
        picture.SetLevel(static_cast<int>(std::min<std::int64_t>(drop.pieces, CoinStack::kTallest)));
        const engine::Vec2 slot = _slots[static_cast<std::size_t>(drop.slot)];
        picture.SetPosition(slot.x, slot.y - 22);
        picture.SetRenderQueue(kFirstStackQueue + 2 * RowOf(drop.slot) + 1);
    }
    // True on the call after the last drop has finished, since finishing one clears the flag for
    // that call.
    if (allDone) {
        _busy = false;
        _drops.clear();
    }
}

void CoinPile::Layout() {
    // Layers shift the base and the stacks down together. Falling coins keep the place that
    // `Animate` gave them.
    const float baseY = _anchor.y + static_cast<float>(_layers) * kLayerDrop;
    _base.SetPosition(_anchor.x, baseY);
    _base.Draw();
    if (!_pieces) {
        return;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const engine::Vec2 place = _slots[static_cast<std::size_t>(slot)];
        CoinStack& stack = _pieces->stacks[static_cast<std::size_t>(slot)];
        stack.SetPosition(_anchor.x + place.x, baseY + place.y);
        stack.Draw();
    }
    for (FallingCoin& coin : _pieces->coins) {
        if (coin.inUse) {
            coin.stack.Draw();
        }
    }
}

}  // namespace ember
