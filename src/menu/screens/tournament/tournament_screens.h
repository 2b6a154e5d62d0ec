#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"
#include "menu/screens/formation/member_stat_box.h"
#include "text/windows/window_frame.h"

namespace ember {

class TileMap;
class UiIconWidget;
class UiLabel;
class UiScrollSprite;
class UiSprite;

/// The tournament's bracket (screen 42): twelve seats in two columns of framed boxes, each with a bead that counts the
/// rounds its entrant won, and the player's figure beside the player's seat. Every showing is built anew, and
/// building it plays a round of the bracket: the first showing only names the first opponent. Decide draws two black
/// curtains together and goes on to the party's order for the next bout (screen 43); once the final is decided the
/// player's figure cheers by the cup, and decide leaves for the field.
class BracketScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "tournament_bracket";
    static constexpr int kSeats = 12;

    /// 0 a round is pending; 1 the tournament is over and the beads are still moving; 2 the winner is shown.
    enum class Finish { Pending = 0, Moving = 1, Shown = 2 };

    explicit BracketScreen(ScreenId id);

    /// Starts decoding the backdrop's, the cup's, the beads', the curtains', the button's and the frames' pictures on
    /// pool threads, for the screen that opens next to take, and has them sent to the device before it opens.
    static void DecodeScreenSoon();

    /// A stroke of the lines between the boxes, in the screen's pixels from its top-left corner.
    struct BracketLine {
        /// Still to be fought; the side that won the bout; the side that lost it.
        enum class Kind { Open = 0, Won = 1, Lost = 2 };
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        Kind kind = Kind::Open;
        int match = 0;
    };

    /// Per seat: the last round (1-4) of the first `rounds` that its entrant won, 0 for none.
    static std::array<int, kSeats> ComputeStages(int rounds);
    /// The lines that join the two sides of every bout and lead its winner on to the next, towards the cup: for a bout
    /// of the first `rounds` rounds the winner's side is drawn in gold and the loser's faded, the rest in ink.
    static std::vector<BracketLine> ComputeLines(int rounds);
    /// How far the curtains start from the middle, for a screen that shows `widthFactor` of the 960 pixels across.
    static float CurtainDistance(float widthFactor);

    Finish GetFinish() const { return _finish; }
    const std::array<int, kSeats>& GetStages() const { return _stages; }
    bool IsClosing() const { return _closing; }
    const std::shared_ptr<UiSprite>& GetCurtain(int which) const { return which == 0 ? _curtainA : _curtainB; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    void OnLateUpdate() override;

    void SetEntrantLabel(int seat, int entrant);
    void DrawLines(int rounds);
    /// Greys the names of the entrants that have lost, and gilds the champion's once the final is played.
    void MarkStandings(int round);
    void Decide();

    std::array<std::shared_ptr<UiScrollSprite>, kSeats> _stageBars;
    std::array<WindowFrame, kSeats> _frames;
    std::vector<std::shared_ptr<UiSprite>> _lines;
    std::shared_ptr<UiSprite> _curtainA;  ///< Starts at the right.
    std::shared_ptr<UiSprite> _curtainB;  ///< Starts at the left.
    bool _closing = false;
    float _curtainOffset = 0;
    std::array<int, kSeats> _stages{};
    Finish _finish = Finish::Pending;
};

/// The party's order before a bout of the tournament (screen 43), over a view of the grounds: fight with the order
/// as it stands, change it by picking two members to swap, or stand down. Fighting writes the order and names the
/// opponent in a variable for the event script; either choice closes the menu with its answer for the script.
class PartyOrderScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "tournament_order";
    static constexpr int kCommands = 3;
    /// The variable that names the next opponent for the script of the bout.
    static constexpr int kOpponentVariable = 173;
    /// The answers that the event script reads.
    static constexpr int kFight = 1;
    static constexpr int kStandDown = 2;

    enum class Mode { Entering = 0, Commands = 1, Members = 2, Swapping = 3, Info = 4 };

    explicit PartyOrderScreen(ScreenId id);
    ~PartyOrderScreen() override;

    /// Starts decoding the grounds' pages and the stat boxes' glyphs on pool threads, for the screen that opens next
    /// to take; the bracket's decide asks for them with its request of this screen.
    static void DecodeScreenSoon();

    Mode GetMode() const { return _mode; }
    const std::array<int, 6>& GetOrder() const { return _order; }
    int GetCursor(int which) const { return _cursors.at(static_cast<std::size_t>(which)); }
    bool IsPicking() const { return _isPicking; }
    int GetMemberCount() const { return _memberCount; }

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void HideAll();
    void EnterCommandMode();
    void EnterMemberMode();
    void ShowMemberInfo();
    void PlaceMemberInfo();
    void Cancel();
    void Decide();
    void DecideCommand();
    void DecideMember();
    void MoveMemberCursor(int code);
    void SwapMembers(int a, int b);
    void SetIconQueues(int queue);
    void PutCursor();
    std::vector<std::string> IconNames() const;

    std::unique_ptr<TileMap> _map;
    std::vector<std::shared_ptr<UiIconWidget>> _memberIcons;
    std::array<WindowFrame, 2> _frames;
    std::vector<WindowFrame> _memberFrames;
    std::vector<MemberStatBox> _infoPanels;
    std::array<int, 6> _order{};
    int _memberCount = 0;
    int _cursorSlot = 0;
    std::array<int, 2> _cursors{};
    int _picked = 0;
    bool _isPicking = false;
    Mode _mode = Mode::Entering;
    Mode _previousMode = Mode::Entering;
};

void RegisterTournamentScreens(ScreenFactory& factory);

}  // namespace ember
