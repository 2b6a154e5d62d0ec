/*
 * Serves display texts from one shared set of tables, which holds the decoded files of both
 * languages and the placeholder values waiting for the next fetch. Each public fetch ends in
 * GetTextForLanguage, which loads the files if needed, copies the message and lets ExpandTags
 * rewrite the copy. Placeholders are therefore set first and fetched second, and a fetch that
 * resolves all tags uses them up.
 */
#include "text/sources/message_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/game_main.h"
#include "core/util/parse.h"
#include "text/sources/message_file.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

using Placeholders = std::map<std::string, std::string, std::less<>>;

struct Tables {
    std::vector<MessageFile> languages;
    Placeholders placeholders;
};

Tables& GetTables() {
    static Tables tables;
    return tables;
}

/// Values can spell new tags out of their pieces, which no look ahead finds; these limits end such a chain.
constexpr int kMaxExpansions = 64;
constexpr std::size_t kMaxExpandedSize = 16384;

/// Where the next tag's brackets are. `close` may lie before `open`.
struct Brackets {
    std::size_t open;
    std::size_t close;

    // Tag and Name need this to hold, because their lengths are unsigned differences. In "Found
    // <item>!" open is 6 and close is 11, so the tag is 6 characters long and the name 4.
    bool InOrder() const { return open < close; }
    std::string Tag(std::string_view text) const { return std::string(text.substr(open, close + 1 - open)); }
    std::string Name(std::string_view text) const { return std::string(text.substr(open + 1, close - open - 1)); }
};

// Looks for the first opening and the first closing bracket separately. Curly brackets get their
// turn only when one of the angle brackets is missing, so a stray ">" ahead of a "<" hides every
// curly tag.
std::optional<Brackets> FindBrackets(std::string_view text) {
    for (const std::string_view pair : {"<>", "{}"}) {
        const Brackets found{text.find(pair[0]), text.find(pair[1])};
        if (found.open != std::string_view::npos && found.close != std::string_view::npos) {
            return found;
        }
    }
    return std::nullopt;
}

bool HoldsTag(std::string_view text, std::string_view name) {
    return text.find(fmt::format("<{}>", name)) != std::string_view::npos ||
           text.find(fmt::format("{{{}}}", name)) != std::string_view::npos;
}

/// Whether expanding `value` brings up the tag `name`, directly or through other placeholders.
bool LeadsTo(std::string_view value, std::string_view name, std::set<std::string_view>& visited) {
    for (const auto& [other, otherValue] : GetTables().placeholders) {
        if (!HoldsTag(value, other)) {
            continue;
        }
        // The name is compared before the visited set is asked, so a loop back to it is always
        // noticed. The set stops the search from circling among other placeholders: with a = "<b>"
        // and b = "<a>", the search for a goes through b and finds a.
        if (other == name || (visited.insert(other).second && LeadsTo(otherValue, name, visited))) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> FindReplacement(const std::string& name) {
    static const Placeholders kBuiltIn{{"blank", ""}, {"br", "\n"}, {"ellipsis", "…"}};

    const Placeholders& placeholders = GetTables().placeholders;
    // A placeholder that was set wins over a built-in of the same name, even when its value loops
    // and nothing is returned.
    if (const auto found = placeholders.find(name); found != placeholders.end()) {
        std::set<std::string_view> visited;
        return LeadsTo(found->second, name, visited) ? std::nullopt : std::optional(found->second);
    }
    if (const auto found = kBuiltIn.find(name); found != kBuiltIn.end()) {
        return found->second;
    }
    return std::nullopt;
}

}  // namespace

void MessageTable::Load() {
    std::vector<MessageFile> languages;
    for (int language = 0; language < kLanguageCount; ++language) {
        const engine::Bytes index = ReadRequiredFile(kMessageIndexFiles.at(language));
        const engine::Bytes text = ReadRequiredFile(kMessageTextFiles.at(language));
        languages.push_back(MessageFile::Decode(index, text));
    }
    // Assigned only after both languages have decoded, so a throw above changes nothing. This also
    // drops the placeholders.
    GetTables() = {std::move(languages), {}};
}

namespace {

/// The first fetch reads the files, keeping the placeholders set before.
const Tables& LoadedTables() {
    Tables& tables = GetTables();
    if (tables.languages.empty()) {
        // Copied, not moved, so that the placeholders survive a Load that throws.
        Placeholders waiting = tables.placeholders;
        MessageTable::Load();
        tables.placeholders = std::move(waiting);
    }
    return tables;
}

}  // namespace

std::string MessageTable::GetText(MessageCategory category, int id, int language) {
    const bool isChosen = language >= 0 && language < kLanguageCount;
    return GetTextForLanguage(category, id, isChosen ? language : GameMain::Language());
}

std::string MessageTable::GetTextInCurrentLanguage(MessageCategory category, int id) {
    return GetText(category, id, kCurrentLanguage);
}

std::string MessageTable::GetTextForLanguage(MessageCategory category, int id, int language) {
    const Tables& tables = LoadedTables();
    const MessageFile& file = tables.languages.at(language);
    // Returns before ExpandTags, so the placeholders stay set for the next fetch.
    if (!file.Covers(category, id)) {
        return {};
    }
    std::string text(file.Text(category, id));
    ExpandTags(text);
    return text;
}

bool MessageTable::Covers(MessageCategory category, int id) {
    return std::ranges::all_of(LoadedTables().languages,
                               [&](const MessageFile& file) { return file.Covers(category, id); });
}

void MessageTable::SetPlaceholder(std::string_view name, std::string_view value) {
    GetTables().placeholders.insert_or_assign(std::string(name), value);
}

void MessageTable::ExpandTags(std::string& text) {
    for (int round = 0; round < kMaxExpansions; ++round) {
        const std::optional<Brackets> brackets = FindBrackets(text);
        if (!brackets) {
            GetTables().placeholders.clear();
            return;
        }
        if (!brackets->InOrder() || text.size() > kMaxExpandedSize) {
            return;
        }
        const std::optional<std::string> replacement = FindReplacement(brackets->Name(text));
        if (!replacement) {
            return;
        }
        // The replacement may bring new tags, which later rounds pick up: with item = "<metal>
        // Sword" and metal = "Iron", "Found <item>!" takes two rounds, and the third finds no tag
        // and clears the placeholders. Running out of rounds keeps them.
        text = ReplaceAll(text, brackets->Tag(text), *replacement);
    }
}

std::vector<std::string> MessageTable::GetTagNames(MessageCategory category, int id) {
    // This is a real fetch, so it uses placeholders and may clear them. Expansion stops at the
    // first unknown name, so known tags after it are listed too: "<x> <br>" without a value for x
    // gives x and br.
    std::string text = GetText(category, id);
    std::vector<std::string> names;
    for (auto brackets = FindBrackets(text); brackets && brackets->InOrder(); brackets = FindBrackets(text)) {
        names.push_back(brackets->Name(text));
        text = ReplaceAll(text, brackets->Tag(text), "");
    }
    return names;
}

}  // namespace ember
