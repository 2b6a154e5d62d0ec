#include "playtest/probes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "battle/control/game_preset.h"
#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "core/game_registry.h"
#include "core/option_data.h"
#include "core/util/parse.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/action_rows.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "menu/command/status_pages_controller.h"
#include "menu/menu_manager.h"
#include "menu/screens/library/library_screens.h"
#include "menu/screens/management/match_screens.h"
#include "minigame/management_game.h"
#include "minigame/match/match_controller.h"
#include "playtest/battle_probes.h"
#include "playtest/script.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "script/event/picture_slots.h"
#include "storage/text_line_tables.h"
#include "text/panels/text_overlay.h"
#include "text/windows/message_window.h"
#include "text/windows/window_pool.h"

namespace playtest {
namespace {

using ember::GameMain;

std::string ReadState() {
    return std::to_string(static_cast<int>(GameMain::State()));
}

/// The id of the menu screen that takes input; 113 while none does, also during a change of screen.
std::string ReadScreen() {
    const ember::MenuScreen* screen =
        ember::MenuManager::Exists() ? ember::MenuManager::GetInstance().GetIdleScreen() : nullptr;
    return std::to_string(static_cast<int>(screen ? screen->GetScreenId() : ember::ScreenId::None));
}

/// The leader's tile.
std::string ReadX() {
    return std::to_string(GameMain::GetFieldObjectX(0));
}

std::string ReadY() {
    return std::to_string(GameMain::GetFieldObjectY(0));
}

/// The text of the open message windows, of the text layers over the screen, of the shown lists and of the library
/// page on screen, joined by spaces.
std::string ReadMessage() {
    // A message window's whole lines, rather than the part of them that its layer shows so far.
    std::string message = GameMain::Events().VisibleText();
    for (int layer = 0; layer < GameMain::kTextLayerCount; ++layer) {
        if (!GameMain::Events().Window(layer).IsIdle()) {
            continue;
        }
        for (const ember::TextOverlay::Text& text : GameMain::TextLayer(layer).GetTexts()) {
            message += message.empty() ? "" : " ";
            message += text.text;
        }
    }
    for (int list = 0; list < ember::WindowPool::kCount; ++list) {
        const std::string text = ember::WindowPool::GetShownText(list);
        if (!text.empty()) {
            message += message.empty() ? "" : " ";
            message += text;
        }
    }
    const ember::MenuScreen* screen =
        ember::MenuManager::Exists() ? ember::MenuManager::GetInstance().GetIdleScreen() : nullptr;
    if (const auto* viewer = dynamic_cast<const ember::HelpViewerScreen*>(screen)) {
        message += message.empty() ? "" : " ";
        message += viewer->GetBodyText();
    }
    return message;
}

/// Where the open message windows stand, as x,y of each, joined by spaces: a window that jumps between a line and
/// the choice after it shows as a change.
std::string ReadWindows() {
    std::string places;
    for (int index = 0; index < ember::EventScriptEngine::kWindowCount; ++index) {
        const ember::MessageWindow& window = GameMain::Events().Window(index);
        if (!window.IsIdle()) {
            places += fmt::format("{}{},{}", places.empty() ? "" : " ", window.windowX, window.windowY);
        }
    }
    return places;
}

/// The pictures that scripts lay over the screen, as slot:strength in percent for each slot that holds one:
/// "0:100,1:0".
std::string ReadPictures() {
    std::string pictures;
    for (int slot = 0; slot < ember::PictureSlots::kSlotCount; ++slot) {
        if (ember::PictureSlots::IsLoaded(slot)) {
            const int percent = static_cast<int>(std::lround(ember::PictureSlots::GetAlpha(slot) * 100));
            pictures += fmt::format("{}{}:{}", pictures.empty() ? "" : ",", slot, percent);
        }
    }
    return pictures;
}

std::string ReadMusic() {
    return GameMain::Progress()._currentMusic;
}

std::string ReadPoints() {
    return std::to_string(GameMain::GetScore());
}

std::string ReadMoney() {
    return std::to_string(GameMain::GetMoney());
}

std::string ReadPlayTime() {
    return std::to_string(GameMain::Progress()._playSeconds);
}

/// The bag's slots in order as item:count, "3:2,0:1"; also the free slots that lie between used ones, so that a
/// gap or a broken count shows.
std::string ReadBag() {
    const ember::ProgressRecord& progress = GameMain::Progress();
    int last = -1;
    for (int slot = 0; slot < ember::ProgressRecord::kBagSize; ++slot) {
        if (progress._bagCounts[slot] != 0) {
            last = slot;
        }
    }
    std::string bag;
    for (int slot = 0; slot <= last; ++slot) {
        bag += fmt::format("{}{}:{}", slot > 0 ? "," : "", progress._bagItems[slot], progress._bagCounts[slot]);
    }
    return bag;
}

/// 1 while the used slots of the bag stand packed at the front, each an item held 1 to its limit and none twice.
std::string ReadBagValid() {
    return GameMain::Progress().FindBagFault().empty() ? "1" : "0";
}

/// 1 while every member's skill lists hold their skills first and no skill twice.
std::string ReadSlotsValid() {
    const ember::ProgressRecord& progress = GameMain::Progress();
    for (int member = 0; member < progress._memberCount; ++member) {
        const int character = progress._members[member];
        if (!ember::IsCharacter(character)) {
            continue;
        }
        const ember::CharacterRecord& record = GameMain::Character(character);
        if (!ember::CharacterRecord::FindSkillListFault(record.ListA).empty() ||
            !ember::CharacterRecord::FindSkillListFault(record.ListB).empty()) {
            return "0";
        }
    }
    return "1";
}

/// The hero's name as the name screen keeps it.
std::string ReadHero() {
    return GameMain::Progress()._heroName;
}

/// 1 while the party keeps its rules: its members stand once each in the formation, and nobody else.
std::string ReadPartyValid() {
    const ember::ProgressRecord& progress = GameMain::Progress();
    // Before a journey starts, and after one ends at the title, nobody is in the party: there is nothing to break.
    if (progress._memberCount == 0) {
        return "1";
    }
    return progress.FindPartyFault().empty() ? "1" : "0";
}

/// How many items the bag, the storage and everybody's equipment hold together.
std::string ReadHoldings() {
    const ember::ProgressRecord& progress = GameMain::Progress();
    int total = 0;
    for (int slot = 0; slot < ember::ProgressRecord::kBagSize; ++slot) {
        total += progress._bagCounts[slot];
    }
    for (int item = 0; item < ember::kItemIdCount; ++item) {
        total += progress._storage[item];
    }
    for (int character = 0; character < ember::kCharacterCount; ++character) {
        for (int slot = 0; slot < ember::CharacterRecord::kSlotCount; ++slot) {
            total += GameMain::Character(character).Equip(slot) >= 0 ? 1 : 0;
        }
    }
    return std::to_string(total);
}

/// The graphic that the leader is drawn with on the field; -1 while there is no field.
std::string ReadLeader() {
    if (!ember::GameRegistry::Get().field || GameMain::Field().GetFieldObjectCount() == 0) {
        return "-1";
    }
    return std::to_string(GameMain::Field().GetLeader()._graphic);
}

/// The members' numbers in joining order: "0,8,9".
std::string ReadParty() {
    const ember::ProgressRecord& progress = GameMain::Progress();
    std::string party;
    for (int slot = 0; slot < progress._memberCount; ++slot) {
        party += fmt::format("{}{}", slot == 0 ? "" : ",", progress._members[slot]);
    }
    return party;
}

/// The music and effect volumes of the options, in percent: "100,100".
std::string ReadVolume() {
    const ember::OptionData& options = GameMain::Options();
    return fmt::format("{},{}", options.bgmVolume, options.seVolume);
}

/// The options' set of button pictures and whether the menus show the controller's hints, as `0,0`.
std::string ReadButtons() {
    const ember::OptionData& options = GameMain::Options();
    return fmt::format("{},{}", options.GetFlagA(), options.GetFlag());
}

/// The keys of confirm and cancel, as places in the assignable keys.
std::string ReadKeys() {
    const ember::OptionData& options = GameMain::Options();
    return fmt::format("{},{}", options.keysB[4], options.keysB[5]);
}

/// The place in the party of the member whose command list a battle shows for the player's choice; -1 while none is
/// shown, also while a member steps forward or the round plays.
std::string ReadMember() {
    if (GameMain::State() != ember::MainState::Battle ||
        !GameMain::Preset().IsInState(&ember::GamePreset::PrepareCommandInput)) {
        return "-1";
    }
    const ember::StatusPagesController& pages = GameMain::Preset().StatusPages();
    const bool listShown = pages.GetState() == ember::StatusPagesState::CommandList && pages.IsPoseDone();
    return std::to_string(listShown ? pages.GetSelectedSlot() : -1);
}

/// What an army battle waits for: "none" without one, "words" while its window types or waits, "prompt" for the
/// formation prompt, "choice" while the order choice is open, "rounds" while the armies fight with nothing open, and
/// "opening" for the rest (its march in, its opening effect, its ending).
std::string ReadArmy() {
    const ember::BattleState* battle = GameMain::RulesBattle();
    if (battle == nullptr) {
        return "none";
    }
    constexpr int kRoundPhase = 5;
    if (battle->holdState == ember::BattleState::kHoldChoice) {
        return "choice";
    }
    if (battle->pendingSteps.Contains(&ember::BattleState::StepPollFormationPrompt)) {
        return "prompt";
    }
    if (battle->messageSequenceActive != 0 || battle->holdState != 0) {
        return "words";
    }
    if (battle->phase == kRoundPhase && battle->pendingSteps.IsEmpty() && battle->currentEffect == nullptr) {
        return "rounds";
    }
    return "opening";
}

/// 1 while a story script has the field.
std::string ReadEvent() {
    return GameMain::IsEventRunning() ? "1" : "0";
}

/// The trading game as the save keeps it: its purse, the market's phase (0-6) and its two events, the holdings owned,
/// the turns played and the sum of every entry's price, which changes with any price.
std::string ReadTradeFunds() {
    return std::to_string(GameMain::Progress()._funds);
}

std::string ReadTradePhase() {
    return std::to_string(GameMain::Progress()._marketPhase & 0xF);
}

std::string ReadTradeEvents() {
    const ember::ProgressRecord& progress = GameMain::Progress();
    return fmt::format("{},{}", progress._marketEventA, progress._marketEventB);
}

std::string ReadTradeOwned() {
    const ember::ProgressRecord& progress = GameMain::Progress();
    return std::to_string(std::ranges::count(progress._ownedEntries, true));
}

std::string ReadTradeTurns() {
    return std::to_string(GameMain::Progress()._turnCount);
}

std::string ReadTradePrices() {
    std::int64_t sum = 0;
    for (const int price : GameMain::Progress()._entryPrices) {
        sum += price;
    }
    return std::to_string(sum);
}

/// The screen that takes input, when it is of that kind.
template <typename Screen>
const Screen* IdleScreenAs() {
    const ember::MenuScreen* screen =
        ember::MenuManager::Exists() ? ember::MenuManager::GetInstance().GetIdleScreen() : nullptr;
    return dynamic_cast<const Screen*>(screen);
}

/// In a bidding, the trader's pile less the rival's: below 0 while the rival leads; 0 without a bidding.
std::string ReadTradeLead() {
    if (IdleScreenAs<ember::ManagementGameScreen76>() == nullptr &&
        IdleScreenAs<ember::ManagementGameScreen81>() == nullptr) {
        return "0";
    }
    const ember::MatchController& match = GameMain::Match();
    return std::to_string(match.GetPlayerTotal() - match.GetRivalTotal());
}

/// In a bidding, the coin that the trader may still pledge; 0 without a bidding.
std::string ReadTradeMatchCoin() {
    if (IdleScreenAs<ember::ManagementGameScreen76>() == nullptr &&
        IdleScreenAs<ember::ManagementGameScreen81>() == nullptr) {
        return "0";
    }
    return std::to_string(ember::ManagementGame::GetMatchFunds());
}

/// How a bidding stands: "none" without one, "on" until it is decided, then "won" or "lost".
std::string ReadTradeMatch() {
    const ember::MatchController& match = GameMain::Match();
    switch (match.GetState()) {
        case ember::MatchState::Start:
        case ember::MatchState::Leave:
            return "none";
        case ember::MatchState::Result:
        case ember::MatchState::ResultScreen:
        case ember::MatchState::FadeOut:
            // The gauge stands full for the trader's win.
            return match.GetGauge() >= 256 ? "won" : "lost";
        default:
            return "on";
    }
}

/// What the bidding's board shows: "commands" while the trader may act, "none" without the board, else "busy".
std::string ReadTradeBoard() {
    const auto* board = IdleScreenAs<ember::ManagementGameScreen76>();
    if (board == nullptr) {
        return "none";
    }
    return board->GetMode() == ember::ManagementGameScreen76::Mode::Commands &&
                   GameMain::Match().GetState() == ember::MatchState::Play
               ? "commands"
               : "busy";
}

/// The command that the board's cursor stands on (0 holdings, 1 guilds, 2 ploys, 3 coin, 4 shares); -1 without it.
std::string ReadTradeCommand() {
    const auto* board = IdleScreenAs<ember::ManagementGameScreen76>();
    return std::to_string(board != nullptr ? board->GetChosenCommand() : -1);
}

/// The place on the pledge's list of the least amount that would put the trader ahead, or of all of the purse (the
/// last place); -1 without the list.
int WantedPledgePlace(const ember::ManagementGameScreen81& pledge) {
    const std::vector<std::int64_t>& amounts = pledge.GetAmounts();
    const ember::MatchController& match = GameMain::Match();
    for (std::size_t place = 0; place + 1 < amounts.size(); ++place) {
        const std::int64_t amount = amounts[place] == 0 ? ember::ManagementGame::GetMatchFunds() : amounts[place];
        if (match.GetPlayerTotal() + amount > match.GetRivalTotal()) {
            return static_cast<int>(place);
        }
    }
    return static_cast<int>(amounts.size()) - 1;
}

/// From this status on a holding has an even chance of changing hands at its next call.
constexpr int kRiskyStatus = 64;

/// The place on the list of the trader's holdings of the first one worth the most of those not likely to change hands;
/// -1 when there is none.
int WantedHoldingPlace() {
    const ember::ManagementGame::List& entries = ember::ManagementGame::GetPlayerEntries();
    int wanted = -1;
    std::int64_t wantedValue = 0;
    for (std::size_t place = 0; place < entries.size(); ++place) {
        const int entry = entries[place];
        const std::int64_t value = ember::ManagementGame::GetPledgeValue(entry);
        if (ember::ManagementGame::GetHoldingStatus(ember::MatchSide::Player, entry) < kRiskyStatus &&
            value > wantedValue) {
            wanted = static_cast<int>(place);
            wantedValue = value;
        }
    }
    return wanted;
}

/// In a bidding, 1 while the trader holds something worth calling on that is not likely to change hands, else 0.
std::string ReadTradeSafeHolding() {
    if (IdleScreenAs<ember::ManagementGameScreen76>() == nullptr) {
        return "0";
    }
    return WantedHoldingPlace() >= 0 ? "1" : "0";
}

/// On a bidding's list (the pledge's steps, the holdings to call on; two places a row), the arrow key that brings the
/// cursor nearer to where a sensible trader wants it: the least pledge that takes the lead or else all of the purse,
/// the holding worth the most of those not likely to change hands. "none" once it stands there, or without a list.
std::string ReadTradeListKey() {
    constexpr int kColumns = 2;
    int current = -1;
    int wanted = -1;
    if (const auto* pledge = IdleScreenAs<ember::ManagementGameScreen81>()) {
        current = pledge->GetRow();
        wanted = WantedPledgePlace(*pledge);
    } else if (const auto* list = IdleScreenAs<ember::MatchListScreen>();
               list != nullptr && list->GetScreenId() == ember::TradeScreenId::kHoldings) {
        const ember::ManagementGame::List& entries = ember::ManagementGame::GetPlayerEntries();
        const auto found = std::ranges::find(entries, list->GetSelectedEntry());
        current = found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
        wanted = WantedHoldingPlace();
    }
    if (current < 0 || wanted < 0 || current == wanted) {
        return "none";
    }
    if (current / kColumns != wanted / kColumns) {
        return current < wanted ? "Down" : "Up";
    }
    return current < wanted ? "Right" : "Left";
}

struct NamedProbe {
    std::string_view name;
    std::string (*read)();
};

constexpr NamedProbe kProbes[] = {
    {"state", ReadState},
    {"screen", ReadScreen},
    {"map", GameMain::GetMapName},
    {"x", ReadX},
    {"y", ReadY},
    {"message", ReadMessage},
    {"windows", ReadWindows},
    {"pictures", ReadPictures},
    {"music", ReadMusic},
    {"points", ReadPoints},
    {"money", ReadMoney},
    {"playTime", ReadPlayTime},
    {"party", ReadParty},
    {"hero", ReadHero},
    {"leader", ReadLeader},
    {"event", ReadEvent},
    {"member", ReadMember},
    {"battleKey", ReadBattleKey},
    {"health", ReadHealth},
    {"round", ReadRound},
    {"army", ReadArmy},
    {"volume", ReadVolume},
    {"bag", ReadBag},
    {"keys", ReadKeys},
    {"buttons", ReadButtons},
    {"bagValid", ReadBagValid},
    {"holdings", ReadHoldings},
    {"slotsValid", ReadSlotsValid},
    {"partyValid", ReadPartyValid},
    {"tradeFunds", ReadTradeFunds},
    {"tradePhase", ReadTradePhase},
    {"tradeEvents", ReadTradeEvents},
    {"tradeOwned", ReadTradeOwned},
    {"tradeTurns", ReadTradeTurns},
    {"tradePrices", ReadTradePrices},
    {"tradeLead", ReadTradeLead},
    {"tradeMatch", ReadTradeMatch},
    {"tradeBoard", ReadTradeBoard},
    {"tradeCoin", ReadTradeMatchCoin},
    {"tradeCommand", ReadTradeCommand},
    {"tradeSafeHolding", ReadTradeSafeHolding},
    {"tradeListKey", ReadTradeListKey},
};

/// A number is a game variable's id; a name is the story scripts' variable of that name, whose place among the event
/// values is not a game variable's id.
std::string ReadVariable(std::string_view key) {
    if (!key.empty() && std::isdigit(static_cast<unsigned char>(key.front())) != 0) {
        return std::to_string(GameMain::GetVariable(std::stoi(std::string(key), nullptr, 0)));
    }
    const int index = GameMain::Events().Tables().IndexOf(key);
    if (index < 0) {
        throw Failure(fmt::format("no story variable is called '{}'", key));
    }
    return std::to_string(GameMain::GetProgressValue(index));
}

}  // namespace

std::string Probe(std::string_view name) {
    constexpr std::string_view kVariablePrefix = "var.";
    if (name.starts_with(kVariablePrefix)) {
        return ReadVariable(name.substr(kVariablePrefix.size()));
    }
    const NamedProbe* probe = std::ranges::find(kProbes, name, &NamedProbe::name);
    if (probe == std::end(kProbes)) {
        throw Failure(fmt::format("nothing is called '{}'", name));
    }
    return probe->read();
}

std::string DescribeGame() {
    nlohmann::ordered_json values;
    for (const NamedProbe& probe : kProbes) {
        values[probe.name] = probe.read();
    }
    return values.dump(2);
}

Condition::Condition(const std::string& text) {
    const std::size_t start = text.find_first_of("=!~<>");
    if (start == std::string::npos) {
        throw Failure(fmt::format("'{}' is not a condition such as map=village", text));
    }
    _name = text.substr(0, start);
    _relation = text.substr(start, text[start] == '!' ? 2 : 1);
    _value = text.substr(start + _relation.size());
}

bool Condition::Holds() const {
    const std::string found = Probe(_name);
    // One of the parts, split at '|': a script that plays in two languages names the text in each.
    const auto holdsAPart = [&found, this] {
        const std::vector<std::string> parts = ember::Split(_value, '|');
        return std::ranges::any_of(parts,
                                   [&found](const std::string& part) { return found.find(part) != std::string::npos; });
    };
    switch (_relation.front()) {
        case '=':
            return found == _value;
        case '!':
            return _relation == "!~" ? !holdsAPart() : found != _value;
        case '~':
            return holdsAPart();
        case '<':
            return std::stoi(found) < std::stoi(_value);
        default:
            return std::stoi(found) > std::stoi(_value);
    }
}

void Condition::Require() const {
    if (!Holds()) {
        throw Failure(fmt::format("expected {}{}{}, but it is '{}'", _name, _relation, _value, Probe(_name)));
    }
}

}  // namespace playtest
