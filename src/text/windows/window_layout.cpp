/*
 * Measures texts line by line and wraps the renderer's calls for fills, text and sprites. The box
 * functions work as a pair: DrawBoxFill marks the area in which the masked text of DrawBoxText can
 * show. Sizes derive from TextUnit, so margins and line heights follow the width of a full-width
 * character.
 */
#include "text/windows/window_layout.h"

#include <algorithm>

#include "core/util/parse.h"
#include "core/util/utf8.h"
#include "engine/graphics/texture.h"
#include "render/screen_manager.h"
#include "render/sprite_2d.h"
#include "storage/file_util.h"

namespace ember {
namespace {

constexpr std::string_view kFullWidthCharacter = "あ";

constexpr int kRimHeight = 6;
constexpr float kFrameEdgeInset = 3.0f;

template <typename Measure>
int LargestOfLines(std::string_view text, Measure measure) {
    // Starting from 0 gives an empty text the size 0.
    int largest = 0;
    for (const std::string& line : Split(text, '\n')) {
        largest = std::max(largest, measure(line));
    }
    return largest;
}

}  // namespace

int TextUnit() {
    return ScreenManager::MeasureText(kFullWidthCharacter);
}

int CountLines(std::string_view text) {
    // An empty text counts as one line, and a line feed at the end adds another: "ab" is 1, and
    // with a line feed after it 2.
    return static_cast<int>(std::ranges::count(text, '\n')) + 1;
}

int LongestLineLength(std::string_view text) {
    return LargestOfLines(text, Utf8::Length);
}

int WidestLineWidth(std::string_view text) {
    return LargestOfLines(text, ScreenManager::MeasureText);
}

void DrawWindowFill(const WindowRect& area, int queue) {
    // FillRect takes the queue between the position and the size.
    ScreenManager::FillRect(area.x, area.y, queue, area.width, area.height, ScreenManager::kTextMaskOpacity);
}

void DrawBoxFill(const WindowRect& box) {
    // A box 100 high at y 50 is filled from 56 for 88 pixels.
    DrawWindowFill({box.x, box.y + kRimHeight, box.width, box.height - 2 * kRimHeight});
}

void DrawBoxText(const WindowRect& box, std::string_view text, int shown) {
    // Half a unit on each side matches the whole unit that MessageBoxWindow::AutoSize adds to a
    // measured size.
    const int margin = TextUnit() / 2;
    // The whole text is prepared, not just the part shown, so the glyphs are requested before the
    // reveal reaches them.
    ScreenManager::PrepareGlyphs(text);
    DrawWindowLine(Utf8::Prefix(text, shown), box.x + margin, box.y + margin);
}

int DrawWindowLine(std::string_view text, int x, int y, engine::Color32 color) {
    return ScreenManager::DrawTextLine(text, x, y, color, TextFlags::kShadow | TextFlags::kMasked);
}

void DecodeWindowTextureSoon(std::string_view name) {
    FileUtil::DecodeSoon(std::string(name) + ".png");
}

engine::TextureHandle LoadWindowTexture(std::string_view name) {
    engine::TextureHandle texture = FileUtil::LoadTexture(std::string(name) + ".png");
    texture->wrapMode = engine::WrapMode::Clamp;
    return texture;
}

std::unique_ptr<Sprite2D> MakePictureSprite(const engine::TextureHandle& texture, float scale) {
    auto sprite = std::make_unique<Sprite2D>();
    sprite->SetTexture(texture);
    // Without the flip the picture would stand upside down.
    sprite->SetFlipFlags(DrawFlags::kFlipY);
    sprite->SetScale(scale);
    return sprite;
}

std::unique_ptr<Sprite2D> MakeFrameSprite(const engine::TextureHandle& texture, float scale) {
    // Both modes are set on the texture itself, so they also apply to other sprites that share it.
    texture->wrapMode = engine::WrapMode::Clamp;
    texture->filterMode = engine::FilterMode::Point;
    std::unique_ptr<Sprite2D> sprite = MakePictureSprite(texture, scale);
    sprite->SetEdgeInset(kFrameEdgeInset);
    return sprite;
}

}  // namespace ember
