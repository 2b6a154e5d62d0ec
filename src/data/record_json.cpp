/*
 * Turns fields into compact JSON text and reads them back. The writer appends straight to one
 * string: the first key opens the object and Finish closes it. The reader parses the whole text on
 * construction and then looks fields up by name, so their order in the text does not matter. What
 * it refuses ends in a `DataError` that names the field or the record.
 */
#include "data/record_json.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/platform/errors.h"

namespace ember {
namespace {

[[noreturn]] void Refuse(std::string_view field, std::string_view expected) {
    throw engine::DataError(fmt::format("{} is not {}", field, expected));
}

}  // namespace

std::string RecordWriter::Finish() {
    // With no field written the text is still empty, so both braces are added here; otherwise Key
    // has already written the opening one.
    _text += _text.empty() ? "{}" : "}";
    return std::move(_text);
}

void RecordWriter::Key(std::string_view name) {
    _text += _text.empty() ? "{\"" : ",\"";
    // The name goes in without escaping, which suits the identifiers that `RECORD_FIELD` passes.
    _text += name;
    _text += "\":";
}

void RecordWriter::Value(bool value) {
    _text += value ? "true" : "false";
}

void RecordWriter::Value(const std::string& value) {
    // A stray byte in a name must not cost the player the save.
    _text += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void RecordWriter::Integer(std::int64_t value) {
    const fmt::format_int digits(value);
    _text.append(digits.data(), digits.size());
}

RecordReader::RecordReader(std::string_view text)
    : _object(std::make_unique<nlohmann::json>(nlohmann::json::parse(text, nullptr, false))) {
    // Parsing runs with exceptions off, so malformed text gives a discarded value. That is no
    // object either, and is refused here just as a valid array would be.
    if (!_object->is_object()) {
        Refuse("the record", "a JSON object");
    }
}

// Defined here because the header only forward-declares the JSON type, and the `unique_ptr` needs
// it complete to delete it.
RecordReader::~RecordReader() = default;

const nlohmann::json* RecordReader::Find(std::string_view name) const {
    const auto found = _object->find(name);
    return found == _object->end() ? nullptr : &*found;
}

const nlohmann::json& RecordReader::Element(std::string_view name, const nlohmann::json& value, int index, int length) {
    if (!value.is_array() || std::ssize(value) != length) {
        Refuse(name, fmt::format("an array of {}", length));
    }
    return value[index];
}

std::int64_t RecordReader::Integer(std::string_view name, const nlohmann::json& value, std::int64_t lowest,
                                   std::int64_t highest) {
    // An unsigned number above INT64_MAX also passes as an integer, and reading it as signed would
    // wrap it: 18446744073709551615 would become -1.
    const bool tooLarge = value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX;
    if (!value.is_number_integer() || tooLarge) {
        Refuse(name, "a whole number");
    }
    const auto number = value.get<std::int64_t>();
    RequireInRange(name, number, lowest, highest);
    return number;
}

void RecordReader::Read(std::string_view name, const nlohmann::json& value, bool& field) {
    if (!value.is_boolean()) {
        Refuse(name, "true or false");
    }
    field = value.get<bool>();
}

void RecordReader::Read(std::string_view name, const nlohmann::json& value, std::string& field) {
    if (!value.is_string()) {
        Refuse(name, "a text");
    }
    field = value.get_ref<const std::string&>();
}

void RequireInRange(std::string_view field, std::int64_t value, std::int64_t lowest, std::int64_t highest) {
    if (value < lowest || value > highest) {
        throw engine::DataError(fmt::format("{} is {}, outside {} to {}", field, value, lowest, highest));
    }
}

}  // namespace ember
