// The army battles' messages and side names: a line a number in each language, with their control codes checked.

#include <fmt/format.h>

#include <map>

#include "battle/rules/battle_text_codes.h"
#include "content/builder.h"
#include "content/formats.h"

namespace content {
namespace {

namespace Code = ember::BattleTextCode;

// Registers two build steps, each of which turns one CSV table into one packed text file per
// language. A step reads its rows, checks the number and both languages' texts, and collects them
// in one ordered map per language. The map is then flattened so that a text's line position is its
// number, which is why gaps are filled and line breaks refused. Each accepted number is also
// defined under a kind, so that other tables can refer to it. A broken rule throws ContentError
// with its place.
constexpr const char* kMessagesFile = "army/messages.csv";
constexpr const char* kSideNamesFile = "army/side_names.csv";
// The order matters: a column's index also selects the map in Lines and the output name in
// kMessageFiles and kSideNameFiles.
constexpr std::array<std::string_view, 2> kLanguageColumns{"japanese", "english"};
// Join writes a line for every number up to the greatest one used, so this bound also limits how
// far a single row can stretch the output.
constexpr int kLargestNumber = 4095;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// The code of the group at `at`, which must begin with a dollar sign, and where the group ends.
int ReadGroup(std::string_view text, std::size_t& at) {
    // A second dollar sign is optional: "$45" gives 0x45 and moves `at` by three, "$$45" gives the
    // same code and moves it by four. On failure the result is -1 and `at` stays where it was.
    std::size_t digits = at + 1;
    if (digits < text.size() && text[digits] == '$') {
        ++digits;
    }
    // The length test must come first, since it keeps both digit reads inside the text.
    if (digits + 2 > text.size() || HexDigit(text[digits]) < 0 || HexDigit(text[digits + 1]) < 0) {
        return -1;
    }
    at = digits + 2;
    return HexDigit(text[digits]) * 16 + HexDigit(text[digits + 1]);
}

/// The codes of the text, in order.
std::vector<int> TextCodes(std::string_view text, const Location& where) {
    std::vector<int> codes;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '$') {
            ++at;
            continue;
        }
        const int code = ReadGroup(text, at);
        if (code < 0) {
            throw ContentError(where, "a '$' must be followed by two hexadecimal digits");
        }
        if (code < Code::kFirstCode || code > Code::kLastCode) {
            throw ContentError(where, fmt::format("${:02X} is no control code", code));
        }
        // The argument is skipped but not added to the list, so an argument whose value equals a
        // control code is not mistaken for one. Its value is not held to the code range.
        if (Code::TakesArgument(code)) {
            if (at >= text.size() || text[at] != '$' || ReadGroup(text, at) < 0) {
                throw ContentError(where, fmt::format("${:02X} needs an argument", code));
            }
        }
        codes.push_back(code);
    }
    return codes;
}

void CheckMessage(int id, std::string_view text, const Location& where) {
    const std::vector<int> codes = TextCodes(text, where);
    if (id == Code::kInformationPage) {
        // Both tests are needed: the last code alone would allow plain text after it, and the
        // ending alone would accept a "$45" that is really the argument of the code before it.
        if (codes.empty() || codes.back() != Code::kWaitQuietly || !text.ends_with("$45")) {
            throw ContentError(where, "the information page must end with $45");
        }
        if (std::ranges::find(codes, Code::kWaitWithArrow) != codes.end()) {
            throw ContentError(where, "the information page may not wait with $37");
        }
    }
}

using Lines = std::array<std::map<int, std::string>, 2>;

/// Defines each number as `kind`, for the tables that name them.
Lines ReadLines(Job& job, const char* file, bool messages, std::string_view kind) {
    Lines lines;
    for (const CsvRow& row : job.ReadCsv(file).rows) {
        const int id = row.Int("id");
        if (id < 0 || id > kLargestNumber) {
            throw ContentError(row.where, fmt::format("the number must lie between 0 and {}", kLargestNumber));
        }
        for (std::size_t language = 0; language < kLanguageColumns.size(); ++language) {
            const std::string& text = row.Text(kLanguageColumns[language]);
            // A line break inside a text would move every later number down by one line in the
            // joined file.
            if (text.find('\n') != std::string::npos) {
                throw ContentError(row.where, "a text must stand on one line");
            }
            if (messages) {
                CheckMessage(id, text, row.where);
            } else if (text.find('$') != std::string::npos) {
                throw ContentError(row.where, "a side's name may not hold a '$'");
            }
            // Both maps receive the same numbers, so a repeated number already fails at the first
            // language.
            if (!lines[language].emplace(id, text).second) {
                throw ContentError(row.where, fmt::format("number {} is given twice", id));
            }
        }
        job.Define(kind, std::to_string(id), row.where);
    }
    return lines;
}

// Line n, counted from zero, holds text n, and missing numbers become empty lines. With texts 0
// and 2 and a minimum of 2, the count is 3 and the result is "a\n\nc\n"; a minimum of 5 would add
// two more empty lines.
std::string Join(const std::map<int, std::string>& lines, int minimum) {
    const int count = std::max(minimum, lines.empty() ? 0 : lines.rbegin()->first + 1);
    std::string text;
    for (int id = 0; id < count; ++id) {
        const auto found = lines.find(id);
        if (found != lines.end()) {
            text += found->second;
        }
        text += '\n';
    }
    return text;
}

void Write(Job& job, std::string_view name, const std::string& text) {
    job.WritePacked(std::string(name), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace

// The lambdas capture nothing and use only constants, so they do not depend on this call's locals.
void PlanArmyTexts(Builder& builder) {
    builder.Add(kMessagesFile, [](Job& job) {
        const Lines messages = ReadLines(job, kMessagesFile, true, kinds::kArmyMessage);
        for (std::size_t language = 0; language < messages.size(); ++language) {
            if (!messages[language].contains(Code::kInformationPage)) {
                throw ContentError({kMessagesFile}, "the information page, message 235, is missing");
            }
            Write(job, Code::kMessageFiles[language], Join(messages[language], Code::kMinimumMessages));
        }
    });
    builder.Add(kSideNamesFile, [](Job& job) {
        const Lines names = ReadLines(job, kSideNamesFile, false, kinds::kArmySideName);
        for (std::size_t language = 0; language < names.size(); ++language) {
            if (!names[language].contains(Code::kPartyArmyName)) {
                throw ContentError({kSideNamesFile},
                                   fmt::format("the party's own army, name {}, is missing", Code::kPartyArmyName));
            }
            Write(job, Code::kSideNameFiles[language], Join(names[language], Code::kSideNameLines));
        }
    });
}

}  // namespace content
