// The destination map's tables: the warps that its places lead to, and its areas, links and regions.

#include "content/field/destinations.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "content/builder.h"
#include "content/formats.h"
#include "content/texts.h"
#include "field/destination/destination_map.h"
#include "render/sprites/sprite_files.h"
#include "storage/byte_writer.h"
#include "text/sources/message_category.h"

namespace content {
namespace {

constexpr const char* kFolder = "maps/destinations/";
// Words 0 to 18 of the table hold the start of each area's list; words 19 to 27 stay 0.
constexpr int kAreaWords = 19;
constexpr int kRegionListWord = 28;
constexpr int kLinkCount = 256;
constexpr int kFirstLinkWord = 29;
// This must match the array length in `DestinationSources::entries`, because the end mark of a
// list is as long as an entry.
constexpr int kEntryWords = 17;
constexpr int kRegionWords = 8;
// As the first word of an entry it ends an area's list, and as the first word of a region it marks
// one without a target. A place's own first word must therefore stay below it.
constexpr int kEndOfList = 255;
/// Marker centres are screen pixels; the table keeps the map's units, 16 to 36 pixels, from this column on.
constexpr int kGridLeft = 210;
/// From a marker's centre to the point that the table keeps.
constexpr int kMarkerCentreX = 26;
// Rows have no counterpart to `kGridLeft`: y is measured from the top of the screen.
constexpr int kMarkerCentreY = 54;

// The cast to a signed word keeps the 16 bits as they are, so 65535 goes out as -1 with the same
// pattern.
engine::Bytes ToBytes(const std::vector<std::uint16_t>& words) {
    ember::ByteWriter out;
    for (const std::uint16_t word : words) {
        out.WriteInt16(static_cast<std::int16_t>(word));
    }
    return out.TakeBytes();
}

std::string FileOf(std::string_view name) {
    return fmt::format("{}{}.csv", kFolder, name);
}

/// Warp names, numbered in the order of the file.
std::map<std::string, int, std::less<>> ReadWarps(Job& job, const MapTargets& targets,
                                                  std::vector<std::uint16_t>& table) {
    std::map<std::string, int, std::less<>> numbers;
    for (const CsvRow& row : job.ReadCsv(FileOf("warps")).rows) {
        const ember::MapQuad warp = ParseDestination(row.Text("to"), targets, row.where);
        // The size before the insertion is the new warp's number, so the first warp is 0. A
        // repeated name stops the build, which keeps a warp's number equal to its row; its four
        // words start at word 4 * number.
        if (!numbers.try_emplace(row.Text("name"), static_cast<int>(numbers.size())).second) {
            throw ContentError(row.where, fmt::format("a second warp called '{}'", row.Text("name")));
        }
        for (const int value : warp) {
            table.push_back(static_cast<std::uint16_t>(value));
        }
    }
    return numbers;
}

int ToUnits(int pixels) {
    // Whole-number division drops the rest. A marker centred on x 326 lies 326 - 26 - 210 = 90
    // pixels into the grid and gives 40 units. Positions before the origin become 0.
    return std::max(0, pixels) * 16 / 36;
}

}  // namespace

// The table is a fixed head of 541 words (29, then two for each of 256 links), followed by the
// area lists and the regions. The head starts as zeros, and the start of a list is filled in when
// the table has grown to that point.
std::vector<std::uint16_t> EncodeDestinationTable(const DestinationSources& sources) {
    std::vector<std::uint16_t> table(kFirstLinkWord + 2 * kLinkCount, 0);
    for (std::size_t link = 0; link < sources.links.size() && link < kLinkCount; ++link) {
        // A link to area 2, entry 5 is 517 and goes out as the words 2 and 5. Slots after the last
        // link keep 0.
        table[kFirstLinkWord + 2 * link] = static_cast<std::uint16_t>(sources.links[link] >> 8 & 0xFF);
        table[kFirstLinkWord + 2 * link + 1] = static_cast<std::uint16_t>(sources.links[link] & 0xFF);
    }
    const auto endList = [&table] {
        std::array<int, kEntryWords> end{};
        end[0] = kEndOfList;
        table.insert(table.end(), end.begin(), end.end());
    };
    for (int area = 0; area < kAreaWords; ++area) {
        // A list starts one word before its first entry.
        table[static_cast<std::size_t>(area)] = static_cast<std::uint16_t>(table.size());
        table.push_back(0);
        // Rows of different areas may be mixed in the source. Those of one area keep their order,
        // which is the order that `index` counted in `BuildDestinationTables`, so sorting them
        // here would break the default neighbours.
        for (const auto& [entryArea, words] : sources.entries) {
            if (entryArea == area) {
                for (const int word : words) {
                    table.push_back(static_cast<std::uint16_t>(word));
                }
            }
        }
        // An area without places still gets a start and an end. If area 0 is empty, its list takes
        // words 541 to 558 and area 1 starts at 559.
        endList();
    }
    table[kRegionListWord] = static_cast<std::uint16_t>(table.size());
    for (const int target : sources.regions) {
        std::array<int, kRegionWords> words{};
        // Target 300 gives 0 here, 1 in word 6 and 44 in word 7.
        words[0] = target < 0 ? kEndOfList : 0;
        words[6] = target < 0 ? 0 : target >> 8 & 0xFF;
        words[7] = target < 0 ? 0 : target & 0xFF;
        table.insert(table.end(), words.begin(), words.end());
    }
    return table;
}

void BuildDestinationTables(Job& job, const MapTargets& targets, EventNumbers& events) {
    std::vector<std::uint16_t> warpTable;
    // The warp file stands for the whole folder: without it the other three files are not read.
    if (!job.Exists(FileOf("warps"))) {
        job.WritePacked(ember::sprite_files::kDestinations, {});
        job.WritePacked(ember::sprite_files::kOverlays, {});
        return;
    }
    // The warps come first, because an entry of kind `warp` finds its number by name.
    const auto warps = ReadWarps(job, targets, warpTable);
    job.WritePacked(ember::sprite_files::kDestinations, ToBytes(warpTable));

    DestinationSources sources;
    std::array<int, kAreaWords> counts{};
    for (const CsvRow& row : job.ReadCsv(FileOf("entries")).rows) {
        const int area = row.Int("area");
        if (area < 0 || area >= kAreaWords) {
            throw ContentError(row.where, fmt::format("areas are numbered 0 to {}", kAreaWords - 1));
        }
        const int index = counts[static_cast<std::size_t>(area)]++;
        if (index >= ember::DestinationMap::kMaxEntries) {
            throw ContentError(row.where, "an area has 32 places at most");
        }
        const int word = row.Int("word");
        const int bit = row.Int("bit");
        if (word < 0 || word >= kEndOfList || bit < 0 || bit > 3) {
            throw ContentError(row.where, "a place's flag is a progress word below 255 and a bit from 0 to 3");
        }
        const int place = row.Int("place");
        ReferToMessage(job, ember::MessageCategory::Place, place, row.where);
        const std::string& kind = row.Text("kind");
        // The action has its kind in the high byte and its argument in the low one. An event uses
        // its number from `EventNumbers` as the whole action, so event 300 is stored as 1 and 44.
        int action = 0;
        if (kind == "warp") {
            const auto warp = warps.find(row.Text("value"));
            if (warp == warps.end()) {
                throw ContentError(row.where, fmt::format("no warp is called '{}'", row.Text("value")));
            }
            action = ember::DestinationMap::ActionKind::kWarp * 256 + warp->second;
        } else if (kind == "area") {
            action = ember::DestinationMap::ActionKind::kOpenArea * 256 + row.Int("value");
        } else if (kind == "event") {
            action = events.NumberOf(row.Text("value"), row.where);
        } else if (kind == "nothing") {
            action = ember::DestinationMap::ActionKind::kNothing * 256;
        } else {
            throw ContentError(row.where, fmt::format("'{}' is not warp, area, event or nothing", kind));
        }
        std::array<int, 4> neighbours{};
        constexpr std::array<std::string_view, 4> kSides{"left", "right", "up", "down"};
        for (std::size_t side = 0; side < kSides.size(); ++side) {
            const std::string& cell = row.Text(kSides[side]);
            // An empty side leads back to the place itself.
            neighbours[side] = cell.empty() ? index : ParseInt(cell, row.where);
        }
        const int x = ToUnits(row.Int("x") - kMarkerCentreX - kGridLeft);
        const int y = ToUnits(row.Int("y") - kMarkerCentreY);
        sources.entries.push_back({area,
                                   {word, bit, place - 1, action >> 8, action & 0xFF, 1, 0, x, y, 0, 0, 0,
                                    row.Int("link"), neighbours[0], neighbours[1], neighbours[2], neighbours[3]}});
    }
    for (const CsvRow& row : job.ReadCsv(FileOf("links")).rows) {
        // The encoder places links by position alone, so the number in the file must agree with
        // it.
        if (row.Int("link") != std::ssize(sources.links)) {
            throw ContentError(row.where, "links must be numbered from 0, in order");
        }
        sources.links.push_back(row.Int("area") * 256 + row.Int("entry"));
    }
    for (const CsvRow& row : job.ReadCsv(FileOf("regions")).rows) {
        if (row.Int("region") != std::ssize(sources.regions)) {
            throw ContentError(row.where, "regions must be numbered from 0, in order");
        }
        // An empty `area` still takes up a region, so that the regions after it keep their
        // numbers.
        sources.regions.push_back(row.Text("area").empty() ? -1 : row.Int("area"));
    }
    job.WritePacked(ember::sprite_files::kOverlays, ToBytes(EncodeDestinationTable(sources)));
}

}  // namespace content
