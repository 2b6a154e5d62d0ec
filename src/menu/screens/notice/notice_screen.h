#pragma once

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"

namespace ember {

/// A page of two texts that the player reads and closes, which also leaves the menus.
class NoticeScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "notice";
    static constexpr std::string_view kCaption = "msg_system_11_Caption";
    static constexpr std::string_view kBody = "NoticeBody";
    /// The page's heading picture, from the shared caption panel.
    static constexpr std::string_view kHeading = "pic_none_Caption";
    static constexpr int kHeadingPicture = 19;
    static constexpr int kCaptionMessage = 11;
    static constexpr int kBodyMessage = 12;

    explicit NoticeScreen(ScreenId id);

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Leave();
};

void RegisterNoticeScreens(ScreenFactory& factory);

}  // namespace ember
