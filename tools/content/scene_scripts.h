#pragma once

#include <string>
#include <vector>

#include "content/source_text.h"

namespace content {

/// Compiles the source of one table of battle scene scripts into its rows, headings first: a script is a label and
/// the numbers that show it, then one "frame: commands" line for each frame on which commands start. Refuses a
/// command that does not exist or that the game cannot run, a frame out of order, a script without an end, and a
/// number that two scripts claim.
std::vector<std::vector<std::string>> CompileSceneScripts(const std::vector<SourceLine>& lines);

}  // namespace content
