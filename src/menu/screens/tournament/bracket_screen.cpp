/*
 * Draws the tournament's bracket and moves the tournament on by one round for each screen built.
 * The constructor advances the round, and OnOpen shows the seats as they stood before it, then
 * scrolls their bars to the new result and draws the lines. While the tournament goes on, a
 * confirm closes the curtains and requests the party order screen. Once it is decided, input waits
 * until the bars stop and the winner's marker appears, and a confirm then hands a result to the
 * event script.
 */
#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "core/util/parse.h"
#include "data/progress/progress_record.h"
#include "engine/app/screen.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/screens/tournament/tournament_screens.h"
#include "minigame/tournament_bracket.h"
#include "script/event/event_script_engine.h"
#include "text/sources/message_table.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/menu_resource_cache.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

// The boxes are laid out from the top left of a 960 by 540 page. The left column spans x 150 to
// 370 and the right one 590 to 810; the rows start at y 54, 128, 202, 276, 350 and 424. The
// bracket's lines run in the gap from 370 to 590.
constexpr int kRowsPerColumn = 6;
constexpr int kFrameWidth = 220;
constexpr int kFrameHeight = 64;
constexpr int kFrameLeft = 150;
constexpr int kColumnStep = 440;
constexpr int kFrameTop = 54;
constexpr int kRowStep = 74;
/// The final's figure, which stands apart from the seats' markers.
constexpr int kWinnerMarker = 13;
constexpr int kMarkerQueue = 4000;
constexpr int kCurtainOrder = 9999;
constexpr float kCurtainStart = 720;
/// Half of a curtain's width, beyond the visible half of the screen, so that each curtain starts out of sight.
constexpr float kCurtainMargin = 240;
constexpr float kCurtainFrames = 30;
constexpr std::string_view kCurtainPicture = "tournament_curtain";
/// The prefab's picture between the two columns.
constexpr std::string_view kCupPicture = "tournament_cup";
/// The one button: decide.
constexpr int kDecidePicture = 4;
/// The lines between the columns: each round's joins stand this much further from the boxes, and the final's two
/// strokes end at the cup's foot.
constexpr float kLineStep = 14;
constexpr float kCupFootLeft = 434;
constexpr float kCupFootRight = 526;
constexpr float kThinLine = 2;
constexpr float kWinnerLine = 4;
constexpr int kLineOrder = 1;
// The final is taken to be the last match, and ComputeLines draws it differently from the others.
constexpr int kFinalMatch = TournamentBracket::kMatches - 1;

std::string SeatLabelName(int seat) {
    return fmt::format("msg_system_none_Seat{}", seat + 1);
}

std::string StageBarName(int seat) {
    return fmt::format("stage_{}", seat + 1);
}

std::string MarkerName(int marker) {
    return fmt::format("icon_none_Marker{}", marker);
}

// Unlike the curtains' distance, this factor is not capped: it exceeds 1 on displays wider than
// 16:9, and CurtainDistance limits it. A display of 1024 by 768 gives 0.75.
float VisibleWidthFactor() {
    const int width = engine::Screen::GetWidth();
    const int height = engine::Screen::GetHeight();
    if (width < 1) {
        return 1.0F;
    }
    return (height < 1 ? 1.0F : 540.0F / static_cast<float>(height)) * static_cast<float>(width) / 960.0F;
}

std::shared_ptr<UiSprite> MakeCurtain(UiGroup& root, std::string name, float x) {
    auto curtain = std::make_shared<UiSprite>(MenuPicturePath(kCurtainPicture), std::move(name));
    curtain->SetColorRgb(0, 0, 0);
    // The bracket's lines size this same picture as 960 wide, so half of it covers 480, half the
    // page.
    curtain->SetScale(0.5F, 1.0F);
    curtain->SetSortingOrder(kCurtainOrder);
    root.AddChild(curtain);
    curtain->SetPosition(x, 0);
    curtain->SetVisible(false);
    return curtain;
}

struct Point {
    float x = 0;
    float y = 0;
};

// A match that belongs to no round counts as round 0.
int RoundOf(int match) {
    for (int round = 0; round < TournamentBracket::kRounds; ++round) {
        if (std::ranges::find(TournamentBracket::RoundMatches(round), match) !=
            TournamentBracket::RoundMatches(round).end()) {
            return round;
        }
    }
    return 0;
}

/// 0 for the left column, 1 for the right: where the seats that can fill the slot stand.
int ColumnOf(int slot) {
    while (slot >= TournamentBracket::kWinnerSlot) {
        slot = TournamentBracket::MatchSides(slot - TournamentBracket::kWinnerSlot).first;
    }
    return slot < kRowsPerColumn ? 0 : 1;
}

// Declared early because SidePoint and JoinPoint call each other: a winner's slot starts at the
// join of its bout, which lies midway between that bout's own sides. The recursion ends at the
// seats.
Point SidePoint(int slot);

/// Where a bout's two lines meet, and its winner's line leaves for the next bout.
Point JoinPoint(int match) {
    const auto [first, second] = TournamentBracket::MatchSides(match);
    const float step = kLineStep * static_cast<float>(RoundOf(match) + 1);
    const float x = ColumnOf(first) == 0 ? static_cast<float>(kFrameLeft + kFrameWidth) + step
                                         : static_cast<float>(kFrameLeft + kColumnStep) - step;
    return {x, (SidePoint(first).y + SidePoint(second).y) / 2};
}

/// Where a side's line starts: the inner edge of its seat's box, or the join of the bout it won.
Point SidePoint(int slot) {
    if (slot >= TournamentBracket::kWinnerSlot) {
        return JoinPoint(slot - TournamentBracket::kWinnerSlot);
    }
    const int row = slot % kRowsPerColumn;
    const float x = slot < kRowsPerColumn ? static_cast<float>(kFrameLeft + kFrameWidth)
                                          : static_cast<float>(kFrameLeft + kColumnStep);
    return {x, static_cast<float>(kFrameTop + kRowStep * row + kFrameHeight / 2)};
}

// Tells whether the given seat came into a bout through this slot, either sitting there itself or
// as the recorded winner of the earlier match.
bool SideHolds(int slot, int seat) {
    if (slot < TournamentBracket::kWinnerSlot) {
        return slot == seat;
    }
    return TournamentBracket::GetMatchWinners()[static_cast<std::size_t>(slot - TournamentBracket::kWinnerSlot)] ==
           seat;
}

/// One stroke from `from` to `to`, across or down, as thick as its kind.
BracketScreen::BracketLine Stroke(Point from, Point to, BracketScreen::BracketLine::Kind kind, int match) {
    const float half = (kind == BracketScreen::BracketLine::Kind::Won ? kWinnerLine : kThinLine) / 2;
    return {std::min(from.x, to.x) - half,
            std::min(from.y, to.y) - half,
            std::max(from.x, to.x) + half,
            std::max(from.y, to.y) + half,
            kind,
            match};
}

}  // namespace

BracketScreen::BracketScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    // Each showing is one step of the tournament.
    TournamentBracket::AdvanceRound();
    _finish = Finish::Pending;
}

// Gives for each seat the last round it won, counted from 1, or 0 if it won none. Rounds are
// visited in order and later ones overwrite: a seat that wins rounds 0 and 1 ends at 2, while one
// that loses in round 1 stays at 1. A count of 0 or less gives all zeros, and one above kRounds is
// cut down.
std::array<int, BracketScreen::kSeats> BracketScreen::ComputeStages(int rounds) {
    std::array<int, kSeats> stages{};
    const auto& winners = TournamentBracket::GetMatchWinners();
    for (int round = 0; round < std::min(rounds, TournamentBracket::kRounds); ++round) {
        for (const int match : TournamentBracket::RoundMatches(round)) {
            if (match < 0 || match >= TournamentBracket::kMatches) {
                continue;
            }
            const int seat = winners[static_cast<std::size_t>(match)];
            // A match without a valid winner leaves the stages alone.
            if (seat >= 0 && seat < kSeats) {
                stages[static_cast<std::size_t>(seat)] = round + 1;
            }
        }
    }
    return stages;
}

// An ordinary match gives four strokes, two for each side: across to the join's x, then up or down
// to the join. The final gives two, straight across from each side to the cup.
std::vector<BracketScreen::BracketLine> BracketScreen::ComputeLines(int rounds) {
    using Kind = BracketLine::Kind;
    std::vector<BracketLine> lines;
    const auto& winners = TournamentBracket::GetMatchWinners();
    for (int match = 0; match < TournamentBracket::kMatches; ++match) {
        const int winner = winners[static_cast<std::size_t>(match)];
        // The round is tested as well as the winner, so a result recorded beyond the rounds asked
        // for still shows as open.
        const bool decided = RoundOf(match) < std::min(rounds, TournamentBracket::kRounds) && winner >= 0;
        const auto [first, second] = TournamentBracket::MatchSides(match);
        for (const int side : {first, second}) {
            const Kind kind = !decided ? Kind::Open : SideHolds(side, winner) ? Kind::Won : Kind::Lost;
            const Point from = SidePoint(side);
            if (match == kFinalMatch) {
                lines.push_back(
                    Stroke(from, {ColumnOf(side) == 0 ? kCupFootLeft : kCupFootRight, from.y}, kind, match));
                continue;
            }
            const Point join = JoinPoint(match);
            lines.push_back(Stroke(from, {join.x, from.y}, kind, match));
            lines.push_back(Stroke({join.x, from.y}, join, kind, match));
        }
    }
    return lines;
}

void BracketScreen::DrawLines(int rounds) {
    using Kind = BracketLine::Kind;
    for (const BracketLine& line : ComputeLines(rounds)) {
        // The curtain's picture serves as a plain fill, tinted by the line's kind and scaled down
        // from 960 by 540.
        auto stroke = std::make_shared<UiSprite>(MenuPicturePath(kCurtainPicture), "BracketLine");
        if (line.kind == Kind::Won) {
            stroke->SetColorRgb(0.91F, 0.66F, 0.22F);
        } else if (line.kind == Kind::Lost) {
            stroke->SetColorRgb(0.71F, 0.64F, 0.56F);
        } else {
            stroke->SetColorRgb(0.21F, 0.13F, 0.15F);
        }
        stroke->SetScale((line.right - line.left) / 960.0F, (line.bottom - line.top) / 540.0F);
        // The winners' gold lies over the ink where their lines meet.
        stroke->SetSortingOrder(line.kind == Kind::Won ? kLineOrder + 1 : kLineOrder);
        GetRoot()->AddChild(stroke);
        // Converts from the page, with its origin at the top left and y downwards, to widgets
        // centred on the middle with y upwards. A stroke over x 369 to 385 and y 85 to 87 has its
        // centre at (377, 86) and goes to (-103, 184).
        stroke->SetPosition((line.left + line.right) / 2 - 480.0F, 270.0F - (line.top + line.bottom) / 2);
        _lines.push_back(std::move(stroke));
    }
}

// Keep this in step with the pictures that the screen shows. The curtain's picture matters from
// the start, as the lines use it too.
void BracketScreen::DecodeScreenSoon() {
    // The bracket opens from the field, on an empty stack.
    MenuResourceCache::DecodeSoon(MenuManager::BackdropPath(MenuManager::kDefaultBackdrop));
    MenuResourceCache::DecodeSoon(MenuPicturePath(kCupPicture));
    UiScrollSprite::DecodeSoon();
    MenuResourceCache::DecodeSoon(MenuPicturePath(kCurtainPicture));
    MenuCommandPanel::DecodePictureSoon(kDecidePicture);
    WindowFrame::DecodeSoon(FrameStyle::Dusk);
}

// At 16:9 or wider this gives 480 + 240 = 720, the same as kCurtainStart; at a factor of 0.75 it
// gives 360 + 240 = 600, so narrower displays do not wait for a curtain to cross unseen space.
float BracketScreen::CurtainDistance(float widthFactor) {
    return 960.0F * 0.5F * std::min(widthFactor, 1.0F) + kCurtainMargin;
}

void BracketScreen::OnOpen() {
    const int round = TournamentBracket::GetRound();
    // Set before the markers are prepared below, because their visibility depends on it.
    if (round == TournamentBracket::kDecided) {
        _finish = Finish::Moving;
    }
    _curtainA = MakeCurtain(*GetRoot(), "CurtainA", -kCurtainStart);
    _curtainB = MakeCurtain(*GetRoot(), "CurtainB", kCurtainStart);
    _closing = false;
    // The bars are first put where the previous round left them, so that ScrollTo further down has
    // a distance to cover. For a seat that has won both rounds when round is 2, the bar stops at 1
    // and then scrolls to 2; a loser's bar stays still.
    _stages = ComputeStages(round - 1);
    const auto& seats = TournamentBracket::GetSeats();
    for (int seat = 0; seat < kSeats; ++seat) {
        if (const auto label = FindChild<UiLabel>(SeatLabelName(seat))) {
            label->SetColorByIndex(LabelColor::White);
            // This shifts the label from where the prefab put it, so running it twice on the same
            // label would move it twice.
            AddLocalX(label.get(), seat < kRowsPerColumn ? -5.0F : 10.0F);
        }
        SetEntrantLabel(seat, seats[static_cast<std::size_t>(seat)]);
    }
    for (int seat = 0; seat < kSeats; ++seat) {
        _stageBars[static_cast<std::size_t>(seat)] = FindChild<UiScrollSprite>(StageBarName(seat));
        if (const auto& bar = _stageBars[static_cast<std::size_t>(seat)]) {
            bar->SetStop(_stages[static_cast<std::size_t>(seat)]);
        }
    }
    for (int frame = 0; frame < kSeats; ++frame) {
        WindowFrame& box = _frames[static_cast<std::size_t>(frame)];
        box.SetStyle(FrameStyle::Dusk);
        box.SetSize(kFrameWidth, kFrameHeight);
        // Frame 7, for instance, is column 1, row 1, and lands at x 590, y 128.
        box.SetPosition(kFrameLeft + kColumnStep * (frame / kRowsPerColumn),
                        kFrameTop + kRowStep * (frame % kRowsPerColumn));
        box.SetVisible(true);
    }
    // All markers are hidden first, and then just the player's seat gets its marker back. In the
    // decided round that one stays hidden too, and OnUpdate shows the winner's marker in its
    // place.
    for (int marker = 1; marker <= kWinnerMarker; ++marker) {
        if (const auto icon = FindChild<UiIconWidget>(MarkerName(marker))) {
            icon->SetVisible(false);
        }
    }
    const auto showLead = [&](int marker, bool show) {
        if (const auto icon = FindChild<UiIconWidget>(MarkerName(marker))) {
            icon->SetGraphicForMember(0);
            icon->SetRenderQueue(kMarkerQueue);
            icon->SetVisible(show);
        }
    };
    for (int seat = 0; seat < kSeats; ++seat) {
        if (seats[static_cast<std::size_t>(seat)] == TournamentBracket::kPlayer) {
            showLead(seat + 1, _finish != Finish::Moving);
        }
    }
    // Prepares the graphic and the queue now, so that OnUpdate has only to make the marker
    // visible.
    showLead(kWinnerMarker, false);
    _stages = ComputeStages(round);
    for (int seat = 0; seat < kSeats; ++seat) {
        if (const auto& bar = _stageBars[static_cast<std::size_t>(seat)]) {
            bar->ScrollTo(_stages[static_cast<std::size_t>(seat)]);
        }
    }
    MarkStandings(round);
    DrawLines(round);
    SetCommandButtons(0, kDecidePicture, 0, false);
}

// Until the tournament is decided the champion is -1, which matches no seat. The champion is
// tested before the seats that are out, so yellow wins over grey.
void BracketScreen::MarkStandings(int round) {
    const std::array<bool, kSeats> out = TournamentBracket::SeatsOut(round);
    const int champion = round == TournamentBracket::kDecided
                             ? TournamentBracket::GetMatchWinners()[TournamentBracket::kMatches - 1]
                             : -1;
    for (int seat = 0; seat < kSeats; ++seat) {
        if (const auto label = FindChild<UiLabel>(SeatLabelName(seat))) {
            LabelColor colour = LabelColor::White;
            if (seat == champion) {
                colour = LabelColor::Yellow;
            } else if (out[static_cast<std::size_t>(seat)]) {
                colour = LabelColor::Grey;
            }
            label->SetColorByIndex(colour);
        }
    }
}

void BracketScreen::SetEntrantLabel(int seat, int entrant) {
    if (const auto label = FindChild<UiLabel>(SeatLabelName(seat))) {
        // The party's band is called after the hero.
        const std::string name = ReplaceAll(MessageTable::GetText(MessageCategory::Entrant, entrant + 1), "<name>",
                                            GameMain::Progress()._heroName);
        label->SetText(fmt::format(" {} ", name));
    }
}

// Only the decided bracket holds back input while bars scroll; in earlier rounds a confirm is
// taken at once. Missing bars count as still. When the last bar stops, the marker appears and a
// confirm is already accepted in the same update.
void BracketScreen::OnUpdate() {
    if (_finish == Finish::Moving) {
        const bool moving = std::ranges::any_of(_stageBars, [](const auto& bar) { return bar && bar->IsScrolling(); });
        if (moving) {
            return;
        }
        if (const auto winner = FindChild<UiIconWidget>(MarkerName(kWinnerMarker))) {
            winner->SetVisible(true);
            winner->SetMotionState(IconMotion::Cheer);
        }
        _finish = Finish::Shown;
    }
    if (InputManager::GetTouchedButtonName(0) == MenuCommandPanel::kConfirmButton ||
        InputManager::GetInputCode(false, InputManager::kGameSlot) == CommandCode::kConfirm) {
        Decide();
    }
}

void BracketScreen::Decide() {
    // A second confirm during the closing would request the screen again and put the curtain back
    // at its start.
    if (_closing) {
        return;
    }
    if (_finish != Finish::Pending) {
        // The script that waits on the bracket goes on to the tournament's end.
        GameMain::Events()._menuResult = PartyOrderScreen::kFight;
        Manager().Call5(true);
        return;
    }
    constexpr auto kPartyOrder = static_cast<ScreenId>(43);
    // The request has the grounds' and the stat boxes' pictures decode while the curtains close and the screen fades.
    RequestScreen(kPartyOrder, false);
    Manager().SetFlags(true, false);
    _closing = true;
    _curtainA->SetVisible(true);
    _curtainB->SetVisible(true);
    // The offset is negative, so CurtainB starts from the left although OnOpen placed it on the
    // right; CurtainA is set to the mirrored place in the next OnLateUpdate.
    _curtainOffset = -CurtainDistance(VisibleWidthFactor());
    _curtainB->SetPosition(_curtainOffset, 0);
}

void BracketScreen::OnLateUpdate() {
    // The frames are not children of the root, so this screen has to draw them itself in each late
    // update, and OnClose has to destroy them.
    for (WindowFrame& frame : _frames) {
        frame.Draw(false);
    }
    if (_closing && _curtainA && _curtainB) {
        // The offset is negative, so subtracting moves CurtainB to the right. At 16:9 the step is
        // (720 + 240) / 30 = 32 units for each update, and CurtainA takes the opposite x, which
        // keeps the pair symmetrical around the middle.
        const float x = _curtainB->GetLocalPosition().x - (_curtainOffset - kCurtainMargin) / kCurtainFrames;
        _curtainB->SetPosition(x, 0);
        _curtainA->SetPosition(-x, 0);
    }
}

void BracketScreen::OnClose() {
    for (WindowFrame& frame : _frames) {
        frame.Destroy();
    }
}

void RegisterTournamentScreens(ScreenFactory& factory) {
    factory.Register<BracketScreen>({static_cast<ScreenId>(42)});
    // Decide requests this screen by the same number, 43, so the two have to agree.
    factory.Register<PartyOrderScreen>({static_cast<ScreenId>(43)});
}

}  // namespace ember
