#include "menu/panels/menu_list_panel.h"

#include <fmt/format.h>

#include "core/game_main.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::array<std::string_view, MenuListPanel::kEntryCount> kCaptionNames{
    "caption_items",    "caption_equip",   "caption_skills", "caption_status", "caption_formation", "caption_save",
    "caption_load",     "caption_options", "caption_keys",   "caption_sound",  "caption_display",   "caption_library",
    "caption_party",    "caption_shop",    "caption_learn",  "caption_forget", "caption_storage",   "caption_map",
    "caption_new_game", "caption_name",    "caption_records"};

}  // namespace

std::string_view MenuListPanel::GetCaptionName(int index) {
    return kCaptionNames.at(static_cast<std::size_t>(index));
}

void MenuListPanel::SetEntry(const std::shared_ptr<UiWidget>& widget, int index, int value) {
    auto* sprite = dynamic_cast<UiSprite*>(widget.get());
    if (!sprite) {
        return;
    }
    const int language = GameMain::Language();
    if (language == LanguageSetting::kJapanese || language == LanguageSetting::kEnglish) {
        sprite->SetTextureFromCache(LocalizedPicturePath(GetCaptionName(index), language), true);
    }
    if (value == 0) {
        sprite->SetLocalPosition(kLeftX, kY, kZ);
    } else if (value == 1) {
        sprite->SetLocalPosition(0, kY, kZ);
    }
}

}  // namespace ember
