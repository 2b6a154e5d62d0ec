/*
 * Hangs footer pictures on a page and sets up its two standing figures. The three marker methods
 * differ only in picture and height and share one helper, which gives the new sprite to the parent
 * group. The figures share another helper, which skips a null icon, so either may be missing.
 */
#include <memory>
#include <string_view>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

/// The companion's graphic lies in this element of the career figures.
constexpr int kCompanionStat = 3;
/// In front of the page.
constexpr int kFigureQueue = 4000;

void AttachMarker(UiGroup& parent, std::string_view picture, float y) {
    constexpr float kX = 5.75F;
    auto marker = std::make_shared<UiSprite>(MenuPicturePath(picture), std::string(picture));
    marker->SetPosition(kX, y);
    parent.AddChild(std::move(marker));
}

void ShowStandingFigure(UiIconWidget* icon, int graphic) {
    if (icon) {
        icon->SetGraphic(graphic, false);
        icon->SetMotionEnabled(false);
        icon->SetRenderQueue(kFigureQueue);
        icon->SetVisible(true);
    }
}

}  // namespace

void MenuData::AttachMarkerA(UiGroup& parent) {
    AttachMarker(parent, "trade_footer_a", -158.45F);
}

void MenuData::AttachMarkerB(UiGroup& parent) {
    AttachMarker(parent, "trade_footer_b", -143.86F);
}

void MenuData::AttachMarkerC(UiGroup& parent) {
    AttachMarker(parent, "trade_footer_c", -171.49F);
}

void MenuData::SetupCountLabels(UiIconWidget* lead, UiIconWidget* companion) {
    ShowStandingFigure(lead, GetPartyMemberInfo(0));
    // The lead's graphic comes from the record of the member in party slot 0, but the companion's
    // is read from the progress record, whoever else is in the party.
    ShowStandingFigure(companion, GameMain::Progress()._careerStats[kCompanionStat]);
}

}  // namespace ember
