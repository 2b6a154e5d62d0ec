#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "menu/menu_screen.h"
#include "text/sources/message_category.h"
#include "text/widgets/ui_label.h"

namespace ember {

/// The trading game's screens by number.
namespace TradeScreenId {
constexpr auto kMatch = static_cast<ScreenId>(76);
constexpr auto kHoldings = static_cast<ScreenId>(77);
constexpr auto kGuilds = static_cast<ScreenId>(78);
constexpr auto kGuildMembers = static_cast<ScreenId>(79);
constexpr auto kPloys = static_cast<ScreenId>(80);
constexpr auto kPledge = static_cast<ScreenId>(81);
constexpr auto kHub = static_cast<ScreenId>(82);
constexpr auto kHubAgain = static_cast<ScreenId>(83);
constexpr auto kOwned = static_cast<ScreenId>(84);
constexpr auto kOwnedDetail = static_cast<ScreenId>(85);
constexpr auto kGroups = static_cast<ScreenId>(86);
constexpr auto kGroupDetail = static_cast<ScreenId>(87);
constexpr auto kMoves = static_cast<ScreenId>(88);
constexpr auto kRanking = static_cast<ScreenId>(89);
constexpr auto kKinds = static_cast<ScreenId>(90);
constexpr auto kPartners = static_cast<ScreenId>(91);
constexpr auto kDestinations = static_cast<ScreenId>(92);
constexpr auto kConfirmMove = static_cast<ScreenId>(93);
constexpr auto kOfferLists = static_cast<ScreenId>(94);
constexpr auto kCompanion = static_cast<ScreenId>(95);
constexpr auto kTurn = static_cast<ScreenId>(96);
constexpr auto kTurnAfterMatch = static_cast<ScreenId>(97);
constexpr auto kChallenge = static_cast<ScreenId>(98);
constexpr auto kRankingAfterTurn = static_cast<ScreenId>(99);
}  // namespace TradeScreenId

/// The base of the trading game's ledger pages: the children that most of them share, and the few layouts that they
/// all repeat. A child that the page lacks is passed over.
class TradeScreen : public MenuScreen {
public:
    // The children that every ledger page may have.
    static constexpr std::string_view kTitle = "msg_system_none_Title_center";
    static constexpr std::string_view kLeadIcon = "icon_none_Lead";
    static constexpr std::string_view kCompanionIcon = "icon_none_Companion";
    static constexpr std::string_view kPageNumber = "msg_system_none_Page_right";
    static constexpr std::string_view kPageCount = "msg_system_none_PageCount_left";
    /// What stands between two texts that English lays side by side.
    static constexpr std::string_view kSeparator = " ";
    /// The widest that a line of English may be before its height is squeezed to fit.
    static constexpr float kWidestLine = 480;

    static bool IsEnglish();
    /// The trader's own house, as the ledger and the roll name it where the name stands alone.
    static std::string OwnerHouseName();

protected:
    using MenuScreen::MenuScreen;

    std::shared_ptr<UiLabel> Label(std::string_view name) const { return FindChild<UiLabel>(name); }
    void SetText(std::string_view name, std::string text) const;
    void SetMessage(std::string_view name, MessageCategory category, int id) const;
    void SetNumber(std::string_view name, std::int64_t value) const;
    void SetAmount(std::string_view name, std::int64_t value, bool omitLastGroup = false) const;
    void SetColour(std::string_view name, LabelColor colour) const;
    void SetAlign(std::string_view name, TextAlign alignment) const;
    void Show(std::string_view name, bool visible) const;
    /// Shows and enables the touch area of a row, or hides and disables it.
    void ShowRow(std::string_view name, bool visible) const;

    /// The caption takes the label's left edge, and the label, written from its left, follows the caption.
    void PutCaptionBefore(std::string_view caption, std::string_view label) const;
    /// The caption stands at x 5, and the label, written from its left, starts at the caption's right edge.
    void PutLabelAfter(std::string_view caption, std::string_view label) const;
    /// Lays the labels left to right as one line of text, from the first one's left edge, each after the words of the
    /// one before it; the last one is the figure.
    void LayInOneLine(std::initializer_list<std::string_view> names) const;
    /// One part of a line of figures: a label, and whether a word's room stands before it.
    struct RowPart {
        std::string_view name;
        bool apart = true;
    };
    /// Lays the parts left to right as one line of text, the first one's words starting where the column's label's
    /// words start; English leaves a word's room before every part after the first, Japanese only before those apart.
    void LayRowInColumn(std::string_view column, std::initializer_list<RowPart> parts) const;
    /// In English the rank's number stands in its unit's place, centred and a little further right, and the unit's
    /// word in the number's place, written from its left.
    void SwapRankAndUnit(std::string_view rank, std::string_view unit) const;
    /// The page number and the count of pages in light blue.
    void ShowPages(int page, int lastPage) const;
    /// The party's lead and the trader's companion in the top bar.
    void ShowTopFigures() const;
    /// The companion's place in the top bar takes the partner of the game's set-up instead, on the screens that lead
    /// into a bidding.
    void ShowSetupPartner() const;
    /// The menus' parchment behind the page, which the bidding's board takes away.
    void ShowParchment() const;
    /// English squeezes a line wider than `kWidestLine` into it through its height.
    void FitLine(std::string_view name) const;
    /// A line wider than its label's box is drawn smaller, to fit it.
    void FitToBox(std::string_view name) const;
};

/// The width of a widget as drawn.
float DrawnWidth(const UiRectWidget& widget);

}  // namespace ember
