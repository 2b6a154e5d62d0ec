// Numbers and words that pop out over the battle stage.

#include "effects/popups/number_popup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "core/game_main.h"

namespace ember {
namespace {

/// The pictures of each word, rightmost first: the first piece is drawn rightmost in both directions.
constexpr std::array<std::array<std::string_view, 3>, 3> kPiecesJapanese{{
    {"battle/words/ja_miss_b", "battle/words/ja_miss_a", ""},
    {"battle/words/ja_through_c", "battle/words/ja_through_b", "battle/words/ja_miss_b"},
    {"battle/words/ja_dodge_c", "battle/words/ja_dodge_b", "battle/words/ja_dodge_a"},
}};
// `wordType` picks a row here as in the Japanese table, so both need the same word order. A
// two-picture word is padded with an empty name, which `WordPopup::Create` leaves out.
constexpr std::array<std::array<std::string_view, 3>, 3> kPiecesEnglish{{
    {"battle/words/en_miss_b", "battle/words/en_miss_a", ""},
    {"battle/words/en_void_c", "battle/words/en_void_b", "battle/words/en_void_a"},
    {"battle/words/en_dodge_b", "battle/words/en_dodge_a", ""},
}};

engine::Color ColorOf(PopupColor color) {
    switch (color) {
        case PopupColor::Red:
            return {1, 0, 0, 1};
        case PopupColor::Green:
            return {0, 1, 0, 1};
        case PopupColor::White:
            // White leaves the switch for the return below it, as does a value outside the enum.
            break;
    }
    return engine::kWhite;
}

// Holds the fraction to 0 to 1, so a value past either end stops there. A NaN passes through the
// clamp, and `PopupItem::UpdatePositions` looks for it.
float Lerp(float from, float to, float fraction) {
    return from + (to - from) * std::clamp(fraction, 0.0F, 1.0F);
}

void UpdateItems(std::vector<PopupItem>& items, float lifetime) {
    for (PopupItem& item : items) {
        // Positions use the frame count before it is raised, so the first update still shows frame
        // 0. With a lifetime of 24, an item stays through 24 updates and goes in the 25th.
        item.UpdatePositions();
        item._frame += 1;
        if (item._frame > lifetime) {
            for (const auto& sprite : item._sprites) {
                sprite->Release();
            }
        }
    }
    // The same test as in the loop, so the items that leave are those whose sprites were just
    // released.
    std::erase_if(items, [&](const PopupItem& item) { return item._frame > lifetime; });
}

void DrawItems(const std::vector<PopupItem>& items, float lifetime) {
    for (const PopupItem& item : items) {
        if (item._frame > lifetime) {
            continue;
        }
        for (std::size_t i = 0; i < item._sprites.size() && i < item._points.size(); ++i) {
            item._sprites[i]->Draw(item._points[i].x, item._points[i].y);
        }
    }
}

}  // namespace

// A picture flies from the anchor for 3 * index frames, then makes a lower hop of five frames. It
// comes to rest index + 1 pitches from the anchor, to the left when `_rightward` and else to the
// right. For index 1, b is 3: at t = 1 it is a third of the way and near the top of its 13-unit
// arc, at t = 3 it has arrived, and from t = 8 it lies still.
engine::Vec2 PopupItem::GetSpritePosition(int index) const {
    const float t = _frame;
    const float side = _rightward ? 1.0F : -1.0F;
    const auto b = static_cast<float>(3 * index);
    float f = 1;
    float h = 0;
    float lift = 3;
    if (t <= b) {
        // For the first picture on its first frame this is 0 / 0, which puts it off screen.
        f = t / b;
        // On arrival h is 1.2, where the parabola gives -0.96; `Lerp` holds that to 0, so the
        // picture lands at the anchor's height.
        h = f + 0.2F;
        lift = 13;
    } else {
        h = std::min((t - b) / 5, 1.0F);
    }
    const float x = Lerp(_position.x, _position.x - static_cast<float>(_pitch * (index + 1)) * side, f);
    const float y = Lerp(_position.y, _position.y - lift, NumberPopup::Parabola(h));
    return {x, y};
}

void PopupItem::UpdatePositions() {
    _points.resize(_sprites.size());
    for (int i = 0; i < static_cast<int>(_sprites.size()); ++i) {
        engine::Vec2 point = GetSpritePosition(i);
        // This has to come before the casts below, because converting NaN to an integer is
        // undefined.
        if (std::isnan(point.x) || std::isnan(point.y)) {
            point = {-1000, -1000};
        }
        _points[static_cast<std::size_t>(i)] = {static_cast<int>(point.x), static_cast<int>(point.y)};
    }
}

int NumberPopup::DigitCount(int number) {
    // A negative number has no digits, so `Create` makes an item without pictures; 0 has one
    // digit.
    if (number < 0) {
        return 0;
    }
    int count = 1;
    while (number >= 10) {
        number /= 10;
        ++count;
    }
    return count;
}

// Place 0 is the ones: for 472 and place 1, one division leaves 47 and the result is 7.
int NumberPopup::Digit(int number, int place) {
    for (int i = 0; i < place; ++i) {
        number /= 10;
    }
    return number % 10;
}

void NumberPopup::Spawn(float x, float y, int number, bool rightward, PopupColor color) {
    Create(static_cast<int>(x), static_cast<int>(y), number, rightward, color);
}

void NumberPopup::Create(int x, int y, int number, bool rightward, PopupColor color) {
    const int count = DigitCount(number);
    // Puts the anchor where the resting pictures end up centred on x. Two digits give 24, so
    // rightward they rest at x + 24 - 16 and x + 24 - 32, which is x + 8 and x - 8.
    int d = (count * kPitch + kPitch) / 2;
    if (!rightward) {
        d = -d;
    }
    PopupItem item;
    item._pitch = kPitch;
    item._rightward = rightward;
    item.SetPosition(static_cast<float>(x + d), static_cast<float>(y + kPitch / 2));
    for (int i = 0; i < count; ++i) {
        // Picture 0 rests rightmost when `rightward` and leftmost otherwise, so the digits are
        // taken from the ones up or from the highest down. The number reads correctly both ways.
        const int place = rightward ? i : count - 1 - i;
        auto sprite = std::make_unique<ResourceSprite>();
        sprite->Load(fmt::format("{}{}{}", kDigitImagePrefix, kDigitImageInfix, Digit(number, place)));
        sprite->SetColor(ColorOf(color));
        sprite->SetDrawn(true);
        sprite->SetScale(_scale, _scale);
        item._sprites.push_back(std::move(sprite));
    }
    // `DrawItems` skips pictures without a point, so the points are filled before the first
    // update.
    item.UpdatePositions();
    _items.push_back(std::move(item));
}

void NumberPopup::Update() {
    UpdateItems(_items, kLifetime);
}

void NumberPopup::Draw() {
    DrawItems(_items, kLifetime);
}

void NumberPopup::Clear() {
    for (PopupItem& item : _items) {
        for (const auto& sprite : item._sprites) {
            sprite->Release();
        }
    }
    _items.clear();
}

void WordPopup::Spawn(float x, float y, int wordType, bool rightward, PopupColor color) {
    Create(static_cast<int>(x), static_cast<int>(y), wordType, rightward, color);
}

void WordPopup::Create(int x, int y, int wordType, bool rightward, PopupColor color) {
    const bool english = GameMain::Language() != LanguageSetting::kJapanese;
    // Spacing grows with the larger English scale used below: 20 * 1.75 / 1.1875 is cut to 29.
    const int pitch = english ? static_cast<int>(kPitch * 1.75F / 1.1875F) : kPitch;
    std::vector<std::string_view> pieces;
    // Another word type leaves no pieces, yet the empty item is still added and keeps `IsEmpty`
    // false until it expires.
    if (wordType >= 0 && wordType < 3) {
        for (std::string_view piece :
             (english ? kPiecesEnglish : kPiecesJapanese)[static_cast<std::size_t>(wordType)]) {
            if (!piece.empty()) {
                pieces.push_back(piece);
            }
        }
    }
    const int count = static_cast<int>(pieces.size());
    int d = pitch * (count + 1) / 2;
    if (!rightward) {
        d = -d;
    }
    PopupItem item;
    item._pitch = pitch;
    item._rightward = rightward;
    item.SetPosition(static_cast<float>(x + d), static_cast<float>(y + pitch / 2));
    const float scale = _scale * (english ? 1.75F : 1.1875F);
    for (int k = 0; k < count; ++k) {
        auto sprite = std::make_unique<ResourceSprite>();
        // The pieces are listed rightmost first, so they are reversed when picture 0 is to rest
        // leftmost.
        sprite->LoadFromResources(pieces[static_cast<std::size_t>(rightward ? k : count - 1 - k)]);
        sprite->SetColor(ColorOf(color));
        sprite->SetScale(scale, scale);
        item._sprites.push_back(std::move(sprite));
    }
    item.UpdatePositions();
    _items.push_back(std::move(item));
}

void WordPopup::Update() {
    UpdateItems(_items, NumberPopup::kLifetime);
}

void WordPopup::Draw() {
    DrawItems(_items, NumberPopup::kLifetime);
}

void WordPopup::Clear() {
    for (PopupItem& item : _items) {
        for (const auto& sprite : item._sprites) {
            sprite->Release();
        }
    }
    _items.clear();
}

}  // namespace ember
