/*
 * Keeps the help library's topics and pages in one shared table and answers the help screens'
 * queries about them. `Initialize` reads the topics once and checks them against both languages,
 * then lets the pages go; `Open` and `Close` bracket the time in which `GetText` can return any.
 * Lists of topics combine the table with the unlocked and unread flags of the progress record, and
 * the list made last is kept for the list screen. Tags in braces are filled in each time a page is
 * fetched, so they follow the current game state.
 */
#include "text/sources/help_text_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "core/game_main.h"
#include "core/game_registry.h"
#include "core/util/checked.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "menu/menu_data.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

/// The characters that the tags from `HelpTag::FirstCharacter` on stand for.
constexpr std::array kTagCharacters{4, 5, 6, 7, 0, 3, 1, 2};

/// The variable that picks the word of the flame tag, and the words for its values 1 to 6, by language.
constexpr std::string_view kFlameVariable = "flame_colour";
constexpr std::array<std::array<const char*, 2>, 6> kFlameWords{{
    {"琥珀色", "amber"},
    {"深紅", "crimson"},
    {"金色", "golden"},
    {"緑", "green"},
    {"青", "blue"},
    {"白", "white"},
}};

// The variable counts from 1 and the table from 0: a value of 3 gives index 2, "golden" in
// English. Without an event engine, without the variable or with a value outside 1 to 6, the word
// is empty.
std::string FlameWord() {
    int variable = -1;
    if (GameRegistry::Get().events) {
        variable = GameMain::Events().Tables().IndexOf(kFlameVariable);
    }
    const int word = variable < 0 ? -1 : GameMain::Progress()._progressValues[variable] - 1;
    return HasIndex(kFlameWords, word) ? kFlameWords.at(word).at(GameMain::Language()) : "";
}

std::string TagReplacement(std::string_view name) {
    // An unknown name gives 13, one past the last word, which matches no case below and so yields
    // an empty text.
    const auto number = static_cast<int>(std::ranges::find(kHelpTagWords, name) - kHelpTagWords.begin());
    // "character7" is word 5, so its place is 3 and the character is 7. "bullet" is word 10, place
    // 8, just past the eight characters, and goes on to the switch.
    if (const int place = number - static_cast<int>(HelpTag::FirstCharacter); HasIndex(kTagCharacters, place)) {
        return MenuData::GetCharacterName(kTagCharacters.at(place));
    }
    switch (static_cast<HelpTag>(number)) {
        case HelpTag::Flame:
            return FlameWord();
        case HelpTag::Hero:
            return GameMain::Progress()._heroName;
        case HelpTag::Bullet:
            return "・";
        case HelpTag::Arrow:
            return "→";
        case HelpTag::Star:
            return "★";
        default:
            return {};
    }
}

}  // namespace

HelpTextTable& HelpTextTable::GetInstance() {
    static HelpTextTable instance;
    return instance;
}

// This also forgets that the topics were read, so they are missing until `Initialize` runs again.
void HelpTextTable::ResetInstance() {
    GetInstance() = {};
}

void HelpTextTable::Initialize() {
    GetInstance().LoadEntries();
}

void HelpTextTable::Open() {
    GetInstance().LoadTexts();
}

// The topics stay. Since `Open` keeps pages that are already held, a change of language takes
// effect only after a `Close`.
void HelpTextTable::Close() {
    GetInstance()._texts.reset();
}

const std::vector<HelpEntry>& HelpTextTable::GetEntries() {
    return GetInstance()._entries;
}

// Ids that the topic file skips are found too, as blank entries without text; only ids outside the
// table give nothing.
std::optional<HelpEntry> HelpTextTable::FindEntry(int id) {
    const std::vector<HelpEntry>& entries = GetEntries();
    return HasIndex(entries, id) ? std::optional(entries[id]) : std::nullopt;
}

// The first party member decides. The flags are not stored in hero order: hero 1 uses flag 5. A
// member number outside the table counts as no match.
bool HelpTextTable::IsEntryForCurrentHero(const HelpEntry& entry) {
    const int hero = GameMain::Progress()._members[0];
    return HasIndex(kHelpHeroSlots, hero) && entry.heroFlags.at(kHelpHeroSlots.at(hero));
}

std::string HelpTextTable::GetText(int key) {
    const HelpTextTable& table = GetInstance();
    // While the table is open, a key without a text throws `DataError` and does not give an empty
    // string.
    return table._entriesLoaded && table._texts ? ReplaceTags(table._texts->Text(key)) : std::string();
}

std::string HelpTextTable::ReplaceTags(std::string_view text) {
    std::string result;
    while (true) {
        const std::size_t open = text.find('{');
        // With no opening brace the search starts at `npos` and fails as well, so one test covers
        // both plain text and an unclosed tag, and the rest is copied as it stands.
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) {
            return result.append(text);
        }
        result.append(text.substr(0, open));
        // In "Hi {hero}!" the braces are at 3 and 8, so the name is the 4 characters from 4, and
        // "!" remains for the next round.
        result.append(TagReplacement(text.substr(open + 1, close - open - 1)));
        text.remove_prefix(close + 1);
    }
}

// The ids come out in rising order, because the entries are indexed by id.
std::vector<int> HelpTextTable::ListUnlockedEntries(int category, int subcategory) {
    std::vector<int> ids;
    for (const HelpEntry& entry : GetEntries()) {
        const bool belongs = entry.category == category && (subcategory <= 0 || entry.subcategory == subcategory);
        if (belongs && GameMain::Progress()._libraryUnlocked[entry.id]) {
            ids.push_back(entry.id);
        }
    }
    return ids;
}

std::vector<int> HelpTextTable::SelectUnlockedEntries(int category, int subcategory) {
    GetInstance()._lastList = ListUnlockedEntries(category, subcategory);
    return GetLastList();
}

// Fills the kept list in place and returns a copy. Values below 1 in the record are skipped.
std::vector<int> HelpTextTable::ListProgressIds() {
    std::vector<int>& ids = GetInstance()._lastList;
    ids.clear();
    std::ranges::copy_if(GameMain::Progress()._libraryList, std::back_inserter(ids), [](int id) { return id >= 1; });
    return ids;
}

// The reference shows whatever list was made last, so it changes under a caller who holds it
// across another selection.
const std::vector<int>& HelpTextTable::GetLastList() {
    return GetInstance()._lastList;
}

// A new flag on a topic that is still locked does not count.
bool HelpTextTable::HasUnreadInCategory(int category) {
    return std::ranges::any_of(ListUnlockedEntries(category, 0),
                               [](int id) { return GameMain::Progress()._libraryNew[id]; });
}

int HelpTextTable::GetCurrentIndex() {
    return GetInstance()._currentIndex;
}

void HelpTextTable::SetCurrentIndex(int topic) {
    GetInstance()._currentIndex = topic;
}

void HelpTextTable::CheckEntries(const std::vector<HelpEntry>& entries,
                                 const std::array<const HelpTexts*, 2>& languages) {
    const auto refuse = [](const HelpEntry& entry, const std::string& problem) {
        throw engine::DataError(fmt::format("{}: help topic {} {}", kHelpEntryFile, entry.id, problem));
    };
    // Id 0 stands for none and needs no message.
    const auto covers = [](MessageCategory category, int id) { return id == 0 || MessageTable::Covers(category, id); };
    for (const HelpEntry& entry : entries) {
        // A topic without text is exempt from every check below.
        if (entry.firstKey < 1) {
            continue;
        }
        for (std::size_t language = 0; language < languages.size(); ++language) {
            for (int page = 0; page < entry.pageCount; ++page) {
                try {
                    // Page counts come from positions but pages are fetched by consecutive keys,
                    // and this makes sure the two agree. A topic of 3 pages from key 40 needs 40,
                    // 41 and 42; if the file holds 43 in place of 42, page 3 is refused.
                    languages.at(language)->PositionOf(entry.firstKey + page);
                } catch (const engine::DataError&) {
                    refuse(entry, fmt::format("has no page {} in {}", page + 1, kHelpTextFiles.at(language)));
                }
            }
        }
        if (entry.category < 1 || entry.category > kCategoryCount) {
            refuse(entry, fmt::format("lies in category {}", entry.category));
        }
        if (!covers(MessageCategory::HelpTitle, entry.id)) {
            refuse(entry, "has no title among the messages");
        }
        if (!covers(MessageCategory::HelpGroup, entry.subcategory)) {
            refuse(entry, fmt::format("lies in group {}, which the messages lack", entry.subcategory));
        }
        if (!covers(MessageCategory::Place, entry.detail)) {
            refuse(entry, fmt::format("names place {}, which the messages lack", entry.detail));
        }
        if (std::ranges::none_of(entry.heroFlags, std::identity{})) {
            refuse(entry, "is for no hero, so nothing unlocks it");
        }
    }
}

void HelpTextTable::LoadEntries() {
    if (_entriesLoaded) {
        return;
    }
    // The page counts come from the order of the texts, which is the same in both languages.
    LoadTexts();
    // Moving the pages out leaves the table closed, and they are freed when this function returns.
    const HelpTexts texts = *std::exchange(_texts, std::nullopt);
    std::vector<HelpEntry> entries = DecodeHelpEntries(ReadRequiredFile(kHelpEntryFile), texts);
    // A page that only the other language lacks would stop the viewer once the player switched to it.
    const int other = 1 - GameMain::Language();
    const HelpTexts otherTexts = HelpTexts::Decode(ReadRequiredFile(kHelpTextFiles.at(other)));
    std::array<const HelpTexts*, 2> languages{};
    // The order must match `kHelpTextFiles`, from which `CheckEntries` takes the file name for its
    // message.
    languages.at(GameMain::Language()) = &texts;
    languages.at(other) = &otherTexts;
    CheckEntries(entries, languages);
    // The table changes to its loaded state only after all checks have passed, so after a failure
    // a later call reads the files again.
    _entries = std::move(entries);
    _entriesLoaded = true;
}

void HelpTextTable::LoadTexts() {
    if (!_texts) {
        _texts = HelpTexts::Decode(ReadRequiredFile(kHelpTextFiles.at(GameMain::Language())));
    }
}

}  // namespace ember
