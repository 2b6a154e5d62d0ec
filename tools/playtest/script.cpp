#include "playtest/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "content/source_text.h"
#include "engine/platform/files.h"

namespace playtest {
namespace {

Step ParseStep(const content::SourceLine& line) {
    std::vector<std::string> words = line.Words();
    words.erase(std::ranges::find(words, "#"), words.end());
    return {.verb = words.at(0),
            .arguments = {words.begin() + 1, words.end()},
            .place = fmt::format("{}:{}", line.where.file, line.where.line)};
}

/// The files being read, the outermost first, each by its resolved path: a file that stands here already would include
/// itself. A file read before in another branch may be read again.
using IncludeStack = std::vector<std::filesystem::path>;

void AppendFile(const std::filesystem::path& file, IncludeStack& stack, std::vector<Leg>& legs);

/// The steps of a file that a `while` or an `if` plays in the same process.
std::vector<Step> ReadBody(const std::filesystem::path& file, IncludeStack& stack, const std::string& place) {
    std::vector<Leg> legs(1);
    AppendFile(file, stack, legs);
    if (legs.size() != 1) {
        throw Failure(place + ": a restart cannot stand in " + file.string());
    }
    return std::move(legs.front());
}

void AppendFile(const std::filesystem::path& file, IncludeStack& stack, std::vector<Leg>& legs) {
    const auto text = engine::ReadFile(file);
    if (!text) {
        throw Failure("cannot read " + file.string());
    }
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    if (error) {
        resolved = std::filesystem::absolute(file).lexically_normal();
    }
    if (std::ranges::find(stack, resolved) != stack.end()) {
        std::string chain;
        for (auto open = std::ranges::find(stack, resolved); open != stack.end(); ++open) {
            chain += open->filename().string() + " -> ";
        }
        throw Failure(file.string() + " includes itself (" + chain + resolved.filename().string() + ")");
    }
    stack.push_back(resolved);
    for (const content::SourceLine& line : content::SplitLines(engine::AsText(*text), file)) {
        Step step = ParseStep(line);
        if (step.verb == "include") {
            AppendFile(file.parent_path() / step.Text(0), stack, legs);
        } else if (step.verb == "while" || step.verb == "if") {
            // while CONDITION FRAMES FILE, if CONDITION... FILE: the file is the last word.
            step.body = ReadBody(file.parent_path() / step.Text(step.arguments.size() - 1), stack, step.place);
            legs.back().push_back(std::move(step));
        } else if (step.verb == "restart") {
            legs.emplace_back();
        } else {
            legs.back().push_back(std::move(step));
        }
    }
    stack.pop_back();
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
    IncludeStack stack;
    AppendFile(file, stack, legs);
    return legs;
}

}  // namespace playtest
