// Flow commands that show names and numbers in the current window: characters, places, items, money, values.

#include <algorithm>
#include <cctype>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/data_error.h"
#include "core/util/game_util.h"
#include "core/util/utf8.h"
#include "data/master/enemy_rows.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "script/event/flow_commands.h"
#include "storage/text_line_tables.h"
#include "text/panels/text_overlay.h"
#include "text/widgets/picture_quad.h"
#include "text/windows/message_window.h"

namespace ember::FlowCommands {
namespace {

using namespace EventOperands;
using WindowState = EventScriptEngine::WindowState;
using InputState = EventScriptEngine::InputState;

/// Shows a piece of text in the current window, and waits on this line until it is out.
void ShowPiece(EventScriptEngine& engine, std::string_view text) {
    // Nothing to show leaves _lineDone alone, so the script is not held. Otherwise a 0 brings the
    // command back on a later pass, and its caller builds the text again each time.
    if (engine._messagesEnabled == 0 || text.empty()) {
        return;
    }
    engine._lineDone = engine.ShowMessageText(engine._activeWindow, engine._messageObject, text) ? 1 : 0;
}

int HexWord(const EventScriptEngine& engine) {
    return Pieces(engine._arguments[0]).WholeHex(1);
}

std::string CapitalisedInEnglish(std::string text) {
    // Only the first byte changes, so `anna` becomes `Anna`. The cast is needed because
    // std::toupper is undefined for negative values, which bytes above 127 are where char is
    // signed.
    if (GameMain::Language() == 1 && !text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

// A number outside 0 to 255 gives an empty name, which ShowPiece then leaves out.
std::string CharacterName(EventScriptEngine& engine, int id) {
    if (id < 0 || id >= 256) {
        return {};
    }
    const ProgressRecord& progress = GameMain::Progress();
    // The first member's name comes from the progress record and not from the table, because
    // kSetHeroName can change it.
    if (id == progress._members[0]) {
        return CapitalisedInEnglish(progress._heroName);
    }
    // Language 0 reads the first column and any other language the second, whereas capitals are
    // put in for language 1 alone.
    const int column = GameMain::Language() == 0 ? 0 : 1;
    return engine.Tables().CharacterNames()[static_cast<std::size_t>(id)][static_cast<std::size_t>(column)];
}

// Slots count from 0, and slot 0 is the hero under the name in the progress record. A slot past
// the party's end gives an empty name.
std::string PartyMemberName(EventScriptEngine& engine, int slot) {
    constexpr int kGuestRecord = 41;
    constexpr int kGuestShown = 16;
    constexpr int kCharacterCount = 42;
    const ProgressRecord& progress = GameMain::Progress();
    if (slot < 0 || slot >= progress._memberCount) {
        return {};
    }
    if (slot == 0) {
        return CapitalisedInEnglish(progress._heroName);
    }
    int id = progress._members[slot];
    if (id >= kCharacterCount) {
        return {};
    }
    // Record 41 is shown under the name of row 16; 42 and above were refused before this.
    id = id == kGuestRecord ? kGuestShown : id;
    const int column = GameMain::Language() == 0 ? 0 : 1;
    return engine.Tables().CharacterNames()[static_cast<std::size_t>(id)][static_cast<std::size_t>(column)];
}

/// `$` and four hexadecimal digits: the id of a game value.
int VariableId(const EventScriptEngine& engine) {
    const std::string& word = engine._arguments[0];
    // One marker and four digits make five characters. The marker itself is not checked and
    // anything after the digits is ignored: `$01A0` gives 416.
    if (word.size() < 5) {
        throw DataError("a game value is named by a marker and four hexadecimal digits");
    }
    return EventScriptEngine::ParseHexArgument(std::string_view(word).substr(1, 4));
}

// What a name command shows for a number outside its table, before the number.
constexpr std::string_view kNoSuchItem = "item ";
constexpr std::string_view kNoSuchRegister = "register ";
constexpr std::string_view kNoSuchPlace = "place ";
constexpr std::string_view kDecimalSeparator = ".";

// Does no range check of its own, so callers must test the number before they call.
std::string NameOf(const TextLineTables::PairTable& table, int id) {
    const int column = GameMain::Language() == 0 ? 0 : 1;
    return table[static_cast<std::size_t>(id)][static_cast<std::size_t>(column)];
}

/// A map's name by number, from the second name table.
std::string MapName(EventScriptEngine& engine, int id) {
    // Unlike a character's number, one outside the table is made visible: 300 reads `place 300`.
    if (id < 0 || id >= 256) {
        return std::string(kNoSuchPlace) + std::to_string(id);
    }
    return NameOf(engine.Tables().MapNames(), id);
}

/// The name of the item whose number a work value holds.
std::string RegisterItemName(EventScriptEngine& engine, int index) {
    // Two numbers are checked in turn, the work value's index and then the item number found in
    // it. Index 256 reads `register 256`, while a work value that holds 300 reads `item 300`.
    if (index < 0 || index >= 256) {
        return std::string(kNoSuchRegister) + std::to_string(index);
    }
    const int id = Work(engine, index);
    if (id < 0 || id >= 256) {
        return std::string(kNoSuchItem) + std::to_string(id);
    }
    return NameOf(engine.Tables().ItemNames(), id);
}

/// The money in units of `unit`, its last `decimals` digits set off by the separator: 12345 of them reads 123.45.
std::string ScaledMoney(int unit, int decimals) {
    // The division drops the remainder and does not round: with unit 10000 and two decimals,
    // 1234567 becomes 123 and reads `1.23`.
    const std::string digits = std::to_string(GameMain::GetMoney() / unit);
    if (static_cast<int>(digits.size()) < decimals + 1) {
        return digits;
    }
    // The length test above leaves at least one digit before the separator, so this subtraction
    // cannot reach 0 or wrap round.
    const std::size_t split = digits.size() - static_cast<std::size_t>(decimals);
    return digits.substr(0, split) + std::string(kDecimalSeparator) + digits.substr(split);
}

// Fills from the left up to three characters, so 7 gets two spaces and -5 gets one; longer numbers
// such as 1234 stay whole.
std::string Padded(std::string text) {
    while (text.size() < 3) {
        text.insert(0, " ");
    }
    return text;
}

// ---- Articles, the play mode and other names.

/// The article of the item whose number work value r holds; only English has articles.
std::string RegisterItemArticle(EventScriptEngine& engine, bool capitalised) {
    const int index = HexWord(engine);
    // Both range checks come before the language test, so a bad number shows its text in every
    // language.
    if (index < 0 || index >= 256) {
        return std::string(kNoSuchRegister) + std::to_string(index);
    }
    const int id = Work(engine, index);
    if (id < 0 || id >= 256) {
        return std::string(kNoSuchItem) + std::to_string(id);
    }
    if (GameMain::Language() != 1) {
        return {};
    }
    std::string article(EventScriptEngine::GetArticle(id));
    // An empty article must be ruled out before its first letter is touched.
    if (capitalised && !article.empty()) {
        article[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(article[0])));
    }
    return article;
}

/// Who plays: the hero, a guest in the hero's place, or anyone else.
std::string ModeText() {
    static constexpr std::array<std::array<std::string_view, 2>, 3> kTexts{
        {{"あなた", "you"}, {"代わりの者", "your stand-in"}, {"だれか", "someone"}}};
    const int mode = GameMain::Progress()._mode;
    // A mode other than 0 or 1 takes the last row, so the index stays inside the table.
    const std::size_t row = mode == 0 ? 0 : mode == 1 ? 1 : 2;
    return std::string(kTexts[row][GameMain::Language() == 0 ? 0 : 1]);
}

/// An enemy's name by number, in hexadecimal after '$' or else decimal; a number that names no enemy shows itself.
std::string EnemyName(EventScriptEngine& engine) {
    const std::string& word = engine._arguments[0];
    // The marker decides the base: `$1F` and `31` name the same enemy. An empty word goes to
    // Decimal, because front() must not be called on an empty string.
    const int id = !word.empty() && word.front() == EventSyntax::kHex ? HexWord(engine) : Decimal(word);
    if (id < 0 || id >= kEnemyCount) {
        return std::to_string(id);
    }
    const auto& names = GameMain::Language() == 0 ? MasterData::EnemyNamesPrimary : MasterData::EnemyNamesSecondary;
    return std::string(names[id]);
}

/// The guest that a script drew by lot; nothing when none was drawn.
std::string GuestName(EventScriptEngine& engine) {
    const int guest = GameMain::Progress()._drawnCharacter;
    // 0 and below count as no guest drawn, so row 0 of the name table is not shown by this
    // command.
    if (guest <= 0 || guest >= TextLineTables::kPairCount) {
        return {};
    }
    return NameOf(engine.Tables().CharacterNames(), guest);
}

}  // namespace

// Most cases build a text and hand it to ShowPiece. True means that the number belongs here, even
// when nothing was shown. The text is built before ShowPiece looks at _messagesEnabled, so a
// malformed word raises its error while texts are off too.
bool RunNameCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case kShowRegisterCharacterName:
            ShowPiece(engine, CharacterName(engine, Work(engine, 0)));
            return true;
        case kShowCharacterName:
            ShowPiece(engine, CharacterName(engine, HexWord(engine)));
            return true;
        case kShowRegisterValue: {
            // The word has two forms: a hexadecimal index after the marker shows that work value,
            // and `#initial` shows the start of the hero's name. Other words and indexes outside 0
            // to 255 show nothing.
            const std::string& word = engine._arguments[0];
            if (!word.empty() && word.front() == EventSyntax::kHex) {
                const int index = HexWord(engine);
                if (index >= 0 && index < 256) {
                    ShowPiece(engine, std::to_string(Work(engine, index)));
                }
            } else if (word == "#initial" && !GameMain::Progress()._heroName.empty()) {
                ShowPiece(engine, CapitalisedInEnglish(std::string(Utf8::Prefix(GameMain::Progress()._heroName, 1))));
            }
            return true;
        }
        case kShowPartyMemberName:
            ShowPiece(engine, PartyMemberName(engine, HexWord(engine)));
            return true;
        case kSetHeroName:
            // Takes effect even while texts are off, since it does not go through ShowPiece. The
            // word is stored as it stands; an English capital is added when the name is shown.
            GameMain::Progress()._heroName = engine._arguments[0];
            return true;
        case kResetHeroName: {
            // The table's name is copied in the language of this moment, so a later change of
            // language does not alter the stored name.
            const int leader = GameMain::Progress()._members[0];
            if (leader >= 0 && leader < 256) {
                const int column = GameMain::Language() == 0 ? 0 : 1;
                GameMain::Progress()._heroName =
                    engine.Tables()
                        .CharacterNames()[static_cast<std::size_t>(leader)][static_cast<std::size_t>(column)];
            }
            return true;
        }
        case kShowVariable:
        case kShowVariable16:
            ShowPiece(engine, std::to_string(GameMain::GetVariable(VariableId(engine), command == kShowVariable16)));
            return true;
        case kShowVariablePadded:
        case kShowVariable16Padded:
            ShowPiece(
                engine,
                Padded(std::to_string(GameMain::GetVariable(VariableId(engine), command == kShowVariable16Padded))));
            return true;
        case kShowMoney:
            ShowPiece(engine, std::to_string(GameMain::GetMoney()));
            return true;
        case kShowMapName:
            ShowPiece(engine, MapName(engine, HexWord(engine)));
            return true;
        case kShowRegisterItemName:
            ShowPiece(engine, RegisterItemName(engine, HexWord(engine)));
            return true;
        case kShowMoneyTenThousands:
            // Whole units only: 129999 shows 12.
            ShowPiece(engine, std::to_string(GameMain::GetMoney() / 10000));
            return true;
        case kShowMoneyHundredMillions:
            ShowPiece(engine, std::to_string(GameMain::GetMoney() / 100000000));
            return true;
        case kShowMoneyTenThousandsDecimal:
            ShowPiece(engine, ScaledMoney(10000, 2));
            return true;
        case kShowMoneyHundredMillionsDecimal:
            ShowPiece(engine, ScaledMoney(100000000, 1));
            return true;
        case kShowRecordedName:
            // Shown as it is stored, with no choice of language here.
            ShowPiece(engine, GameMain::Progress()._locationName);
            return true;
        case kShowArticle:
        case kShowArticleCapitalised:
            ShowPiece(engine, RegisterItemArticle(engine, command == kShowArticleCapitalised));
            return true;
        case kShowModeText:
            ShowPiece(engine, ModeText());
            return true;
        case kShowEnemyName:
            ShowPiece(engine, EnemyName(engine));
            return true;
        case kShowGuestName:
            ShowPiece(engine, GuestName(engine));
            return true;
        default:
            return false;
    }
}

}  // namespace ember::FlowCommands
