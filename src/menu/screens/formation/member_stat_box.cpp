/*
 * Draws a small box of four captions and four numbers beside a character from single-glyph
 * textures. The constructor settles the captions and picture names by language, Init loads the
 * textures, and Draw reads the character's figures afresh on each call. DrawText and DrawNumber
 * walk along their line and place glyph after glyph through DrawGlyph, which takes the next quad
 * from a fixed pool. Draw starts that pool over, so the count of used quads belongs to the latest
 * call.
 */
#include "menu/screens/formation/member_stat_box.h"

#include <fmt/format.h>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "menu/menu_data.h"
#include "render/screen_manager.h"
#include "render/virtual_screen.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/menu_resource_cache.h"

namespace ember {
namespace {

/// Stat boxes stand in front of the figures.
constexpr int kQueue = 5000;
// Half of a 960 by 540 screen. DrawGlyph uses the halves to move the origin from the middle to the
// top-left corner and to turn y around: 0, 0 becomes 480, 270.
constexpr float kHalfWidth = 480;
constexpr float kHalfHeight = 270;

// An offset from the box's own origin before scaling. y points up, so the second line of the box
// has a negative dy.
struct Element {
    float dx;
    float dy;
};

// English spells its captions in letters. Japanese writes each as a word of its own, so each of its captions is one
// glyph, whose picture holds the whole word: 体力, 生命, 守り and 術の守り, the names the other screens use.
constexpr std::array<MemberStatBox::CaptionSet, 2> kCaptionSets{{
    {{"H", "L", "D", "M"}, "stat_word_"},
    {{"HP", "LF", "DF", "MD"}, "stat_glyph_"},
}};

// Picture names use lower case, so 'H' with the prefix "stat_glyph_" gives "stat_glyph_h".
std::string GlyphName(const MemberStatBox::CaptionSet& captions, char glyph) {
    return fmt::format("{}{}", captions.glyphPrefix, static_cast<char>(std::tolower(glyph)));
}

std::string DigitName(int digit) {
    return fmt::format("stat_digit_{}", digit);
}

}  // namespace

// A language other than Japanese gets the second set.
const MemberStatBox::CaptionSet& MemberStatBox::Captions(int language) {
    return kCaptionSets.at(language == LanguageSetting::kJapanese ? 0 : 1);
}

void TexturedQuad::Draw(float x, float y, float scale) const {
    if (!_texture) {
        return;
    }
    ScreenManager::DrawTexture(static_cast<int>(x), static_cast<int>(y), _texture, kQueue, DrawFlags::kFlipY, scale);
}

MemberStatBox::MemberStatBox() : _captions(&Captions(GameMain::Language())) {
    for (std::size_t glyph = 0; glyph < kGlyphs.size(); ++glyph) {
        _glyphNames.at(glyph) = GlyphName(*_captions, kGlyphs[glyph]);
    }
}

// Works without a box, so it builds the names from the current language. It has to name the same
// pictures as Init for the early decoding to be of use.
void MemberStatBox::DecodeSoon() {
    const CaptionSet& captions = Captions(GameMain::Language());
    for (const char glyph : kGlyphs) {
        MenuResourceCache::DecodeSoon(MenuPicturePath(GlyphName(captions, glyph)));
    }
    for (int digit = 0; digit < kDigitCount; ++digit) {
        MenuResourceCache::DecodeSoon(MenuPicturePath(DigitName(digit)));
    }
}

void MemberStatBox::Init(int character) {
    _character = character;
    for (std::size_t glyph = 0; glyph < kGlyphs.size(); ++glyph) {
        _glyphs.at(glyph) = MenuResourceCache::Load(MenuPicturePath(_glyphNames.at(glyph)));
    }
    for (std::size_t digit = 0; digit < _digits.size(); ++digit) {
        _digits.at(digit) = MenuResourceCache::Load(MenuPicturePath(DigitName(static_cast<int>(digit))));
    }
    _quads = {};
    // Init resets the scale, so a different one has to be set after it.
    _scale = kDefaultScale;
}

void MemberStatBox::Draw() {
    _quadsUsed = 0;
    // An id outside the character table draws nothing and leaves the quad count at 0.
    if (_character < 0 || _character >= kCharacterCount) {
        return;
    }
    const CharacterRecord& record = GameMain::Character(_character);
    int sumA = 0;
    int sumB = 0;
    MenuData::GetEquipmentTotals(_character, sumA, sumB);
    const float x = _base[0] + _offset[0];
    const float y = _base[1] + _offset[1];
    // Offsets shrink with the glyphs: at the default scale of 0.4, a dx of 80 lands 32 units to
    // the right.
    const auto at = [&](Element element) { return std::array{x + element.dx * _scale, y + element.dy * _scale}; };
    const auto text = [&](std::string_view caption, Element element) {
        const auto place = at(element);
        DrawText(caption, place[0], place[1]);
    };
    const auto number = [&](int value, int digits, Element element) {
        const auto place = at(element);
        DrawNumber(value, digits, place[0], place[1]);
    };
    const auto& captions = _captions->captions;
    text(captions[0], {0, 0});
    number(record.Gauge1Max, 3, {80, 0});
    text(captions[1], {246, 0});
    number(record.Gauge2Max, 2, {326, 0});
    text(captions[2], {0, -50});
    number(sumA, 2, {118, -50});
    text(captions[3], {200, -50});
    number(sumB, 2, {326, -50});
}

// A character outside kGlyphs is skipped without moving on, and a glyph without a texture takes no
// width.
void MemberStatBox::DrawText(std::string_view text, float x, float y) {
    for (const char character : text) {
        const std::size_t glyph = kGlyphs.find(character);
        if (glyph == std::string_view::npos) {
            continue;
        }
        const engine::TextureHandle& texture = _glyphs.at(glyph);
        DrawGlyph(texture, x, y);
        x += (texture ? static_cast<float>(texture->GetWidth()) : 0) * _scale;
    }
}

// Right-aligns the value in a field of `digits` places, each as wide as the picture of 0. Leading
// zeros are left blank but keep their place: 7 in three places skips two steps and then draws, 105
// draws its inner zero, and 0 still shows one digit. Higher digits that do not fit are left out,
// and a negative value shows no sign.
void MemberStatBox::DrawNumber(int value, int digits, float x, float y) {
    const float step = (_digits[0] ? static_cast<float>(_digits[0]->GetWidth()) : 0) * _scale;
    bool drawn = false;
    int divisor = 1;
    for (int place = 1; place < digits; ++place) {
        divisor *= 10;
    }
    for (int place = 0; place < digits; ++place, divisor /= 10) {
        const int digit = (value / divisor) % 10;
        if (digit != 0 || drawn || place == digits - 1) {
            DrawGlyph(_digits.at(static_cast<std::size_t>(std::abs(digit))), x, y);
            drawn = true;
        }
        x += step;
    }
}

void MemberStatBox::DrawGlyph(const engine::TextureHandle& texture, float x, float y) {
    // The English box needs at most 17 quads, eight caption glyphs and nine digits, so the pool of
    // 20 covers it.
    if (_quadsUsed >= kQuadCount) {
        return;
    }
    TexturedQuad& quad = _quads.at(static_cast<std::size_t>(_quadsUsed++));
    quad.SetTexture(texture);
    // The box's points are the menu's; the drawing layer places by the top-left corner in screen pixels.
    quad.Draw(kHalfWidth + x, kHalfHeight - y, _scale);
}

// Lets go of the quads' textures while _glyphs and _digits keep theirs, so a later Draw still
// finds its pictures.
void MemberStatBox::Release() {
    for (TexturedQuad& quad : _quads) {
        quad.Release();
    }
}

}  // namespace ember
