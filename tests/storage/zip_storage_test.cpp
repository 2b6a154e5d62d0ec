/*
 * Checks ZipStorage against itself and against the zip and unzip commands: archives are written,
 * reopened, listed, extracted and rebuilt, some after their bytes were altered on disk. Each test
 * works in a temporary folder, adds entries from memory and can read a whole archive back into a
 * map. A writer is closed or destroyed before its file is opened again, since that completes the
 * directory. A refused file opens as null, a contradictory directory throws DataError when listed,
 * a failed extraction returns false, and misuse throws std::logic_error.
 */
#include "storage/zip_storage.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "storage/byte_stream.h"

namespace ember {
namespace {

using Contents = std::map<std::string, Bytes>;
using enum ZipCompression;

// The fixed seed gives the same bytes on each run. Deflate cannot shrink them, which
// UnzipReadsWhatWeMade relies on.
Bytes Noise(int size) {
    engine::Random random(7);
    Bytes bytes(size);
    std::ranges::generate(bytes, [&] { return static_cast<std::uint8_t>(random.Next()); });
    return bytes;
}

class Zip : public testing::Test {
protected:
    std::filesystem::path Path(const std::string& name = "a.zip") const { return _folder.Path() / name; }

    // Relative names land in the temporary folder. The parentheses keep a pipe or a chain of &&
    // together after cd and discard its whole standard output. True means an exit status of 0.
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
            // Taking the reference first creates the map entry even if the sink is never called,
            // so an empty file still appears in the result.
            Bytes& bytes = contents[entry.ArchiveName];
            EXPECT_TRUE(archive.ExtractToStream(
                entry, [&](ByteView piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); }));
        }
        return contents;
    }

    engine::TemporaryFolder _folder;
    // No data, data that does not shrink and data that shrinks greatly. The map sorts by name, so
    // archives filled from it hold these at indexes 0, 1 and 2.
    const Contents _files = {{"empty", {}}, {"maps/noise", Noise(40'000)}, {"zeros", Bytes(100'000)}};
};

/// An end record alone: an archive of no entries, with the comment given.
Bytes EmptyArchive(std::string_view comment) {
    Bytes bytes = {0x50, 0x4b, 0x05, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The 20 bytes above and this two-byte length make the 22 of an end record. The high byte is
    // zero, so the comment must stay below 256 bytes.
    bytes.push_back(static_cast<std::uint8_t>(comment.size()));
    bytes.push_back(0);
    bytes.insert(bytes.end(), comment.begin(), comment.end());
    return bytes;
}

// The comment length must reach exactly to the end of the file: 22 + 10 = 32 bytes open, while a
// 33rd byte makes OpenArchive return null.
TEST_F(Zip, OnlyAnEndRecordWhoseCommentEndsTheFileOpensIt) {
    const Bytes empty = EmptyArchive("");
    const Bytes commented = EmptyArchive("ten bytes!");
    Bytes appended = commented;
    appended.push_back('x');
    const struct {
        const char* what;
        Bytes bytes;
        bool opens;
    } cases[] = {
        {"an empty end record", empty, true},
        {"one byte short of it", Bytes(empty.begin(), empty.end() - 1), false},
        {"a ten-byte comment", commented, true},
        {"a byte after the comment", appended, false},
    };
    for (const auto& [what, bytes, opens] : cases) {
        ASSERT_TRUE(engine::ReplaceFile(Path(), bytes));
        const auto archive = ZipStorage::OpenArchive(Path());
        ASSERT_EQ(archive != nullptr, opens) << what;
        if (archive) {
            EXPECT_TRUE(archive->ListEntries().empty()) << what;
        }
    }
}

TEST_F(Zip, NamesLoseTheirDriveAndOuterSlashesAndTimesKeepEvenSeconds) {
    EXPECT_EQ(zip::NormaliseName("C:\\dir\\file.txt"), "dir/file.txt");
    EXPECT_EQ(zip::NormaliseName("/a/b/"), "a/b");
    // The upper half is the date: 37 years after 1980, month 6, day 15. The lower is 13 hours, 45
    // minutes and 15 steps of two seconds, so 31 seconds are stored as 15 steps and come back as
    // 30.
    EXPECT_EQ(ZipTime::Decode(0x4ACF6DAF), (ZipTime{2017, 6, 15, 13, 45, 30}));
    EXPECT_EQ((ZipTime{2017, 6, 15, 13, 45, 31}).Encode(), 0x4ACF6DAFU);
}

TEST_F(Zip, AskingWhatTheArchiveCannotGiveIsAnErrorOfTheCaller) {
    auto created = ZipStorage::CreateArchive(Path());
    Add(*created, "one", {1});
    EXPECT_THROW(created->ListEntries(), std::logic_error) << "it has no directory yet";
    EXPECT_THROW(ZipStorage::RebuildWithout(created, {}), std::logic_error);
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(_folder.Path())), 1)
        << "and nothing else was written";
    created->Close();

    Bytes memory = *engine::ReadFile(Path());
    auto inMemory = ZipStorage::OpenStream(ArchiveStream::OverMemory(memory), ZipStorage::Access::ReadWrite);
    ASSERT_NE(inMemory, nullptr);
    EXPECT_THROW(ZipStorage::RebuildWithout(inMemory, {}), std::logic_error) << "it is not in a file";
    const auto read = ZipStorage::OpenArchive(Path());
    EXPECT_THROW(read->ExtractToStream(read->ListEntries()[0], ByteSink{}), std::logic_error);
    EXPECT_THROW(Add(*read, "more", {}), std::logic_error);
}

TEST_F(Zip, ReadsWhatZipMade) {
    for (const auto& [name, bytes] : _files) {
        ASSERT_TRUE(engine::ReplaceFile(Path("in/" + name), bytes));
    }
    // -D leaves out entries for folders, which _files lacks and the comparison would count as a
    // difference; -z takes the archive's comment from the pipe.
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
    // Deflated was asked for, but noise gains nothing from it, so the entry is expected to be
    // stored instead.
    EXPECT_EQ(entries[1].Compression, Stored);
    EXPECT_LT(entries[2].CompressedSize, 1000U);
    EXPECT_EQ(entries[3].ArchiveName, "dir/abc.txt");
    EXPECT_EQ(entries[3].Crc, 0x352441C2U);
    EXPECT_EQ(entries[3].ModifyTime.Encode(), 0x4ACF6DAFU);
}

TEST_F(Zip, AReopenedArchiveGrowsAndShrinks) {
    // Close is not called: the temporary is destroyed at the end of the statement, and the next
    // line can open the file because destruction has completed it.
    Add(*ZipStorage::CreateArchive(Path(), std::string(500, 'c')), "first", {1});
    Add(*ZipStorage::OpenArchive(Path(), ZipStorage::Access::ReadWrite), "second", {2});
    const auto endsWithTheComment = [this] {
        return engine::AsText(*engine::ReadFile(Path())).ends_with(std::string(500, 'c'));
    };
    EXPECT_TRUE(endsWithTheComment()) << "adding keeps the archive's comment";
    auto archive = ZipStorage::OpenArchive(Path(), ZipStorage::Access::ReadWrite);
    ASSERT_NE(archive, nullptr);
    Add(*archive, "third", {3});

    // Index 0 is "first". "third" was added through this same open archive and must survive as
    // well. Afterwards the variable serves the rebuilt archive, which Read and Close then use.
    ASSERT_TRUE(ZipStorage::RebuildWithout(archive, {archive->ListEntries()[0]}));
    EXPECT_EQ(Read(*archive), (Contents{{"second", {2}}, {"third", {3}}}));
    archive->Close();
    EXPECT_FALSE(endsWithTheComment()) << "a rebuilt archive has none";
    EXPECT_TRUE(Shell("unzip -t a.zip"));
}

TEST_F(Zip, DamageAndEscapingNamesAreRefused) {
    auto archive = ZipStorage::CreateArchive(Path());
    Add(*archive, "damaged", {1, 2, 3}, Stored);
    Add(*archive, "../escaping", {4});
    Add(*archive, "sound", {5});
    archive->Close();
    Bytes file = *engine::ReadFile(Path());
    // Byte 37 is the first entry's first data byte, after 30 bytes of fixed header and seven of
    // name. It goes from 1 to 2, so the data no longer matches its checksum.
    ++file[30 + std::string_view("damaged").size()];
    ASSERT_TRUE(engine::ReplaceFile(Path(), file));

    archive = ZipStorage::OpenArchive(Path());
    for (const ZipFileEntry& entry : archive->ListEntries()) {
        const auto target = Path("out/" + entry.ArchiveName);
        EXPECT_EQ(archive->ExtractToFile(entry, target), entry.ArchiveName == "sound");
        EXPECT_EQ(std::filesystem::exists(target), entry.ArchiveName == "sound");
    }
    // Nothing is to be removed, yet the rebuild must fail and leave the file as it was, byte for
    // byte.
    EXPECT_FALSE(ZipStorage::RebuildWithout(archive, {}));
    EXPECT_EQ(engine::ReadFile(Path()), file);
    EXPECT_THROW(Add(*archive, "more", {}), std::logic_error);
}

TEST_F(Zip, AFolderIsMadeButDataThatCannotBeAFileIsNotExtracted) {
    auto archive = ZipStorage::CreateArchive(Path());
    Add(*archive, ".", {1}, Stored);
    Add(*archive, "full#", {2}, Stored);
    Add(*archive, "empty#", {}, Stored);
    Add(*archive, "file", {3}, Stored);
    archive->Close();
    // Folder names as other tools write them, with their slash at the end in both headers.
    Bytes bytes = *engine::ReadFile(Path());
    // NormaliseName strips a slash at the end, so a # holds its place until now. Swapping one byte
    // for one keeps lengths and offsets right. The whole file is searched, so the data added above
    // must not contain a #.
    std::ranges::replace(bytes, '#', '/');
    ASSERT_TRUE(engine::ReplaceFile(Path(), bytes));

    archive = ZipStorage::OpenArchive(Path());
    const std::vector<ZipFileEntry> entries = archive->ListEntries();
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_FALSE(archive->ExtractToFile(entries[0], Path("out/dot"))) << "\".\" holds data";
    EXPECT_FALSE(archive->ExtractToFile(entries[1], Path("out/full"))) << entries[1].ArchiveName << " holds data";
    EXPECT_FALSE(std::filesystem::exists(Path("out/full")));
    EXPECT_TRUE(archive->ExtractToFile(entries[2], Path("out/empty")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("out/empty")));
    // This makes out/taken a folder with something in it, which the failed extraction must not
    // clear away.
    ASSERT_TRUE(engine::ReplaceFile(Path("out/taken/kept"), Bytes{4}));
    EXPECT_FALSE(archive->ExtractToFile(entries[3], Path("out/taken"))) << "a file onto a folder";
    EXPECT_EQ(engine::ReadFile(Path("out/taken/kept")), Bytes{4});
    EXPECT_TRUE(archive->ExtractToFile(entries[3], Path("out/file")));
    EXPECT_EQ(engine::ReadFile(Path("out/file")), Bytes{3});
}

TEST_F(Zip, BytesBeforeTheFirstEntryMoveEveryOffset) {
    auto archive = ZipStorage::CreateArchive(Path("plain.zip"));
    for (const auto& [name, bytes] : _files) {
        Add(*archive, name, bytes);
    }
    archive->Close();
    Bytes prefixed = Noise(1234);
    const Bytes plain = *engine::ReadFile(Path("plain.zip"));
    // The offsets inside count from the first byte of plain.zip, so each is now 1234 too small.
    // The gap between the directory's real place and its recorded one gives the shift.
    prefixed.insert(prefixed.end(), plain.begin(), plain.end());
    ASSERT_TRUE(engine::ReplaceFile(Path(), prefixed));
    EXPECT_EQ(Read(*ZipStorage::OpenArchive(Path())), _files) << "read as the other tools read it";
    EXPECT_EQ(ZipStorage::OpenArchive(Path(), ZipStorage::Access::ReadWrite), nullptr)
        << "but not written to, since its offsets would disagree";
    engine::ClearReportedErrors();
}

TEST_F(Zip, NamesAreWrittenAndReadAsTheyAreMeant) {
    auto archive = ZipStorage::CreateArchive(Path());
    Add(*archive, "灯/lamp", {1}, Stored);
    Add(*archive, "plain", {2}, Stored);
    Add(*archive, "dir_file", {3}, Stored);
    archive->Close();
    // Another tool's separators: the name's underscore becomes a backslash in both its headers.
    Bytes file = *engine::ReadFile(Path());
    const std::string_view name = "dir_file";
    // The name stands in the local header and in the directory; changing one alone would make them
    // disagree, which ListEntries refuses. Index 3 is the underscore, and the search resumes one
    // byte after each match.
    for (auto at = std::ranges::search(file, name).begin(); at != file.end();
         at = std::search(at + 1, file.end(), name.begin(), name.end())) {
        at[3] = '\\';
    }
    ASSERT_TRUE(engine::ReplaceFile(Path(), file));

    const std::vector<ZipFileEntry> entries = ZipStorage::OpenArchive(Path())->ListEntries();
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_TRUE(entries[0].Utf8Names) << "a name beyond ASCII carries the flag";
    EXPECT_FALSE(entries[1].Utf8Names);
    EXPECT_EQ(entries[2].ArchiveName, "dir/file");
    EXPECT_TRUE(ZipStorage::OpenArchive(Path())->ExtractToFile(entries[2], Path("out/dir/file")));
    ASSERT_TRUE(Shell("unzip -Z1 a.zip > names.txt"));
    // Nine bytes: three for 灯 in UTF-8, five for "/lamp" and one for the newline.
    EXPECT_EQ(engine::AsText(*engine::ReadFile(Path("names.txt"))).substr(0, 9), std::string("灯/lamp\n"));
}

TEST_F(Zip, WhatCannotBeTrustedIsRefused) {
    auto twice = ZipStorage::CreateArchive(Path("twice.zip"));
    Add(*twice, "same", {1});
    Add(*twice, "same", {2});
    twice->Close();
    EXPECT_THROW(ZipStorage::OpenArchive(Path("twice.zip"))->ListEntries(), engine::DataError)
        << "a name twice: each reader would take another";
    // The names of a pair differ in bytes but lead to one path, so unpacking both would overwrite
    // the first file with the second.
    const std::pair<const char*, const char*> oneFile[] = {{"a.txt", "./a.txt"}, {"a//b", "a/b"}, {"a/./b", "a/b"}};
    for (const auto& [first, second] : oneFile) {
        auto archive = ZipStorage::CreateArchive(Path("one file.zip"));
        Add(*archive, first, {1});
        Add(*archive, second, {2});
        archive->Close();
        EXPECT_THROW(ZipStorage::OpenArchive(Path("one file.zip"))->ListEntries(), engine::DataError)
            << first << " and " << second << " unpack to one file";
    }
    auto apart = ZipStorage::CreateArchive(Path("apart.zip"));
    Add(*apart, "a.txt", {1});
    Add(*apart, "b/a.txt", {2});
    Add(*apart, "a.txt.", {3});
    apart->Close();
    EXPECT_EQ(ZipStorage::OpenArchive(Path("apart.zip"))->ListEntries().size(), 3U);

    ASSERT_TRUE(engine::ReplaceFile(Path("in/secret"), Bytes{1, 2, 3}));
    ASSERT_TRUE(Shell("cd in && zip -P lamp ../locked.zip secret"));
    const auto locked = ZipStorage::OpenArchive(Path("locked.zip"));
    ASSERT_EQ(locked->ListEntries().size(), 1U);
    EXPECT_TRUE(locked->ListEntries()[0].Encrypted);
    EXPECT_FALSE(locked->ExtractToStream(locked->ListEntries()[0], [](ByteView) {}));

    auto bomb = ZipStorage::CreateArchive(Path("bomb.zip"));
    Add(*bomb, "zeros", Bytes(std::size_t{4} << 20));
    Add(*bomb, "noise", Noise(40'000));
    Add(*bomb, "more noise", Noise(30'000));
    bomb->Close();
    const auto packed = ZipStorage::OpenArchive(Path("bomb.zip"));
    // The limit covers this archive's extractions together. The refused zeros use up none of it,
    // "noise" takes 40,000 of the 50,000, and the 30,000 of "more noise" exceed the 10,000 left.
    packed->MaxExtractedBytes = 50'000;
    const std::vector<ZipFileEntry> entries = packed->ListEntries();
    std::uint64_t given = 0;
    const ByteSink count = [&](ByteView bytes) { given += bytes.size(); };
    EXPECT_FALSE(packed->ExtractToStream(entries[0], count)) << "four megabytes from a few kilobytes";
    EXPECT_TRUE(packed->ExtractToStream(entries[1], count));
    EXPECT_FALSE(packed->ExtractToStream(entries[2], count)) << "past what the archive may give in all";
    // This is the size of the one accepted entry, so the refused ones must not have passed a
    // single byte to the sink.
    EXPECT_EQ(given, 40'000U);
    engine::ClearReportedErrors();
}

TEST_F(Zip, TheZip64FormIsRefusedByItsName) {
    ASSERT_TRUE(engine::ReplaceFile(Path("in/plain"), Bytes{1, 2, 3}));
    // zip cannot know the length of piped input when it starts the entry, so it uses the zip64
    // form; -fz forces that form on a small file.
    ASSERT_TRUE(Shell("printf 'from a pipe' | zip -q piped.zip -"));
    ASSERT_TRUE(Shell("cd in && zip -q -fz ../forced.zip plain"));
    for (const char* name : {"piped.zip", "forced.zip"}) {
        engine::ClearReportedErrors();  // so that the same message is written again
        testing::internal::CaptureStderr();
        const auto archive = ZipStorage::OpenArchive(Path(name));
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(archive, nullptr) << name;
        EXPECT_NE(told.find("zip64"), std::string::npos) << name << ": " << told;
    }
    engine::ClearReportedErrors();
}

TEST_F(Zip, AnArchiveWhoseRecordsDisagreeIsRefused) {
    const auto make = [this](const std::string& name) {
        auto archive = ZipStorage::CreateArchive(Path(name));
        Add(*archive, "safe.txt", {1}, Stored);
        Add(*archive, "other.txt", {2}, Stored);
        archive->Close();
        return *engine::ReadFile(Path(name));
    };
    const Bytes good = make("good.zip");
    ASSERT_EQ(ZipStorage::OpenArchive(Path("good.zip"))->ListEntries().size(), 2U);

    // The local header of the first entry names another file than the directory does, in as many bytes.
    Bytes renamed = good;
    // Both names have eight bytes, so the header's length field and the offsets after it stay
    // right.
    std::ranges::copy(std::string_view("../e.txt"), renamed.begin() + zip::kLocalHeaderSize);
    // The end record counts far more entries than the directory holds.
    Bytes counted = good;
    const std::size_t end = counted.size() - zip::kEndRecordSize;
    // Bytes 8 and 10 start the two entry counts, for this disk and in total, and both change so
    // that they agree. With the low byte first they read 0xFEFF, or 65,279 entries instead of 2;
    // 0xFFFF would mark zip64.
    for (const std::size_t count : {end + 8, end + 10}) {
        counted[count] = 0xFF;
        counted[count + 1] = 0xFE;
    }
    // The end record places the directory three bytes early, so that every offset seems to move by three.
    Bytes moved = good;
    // The directory's offset starts at byte 16 of the 22-byte end record, six from the end, low
    // byte first. Lowering it imitates a file with three bytes before its first entry, but no
    // entry begins where that shift points.
    moved[moved.size() - 6] -= 3;
    for (const auto& [name, bytes] :
         {std::pair{"renamed.zip", renamed}, std::pair{"counted.zip", counted}, std::pair{"moved.zip", moved}}) {
        ASSERT_TRUE(engine::ReplaceFile(Path(name), bytes));
        const auto archive = ZipStorage::OpenArchive(Path(name));
        // Opening accepts all three files; the contradictions come out when the directory is
        // listed.
        ASSERT_NE(archive, nullptr) << name;
        EXPECT_THROW(archive->ListEntries(), engine::DataError) << name;
    }
}

TEST_F(Zip, NamesAreEscapedWhereTheyAreShown) {
    EXPECT_EQ(zip::PrintableName("plain/灯.txt"), "plain/灯.txt");
    // Control characters become \x and two hex digits, and a backslash is doubled so that a real
    // one cannot pass for an escape. The input spells the carriage return \r, because \x0dc would
    // take the c as a hex digit.
    EXPECT_EQ(zip::PrintableName("a\x1b[2Jb\rc\x7f\\d"), "a\\x1b[2Jb\\x0dc\\x7f\\\\d");

    auto archive = ZipStorage::CreateArchive(Path());
    Add(*archive, "zeros\x1b[2J", Bytes(std::size_t{4} << 20));
    archive->Close();
    const auto packed = ZipStorage::OpenArchive(Path());
    // A message that was already reported is not written again, so the record is cleared before
    // the capture starts.
    engine::ClearReportedErrors();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(packed->ExtractToStream(packed->ListEntries()[0], [](ByteView) {}));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.find('\x1b'), std::string::npos) << told;
    EXPECT_NE(told.find("zeros\\x1b[2J"), std::string::npos) << told;
    engine::ClearReportedErrors();
}

}  // namespace
}  // namespace ember
