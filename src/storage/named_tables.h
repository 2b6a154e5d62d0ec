#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/table_rows.h"

namespace ember {

/// The rows of the six named tables, in the order by which the menus number them. Rows are read by position.
struct NamedTableRows {
    std::vector<CatalogRow> categories;
    std::vector<CodedTextRow> actions;
    std::vector<TripleIdRow> partyActions;
    std::vector<IdTextRow> formations;
    std::vector<MessageRow> plans;
    std::vector<IdTextValueRow> partyItems;
};

/// Holds the named tables for the whole run, with one switch that drops them and stops their loading.
struct ListRegistry {
    static NamedTableRows& Lists();

    /// Loads the tables that are still empty.
    static void ReloadIfEnabled();
    static void SetEnabled(bool enabled);
    /// Empties the lists and stops further loading, when the flag is set.
    static void ClearIf(bool flag);
    static void ClearAll();
    /// A decimal integer, with an optional sign; any other text is a DataError.
    static int ParseInt(std::string_view text);
};

/// Loads the named tables: comma-separated numbers from the built-in resources, joined with their texts from the
/// message table in both languages.
struct NamedTableSet {
    static constexpr std::string_view kKeyPrefix = "tables/";
    static constexpr std::string_view kPartyActions = "party_actions";
    static constexpr std::string_view kPlans = "plans";
    static constexpr std::string_view kFormations = "formations";
    static constexpr std::string_view kPartyItems = "party_items";
    static constexpr std::string_view kCategories = "categories";
    static constexpr std::string_view kActions = "actions";
    static constexpr std::array kTableNames{kPartyActions, kPlans, kFormations, kPartyItems, kCategories, kActions};

    /// Loads one table into ListRegistry, unless it has rows already. An unknown name, a missing resource or a
    /// malformed line is an error; the rows before a malformed line stay.
    static void LoadTable(std::string_view name);
    static void LoadAll();
    /// Nothing marks the set loaded, so this stays false: each table's own rows tell LoadTable whether it is.
    static constexpr bool IsLoaded() { return false; }
    /// Reads every table, at start, and checks how their rows relate: none is empty, an extra action of a category is
    /// a row of the actions, and each party action beyond the joint ones belongs to a formation. A malformed or
    /// unrelated table is a DataError that names it. The lists of ListRegistry are left as they are; the rows read
    /// are returned, for the checks of those who name rows by number.
    static NamedTableRows CheckAll();
    /// The same, with each table's text from `readText`, given the table's name.
    static NamedTableRows CheckTables(const std::function<std::string(std::string_view)>& readText);
    /// A DataError that names the table, unless it holds the row that `user` names by number.
    static void RequireRow(std::string_view name, std::size_t rowCount, int row, std::string_view user);
    /// Appends the rows of a table's text to `lists`.
    static void ParseTable(std::string_view name, std::string_view text, NamedTableRows& lists);
};

}  // namespace ember
