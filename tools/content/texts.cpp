// The message table and the help library, from CSV files with a column for each language.

#include "content/texts.h"

#include <fmt/format.h>
#include <utf8.h>

#include <algorithm>

#include "content/builder.h"
#include "content/formats.h"
#include "core/util/parse.h"
#include "text/sources/help_file.h"
#include "text/sources/message_file.h"
#include "text/sources/text_spec.h"

namespace content {
namespace {

using ember::kLanguageCount;
using ember::MessageCategory;

constexpr std::string_view kMessageKind = "message";
constexpr std::string_view kHelpTopicKind = "help topic";
// The position is the language number used throughout: 0 is japanese, 1 is english. The same
// number picks the output files in BuildMessages and BuildHelp, so a change of order here would
// put texts into the other language's files.
constexpr std::array<std::string_view, kLanguageCount> kLanguageColumns{"japanese", "english"};
constexpr int kHelpCategoryCount = 5;

// Definitions and references have to spell a message alike to match, so both BuildMessages and
// ReferToMessage take the name from here.
std::string MessageName(MessageCategory category, int id) {
    return fmt::format("{} {}", ember::CategoryName(category), id);
}

// Both bounds are allowed: with 1 and 5, a cell of 5 passes, while 0 and 6 throw and blame the
// row.
int ReadInRange(const CsvRow& row, std::string_view column, int lowest, int highest) {
    const int value = row.Int(column);
    if (value < lowest || value > highest) {
        throw ContentError(row.where, fmt::format("{} must lie between {} and {}", column, lowest, highest));
    }
    return value;
}

MessageCategory ReadCategory(const CsvRow& row) {
    const MessageCategory category = ember::ParseCategoryName(row.Text("category"));
    // A value at or past the count is taken as a name that is no category, and stops here before
    // it can become part of a key.
    if (static_cast<int>(category) >= ember::kMessageCategoryCount) {
        throw ContentError(row.where, fmt::format("'{}' is not a message category", row.Text("category")));
    }
    return category;
}

// Gathers the rows of all files before encoding, since a language has one index file and one text
// file for the whole table. Each row goes into both languages under the same key, so the two
// tables hold the same messages.
void BuildMessages(Job& job) {
    std::array<ember::MessageFile::Texts, kLanguageCount> texts;
    for (const std::string& file : job.List("text/messages", ".csv")) {
        for (const CsvRow& row : job.ReadCsv(file).rows) {
            const MessageCategory category = ReadCategory(row);
            const int id = ReadInRange(row, "id", 1, ember::kHighestMessageId);
            // The name joins category and id, so the same id in two categories makes two separate
            // definitions.
            job.Define(kMessageKind, MessageName(category, id), row.where);
            for (int language = 0; language < kLanguageCount; ++language) {
                texts.at(language)[{category, id}] = ReadTranslation(row, language);
            }
        }
    }
    for (int language = 0; language < kLanguageCount; ++language) {
        const ember::MessageFile::Encoded files = ember::MessageFile::Encode(texts.at(language));
        job.WritePacked(ember::kMessageIndexFiles.at(language), files.index);
        job.WritePacked(ember::kMessageTextFiles.at(language), files.text);
    }
}

// A topic while it is being read. The rows are kept whole because BuildHelp takes the texts from
// them later, once for each language.
struct HelpTopic {
    ember::HelpEntry entry;
    std::vector<CsvRow> pages;
};

/// An optional column that names a message; 0 when the cell is empty.
std::uint8_t ReadMessageCell(Job& job, const CsvRow& row, std::string_view column, MessageCategory category) {
    if (row.Text(column).empty()) {
        return 0;
    }
    // The range starts at 1 because 0 already stands for no message, and ends at 255 so that the
    // cast below loses nothing.
    const int id = ReadInRange(row, column, 1, UINT8_MAX);
    ReferToMessage(job, category, id, row.where);
    return static_cast<std::uint8_t>(id);
}

// Fills the index record from a topic's first row, all but firstKey, which BuildHelp sets once the
// pages are numbered. It also defines the topic and refers to a HelpTitle message with the topic's
// own number.
ember::HelpEntry ReadHelpEntry(Job& job, const CsvRow& row) {
    ember::HelpEntry entry;
    entry.id = static_cast<std::uint16_t>(ReadInRange(row, "topic", 1, ember::kHighestHelpTopic));
    entry.category = static_cast<std::uint8_t>(ReadInRange(row, "category", 1, kHelpCategoryCount));
    entry.subcategory = ReadMessageCell(job, row, "group", MessageCategory::HelpGroup);
    entry.detail = ReadMessageCell(job, row, "place", MessageCategory::Place);

    const std::vector<std::string> heroes = SourceLine{row.Text("heroes"), row.where}.Words();
    // An empty cell turns on the flags of all heroes. Once any hero is named, the flags start off
    // instead, so "0 2" leaves only those for heroes 0 and 2 on.
    entry.heroFlags.fill(heroes.empty());
    for (const std::string& word : heroes) {
        const int hero = ParseInt(word, row.where);
        if (hero < 0 || hero >= ember::kHelpHeroCount) {
            throw ContentError(row.where, fmt::format("there is no hero {}", hero));
        }
        // A hero's number is not its flag's position, so it goes through the slot table; the check
        // above keeps that lookup in range.
        entry.heroFlags.at(ember::kHelpHeroSlots.at(hero)) = true;
    }

    job.Define(kHelpTopicKind, std::to_string(entry.id), row.where);
    ReferToMessage(job, MessageCategory::HelpTitle, entry.id, row.where);
    return entry;
}

/// A row with a topic number starts a topic; each row without one adds a page to it.
std::map<int, HelpTopic> ReadHelpTopics(Job& job) {
    // Sorted by topic number, so the order of files and rows does not affect the order of topics
    // in the output. Adding to a map leaves its other elements in place, which a vector would not
    // promise to the pointer below.
    std::map<int, HelpTopic> topics;
    for (const std::string& file : job.List("text/help", ".csv")) {
        HelpTopic* topic = nullptr;
        for (const CsvRow& row : job.ReadCsv(file).rows) {
            // The pointer is null at the start of each file, so the first row is read as a topic
            // even if its cell is empty, and pages cannot run on from the file before.
            if (topic == nullptr || !row.Text("topic").empty()) {
                const ember::HelpEntry entry = ReadHelpEntry(job, row);
                topic = &topics[entry.id];
                topic->entry = entry;
            }
            // The row that starts a topic is its first page too, so no topic is without pages.
            topic->pages.push_back(row);
            // Counted after the page is added, so a topic with exactly kMaxHelpPages pages still
            // passes.
            if (std::ssize(topic->pages) > ember::kMaxHelpPages) {
                throw ContentError(row.where, "the topic has too many pages");
            }
        }
    }
    return topics;
}

std::string ReadHelpPage(const CsvRow& row, int language) {
    std::string text = ReadTranslation(row, language);
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        // In "Press {x}" the braces stand at 6 and 8, which gives a name of length 1. Without a
        // closing brace the length wraps to a huge number and substr stops at the end, so the rest
        // of the text is checked as the name.
        const std::string name = text.substr(open + 1, text.find('}', open) - open - 1);
        if (std::ranges::count(ember::kHelpTagWords, name) == 0) {
            throw ContentError(row.where, fmt::format("'{}' is not a help tag", name));
        }
    }
    return text;
}

// Page keys run on from 1 through all topics, and a topic stores only its first. If topic 3 has
// three pages and topic 7 has two, topic 3 gets firstKey 1 and topic 7 gets 4.
void BuildHelp(Job& job) {
    std::vector<ember::HelpEntry> entries;
    std::array<std::vector<ember::HelpPage>, kLanguageCount> pages;
    std::int32_t key = 1;
    for (auto& [id, topic] : ReadHelpTopics(job)) {
        topic.entry.firstKey = key;
        entries.push_back(topic.entry);
        for (const CsvRow& row : topic.pages) {
            for (int language = 0; language < kLanguageCount; ++language) {
                // Both languages store the page under the same key, so one entry table serves
                // both; the key may move on only after this loop.
                pages.at(language).push_back({key, ReadHelpPage(row, language)});
            }
            ++key;
        }
    }
    job.WritePacked(ember::kHelpEntryFile, ember::EncodeHelpEntries(entries));
    for (int language = 0; language < kLanguageCount; ++language) {
        job.WritePacked(ember::kHelpTextFiles.at(language), ember::HelpTexts::Encode(pages.at(language)));
    }
}

}  // namespace

void ReferToMessage(Job& job, MessageCategory category, int id, const Location& where) {
    job.Refer(kMessageKind, MessageName(category, id), where);
}

std::string ReadTranslation(const CsvRow& row, int language) {
    const std::string_view column = kLanguageColumns.at(language);
    const std::string& text = row.Text(column);
    // Both languages must be filled in for each row, as there is no falling back to the other one.
    // The error names the column's own place, not just the row.
    if (text.empty() || !utf8::is_valid(text.begin(), text.end())) {
        throw ContentError(row.Where(column), fmt::format("the {} text is empty or not UTF-8", column));
    }
    return ember::ReplaceAll(text, "\\n", "\n");
}

// Each job is added under the name of the folder that it reads.
void PlanTexts(Builder& builder) {
    builder.Add("text/messages", BuildMessages);
    builder.Add("text/help", BuildHelp);
}

}  // namespace content
