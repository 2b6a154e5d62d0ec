/*
 * Draws decimal numbers as picture digits from static textures and a static pool of sprites, which
 * all callers share. `Load` has to run before any drawing, since the pool's pointers are null
 * until then and again after `Unload`. `DrawValue` picks the shared colour and hands over to
 * `DrawDigits`, which splits the number and passes its digits to `DrawDigit`, where a sprite is
 * taken.
 */
#include "menu/command/digit_sprite_set.h"

#include <string>

#include "core/util/checked.h"
#include "render/screen_manager.h"
#include "render/sprite_2d.h"
#include "render/virtual_screen.h"
#include "storage/file_util.h"

namespace ember {
namespace {

/// The digits' own pictures are the first ten; the places after them hold none.
constexpr int kDigitImages = 10;
constexpr std::string_view kDigitPrefix = "battle/gauge/digit";
constexpr int kQueue = 5000;
constexpr float kScale = 0.5F;
constexpr int kDigitPitch = 8;
/// The design space is scaled to the screen's height and centred across its width.
constexpr int kLeftMargin = 210;

// An empty name marks a place without a picture; loading and unloading both skip by it, so they
// agree on which textures are held.
std::string TextureName(int index) {
    return index < kDigitImages ? std::string(kDigitPrefix) + std::to_string(index) + ".png" : std::string();
}

}  // namespace

std::array<engine::TextureHandle, DigitSpriteSet::kTextureCount> DigitSpriteSet::_textures;
std::array<std::unique_ptr<Sprite2D>, DigitSpriteSet::kSpriteCount> DigitSpriteSet::_sprites;

void DigitSpriteSet::Load() {
    for (int index = 0; index < kTextureCount; ++index) {
        const std::string name = TextureName(index);
        if (!name.empty()) {
            At(_textures, index) = FileUtil::LoadTexture(name, false);
        }
    }
    for (std::unique_ptr<Sprite2D>& sprite : _sprites) {
        sprite = std::make_unique<Sprite2D>();
        sprite->SetRenderQueue(kQueue);
        // Only a starting picture: `DrawDigit` sets the digit's own texture before each draw.
        sprite->SetTexture(_textures[0]);
        sprite->SetScale(kScale);
        sprite->SetFlipFlags(DrawFlags::kFlipY);
    }
    _spritesUsed = 0;
    _color = {1, 1, 1, 1};
}

void DigitSpriteSet::Unload() {
    for (int index = 0; index < kTextureCount; ++index) {
        if (!TextureName(index).empty()) {
            FileUtil::ReleaseTexture(At(_textures, index));
        }
        At(_textures, index) = nullptr;
    }
    for (std::unique_ptr<Sprite2D>& sprite : _sprites) {
        if (sprite) {
            sprite->Release();
        }
        sprite.reset();
    }
}

void DigitSpriteSet::DrawValue(int value, int max, int width, int x, int y) {
    SetColor(1, 1, 1);
    // The half is a whole number: with a `max` of 25 it is 12, so 12 stays white and 11 turns
    // orange.
    if (value < max / 2) {
        SetColor(1, 0.5F, 0);
    }
    // Tested last, because 0 usually passes the test above too and red has to win.
    if (value == 0) {
        SetColor(1, 0, 0);
    }
    DrawDigits(value, width, x, y);
}

void DigitSpriteSet::DrawDigits(int value, int width, int x, int y) {
    const int count = CountDigits(value);
    for (int place = 0; place < width; ++place) {
        // Counts places from 1 at the right. For 42 in a width of 3, place 0 gives 3 and is
        // skipped, then 4 lands at `x + 8` and 2 at `x + 16`.
        const int fromRight = width - place;
        if (fromRight > count) {
            continue;
        }
        DrawDigit(GetDigit(value, fromRight), x + kDigitPitch * place, y);
    }
}

void DigitSpriteSet::DrawDigit(int digit, int x, int y) {
    // Digits past the pool's end are dropped until `BeginFrame` sets the count back.
    if (_spritesUsed >= kSpriteCount) {
        return;
    }
    Sprite2D& sprite = *At(_sprites, _spritesUsed);
    sprite.SetTexture(At(_textures, digit));
    sprite.SetScale(kScale);
    sprite.SetColor(_color);
    sprite.Draw(static_cast<float>(x * kScreenHeight / kDesignHeight + kLeftMargin),
                static_cast<float>(y * kScreenHeight / kDesignHeight));
    ++_spritesUsed;
}

int DigitSpriteSet::CountDigits(int value) {
    if (value == 0) {
        return 1;
    }
    int count = 0;
    for (int power = 1; power <= value; power *= 10) {
        ++count;
        // Stops before `power` could overflow: for 2000000000 it ends at 1000000000 with a count
        // of 10.
        if (power > value / 10) {
            break;
        }
    }
    return count;
}

int DigitSpriteSet::GetDigit(int value, int n) {
    // Drops the `n - 1` lowest digits: for 345 and an `n` of 2, 34 is left, which gives 4.
    for (int step = 1; step < n; ++step) {
        value /= 10;
    }
    return value % 10;
}

const Sprite2D* DigitSpriteSet::GetSprite(int index) {
    return At(_sprites, index).get();
}

const engine::TextureHandle& DigitSpriteSet::GetTexture(int index) {
    return At(_textures, index);
}

}  // namespace ember
