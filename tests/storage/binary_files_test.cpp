/*
 * Checks the readers of chunk files, packs and field map records against bytes made in memory.
 * Packs are built and saved to a temporary folder before they are opened, while map records are
 * put together word by word with Words and OneMap. Damaged input has to end in a DataError, which
 * the last test tries on pack indexes and map records with changed and shortened copies. The
 * progress values and the map copy taken by FieldMapData::Use are shared state, so the tests that
 * set them clear the registry afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <glm/ext/quaternion_float.hpp>

#include "content/pack_writer.h"
#include "core/game_main.h"
#include "core/util/data_error.h"
#include "engine/math/color.h"
#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "storage/chunk_writer.h"
#include "storage/field_map_data.h"
#include "storage/pack_file.h"
#include "storage/zip_storage.h"

namespace ember {
namespace {

using namespace std::string_view_literals;

// Writes each number as one 16-bit word, whether it is spelled signed or unsigned, as -1 or
// 0xFFFF. The groups leave no trace in the bytes and only let a test lay out one section to a
// line.
Bytes Words(std::initializer_list<std::vector<int>> groups) {
    ByteWriter writer;
    for (const std::vector<int>& group : groups) {
        for (const int word : group) {
            writer.WriteInt16(word);
        }
    }
    return writer.TakeBytes();
}

/// A resource of one map, which is these words.
Bytes OneMap(const Bytes& record) {
    ByteWriter writer;
    // Offsets count words from the start of the resource, table included: a record of five words
    // gets the table 2, 7, so it starts at word 2 and ends before word 7.
    writer.WriteInt16(2).WriteInt16(2 + static_cast<int>(record.size()) / 2).WriteBytes(record);
    return writer.TakeBytes();
}

/// Every section is present. Words that must be stepped over are 9.
Bytes FullMap() {
    return OneMap(Words({{-1, 2, 0x8003, 0xFEFF, 0x5800, 9},
                         {0x10, 4, 5, 128, 6, 1, 0, 0, 255},  // objects
                         {1, 9, 7, 1, 2, 3, 4, 5, 6},         // sextets
                         {9, 9, 9, 9, 9, 9, 0x20, 9, 9, 9, 9, 9, 9, 9, 1, 9, 9, 9, 9, 9, 9, 9, 9},
                         {3, 4, 0xFFFF, 1, 2, 3, 4, 5, 6, 7, 8},  // packed value, value 2, pairs
                         {9, 9, 31, 32},                          // extras
                         {0x60, 1, 9, 9, 9, 0x81},                // one list of a triple, and an empty one
                         {9, 10, 20, 9, 1, 2, 3, -4, 9, 9, 9},    // counts, box
                         {9, 0, 9, 9, 9, 9, 9, 9, 9, 9, 254},
                         {7, 0x8000, 255, 11, 12, 13, 14}}));
}

TEST(ChunkReader, StepsFromChunkToChunkWhateverWasRead) {
    // ReadByte takes one of the three bytes of the first chunk and, in the empty chunk, a byte of
    // the following tag. NextChunk therefore has to go by the chunk sizes and not by where reading
    // stopped. The tag of four zero bytes ends the walk before "rest".
    ChunkReader reader(AsBytes("abcd\3\0\0\0xyznone\0\0\0\0last\1\0\0\0!\0\0\0\0rest"sv));
    std::string visited;
    while (reader.NextChunk()) {
        visited += reader.GetTag() + std::to_string(reader.GetChunkSize());
        reader.ReadByte();
    }
    EXPECT_EQ(visited, "abcd3none0last1");
    // Running out of data between chunks is a normal end, but a size field cut after one byte is
    // an error.
    EXPECT_FALSE(ChunkReader(Bytes()).NextChunk());
    EXPECT_THROW(ChunkReader(AsBytes("abcd\1")).NextChunk(), DataError);
}

TEST(ChunkReader, DecodesItsValues) {
    ChunkReader reader(AsBytes("\0\x10\0\0\xFF\xFF\xFF\xFF\xFF\x80\0\xFF\xE9\0..x\0"sv));
    // Fixed values are little-endian with 12 fraction bits: the bytes make 0x1000, and 4096 / 4096
    // is 1.
    EXPECT_EQ(reader.ReadFixed(), 1.0f);
    // Reading at a given position does not move the reader, so the next value still comes from
    // byte 4.
    EXPECT_EQ(reader.ReadStringAt(16), "x");
    EXPECT_EQ(reader.ReadFixed(), -1.0f / 4096);
    EXPECT_EQ(reader.ReadColor32(), engine::Color(1, 128.0f / 255, 0, 1));
    EXPECT_EQ(reader.ReadCString(), "é");
    reader.Align(4);
    // The text, one Latin-1 byte and its terminator, ends at 14, and aligning moves on to 16. Two
    // bytes are left there, too few for ReadInt.
    EXPECT_EQ(reader.GetPosition(), 16);
    EXPECT_THROW(reader.ReadInt(), DataError);
}

TEST(ChunkWriter, WritesWhatTheReaderReads) {
    ChunkWriter writer;
    writer.BeginChunk(ChunkTag("node"));
    writer.WriteCString("café");
    writer.WriteVector3({1, 2, 3});
    writer.WriteQuaternion(glm::quat(4, 1, 2, 3));
    writer.EndChunk();
    // The refused value must leave no bytes behind, or the reader would find something after the
    // chunk.
    EXPECT_THROW(writer.WriteInt16(65536), DataError);

    ChunkReader reader(writer.TakeBytes());
    ASSERT_TRUE(reader.NextChunk());
    // The text takes 5 bytes with its terminator, the vector 12 and the quaternion 16. In UTF-8
    // the text would take 6 and the chunk 34.
    EXPECT_EQ(reader.GetChunkSize(), 33);
    EXPECT_EQ(reader.ReadCString(), "café");
    EXPECT_EQ(reader.ReadVector3FlipY(), glm::vec3(1, -2, 3));
    EXPECT_EQ(reader.ReadQuaternion().w, 4.0f);
    EXPECT_FALSE(reader.NextChunk());
}

class Pack : public ::testing::Test {
protected:
    // Saves the image as pack.index and pack.data and opens the two by their common path without
    // an extension. A later call in the same test replaces the files of an earlier one.
    PackFile Open(const content::PackImage& image) const {
        image.Save(_folder.Path() / "pack");
        return PackFile(_folder.Path() / "pack");
    }

    static content::PackImage Sample() {
        return content::BuildPack({{"digits", ToBytes("0123456789")}, {"empty", {}}, {"灯", ToBytes("lamp")}});
    }

    engine::TemporaryFolder _folder;
};

TEST_F(Pack, NamesAreHashedByTheLowByteOfEachCharacter) {
    EXPECT_EQ(PackFile::Crc32(""), 0U);
    EXPECT_EQ(PackFile::Crc32("123456789"), 0xCBF43926U);
    // The low byte of U+0131 is 0x31, the code of "1", so both names have one hash and the builder
    // must refuse a pack that holds the two.
    EXPECT_EQ(PackFile::Crc32("\u0131"), PackFile::Crc32("1"));
    EXPECT_THROW(content::BuildPack({{"\u0131", {}}, {"1", {}}}), std::runtime_error);
}

TEST_F(Pack, EveryEntryIsFoundAndNoOther) {
    std::map<std::string, Bytes> entries;
    for (int i = 0; i < 100; ++i) {
        // Entry i holds i bytes, so file0 is empty and must still read back as an entry, not as a
        // missing one.
        entries["file" + std::to_string(i)] = Bytes(static_cast<std::size_t>(i), static_cast<std::uint8_t>(i));
    }
    const PackFile pack = Open(content::BuildPack(entries, 2048));
    for (const auto& [name, bytes] : entries) {
        EXPECT_EQ(pack.ReadByName(name), bytes) << name;
    }
    EXPECT_EQ(pack.GetSize("file100"), -1);
    EXPECT_EQ(pack.OpenMemoryStream("file100"), nullptr);
}

TEST_F(Pack, ReadsIntoABufferThatHoldsTheEntry) {
    const PackFile pack = Open(Sample());
    Bytes buffer(12, '-');
    const auto read = pack.ReadByNameInto("digits", buffer);
    ASSERT_TRUE(read);
    // The result points into the caller's buffer, and the two bytes past the ten of the entry keep
    // their dashes.
    EXPECT_EQ(read->data(), buffer.data());
    EXPECT_EQ(buffer, ToBytes("0123456789--"));
    EXPECT_EQ(pack.ReadByNameInto("missing", buffer), std::nullopt);
    Bytes small(4);
    EXPECT_THROW(pack.ReadByNameInto("digits", small), DataError);
}

TEST_F(Pack, IsOpenedAgainOnlyOnceItsIndexHasBeenWritten) {
    PackFile pack = Open(Sample());
    const std::filesystem::path index = _folder.Path() / "pack.index";
    const auto written = std::filesystem::last_write_time(index);
    content::BuildPack({{"digits", ToBytes("0123456789")}, {"added", ToBytes("new")}}).Save(_folder.Path() / "pack");
    // With its old time put back the index looks unchanged although its contents are new, so the
    // pack has to go on without "added".
    std::filesystem::last_write_time(index, written);
    pack.ReopenIfChanged();
    EXPECT_FALSE(pack.Contains("added"));
    std::filesystem::last_write_time(index, written + std::chrono::seconds(5));
    pack.ReopenIfChanged();
    EXPECT_EQ(pack.ReadByName("added"), ToBytes("new"));
    EXPECT_FALSE(pack.Contains("灯"));
}

TEST_F(Pack, AnEntryStreamStaysInsideItsEntry) {
    // The PackFile is a temporary that ends with this statement, so the stream must not depend on
    // it afterwards.
    const std::unique_ptr<ByteStream> stream = Open(Sample()).OpenEntryStream("digits");
    Bytes buffer(16);
    stream->Seek(4);
    EXPECT_EQ(stream->Read(buffer), 6U);
    EXPECT_EQ(stream->ReadByte(), -1);
    EXPECT_EQ(stream->Seek(-2, SeekOrigin::End), 8);
    EXPECT_EQ(stream->ReadToEnd(), ToBytes("89"));
    // A seek to before the start is accepted, but reading there gives the end mark and not a byte
    // from outside the entry.
    stream->Seek(-1);
    EXPECT_EQ(stream->ReadByte(), -1);
}

TEST_F(Pack, MayLieInsideAnArchive) {
    // Called only for the two files that it saves.
    Open(Sample());
    const std::filesystem::path file = _folder.Path() / "game.zip";
    const std::unique_ptr<ZipStorage> archive = ZipStorage::CreateArchive(file);
    archive->AddFile(ZipCompression::Stored, _folder.Path() / "pack.index", "assets/pack.index");
    archive->AddFile(ZipCompression::Stored, _folder.Path() / "pack.data", "assets/pack.data");
    // A zip file has its directory at the end, so the archive is closed before a pack is read from
    // it.
    archive->Close();
    EXPECT_EQ(PackFile("zip:file://" + file.string() + "!/assets/pack").ReadByName("灯"), ToBytes("lamp"));
    // A pack that is absent from an archive opens as one without entries, whereas one absent from
    // the disk throws, as the next test shows.
    EXPECT_FALSE(PackFile("zip:file://" + file.string() + "!/other").Contains("灯"));
}

TEST_F(Pack, AMissingCutOrHeadlessPackIsRefused) {
    EXPECT_THROW(PackFile(_folder.Path() / "nothing"), DataError);
    content::PackImage cut = Sample();
    // The index still counts the byte taken away, so the mismatch has to show on opening, before a
    // read.
    cut.data.pop_back();
    EXPECT_THROW(Open(cut), DataError);
    for (const std::size_t place : {std::size_t{0}, std::size_t{3}}) {
        content::PackImage headless = Sample();
        // XOR with a value other than zero changes the byte whatever it was.
        headless.index[place] ^= 0x5A;
        EXPECT_THROW(Open(headless), DataError) << "a damaged head is not an empty pack";
    }
    content::PackImage ended = Sample();
    std::fill(ended.index.begin(), ended.index.begin() + 4, 0);
    EXPECT_THROW(Open(ended), DataError) << "nor is a head that reads as the end";
    EXPECT_NO_THROW(Open(content::BuildPack({})));
}

TEST(FieldMapData, ReadsEverySectionInItsPlace) {
    const FieldMapData map = FieldMapData::Parse(FullMap(), 0);
    // Signedness goes by field: the word -1 stays -1, but 0x8003 and 0xFFFF come back positive.
    // The packed value joins the words 3 and 4 as 3 x 256 + 4 = 772, and the stored counts 10 and
    // 20 come back as 11 and 21.
    EXPECT_EQ((std::vector{map.value0, map.value1, map.attributes, map.packedValue, map.value2, map.extra0, map.extra1,
                           map.count0, map.count1, map.count2}),
              (std::vector{-1, 2, 0x8003, 772, 0xFFFF, 31, 32, 11, 21, 8}));
    ASSERT_EQ(map.objects.size(), 1U);
    EXPECT_EQ(map.objects[0].direction, 2);
    EXPECT_EQ(map.objects[0].bits, 5);
    EXPECT_EQ(map.objects[0].q0, -1);
    EXPECT_EQ(map.sextets, (std::vector<MapSextet>{{1, 2, 3, 4, 5, 6}}));
    EXPECT_EQ(map.pairsB.at(3), (MapPair{7, 8}));
    EXPECT_EQ(map.box, (MapBox{1, 2, 3, -4}));
    EXPECT_EQ(*map.GetCodePair(0), (MapCodePair{7, 0x8000}));
    EXPECT_EQ(map.quads, (std::vector<MapQuad>{{11, 12, 13, 14}}));
    EXPECT_EQ(map.GetRecord(1), nullptr);
    EXPECT_EQ(map.GetCodePair(-1), nullptr);
}

TEST(FieldMapData, ObjectsInheritFromTheTemplateAndFollowTheProgress) {
    // The fourth word of a record tells which sections follow, here the objects alone.
    const Bytes data = OneMap(Words({{0, 0, 0, MapSection::kObjects},
                                     {0x73, 300, 3, 5, 10, 20, 100, 0, 0, 0, 1, 7, 8, 9},
                                     {0x04, 55},
                                     {0x00, 255, 255}}));
    for (const auto& [progress, visible] : {std::pair{2, false}, {3, true}, {5, true}, {6, false}}) {
        // Parse looks at the progress while it makes the objects, so the value has to be set
        // first. The condition on value 300 holds from 3 to 5, both included.
        GameMain::SetProgressValue(300, progress);
        const std::vector<MapObjectRecord> objects = FieldMapData::Parse(data, 0).objects;
        ASSERT_EQ(objects.size(), 3U);
        EXPECT_EQ(objects[0].visible, visible) << progress;
        EXPECT_EQ(objects[0].r0, visible ? 7 : 0);
        EXPECT_TRUE(objects[1].visible);
        // Later objects take p1, direction and r0 from the first, even while that one is hidden.
        // They do not pass on q0: object 1 gives its own 55, and object 2, which gives none, has
        // -1.
        EXPECT_EQ((std::vector{objects[1].p1, objects[1].direction, objects[1].r0, objects[1].q0, objects[2].q0}),
                  (std::vector{20, 100, 7, 55, -1}));
    }
    GameMain::ClearRegistry();
}

TEST(FieldMapData, ACopyWhoseRecordsDoNotHoldTogetherIsRefusedWithTheFilesName) {
    const Bytes bare = Words({{0, 0, 0, 0, 255}});
    // Two records need three offsets: the table fills words 0 to 2, the records start at 3 and 8,
    // and 13 is the end of the second.
    const Bytes good = Words({{3, 8, 13}, {0, 0, 0, 0, 255}, {0, 0, 0, 0, 255}});
    const std::pair<const char*, Bytes> cases[] = {
        {"nothing", {}},
        {"a table of no record", Words({{1}})},
        {"a table cut short", Words({{4, 5}})},
        {"a record past the end", Words({{2, 50}, {0, 0, 0, 0, 255}})},
        {"a record that ends before it begins", Words({{4, 9, 6, 14}, {0, 0, 0, 0, 255}, {0, 0, 0, 0, 255}})},
        {"a condition on an event value that does not exist",
         OneMap(Words({{0, 0, 0, MapSection::kObjects}, {0x60, 9999, 0, 0}, {255}, {255}}))},
        {"a list that runs on into the next record", Words({{3, 9, 14}, {0, 0, 0, 0, 7, 1}, {0, 0, 0, 0, 255}})},
    };
    // A good copy goes in first, so that each refusal can be seen to leave it in use with its two
    // records.
    FieldMapData::Use(good);
    for (const auto& [name, bytes] : cases) {
        try {
            FieldMapData::Use(bytes);
            ADD_FAILURE() << name << " is taken";
        } catch (const DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(FieldMapData::kResourceName)) << error.what();
        }
        EXPECT_EQ(FieldMapData::GetRecordCount(), 2) << name << ": the copy before stays";
    }
    FieldMapData::Use(OneMap(bare));
    EXPECT_EQ(FieldMapData::GetRecordCount(), 1);
    GameMain::ClearRegistry();
}

TEST_F(Pack, MutatedFilesAreReadOrRefusedButNeverCrash) {
    const content::PackImage sample = Sample();
    const auto readPack = [&](const Bytes& index) {
        // Written plainly, since syncing each of these would take seconds.
        std::ofstream(_folder.Path() / "pack.index", std::ios::binary) << AsText(index);
        PackFile(_folder.Path() / "pack").ReadByName("digits");
    };
    const std::pair<Bytes, std::function<void(const Bytes&)>> formats[] = {
        {sample.index, readPack},
        {FullMap(), [](const Bytes& data) { FieldMapData::Parse(data, 0); }},
    };
    // Puts pack.data on the disk, since readPack replaces only the index.
    Open(sample);
    engine::Random random(4);
    for (const auto& [original, read] : formats) {
        int refused = 0;
        for (int round = 0; round < 500; ++round) {
            Bytes bytes = original;
            const auto place = static_cast<std::size_t>(random.Range(0, static_cast<int>(bytes.size())));
            bytes[place] = static_cast<std::uint8_t>(random.Next());
            // Every fourth round also cuts the data at the changed byte, which makes 125 of the
            // 500. In the other rounds a changed byte may still read as valid data, so the test
            // asks for more than 100 refusals and not for an exact number.
            bytes.resize(round % 4 == 0 ? place : bytes.size());
            try {
                read(bytes);
            } catch (const DataError&) {
                ++refused;
            }
        }
        EXPECT_GT(refused, 100);
    }
}

}  // namespace
}  // namespace ember
