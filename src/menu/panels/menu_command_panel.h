#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "text/widgets/ui_group.h"
#include "text/widgets/ui_sprite.h"

namespace ember {

/// Six on-screen command buttons that every screen may show: close, confirm and back along the bottom edge, three
/// more in a row above them. Screens compare a released touch with the names below. While the key guide is on (the
/// option flag), every button stays hidden and the key guide stands in for them.
class MenuCommandPanel final : public UiGroup {
public:
    static constexpr int kButtonCount = 6;
    static constexpr int kPictureCount = 30;
    /// The pictures of the battle's command pages: the status view, the orders and the formations.
    static constexpr int kStatusPicture = 22;
    static constexpr int kOrdersPicture = 23;
    static constexpr int kFormationPicture = 24;
    /// The pictures of an army battle's bar: the report of the battle and the pause; its orders take picture 23.
    static constexpr int kReportPicture = 25;
    static constexpr int kPausePicture = 26;
    /// Changes a screen between two lists of the same kind of thing, as the ledger's lists of offers.
    static constexpr int kSwitchPicture = 27;
    /// The bidding's own: the question whether to withdraw from it, and the board seen without the commands over it.
    static constexpr int kWithdrawPicture = 28;
    static constexpr int kViewPicture = 29;
    static constexpr int kAllButtons = 63;
    /// Picture 0 is none; screens give a button 0 to hide it.
    static constexpr int kNoPicture = 0;
    /// The close-menu button's own picture. Only the field's menu shows it, where that button opens the library, so
    /// the picture names the library; the other screens give the button picture 1, which closes.
    static constexpr int kClosePicture = 2;
    static constexpr int kPlainPicture = 3;

    static constexpr std::string_view kCloseMenuButton = "CloseMenuButton";
    static constexpr std::string_view kConfirmButton = "ConfirmButton";
    static constexpr std::string_view kBackButton = "BackButton";
    static constexpr std::string_view kCommandButton3 = "CommandButton3";
    static constexpr std::string_view kCommandButton4 = "CommandButton4";
    static constexpr std::string_view kCommandButton5 = "CommandButton5";
    static const std::array<std::string_view, kButtonCount> ButtonNames;
    /// By picture number; 0 is the empty name.
    static const std::array<std::string_view, kPictureCount> PictureNames;

    MenuCommandPanel();

    /// Places the buttons whose bits are set, bit n for button n, by the screen's width.
    void Layout(int bits);
    void LayoutAll() { Layout(kAllButtons); }
    void OnLayoutChanged() override;

    void SetButtonPosition(int button, float x, float y);
    /// Over a battle the last three buttons stand in a column at the right edge, beside the help line, where they
    /// cover neither the enemies nor the party; off, the next layout puts them back in the menus' second row.
    void SetBattleColumn(bool on);
    /// Shows and enables a button, unless the key guide is on. Button 6 is no button.
    void SetButtonEnabled(int button, bool on);
    void SetButtonPicture(int button, int pictureIndex);
    /// Starts decoding what `SetButtonPicture` takes for that picture, where the buttons show.
    static void DecodePictureSoon(int pictureIndex);
    /// Keeps the buttons pressable in that touch group.
    static void AssignButtonsToGroup(int group);

    const std::shared_ptr<UiButtonSprite>& GetButton(int button) const;

private:
    std::array<std::shared_ptr<UiButtonSprite>, kButtonCount> _buttons;
    bool _battleColumn = false;
};

}  // namespace ember
