#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/bytes.h"

namespace ember {

/// The shops' tables. The first file holds what each item shop sells, which skill offers each skill shop makes and
/// the offers themselves; the second the trade entries, which tie an item to the script variable that lets a shop
/// list it and to an item that each unit bought uses up.
inline constexpr const char* kCatalogFileA = "shops/catalog_a.bin";
inline constexpr const char* kCatalogFileB = "shops/catalog_b.bin";
/// The shops that the event scripts open: `OpenShop1` ... `OpenShop37` and `OpenCatalog1` ... `OpenCatalog16`.
inline constexpr int kItemShopCount = 37;
inline constexpr int kSkillShopCount = 16;

/// What item shop `id` sells: item id + 1, 0 for an empty place.
struct CatalogList {
    std::uint8_t id = 0;
    std::array<std::uint16_t, 10> entries{};

    bool operator==(const CatalogList&) const = default;
};

/// The skill offers of skill shop `id`: offer number from 1, 0 for none.
struct CatalogLink {
    std::uint8_t id = 0;
    std::array<std::uint8_t, 3> links{};

    bool operator==(const CatalogLink&) const = default;
};

/// One skill offer: `first` holds skill id + 1 (0 for an empty place), `second` the price of each.
struct CatalogPairs {
    std::uint8_t id = 0;
    std::array<std::uint16_t, 6> first{};
    std::array<std::uint16_t, 6> second{};

    bool operator==(const CatalogPairs&) const = default;
};

/// A trade entry: `key` is item id + 1, `name` the script variable, `value` the required item id + 1 or 0.
struct CatalogNamed {
    std::uint8_t id = 0;
    std::uint16_t key = 0;
    std::string name;
    std::uint16_t value = 0;

    bool operator==(const CatalogNamed&) const = default;
};

/// The shop tables, read once at start-up, and the shop that a script opened last.
class MenuCatalog {
public:
    /// What the two files hold; the content builder writes them with the same layout.
    struct Tables {
        std::vector<CatalogList> lists;
        std::vector<CatalogLink> links;
        std::vector<CatalogPairs> pairs;
        std::vector<CatalogNamed> named;

        /// Throw `DataError` for data that ends before its counts say.
        static Tables Decode(ByteView fileA, ByteView fileB);
        Bytes EncodeA() const;
        Bytes EncodeB() const;
        /// Decodes both files and refuses, naming the file, tables whose rows lead nowhere: fewer shops than the
        /// scripts open, an item or a skill that the master data does not hold, a skill shop's offer that the offers
        /// lack. Each would otherwise fail only once a shop opens.
        static Tables Read(ByteView fileA, ByteView fileB);
    };

    /// Reads both files on the first call; later calls find the instance. A missing or short file throws
    /// `DataError`, and nothing is kept.
    static void CreateInstance();
    /// For tests: tables of their own in place of the files, and back to the files on the next read.
    static void SetTables(Tables tables);
    static void Forget();

    static const std::vector<CatalogList>& GetLists();
    static const std::vector<CatalogLink>& GetLinks();
    static const std::vector<CatalogPairs>& GetPairs();
    static const std::vector<CatalogNamed>& GetNamedRecords();
    /// The current shop, from 1.
    static int GetSelected();
    static void SetSelected(int n);

    // What the shop screens read of the current shop. Each throws `DataError` for a shop that the tables lack.
    /// The items that the current item shop sells, in table order.
    static std::vector<int> CurrentShopItems();
    /// The skill offer numbers of the current skill shop, from 1.
    static std::vector<int> CurrentSkillOffers();
    /// Offer `offer` (from 1).
    static const CatalogPairs& SkillOffer(int offer);

private:
    static Tables& Instance();
    static std::unique_ptr<Tables>& Stored();
};

}  // namespace ember
