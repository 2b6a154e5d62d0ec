// The event scripts: every file under scripts/ joined into one table, checked against the keywords of the engine.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/builder.h"
#include "content/csv.h"
#include "content/field/tiled_map.h"
#include "content/formats.h"
#include "script/event/event_keywords.h"
#include "sound/sound_names.h"

namespace content {
namespace {

namespace syntax = ember::EventSyntax;

constexpr std::string_view kScriptFolder = "scripts";
constexpr std::string_view kScriptKind = "event script";
constexpr std::string_view kVariableKind = "variable";
constexpr std::string_view kMapKind = "map";
constexpr const char* kMapList = "maps/maps.csv";
/// The map change by name: a map, a column, a row and options.
constexpr std::string_view kGoToMap = "GoToMap";
constexpr std::string_view kMusicOption = "mus=";

/// The tune of each map in the list, by name; maps that keep whatever plays are left out.
using MapTunes = std::map<std::string, int, std::less<>>;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

struct Row {
    std::array<std::string, 4> cells;
    Location where;
};

std::array<std::string, 4> Cells(std::string_view line) {
    std::array<std::string, 4> cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t bar = i + 1 < cells.size() ? line.find(syntax::kCellSeparator) : std::string_view::npos;
        cells[i] = std::string(line.substr(0, bar));
        if (bar == std::string_view::npos) {
            break;
        }
        line.remove_prefix(bar + 1);
    }
    return cells;
}

/// The keyword of a command: the first word, before any ';'.
std::string_view Keyword(std::string_view command) {
    command = command.substr(0, command.find(';'));
    return command.substr(0, command.find(' '));
}

void CheckVariables(Job& job, std::string_view command, const Location& where) {
    std::size_t open = command.find('<');
    while (open != std::string_view::npos) {
        const std::size_t close = command.find('>', open);
        if (close == std::string_view::npos) {
            throw ContentError(where, "a variable name in brackets is not closed");
        }
        job.Refer(kVariableKind, std::string(command.substr(open + 1, close - open - 1)), where);
        open = command.find('<', close);
    }
}

/// The words after a command's keyword, as the engine splits them.
std::vector<std::string_view> Operands(std::string_view command) {
    command = command.substr(0, command.find(';'));
    std::vector<std::string_view> words;
    std::size_t start = command.find(' ');
    while (start != std::string_view::npos) {
        const std::size_t end = command.find(' ', start + 1);
        if (std::string_view word = command.substr(start + 1, end - start - 1); !word.empty()) {
            words.push_back(word);
        }
        start = end;
    }
    return words;
}

/// Refers to the music and the effect that a command of the sound family plays, as the game will ask for them.
void ReferSounds(Job& job, const syntax::KeywordRow& row, std::string_view command, const Location& where) {
    // The cases of the sound family that play by operand: `Music no 21`, `Music tune_021`, `Sound NAME`.
    constexpr int kMusicCase = 0;
    constexpr int kEffectCase = 1;
    // Operands that stop, glide or name a number rather than a sound.
    constexpr std::array<std::string_view, 4> kNotNames = {"stop", "off", "no", "pitch"};
    const auto tune = [&](int number) {
        job.Refer(kinds::kSound, ember::SoundNames::Numbered(ember::SoundNames::MusicWord, number), where);
    };
    const std::vector<std::string_view> words = Operands(command);
    const std::string first = words.empty() ? std::string() : Lower(words[0]);
    const bool named = !first.empty() && std::ranges::find(kNotNames, first) == kNotNames.end();
    if (row.command == kMusicCase && first == "no" && words.size() > 1) {
        tune(ParseInt(words[1], where));
    } else if ((row.command == kMusicCase || row.command == kEffectCase) && named) {
        job.Refer(kinds::kSound, ember::SoundNames::Scripted(words[0]), where);
    } else if (row.command >= syntax::kFirstSoundWordCommand) {
        const auto index = static_cast<std::size_t>(row.command - syntax::kFirstSoundWordCommand);
        if (const std::string_view sound = syntax::SoundWords()[index].sound; !sound.empty()) {
            job.Refer(kinds::kSound, ember::SoundNames::Scripted(fmt::format("{}{}", syntax::kSoundWordPrefix, sound)),
                      where);
        }
    } else if (row.command >= syntax::kFirstMusicWordCommand) {
        const syntax::MusicName& music =
            syntax::MusicNames()[static_cast<std::size_t>(row.command - syntax::kFirstMusicWordCommand)];
        // The leader's theme is a piece for each hero: `Music no` names the one meant.
        if (!music.leaderTheme) {
            tune(music.number);
        }
    }
}

int CharacterCount(std::string_view text) {
    return static_cast<int>(
        std::ranges::count_if(text, [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

/// The place of a part of a command that starts at `where`.
Location At(const Location& where, std::string_view command, std::string_view part) {
    const auto before = static_cast<std::size_t>(part.data() - command.data());
    return {where.file, where.line, where.column + CharacterCount(command.substr(0, before))};
}

/// The commands that name a figure by the name of its graphic, and which of their operands does.
struct FigureOperand {
    std::string_view keyword;
    std::size_t operand;
};
constexpr std::array<FigureOperand, 7> kFigureOperands{{{"Speaker", 0},
                                                        {"SpeakerByItem", 0},
                                                        {"face", 0},
                                                        {"BindObjectScript", 0},
                                                        {"pass", 1},
                                                        {"vanish", 0},
                                                        {"appear", 0}}};
/// Instead of a name: the figure by its number in the next operand, the figure that was chosen, or a work value.
constexpr std::array<std::string_view, 3> kNotFigureNames{syntax::kObjectKeyword, "object", "selected"};

/// A misspelt figure would leave the line to whoever the game falls back on, so the name must be a figure's.
void ReferToFigure(Job& job, std::string_view keyword, std::string_view command, const Location& where) {
    const auto found = std::ranges::find(kFigureOperands, keyword, &FigureOperand::keyword);
    const std::vector<std::string_view> words = Operands(command);
    if (found == kFigureOperands.end() || found->operand >= words.size()) {
        return;
    }
    const std::string_view word = words[found->operand];
    const std::string_view name = word.substr(0, word.find(','));
    if (name.empty() || name.front() == syntax::kHex ||
        std::ranges::find(kNotFigureNames, Lower(name)) != kNotFigureNames.end()) {
        return;
    }
    job.Refer("figure", std::string(name), At(where, command, name));
}

/// Checks one command: the keyword must be known, and what it names must exist. `where` is the place of the
/// command's first character.
void CheckCommand(Job& job, std::string_view command, const Location& where) {
    const std::string_view keyword = Keyword(command);
    const syntax::KeywordRow* row = syntax::FindKeyword(keyword);
    if (row == nullptr) {
        throw ContentError(where, fmt::format("'{}' is not a command", keyword));
    }
    ReferToFigure(job, keyword, command, where);
    if (row->family == syntax::CommandFamily::Sound) {
        ReferSounds(job, *row, command, where);
    }
    if (keyword == "goto") {
        const std::size_t open = command.find(syntax::kLinkOpen);
        if (open != std::string_view::npos) {
            const std::size_t close = command.find(syntax::kLinkClose, open);
            job.Refer(kScriptKind, Lower(command.substr(open + 1, close - open - 1)), where);
        } else if (command.size() > 5) {
            job.Refer(kScriptKind, Lower(command.substr(5)), where);
        } else {
            throw ContentError(where, "goto needs a label");
        }
    }
    if (keyword == "CallIfScript" || keyword == "JumpIfScript") {
        std::string_view label = command.substr(std::min(command.size(), keyword.size() + 1));
        label = label.substr(0, label.find_first_of(", ;"));
        job.Refer(kScriptKind, Lower(label), where);
    }
    if (syntax::NamesVariables(keyword)) {
        CheckVariables(job, command, where);
    }
}

MapTunes ReadMapTunes(Job& job) {
    MapTunes tunes;
    if (!job.Exists(kMapList)) {
        return tunes;
    }
    for (const CsvRow& row : job.ReadCsv(kMapList).rows) {
        if (const int tune = row.Has("music") ? row.Int("music") : 0; tune > 0) {
            tunes[row.Text("name")] = tune;
        }
    }
    return tunes;
}

/// A map change by number carries its map's tune in the number, one by name does not: the tune of the map in the
/// list goes with it, unless the command names music of its own. A change to the current place by fewer than a
/// map, a column and a row takes no options, and keeps what plays.
std::string WithMapTune(Job& job, const std::string& command, const MapTunes& tunes, const Location& where) {
    if (Keyword(command) != kGoToMap || command.size() <= kGoToMap.size()) {
        return command;
    }
    const std::size_t end = std::min(command.find(';'), command.size());
    const std::string_view arguments = std::string_view(command).substr(kGoToMap.size() + 1, end - kGoToMap.size() - 1);
    const std::string_view map = arguments.substr(0, arguments.find(','));
    job.Refer(kMapKind, std::string(map), where);
    const auto tune = tunes.find(map);
    const auto commas = std::ranges::count(arguments, ',');
    if (tune == tunes.end() || commas < 2 || arguments.find(kMusicOption) != std::string_view::npos) {
        return command;
    }
    return fmt::format("{},{}{}{}", command.substr(0, end), kMusicOption, tune->second, command.substr(end));
}

/// The place of the first character of a row's cell, after `skip` characters of it.
Location CellPlace(const Row& row, std::size_t cell, int skip = 0) {
    int column = 1 + skip;
    for (std::size_t i = 0; i < cell; ++i) {
        column += CharacterCount(row.cells[i]) + 1;
    }
    return {row.where.file, row.where.line, column};
}

/// Checks a row, which follows a condition if `afterConditional`, and tells whether it is a condition itself.
bool CheckRow(Job& job, const Row& row, bool afterConditional) {
    const auto& [label, command, text0, text1] = row.cells;
    if (!label.empty()) {
        job.Define(kScriptKind, Lower(label), row.where);
    }
    if (command.empty() && text0.empty() != text1.empty() && !text0.starts_with(syntax::kComment)) {
        throw ContentError(CellPlace(row, text0.empty() ? 2 : 3), "a line of text must stand in both languages");
    }
    const bool comment = command.starts_with(syntax::kComment) ||
                         (command.empty() && (text0.empty() || text0.starts_with(syntax::kComment)));
    if (afterConditional && comment) {
        throw ContentError(row.where,
                           "the line after a condition is the one that it passes over, so it must do "
                           "something");
    }
    if (command.starts_with(syntax::kComment)) {
        return false;
    }
    if (command.starts_with(syntax::kLinkOpen)) {
        const std::size_t close = command.find(syntax::kLinkClose);
        if (close == std::string::npos || close < 2) {
            throw ContentError(row.where, "a link is written <name>");
        }
        job.Refer(kScriptKind, Lower(command.substr(1, close - 1)), row.where);
        return false;
    }
    bool conditional = false;
    if (!command.empty()) {
        CheckCommand(job, command, CellPlace(row, 1));
        conditional = syntax::IsConditional(Keyword(command));
    }
    for (std::size_t cell = 2; cell < row.cells.size(); ++cell) {
        if (const std::string& text = row.cells[cell]; text.starts_with(syntax::kTextCommand)) {
            CheckCommand(job, std::string_view(text).substr(1), CellPlace(row, cell, 1));
        }
    }
    if (command.empty() && text0.starts_with(syntax::kTextCommand) != text1.starts_with(syntax::kTextCommand)) {
        throw ContentError(row.where, "a command in the text must stand in both languages");
    }
    return conditional;
}

/// A mistake in a row is reported and the next row is checked, so that one build names every mistake of the
/// scripts, and the figures, scripts and sounds that they name.
void CheckRows(Job& job, const std::vector<Row>& rows) {
    bool afterConditional = false;
    for (const Row& row : rows) {
        try {
            afterConditional = CheckRow(job, row, afterConditional);
        } catch (const ContentError& error) {
            job.Report(error);
            afterConditional = false;
        }
    }
}

void CheckEnding(const std::string& file, const std::vector<Row>& rows) {
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::string& command = row->cells[1];
        if (command.empty() || command.starts_with(syntax::kComment)) {
            continue;
        }
        if (!syntax::EndsPath(Keyword(command))) {
            throw ContentError(row->where, "the last script of the file runs on past its last line; end it");
        }
        return;
    }
    if (!rows.empty()) {
        throw ContentError({file, 0}, "the file holds no commands");
    }
}

/// Where each script that a map starts from one of its figures or cells runs, and which figures stand there.
struct ScriptPlaces {
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> mapsOfScript;  ///< By label.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> figuresOfMap;
    /// The names of figures that the party or a script can bring onto any map.
    std::set<std::string, std::less<>> anywhere;
    std::set<std::string, std::less<>> known;
};

/// The figures of a map and the scripts that it starts. A map that cannot be read is the map step's to refuse, and
/// adds nothing here.
void ReadMapPlaces(Job& job, const std::string& map, const std::vector<std::string>& names, ScriptPlaces& places) {
    const std::string file = fmt::format("maps/{}.json", map);
    if (!job.Exists(file)) {
        return;
    }
    try {
        const TiledMap tiled = ReadTiledMap(job, file);
        std::set<std::string, std::less<>>& figures = places.figuresOfMap[map];
        if (tiled.properties.Has("action")) {
            places.mapsOfScript[Lower(tiled.properties.Text("action"))].insert(map);
        }
        for (const TiledObject& object : tiled.objects) {
            const int graphic = object.properties.Int("graphic", -1);
            if (graphic >= 0 && graphic < std::ssize(names)) {
                figures.insert(names[static_cast<std::size_t>(graphic)]);
            }
            if (object.properties.Has("script") && object.type != "enemy") {
                places.mapsOfScript[Lower(object.properties.Text("script"))].insert(map);
            }
        }
    } catch (const ContentError&) {
        places.figuresOfMap.erase(map);
    }
}

ScriptPlaces ReadScriptPlaces(Job& job) {
    ScriptPlaces places;
    constexpr const char* kFigureList = "figures/figures.csv";
    constexpr const char* kCharacters = "tables/characters/characters.csv";
    if (!job.Exists(kMapList) || !job.Exists(kFigureList)) {
        return places;
    }
    std::vector<std::string> names;
    for (const CsvRow& row : job.ReadCsv(kFigureList).rows) {
        const int graphic = row.Int("graphic");
        if (graphic < 0 || graphic > 255) {
            continue;
        }
        names.resize(std::max(names.size(), static_cast<std::size_t>(graphic) + 1));
        names[static_cast<std::size_t>(graphic)] = row.Text("name");
        places.known.insert(row.Text("name"));
        // The heroes' figures follow the leader onto every map.
        if (row.Has("layout") && row.Text("layout") == "hero") {
            places.anywhere.insert(row.Text("name"));
        }
    }
    if (job.Exists(kCharacters)) {
        for (const CsvRow& row : job.ReadCsv(kCharacters).rows) {
            places.anywhere.insert(row.Text("name"));
        }
    }
    for (const CsvRow& row : job.ReadCsv(kMapList).rows) {
        ReadMapPlaces(job, row.Text("name"), names, places);
    }
    return places;
}

/// The commands that give a figure a graphic that the map does not show it with. What they name may stand on any
/// map; and where a graphic is given by its number, a work value or an item, any figure may.
constexpr std::array<std::string_view, 2> kNamedGraphicCommands{"AddObjectNamed", "SetObjectGraphic"};
constexpr std::array<std::string_view, 4> kUnknownGraphicCommands{"AddObject", "SetObjectGraphicByWork",
                                                                  "SetObjectByItem", "SetObjectByItem2"};

/// The words of every command and link, lower case: a label among them is started from a script, not only from a
/// map. Also gathers the graphics that scripts give figures; false when one is given one that only the game knows.
bool ReadScriptedNames(const std::vector<std::vector<Row>>& files, std::set<std::string, std::less<>>& named,
                       ScriptPlaces& places) {
    bool graphicsKnown = true;
    const auto isWord = [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; };
    for (const std::vector<Row>& rows : files) {
        for (const Row& row : rows) {
            for (std::size_t cell = 1; cell < row.cells.size(); ++cell) {
                const std::string& text = row.cells[cell];
                if (cell > 1 && !text.starts_with(syntax::kTextCommand)) {
                    continue;
                }
                const std::string_view command = std::string_view(text).substr(cell > 1 ? 1 : 0);
                const std::string_view keyword = Keyword(command);
                if (std::ranges::find(kUnknownGraphicCommands, keyword) != kUnknownGraphicCommands.end()) {
                    graphicsKnown = false;
                }
                const bool givesGraphic =
                    std::ranges::find(kNamedGraphicCommands, keyword) != kNamedGraphicCommands.end();
                // `AddObjectNamed graphic 41,...` gives a graphic by its number; the other forms a name, or the
                // figure of a character, which `anywhere` holds already.
                if (const std::vector<std::string_view> words = Operands(command);
                    givesGraphic && !words.empty() && Lower(words[0]) == "graphic") {
                    graphicsKnown = false;
                }
                for (std::size_t start = 0; start < command.size();) {
                    const auto first =
                        std::find_if(command.begin() + static_cast<std::ptrdiff_t>(start), command.end(), isWord);
                    const auto last = std::find_if_not(first, command.end(), isWord);
                    if (first != last) {
                        const std::string word(first, last);
                        named.insert(Lower(word));
                        if (givesGraphic) {
                            places.anywhere.insert(word);
                        }
                    }
                    start = static_cast<std::size_t>(last - command.begin());
                }
            }
        }
    }
    return graphicsKnown;
}

/// A speaker whom no figure on the map shows is spoken for by the leader. Where every start of a script is known
/// (figures and cells of maps, and no command or link of any script), each speaker that it names before it can
/// leave the map, call elsewhere or end must stand on every map that starts it.
void CheckSpeakersOnMaps(Job& job, const std::vector<std::vector<Row>>& files) {
    ScriptPlaces places = ReadScriptPlaces(job);
    std::set<std::string, std::less<>> named;
    if (!ReadScriptedNames(files, named, places)) {
        return;
    }
    // A place of the travel map may start a script too, wherever the party stands.
    if (constexpr const char* kDestinations = "maps/destinations/entries.csv"; job.Exists(kDestinations)) {
        for (const CsvRow& row : job.ReadCsv(kDestinations).rows) {
            if (row.Has("kind") && row.Text("kind") == "event") {
                named.insert(Lower(row.Text("value")));
            }
        }
    }
    for (const std::vector<Row>& rows : files) {
        for (std::size_t first = 0; first < rows.size(); ++first) {
            const std::string label = Lower(rows[first].cells[0]);
            const auto maps = places.mapsOfScript.find(label);
            // The row above may run on into this one, unless it ends the path and no condition passes over it.
            const bool reachedFromAbove =
                first > 0 && (!syntax::EndsPath(Keyword(rows[first - 1].cells[1])) ||
                              (first > 1 && syntax::IsConditional(Keyword(rows[first - 2].cells[1]))));
            if (label.empty() || maps == places.mapsOfScript.end() || named.contains(label) || reachedFromAbove) {
                continue;
            }
            bool afterConditional = false;
            for (std::size_t at = first; at < rows.size(); ++at) {
                const Row& row = rows[at];
                const std::string& command = row.cells[1];
                if (command.starts_with(syntax::kComment)) {
                    continue;
                }
                const std::string_view keyword = Keyword(command);
                const syntax::KeywordRow* known = command.empty() ? nullptr : syntax::FindKeyword(keyword);
                if (keyword == "Speaker") {
                    const std::vector<std::string_view> words = Operands(command);
                    const std::string_view name =
                        words.empty() ? std::string_view() : words[0].substr(0, words[0].find(','));
                    if (places.known.contains(name) && !places.anywhere.contains(name)) {
                        for (const std::string& map : maps->second) {
                            const auto figures = places.figuresOfMap.find(map);
                            if (figures != places.figuresOfMap.end() && !figures->second.contains(name)) {
                                job.Report(ContentError(
                                    At(CellPlace(row, 1), command, name),
                                    fmt::format("no figure '{}' stands on the map '{}', which starts this script", name,
                                                map)));
                                break;
                            }
                        }
                    }
                }
                const bool leaves = command.starts_with(syntax::kLinkOpen) || keyword == "CallIfScript" ||
                                    keyword == "JumpIfScript" || (!command.empty() && known == nullptr) ||
                                    (known != nullptr && (known->family == syntax::CommandFamily::Field ||
                                                          known->family == syntax::CommandFamily::Menu ||
                                                          known->family == syntax::CommandFamily::BattleSetup));
                if (leaves || (!command.empty() && syntax::EndsPath(keyword) && !afterConditional)) {
                    break;
                }
                afterConditional = !command.empty() && syntax::IsConditional(keyword);
            }
        }
    }
}

void BuildScripts(Job& job) {
    std::string table = ";event scripts|;label, command, Japanese, English\n;|;generated from scripts/\n|end\n";
    const MapTunes tunes = ReadMapTunes(job);
    std::vector<std::vector<Row>> files;
    for (const std::string& file : job.List(kScriptFolder, ".txt")) {
        const std::string text = job.ReadText(file);
        if (text.find('\r') != std::string::npos) {
            throw ContentError({file, 0}, "scripts end their lines with line feeds only");
        }
        std::vector<Row> rows;
        int number = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view line = std::string_view(text).substr(start, end - start);
            start = end + 1;
            ++number;
            if (line.empty() || line.starts_with('#')) {
                continue;
            }
            Row& row = rows.emplace_back(Row{Cells(line), Location{file, number}});
            const std::string command = WithMapTune(job, row.cells[1], tunes, row.where);
            const std::size_t before = row.cells[0].size() + 1;
            if (command == row.cells[1] || line.size() < before) {
                table.append(line).push_back('\n');
            } else {
                table.append(line.substr(0, before)).append(command).append(line.substr(before + row.cells[1].size()));
                table.push_back('\n');
            }
        }
        CheckRows(job, rows);
        try {
            CheckEnding(file, rows);
        } catch (const ContentError& error) {
            job.Report(error);
        }
        files.push_back(std::move(rows));
    }
    CheckSpeakersOnMaps(job, files);
    table.pop_back();
    job.WriteResource(engine::ResourceKind::Text, std::string(syntax::kScriptResource), engine::AsBytes(table));
}

void BuildGraphicNames(Job& job) {
    std::vector<std::string> names;
    for (const CsvRow& row : job.ReadCsv("figures/figures.csv").rows) {
        const int graphic = row.Int("graphic");
        if (graphic < 0 || graphic > 255) {
            throw ContentError(row.where, "a graphic number is from 0 to 255");
        }
        if (static_cast<int>(names.size()) <= graphic) {
            names.resize(static_cast<std::size_t>(graphic) + 1);
        }
        names[static_cast<std::size_t>(graphic)] = row.Text("name");
    }
    std::string text = "graphic,name\n";
    for (std::size_t graphic = 0; graphic < names.size(); ++graphic) {
        text += fmt::format("{},{}\n", graphic, names[graphic]);
    }
    job.WriteResource(engine::ResourceKind::Text, std::string(syntax::kGraphicNameResource), engine::AsBytes(text));
}

/// A figure's `music` and `sound` rows name what they play, as the game will ask for it; `stop` and `silence` name
/// nothing.
void ReferToObjectSounds(Job& job, const CsvRow& row) {
    constexpr std::array<std::string_view, 2> kPlayingCommands = {"music", "sound"};
    constexpr std::array<std::string_view, 2> kQuietWords = {"stop", "silence"};
    if (row.cells.size() < 3 || std::ranges::find(kPlayingCommands, Lower(row.cells[1])) == kPlayingCommands.end()) {
        return;
    }
    const std::string& name = row.cells[2];
    if (!name.empty() && std::ranges::find(kQuietWords, Lower(name)) == kQuietWords.end()) {
        job.Refer(kinds::kSound, ember::SoundNames::Scripted(name), row.where);
    }
}

void BuildObjectScripts(Job& job) {
    const std::string file = "scripts/objects.csv";
    std::string text = "name,command,a,b,c,d\n,scripts of the field objects\n";
    if (job.Exists(file)) {
        for (const CsvRow& row : job.ReadCsv(file).rows) {
            ReferToObjectSounds(job, row);
            if (!row.cells.empty() && !row.cells[0].empty()) {
                job.Define(kinds::kWalk, row.cells[0], row.where);
            }
            std::string line;
            for (std::size_t i = 0; i < 6; ++i) {
                line += (i > 0 ? "," : "") + (i < row.cells.size() ? row.cells[i] : std::string());
            }
            text += line + "\n";
        }
    }
    job.WriteResource(engine::ResourceKind::Text, std::string(syntax::kObjectScriptResource), engine::AsBytes(text));
}

/// The credits: `number<TAB>text` rows, one file a language, copied as they stand once every number is checked.
/// A game without the file has no credits in that language.
void BuildStaffRoll(Job& job) {
    constexpr std::array<std::string_view, 2> kFiles{"credits/staff_roll.ja.tsv", "credits/staff_roll.en.tsv"};
    for (std::size_t language = 0; language < kFiles.size(); ++language) {
        const std::string file(kFiles[language]);
        if (!job.Exists(file)) {
            continue;
        }
        const std::string text = job.ReadText(file);
        if (text.find('\r') != std::string::npos) {
            throw ContentError({file, 0}, "the credits end their lines with line feeds only");
        }
        int number = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view line = std::string_view(text).substr(start, end - start);
            start = end + 1;
            ++number;
            const std::string_view first = line.substr(0, line.find('\t'));
            const std::string_view digits = first.starts_with('$') ? first.substr(1) : first;
            const bool hex = first.starts_with('$');
            const bool valid = !digits.empty() && std::ranges::all_of(digits, [hex](unsigned char c) {
                return hex ? std::isxdigit(c) != 0 : std::isdigit(c) != 0;
            });
            if (!valid || line.find('\t') == std::string_view::npos) {
                throw ContentError({file, number}, "a credit line is its number, a tab and its text");
            }
        }
        job.WriteResource(engine::ResourceKind::Text, std::string(syntax::kStaffRollResources[language]),
                          engine::AsBytes(text));
    }
}

}  // namespace

void PlanEventScripts(Builder& builder) {
    builder.Add("scripts", BuildScripts);
    builder.Add("scripts/graphics", BuildGraphicNames);
    builder.Add("scripts/objects", BuildObjectScripts);
    builder.Add("credits", BuildStaffRoll);
}

}  // namespace content
