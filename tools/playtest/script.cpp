#include "playtest/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "content/source_text.h"
#include "engine/platform/files.h"

namespace playtest {
namespace {

constexpr int kDeepestInclude = 16;

Step ParseStep(const content::SourceLine& line) {
    std::vector<std::string> words = line.Words();
    words.erase(std::ranges::find(words, "#"), words.end());
    return {.verb = words.at(0),
            .arguments = {words.begin() + 1, words.end()},
            .place = fmt::format("{}:{}", line.where.file, line.where.line)};
}

void AppendFile(const std::filesystem::path& file, int depth, std::vector<Leg>& legs);

/// The steps of a file that a `while` or an `if` plays in the same process.
std::vector<Step> ReadBody(const std::filesystem::path& file, int depth, const std::string& place) {
    std::vector<Leg> legs(1);
    AppendFile(file, depth, legs);
    if (legs.size() != 1) {
        throw Failure(place + ": a restart cannot stand in " + file.string());
    }
    return std::move(legs.front());
}

void AppendFile(const std::filesystem::path& file, int depth, std::vector<Leg>& legs) {
    const auto text = engine::ReadFile(file);
    if (!text) {
        throw Failure("cannot read " + file.string());
    }
    if (depth > kDeepestInclude) {
        throw Failure(file.string() + " includes itself");
    }
    for (const content::SourceLine& line : content::SplitLines(engine::AsText(*text), file)) {
        Step step = ParseStep(line);
        if (step.verb == "include") {
            AppendFile(file.parent_path() / step.Text(0), depth + 1, legs);
        } else if (step.verb == "while" || step.verb == "if") {
            // while CONDITION FRAMES FILE, if CONDITION... FILE: the file is the last word.
            step.body = ReadBody(file.parent_path() / step.Text(step.arguments.size() - 1), depth + 1, step.place);
            legs.back().push_back(std::move(step));
        } else if (step.verb == "restart") {
            legs.emplace_back();
        } else {
            legs.back().push_back(std::move(step));
        }
    }
}

}  // namespace

const std::string& Step::Text(std::size_t index) const {
    if (index >= arguments.size()) {
        throw Failure(fmt::format("'{}' needs more arguments", verb));
    }
    return arguments[index];
}

int Step::Number(std::size_t index) const {
    const std::string& text = Text(index);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw Failure(fmt::format("'{}' is not a number", text));
    }
    return value;
}

std::vector<Leg> ReadScript(const std::filesystem::path& file) {
    std::vector<Leg> legs(1);
    AppendFile(file, 0, legs);
    return legs;
}

}  // namespace playtest
