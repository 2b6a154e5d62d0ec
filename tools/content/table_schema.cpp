/*
 * Builds the values and fields that describe the columns of a CSV table. The free functions set
 * only what differs from the defaults in the structs, and the const modifiers return a changed
 * copy, so calls chain, as in One("x", Int(0, 9).Or(-1)).From("y"), and a shared description stays
 * as it was. Nothing is checked against a table here.
 */
#include "content/table_schema.h"

#include <cctype>

namespace content::schema {

namespace {

Field MakeField(std::string member, Field::Shape shape, int count, std::vector<Value> parts) {
    // Taken before `member` is moved from below. A member without a letter after its '_' makes
    // at(0) throw.
    std::string column = member.substr(member.starts_with('_') ? 1 : 0);
    column.at(0) = static_cast<char>(std::tolower(static_cast<unsigned char>(column.at(0))));
    return {.member = std::move(member), .column = column, .shape = shape, .parts = std::move(parts), .count = count};
}

}  // namespace

Value Value::Or(int exception) const {
    Value value = *this;
    value.exceptions.push_back(exception);
    return value;
}

Value Int() {
    return {};
}

Value Int(int least, int most) {
    return {.least = least, .most = most};
}

Value Bool() {
    return {.type = Value::Type::Bool, .least = 0, .most = 1};
}

Value Real() {
    return {.type = Value::Type::Real};
}

Value Text() {
    return {.type = Value::Type::Text};
}

Value Keyword(std::vector<std::string> keywords) {
    return {.type = Value::Type::Keyword, .keywords = std::move(keywords)};
}

Value Ref(std::string target) {
    // The type stays Int with the full range, so only the reference limits the number.
    return {.target = std::move(target)};
}

Value RefPlusOne(std::string target) {
    // A cell of 0 would refer to row -1; Or(0) lets it through without a reference.
    return {.target = std::move(target), .offset = 1};
}

Field Field::From(std::string otherColumn) const {
    Field field = *this;
    field.column = std::move(otherColumn);
    return field;
}

Field Field::PaddedWith(int value) const {
    Field field = *this;
    field.padding = value;
    return field;
}

Field Field::AtLeast(int filled) const {
    Field field = *this;
    field.least = filled;
    return field;
}

Field Field::As(std::string otherPattern) const {
    Field field = *this;
    field.pattern = std::move(otherPattern);
    return field;
}

Field One(std::string member, Value value) {
    return MakeField(std::move(member), Field::Shape::Single, 1, {std::move(value)});
}

Field List(std::string member, int count, Value value) {
    return MakeField(std::move(member), Field::Shape::List, count, {std::move(value)});
}

Field Tuples(std::string member, int count, std::vector<Value> parts) {
    return MakeField(std::move(member), Field::Shape::List, count, std::move(parts));
}

Field Flags(std::string member, int count) {
    // Flags have no parts, because the cell holds positions and not element values.
    return MakeField(std::move(member), Field::Shape::FlagSet, count, {});
}

Field Whole(const Field& field) {
    Field whole = field;
    // Cleared only now, since MakeField needs the name to derive the column.
    whole.member.clear();
    return whole;
}

}  // namespace content::schema
