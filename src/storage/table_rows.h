#pragma once

#include <string>

// The rows of the six named tables, which the battle command menus read. Texts come in pairs: Japanese, then English.

namespace ember {

/// A party action. col1 and col2 are its name, col3 and col4 its effect.
struct TripleIdRow {
    int id1 = 0;
    int id2 = 0;
    int id3 = 0;
    std::string fixedText1;
    std::string fixedText2;
    std::string col1;
    std::string col2;
    std::string col3;
    std::string col4;
};

/// A formation. col1 and col2 are the heading of its group, col3 and col4 its name, col5 and col6 its description.
struct IdTextRow {
    int id = 0;
    std::string col1;
    std::string col2;
    std::string col3;
    std::string col4;
    std::string col5;
    std::string col6;
};

/// A battle plan. col1 and col2 are its name, col3 and col4 its description.
struct MessageRow {
    int id = 0;
    std::string title0;
    std::string title1;
    std::string col1;
    std::string col2;
    std::string col3;
    std::string col4;
};

/// An item that the party as a whole can use.
struct IdTextValueRow {
    int id = 0;
    std::string fixedText1;
    std::string fixedText2;
    std::string name0;
    std::string name1;
    std::string info0;
    std::string info1;
    int value = 0;
};

/// A command category: a piece of equipment, or one of the fixed commands that follow them.
struct CatalogRow {
    int id = 0;
    std::string name0;
    std::string name1;
    int kind = 0;
    int valueA = 0;
    int valueB = 0;
};

/// An action of one party member.
struct CodedTextRow {
    int id = 0;
    std::string code;
    int valueA = 0;
    int valueB = 0;
    std::string fixedText1;
    std::string fixedText2;
    std::string name0;
    std::string name1;
    std::string info0;
    std::string info1;
};

}  // namespace ember
