/*
 * Turns the comma-separated text of six tables into typed rows, filling in labels and descriptions
 * from the message table in Japanese and English. ParseTable splits the text, VisitTable picks the
 * list and the row reader that belong to a table's name, and the reader joins a row's numbers with
 * messages chosen mostly by the row's position. Ordinary loading fills the shared lists of
 * ListRegistry, a table at a time and only where its list is empty. The check at start takes the
 * same way into lists of its own, with requireTexts set, and then compares the tables with one
 * another.
 */
#include "storage/named_tables.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/math_util.h"
#include "core/util/parse.h"
#include "storage/delimited_text_table.h"
#include "storage/text_resource.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

using Fields = DelimitedTextTable::Row;
using enum MessageCategory;

struct TextPair {
    std::string japanese;
    std::string english;
};

/// While the tables are checked at start, a row that names a message the messages lack is refused: its label would
/// stay empty.
bool requireTexts = false;

// Fetches one message in both languages. The covering test counts only while CheckTables has set
// requireTexts; an ordinary load goes straight to the two lookups.
TextPair Text(MessageCategory category, int id) {
    if (requireTexts && !MessageTable::Covers(category, id)) {
        throw DataError(fmt::format("a row names message {} of category {}, which the messages lack", id,
                                    static_cast<int>(category)));
    }
    return {MessageTable::GetTextForLanguage(category, id, LanguageSetting::kJapanese),
            MessageTable::GetTextForLanguage(category, id, LanguageSetting::kEnglish)};
}

TextPair FieldPair(const Fields& fields, int first) {
    return {At(fields, first), At(fields, first + 1)};
}

int Number(const Fields& fields, int index) {
    return ParseDecimal(At(fields, index));
}

/// Rows beyond the last item or skill stand for fixed commands.
constexpr int kFirstFixedRow = 256;

/// The joint actions of the party, which the formations' own actions follow.
constexpr int kActionCount = 64;

/// The second column of an action's row on the command pages, the party's and a member's alike.
TextPair CostLabel() {
    constexpr int kCostLabel = 810;
    return Text(System, kCostLabel);
}

/// The party actions are followed by the changes of formation, which share one description.
TripleIdRow ReadPartyAction(const Fields& fields, int row) {
    // Rows count from 0 and messages from 1. Row 63 is the last joint action and takes PartyAction
    // message 64; row 64 starts the formation changes with Formation message 1, and row 70 takes
    // message 7.
    const bool isAction = row < kActionCount;
    const TextPair name = isAction ? Text(PartyAction, row + 1) : Text(Formation, row - kActionCount + 1);
    // Capping the row at 64 gives the formation changes one FormationEffect message, 65, while a
    // joint action such as row 10 keeps its own, 11.
    const TextPair effect = Text(FormationEffect, std::min(row, kActionCount) + 1);
    const TextPair cost = CostLabel();
    return {Number(fields, 0), Number(fields, 1), Number(fields, 2), cost.japanese, cost.english,
            name.japanese,     name.english,      effect.japanese,   effect.english};
}

// A plan's place in the table picks its texts: row 3 takes System messages 264 and 278 beside the
// shared title, 260. Names and descriptions start 14 messages apart, so the numbering has room for
// rows 0 to 13; row 14 would take 275, the first description, as its name.
MessageRow ReadPlan(const Fields& fields, int row) {
    constexpr int kTitleMessage = 260;
    constexpr int kFirstName = 261;
    constexpr int kFirstInfo = 275;
    const TextPair title = Text(System, kTitleMessage);
    const TextPair name = Text(System, kFirstName + row);
    const TextPair info = Text(System, kFirstInfo + row);
    return {Number(fields, 0), title.japanese, title.english, name.japanese, name.english, info.japanese, info.english};
}

/// Formations are grouped by the number of members that they place.
TextPair FormationHeading(int number) {
    struct Group {
        int first;
        int last;
        int message;
    };
    // Formation numbers count from 1: number 17 lies in 16 to 20 and gets message 288. The numbers
    // 12 to 15, 21 to 24, 28 and 29 belong to no group.
    constexpr std::array<Group, 5> kGroups{{{1, 11, 289}, {16, 20, 288}, {25, 27, 287}, {30, 31, 286}, {32, 32, 285}}};
    for (const Group& group : kGroups) {
        if (MathUtil::InRange(number, group.first, group.last)) {
            return Text(System, group.message);
        }
    }
    // A formation outside the groups gets an empty heading in both languages. Text is not called
    // for it, so the check at start accepts it too.
    return {};
}

// The row's position decides the texts: row 0 is formation 1 and takes message 1 of both Formation
// and FormationInfo. Moving a line within the table gives it other texts, whatever number its
// first column holds.
IdTextRow ReadFormation(const Fields& fields, int row) {
    const TextPair heading = FormationHeading(row + 1);
    const TextPair name = Text(Formation, row + 1);
    const TextPair info = Text(FormationInfo, row + 1);
    return {Number(fields, 0), heading.japanese, heading.english, name.japanese,
            name.english,      info.japanese,    info.english};
}

IdTextValueRow ReadPartyItem(const Fields& fields, int row) {
    constexpr int kCommonInfo = 9;
    constexpr int kFirstOwnInfo = 11;
    constexpr int kFirstOwnRow = 5;
    constexpr int kLastOwnRow = 7;
    // Rows 5, 6 and 7 have descriptions of their own, SkillInfo 11, 12 and 13; the other rows
    // share SkillInfo 9.
    const bool hasOwnInfo = MathUtil::InRange(row, kFirstOwnRow, kLastOwnRow);
    constexpr int kCountLabel = 1150;
    const TextPair name = Text(Item, row + 1);
    const TextPair info = Text(SkillInfo, hasOwnInfo ? kFirstOwnInfo + row - kFirstOwnRow : kCommonInfo);
    const TextPair count = Text(System, kCountLabel);
    return {Number(fields, 0), count.japanese, count.english, name.japanese,
            name.english,      info.japanese,  info.english,  Number(fields, 5)};
}

TextPair CategoryName(const Fields& fields, int row) {
    constexpr std::array<std::pair<MessageCategory, int>, 3> kFixedNames{{{Skill, 261}, {Skill, 260}, {System, 240}}};
    if (row < kFirstFixedRow) {
        return Text(Item, row + 1);
    }
    // Rows 256 to 258 take the fixed names above, so row 257 is Skill message 260. From row 259
    // on, the name comes from columns 1 and 2 of the table, which are not read for earlier rows.
    if (!HasIndex(kFixedNames, row - kFirstFixedRow)) {
        return FieldPair(fields, 1);
    }
    const auto [category, id] = At(kFixedNames, row - kFirstFixedRow);
    return Text(category, id);
}

CatalogRow ReadCategory(const Fields& fields, int row) {
    const TextPair name = CategoryName(fields, row);
    return {Number(fields, 0), name.japanese, name.english, Number(fields, 3), Number(fields, 4), Number(fields, 5)};
}

/// The name and the description.
std::pair<TextPair, TextPair> ActionTexts(const Fields& fields, int row) {
    struct Messages {
        MessageCategory nameCategory;
        int name;
        int info;
    };
    // Borrowing starts one row after the fixed rows do, so row 256 gives index -1 and keeps its
    // own texts. Rows 257 to 265 borrow: row 260 has index 3 and takes EnemySkill message 156 as
    // its name and SkillInfo message 263 as its description.
    constexpr int kFirstBorrowedRow = kFirstFixedRow + 1;
    constexpr std::array<Messages, 9> kBorrowed{{{Skill, 258, 258},
                                                 {Skill, 259, 259},
                                                 {EnemySkill, 16, 262},
                                                 {EnemySkill, 156, 263},
                                                 {EnemySkill, 160, 264},
                                                 {EnemySkill, 168, 265},
                                                 {EnemySkill, 252, 266},
                                                 {EnemySkill, 47, 267},
                                                 {EnemySkill, 46, 268}}};
    if (row < kFirstFixedRow) {
        return {Text(Skill, row + 1), Text(SkillInfo, row + 1)};
    }
    if (!HasIndex(kBorrowed, row - kFirstBorrowedRow)) {
        return {FieldPair(fields, 4), FieldPair(fields, 6)};
    }
    const Messages& messages = At(kBorrowed, row - kFirstBorrowedRow);
    return {Text(messages.nameCategory, messages.name), Text(SkillInfo, messages.info)};
}

CodedTextRow ReadAction(const Fields& fields, int row) {
    // Every row past the skills holds the fields of its own texts, even where it borrows those of a skill.
    constexpr int kFixedRowFields = 8;
    // ActionTexts reaches columns 4 to 7 only for fixed rows that borrow nothing, so the last of
    // them, 7, is touched here for the borrowing rows as well.
    if (row >= kFirstFixedRow) {
        At(fields, kFixedRowFields - 1);
    }
    const auto [name, info] = ActionTexts(fields, row);
    const TextPair cost = CostLabel();
    return {Number(fields, 0), At(fields, 1), Number(fields, 2), Number(fields, 3), cost.japanese,
            cost.english,      name.japanese, name.english,      info.japanese,     info.english};
}

/// Calls `visit` with the list of that table and the function that reads one of its rows.
template <typename Lists, typename Visit>
void VisitTable(std::string_view name, Lists& lists, Visit visit) {
    // The lists differ in row type, so `visit` has to be generic; callers that need just the list
    // ignore the reader. A name added to kTableNames needs a branch here, or LoadAll and
    // CheckTables end in the error below.
    if (name == NamedTableSet::kPartyActions) {
        visit(lists.partyActions, ReadPartyAction);
    } else if (name == NamedTableSet::kPlans) {
        visit(lists.plans, ReadPlan);
    } else if (name == NamedTableSet::kFormations) {
        visit(lists.formations, ReadFormation);
    } else if (name == NamedTableSet::kPartyItems) {
        visit(lists.partyItems, ReadPartyItem);
    } else if (name == NamedTableSet::kCategories) {
        visit(lists.categories, ReadCategory);
    } else if (name == NamedTableSet::kActions) {
        visit(lists.actions, ReadAction);
    } else {
        throw DataError("there is no table named " + std::string(name));
    }
}

// Consulted by ReloadIfEnabled alone: LoadTable and LoadAll load even while it is false.
bool loadingEnabled = true;

std::string TableKey(std::string_view name) {
    return std::string(NamedTableSet::kKeyPrefix).append(name);
}

// Puts the table's key before the problem, as in "tables/plans: it has no row".
[[noreturn]] void Refuse(std::string_view name, const std::string& problem) {
    throw DataError(fmt::format("{}: {}", TableKey(name), problem));
}

// Needs the complete set of lists, since it compares tables with each other, and so runs after the
// last one is parsed.
void CheckRelations(const NamedTableRows& lists) {
    for (const std::string_view name : NamedTableSet::kTableNames) {
        VisitTable(name, lists, [name](const auto& list, auto /*readRow*/) {
            if (list.empty()) {
                Refuse(name, "it has no row");
            }
        });
    }
    // A category's command row offers its extra actions by their rows in the action table; below 0 is none.
    for (int row = 0; row < std::ssize(lists.categories); ++row) {
        const CatalogRow& category = At(lists.categories, row);
        for (const int action : {category.valueA, category.valueB}) {
            // std::ssize keeps this comparison signed. Against an unsigned size, a -1 that means
            // none would turn into a huge number and be refused. With 300 actions, 299 passes and
            // 300 does not.
            if (action >= std::ssize(lists.actions)) {
                Refuse(NamedTableSet::kCategories, fmt::format("row {} offers action {}, where there are {}", row,
                                                               action, std::ssize(lists.actions)));
            }
        }
    }
    // With 70 party actions, 6 belong to formations, so at least 6 formations must exist. More
    // formations than actions are accepted.
    const std::int64_t formationActions = std::ssize(lists.partyActions) - kActionCount;
    if (formationActions > std::ssize(lists.formations)) {
        Refuse(NamedTableSet::kPartyActions, fmt::format("it has actions for {} formations, where there are {}",
                                                         formationActions, std::ssize(lists.formations)));
    }
}

}  // namespace

void NamedTableSet::ParseTable(std::string_view name, std::string_view text, NamedTableRows& lists) {
    DelimitedTextTable table;
    table.Parse(text, ',');
    VisitTable(name, lists, [&table](auto& list, auto readRow) {
        // The readers get the row's place in this text, not in the list, because message numbers
        // are derived from it. Rows are appended, so parsing the same table twice into one list
        // would double it.
        for (int row = 0; row < table.count; ++row) {
            list.push_back(readRow(At(table.rows, row), row));
        }
    });
}

// An empty list is what marks a table as not loaded. VisitTable runs first, so an unknown name
// fails before a resource is read.
void NamedTableSet::LoadTable(std::string_view name) {
    VisitTable(name, ListRegistry::Lists(), [name](const auto& list, auto /*readRow*/) {
        if (list.empty()) {
            ParseTable(name, ReadTextResource(std::string(kKeyPrefix).append(name)), ListRegistry::Lists());
        }
    });
}

// Goes in the order of kTableNames; an error in one table leaves those after it unread.
void NamedTableSet::LoadAll() {
    std::ranges::for_each(kTableNames, LoadTable);
}

NamedTableRows NamedTableSet::CheckAll() {
    return CheckTables([](std::string_view name) { return ReadTextResource(TableKey(name)); });
}

NamedTableRows NamedTableSet::CheckTables(const std::function<std::string(std::string_view)>& readText) {
    NamedTableRows lists;
    // The destructor lowers the flag even when a refusal leaves the function by exception;
    // otherwise later ordinary loads would refuse missing messages too. Copying is barred, as a
    // copy's end would lower the flag early.
    struct RequiringTexts {
        RequiringTexts() { requireTexts = true; }
        ~RequiringTexts() { requireTexts = false; }
        RequiringTexts(const RequiringTexts&) = delete;
        RequiringTexts& operator=(const RequiringTexts&) = delete;
    } const requiring;
    for (const std::string_view name : kTableNames) {
        try {
            ParseTable(name, readText(name), lists);
        } catch (const std::out_of_range& error) {
            // Both kinds of error leave as a DataError that begins with the table's key. The first
            // table that fails ends the check.
            Refuse(name, error.what());
        } catch (const DataError& error) {
            Refuse(name, error.what());
        }
    }
    // Stays outside the try block because its refusals already carry the table's name.
    CheckRelations(lists);
    return lists;
}

// Takes the count from the caller, so it serves the rows returned by CheckAll as well as those in
// ListRegistry.
void NamedTableSet::RequireRow(std::string_view name, std::size_t rowCount, int row, std::string_view user) {
    if (row < 0 || static_cast<std::size_t>(row) >= rowCount) {
        Refuse(name, fmt::format("{} name row {}, where there are {}", user, row, rowCount));
    }
}

// The lists are made at the first call and the same object is returned from then on, so a
// reference to it survives ClearAll, though references to single rows do not.
NamedTableRows& ListRegistry::Lists() {
    static NamedTableRows lists;
    return lists;
}

// Lists that have rows are left alone, so reading them afresh takes a ClearAll first.
void ListRegistry::ReloadIfEnabled() {
    if (loadingEnabled) {
        NamedTableSet::LoadAll();
    }
}

void ListRegistry::SetEnabled(bool enabled) {
    loadingEnabled = enabled;
}

// After a clearing, ReloadIfEnabled does nothing until SetEnabled(true) is called, which itself
// loads nothing.
void ListRegistry::ClearIf(bool flag) {
    if (flag) {
        ClearAll();
        loadingEnabled = false;
    }
}

// Leaves loadingEnabled as it is, so the next ReloadIfEnabled can fill the lists again.
void ListRegistry::ClearAll() {
    Lists() = {};
}

int ListRegistry::ParseInt(std::string_view text) {
    return ParseDecimal(text);
}

}  // namespace ember
