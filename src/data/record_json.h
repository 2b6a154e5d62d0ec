#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

#include "core/util/checked_array.h"

/// One line of a record's field list: hands `record.name` to `visit` under its own name.
#define RECORD_FIELD(name) visit(#name, record.name)

namespace ember {

/// Writes fields as one flat, compact JSON object, in the order given.
class RecordWriter {
public:
    template <typename T>
    void operator()(std::string_view name, const T& field) {
        Key(name);
        Value(field);
    }

    std::string Finish();

private:
    void Key(std::string_view name);
    void Value(bool value);
    void Value(const std::string& value);
    void Integer(std::int64_t value);

    template <std::integral T>
    void Value(T value) {
        Integer(value);
    }

    template <typename T, int Length>
    void Value(const CheckedArray<T, Length>& values) {
        char separator = '[';
        for (const T& value : values) {
            _text += separator;
            Value(value);
            separator = ',';
        }
        _text += ']';
    }

    std::string _text;
};

/// Fills fields from a JSON object. A missing key leaves its field alone and an unknown one is ignored; a value of
/// the wrong type, range or length throws `DataError`.
class RecordReader {
public:
    explicit RecordReader(std::string_view text);
    ~RecordReader();

    template <typename T>
    void operator()(std::string_view name, T& field) const {
        if (const nlohmann::json* value = Find(name)) {
            Read(name, *value, field);
        }
    }

private:
    const nlohmann::json* Find(std::string_view name) const;
    static const nlohmann::json& Element(std::string_view name, const nlohmann::json& value, int index, int length);
    static std::int64_t Integer(std::string_view name, const nlohmann::json& value, std::int64_t lowest,
                                std::int64_t highest);
    static void Read(std::string_view name, const nlohmann::json& value, bool& field);
    static void Read(std::string_view name, const nlohmann::json& value, std::string& field);

    template <std::integral T>
    static void Read(std::string_view name, const nlohmann::json& value, T& field) {
        field = static_cast<T>(Integer(name, value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }

    template <typename T, int Length>
    static void Read(std::string_view name, const nlohmann::json& value, CheckedArray<T, Length>& field) {
        for (int index = 0; index < Length; ++index) {
            Read(name, Element(name, value, index, Length), field[index]);
        }
    }

    std::unique_ptr<nlohmann::json> _object;
};

/// Throws `DataError`, naming the field, unless `lowest <= value <= highest`.
void RequireInRange(std::string_view field, std::int64_t value, std::int64_t lowest, std::int64_t highest);

}  // namespace ember
