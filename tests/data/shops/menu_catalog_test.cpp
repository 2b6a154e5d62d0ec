#include "data/shops/menu_catalog.h"

#include <gtest/gtest.h>

#include "engine/platform/errors.h"
#include "storage/byte_writer.h"

namespace ember {
namespace {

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
    a.WriteUInt(0).WriteUInt(0).WriteUInt(1).WriteByte(7);
    for (int i = 0; i < 6; ++i) {
        a.WriteInt16(10 + i).WriteInt16(100 + i);
    }
    ByteWriter b;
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
    const Bytes shortB(b.begin(), b.end() - 3);
    EXPECT_THROW(MenuCatalog::Tables::Decode(shortA, b), engine::DataError);
    EXPECT_THROW(MenuCatalog::Tables::Decode(a, shortB), engine::DataError);
    EXPECT_THROW(MenuCatalog::Tables::Decode({}, b), engine::DataError);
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
    EXPECT_EQ(MenuCatalog::CurrentShopItems(), (std::vector<int>{0, 224, 8}));
    EXPECT_EQ(MenuCatalog::CurrentSkillOffers(), (std::vector<int>{2, 1}));
    EXPECT_EQ(MenuCatalog::SkillOffer(1).second[2], 450);
    MenuCatalog::SetSelected(2);
    EXPECT_TRUE(MenuCatalog::CurrentShopItems().empty());
    EXPECT_THROW(MenuCatalog::CurrentSkillOffers(), engine::DataError);
    MenuCatalog::SetSelected(0);
    EXPECT_THROW(MenuCatalog::CurrentShopItems(), engine::DataError);
    EXPECT_THROW(MenuCatalog::SkillOffer(3), engine::DataError);
    MenuCatalog::Forget();
}

}  // namespace
}  // namespace ember
