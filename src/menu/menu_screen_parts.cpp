// MenuScreen: command buttons, labels, layout and sound cues.

#include "core/game_main.h"
#include "core/option_data.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/menu_screen.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "render/sprites/character_sprite.h"
#include "sound/audio_manager.h"
#include "text/sources/picture_paths.h"
#include "text/sources/text_placeholder_expander.h"
#include "text/widgets/menu_resource_cache.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

/// Figures stand in front of the menu's backdrop.
constexpr int kPortraitQueue = 5000;

/// Between an icon and the caption after it.
constexpr float kIconCaptionGap = 6.0f;

/// The key guide's hint of the page keys, and its empty cell.
constexpr int kPageGuideSlot = 2;
constexpr int kPageGuideCell = 5;

// Shared by the `PlaySe` functions below, which differ only in the number. The category is fixed
// at 1 here, so a cue from another category can't go through this helper.
void PlayMenuCue(int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(1, number));
}

}  // namespace

// Shows one command in one of two places and clears the other, so a command never appears as a
// touch button and as a key hint at once. The option flag is read on each call, so a change of the
// option reaches a command only when its screen sets it again.
void MenuScreen::SetCommandButton(int index, int icon) {
    if (GameMain::Options().GetFlag() != 0) {
        CommandPanel().SetButtonEnabled(index, false);
        GuidePanel().SetCellMapped(index, icon);
        return;
    }
    // The hint is cleared first, also for a command that has a picture, because an earlier call
    // with the option on may have left an icon in this cell.
    GuidePanel().SetCellMapped(index, 0);
    if (icon == MenuCommandPanel::kNoPicture) {
        CommandPanel().SetButtonEnabled(index, false);
    } else {
        CommandPanel().SetButtonEnabled(index, true);
        CommandPanel().SetButtonPicture(index, icon);
    }
}

// Sets buttons 0 to 2 only. Buttons 3 to 5 keep whatever state they had, so a screen that uses
// them has to set or clear them through `SetCommandButton`.
void MenuScreen::SetCommandButtons(int icon0, int icon1, int icon2, bool pageGuide) {
    SetCommandButton(0, icon0);
    SetCommandButton(1, icon1);
    SetCommandButton(2, icon2);
    // Only screens with pages have the button, so its absence is no fault.
    if (pageGuide && GetRoot() && GetRoot()->FindChildByName(kPrevPageButton)) {
        GuidePanel().SetCell(kPageGuideSlot, kPageGuideCell);
    }
}

// The widget's name doubles as the description of its picture: parsing splits it into a kind, a
// key and a text. Sprites and buttons are prefetched by separate routes, since a sprite needs its
// text turned into a path first while a button takes the text as it is. Any other kind falls
// through without a request.
void MenuScreen::DecodeWidgetPictureSoon(std::string_view widgetName) {
    const TextPlaceholderExpander source = TextPlaceholderExpander::Parse(widgetName);
    if (source.key == kNoValue) {
        return;
    }
    if (source.kind == TextSourceKind::Sprite) {
        MenuResourceCache::DecodeSoon(MenuPicturePath(source.text));
    } else if (source.kind == TextSourceKind::Button) {
        UiButtonSprite::DecodeSoon(source.text);
    }
}

void MenuScreen::SetPageButtonsEnabled(bool enabled, bool updateGuide) {
    if (!GetRoot()) {
        return;
    }
    // Both buttons must exist and be sprites. With only one of them, neither is touched, and the
    // early return skips the key guide as well.
    const auto previous = std::dynamic_pointer_cast<UiSprite>(GetRoot()->FindChildByName(kPrevPageButton));
    const auto next = std::dynamic_pointer_cast<UiSprite>(GetRoot()->FindChildByName(kNextPageButton));
    if (!previous || !next) {
        return;
    }
    // Disabled page buttons stay visible at half opacity, unlike command buttons, which are
    // hidden. The list keeps its look while a touch on them has no effect.
    for (UiSprite* button : {previous.get(), next.get()}) {
        button->SetTouchAreaEnabled(enabled);
        button->SetAlpha(enabled ? 1.0f : 0.5f);
    }
    if (updateGuide) {
        GuidePanel().SetCell(kPageGuideSlot, enabled ? kPageGuideCell : MenuGridPanel::kEmptyCell);
    }
}

void MenuScreen::SetLabelMessageId(std::string_view name, int id) {
    if (const auto label = FindChild<UiLabel>(name)) {
        label->SetMessageId(id);
    }
}

// The category arrives as a plain number and is cast unchecked, so the caller must pass a value
// that `MessageCategory` has.
void MenuScreen::SetLabelMessage(std::string_view name, int category, int id) {
    if (const auto label = FindChild<UiLabel>(name)) {
        label->SetMessage(static_cast<MessageCategory>(category), id);
    }
}

// Works with two numbers: the party slot, which selects the figure, and the member id found at
// that slot, which selects the name. Figure and name are looked up separately, so a prefab may
// have just one of them.
void MenuScreen::ShowMemberSlot(int partySlot) const {
    const int member = MenuData::GetPartyMemberId(partySlot);
    const bool present = member != MenuManager::kNoMember;
    if (const auto portrait = FindChild<UiIconWidget>(kMemberPortrait)) {
        portrait->SetVisible(present);
        if (present) {
            portrait->SetGraphicForMember(partySlot);
            // The member faces the player, walking on the spot.
            portrait->SetSpriteFacing(Facing::kDown);
            portrait->SetRenderQueue(kPortraitQueue);
        }
    }
    if (const auto name = FindChild<UiLabel>(kMemberName)) {
        name->SetVisible(present);
        if (present) {
            // Name messages are numbered one above the member ids: member 0 shows message 1,
            // member 4 message 5.
            name->SetMessage(MessageCategory::Character, member + 1);
        }
    }
}

// Treats both local positions as centres. With a label 80 wide at x 100 and an icon 20 wide, the
// icon goes to 100 - 40 + 10 = 70 and the label to 70 + 10 + 6 + 40 = 126, so its left edge at 86
// lies 6 past the icon's right edge at 80. The start is the label's present position, so a second
// call would push the pair further right; call it once for each placing.
void MenuScreen::PlaceLabelAfterIcon(UiLabel& label, UiRectWidget& icon) {
    label.SetAlignment(TextAlign::Left);
    const engine::Vec3 at = label.GetLocalPosition();
    // The widths are those drawn, scale and all.
    const float labelHalf = label.GetWidth() / 2;
    const float iconHalf = icon.GetWidth() / 2;
    const float iconX = at.x - labelHalf + iconHalf;
    // Only x changes. The icon keeps its own height and depth, so the prefab decides how it lines
    // up with the caption.
    icon.SetLocalPosition(iconX, icon.GetLocalPosition().y, icon.GetLocalPosition().z);
    label.SetLocalPosition(iconX + iconHalf + kIconCaptionGap + labelHalf, at.y, at.z);
}

void MenuScreen::PlaceHeader(std::string_view labelName, std::string_view iconName) const {
    const auto label = FindChild<UiLabel>(labelName);
    const auto icon = FindChild<UiRectWidget>(iconName);
    if (label && icon) {
        PlaceLabelAfterIcon(*label, *icon);
    }
}

void MenuScreen::SetLabelAlignment(std::string_view name, int alignment) {
    if (const auto label = FindChild<UiLabel>(name)) {
        label->SetAlignment(static_cast<TextAlign>(alignment));
    }
}

// Null is accepted and ignored, which lets the child variants below pass on a failed lookup
// without a test of their own.
void MenuScreen::SetLocalX(UiWidget* widget, float x) {
    if (widget) {
        const engine::Vec3 at = widget->GetLocalPosition();
        widget->SetLocalPosition(x, at.y, at.z);
    }
}

// Relative to the present position, so repeated calls add up: two calls with 5 move the widget by
// 10. Code that runs on every refresh should use `SetLocalX` instead.
void MenuScreen::AddLocalX(UiWidget* widget, float dx) {
    if (widget) {
        SetLocalX(widget, widget->GetLocalPosition().x + dx);
    }
}

void MenuScreen::SetLocalY(UiWidget* widget, float y) {
    if (widget) {
        const engine::Vec3 at = widget->GetLocalPosition();
        widget->SetLocalPosition(at.x, y, at.z);
    }
}

void MenuScreen::AddLocalY(UiWidget* widget, float dy) {
    if (widget) {
        SetLocalY(widget, widget->GetLocalPosition().y + dy);
    }
}

void MenuScreen::SetChildLocalX(std::string_view name, float x) {
    // The pointer returned by the lookup lives until the end of this statement, so the raw pointer
    // stays valid for the whole call. The other child variants rely on the same.
    SetLocalX(FindChildWidget(name).get(), x);
}

void MenuScreen::MoveChildLocalX(std::string_view name, float dx) {
    AddLocalX(FindChildWidget(name).get(), dx);
}

// Colours all three labels, the current page's included, but writes only the slash and the count.
// `ShowPageNumber` sets text alone, so a list needs this call once for the colour and again
// whenever its count changes.
void MenuScreen::ShowPageCount(int pages) const {
    for (const std::string_view name : {kPageLabel, kPageSlash, kPageCountLabel}) {
        if (const auto label = FindChild<UiLabel>(name)) {
            label->SetColorByIndex(LabelColor::LightBlue);
        }
    }
    if (const auto slash = FindChild<UiLabel>(kPageSlash)) {
        slash->SetText("/");
    }
    if (const auto count = FindChild<UiLabel>(kPageCountLabel)) {
        count->SetText(std::to_string(pages));
    }
}

// Prints the number as given. A caller that counts its pages from 0 has to add 1 itself.
void MenuScreen::ShowPageNumber(int page) const {
    if (const auto label = FindChild<UiLabel>(kPageLabel)) {
        label->SetText(std::to_string(page));
    }
}

void MenuScreen::SetChildLocalY(std::string_view name, float y) {
    SetLocalY(FindChildWidget(name).get(), y);
}

void MenuScreen::MoveChildLocalY(std::string_view name, float dy) {
    AddLocalY(FindChildWidget(name).get(), dy);
}

void MenuScreen::PlaySe2() {
    PlayMenuCue(2);
}

void MenuScreen::PlaySe3() {
    PlayMenuCue(3);
}

void MenuScreen::PlaySe5() {
    PlayMenuCue(5);
}

void MenuScreen::PlaySe6() {
    PlayMenuCue(6);
}

void MenuScreen::PlaySe7() {
    PlayMenuCue(7);
}

void MenuScreen::PlaySe10() {
    PlayMenuCue(10);
}

void MenuScreen::PlaySe17() {
    PlayMenuCue(17);
}

}  // namespace ember
