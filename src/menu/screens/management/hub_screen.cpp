/*
 * Runs the trading minigame's hub menu as a small state machine: an opening line, a top menu, two
 * submenus, a quit choice and a passing message that returns to the mode it interrupted. OnOpen
 * fills in the status figures, then Refresh redraws the options for the current _mode. OnUpdate
 * hands input to OnDecide, OnCancel and OnCloseMenu, which change _mode and call Refresh, request
 * another screen or end through the menu manager. The mode's numeric value selects its cursor, its
 * column count and its touch group, so the tables indexed by it must follow the order of the enum.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/management/ledger_screens.h"
#include "menu/screens/management/management_screens.h"
#include "menu/screens/management/match_screens.h"
#include "minigame/management_game.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "storage/text_line_tables.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

using Mode = ManagementGameScreen82::Mode;

constexpr std::string_view kHelpFrame = "pic_help_frame";
constexpr std::string_view kHelp = "msg_system_none_Help";
constexpr float kHelpY = -141.8F;
constexpr float kHelpMargin = 40;
constexpr std::string_view kCaption = "msg_system_none_Caption_center";
constexpr std::string_view kHeader = "msg_system_1360_Header";
constexpr std::string_view kKind = "msg_system_none_Kind_center";
constexpr std::string_view kKinds = "msg_system_none_Kinds";
constexpr std::string_view kOwnedCount = "msg_system_none_OwnedCount_right";
constexpr std::string_view kOwnedUnit = "msg_system_1369_OwnedUnit_center";
constexpr std::string_view kOwner = "msg_system_none_Owner_center";
constexpr std::string_view kRank = "msg_system_none_Rank_right";
constexpr std::string_view kRankSecond = "msg_system_951_RankUnit";
constexpr std::string_view kOfferCount = "msg_system_none_OfferCount_right";
constexpr std::string_view kOfferUnit = "msg_system_1367_OfferUnit";
constexpr std::array<std::string_view, 4> kStatusCaptions{
    "msg_system_1361_StatusCaption1", "msg_system_1362_StatusCaption2", "msg_system_1363_StatusCaption3",
    "msg_system_1364_StatusCaption4"};
constexpr std::array<std::string_view, 4> kStatusValues{"msg_system_none_StatusValue1", "msg_system_none_StatusValue2",
                                                        "msg_system_none_StatusValue3", "msg_system_none_StatusValue4"};
/// A count below ten keeps its place in the line with a space before it.
constexpr std::string_view kFiller = " ";
constexpr std::string_view kCountKey = "count";

constexpr int kHeaderMessage = 955;
constexpr std::array<int, 3> kTopCaptions{960, 961, 962};
// Captions, help lines and pages of the ledger share one index across kLedgerCaptions, kLedgerHelp
// and kLedgerPages. Index 2, for example, has caption 968 and help 1068 and opens kRanking. A
// change of order in one table needs the same change in the others, and in the option numbers that
// OnDecide and UpdateHelp test directly.
constexpr std::array<int, 6> kLedgerCaptions{965, 966, 968, 967, 970, 969};
constexpr std::array<int, 3> kOtherCaptions{1025, 1026, 1027};
constexpr std::array<int, 3> kTopHelp{1060, 1061, 1062};
constexpr std::array<int, 6> kLedgerHelp{1065, 1066, 1068, 1067, 1070, 1069};
constexpr std::array<int, 3> kOtherHelp{1075, 1076, 1077};
constexpr int kQuitHelp = 1041;
constexpr int kNowhereToGo = 1313;
constexpr int kKindsLine = 1315;
constexpr int kOpeningFrames = 30;
constexpr int kMessageFrames = 30;

/// The ledger's six pages, in the order of their options.
constexpr std::array<ScreenId, 6> kLedgerPages{TradeScreenId::kOwned, TradeScreenId::kGroups,   TradeScreenId::kRanking,
                                               TradeScreenId::kMoves, TradeScreenId::kPartners, TradeScreenId::kKinds};
// One entry fewer than kOtherCaptions. Option 2 leads to the quit choice, so OnDecide has to catch
// it before it reads this table, where at(2) would throw.
constexpr std::array<ScreenId, 2> kOtherPages{TradeScreenId::kOfferLists, TradeScreenId::kCompanion};
/// The option grid's columns in each mode.
constexpr std::array<int, 5> kColumnsByMode{1, 1, 2, 1, 1};

// Options count from zero in the code and from one in the layout: option 0 is the widget
// msg_system_none_Option1. LedgerName and QuitName follow the same rule.
std::string OptionName(int option) {
    return fmt::format("msg_system_none_Option{}", option + 1);
}
std::string LedgerName(int option) {
    return fmt::format("msg_system_none_Ledger{}", option + 1);
}
std::string QuitName(int option) {
    return fmt::format("msg_system_none_Quit{}", option + 1);
}

// Builds the widget names of one touch group by calling the given naming function for 0 up to
// count - 1. Names(2, QuitName) gives the names ending in Quit1 and Quit2.
std::vector<std::string> Names(int count, std::string (*name)(int)) {
    std::vector<std::string> names;
    for (int option = 0; option < count; ++option) {
        names.push_back(name(option));
    }
    return names;
}

}  // namespace

ManagementGameScreen82::ManagementGameScreen82(ScreenId id) : TradeScreen(id) {
    _prefabName = kPrefab;
    // The position in this list is the group number that Refresh passes to SelectClickGroup. Group
    // 0 is empty and leaves nothing to touch during the opening. The top menu and the Other
    // submenu share group 1, as both have three options.
    _touchNameSets = {{}, Names(3, OptionName), Names(6, LedgerName), Names(2, QuitName)};
    // Coming back through kHubAgain skips the opening line and starts with the top menu ready for
    // input.
    _mode = id == TradeScreenId::kHubAgain ? Mode::Top : Mode::Opening;
    ManagementGame::UpdateTotalAssets();
    // What follows belongs to a fresh entry through kHub. A return through kHubAgain must not
    // reach it, or the saved field music would be replaced by whatever is playing at that moment.
    if (id != TradeScreenId::kHub) {
        return;
    }
    // The field's music, to come back to after every match.
    AudioManager::SaveCurrentBgm();
    ProgressRecord& progress = GameMain::Progress();
    const int index = GameMain::Events().Tables().IndexOf(kStageVariable);
    // When the event tables don't know the stage variable, the stored stage stands in for it. The
    // comparison below then finds no difference and no stage step runs.
    const int stage = index >= 0 ? progress._progressValues[index] : progress._careerStats[0];
    if (stage != progress._careerStats[0]) {
        // The new stage is stored along with its one-time step, so entering the hub again at the
        // same stage doesn't repeat the merge. Stages other than 5, 3 and 1 are just recorded.
        progress._careerStats[0] = stage;
        if (stage == 5) {
            ManagementGame::MergeOffersAndListings();
        } else if (stage == 3) {
            ManagementGame::MergeNewOffers();
        } else if (stage == 1) {
            ManagementGame::GetState();
        }
    }
    ManagementGame::BuildRankingList();
    ManagementGame::StoreRank();
    ManagementGame::BuildKindRanking();
}

void ManagementGameScreen82::OnOpen() {
    ShowParchment();
    const ProgressRecord& progress = GameMain::Progress();
    if (const auto frame = FindChild<UiRectWidget>(kHelpFrame)) {
        if (const auto help = Label(kHelp)) {
            // Across the whole strip, at the height of one line.
            help->SetRectCentred(frame->GetLocalPosition().x, kHelpY, DrawnWidth(*frame) - kHelpMargin,
                                 help->GetHeight());
        }
    }
    // The value labels are placed behind their captions before any figure is written. The first of
    // them, kStatusValues[0], later serves as the left edge for three more rows.
    for (std::size_t row = 0; row < kStatusCaptions.size(); ++row) {
        PutLabelAfter(kStatusCaptions[row], kStatusValues[row]);
    }
    SetAlign(kHeader, TextAlign::Centre);
    MenuData::AttachMarkerA(*GetRoot());

    // The stored kind counts from zero while GetKindName counts from one, hence the step up: a
    // stored 0 asks for kind 1.
    SetText(kKind, MenuData::GetKindName(progress._careerStats[2] + 1));
    const int kinds = static_cast<int>(MenuData::GetOwnedKinds().size());
    std::string count = std::to_string(kinds);
    // Outside English, 7 becomes a space and 7, while 12 stays as it is. English text gets the
    // bare number.
    if (!IsEnglish() && kinds < 10) {
        count = std::string(kFiller) + count;
    }
    // The placeholder has to be filled before the message that uses it is set. UpdateHelp writes
    // another number under the same key, so the value can't be relied on to last beyond the next
    // line.
    MessageTable::SetPlaceholder(kCountKey, count);
    SetMessage(kKinds, MessageCategory::System, kKindsLine);
    SetNumber(kOwnedCount, static_cast<std::int64_t>(MenuData::GetOwnedIndices().size()));
    ShowTopFigures();
    SetText(kOwner, OwnerHouseName());
    SetNumber(kRank, ManagementGame::GetPlayerRank());
    SetAmount(kStatusValues[0], ManagementGame::GetTotalAssets());
    SetAmount(kStatusValues[1], progress._funds);
    // This count and the sum after it pass the same argument, true, so both figures describe the
    // same list of offers.
    SetNumber(kOfferCount, static_cast<std::int64_t>(MenuData::GetIdsFromByteList(true).size()));
    SetAmount(kStatusValues[2], MenuData::SumIdsRounded(true));
    SetMessage(kCaption, MessageCategory::System, kHeaderMessage);
    SetAmount(kStatusValues[3], MenuData::SumOwnedValues());
    // The swap comes before the rows are laid out below, which then place the rank and its unit as
    // they finally stand.
    if (IsEnglish()) {
        SwapRankAndUnit(kRank, kRankSecond);
    }
    // The figures under the standing start where the standing's own figures start, each with its unit after it.
    LayRowInColumn(kStatusValues[0], {{kRank}, {kRankSecond, false}});
    LayRowInColumn(kStatusValues[0], {{kOfferCount}, {kOfferUnit, false}});
    LayRowInColumn(kStatusValues[0], {{kOwnedCount}, {kOwnedUnit, false}, {kKinds}});
    AudioManager::PlayBgm(progress._savedMusic);
    Refresh();
    // When the menu opens straight at the top, the slot is switched off and stops following its
    // target for one frame. OnUpdate brings both back when _cursorHideFrames reaches zero, at its
    // first call.
    if (_mode == Mode::Top) {
        SlotPanel().RefreshSlot(false, 0);
        SlotPanel().SetFollowTargets(false);
        _cursorHideFrames = 1;
    }
}

void ManagementGameScreen82::SetHelp(int message) const {
    SetMessage(kHelp, MessageCategory::System, message);
}

// Writes captions into the current touch group by position and stops at the shorter of the two
// lists. The right group must therefore be selected first, as Refresh does.
void ManagementGameScreen82::ShowOptions(std::span<const int> captions) const {
    for (std::size_t option = 0; option < captions.size() && option < _touchNames.size(); ++option) {
        SetMessage(_touchNames[option], MessageCategory::System, captions[option]);
    }
}

// Redraws the options for the current mode from scratch. It hides the widgets of every group
// first, because the groups share the page and the previous mode's options would otherwise stay
// visible. Call it after each change of _mode that changes the options.
void ManagementGameScreen82::Refresh() {
    for (const auto& set : _touchNameSets) {
        for (const std::string& name : set) {
            Show(name, false);
        }
    }
    static constexpr std::array<int, 5> kGroupByMode{1, 1, 2, 1, 3};
    // A passing message keeps the options of the mode beneath it, so the saved mode gives the
    // index. The tables have five entries and none for Message itself, whose index at() would
    // reject.
    const auto mode = static_cast<std::size_t>(_mode == Mode::Message ? _savedMode : _mode);
    SelectClickGroup(kGroupByMode.at(mode));
    for (const std::string& name : _touchNames) {
        Show(name, true);
    }
    const int cursor = _cursors.at(mode);
    if (!_touchNames.empty() && cursor < static_cast<int>(_touchNames.size())) {
        SetItemByName(_touchNames[static_cast<std::size_t>(cursor)], true, true);
    }
    switch (_mode) {
        case Mode::Opening: {
            ShowOptions(kTopCaptions);
            // The captions are written while group 1 is still selected, then the empty group 0
            // takes over. The options can be seen during the opening but not touched. In the
            // opposite order ShowOptions would find no names and write nothing.
            SelectClickGroup(0);
            _timer = kOpeningFrames;
            const int stage = GameMain::Progress()._careerStats[0];
            SetHelp(stage == 3 ? 1056 : stage == 1 ? 1055 : 1057);
            SetCommandButtons(0, 0, 0, true);
            break;
        }
        case Mode::Top:
            UpdateHelp();
            ShowOptions(kTopCaptions);
            SetCommandButtons(0, 4, 3, true);
            break;
        case Mode::Ledger:
            UpdateHelp();
            ShowOptions(kLedgerCaptions);
            SetCommandButtons(1, 4, 3, true);
            break;
        case Mode::Other:
            UpdateHelp();
            ShowOptions(kOtherCaptions);
            SetCommandButtons(1, 4, 3, true);
            break;
        case Mode::Quit:
            SetMessage(QuitName(0), MessageCategory::System, 1252);
            SetMessage(QuitName(1), MessageCategory::System, 1253);
            SetHelp(kQuitHelp);
            SetCommandButtons(0, 0, 0, true);
            break;
        case Mode::Message:
            break;
    }
}

// Sets the help line for the option under the cursor. In the Opening, Quit and Message modes it
// leaves the line alone, since Refresh or ShowMessage has already put the right text there.
void ManagementGameScreen82::UpdateHelp() {
    const int cursor = _cursors.at(static_cast<std::size_t>(_mode == Mode::Message ? _savedMode : _mode));
    const auto at = static_cast<std::size_t>(cursor);
    switch (_mode) {
        case Mode::Top:
            SetHelp(kTopHelp.at(at));
            break;
        case Mode::Ledger:
            // Option 4's help line contains a number, so the placeholder is refreshed just before
            // the message is set. It counts the same list that OnDecide checks before opening that
            // page.
            if (cursor == 4) {
                MessageTable::SetPlaceholder(kCountKey, std::to_string(MenuData::GetListFor19(true).size()));
            }
            SetHelp(kLedgerHelp.at(at));
            break;
        case Mode::Other:
            SetHelp(kOtherHelp.at(at));
            break;
        default:
            break;
    }
}

// Shows a text in the help line and suspends input until the timer runs out. It must not be called
// while a message is already up: _savedMode would become Message, and there would be no mode left
// to return to. OnUpdate keeps to this by returning before input is read.
void ManagementGameScreen82::ShowMessage(std::string text) {
    SetText(kHelp, std::move(text));
    _timer = kMessageFrames;
    _savedMode = _mode;
    _mode = Mode::Message;
}

void ManagementGameScreen82::RequestPage(ScreenId id) {
    PlaySe17();
    RequestScreen(id, false);
}

void ManagementGameScreen82::OnDecide() {
    const int option = Cursor();
    switch (_mode) {
        case Mode::Top:
            if (option == 0) {
                PlaySe17();
                _mode = Mode::Ledger;
                Refresh();
            } else if (option == 1) {
                if (!MenuData::GetEntriesForTab(ManagementGame::ScenarioIndex).empty()) {
                    RequestPage(TradeScreenId::kDestinations);
                } else {
                    PlaySe2();
                    ShowMessage(MessageTable::GetText(MessageCategory::System, kNowhereToGo));
                }
            } else {
                PlaySe17();
                _mode = Mode::Other;
                Refresh();
            }
            break;
        case Mode::Ledger: {
            // Pages that would have nothing to list are refused with a sound and no text. Options
            // 2 and 5, the ranking and the kinds, have no such test and open in any case.
            const bool refused = (option == 0 && MenuData::GetOwnedIndices().empty()) ||
                                 (option == 1 && MenuData::GetFlaggedGroups().empty()) ||
                                 (option == 3 && MenuData::GetFlaggedEntriesC().empty()) ||
                                 (option == 4 && MenuData::GetListFor19(true).empty());
            if (refused) {
                PlaySe2();
            } else {
                RequestPage(kLedgerPages.at(static_cast<std::size_t>(option)));
            }
            break;
        }
        case Mode::Other:
            if (option == 2) {
                PlaySe17();
                _mode = Mode::Quit;
                // The quit choice starts on option 1, which goes back, so a repeated press of
                // confirm doesn't leave the game.
                _cursors.at(static_cast<std::size_t>(Mode::Quit)) = 1;
                // Refused only when both lists of offers are empty. With one of them filled the
                // page opens, and its constructor picks the list to show.
                Refresh();
            } else if (option == 0 && MenuData::GetIdsFromByteList(true).empty() &&
                       MenuData::GetIdsFromByteList(false).empty()) {
                PlaySe2();
            } else {
                RequestPage(kOtherPages.at(static_cast<std::size_t>(option)));
            }
            break;
        case Mode::Quit:
            PlaySe3();
            if (option == 0) {
                ProgressRecord& progress = GameMain::Progress();
                const int goal = GameMain::Events().Tables().IndexOf(kGoalVariable);
                // The goal is written just when the event tables know the variable, as a negative
                // index must not reach the array. Leaving by cancel or close makes the same Call5
                // without writing a goal.
                if (goal >= 0) {
                    progress._progressValues[goal] = kQuitGoal;
                }
                Manager().Call5(true);
            } else {
                _mode = Mode::Other;
                Refresh();
            }
            break;
        default:
            break;
    }
}

void ManagementGameScreen82::OnCancel() {
    switch (_mode) {
        case Mode::Top:
            PlaySe3();
            Manager().Call5(true);
            break;
        case Mode::Ledger:
        case Mode::Other:
            PlaySe3();
            // The submenu's cursor is reset while _mode still names the submenu, because Cursor()
            // works on the current mode's cursor. After the next line it would be the top menu's
            // cursor that is lost.
            Cursor() = 0;
            _mode = Mode::Top;
            Refresh();
            break;
        case Mode::Quit:
            PlaySe3();
            // The Other cursor isn't touched, so the player lands on option 2 again, the one that
            // opened the quit choice.
            _mode = Mode::Other;
            Refresh();
            break;
        default:
            break;
    }
}

// Closes the menu directly from the two submenus. In the top menu cancel does this, and the quit
// choice ignores the key, so it has to be answered or cancelled.
void ManagementGameScreen82::OnCloseMenu() {
    if (_mode == Mode::Ledger || _mode == Mode::Other) {
        PlaySe3();
        Manager().Call5(true);
    }
}

// Takes one step per frame, in a fixed order: the opening first, then the slot's countdown, then a
// passing message, and input last. The early returns are what keep keys and touches from acting
// while a timed text is up.
void ManagementGameScreen82::OnUpdate() {
    if (_mode == Mode::Opening) {
        // The timer is lowered before the test, so a start value of 30 ends on the 31st update:
        // the 30th brings it to 0 and the next to -1.
        if (--_timer < 0) {
            _mode = Mode::Top;
            _timer = 0;
            Refresh();
        }
        return;
    }
    if (_cursorHideFrames > 0 && --_cursorHideFrames == 0) {
        SlotPanel().RefreshSlot(true, 0);
        SlotPanel().SetFollowTargets(true);
    }
    if (_mode == Mode::Message) {
        if (--_timer < 0) {
            // The options were never hidden during the message, so restoring the mode and its help
            // line is enough and no Refresh is needed.
            _mode = _savedMode;
            _timer = 0;
            UpdateHelp();
        }
        return;
    }
    HandleListCommands({
        .confirm = [this] { OnDecide(); },
        .back = [this] { OnCancel(); },
        .close = [this] { OnCloseMenu(); },
        .other =
            [this](int code) {
                const auto mode = static_cast<std::size_t>(_mode);
                if (MoveGridCursor(Cursor(), code, kColumnsByMode.at(mode), static_cast<int>(_touchNames.size()))) {
                    SetItemByName(_touchNames[static_cast<std::size_t>(Cursor())], true, true);
                    PlaySe17();
                    UpdateHelp();
                }
            },
        .touch =
            [this](std::string_view name) {
                // True decides on the option straight away. Otherwise the touch gets only the
                // sound and the help line of the current option.
                if (SelectByName(Cursor(), _touchNames, name)) {
                    OnDecide();
                } else {
                    PlaySe17();
                    UpdateHelp();
                }
            },
    });
}

// Screens that serve two ids get the id in their constructor and can behave differently by it, as
// the hub does with kHub and kHubAgain.
void RegisterManagementScreens(ScreenFactory& factory) {
    factory.Register<ManagementGameScreen82>({TradeScreenId::kHub, TradeScreenId::kHubAgain});
    factory.Register<ManagementGameTurnScreen>({TradeScreenId::kTurn, TradeScreenId::kTurnAfterMatch});
    factory.Register<ManagementGameScreen89>({TradeScreenId::kRanking, TradeScreenId::kRankingAfterTurn});
    factory.Register<ManagementGameScreen92>({TradeScreenId::kDestinations});
    factory.Register<ManagementGameScreen93>({TradeScreenId::kConfirmMove});
    factory.Register<ManagementGameScreen98>({TradeScreenId::kChallenge});
    RegisterMatchScreens(factory);
    RegisterLedgerScreens(factory);
}

}  // namespace ember
