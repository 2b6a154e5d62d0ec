/*
 * Fills the widgets that the army's screens have in common, on whichever screen the caller passes.
 * The functions keep no state of their own: each looks up its children by the names in the header
 * and skips one that isn't found, so a screen may lack any of them.
 */
#include "menu/screens/army/army_screen_parts.h"

#include "menu/menu_data.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember::army_screens {

void ShowHeaderAndCommander(const MenuScreen& screen, bool waving) {
    if (const auto header = screen.FindChild<UiLabel>(kHeader)) {
        header->SetText(MenuHeaderText());
        header->SetAlignment(TextAlign::Right);
    }
    const auto portrait = screen.FindChild<UiIconWidget>(MenuScreen::kMemberPortrait);
    if (portrait && waving) {
        portrait->SetMotionState(IconMotion::Wave);
    }
}

void ShowUses(const MenuScreen& screen, int uses) {
    const auto caption = screen.FindChild<UiLabel>(kUseCaption);
    const auto count = screen.FindChild<UiLabel>(kUseCount);
    for (const auto& label : {caption, count}) {
        if (label) {
            label->SetVisible(uses > 0);
        }
    }
    // Without a limit both labels are already hidden, so their old texts can stay.
    if (uses <= 0) {
        return;
    }
    if (count) {
        count->SetText(OneValue(uses));
    }
    if (caption) {
        caption->SetMessage(MessageCategory::System, uses > 1 ? kSeveralUses : kOneUse);
    }
}

void ShowPageNumbers(const MenuScreen& screen, int page, int lastPage) {
    // Pages count from 0 in the code and from 1 on the screen: page 0 with lastPage 2 reads 1/3.
    for (const auto& [name, value] : {std::pair{kPageLabel, page + 1}, std::pair{kPageCountLabel, lastPage + 1}}) {
        if (const auto label = screen.FindChild<UiLabel>(name)) {
            label->SetColorByIndex(LabelColor::LightBlue);
            label->SetText(OneValue(value));
        }
    }
    if (const auto slash = screen.FindChild<UiLabel>(kPageSlash)) {
        slash->SetColorByIndex(LabelColor::LightBlue);
        slash->SetText("/");
    }
}

}  // namespace ember::army_screens
