/*
 * Gives a caption sprite its picture for the current language and one of two fixed places, keeping
 * no state between calls.
 */
#include "menu/panels/menu_list_panel.h"

#include <fmt/format.h>

#include "core/game_main.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

/// By caption number; the start-over question wears the heading of the settings it is asked from.
constexpr std::array<std::string_view, MenuListPanel::kEntryCount> kCaptionNames{
    "caption_00", "caption_01", "caption_02", "caption_03", "caption_04", "caption_05", "caption_06", "caption_07",
    "caption_08", "caption_09", "caption_10", "caption_11", "caption_12", "caption_13", "caption_14", "caption_15",
    "caption_16", "caption_17", "caption_07", "caption_19", "caption_20", "caption_21"};

}  // namespace

std::string_view MenuListPanel::GetCaptionName(int index) {
    // Entry 18 yields the same name as entry 7. An index below 0 or above 21 throws
    // std::out_of_range, since a negative one turns into a huge size_t.
    return kCaptionNames.at(static_cast<std::size_t>(index));
}

void MenuListPanel::SetEntry(const std::shared_ptr<UiWidget>& widget, int index, int value) {
    auto* sprite = dynamic_cast<UiSprite*>(widget.get());
    if (!sprite) {
        return;
    }
    // In any other language the sprite keeps the texture it has and the index is never looked up,
    // yet the placement below still happens.
    const int language = GameMain::Language();
    if (language == LanguageSetting::kJapanese || language == LanguageSetting::kEnglish) {
        sprite->SetTextureFromCache(LocalizedPicturePath(GetCaptionName(index), language), false);
    }
    if (value == 0) {
        sprite->SetLocalPosition(kLeftX, kY, kZ);
    } else if (value == 1) {
        sprite->SetLocalPosition(0, kY, kZ);
    }
}

}  // namespace ember
