#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "content/source_text.h"

namespace content {

/// The army battles' script, assembled: every byte of it, and where each label lies.
struct AssembledBattleScript {
    std::vector<std::uint8_t> bytes;
    std::map<std::string, int> labels;  ///< Script positions by name.
    std::vector<Location> origins;      ///< The source line of each byte; line 0 for the filling.
};

/// Assembles script sources, one instruction a line. A line is one of
///   `org N`            the next byte goes to script position N, which must not lie behind what came before;
///   `NAME:`            a label at the position reached, optionally followed by an instruction on the same line;
///   `end`              the byte that ends a script or subroutine;
///   `bytes N N ...`    raw bytes;
///   a word of the opcode table and its arguments: numbers, and label names where an address is due.
/// Text from a `#` on is a comment. The rest of the script is filled with end bytes. Refuses a word, argument or
/// label that does not exist, a number out of its range, a label named twice and a script past its length.
AssembledBattleScript AssembleBattleScript(const std::vector<SourceLine>& lines);

/// Follows every path from each entry: each must run through whole instructions with handlers, reach only addresses
/// inside the script and end with an end byte, and no path may jump into the middle of an instruction.
void CheckBattleScriptFlow(const AssembledBattleScript& script, std::span<const int> entries, const Location& where);

}  // namespace content
