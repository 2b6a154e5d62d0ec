// The item and points table: the bag and the equipment, the purse that shops spend, numbers and waiting for input.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "core/fixed_scripts.h"
#include "core/game_main.h"
#include "core/util/data_error.h"
#include "core/util/game_util.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "minigame/tournament_bracket.h"
#include "render/screen_manager.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/script_signal_service.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

using namespace EventOperands;

// Carries out the script commands for items, points, registers and a few screens. RunItemCommand
// maps a command number to a short case or a helper; most of these work on the shared progress
// record and take their operands from the line's first word or from the engine's work registers.
// Outcomes go back to the script through Branch, through _lineOffset, or through registers and
// variables. Commands that have to wait use _lineDone, and the management menu also keeps its
// phase in _commandState between calls. Points travel through the registers as base-256 digits,
// lowest first.
enum ItemCommand {
    kRestoreAll = 0,
    kIfStockAtLeast = 1,
    kIfHasItem = 2,
    kDepositAllItems = 3,
    kReturnDepositedItems = 4,
    kRemoveEquippedItem = 6,
    kTakeItem = 7,
    kDiscardItem = 8,
    kReturnCharacterEquipment = 9,
    kGiveItemFromRegister = 10,
    kSetRegisters = 11,
    kGiveItem = 12,
    kRandomRegister = 13,
    kAddStock = 14,
    kStockToRegisters = 15,
    kSubtractStock = 16,
    kConsumeStockByParty = 17,
    kWaitForTouchOrKey = 20,
    kStoreItemsFromRegisters = 5,
    kRandomVariable = 18,
    kSetHelpEntry = 19,
    kOpenManagementMenu = 21,
    kStartTournament = 22,
    kEndTournament = 23,
    kReportNumber = 24,
    kSetSkipReturnEvent = 29,
    kOpenMenu45 = 31,
    kReadConditionIndex = 25,
    kIgnoredWord30 = 30,
    kIgnored26 = 26,
    kIgnored27 = 27,
    kIgnored28 = 28,
};

/// The two hexadecimal digits after the first '$' of argument 0.
int ItemArgument(const EventScriptEngine& engine) {
    return Pieces(engine._arguments[0]).Hex(1);
}

/// `RandomVariable name` gives the variable 0-15; `RandomVariable name,lo,hi` a value from lo to hi, in hexadecimal.
void RandomVariable(EventScriptEngine& engine) {
    const std::string& word = engine._arguments[0];
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = word.find(',', start);
        parts.push_back(std::string_view(word).substr(start, comma == std::string::npos ? word.npos : comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    const int index = engine.Tables().IndexOf(parts[0]);
    if (index < 0) {
        return;
    }
    if (parts.size() == 1) {
        // The upper bound of RandomRange is exclusive, so 16 gives the values 0 to 15.
        Variable(index) = GameUtil::RandomRange(0, 16);
    } else if (parts.size() >= 3) {
        const int low = EventScriptEngine::ParseHexArgument(parts[1]);
        const int high = EventScriptEngine::ParseHexArgument(parts[2]);
        // One is added because the script's upper bound is inclusive: "name,5,A" draws from the
        // range 5 to 11 and so yields 5 to 10.
        Variable(index) = GameUtil::RandomRange(low, high + 1);
    }
}

// Reports the result by moving the line offset: unchanged when the item was added, 1 further when
// the bag is full and 2 further when the item is at its limit. GiveItemFromRegisterInPlace uses
// the same numbers, so keep the two in step.
void GiveItemFromRegister(EventScriptEngine& engine) {
    const int item = Work(engine, ItemArgument(engine));
    const AddItemStatus status = GameMain::Progress().AddItem(item);
    if (status == AddItemStatus::AtLimit) {
        engine._lineOffset += 2;
    } else if (status == AddItemStatus::BagFull) {
        engine._lineOffset += 1;
    }
    engine._linkJumps = 1;
}

// Takes one item and prefers the bag; equipment is touched only when the bag has none. An item
// found in neither place leaves everything as it was.
void TakeItem(int item) {
    ProgressRecord& progress = GameMain::Progress();
    if (progress.HasItem(item)) {
        progress.RemoveItem(item);
        return;
    }
    // Only an item that the order's members wear is taken, from the first of the party's slots that wears it.
    const int member = progress.IsEquippedByMember(item) ? progress.FindMemberEquipping(item) : -1;
    if (member >= 0) {
        GameMain::Character(member).UnequipById(item);
    }
}

// Fills the registers from 0 upwards with the decimal parts of the word: "5,10" puts 5 in register
// 0 and 10 in register 1. Registers beyond the last part keep their values.
void SetRegisters(EventScriptEngine& engine) {
    const std::string& text = engine._arguments[0];
    int index = 0;
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty word and the empty part after a
    // trailing comma are handled as parts too.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        Work(engine, index++) =
            Decimal(std::string_view(text).substr(start, comma == std::string::npos ? text.npos : comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
}

void AddStock(EventScriptEngine& engine) {
    // Registers 1 to 3 are the low, middle and high digits: 16, 39 and 0 give 16 + 256 * 39 =
    // 10000. The sum is formed in 64 bits because a large third register would overflow an int,
    // and it is clamped before being narrowed.
    const std::int64_t amount =
        std::int64_t{Work(engine, 1)} + 256 * std::int64_t{Work(engine, 2)} + 65536 * std::int64_t{Work(engine, 3)};
    GameMain::Progress().AddPoints(static_cast<int>(
        std::clamp<std::int64_t>(amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void WaitForTouchOrKey(EventScriptEngine& engine) {
    // The condition is the whole "or" expression. The line is marked done or not done anew on each
    // call, so it is held until a touch or a positive input code is present.
    engine._lineDone = InputManager::IsTouching() || engine._inputCode > 0 ? 1 : 0;
}

/// The first word cut at ',' after its part up to ';'.
std::vector<std::string_view> Parts(const EventScriptEngine& engine) {
    std::string_view word = engine._arguments[0];
    word = word.substr(0, word.find(';'));
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = word.find(',', start);
        parts.push_back(word.substr(start, comma == std::string_view::npos ? word.npos : comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

/// The leader's equipment and the whole bag go into the deposit, each item up to its limit there.
void DepositAllItems() {
    ProgressRecord& progress = GameMain::Progress();
    std::vector<int> items;
    const int leader = progress._members[0];
    // The leader's slot may hold no valid character; the equipment is then skipped and only the
    // bag is deposited.
    if (leader >= 0 && leader < kCharacterCount) {
        CharacterRecord& record = GameMain::Character(leader);
        for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
            // This has to be a reference, since assigning kNoItem through it is what takes the
            // piece off the character.
            int& item = record.Equip(slot);
            if (item != kNoItem) {
                items.push_back(item);
                item = kNoItem;
            }
        }
    }
    for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
        if (progress._bagItems[slot] != kNoItem) {
            // A negative count is raised to 0 before the conversion to an unsigned size, where it
            // would otherwise turn into a huge number of copies.
            items.insert(items.end(), static_cast<std::size_t>(std::max(progress._bagCounts[slot], 0)),
                         progress._bagItems[slot]);
        }
        progress._bagItems[slot] = kNoItem;
        progress._bagCounts[slot] = 0;
    }
    for (const int item : items) {
        // Ids outside the item table aren't put into the deposit, though their slots have already
        // been cleared.
        if (item >= 0 && item < kItemIdCount) {
            progress.AddToPending(item);
        }
    }
}

/// The deposit goes back into the bag. What the bag cannot take stays in the deposit rather than being lost.
void ReturnDepositedItems() {
    ProgressRecord& progress = GameMain::Progress();
    for (int item = 0; item < kItemIdCount; ++item) {
        int& count = progress._pendingItems[item];
        // The count falls only after AddItem reports success, so a refused piece stays in the
        // deposit. A refusal ends the loop for this item alone; the following items are still
        // tried.
        while (count > 0 && progress.AddItem(item) == AddItemStatus::Added) {
            --count;
        }
    }
}

/// `SetEntryFlag n` unlocks help entry n; `SetEntryFlag n,lock` locks it again.
void SetHelpEntry(EventScriptEngine& engine) {
    constexpr std::string_view kLockWord = "lock";
    const std::vector<std::string_view> parts = Parts(engine);
    const int entry = Decimal(parts[0]);
    if (!ProgressRecord::IsLibraryIndexValid(entry)) {
        return;
    }
    if (parts.size() == 1) {
        GameMain::Progress().SetLibraryEntry(entry, true);
        return;
    }
    std::string word(parts[1]);
    std::ranges::transform(word, word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word == kLockWord) {
        GameMain::Progress().SetLibraryEntry(entry, false);
    }
}

/// A screen that this table opens; the line waits until the menus hand the field back. A screen that the game does
/// not have is reported once, and the script goes on. The management menu comes in from black; the army's screen
/// takes over as it is.
bool OpenScreen(EventScriptEngine& engine, ScreenId screen, bool fadeIn) {
    constexpr int kScreenFade = 20;
    MenuManager& menus = MenuManager::GetInstance();
    if (!menus.Factory().CanBuild(screen)) {
        engine.ReportMalformedLine("the game has no such screen");
        return false;
    }
    menus.RequestScreen(screen, false);
    if (fadeIn) {
        ScreenManager::FadeInFromBlack(kScreenFade);
    }
    GameMain::SetState(MainState::Menu);
    engine.ResetMessageWindows();
    return true;
}

/// The management menu: its result 1 goes on with the next line, 2 jumps to the script that follows it up.
void OpenManagementMenu(EventScriptEngine& engine) {
    constexpr auto kManagementMenu = static_cast<ScreenId>(42);
    if (engine._commandState == -1) {
        if (OpenScreen(engine, kManagementMenu, true)) {
            // The result is cleared on opening, so that an answer left by an earlier menu isn't
            // taken for this one's. If the screen can't be opened, the state stays -1 and the line
            // isn't held.
            engine._menuResult = 0;
            engine._commandState = 0;
            engine._lineDone = 0;
        }
        return;
    }
    if (engine._commandState != 0) {
        return;
    }
    if (engine._menuResult == 1) {
        engine._commandState = -1;
    } else if (engine._menuResult == 2) {
        const std::string name(FixedScripts::kAfterManagementMenu);
        // The state goes back to -1 before the jump, so the next command that uses _commandState
        // starts from the beginning.
        engine._commandState = -1;
        GameMain::EnterEventMode();
        engine.JumpTo(name, engine.FindScript(name));
        engine._lineDone = 0;
    } else {
        // Results other than 1 and 2 mean that no choice has been made yet, so the line is held
        // for another call.
        engine._lineDone = 0;
    }
}

}  // namespace

// Positions are counted from 1, and the scan doesn't stop at a match, so the last condition that
// holds wins: if the second and fifth hold, the result is 5. If none holds, it is kNoCondition.
int EventScriptEngine::GetConditionIndex() const {
    int index = kNoCondition;
    for (int k = 1; k <= static_cast<int>(EventSyntax::kConditionVariables.size()); ++k) {
        if (TestVariable(EventSyntax::kConditionVariables[static_cast<std::size_t>(k - 1)],
                         EventSyntax::kConditionHolds)) {
            index = k;
        }
    }
    return index;
}

// Looks only into the bag, whereas kIfHasItem also counts items that members wear.
void EventScriptEngine::IfBagHasItem() {
    Branch(*this, GameMain::Progress().HasItem(ItemArgument(*this)));
}

// Adds one piece by writing the bag slots directly, without AddItem. The slots are gone through
// once from the front, and the first one that holds the item or has a count of 0 decides the
// result.
void EventScriptEngine::GiveItemFromRegisterInPlace() {
    constexpr int kMostInASlot = 99;
    const int item = Work(*this, ItemArgument(*this));
    ProgressRecord& progress = GameMain::Progress();
    for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
        int& count = progress._bagCounts[slot];
        if (count > 0 && progress._bagItems[slot] == item) {
            // A stack of 98 grows to 99. At 99 the count stays, the offset moves by 2, and no
            // second stack is started.
            if (count < kMostInASlot) {
                ++count;
            } else {
                _lineOffset += 2;
            }
            return;
        }
        if (count == 0) {
            progress._bagItems[slot] = item;
            count = 1;
            return;
        }
    }
    // Reached only when no slot held the item or was empty, which is the full-bag result.
    _lineOffset += 1;
}

// Runs one command of the table. Numbers without an effect fall through to the default and are
// ignored without an error.
void RunItemCommand(EventScriptEngine& engine, int command) {
    ProgressRecord& progress = GameMain::Progress();
    switch (command) {
        case kRestoreAll:
            ProgressRecord::RestoreAllGauges();
            break;
        case kIfStockAtLeast:
            // The threshold is two base-256 digits: 44 in register 1 and 1 in register 2 ask for
            // at least 300 points.
            Branch(engine, progress._points >= Work(engine, 1) + 256 * Work(engine, 2));
            break;
        case kIfHasItem: {
            const int item = ItemArgument(engine);
            Branch(engine, progress.HasItem(item) || progress.IsEquippedByMember(item));
            break;
        }
        case kRemoveEquippedItem:
            progress.UnequipFromMembers(ItemArgument(engine));
            break;
        case kTakeItem:
            TakeItem(ItemArgument(engine));
            break;
        case kDiscardItem: {
            const int item = ItemArgument(engine);
            if (progress.HasItem(item)) {
                progress.DiscardItem(item);
            }
            break;
        }
        case kReturnCharacterEquipment:
            progress.StripMember(ItemArgument(engine));
            break;
        case kGiveItemFromRegister:
            GiveItemFromRegister(engine);
            break;
        case kSetRegisters:
            SetRegisters(engine);
            break;
        case kGiveItem:
            progress.AddItem(ItemArgument(engine));
            break;
        case kRandomRegister: {
            // A draw from 0 to 1 scaled by 255 and cut: 255 itself comes only from a draw of exactly 1.
            constexpr float kScale = 255.0f;
            // The cast cuts the fraction off, so a draw of 0.5 gives 127.5 and stores 127.
            Work(engine, ItemArgument(engine)) = static_cast<int>(engine::Random::Shared().Range(0.0f, 1.0f) * kScale);
            break;
        }
        case kAddStock:
            AddStock(engine);
            break;
        case kStockToRegisters:
            // The reverse of kAddStock for amounts up to 24 bits: 10000 points become 16, 39 and
            // 0. Higher bits aren't stored in a register.
            Work(engine, 1) = progress._points & 0xFF;
            Work(engine, 2) = progress._points >> 8 & 0xFF;
            Work(engine, 3) = progress._points >> 16 & 0xFF;
            break;
        case kSubtractStock:
            // The digits are in registers 0 and 1 here, while adding and comparing start at
            // register 1. The result stops at 0, so taking 300 from 100 points leaves none.
            progress._points = std::max(progress._points - (Work(engine, 0) + 256 * Work(engine, 1)), 0);
            break;
        case kConsumeStockByParty:
            // Costs one point per member and also stops at 0: three members with 2 points left end
            // at 0.
            progress._points = std::max(progress._points - progress._memberCount, 0);
            break;
        case kWaitForTouchOrKey:
            WaitForTouchOrKey(engine);
            break;
        case kStoreItemsFromRegisters: {
            const int item = Work(engine, 0);
            // Register 0 holds the item and register 1 the number of pieces, stored one at a time.
            // A count of 0 or less stores nothing.
            for (int i = 0; i < Work(engine, 1); ++i) {
                GameMain::Progress().AddToStorage(item);
            }
            break;
        }
        case kRandomVariable:
            RandomVariable(engine);
            break;
        case kIgnoredWord30:
            // The word has no effect, but it must be present: an empty one raises a data error.
            if (engine._arguments[0].empty()) {
                throw DataError("NoEffect takes one word");
            }
            break;
        case kDepositAllItems:
            DepositAllItems();
            break;
        case kReturnDepositedItems:
            ReturnDepositedItems();
            break;
        case kSetHelpEntry:
            SetHelpEntry(engine);
            break;
        case kOpenManagementMenu:
            OpenManagementMenu(engine);
            break;
        case kStartTournament:
            TournamentBracket::Start(progress);
            engine._commandState = -1;
            break;
        case kEndTournament:
            TournamentBracket::End(progress);
            engine._commandState = -1;
            break;
        case kReportNumber:
            ScriptSignalFacade::Signal(Decimal(Parts(engine)[0]));
            break;
        case kSetSkipReturnEvent: {
            constexpr std::string_view kSkipWord = "skip";
            // The flag is written both ways: exactly "skip" sets it, and another word clears it.
            // The comparison respects case.
            GameMain::Flags().skipAfterBattleScript = Parts(engine)[0] == kSkipWord;
            break;
        }
        case kOpenMenu45:
            // Opens without the fade, and no menu result is read afterwards, so the return value
            // isn't needed.
            OpenScreen(engine, static_cast<ScreenId>(45), false);
            break;
        case kReadConditionIndex:
            static_cast<void>(engine.GetConditionIndex());
            break;
        case kIgnored26:
        case kIgnored27:
        case kIgnored28:
        default:
            break;
    }
}

}  // namespace ember
