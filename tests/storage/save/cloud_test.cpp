/*
 * Runs the synchronisation of saves with a cloud folder, both as whole requests and at the level
 * of the package that carries the slots. Requests go through one helper that starts them, pumps
 * updates until they end and returns the resulting code; the date of the cloud document decides
 * whether a comparison offers an upload or a download. Packages are built sound and then damaged
 * in a chosen place, so that a refusal points to one cause. Afterwards the slot files are read
 * back, because a download must replace them all or leave them all alone.
 */
#include <zlib.h>

#include <numeric>

#include "engine/app/screen.h"
#include "engine/platform/thread_pool.h"
#include "storage/byte_writer.h"
#include "storage/save/cloud_package.h"
#include "storage/save/save_file_storage.h"
#include "storage/save/save_test.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

class CloudSaves : public test::SaveTest {
protected:
    CloudSaves() { engine::folders::SetCloud(_cloud.Path()); }
    // Runs before `_cloud` is destroyed, so the global setting never names a folder that is gone.
    ~CloudSaves() override { engine::folders::SetCloud({}); }

    /// The activity indicator shows from the request's start to its end.
    SyncCode Run(SyncCode request) {
        _storage.Start(request);
        while (_storage.IsRunning()) {
            EXPECT_EQ(_storage.GetCode(), request);
            EXPECT_TRUE(engine::ActivityIndicator::IsShown());
            _storage.Update();
            // Waiting for the pool lets the next Update find the background work done, so the loop
            // needs no sleep.
            engine::ThreadPool::Shared().WaitUntilIdle();
        }
        EXPECT_FALSE(engine::ActivityIndicator::IsShown());
        Finish();
        return _storage.GetCode();
    }

    fs::path Document() const { return _cloud.Path() / SaveFileStorage::kDocumentName; }
    void DateDocument(std::chrono::hours fromNow) const {
        fs::last_write_time(Document(), fs::file_time_type::clock::now() + fromNow);
    }

    engine::TemporaryFolder _cloud;
    SaveFileStorage _storage;
};

TEST_F(CloudSaves, SavesFollowThePlayerToAnotherMachine) {
    EXPECT_EQ(Run(SyncCode::CheckAvailability), SyncCode::Available);
    EXPECT_EQ(Run(SyncCode::Compare), SyncCode::NothingToSynchronise);
    ASSERT_TRUE(Save(16, 160));
    EXPECT_EQ(Run(SyncCode::Compare), SyncCode::OfferUpload);
    EXPECT_EQ(Run(SyncCode::Synchronise), SyncCode::Completed);

    engine::folders::SetPersistent(_folder.Path() / "another machine");
    StartProcess();
    ASSERT_TRUE(Save(0, 1) && Save(3, 30));
    // An hour older than the saves just made here, the document loses and an upload is offered; an
    // hour ahead, it wins.
    DateDocument(std::chrono::hours(-1));
    EXPECT_EQ(Run(SyncCode::Compare), SyncCode::OfferUpload);
    DateDocument(std::chrono::hours(1));
    EXPECT_EQ(Run(SyncCode::Compare), SyncCode::OfferDownload);
    EXPECT_EQ(Run(SyncCode::Synchronise), SyncCode::Completed);

    // Packages carry slots 1 to 16, so slot 0 outlives the download, while slot 3, empty in the
    // package, is removed.
    EXPECT_NE(SaveManager::Summary(0), nullptr);
    EXPECT_EQ(SaveManager::Summary(3), nullptr);
    EXPECT_EQ(SaveManager::LastSlot(), 16);
    ASSERT_TRUE(Load(16));
    EXPECT_EQ(Progress()._points, 160);
}

TEST_F(CloudSaves, WithoutItsFolderTheCloudIsUnavailable) {
    for (const fs::path& folder : {fs::path(), _cloud.Path() / "unplugged"}) {
        engine::folders::SetCloud(folder);
        for (const SyncCode request : {SyncCode::CheckAvailability, SyncCode::Compare, SyncCode::Synchronise}) {
            EXPECT_EQ(Run(request), SyncCode::Unavailable);
        }
    }
}

/// The package with its last four bytes, the check of all before them, made again.
Bytes Resealed(Bytes package) {
    // The package must hold at least four bytes, or this subtraction wraps round.
    const std::size_t end = package.size() - 4;
    const auto crc = static_cast<std::uint32_t>(crc32_z(0, package.data(), end));
    // Lowest byte first: a check of 0x11223344 is stored as 44 33 22 11.
    for (std::size_t byte = 0; byte < 4; ++byte) {
        package[end + byte] = static_cast<std::uint8_t>(crc >> (8 * byte));
    }
    return package;
}

TEST_F(CloudSaves, ABadDownloadTouchesNoFile) {
    const Bytes local = {1, 2, 3};
    SetFile(1, local);
    const Bytes sound = CloudPackage::Build(std::vector<Bytes>(16));
    // 12 bytes of header, 16 empty files at 8 bytes each (size and check) and 4 bytes of final
    // check: 12 + 128 + 4 = 144.
    ASSERT_EQ(sound.size(), 144U);
    EXPECT_EQ(Bytes(sound.begin(), sound.begin() + 9), (Bytes{0xDE, 0xA6, 0x12, 0x7C, 2, 0, 0, 0, 144}));

    // Raises a byte and seals the package again, so that only the byte's own meaning is at fault.
    const auto raised = [&](int offset) {
        Bytes package = sound;
        ++package[offset];
        return Resealed(package);
    };
    // With all files empty, slot 16's entry starts at 12 + 120 = 132 with its size; its check
    // follows at 136.
    const int lastSize = 12 + 15 * 8;
    const int lastCheck = lastSize + 4;
    Bytes unsealed = sound;
    // Byte 140 is the first of the final check; it is not resealed, so here the seal itself is
    // wrong.
    ++unsealed[140];
    for (const Bytes& package :
         {raised(0), raised(4), raised(8), raised(lastSize), raised(lastCheck), unsealed, Bytes{}}) {
        ASSERT_TRUE(engine::ReplaceFile(Document(), package));
        DateDocument(std::chrono::hours(1));
        // Even an empty document is offered, as the comparison goes by date; the contents are
        // judged only when synchronising.
        ASSERT_EQ(Run(SyncCode::Compare), SyncCode::OfferDownload);
        EXPECT_EQ(Run(SyncCode::Synchronise), SyncCode::Rejected);
    }
    ASSERT_TRUE(engine::ReplaceFile(Document(), sound));
    SetFreeBytes(10 << 20);
    EXPECT_EQ(Run(SyncCode::Synchronise), SyncCode::LowStorage);
    EXPECT_EQ(FileOf(1), local);
    // The saves' folder taken by a file, which no download can write into: told as a failure, not as a full disk.
    const std::filesystem::path aside = SaveStore::Folder().string() + ".kept";
    std::filesystem::rename(SaveStore::Folder(), aside);
    ASSERT_TRUE(engine::ReplaceFile(SaveStore::Folder(), Bytes{'x'}));
    // Free space is still the low figure set above, so the failed write has to take precedence
    // over LowStorage.
    EXPECT_EQ(Run(SyncCode::Synchronise), SyncCode::Failed);
    // The file must go first, as a folder cannot be renamed onto it.
    std::filesystem::remove(SaveStore::Folder());
    std::filesystem::rename(aside, SaveStore::Folder());
    EXPECT_EQ(FileOf(1), local);
}

TEST_F(CloudSaves, APackageIsTakenWholeOrNotAtAll) {
    ASSERT_TRUE(Save(2, 20) && Save(5, 50));
    const Bytes two = FileOf(2);
    const Bytes five = FileOf(5);
    std::vector<Bytes> files(16);
    files[1] = FileOf(5);  // slot 2 gets slot 5's save
    files[4] = two;        // and slot 5 slot 2's
    files[9] = FileOf(2);  // slot 10 a copy

    // Two bytes of one file swapped, the whole package sealed again: the file's own check finds it.
    Bytes swapped = CloudPackage::Build(files);
    // Header 12, slot 1's empty entry 8, slot 2's size and check 8, then 10 bytes into slot 2's
    // file. The two bytes there must differ, or the swap changes nothing; a plain byte sum would
    // not notice it.
    const std::size_t inFile = 12 + 8 + 8 + 10;
    std::swap(swapped[inFile], swapped[inFile + 1]);
    // A file whose checks hold but which is no save.
    std::vector<Bytes> notASave = files;
    // The fault sits in slot 10, behind the good files for 2 and 5, so unpacking that wrote as it
    // went would be caught.
    notASave[9] = Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
    for (const Bytes& package : {Resealed(swapped), CloudPackage::Build(notASave)}) {
        EXPECT_FALSE(SaveFileStorage::UnpackPackage(package));
        EXPECT_EQ(FileOf(2), two);
        EXPECT_EQ(FileOf(5), five);
        EXPECT_FALSE(SaveStore::FileExists(10));
    }

    // A file that cannot be written beside its slot: no slot changes.
    fs::create_directories(fs::path(SaveStore::PathOf(10).string() + ".incoming") / "in the way");
    EXPECT_FALSE(SaveFileStorage::UnpackPackage(CloudPackage::Build(files)));
    EXPECT_EQ(FileOf(2), two);
    EXPECT_EQ(FileOf(5), five);
    fs::remove_all(SaveStore::PathOf(10).string() + ".incoming");

    ASSERT_TRUE(SaveFileStorage::UnpackPackage(CloudPackage::Build(files)));
    EXPECT_EQ(FileOf(2), five);
    EXPECT_EQ(FileOf(5), two);
    EXPECT_EQ(FileOf(10), two);
    EXPECT_FALSE(SaveStore::FileExists(3));
    engine::ClearReportedErrors();
}

TEST_F(CloudSaves, AnEarlierPackageWithItsByteSumStillDownloads) {
    ASSERT_TRUE(Save(3, 30));
    const Bytes three = FileOf(3);
    // Every version up to the first sums its bytes.
    for (const int version : {1, 0, -1}) {
        SCOPED_TRACE(version);
        ByteWriter writer;
        // The zero holds the place of the total size, at offset 8, until all files are written.
        writer.WriteUInt(0x7C12A6DE).WriteInt(version).WriteInt(0);
        for (int slot = 1; slot <= 16; ++slot) {
            const Bytes file = slot == 4 ? three : Bytes{};
            // In this layout a file has only its size before it, with no check of its own.
            writer.WriteUInt(static_cast<std::uint32_t>(file.size())).WriteBytes(file);
        }
        // The size counts the four bytes of the sum still to come, and is patched first because
        // the sum covers it. For a file of n bytes it is 12 + 16 * 4 + n + 4 = 80 + n.
        writer.PatchUInt(8, static_cast<std::uint32_t>(writer.GetPosition() + 4));
        const Bytes& contents = writer.GetBytes();
        // The sum is complete before WriteUInt appends it, and wraps at 32 bits.
        writer.WriteUInt(std::accumulate(contents.begin(), contents.end(), std::uint32_t{0}));
        ASSERT_TRUE(SaveFileStorage::UnpackPackage(writer.TakeBytes()));
        EXPECT_EQ(FileOf(4), three);
        EXPECT_FALSE(SaveStore::FileExists(3));
        // Without this, the next version could pass on the file left by the one before.
        std::filesystem::remove(SaveStore::PathOf(4));
    }
}

}  // namespace
}  // namespace ember
