/*
 * Checks the shop catalogue from its two binary files up to the queries a shop makes. Decode turns
 * bytes into tables, and Read also refuses rows that point at nothing. The catalogue itself is
 * shared state: SetTables puts tables in place, SetSelected picks the shop, the queries answer for
 * that shop, and Forget clears the tables so that the next test does not inherit them.
 */
#include "data/shops/menu_catalog.h"

#include <gtest/gtest.h>

#include "engine/platform/errors.h"
#include "storage/byte_writer.h"
#include "storage/file_util.h"

namespace ember {
namespace {

// The rows cover the edge cases: zeros in the middle of a list, an empty list, an empty name, and
// a shop 2 that has items listed under it but no links.
MenuCatalog::Tables SampleTables() {
    MenuCatalog::Tables tables;
    tables.lists = {{1, {1, 225, 0, 9}}, {2, {}}};
    tables.links = {{1, {2, 0, 1}}};
    tables.pairs = {{1, {177, 0, 184}, {300, 0, 450}}, {2, {}, {}}};
    tables.named = {{1, 241, "lamp_trade", 0}, {2, 9, "", 243}};
    return tables;
}

TEST(MenuCatalogFiles, WhatIsWrittenReadsBackTheSame) {
    const MenuCatalog::Tables tables = SampleTables();
    const MenuCatalog::Tables read = MenuCatalog::Tables::Decode(tables.EncodeA(), tables.EncodeB());
    EXPECT_EQ(read.lists, tables.lists);
    EXPECT_EQ(read.links, tables.links);
    EXPECT_EQ(read.pairs, tables.pairs);
    EXPECT_EQ(read.named, tables.named);
}

TEST(MenuCatalogFiles, ASkillAndItsPriceStandSideBySideAndEmptyTablesAreValid) {
    ByteWriter a;
    // No lists, no links and one pair row with the id 7. Its six firsts and seconds alternate in
    // the file, 10, 100, 11, 101 and so on, and decoding sorts them into two arrays.
    a.WriteUInt(0).WriteUInt(0).WriteUInt(1).WriteByte(7);
    for (int i = 0; i < 6; ++i) {
        a.WriteInt16(10 + i).WriteInt16(100 + i);
    }
    ByteWriter b;
    // One named row: its id, a number, a single zero byte for the empty name and a last number.
    b.WriteUInt(1).WriteByte(1).WriteInt16(5).WriteByte(0).WriteInt16(0);
    const MenuCatalog::Tables read = MenuCatalog::Tables::Decode(a.GetBytes(), b.GetBytes());
    EXPECT_TRUE(read.lists.empty());
    EXPECT_TRUE(read.links.empty());
    ASSERT_EQ(read.pairs.size(), 1U);
    EXPECT_EQ(read.pairs[0].first[0], 10);
    EXPECT_EQ(read.pairs[0].second[0], 100);
    EXPECT_EQ(read.pairs[0].first[5], 15);
    ASSERT_EQ(read.named.size(), 1U);
    EXPECT_EQ(read.named[0].name, "");
}

TEST(MenuCatalogFiles, AFileShorterThanItsCountsIsAnError) {
    const MenuCatalog::Tables tables = SampleTables();
    Bytes a = tables.EncodeA();
    Bytes b = tables.EncodeB();
    const Bytes shortA(a.begin(), a.end() - 1);
    // The last named row ends with an empty name and a number, so three bytes less cut off exactly
    // these two fields.
    const Bytes shortB(b.begin(), b.end() - 3);
    EXPECT_THROW(MenuCatalog::Tables::Decode(shortA, b), engine::DataError);
    EXPECT_THROW(MenuCatalog::Tables::Decode(a, shortB), engine::DataError);
    // No bytes at all is an error too; an empty table still needs its count of zero.
    EXPECT_THROW(MenuCatalog::Tables::Decode({}, b), engine::DataError);
}

Bytes ShippedFile(const char* name) {
    const std::unique_ptr<ByteStream> stream = FileUtil::OpenStream(name);
    // An ASSERT cannot be used in a function that returns a value, so a missing file is recorded
    // as a failure and the test goes on with empty bytes.
    EXPECT_TRUE(stream) << name;
    return stream ? stream->ReadToEnd() : Bytes();
}

TEST(MenuCatalogFiles, AShippedCopyWhoseRowsLeadNowhereIsRefusedWithItsFileNamed) {
    FileUtil::Initialize();
    const Bytes a = ShippedFile(kCatalogFileA);
    const Bytes b = ShippedFile(kCatalogFileB);
    // The undamaged files must pass first, otherwise the refusals below would prove nothing about
    // the damage.
    const MenuCatalog::Tables shipped = MenuCatalog::Tables::Read(a, b);
    struct Case {
        const char* damage;
        // The file whose name the error has to begin with.
        const char* file;
        void (*apply)(MenuCatalog::Tables&);
    };
    // Entries count from one, so 257 means item 256, one past the last. In the same way
    // pairs.size() + 1 is the first offer that does not exist.
    const Case cases[] = {
        {"the last item shop left out", kCatalogFileA, [](MenuCatalog::Tables& t) { t.lists.pop_back(); }},
        {"the last skill shop left out", kCatalogFileA, [](MenuCatalog::Tables& t) { t.links.pop_back(); }},
        {"an item past the catalogue", kCatalogFileA, [](MenuCatalog::Tables& t) { t.lists[0].entries[0] = 257; }},
        {"an offer that is not there", kCatalogFileA,
         [](MenuCatalog::Tables& t) { t.links[0].links[0] = static_cast<std::uint8_t>(t.pairs.size() + 1); }},
        {"a skill past the skills", kCatalogFileA, [](MenuCatalog::Tables& t) { t.pairs[0].first[0] = 0xffff; }},
        {"a trade of an item past the catalogue", kCatalogFileB,
         [](MenuCatalog::Tables& t) {
             t.named.push_back({1, 241, "lamp_trade", 300});
         }},
    };
    for (const Case& test : cases) {
        // A fresh copy for each case keeps one damage from hiding the next.
        MenuCatalog::Tables damaged = shipped;
        test.apply(damaged);
        try {
            // Encoding the damaged tables gives well-formed files, so only the check of what the
            // rows refer to can refuse them.
            MenuCatalog::Tables::Read(damaged.EncodeA(), damaged.EncodeB());
            ADD_FAILURE() << test.damage << " is taken";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(std::string(test.file) + ": "))
                << test.damage << ": " << error.what();
        }
    }
}

TEST(MenuCatalogShops, OnceTheTablesStandALaterCreationReadsNothingAgain) {
    MenuCatalog::SetTables(SampleTables());
    MenuCatalog::CreateInstance();
    MenuCatalog::CreateInstance();
    EXPECT_EQ(MenuCatalog::GetNamedRecords(), SampleTables().named) << "the tables in place are kept";
    MenuCatalog::Forget();
}

TEST(MenuCatalogShops, TheCurrentShopListsItsItemsAndOffersAndAShopBeyondTheTablesIsAnError) {
    MenuCatalog::SetTables(SampleTables());
    MenuCatalog::SetSelected(1);
    // Entries are item ids plus one, and zeros are skipped: 1, 225, 0, 9 becomes 0, 224, 8. Links
    // drop their zeros as well but keep their numbers, since offers themselves count from one.
    EXPECT_EQ(MenuCatalog::CurrentShopItems(), (std::vector<int>{0, 224, 8}));
    EXPECT_EQ(MenuCatalog::CurrentSkillOffers(), (std::vector<int>{2, 1}));
    EXPECT_EQ(MenuCatalog::SkillOffer(1).second[2], 450);
    MenuCatalog::SetSelected(2);
    EXPECT_TRUE(MenuCatalog::CurrentShopItems().empty());
    // Shop 2 has an empty item list, which is valid, but no row of links at all, which is an
    // error. Shop 0 has no item list either, and offer 3 lies beyond the two pairs.
    EXPECT_THROW(MenuCatalog::CurrentSkillOffers(), engine::DataError);
    MenuCatalog::SetSelected(0);
    EXPECT_THROW(MenuCatalog::CurrentShopItems(), engine::DataError);
    EXPECT_THROW(MenuCatalog::SkillOffer(3), engine::DataError);
    MenuCatalog::Forget();
}

}  // namespace
}  // namespace ember
