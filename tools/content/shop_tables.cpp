// The shops' two files: what each item shop sells, the skill shops' offers and the trade entries.

#include <fmt/format.h>

#include <algorithm>

#include "content/builder.h"
#include "content/formats.h"
#include "content/tables.h"
#include "data/shops/menu_catalog.h"

namespace content {
namespace {

// One job reads four CSV tables into a single `Tables` value and writes it out as two packed
// files. Each reader fills its own part: `lists` for the item shops, `pairs` and `links` for the
// skill shops, `named` for the trades. Item and skill ids are stored plus one, which leaves 0 for
// an empty slot. Bad input ends the job with a `ContentError` that carries the place of the cell
// or of the single value in it.
constexpr const char* kFolder = "shops";
constexpr const char* kItemShops = "shops/item_shops.csv";
constexpr const char* kSkillShops = "shops/skill_shops.csv";
constexpr const char* kSkillOffers = "shops/skill_offers.csv";
constexpr const char* kTrades = "shops/trades.csv";
/// The scripts address this many of each, so every one has a record, empty where the table names none.
constexpr int kItemShopCount = 37;
constexpr int kSkillShopCount = 16;
// A line break parts values as a space does, so a cell may spread its list over several lines.
constexpr const char* kBlanks = " \t\n";

/// A value of a list cell, with the place where it stands.
struct Word {
    std::string text;
    Location where;
};

/// The values of the cell under `column`, which spaces part.
std::vector<Word> Words(const CsvRow& row, std::string_view column) {
    const std::string& cell = row.Text(column);
    std::vector<Word> words;
    std::size_t start = cell.find_first_not_of(kBlanks);
    while (start != std::string::npos) {
        // The last value has no blank after it, so the search gives `npos` and the cell's size
        // stands in. In "12 7" the values span 0 to 2 and 3 to 4, and the next search from 4 ends
        // the loop.
        const std::size_t end = std::min(cell.find_first_of(kBlanks, start), cell.size());
        words.push_back({cell.substr(start, end - start), row.WhereIn(column, start)});
        start = cell.find_first_not_of(kBlanks, end);
    }
    return words;
}

/// The record number of a row: from 1 to `count`, each once.
int Claim(Job& job, const CsvRow& row, std::string_view column, int count, std::string_view what) {
    const int number = row.Int(column);
    // Callers use the number less one as an index into a table of `count` records, so this check
    // must come before they do.
    if (number < 1 || number > count) {
        throw ContentError(row.Where(column), fmt::format("{} must be from 1 to {}", column, count));
    }
    job.Define(what, std::to_string(number), row.Where(column));
    return number;
}

/// A list of at most `Size` ids, each written as its id + 1 after the builder has checked it names a row.
template <std::size_t Size>
std::array<std::uint16_t, Size> ReadIds(Job& job, const CsvRow& row, std::string_view column, std::string_view kind) {
    const std::vector<Word> words = Words(row, column);
    if (words.size() > Size) {
        throw ContentError(row.Where(column), fmt::format("{} holds at most {} entries", column, Size));
    }
    // Starts as all zeros, so slots past the last value read as empty.
    std::array<std::uint16_t, Size> ids{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int id = ParseInt(words[i].text, words[i].where, column);
        job.Refer(kind, std::to_string(id), words[i].where);
        // Id 0 becomes 1 and stays distinct from an empty slot: "4 0" gives 5, 1, then zeros.
        ids[i] = static_cast<std::uint16_t>(id + 1);
    }
    return ids;
}

void ReadItemShops(Job& job, ember::MenuCatalog::Tables& tables) {
    tables.lists.resize(kItemShopCount);
    // Numbers the records before any row is read, so a shop without a row still carries its id.
    for (std::size_t i = 0; i < tables.lists.size(); ++i) {
        tables.lists[i].id = static_cast<std::uint8_t>(i + 1);
    }
    for (const CsvRow& row : job.ReadCsv(kItemShops).rows) {
        const int shop = Claim(job, row, "shop", kItemShopCount, "item shop");
        // Shop 3 fills `lists[2]`; only the entries are replaced and the id set above stays.
        tables.lists[static_cast<std::size_t>(shop - 1)].entries = ReadIds<10>(job, row, "items", rows::kItem);
    }
}

// Offers are read before shops, because a shop's offers are checked against the number of `pairs`
// already filled.
void ReadSkillShops(Job& job, ember::MenuCatalog::Tables& tables) {
    const CsvTable offers = job.ReadCsv(kSkillOffers);
    for (const CsvRow& row : offers.rows) {
        const int offer = row.Int("offer");
        // The rows must stand in order: the first must be 1, the second 2, so offer n is always
        // `pairs[n - 1]`.
        if (offer != std::ssize(tables.pairs) + 1) {
            throw ContentError(row.Where("offer"), "offers are numbered from 1 without a gap");
        }
        job.Define("skill offer", std::to_string(offer), row.Where("offer"));
        ember::CatalogPairs pairs;
        pairs.id = static_cast<std::uint8_t>(offer);
        pairs.first = ReadIds<6>(job, row, "skills", rows::kAllySkill);
        const std::vector<Word> prices = Words(row, "prices");
        // `ReadIds` returns a fixed array without a length, so the filled slots are counted. Skill
        // 0 is stored as 1 and counts too.
        const auto used = static_cast<std::size_t>(std::ranges::count_if(pairs.first, [](int e) { return e != 0; }));
        if (prices.size() != used) {
            throw ContentError(row.Where("prices"), "each skill needs one price");
        }
        for (std::size_t i = 0; i < prices.size(); ++i) {
            const int price = ParseInt(prices[i].text, prices[i].where, "prices");
            if (price < 0 || price > UINT16_MAX) {
                throw ContentError(prices[i].where, "a price must be from 0 to 65535");
            }
            // Skills and prices both fill from the front, so price i belongs to skill i.
            pairs.second[i] = static_cast<std::uint16_t>(price);
        }
        tables.pairs.push_back(pairs);
    }
    tables.links.resize(kSkillShopCount);
    for (std::size_t i = 0; i < tables.links.size(); ++i) {
        tables.links[i].id = static_cast<std::uint8_t>(i + 1);
    }
    for (const CsvRow& row : job.ReadCsv(kSkillShops).rows) {
        const int shop = Claim(job, row, "shop", kSkillShopCount, "skill shop");
        const std::vector<Word> words = Words(row, "offers");
        ember::CatalogLink& link = tables.links[static_cast<std::size_t>(shop - 1)];
        if (words.size() > link.links.size()) {
            throw ContentError(row.Where("offers"), "a skill shop makes at most three offers");
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            const int offer = ParseInt(words[i].text, words[i].where, "offers");
            // All offers are loaded by now, so the size of `pairs` is the highest valid number.
            // Offers already count from 1 and are stored as written, without the plus one that
            // item ids get.
            if (offer < 1 || offer > std::ssize(tables.pairs)) {
                throw ContentError(words[i].where, fmt::format("there is no skill offer {}", offer));
            }
            link.links[i] = static_cast<std::uint8_t>(offer);
        }
    }
}

void ReadTrades(Job& job, ember::MenuCatalog::Tables& tables) {
    for (const CsvRow& row : job.ReadCsv(kTrades).rows) {
        ember::CatalogNamed entry;
        // The id is the row's position, counted from 1, so moving a row in the table changes the
        // ids of the trades.
        entry.id = static_cast<std::uint8_t>(tables.named.size() + 1);
        const int item = row.Int("item");
        job.Refer(rows::kItem, std::to_string(item), row.Where("item"));
        job.Define("trade entry", std::to_string(item), row.Where("item"));
        entry.key = static_cast<std::uint16_t>(item + 1);
        entry.name = row.Text("variable");
        job.Refer("variable", entry.name, row.Where("variable"));
        const int required = row.Int("required");
        // A negative number names no item and is not looked up: -1 is stored as 0, while item 0 is
        // stored as 1.
        if (required >= 0) {
            job.Refer(rows::kItem, std::to_string(required), row.Where("required"));
        }
        entry.value = static_cast<std::uint16_t>(required + 1);
        tables.named.push_back(std::move(entry));
    }
}

}  // namespace

// Both files are written only after all three readers have finished, so an error in any table
// stops the job before either write.
void PlanShopTables(Builder& builder) {
    builder.Add(kFolder, [](Job& job) {
        ember::MenuCatalog::Tables tables;
        ReadItemShops(job, tables);
        ReadSkillShops(job, tables);
        ReadTrades(job, tables);
        job.WritePacked(ember::kCatalogFileA, tables.EncodeA());
        job.WritePacked(ember::kCatalogFileB, tables.EncodeB());
    });
}

}  // namespace content
