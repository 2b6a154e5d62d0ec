#include "engine/platform/thread_pool.h"
#include "storage/save/cloud_package.h"
#include "storage/save/save_file_storage.h"
#include "storage/save/save_test.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

class CloudSaves : public test::SaveTest {
protected:
    CloudSaves() { engine::folders::SetCloud(_cloud.Path()); }
    ~CloudSaves() override { engine::folders::SetCloud({}); }

    SyncCode Run(SyncCode request) {
        _storage.Start(request);
        while (_storage.IsRunning()) {
            EXPECT_EQ(_storage.GetCode(), request);
            _storage.Update();
            engine::ThreadPool::Shared().WaitUntilIdle();
        }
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
    DateDocument(std::chrono::hours(-1));
    EXPECT_EQ(Run(SyncCode::Compare), SyncCode::OfferUpload);
    DateDocument(std::chrono::hours(1));
    EXPECT_EQ(Run(SyncCode::Compare), SyncCode::OfferDownload);
    EXPECT_EQ(Run(SyncCode::Synchronise), SyncCode::Completed);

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

TEST_F(CloudSaves, ABadDownloadTouchesNoFile) {
    const Bytes local = {1, 2, 3};
    SetFile(1, local);
    const Bytes sound = CloudPackage::Build(std::vector<Bytes>(16));
    ASSERT_EQ(sound.size(), 80U);
    EXPECT_EQ(Bytes(sound.begin(), sound.begin() + 9), (Bytes{0xDE, 0xA6, 0x12, 0x7C, 1, 0, 0, 0, 80}));

    // Raises a byte, and with it the checksum, so that only the byte's own meaning is at fault.
    const auto raised = [&](int offset, int checksumChange) {
        Bytes package = sound;
        ++package[offset];
        package[76] += checksumChange;
        return package;
    };
    const int lastSize = 72;
    for (const Bytes& package :
         {raised(0, 1), raised(4, 1), raised(8, 1), raised(lastSize, 1), raised(76, 0), Bytes{}}) {
        ASSERT_TRUE(engine::ReplaceFile(Document(), package));
        DateDocument(std::chrono::hours(1));
        ASSERT_EQ(Run(SyncCode::Compare), SyncCode::OfferDownload);
        EXPECT_EQ(Run(SyncCode::Synchronise), SyncCode::Rejected);
    }
    ASSERT_TRUE(engine::ReplaceFile(Document(), sound));
    SetFreeBytes(10 << 20);
    EXPECT_EQ(Run(SyncCode::Synchronise), SyncCode::LowStorage);
    EXPECT_EQ(FileOf(1), local);
}

}  // namespace
}  // namespace ember
