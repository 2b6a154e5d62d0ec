#include "storage/zip_storage.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "storage/byte_stream.h"

namespace ember {
namespace {

using Contents = std::map<std::string, Bytes>;
using enum ZipCompression;

Bytes Noise(int size) {
    engine::Random random(7);
    Bytes bytes(size);
    std::ranges::generate(bytes, [&] { return static_cast<std::uint8_t>(random.Next()); });
    return bytes;
}

class Zip : public testing::Test {
protected:
    std::filesystem::path Path(const std::string& name = "a.zip") const { return _folder.Path() / name; }

    bool Shell(std::string_view command) const {
        return std::system(fmt::format("cd '{}' && ({}) >/dev/null", _folder.Path().string(), command).c_str()) == 0;
    }

    static void Add(ZipStorage& archive, const std::string& name, Bytes bytes, ZipCompression compression = Deflated) {
        MemoryStream source(std::move(bytes));
        archive.AddFromStream(compression, name, source, {2017, 6, 15, 13, 45, 31});
    }

    static Contents Read(const ZipStorage& archive) {
        Contents contents;
        for (const ZipFileEntry& entry : archive.ListEntries()) {
            Bytes& bytes = contents[entry.ArchiveName];
            EXPECT_TRUE(archive.ExtractToStream(
                entry, [&](ByteView piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); }));
        }
        return contents;
    }

    engine::TemporaryFolder _folder;
    const Contents _files = {{"empty", {}}, {"maps/noise", Noise(40'000)}, {"zeros", Bytes(100'000)}};
};

TEST_F(Zip, ReadsWhatZipMade) {
    for (const auto& [name, bytes] : _files) {
        ASSERT_TRUE(engine::ReplaceFile(Path("in/" + name), bytes));
    }
    ASSERT_TRUE(Shell("cd in && echo a comment | zip -rDz ../a.zip ."));
    EXPECT_EQ(Read(*ZipStorage::OpenArchive(Path())), _files);

    ASSERT_TRUE(Shell("echo >> a.zip"));
    EXPECT_EQ(ZipStorage::OpenArchive(Path()), nullptr);
}

TEST_F(Zip, UnzipReadsWhatWeMade) {
    auto archive = ZipStorage::CreateArchive(Path(), "ours");
    for (const auto& [name, bytes] : _files) {
        Add(*archive, name, bytes);
    }
    Add(*archive, "C:\\dir\\abc.txt", {'a', 'b', 'c'}, Stored);
    archive->Close();

    ASSERT_TRUE(Shell("unzip -t a.zip && unzip -d out a.zip && chmod -R u+r out"));
    for (const auto& [name, bytes] : _files) {
        EXPECT_EQ(engine::ReadFile(Path("out/" + name)), bytes) << name;
    }
    const std::vector<ZipFileEntry> entries = ZipStorage::OpenArchive(Path())->ListEntries();
    EXPECT_EQ(entries[1].Compression, Stored);
    EXPECT_LT(entries[2].CompressedSize, 1000U);
    EXPECT_EQ(entries[3].ArchiveName, "dir/abc.txt");
    EXPECT_EQ(entries[3].Crc, 0x352441C2U);
    EXPECT_EQ(entries[3].ModifyTime.Encode(), 0x4ACF6DAFU);
}

TEST_F(Zip, AReopenedArchiveGrowsAndShrinks) {
    Add(*ZipStorage::CreateArchive(Path(), std::string(500, 'c')), "first", {1});
    Add(*ZipStorage::OpenArchive(Path(), ZipStorage::Access::ReadWrite), "second", {2});
    auto archive = ZipStorage::OpenArchive(Path(), ZipStorage::Access::ReadWrite);
    ASSERT_NE(archive, nullptr);
    Add(*archive, "third", {3});

    ASSERT_TRUE(ZipStorage::RebuildWithout(archive, {archive->ListEntries()[0]}));
    EXPECT_EQ(Read(*archive), (Contents{{"second", {2}}, {"third", {3}}}));
    archive->Close();
    EXPECT_TRUE(Shell("unzip -t a.zip"));
}

TEST_F(Zip, DamageAndEscapingNamesAreRefused) {
    auto archive = ZipStorage::CreateArchive(Path());
    Add(*archive, "damaged", {1, 2, 3}, Stored);
    Add(*archive, "../escaping", {4});
    Add(*archive, "sound", {5});
    archive->Close();
    Bytes file = *engine::ReadFile(Path());
    ++file[30 + std::string_view("damaged").size()];
    ASSERT_TRUE(engine::ReplaceFile(Path(), file));

    archive = ZipStorage::OpenArchive(Path());
    for (const ZipFileEntry& entry : archive->ListEntries()) {
        const auto target = Path("out/" + entry.ArchiveName);
        EXPECT_EQ(archive->ExtractToFile(entry, target), entry.ArchiveName == "sound");
        EXPECT_EQ(std::filesystem::exists(target), entry.ArchiveName == "sound");
    }
    EXPECT_FALSE(ZipStorage::RebuildWithout(archive, {}));
    EXPECT_EQ(engine::ReadFile(Path()), file);
    EXPECT_THROW(Add(*archive, "more", {}), std::logic_error);
}

}  // namespace
}  // namespace ember
