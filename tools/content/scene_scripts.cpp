// The battle scene scripts: compact sources into the game's three tables.

#include "content/scene_scripts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "content/builder.h"
#include "content/formats.h"
#include "script/scene/built_scene_commands.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_table.h"
#include "sound/sound_names.h"

namespace content {
namespace {

using ember::SceneScriptTable;

constexpr std::string_view kFolder = "scenes";
constexpr std::string_view kSuffix = ".scene";
constexpr int kMaxScripts = 1024;
// One more than the highest frame, 1999.
constexpr int kMaxFrames = 2000;

// One block of the source, from its 'script' line to the next. It may fill several numbers of the
// table.
struct Script {
    std::string label;
    Location where;
    /// The commands of each frame on which some start.
    std::map<int, std::string> frames;
};

// Strips spaces and tabs at both ends; text made up of nothing else becomes empty.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// An empty answer from SceneCommandProblem means that the name is fine; anything else is the
// message to show.
void CheckCommand(const std::string& name, const Location& where) {
    if (const std::string problem = ember::SceneCommandProblem(name); !problem.empty()) {
        throw ContentError(where, problem);
    }
}

/// The commands of a line, checked, in the table's form.
std::string CompileCell(std::string_view text, const Location& where) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // Runs once more after the last separator, so text without a separator still gives one item,
    // and an empty stretch between two separators is kept as an item to be checked.
    while (true) {
        const std::size_t end = text.find(SceneScriptTable::kCommandSeparator, start);
        items.push_back(Trimmed(text.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    std::string cell;
    for (const std::string& item : items) {
        // The outer blanks are gone by now, so a space found here lies within the item.
        if (item.find_first_of(",\r\n ") != std::string::npos) {
            throw ContentError(where, fmt::format("'{}' holds a comma or a space", item));
        }
        // Without an argument marker, find returns npos and substr takes the whole item as the
        // name.
        const std::string name = item.substr(0, item.find(SceneScriptTable::kArgumentMarker));
        CheckCommand(name, where);
        if (!cell.empty()) {
            cell += SceneScriptTable::kCommandSeparator;
        }
        cell += item;
    }
    return cell;
}

// The command may stand on any frame, not just the last. A script without frames gives false.
bool EndsItself(const Script& script) {
    const std::string_view end = ember::SceneCommandText(ember::SceneCommand::EndScript);
    return std::ranges::any_of(script.frames, [&](const auto& frame) {
        return std::ranges::any_of(ember::SplitSceneCell(frame.second),
                                   [&](const ember::SceneCellCommand& command) { return command.name == end; });
    });
}

/// The scene commands that play an effect of a family, numbered by the first field of their argument.
struct EffectCommand {
    ember::SceneCommand command;
    ember::SoundCategory family;
};
// A command that plays a numbered effect needs a row here, or its effects are never referred to.
// The size must grow with the list: too many rows do not compile, and too few leave
// value-initialised ones at the end.
constexpr std::array<EffectCommand, 7> kEffectCommands{{
    {ember::SceneCommand::SePlayAtUnit, ember::SoundCategory::Scene},
    {ember::SceneCommand::SePlayAtTarget, ember::SoundCategory::Scene},
    {ember::SceneCommand::HitSound, ember::SoundCategory::Scene},
    {ember::SceneCommand::HitSoundAtTarget, ember::SoundCategory::Scene},
    {ember::SceneCommand::PlayActionSe, ember::SoundCategory::Scene},
    {ember::SceneCommand::SePlayB, ember::SoundCategory::System},
    {ember::SceneCommand::SePlayC, ember::SoundCategory::Battle},
}};

/// The effect that one command of a cell plays, as the game will name it; empty for a command that plays none.
std::string EffectOf(const ember::SceneCellCommand& item) {
    std::optional<ember::SceneCommand> command = ember::FindSceneCommand(item.name);
    // A conditional command wraps another one. The inner command decides the sound, so it replaces
    // the outer one before the table is searched.
    if (command && ember::IsConditionalCommand(*command)) {
        command = ember::FindSceneCommand(ember::InnerCommandName(*command, item.name));
    }
    // The lambda tests `command` first, so an unknown name matches no row.
    const auto row = std::ranges::find_if(
        kEffectCommands, [&](const EffectCommand& effect) { return command && effect.command == *command; });
    const std::string_view field =
        std::string_view(item.argument).substr(0, item.argument.find(ember::kFieldSeparator));
    int number = 0;
    // The number must fill the whole field: "12" counts, while "12x" and an empty field play no
    // numbered effect.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (row == kEffectCommands.end() || error != std::errc() || end != field.data() + field.size()) {
        return {};
    }
    const auto word = ember::SoundNames::CategoryWords[static_cast<std::size_t>(row->family)];
    return ember::SoundNames::Numbered(word, number);
}

/// Every effect that the table's scripts play must ship.
void ReferToEffects(Job& job, const std::vector<std::vector<std::string>>& rows, const std::string& file) {
    // A set, so an effect played by many scripts is referred to once.
    std::set<std::string> effects;
    for (const std::vector<std::string>& row : rows) {
        for (const std::string& cell : row) {
            for (const ember::SceneCellCommand& item : ember::SplitSceneCell(cell)) {
                if (std::string effect = EffectOf(item); !effect.empty()) {
                    effects.insert(std::move(effect));
                }
            }
        }
    }
    for (const std::string& effect : effects) {
        job.Refer(kinds::kSound, effect, {file});
    }
}

// The source is compiled before its name is checked, so errors in its lines are reported first.
// The resource is written last, once nothing is left to refuse.
void BuildTable(Job& job, const std::string& file) {
    const std::vector<std::vector<std::string>> rows = CompileSceneScripts(job.ReadLines(file));
    ReferToEffects(job, rows, file);
    const std::string name = std::string(kFolder) + "/" + FileStem(file);
    const auto& names = ember::kSceneScriptTableNames;
    if (std::ranges::find(names, name) == names.end()) {
        throw ContentError({file}, fmt::format("the battle scenes have no table called {}", FileStem(file)));
    }
    job.WriteResource(engine::ResourceKind::Text, name, engine::AsBytes(SceneScriptTable::Format(rows)));
}

}  // namespace

// Works in three steps: it reads the lines into scripts, checks what can only be known at the end,
// and lays out a table in which all rows have the same width. Row 0 is the heading, row 1 holds
// dashes, and script number n is row n + 2.
std::vector<std::vector<std::string>> CompileSceneScripts(const std::vector<SourceLine>& lines) {
    // Stays -1 until a 'scripts' line is read. Numbers on a 'script' line are checked against it,
    // so 'scripts' has to come first.
    int count = -1;
    std::string fallback;
    std::vector<Script> scripts;
    // From script number to index in `scripts`. It holds indices because the vector moves its
    // elements as it grows, which would break pointers to them.
    std::map<int, std::size_t> numbers;
    Location fileWhere{lines.empty() ? std::string() : lines.front().where.file, 0};
    for (const SourceLine& line : lines) {
        const std::vector<std::string> words = line.Words();
        if (words.front() == "scripts" && words.size() == 2) {
            count = ParseInt(words[1], line.where);
            if (count < 1 || count > kMaxScripts) {
                throw ContentError(line.where, "a table holds from 1 to 1024 scripts");
            }
        } else if (words.front() == "default" && words.size() == 2) {
            // Only the label is kept, since the script it names may come later in the source.
            fallback = words[1];
        } else if (words.front() == "script" && words.size() >= 2) {
            // The reference holds until the next script is added. A script may have no numbers at
            // all, and then it reaches the table only as the default.
            Script& script = scripts.emplace_back();
            script.label = words[1];
            script.where = line.where;
            for (std::size_t i = 2; i < words.size(); ++i) {
                const int number = ParseInt(words[i], line.where);
                if (count < 0 || number < 0 || number >= count) {
                    throw ContentError(line.where, fmt::format("script {} lies outside the table", number));
                }
                // emplace leaves an existing entry alone and reports false, which is how a number
                // given twice is noticed.
                if (!numbers.emplace(number, scripts.size() - 1).second) {
                    throw ContentError(line.where, fmt::format("script {} is given twice", number));
                }
            }
        } else if (const std::size_t colon = line.text.find(':'); colon != std::string::npos && !scripts.empty() &&
                                                                  line.text.find_first_not_of("0123456789 ") >= colon) {
            // Reached only if a script is open and nothing but digits and spaces stands before the
            // first colon. Later colons belong to the commands.
            const int frame = ParseInt(Trimmed(line.text.substr(0, colon)), line.where);
            Script& script = scripts.back();
            if (frame < 0 || frame >= kMaxFrames) {
                throw ContentError(line.where, "a frame lies from 0 to 1999");
            }
            // The map is sorted, so rbegin is the highest frame so far. A repeated frame is
            // refused as well, so no cell is overwritten.
            if (!script.frames.empty() && frame <= script.frames.rbegin()->first) {
                throw ContentError(line.where, "the frames of a script go up");
            }
            script.frames[frame] = CompileCell(line.text.substr(colon + 1), line.where);
        } else {
            throw ContentError(line.where,
                               "a line is 'scripts N', 'default LABEL', 'script LABEL N...' or 'F: commands'");
        }
    }
    if (count < 0) {
        throw ContentError(fileWhere, "the table says how many 'scripts' it holds");
    }
    // This also refuses scripts without frames, which the width calculation below relies on when
    // it takes the last frame of each.
    for (const Script& script : scripts) {
        if (!EndsItself(script)) {
            throw ContentError(script.where, fmt::format("the script {} never reaches EndScript", script.label));
        }
    }
    // If two scripts share a label, the first is found.
    const auto byLabel = [&](const std::string& label) { return std::ranges::find(scripts, label, &Script::label); };
    const auto fallbackScript = byLabel(fallback);
    // Required even when each number has a script of its own.
    if (fallbackScript == scripts.end()) {
        throw ContentError(fileWhere, fmt::format("the 'default' script '{}' does not exist", fallback));
    }
    // One column for the label and one for each frame from 0 to the last one used. A last frame of
    // 30 gives a width of 32, with frame 30 in column 31.
    int width = 2;
    for (const Script& script : scripts) {
        width = std::max(width, script.frames.rbegin()->first + 2);
    }
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> heading{"script"};
    for (int column = 1; column < width; ++column) {
        heading.push_back(std::to_string(column - 1));
    }
    rows.push_back(heading);
    rows.emplace_back(static_cast<std::size_t>(width), "-");
    // Numbers without a script get a full copy of the default's row, label included. With 3
    // scripts, "script A 0 2" and default D, the rows are A, D, A.
    for (int number = 0; number < count; ++number) {
        const auto found = numbers.find(number);
        const Script& script = found == numbers.end() ? *fallbackScript : scripts[found->second];
        // Frames on which nothing starts stay as empty cells.
        std::vector<std::string> row(static_cast<std::size_t>(width));
        row[0] = script.label;
        for (const auto& [frame, cell] : script.frames) {
            row[static_cast<std::size_t>(frame + 1)] = cell;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void PlanSceneScripts(Builder& builder) {
    builder.AddForEach(kFolder, kSuffix, BuildTable);
}

}  // namespace content
