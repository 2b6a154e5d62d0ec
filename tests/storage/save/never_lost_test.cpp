// Whatever stops a save or a download, each slot afterwards holds the old save or the new one, whole.

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "storage/save/cloud_package.h"
#include "storage/save/save_file.h"
#include "storage/save/save_file_storage.h"
#include "storage/save/save_test.h"

namespace ember {
namespace {

// Killed means the stops were used up, Finished that the work ended before them, CannotTrace that
// the child never stopped for its parent.
enum class Ending { Killed, Finished, CannotTrace };

/// Does the work in another process, which is killed when it has entered or left a system call so many times. Files
/// change only in system calls, so counting up visits every state that a crash can leave.
Ending RunAndKill(int stops, const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        // SIGSTOP hands control to the parent before the work begins. If tracing is refused, the
        // child exits without stopping, which the parent reports as CannotTrace.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0) {
            raise(SIGSTOP);
            work();
        }
        // Leaves without the exit handlers and static destructors copied from the test process.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) {
        return Ending::CannotTrace;
    }
    for (int stop = 0; stop < stops; ++stop) {
        // Resumes the child until it next enters or leaves a system call, so one call takes two
        // stops. With `stops` at 0 the child dies before its work.
        ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        waitpid(child, &status, 0);
        if (!WIFSTOPPED(status)) {
            return Ending::Finished;
        }
    }
    kill(child, SIGKILL);
    // Collects the dead child, so that nothing is still writing when the files are examined.
    waitpid(child, &status, 0);
    return Ending::Killed;
}

class ASaveIsNeverLost : public test::SaveTest {
protected:
    /// `work` turns slots 1, 2 ... from `before` into `after`.
    static void KillAtEveryPoint(const std::vector<Bytes>& before, const std::vector<Bytes>& after,
                                 const std::function<void()>& work) {
        int stops = 0;
        // Each round lets the child live one stop longer, until it finishes by itself.
        for (Ending ending = Ending::Killed; ending == Ending::Killed; ++stops) {
            for (int index = 0; index < std::ssize(before); ++index) {
                // The previous round may have changed a slot; only those are written back.
                if (FileOf(index + 1) != before[index]) {
                    SetFile(index + 1, before[index]);
                }
            }
            ending = RunAndKill(stops, work);
            if (ending == Ending::CannotTrace) {
                GTEST_SKIP() << "this system does not let a process trace its child";
            }
            for (int index = 0; index < std::ssize(before); ++index) {
                const Bytes file = FileOf(index + 1);
                // A killed run may leave each slot old or new, even differently from its
                // neighbour; a finished one must have made them all new.
                ASSERT_TRUE(file == after[index] || (ending == Ending::Killed && file == before[index]))
                    << "slot " << index + 1 << " after " << stops << " stops";
            }
        }
        // Fewer stops would mean that the work hardly touched a file and the rounds proved
        // nothing.
        EXPECT_GT(stops, 10);
    }
};

TEST_F(ASaveIsNeverLost, WhenTheGameIsKilledWhileSaving) {
    ASSERT_TRUE(Save(1, 111));
    Progress()._points = 222;
    SaveManager::Save(1);
    // Progress must stay as it was when the save was requested, or these bytes would not match the
    // file.
    const Bytes next = EncodeSaveFile(SaveFileData::Capture(Progress(), GameMain::Characters()).ToJson());
    // Finish runs in each child's own copy of memory, so the save stays pending here and every
    // round starts alike.
    KillAtEveryPoint({FileOf(1)}, {next}, Finish);
}

TEST_F(ASaveIsNeverLost, WhenTheGameIsKilledWhileUnpackingADownload) {
    GiveHero();
    const auto saveWith = [](int points) {
        Progress()._points = points;
        return EncodeSaveFile(SaveFileData::Capture(Progress(), GameMain::Characters()).ToJson());
    };
    const std::vector<Bytes> cloud = {saveWith(3), saveWith(4)};
    const Bytes package = CloudPackage::Build(cloud);
    KillAtEveryPoint({saveWith(1), saveWith(2)}, cloud, [&] { SaveFileStorage::UnpackPackage(package); });
}

TEST_F(ASaveIsNeverLost, WhenTheDiskFillsUpHalfWay) {
    ASSERT_TRUE(Save(1, 111));
    const Bytes old = FileOf(1);
    Progress()._points = 777;
    const Bytes cloud = EncodeSaveFile(SaveFileData::Capture(Progress(), GameMain::Characters()).ToJson());
    const Bytes package = CloudPackage::Build(std::vector(1, cloud));

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit drops, to half the old file; the hard one stays, so the limit can be
    // raised again.
    const rlimit small{old.size() / 2, usual.rlim_max};
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
    const auto usualHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = Save(1, 222);
    const bool unpacked = SaveFileStorage::UnpackPackage(package);
    // The limit holds for every file this process writes, so it is lifted before results are
    // checked.
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, usualHandler);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(unpacked);
    EXPECT_EQ(FileOf(1), old);
    EXPECT_TRUE(Save(1, 333));
}

}  // namespace
}  // namespace ember
