/*
 * Loads the shops' tables on first use, checks that their rows lead to existing items, skills and
 * offers, and answers what the current shop sells. The getters go through Instance, which loads
 * the files if no tables are stored. A single selected number serves both item and skill shops,
 * and it is checked against the matching table only when a shop's contents are asked for.
 */
#include "data/shops/menu_catalog.h"

#include <fmt/format.h>

#include "data/master/master_data.h"
#include "engine/platform/errors.h"
#include "storage/file_util.h"

namespace ember {
namespace {

// Counted from 1. The valid range depends on the kind of shop being asked about, so SetSelected
// takes the number as it is.
int Selected = 1;

Bytes ReadFile(const char* name) {
    const std::unique_ptr<ByteStream> file = FileUtil::OpenStream(name);
    if (!file) {
        throw engine::DataError(fmt::format("the shop tables {} are missing", name));
    }
    return file->ReadToEnd();
}

/// Item and skill ids are stored + 1, with 0 for an empty place.
bool IsEmptyOrBelow(int stored, std::size_t count) {
    // With 200 items, a stored 200 means item 199, the last one, and passes, while 201 is refused.
    // Offer numbers count from 1 with 0 for none, so the same test fits them.
    return stored == 0 || static_cast<std::size_t>(stored) <= count;
}

void CheckRelations(const MenuCatalog::Tables& tables) {
    const auto refuse = [](const char* file, const std::string& problem) {
        throw engine::DataError(fmt::format("{}: {}", file, problem));
    };
    const std::size_t items = MasterData::ItemCatalog.size();
    // Only too few shops are refused; tables with more than the scripts open are accepted, and the
    // extra rows are checked like the others.
    if (std::ssize(tables.lists) < kItemShopCount || std::ssize(tables.links) < kSkillShopCount) {
        refuse(kCatalogFileA, fmt::format("{} item shops and {} skill shops, where the scripts open {} and {}",
                                          tables.lists.size(), tables.links.size(), kItemShopCount, kSkillShopCount));
    }
    for (std::size_t shop = 0; shop < tables.lists.size(); ++shop) {
        for (const std::uint16_t entry : tables.lists[shop].entries) {
            if (!IsEmptyOrBelow(entry, items)) {
                // The message shows the shop as the scripts count it, from 1, and the item as its
                // real id, one less than stored.
                refuse(kCatalogFileA, fmt::format("item shop {} sells item {}, of {}", shop + 1, entry - 1, items));
            }
        }
    }
    for (std::size_t shop = 0; shop < tables.links.size(); ++shop) {
        for (const std::uint8_t offer : tables.links[shop].links) {
            if (!IsEmptyOrBelow(offer, tables.pairs.size())) {
                refuse(kCatalogFileA,
                       fmt::format("skill shop {} makes offer {}, of {}", shop + 1, offer, tables.pairs.size()));
            }
        }
    }
    for (std::size_t offer = 0; offer < tables.pairs.size(); ++offer) {
        for (const std::uint16_t skill : tables.pairs[offer].first) {
            if (!IsEmptyOrBelow(skill, kAllySkillCount)) {
                refuse(kCatalogFileA,
                       fmt::format("offer {} teaches skill {}, of {}", offer + 1, skill - 1, kAllySkillCount));
            }
        }
    }
    for (std::size_t entry = 0; entry < tables.named.size(); ++entry) {
        const CatalogNamed& named = tables.named[entry];
        // A 0 passes for either item; for `value` it means that the trade requires none.
        if (!IsEmptyOrBelow(named.key, items) || !IsEmptyOrBelow(named.value, items)) {
            refuse(kCatalogFileB, fmt::format("trade entry {} names items {} and {}, of {}", entry + 1, named.key - 1,
                                              named.value - 1, items));
        }
    }
}

}  // namespace

MenuCatalog::Tables MenuCatalog::Tables::Read(ByteView fileA, ByteView fileB) {
    Tables tables = Decode(fileA, fileB);
    CheckRelations(tables);
    return tables;
}

std::unique_ptr<MenuCatalog::Tables>& MenuCatalog::Stored() {
    // The one place that holds the tables, empty until they are loaded or set. It is handed out by
    // reference so that callers can fill, replace or reset it.
    static std::unique_ptr<Tables> tables;
    return tables;
}

void MenuCatalog::CreateInstance() {
    if (Stored()) {
        return;
    }
    // Read outside the `try`, so that a missing file is reported as missing and not wrapped as a
    // broken table.
    const Bytes fileA = ReadFile(kCatalogFileA);
    const Bytes fileB = ReadFile(kCatalogFileB);
    try {
        // The store is assigned only after Read has returned, so a refusal leaves it empty and the
        // next call tries the files again.
        Stored() = std::make_unique<Tables>(Tables::Read(fileA, fileB));
    } catch (const engine::DataError& error) {
        throw engine::DataError(fmt::format("the shop tables are broken: {}", error.what()));
    }
}

void MenuCatalog::SetTables(Tables tables) {
    // Relations are not checked here, so a test can pass a table with a single shop. References
    // that the getters gave out earlier end with the old tables; the selected shop stays.
    Stored() = std::make_unique<Tables>(std::move(tables));
}

void MenuCatalog::Forget() {
    Stored().reset();
    Selected = 1;
}

MenuCatalog::Tables& MenuCatalog::Instance() {
    CreateInstance();
    return *Stored();
}

const std::vector<CatalogList>& MenuCatalog::GetLists() {
    return Instance().lists;
}

const std::vector<CatalogLink>& MenuCatalog::GetLinks() {
    return Instance().links;
}

const std::vector<CatalogPairs>& MenuCatalog::GetPairs() {
    return Instance().pairs;
}

const std::vector<CatalogNamed>& MenuCatalog::GetNamedRecords() {
    return Instance().named;
}

int MenuCatalog::GetSelected() {
    return Selected;
}

void MenuCatalog::SetSelected(int n) {
    Selected = n;
}

// Empty places are dropped and the stored + 1 is undone: entries 5, 0, 9 give items 4 and 8. A
// position in the result is therefore not a position in the table row.
std::vector<int> MenuCatalog::CurrentShopItems() {
    const std::vector<CatalogList>& lists = GetLists();
    if (Selected < 1 || Selected > std::ssize(lists)) {
        throw engine::DataError(fmt::format("there is no item shop {}", Selected));
    }
    std::vector<int> items;
    for (const std::uint16_t entry : lists[static_cast<std::size_t>(Selected - 1)].entries) {
        if (entry != 0) {
            items.push_back(entry - 1);
        }
    }
    return items;
}

// Unlike items, the offers keep their stored numbers, because SkillOffer takes them from 1 as
// well.
std::vector<int> MenuCatalog::CurrentSkillOffers() {
    const std::vector<CatalogLink>& links = GetLinks();
    if (Selected < 1 || Selected > std::ssize(links)) {
        throw engine::DataError(fmt::format("there is no skill shop {}", Selected));
    }
    std::vector<int> offers;
    for (const std::uint8_t link : links[static_cast<std::size_t>(Selected - 1)].links) {
        if (link != 0) {
            offers.push_back(link);
        }
    }
    return offers;
}

// The reference points into the stored tables and lasts until SetTables or Forget replaces or
// drops them.
const CatalogPairs& MenuCatalog::SkillOffer(int offer) {
    const std::vector<CatalogPairs>& pairs = GetPairs();
    if (offer < 1 || offer > std::ssize(pairs)) {
        throw engine::DataError(fmt::format("there is no skill offer {}", offer));
    }
    return pairs[static_cast<std::size_t>(offer - 1)];
}

}  // namespace ember
