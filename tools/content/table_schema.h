#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "text/sources/message_category.h"

/// The vocabulary in which a CSV table is described to the builder.
namespace content::schema {

/// What one value of a cell may be.
struct Value {
    enum class Type { Int, Bool, Real, Text, Keyword };

    Type type = Type::Int;
    int least = std::numeric_limits<int>::min();
    int most = std::numeric_limits<int>::max();
    std::vector<int> exceptions;        ///< Numbers that pass unchecked, such as the -1 of "none".
    std::string target;                 ///< The kind of row that the number names, if any.
    int offset = 0;                     ///< What the stored number exceeds that row's by.
    std::vector<std::string> keywords;  ///< Each stands for its position.

    Value Or(int exception) const;
};

Value Int();
Value Int(int least, int most);
Value Bool();
Value Real();
Value Text();
Value Keyword(std::vector<std::string> keywords);
/// The number of a row that some table defines as `target`.
Value Ref(std::string target);
Value RefPlusOne(std::string target);

/// One member of a row, and the column that fills it: "_powerScale" and "PowerScale" read "powerScale".
struct Field {
    enum class Shape { Single, List, FlagSet };

    std::string member;
    std::string column;
    Shape shape = Shape::Single;
    std::vector<Value> parts;  ///< Of one element. The cell joins several with ':'.
    int count = 1;
    std::optional<int> padding;  ///< Fills the places that a short list leaves.
    int least = 0;               ///< A padded list may leave no fewer places filled.
    std::string pattern = "{}";  ///< The C++ of one element, around its comma-separated parts.

    Field From(std::string otherColumn) const;
    Field PaddedWith(int value) const;
    Field AtLeast(int filled) const;
    Field As(std::string otherPattern) const;
};

Field One(std::string member, Value value);
/// An array, written with spaces between its elements.
Field List(std::string member, int count, Value value);
/// An array of small records: "150:7 151:6".
Field Tuples(std::string member, int count, std::vector<Value> parts);
/// An array of flags, written as the numbers of those that are set.
Field Flags(std::string member, int count);
/// The whole row, where it is a plain value or array and not a struct.
Field Whole(const Field& field);

/// One dimension of a table. Its column, if it has one, must count up from `first`.
struct Dimension {
    std::string column;
    int length = 0;
    int first = 0;
};

struct Table {
    std::string file;      ///< Relative to content/.
    std::string variable;  ///< A static const array that some header declares.
    std::string rowType;
    std::vector<Dimension> dimensions;  ///< A grid has a line for each cell.
    std::vector<Field> fields;          ///< In the order of the struct's members.

    std::string defines;    ///< The kind under which `Ref` finds these rows,
    std::string keyColumn;  ///< by this column, or else by the first dimension's. Of equal keys the first counts.
    std::vector<ember::MessageCategory> messages;  ///< Each must have a text whose id is the key plus one.
};

/// An array of string views that holds the messages 1 to `count` of a category, in one language.
struct NameList {
    std::string variable;
    ember::MessageCategory category{};
    int language = 0;
    int count = 0;
};

/// One generated C++ file. Name it in this folder's CMakeLists.txt too.
struct TableFile {
    std::string name;
    std::vector<std::string> headers;  ///< Those that declare the variables.
    std::vector<Table> tables;
    std::vector<NameList> nameLists;
};

}  // namespace content::schema
