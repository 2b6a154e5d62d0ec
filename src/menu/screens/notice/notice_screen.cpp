/*
 * Shows one fixed page, a heading picture over two texts, and waits for the player to close it.
 * Opening fills the prefab's caption and adds the body label, which is made in code. From then on
 * the back button and the cancel key both end in the same leave step.
 */
#include "menu/screens/notice/notice_screen.h"

#include "core/game_main.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "render/screen_manager.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr engine::Rect kBodyRect{0, 0, 605.6657f, 27.9538f};
constexpr float kBodyY = 96.90651f;
constexpr int kLineSpacing = 8;
/// The heading stays where the page puts it.
constexpr int kHeadingPlacement = 2;
/// The back button, and the key guide's hint for it, which stays hidden.
constexpr int kBackPicture = 3;
constexpr int kBackGuideSlot = 2;

}  // namespace

NoticeScreen::NoticeScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
}

void NoticeScreen::OnOpen() {
    Manager().OpenByNumber(1);
    const auto caption = FindChild<UiLabel>(kCaption);
    // The body is made here and hung under the root; the caption is looked up in the prefab, and
    // the page still opens if it is not found.
    auto body = std::make_shared<UiLabel>(std::string(kBody), "", kBodyRect);
    body->SetPosition(0, kBodyY);
    body->SetMessage(MessageCategory::System, kBodyMessage);
    body->SetAlignment(TextAlign::Centre);
    GetRoot()->AddChild(body);
    Manager().SetPanelEntry(kHeading, kHeadingPicture, kHeadingPlacement);
    if (caption) {
        caption->SetMessage(MessageCategory::System, kCaptionMessage);
        // Other languages keep the prefab's alignment for the caption; the body is centred in all
        // of them.
        if (GameMain::Language() == LanguageSetting::kEnglish) {
            caption->SetAlignment(TextAlign::Centre);
        }
    }
    ScreenManager::LineSpacing = kLineSpacing;
    SetCommandButtons(0, 0, kBackPicture, true);
    GuidePanel().InvokeCell(kBackGuideSlot, false);
}

void NoticeScreen::OnUpdate() {
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    // A touched button settles this update even when it is not the back button, so a cancel press
    // that comes with it is not read.
    if (!touched.empty()) {
        if (touched == MenuCommandPanel::kBackButton) {
            Leave();
        }
        return;
    }
    if (InputManager::GetInputCode() == CommandCode::kCancel) {
        Leave();
    }
}

void NoticeScreen::Leave() {
    PlaySe6();
    RequestScreenObject(ScreenId::None);
    Manager().SetFlags(true, false);
}

void RegisterNoticeScreens(ScreenFactory& factory) {
    factory.Register<NoticeScreen>({ScreenId::Notice});
}

}  // namespace ember
