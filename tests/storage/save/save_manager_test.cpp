/*
 * Checks what a save holds and how it behaves from writing to loading: the JSON of the records,
 * the length in front of it, the disk space figures and the slots themselves. Most slot tests save
 * through the fixture, act out a restart with StartProcess and then look at what the start-up scan
 * found or what a load brings back. Running progress and characters are shared state, so tests
 * mark them with known values to show whether a refused load has touched them. Messages gather in
 * a list that is compared whole, order included.
 */
#include <nlohmann/json.hpp>

#include "storage/device_storage.h"
#include "storage/save/save_file.h"
#include "storage/save/save_test.h"

namespace ember {
namespace {

using nlohmann::json;
using Saves = test::SaveTest;

/// Gives every number, flag and text in a record's JSON another value.
void Scramble(json& value, int& counter) {
    // Arrays and objects keep their shape and only their leaves change, so fixed lengths stay
    // valid.
    if (value.is_structured()) {
        for (json& element : value) {
            Scramble(element, counter);
        }
    } else if (value.is_boolean()) {
        value = ++counter % 3 == 0;
    } else if (value.is_number()) {
        // Stays within 1 to 5, small enough for narrow fields and never zero: counter 4 gives 5,
        // counter 5 gives 1.
        value = 1 + ++counter % 5;
    } else {
        // Quote, backslash and a character outside ASCII all have to survive escaping.
        value = "\"灯\\ " + std::to_string(++counter);
    }
}

template <typename Record>
void ExpectEveryFieldToSurvive(std::size_t fieldCount) {
    json fields = json::parse(Record{}.ToJson());
    int counter = 0;
    Scramble(fields, counter);
    // A field missing from ToJson would not show in the round trip, so the count guards it;
    // whoever adds a field must raise the number. One that FromJson forgets shows up in the next
    // comparison.
    EXPECT_EQ(fields.size(), fieldCount);
    EXPECT_EQ(json::parse(Record::FromJson(fields.dump()).ToJson()), fields);
}

TEST(SaveFile, EveryFieldIsWrittenAndRead) {
    ExpectEveryFieldToSurvive<CharacterRecord>(108);
    ExpectEveryFieldToSurvive<ProgressRecord>(118);

    // An unknown key is passed over, and fields that are absent keep their defaults.
    const ProgressRecord sparse = ProgressRecord::FromJson(R"({"_points":7,"_fromLaterVersion":[]})");
    EXPECT_EQ(sparse._points, 7);
    EXPECT_EQ(sparse._heroName, ProgressRecord{}._heroName);
}

TEST(SaveFile, TheLengthComesFirstInSevenBitGroups) {
    const std::string text(300, 'x');
    Bytes file = EncodeSaveFile(text);
    ASSERT_EQ(file.size(), 302U);
    // 300 is 2 * 128 + 44: the low seven bits, 0x2C, come first with 0x80 added because more
    // follows, giving 0xAC, and then 2.
    EXPECT_EQ(file[0], 0xAC);
    EXPECT_EQ(file[1], 0x02);
    EXPECT_EQ(DecodeSaveFile(file), text);
    // The length still says 300 while 299 bytes remain.
    file.pop_back();
    EXPECT_FALSE(DecodeSaveFile(file));
    // Every byte says that another follows, so the length never ends.
    EXPECT_FALSE(DecodeSaveFile(Bytes(12, 0xFF)));
}

TEST(DeviceStorage, SizesAreWholeMegabytesRoundedDownAndTheUsedSpaceIsTakenInBytes) {
    constexpr std::uint64_t kTotal = std::uint64_t{64} << 30;
    // In the first row, one byte under 10 MB is free, which rounds down to 9. Used is 65,526 MB
    // and one byte, so 65,526; subtracting the rounded figures would give 65,527.
    const struct {
        std::uint64_t freeBytes, totalBytes;
        int freeMB, totalMB, usedMB;
    } cases[] = {{10'485'759, kTotal, 9, 65'536, 65'526},
                 {10'485'760, kTotal, 10, 65'536, 65'526},
                 {11'534'336, kTotal, 11, 65'536, 65'525},
                 {1'572'864, kTotal, 1, 65'536, 65'534},
                 {0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freeBytes);
        DeviceStorage::SetVolumeQuery([&c] { return engine::DiskSpace{c.freeBytes, c.totalBytes}; });
        EXPECT_EQ(DeviceStorage::GetFreeSpaceMB(), c.freeMB);
        EXPECT_EQ(SaveManager::GetFreeSpaceMB(), c.freeMB);
        EXPECT_EQ(DeviceStorage::GetTotalSpaceMB(), c.totalMB);
        EXPECT_EQ(DeviceStorage::GetUsedSpaceMB(), c.usedMB);
    }
    // The query refers to a row of `cases`, so it must not outlive this test.
    DeviceStorage::SetVolumeQuery({});
}

TEST_F(Saves, AGameComesBackAfterARestart) {
    for (const int character : {3, 35, 9}) {
        Progress().AddMember(character);
    }
    Progress().AddItem(10);
    Progress()._heroName = "Iso \"灯\"";
    // Far beyond 32 bits, so a narrower type anywhere on the way would show.
    Progress()._funds = 999'999'999'999'999;
    Progress()._fieldObjectCount = 40;
    // Index 39 is the last of the 40 objects counted above.
    Progress()._objScriptPos[39] = 77;
    Character(35).Stat1 = 42;
    ASSERT_TRUE(Save(5, 1234));
    // Copied after saving, because Save puts the 1234 points into the progress.
    const ProgressRecord progress = Progress();
    const CharacterArray characters = GameMain::Characters();

    StartProcess();
    // The running game is blank again, so what matches after the load can only have come from the
    // file.
    EXPECT_EQ(Progress()._memberCount, 0);
    EXPECT_EQ(SaveManager::LastSlot(), 5);
    ASSERT_EQ(SaveManager::SummaryCount(), 1);
    const SlotSummary& summary = *SaveManager::Summary(5);
    ASSERT_EQ(summary.Members.size(), 3U);
    EXPECT_EQ(summary.Members[0].Value1, 75);
    EXPECT_EQ(summary.Members[1].CharacterId, 35);
    EXPECT_EQ(summary.Progress.LocationName, progress._locationName);
    EXPECT_FALSE(progress._locationName.empty());

    ASSERT_TRUE(Load(5));
    EXPECT_TRUE(Progress() == progress);
    EXPECT_TRUE(GameMain::Characters() == characters);
}

TEST_F(Saves, TheNewestOfThePlayersSlotsIsRemembered) {
    for (const int slot : {6, 2, 4, SaveManager::kAutoSlot}) {
        ASSERT_TRUE(Save(slot, slot));
    }
    // Slot 9 gets slot 4's bytes at a later time, yet 4 stays the last slot: a newer file alone
    // does not win. The automatic save, made last, is passed over too, and the counter stands at 3
    // for the three player saves.
    SetFile(9, FileOf(4));
    StartProcess();
    EXPECT_EQ(SaveManager::LastSlot(), 4);
    EXPECT_EQ(SaveManager::SaveCounter(), 3U);

    SaveManager::RequestLoad(2);
    // A save asked for while a load is pending is dropped, so slot 7 never appears.
    SaveManager::Save(7);
    Finish();
    EXPECT_FALSE(SaveStore::FileExists(7));
    EXPECT_EQ(SaveManager::LastSlot(), 2);
    EXPECT_FALSE(Load(7));
    EXPECT_EQ(SaveManager::LastSlot(), 2);
}

TEST_F(Saves, AnUnsoundSaveIsRefusedWhole) {
    const SaveFileData sound = SaveFileData::Capture(Progress(), GameMain::Characters());
    std::vector<std::string> texts = {"", "[]", R"({"CharacterTexts":[],"ProgressText":"{}"})"};
    // In turn: broken JSON, a member out of range, too short a list, text and a fraction where a
    // whole number belongs, 2^32, and three counts or choices beyond their limits.
    for (const char* progress : {"{", R"({"_members":[77,255,255,255,255,255]})", R"({"_members":[0]})",
                                 R"({"_points":"1"})", R"({"_points":1.5})", R"({"_points":4294967296})",
                                 R"({"_memberCount":7})", R"({"_formation":32})", R"({"_fieldObjectCount":65})"}) {
        texts.push_back(SaveFileData{sound.CharacterTexts, progress}.ToJson());
    }
    SaveFileData lastCharacterBad = sound;
    // The fault is in the last character, so a load that applied characters one by one would
    // already have changed the first.
    lastCharacterBad.CharacterTexts.back() = R"({"EquipB4":256})";
    texts.push_back(lastCharacterBad.ToJson());

    Character(0).Stat1 = 42;
    Progress()._points = 42;
    for (const std::string& text : texts) {
        SetFile(3, EncodeSaveFile(text));
        // Shows at most the last 60 characters; the minimum keeps a short text from making the
        // start wrap round.
        EXPECT_FALSE(Load(3)) << text.substr(text.size() - std::min<std::size_t>(text.size(), 60));
        EXPECT_EQ(Character(0).Stat1, 42);
        EXPECT_EQ(Progress()._points, 42);
    }
    // A bad file in slot 3 must not hide the good one in slot 2.
    ASSERT_TRUE(Save(2, 1));
    StartProcess();
    EXPECT_NE(SaveManager::Summary(2), nullptr);
    EXPECT_EQ(SaveManager::Summary(3), nullptr);
}

TEST_F(Saves, WhatPlayMayWriteStillLoads) {
    for (const int member : {0, 3}) {
        Progress().AddMember(member);
    }
    // The counterpart to the refusals above: extreme values that play can reach, which too strict
    // a check would turn into a save nobody can load.
    Progress()._funds = 0;
    Progress()._careerStats[1] = -100;  // Lost matches lower the reputation without a floor.
    Progress()._battleValues8[1] = 255;
    Progress()._commandList[0] = 47;
    Progress()._commandCursor = 10;
    Character(3).Gauge1Current = 0;  // Fallen.
    Character(3).Gauge1Max = 999;
    Character(3).Level = 50;
    ASSERT_TRUE(Save(4, 44));
    StartProcess();
    EXPECT_TRUE(Load(4));
    EXPECT_EQ(Progress()._points, 44);
}

TEST_F(Saves, AStrayCopyOfAWriteCutShortIsGoneAtTheNextStart) {
    ASSERT_TRUE(Save(4, 4));
    const std::filesystem::path stray = SaveStore::PathOf(4).string() + ".tmp";
    // The stray copy is itself a complete save, so it is removed for its name, not for its
    // contents.
    ASSERT_TRUE(engine::ReplaceFile(stray, FileOf(4)));
    StartProcess();
    EXPECT_FALSE(std::filesystem::exists(stray));
    EXPECT_TRUE(Load(4));
}

TEST_F(Saves, AnUnreadableFileIsReportedAndKept) {
    ASSERT_TRUE(Save(2, 22));
    Bytes half = FileOf(2);
    half.resize(half.size() / 2);
    // Two kinds of unreadable slot: a file cut in half, and a folder where a file belongs.
    SetFile(SaveManager::kAutoSlot, half);
    std::filesystem::create_directory(SaveStore::PathOf(1));

    StartProcess();

    EXPECT_EQ(_messages, (std::vector{SaveMessage::UnreadableAutoSlot, SaveMessage::UnreadableSlot}));
    // The halved file is moved aside with its bytes unchanged, which frees the automatic slot; the
    // folder stays where it is.
    EXPECT_EQ(engine::ReadFile(SaveStore::Folder() / "slot0.damaged"), half);
    EXPECT_FALSE(SaveStore::FileExists(0));
    EXPECT_TRUE(SaveStore::FileExists(1));
    EXPECT_EQ(SaveManager::SummaryCount(), 1);
    EXPECT_TRUE(Load(2));
}

TEST_F(Saves, ASaveThatCannotSucceedLeavesTheOldOne) {
    SetFreeBytes(11 << 20);
    ASSERT_TRUE(Save(1, 11));
    const Bytes old = FileOf(1);

    Progress()._memberCount = 9;
    // Thrown by the request itself. The count is put back so that the next refusal can only come
    // from lack of space.
    EXPECT_THROW(SaveManager::Save(1), engine::DataError);
    Progress()._memberCount = 0;

    // Exactly 11 MB was enough above; one byte less is refused.
    SetFreeBytes((11 << 20) - 1);
    EXPECT_FALSE(Save(1, 10));
    EXPECT_EQ(_messages, std::vector{SaveMessage::LowStorage});
    EXPECT_EQ(FileOf(1), old);
}

TEST_F(Saves, AFolderThatTakesNoFileIsToldSoHoweverLittleRoomTheDiskHas) {
    ASSERT_TRUE(Save(1, 11));
    // A file where the folder of the saves belongs refuses every write, as a read-only volume does.
    const std::filesystem::path aside = SaveStore::Folder().string() + ".kept";
    std::filesystem::rename(SaveStore::Folder(), aside);
    ASSERT_TRUE(engine::ReplaceFile(SaveStore::Folder(), Bytes{'x'}));
    // 1 MB would be too little for a save and 1 GB is plenty, yet both must give the same message.
    for (const std::uint64_t free : {std::uint64_t{1} << 20, std::uint64_t{1} << 30}) {
        SetFreeBytes(free);
        _messages.clear();
        EXPECT_FALSE(Save(1, 10));
        EXPECT_EQ(_messages, std::vector{SaveMessage::UnwrittenSlot}) << free;
    }
    std::filesystem::remove(SaveStore::Folder());
    std::filesystem::rename(aside, SaveStore::Folder());
    // The same 1 MB as in the first round; only the folder differs, and now the lack of space is
    // what is told.
    SetFreeBytes(1 << 20);
    _messages.clear();
    EXPECT_FALSE(Save(1, 10));
    EXPECT_EQ(_messages, std::vector{SaveMessage::LowStorage}) << "a folder that takes files, on a full disk";
    EXPECT_TRUE(Load(1));
    EXPECT_EQ(Progress()._points, 11);
}

}  // namespace
}  // namespace ember
