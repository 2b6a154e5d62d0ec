#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/csv.h"
#include "content/image.h"
#include "content/source_text.h"
#include "content/tool_runner.h"
#include "engine/platform/bytes.h"
#include "engine/platform/resources.h"

namespace content {

struct BuildFolders {
    std::filesystem::path source;     ///< content/
    std::filesystem::path output;     ///< What the game loads.
    std::filesystem::path generated;  ///< C++ that the game compiles.
    std::filesystem::path work;       ///< The builder's memory, and pack entries before they are packed.
    std::filesystem::path toolCache;

    std::filesystem::path PackEntries() const { return work / "pack"; }

    /// The sources in `folder` and below whose names end in `suffix`, sorted, relative to content/.
    std::vector<std::string> ListSources(std::string_view folder, std::string_view suffix) const;
};

/// The kinds of name that writing a file defines. Formats are free to add kinds of their own ("message", "event").
namespace kinds {
inline constexpr std::string_view kTextAsset = "text asset";
inline constexpr std::string_view kTexture = "picture";
inline constexpr std::string_view kFont = "font";
inline constexpr std::string_view kPrefab = "prefab";
inline constexpr std::string_view kStreamingFile = "file";           ///< In the pack or beside it.
inline constexpr std::string_view kSound = "sound";                  ///< A sound name, such as "system_017.sab".
inline constexpr std::string_view kWalk = "walking script";          ///< A figure's, such as "obj002".
inline constexpr std::string_view kArmyMessage = "army message";     ///< By its number.
inline constexpr std::string_view kArmySideName = "army side name";  ///< By the id of the side's leader.
}  // namespace kinds

/// A name that some content defines or refers to.
struct Symbol {
    std::string kind;
    std::string name;
    Location where;
};

/// What a job read and made. The builder keeps it, and runs the job again only when something that it read changed.
struct JobRecord {
    std::map<std::string, std::uint64_t> sources;  ///< Hashes by file; 0 for one that was missing.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> listings;  ///< By folder and suffix.
    std::set<std::string> outputs;
    std::vector<Symbol> definitions;
    std::vector<Symbol> references;

    bool IsUpToDate(const BuildFolders& folders) const;
};

/// A running job's only way to the disk. Source names are relative to content/. Mistakes throw `ContentError`.
class Job {
public:
    Job(std::string name, const BuildFolders& folders) : _name(std::move(name)), _folders(folders) {}

    std::vector<std::string> List(std::string_view folder, std::string_view suffix);
    bool Exists(const std::string& file);
    engine::Bytes Read(const std::string& file);
    std::string ReadText(const std::string& file);
    std::vector<SourceLine> ReadLines(const std::string& file);
    CsvTable ReadCsv(const std::string& file);
    /// A PNG, or an SVG at its own size.
    Image ReadImage(const std::string& file);

    engine::Bytes Run(const ToolRun& run) const { return RunTool(run, _folders.toolCache); }
    /// The PNG of an SVG text.
    /// Refuses, at `where`, a font family that is neither quoted nor a plain name: the renderer would drop the whole
    /// list and draw in its own serif face.
    engine::Bytes RenderSvg(std::string_view svg, const Location& where) const;

    /// A named resource, for `engine::ReadResource`.
    void WriteResource(engine::ResourceKind kind, const std::string& name, engine::ByteView bytes);
    /// An entry of the pack, which is where the game's streaming files normally lie.
    void WritePacked(const std::string& name, engine::ByteView bytes);
    /// A plain file in the streaming folder, for what is opened by path.
    void WriteLoose(const std::string& name, engine::ByteView bytes);
    /// C++ for the game. Name the file in this folder's CMakeLists.txt too.
    void WriteGenerated(const std::string& name, std::string_view text);

    /// Once all jobs have run, a name defined twice, or referred to and never defined, fails the build.
    void Define(std::string_view kind, std::string name, Location where);
    void Refer(std::string_view kind, std::string name, Location where);

    /// A mistake that leaves the rest of the job's work sound. The job goes on, so that its other mistakes, and the
    /// names that it refers to, are checked in the same build; it fails all the same.
    void Report(const ContentError& error) { _reported.emplace_back(error.what()); }

    const JobRecord& Record() const { return _record; }
    const std::vector<std::string>& Reported() const { return _reported; }

private:
    void Write(const std::filesystem::path& path, engine::ByteView bytes);

    std::string _name;
    const BuildFolders& _folders;
    JobRecord _record;
    std::vector<std::string> _reported;
};

}  // namespace content
