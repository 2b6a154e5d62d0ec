// Reading the fields of a scene command's argument.

#include "script/scene/command_args.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "script/scene/scene_command_names.h"

namespace ember {
namespace {

// Strips plain spaces only, so a tab or line break stays in the text and makes the number parsers
// refuse it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The whole trimmed text must be one number: "12" passes, while "12a" leaves text unread and
// fails, as do an empty field and a value too large for int.
bool ParseInt(std::string_view text, int& value) {
    text = Trimmed(text);
    // std::from_chars takes a leading minus but no plus, so a plus is dropped first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// std::from_chars also reads "inf" and "nan"; the isfinite test keeps them from the handlers.
bool ParseFloat(std::string_view text, float& value) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty() && std::isfinite(value);
}

}  // namespace

CommandArgs::CommandArgs(std::string_view name, std::string_view text) {
    Assign(name, text);
}

// Splits the caller's text, not the stored copy, so the argument must not be a view into this
// object's own strings. "3__7" gives "3", "" and "7"; an empty text still gives one empty field,
// so the count is at least 1 afterwards.
void CommandArgs::Assign(std::string_view name, std::string_view text) {
    _name.assign(name);
    _text.assign(text);
    _count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(kFieldSeparator, start);
        const std::string_view field = text.substr(start, end == std::string_view::npos ? end : end - start);
        // Overwrites entries left from an earlier argument before growing the vector; _count, not
        // the vector's size, therefore bounds the valid fields.
        if (static_cast<std::size_t>(_count) < _fields.size()) {
            _fields[static_cast<std::size_t>(_count)].assign(field);
        } else {
            _fields.emplace_back(field);
        }
        ++_count;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
}

// Field numbers in the message count from 0.
void CommandArgs::Fail(int field, std::string_view what) const {
    throw ScriptError(fmt::format("{}:{}: field {} {}", _name, _text, field, what));
}

// The reference holds only until the next Assign, which overwrites the string in place.
const std::string& CommandArgs::Field(int field) const {
    if (!Has(field)) {
        Fail(field, "is missing");
    }
    return _fields[static_cast<std::size_t>(field)];
}

int CommandArgs::Int(int field) const {
    int value = 0;
    if (!ParseInt(Field(field), value)) {
        Fail(field, "is not a whole number");
    }
    return value;
}

float CommandArgs::Float(int field) const {
    float value = 0;
    if (!ParseFloat(Field(field), value)) {
        Fail(field, "is not a number");
    }
    return value;
}

// The fallback covers a missing or empty field only. A malformed one still throws, and so does one
// of nothing but spaces, since trimming happens later in ParseInt.
int CommandArgs::IntOr(int field, int fallback) const {
    return Has(field) && !Field(field).empty() ? Int(field) : fallback;
}

float CommandArgs::FloatOr(int field, float fallback) const {
    return Has(field) && !Field(field).empty() ? Float(field) : fallback;
}

bool CommandArgs::IsInt(int field) const {
    int value = 0;
    return Has(field) && ParseInt(_fields[static_cast<std::size_t>(field)], value);
}

bool CommandArgs::IsFloat(int field) const {
    float value = 0;
    return Has(field) && ParseFloat(_fields[static_cast<std::size_t>(field)], value);
}

// Parses the unsplit text, so "1_2" fails at the separator.
int CommandArgs::WholeInt() const {
    int value = 0;
    if (!ParseInt(_text, value)) {
        throw ScriptError(fmt::format("{}:{}: the argument is not a whole number", _name, _text));
    }
    return value;
}

int CommandArgs::Index(int field, int size) const {
    const int value = Int(field);
    if (value < 0 || value >= size) {
        Fail(field, fmt::format("must be from 0 to {}", size - 1));
    }
    return value;
}

std::string CommandArgs::FormatFloat(float value) {
    return fmt::format("{}", value);
}

// A field that itself contains the separator comes back from Assign as several fields.
std::string CommandArgs::Join(const std::vector<std::string>& fields) {
    return fmt::format("{}", fmt::join(fields, std::string(1, kFieldSeparator)));
}

}  // namespace ember
