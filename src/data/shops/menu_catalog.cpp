#include "data/shops/menu_catalog.h"

#include <fmt/format.h>

#include "engine/platform/errors.h"
#include "storage/file_util.h"

namespace ember {
namespace {

int Selected = 1;

Bytes ReadFile(const char* name) {
    const std::unique_ptr<ByteStream> file = FileUtil::OpenStream(name);
    if (!file) {
        throw engine::DataError(fmt::format("the shop tables {} are missing", name));
    }
    return file->ReadToEnd();
}

}  // namespace

std::unique_ptr<MenuCatalog::Tables>& MenuCatalog::Stored() {
    static std::unique_ptr<Tables> tables;
    return tables;
}

void MenuCatalog::CreateInstance() {
    if (Stored()) {
        return;
    }
    const Bytes fileA = ReadFile(kCatalogFileA);
    const Bytes fileB = ReadFile(kCatalogFileB);
    try {
        Stored() = std::make_unique<Tables>(Tables::Decode(fileA, fileB));
    } catch (const engine::DataError& error) {
        throw engine::DataError(fmt::format("the shop tables are broken: {}", error.what()));
    }
}

void MenuCatalog::SetTables(Tables tables) {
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

const CatalogPairs& MenuCatalog::SkillOffer(int offer) {
    const std::vector<CatalogPairs>& pairs = GetPairs();
    if (offer < 1 || offer > std::ssize(pairs)) {
        throw engine::DataError(fmt::format("there is no skill offer {}", offer));
    }
    return pairs[static_cast<std::size_t>(offer - 1)];
}

}  // namespace ember
