/*
 * Keeps a message's header lines in one ordered list and edits or searches it by name. Every
 * lookup and removal goes through SameName, so the case of letters never matters, while ToString
 * writes names as they were stored.
 */
#include "storage/web/http_headers.h"

#include <algorithm>
#include <cctype>

namespace ember {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The letter is taken as unsigned because tolower is undefined for negative values other than
    // EOF.
    std::ranges::transform(lower, lower.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return lower;
}

}  // namespace

bool HttpHeaders::SameName(std::string_view one, std::string_view other) {
    return std::ranges::equal(one, other,
                              [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

void HttpHeaders::Add(std::string name, std::string value) {
    _lines.push_back({std::move(name), std::move(value)});
}

void HttpHeaders::Set(const std::string& name, std::string value) {
    const auto named = [&](const Line& line) { return SameName(line.name, name); };
    // The place is taken as an index before the erase. No line ahead of the first match is
    // removed, so it still holds afterwards; without a match it is the list's size, and the new
    // line goes last.
    const auto place = std::ranges::find_if(_lines, named) - _lines.begin();
    std::erase_if(_lines, named);
    _lines.insert(_lines.begin() + place, {name, std::move(value)});
}

void HttpHeaders::Remove(std::string_view name) {
    std::erase_if(_lines, [&](const Line& line) { return SameName(line.name, name); });
}

void HttpHeaders::KeepOnly(std::span<const std::string_view> names) {
    // An empty list of names removes every line.
    std::erase_if(_lines, [&](const Line& line) {
        return std::ranges::none_of(names, [&](std::string_view name) { return SameName(line.name, name); });
    });
}

std::vector<std::string> HttpHeaders::FindAll(std::string_view name) const {
    std::vector<std::string> values;
    for (const Line& line : _lines) {
        if (SameName(line.name, name)) {
            values.push_back(line.value);
        }
    }
    return values;
}

std::optional<std::string> HttpHeaders::Find(std::string_view name) const {
    const auto found = std::ranges::find_if(_lines, [&](const Line& line) { return SameName(line.name, name); });
    return found == _lines.end() ? std::nullopt : std::optional(found->value);
}

std::string HttpHeaders::FindWord(std::string_view name) const {
    // A missing header and an empty value give the same result here; Find tells them apart.
    return Lower(Find(name).value_or(""));
}

std::string HttpHeaders::ToString(std::string_view lineEnd) const {
    std::string text;
    for (const Line& line : _lines) {
        text.append(line.name).append(": ").append(line.value).append(lineEnd);
    }
    return text;
}

}  // namespace ember
