/*
 * Shows the player's accounts in the trading game, advances the turn after a short wait, and then
 * passes notices through the message label, one for each confirm. The state steers it all. Waiting
 * leads to Challenged when a rival has been drawn, and confirm then opens the challenge screen;
 * otherwise it leads through Uncollected to Collected. The after-match id starts at Uncollected,
 * so that visit gathers notices without advancing the turn. Refresh has to rebuild the rankings
 * before the notices are gathered, because they compare the new rank with the stored one.
 */
#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/screens/management/management_screens.h"
#include "minigame/management_game.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "storage/text_line_tables.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

using State = ManagementGameTurnScreen::TurnScreenState;

constexpr std::string_view kMessageFrame = "pic_help_frame";
constexpr std::string_view kMessage = "msg_system_none_Message";
constexpr std::string_view kKindTitle = "msg_system_none_Kind_center";
constexpr std::string_view kOwner = "msg_system_none_Owner_center";
constexpr std::string_view kKinds = "msg_system_none_Kinds";
constexpr std::string_view kOwnedCount = "msg_system_none_OwnedCount_right";
constexpr std::string_view kRank = "msg_system_none_Rank_right";
constexpr std::string_view kRankNumber = "msg_system_none_RankNumber_center";
constexpr std::string_view kListCount = "msg_system_none_OfferCount_right";
constexpr std::string_view kUnit = "msg_system_1367_OfferUnit";
constexpr std::string_view kPoints = "msg_system_none_Points_right";
constexpr std::array<std::string_view, 4> kCaptions{"msg_system_1361_StatusCaption1", "msg_system_1362_StatusCaption2",
                                                    "msg_system_1363_StatusCaption3", "msg_system_1370_StatusCaption4"};
constexpr std::array<std::string_view, 4> kValues{"msg_system_none_StatusValue1", "msg_system_none_StatusValue2",
                                                  "msg_system_none_StatusValue3", "msg_system_none_StatusValue4"};
constexpr float kMessageY = -141.8F;
constexpr float kMessageMargin = 40;
// The kinds line and the third goal notice share this placeholder, so each sets its own number
// just before its text is put up.
constexpr std::string_view kCountKey = "count";
constexpr std::string_view kFiller = " ";
/// Shown for the turn's income until the turn has run.
constexpr std::string_view kNoIncomeYet = "-";
constexpr std::string_view kNoticeSeparator = "  ";

constexpr int kTurnMusic = 82;
constexpr int kTurnSound = 124;
constexpr int kBackSound = 5;
constexpr int kCaption = 1045;
constexpr int kTurnMessage = 1046;
constexpr int kAfterMatchMessage = 1047;
constexpr int kKindsLine = 1315;

// The chances and the entries that raise the notices of the market.
constexpr int kStirringKindA = 6;
constexpr int kStirringKindB = 7;
constexpr int kShipEntry = 29;
constexpr int kCrowdEntry = 127;
constexpr int kShipFlag = 21;
constexpr int kCrowdFlag = 22;
constexpr int kGreatHouseA = 20;
constexpr int kGreatHouseB = 21;
constexpr std::int64_t kFirstGoalAssets = 100'000'000;

// A notice of kind 0 carries an index into this table, so the order must match the calls in
// ProcessTurnNotices: 0 for a stirring market, 1 for the ship, 2 for the crowd.
constexpr std::array<int, 3> kMarketNotices{1120, 1121, 1122};
// Indexed by notices of kind 1: 0 for reaching the top twenty, 1 for the top ten, 2 for first
// place.
constexpr std::array<int, 3> kRankNotices{1300, 1301, 1302};
constexpr int kOfferNotice = 1305;
// Indexed by notices of kind 3. Index 2 is the one whose text takes a count, and ShowNextNotice
// treats it apart.
constexpr std::array<int, 4> kGoalNotices{1320, 1321, 1323, 1324};

/// True one time in `n`.
bool Draw(int n) {
    return engine::Random::Shared().Range(0, n) == 0;
}

bool Holds(const std::vector<int>& list, int value) {
    return std::ranges::find(list, value) != list.end();
}

}  // namespace

ManagementGameTurnScreen::ManagementGameTurnScreen(ScreenId id) : TradeScreen(id) {
    _prefabName = kPrefab;
    _state = id == TradeScreenId::kTurnAfterMatch ? State::Uncollected : State::Waiting;
}

void ManagementGameTurnScreen::OnOpen() {
    ShowParchment();
    const ProgressRecord& progress = GameMain::Progress();
    if (const auto frame = FindChild<UiRectWidget>(kMessageFrame)) {
        if (const auto message = Label(kMessage)) {
            message->SetRectCentred(frame->GetLocalPosition().x, kMessageY, DrawnWidth(*frame) - kMessageMargin,
                                    message->GetHeight());
        }
    }
    // The values must have their places before Refresh runs, since LayFigureRows lines its rows up
    // with the first of them.
    for (std::size_t row = 0; row < kCaptions.size(); ++row) {
        PutLabelAfter(kCaptions[row], kValues[row]);
    }
    MenuData::AttachMarkerA(*GetRoot());
    SetText(kKindTitle, MenuData::GetKindName(progress._careerStats[2] + 1));
    const int kinds = static_cast<int>(MenuData::GetOwnedKinds().size());
    std::string count = std::to_string(kinds);
    // Outside English a single digit is padded to two characters, so 7 becomes "7 " while 12 stays
    // as it is.
    if (!IsEnglish() && kinds < 10) {
        count += kFiller;
    }
    MessageTable::SetPlaceholder(kCountKey, count);
    SetMessage(kKinds, MessageCategory::System, kKindsLine);
    SetNumber(kOwnedCount, static_cast<std::int64_t>(MenuData::GetOwnedIndices().size()));
    ShowTopFigures();
    SetText(kOwner, OwnerHouseName());
    SetMessage(kTitle, MessageCategory::System, kCaption);
    Refresh();
    if (GetScreenId() == TradeScreenId::kTurn) {
        AudioManager::PlayBgmByNumber(kTurnMusic);
    } else {
        AudioManager::PlaySe(AudioManager::MakeSoundName(1, kBackSound));
    }
    // In English the rank's figure goes into the other label, and this one holds the unit's word
    // instead. The rows are laid again below because Refresh laid them before this word was set.
    if (IsEnglish()) {
        SetMessage(kRank, MessageCategory::System, 951);
    }
    LayFigureRows();
}

void ManagementGameTurnScreen::LayFigureRows() const {
    // The figures under the accounts start where the accounts' own figures start, each with its unit after it.
    LayRowInColumn(kValues[0], {{kRank}, {kRankNumber, false}});
    LayRowInColumn(kValues[0], {{kListCount}, {kUnit, false}});
    LayRowInColumn(kValues[0], {{kOwnedCount}, {kKinds}});
}

// Rebuilds the assets and both rankings first, then writes the figures drawn from them. It runs on
// opening and again right after the turn has advanced, and it leaves the stored rank alone, so
// ProcessTurnNotices can still see the old one.
void ManagementGameTurnScreen::Refresh() {
    ManagementGame::UpdateTotalAssets();
    ManagementGame::BuildRankingList();
    ManagementGame::BuildKindRanking();
    const std::string rank = std::to_string(MenuData::IndexOf255());
    SetText(IsEnglish() ? kRankNumber : kRank, rank);
    SetText(kValues[0], MenuData::FormatNumber(ManagementGame::GetTotalAssets(), false));
    SetText(kValues[1], MenuData::FormatNumber(GameMain::Progress()._funds, false));
    SetNumber(kPoints, ManagementGame::GetScore());
    SetNumber(kListCount, static_cast<std::int64_t>(MenuData::GetIdsFromByteList(true).size()));
    SetAmount(kValues[2], MenuData::SumIdsRounded(true));
    // OnUpdate leaves Waiting before it calls Refresh, which is what makes the income replace the
    // dash and the command button's value change from 0 to 4.
    const bool turned = _state != State::Waiting;
    SetText(kValues[3],
            turned ? MenuData::FormatNumber(ManagementGame::GetLastIncome(), false) : std::string(kNoIncomeYet));
    SetCommandButtons(0, turned ? 4 : 0, 0, true);
    SetMessage(kMessage, MessageCategory::System,
               GetScreenId() == TradeScreenId::kTurn ? kTurnMessage : kAfterMatchMessage);
    // New texts may have new widths, so the rows are laid out only once all the figures are
    // written.
    LayFigureRows();
}

// While the state is Waiting, each update returns before the input test, so confirm does nothing
// until the turn has run. Afterwards the same test serves both Challenged and Collected.
void ManagementGameTurnScreen::OnUpdate() {
    if (_state == State::Uncollected) {
        ProcessTurnNotices();
        _state = State::Collected;
    } else if (_state == State::Waiting) {
        // The counter is tested before it grows, so kWaitFrames updates pass idly and the next one
        // runs the turn.
        if (_waitFrames++ < kWaitFrames) {
            return;
        }
        AudioManager::StopBgm();
        AudioManager::PlaySe(AudioManager::MakeSoundName(2, kTurnSound));
        _state = State::Challenged;
        ManagementGame::AdvanceTurn();
        Refresh();
        ManagementGame::DrawChallenge();
        // A rival of 0 or more means a challenge: the state stays Challenged and no notices are
        // gathered here. A negative number means that there is none, and the turn is settled at
        // once.
        if (ManagementGame::GetChallengerRival() >= 0) {
            return;
        }
        _state = State::Uncollected;
        ProcessTurnNotices();
        _state = State::Collected;
    }
    if (InputManager::GetTouchedButtonName(0) == MenuCommandPanel::kConfirmButton ||
        InputManager::BuildFallbackCodes(0, 0) == CommandCode::kConfirm) {
        OnDecide();
    }
}

// A negative index means that the tables don't have the variable, and then nothing is written.
void ManagementGameTurnScreen::SetGoal(int goal) const {
    const int index = GameMain::Events().Tables().IndexOf(ManagementGameScreen82::kGoalVariable);
    if (index >= 0) {
        GameMain::Progress()._progressValues[index] = goal;
    }
}

// Queues the turn's notices and moves the rank, the offers and the goal stage on as it goes. It
// must run once per turn, as a second run would draw the chances again; OnUpdate ensures this by
// setting Collected straight after it.
void ManagementGameTurnScreen::ProcessTurnNotices() {
    ProgressRecord& progress = GameMain::Progress();
    const auto chosen = [&](int kind) { return progress._marketEventA == kind || progress._marketEventB == kind; };
    // Each chosen kind gets its own draw, the second only if the first failed. With both chosen,
    // the chance is 1/4 + 3/4 × 1/4 = 7/16.
    bool stirring = chosen(kStirringKindA) && Draw(4);
    if (!stirring && chosen(kStirringKindB)) {
        stirring = Draw(4);
    }
    // Having won the entry gives one chance in four; owning it gives one in eight, drawn only if
    // the first way failed.
    bool ship = Holds(ManagementGame::GetWonEntries(), kShipEntry) && Draw(4);
    if (!ship && Holds(MenuData::GetOwnedIndices(), kShipEntry)) {
        ship = Draw(8);
    }
    const bool crowd = progress._ownedEntries[kCrowdEntry] && Draw(24);
    if (stirring) {
        AddNotice(0, 0);
    }
    // These two come once a play-through.
    if (!progress._rivalFlags[kShipFlag] && ship) {
        AddNotice(0, 1);
        progress._rivalFlags[kShipFlag] = true;
    }
    if (!progress._rivalFlags[kCrowdFlag] && crowd) {
        AddNotice(0, 2);
        progress._rivalFlags[kCrowdFlag] = true;
    }
    // The stored rank is from before this turn and the index is from the ranking just rebuilt, so
    // both must be read before StoreRank.
    const int previous = ManagementGame::GetPlayerRank();
    const int current = MenuData::IndexOf255();
    // The best threshold is tested first, so a climb past several gives one notice: from 25 to 8
    // announces the top ten and not the top twenty as well.
    if (previous >= 2 && current == 1) {
        AddNotice(1, 2);
    } else if (previous >= 11 && current <= 10) {
        AddNotice(1, 1);
    } else if (previous >= 21 && current <= 20) {
        AddNotice(1, 0);
    }
    ManagementGame::StoreRank();
    const std::vector<int> offers = ManagementGame::GetNewOffers();
    for (const int entry : offers) {
        AddNotice(2, entry);
    }
    MenuData::MergeIdLists(offers, true);
    // A reference, so the assignments below write to the progress record. The stages they set, 2
    // and 4, match none of the later tests, so a turn moves the goal by one step at most.
    int& stage = progress._careerStats[0];
    if (stage == 1 && ManagementGame::GetTotalAssets() >= kFirstGoalAssets) {
        SetGoal(2);
        stage = 2;
        AddNotice(3, 0);
    }
    if (stage == 3 && (progress._ownedEntries[kGreatHouseB] || progress._ownedEntries[kGreatHouseA])) {
        SetGoal(4);
        stage = 4;
        AddNotice(3, 1);
    }
    if (stage == 5) {
        // The candidates are merged first, so the test below sees earlier ids as well as new ones.
        // While any remain, the stage stays 5 and the notice returns next turn.
        MenuData::MergeIdLists(ManagementGame::GetListingCandidates(0), false);
        if (!MenuData::GetIdsFromByteList(false).empty()) {
            AddNotice(3, 2);
        } else {
            // The last goal: the script hears 6, and the ledger goes back to its fourth stage.
            SetGoal(6);
            stage = 4;
            AddNotice(3, 3);
        }
    }
}

// A challenge goes before everything else. Otherwise each confirm shows one notice, and the one
// after the last leaves the screen: with two notices queued, the third confirm leaves. Rank 20 or
// better goes to the ranking, rank 21 or worse to the hub.
void ManagementGameTurnScreen::OnDecide() {
    Manager().SetFlags(true, true);
    if (_state == State::Challenged) {
        PlaySe17();
        RequestScreen(TradeScreenId::kChallenge, false);
    } else if (!_notices.empty()) {
        PlaySe5();
        ShowNextNotice();
    } else {
        PlaySe17();
        RequestScreen(
            ManagementGame::GetPlayerRank() > 20 ? TradeScreenId::kHubAgain : TradeScreenId::kRankingAfterTurn, false);
    }
}

void ManagementGameTurnScreen::ShowNextNotice() {
    if (_notices.empty()) {
        return;
    }
    // Copied, because pop_front destroys the element. The notice is used up even if the label is
    // missing, so the queue still runs empty and the player can leave.
    const TurnNotice notice = _notices.front();
    _notices.pop_front();
    const auto label = Label(kMessage);
    if (!label) {
        return;
    }
    const auto in = [&](const auto& texts) { return notice.value >= 0 && notice.value < std::ssize(texts); };
    switch (notice.kind) {
        case 0:
            if (in(kMarketNotices)) {
                label->SetMessage(MessageCategory::System, kMarketNotices.at(static_cast<std::size_t>(notice.value)));
            }
            break;
        case 1:
            if (in(kRankNotices)) {
                label->SetMessage(MessageCategory::System, kRankNotices.at(static_cast<std::size_t>(notice.value)));
            }
            break;
        case 2:
            // For offers the value is an entry's number and not an index into a table, so it picks
            // the name that follows the fixed text.
            label->SetText(MessageTable::GetText(MessageCategory::System, kOfferNotice) +
                           std::string(kNoticeSeparator) + MenuData::GetCategory16Text(notice.value));
            break;
        case 3:
            if (in(kGoalNotices)) {
                if (notice.value == 2) {
                    // The ids are counted when the notice is shown, and the placeholder must be
                    // set before the text is fetched.
                    MessageTable::SetPlaceholder(kCountKey, std::to_string(MenuData::GetIdsFromByteList(false).size()));
                    label->SetText(MessageTable::GetText(MessageCategory::System, kGoalNotices[2]));
                } else {
                    label->SetMessage(MessageCategory::System, kGoalNotices.at(static_cast<std::size_t>(notice.value)));
                }
            }
            break;
        default:
            break;
    }
}

std::string ManagementGameTurnScreen::GetMessageText() const {
    const auto label = Label(kMessage);
    return label ? label->GetText() : std::string();
}

}  // namespace ember
