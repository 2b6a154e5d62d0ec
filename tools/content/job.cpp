/*
 * Carries out a job's reads and writes and records them as it goes. Reads leave a hash per source,
 * listings leave the files found, and writes leave output paths. The up-to-date check later
 * repeats those reads and listings and compares them with the record. SVG text has its font
 * families checked before it goes to the external renderer.
 */
#include "content/job.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "engine/platform/files.h"

namespace content {
namespace fs = std::filesystem;
namespace {

// Missing files get a hash too, so one that appears or vanishes between builds shows up as a
// change.
std::uint64_t HashSource(const std::optional<engine::Bytes>& bytes) {
    return bytes ? HashBytes(*bytes) : 0;
}

/// One family of a font list as CSS reads it: quoted, or words that each start with a letter, `-` or `_`. An unquoted
/// "M PLUS 2" is neither, since its last word is a number.
bool IsFontFamily(std::string_view family) {
    const auto first = family.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return false;
    }
    family = family.substr(first, family.find_last_not_of(' ') - first + 1);
    // The size check keeps a lone quote mark from counting as both its opening and its closing
    // quote.
    if (family.size() >= 2 && (family.front() == '\'' || family.front() == '"') && family.back() == family.front()) {
        return true;
    }
    bool wordStart = true;
    for (const char c : family) {
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
        if (c == ' ') {
            wordStart = true;
        } else if (wordStart && !letter) {
            // In "M PLUS 2" the first two words pass, then the space sets wordStart again and the
            // digit 2 is refused. "M PLUS2" passes, as its digit is inside a word.
            return false;
        } else if (!letter && std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        } else {
            wordStart = false;
        }
    }
    return true;
}

/// Every `font-family="..."` of an SVG names families that the renderer can read.
void CheckFontFamilies(std::string_view svg, const Location& where) {
    constexpr std::string_view kAttribute = "font-family=\"";
    for (std::size_t at = svg.find(kAttribute); at != std::string_view::npos; at = svg.find(kAttribute, at)) {
        at += kAttribute.size();
        const std::size_t end = svg.find('"', at);
        const std::string_view list = svg.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // With `<=`, an empty list or a trailing comma still yields an empty family, which is
        // refused: for "Arial," start becomes 6, equal to the size. Without a further comma, start
        // ends one past the size and the loop stops.
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            const std::string_view family = list.substr(start, comma - start);
            if (!IsFontFamily(family)) {
                const std::size_t first = std::min(family.find_first_not_of(' '), family.size());
                // For a family of blanks only, the count wraps around to a huge number, but
                // `first` is then the size, so substr gives an empty name.
                const std::string_view name = family.substr(first, family.find_last_not_of(' ') + 1 - first);
                throw ContentError(where,
                                   fmt::format("the font family '{}' must be quoted, as in \"'{}'\"", name, name));
            }
            start = comma + 1;
        }
    }
}

}  // namespace

std::vector<std::string> BuildFolders::ListSources(std::string_view folder, std::string_view suffix) const {
    std::vector<std::string> files;
    std::error_code missing;
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / folder, missing)) {
        if (entry.is_regular_file() && entry.path().native().ends_with(suffix)) {
            files.push_back(entry.path().lexically_relative(source));
        }
    }
    // Directory order is unspecified, and the up-to-date check compares whole lists, so unsorted
    // results could differ without any change on disk.
    std::ranges::sort(files);
    return files;
}

// Sources are compared by content and listings by file names, but outputs only have to exist: one
// edited by hand still counts as up to date.
bool JobRecord::IsUpToDate(const BuildFolders& folders) const {
    const auto sameBytes = [&](const auto& source) {
        return HashSource(engine::ReadFile(folders.source / source.first)) == source.second;
    };
    const auto sameFiles = [&](const auto& listing) {
        return folders.ListSources(listing.first.first, listing.first.second) == listing.second;
    };
    return std::ranges::all_of(sources, sameBytes) && std::ranges::all_of(listings, sameFiles) &&
           std::ranges::all_of(outputs, [](const std::string& output) { return fs::exists(output); });
}

std::vector<std::string> Job::List(std::string_view folder, std::string_view suffix) {
    // An empty result is recorded as well, so the first matching file added later makes the job
    // run again.
    return _record.listings[{std::string(folder), std::string(suffix)}] = _folders.ListSources(folder, suffix);
}

bool Job::Exists(const std::string& file) {
    const auto bytes = engine::ReadFile(_folders.source / file);
    // Recorded even when the file is absent, because the job's outcome depends on that answer too.
    _record.sources[file] = HashSource(bytes);
    return bytes.has_value();
}

engine::Bytes Job::Read(const std::string& file) {
    auto bytes = engine::ReadFile(_folders.source / file);
    if (!bytes) {
        throw ContentError({file}, "no such file; it is needed by " + _name);
    }
    // The hash must be taken before the bytes are moved out in the return.
    _record.sources[file] = HashSource(bytes);
    return std::move(*bytes);
}

std::string Job::ReadText(const std::string& file) {
    return std::string(engine::AsText(Read(file)));
}

std::vector<SourceLine> Job::ReadLines(const std::string& file) {
    return SplitLines(ReadText(file), file);
}

CsvTable Job::ReadCsv(const std::string& file) {
    return ParseCsv(ReadText(file), file);
}

Image Job::ReadImage(const std::string& file) {
    // An SVG is first rendered to PNG, so both kinds end in the same decoder. Either way the
    // source is recorded through Read.
    return DecodePng(file.ends_with(".svg") ? RenderSvg(ReadText(file), {file}) : Read(file), {file});
}

engine::Bytes Job::RenderSvg(std::string_view svg, const Location& where) const {
    CheckFontFamilies(svg, where);
    return Run({.command = {"rsvg-convert", "--output", "out.png", "in.svg"},
                .inputs = {{"in.svg", engine::Bytes(svg.begin(), svg.end())}},
                .output = "out.png"});
}

void Job::WriteResource(engine::ResourceKind kind, const std::string& name, engine::ByteView bytes) {
    // Indexed by the enumerator's value, so the order here must match engine::ResourceKind. A
    // value beyond the four names makes `at` throw before anything is defined or written.
    constexpr std::array kKindNames = {kinds::kTextAsset, kinds::kTexture, kinds::kFont, kinds::kPrefab};
    Define(kKindNames.at(static_cast<std::size_t>(kind)), name, {_name});
    Write(_folders.output / engine::ResourcePath(kind, name), bytes);
}

void Job::WritePacked(const std::string& name, engine::ByteView bytes) {
    // Packed and loose files share one kind, so the same name written both ways counts as defined
    // twice.
    Define(kinds::kStreamingFile, name, {_name});
    Write(_folders.PackEntries() / name, bytes);
}

void Job::WriteLoose(const std::string& name, engine::ByteView bytes) {
    Define(kinds::kStreamingFile, name, {_name});
    Write(_folders.output / "streaming" / name, bytes);
}

void Job::WriteGenerated(const std::string& name, std::string_view text) {
    // Defines no name, unlike the other writers, so generated files take no part in the check for
    // duplicate names.
    Write(_folders.generated / name, engine::AsBytes(text));
}

void Job::Define(std::string_view kind, std::string name, Location where) {
    _record.definitions.push_back({std::string(kind), std::move(name), std::move(where)});
}

void Job::Refer(std::string_view kind, std::string name, Location where) {
    _record.references.push_back({std::string(kind), std::move(name), std::move(where)});
}

void Job::Write(const fs::path& path, engine::ByteView bytes) {
    WriteIfChanged(path, bytes);
    // Recorded after the write, so a write that throws adds no output to the record.
    _record.outputs.insert(path);
}

}  // namespace content
