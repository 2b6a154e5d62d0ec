/*
 * Walks the transfer menu and its wait screen through the steps of a synchronisation, with a
 * temporary folder standing in for the cloud. The fixture opens the menu over the title; a test
 * that wants a store points the cloud at its folder before confirming. From then on the screen's
 * shown `SyncCode` tells how far the background work has come, and the helpers run frames until it
 * changes.
 */
#include "menu/screens/transfer/transfer_screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/game_main.h"
#include "engine/app/application.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "menu/menu_manager.h"
#include "storage/save/save_file_storage.h"
#include "support/menu_screen_test.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

class TransferScreens : public test::MenuScreenTest {
protected:
    void SetUp() override { OpenOverTheTitle(ScreenId::OpenUrl); }
    // The cloud folder is set for the whole process, so it is cleared here, before `cloud` is
    // destroyed and before another test starts without a store.
    void TearDown() override { engine::folders::SetCloud({}); }

    // Null while another kind of screen is current, so the tests reach the wait screen first.
    static WaitIndicatorScreen* Waiting() { return dynamic_cast<WaitIndicatorScreen*>(Manager().GetCurrentScreen()); }

    /// Runs frames until the store's background work lets `condition` hold. The work runs on its own thread, so
    /// this waits by the clock as well as by frames: a loaded machine may need many more frames than an idle one.
    bool AwaitStore(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, so a condition met during the last frame still counts after the
        // deadline. The condition may therefore run many times and must change nothing.
        return condition();
    }

    /// Frames until the screen shows another step than the one it shows now.
    bool NextStep() {
        // Taken by value before any frame runs. The tests check the running step first, since a
        // step already past would be waited on in vain.
        const SyncCode before = Waiting()->GetShownState();
        return AwaitStore([before] { return Waiting() && Waiting()->GetShownState() != before; });
    }

    engine::TemporaryFolder cloud;
};

TEST_F(TransferScreens, WithoutAStoreTheScreenSaysSoAndGoesBackAfterFourAndAHalfSecondsOrAtAKey) {
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::WaitIndicator));
    ASSERT_TRUE(AwaitStore([] { return Waiting()->GetShownState() == SyncCode::Unavailable; }));
    // At 60 frames a second this is 4 seconds. The screen leaves at about 270 frames, within the
    // 60 allowed next.
    RunFrames(240);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::WaitIndicator) << "four seconds are not yet enough";
    EXPECT_TRUE(Reach(ScreenId::OpenUrl, 60));

    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::WaitIndicator));
    ASSERT_TRUE(AwaitStore([] { return Waiting()->GetShownState() == SyncCode::Unavailable; }));
    PressKey("Escape");
    EXPECT_TRUE(Reach(ScreenId::OpenUrl, 30)) << "the last word need not be waited out";
}

TEST_F(TransferScreens, EachQuestionWaitsForTheConfirmationThatStartsTheNextStep) {
    engine::folders::SetCloud(cloud.Path());
    // A fatal failure inside the helper would end just the helper; the wrapper stops the test as
    // well. The save gives this machine a record while the cloud folder is still empty, which
    // leads to the upload offer.
    ASSERT_NO_FATAL_FAILURE(SaveInto(4));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::WaitIndicator));
    ASSERT_TRUE(AwaitStore([] { return Waiting()->GetShownState() == SyncCode::Available; }));
    EXPECT_TRUE(Waiting()->IsAsking());
    // Well past the 270 frames after which a closing message leaves by itself.
    RunFrames(400);
    EXPECT_EQ(Waiting()->GetShownState(), SyncCode::Available) << "a question waits for the player";

    PressKey("Return");
    // The press itself changes the step, so `NextStep` starts from the comparison and waits for
    // its result.
    EXPECT_EQ(Waiting()->GetShownState(), SyncCode::Compare);
    ASSERT_TRUE(NextStep());
    EXPECT_EQ(Waiting()->GetShownState(), SyncCode::OfferUpload) << "only this machine holds a record";
    PressKey("Return");
    EXPECT_EQ(Waiting()->GetShownState(), SyncCode::Synchronise);
    ASSERT_TRUE(NextStep());
    EXPECT_EQ(Waiting()->GetShownState(), SyncCode::Completed);
    EXPECT_TRUE(std::filesystem::exists(cloud.Path() / SaveFileStorage::kDocumentName));
    // No key is pressed here: the completed message also goes back on its own.
    EXPECT_TRUE(Reach(ScreenId::OpenUrl, 320));
}

TEST_F(TransferScreens, TheSecondEntryOpensTheGamesWebPageAndBackLeavesForTheTitle) {
    PressKey("Down");
    PressKey("Return");
    EXPECT_EQ(engine::Application::GetLastOpenedUrl(), OpenUrlScreen::kWebAddress);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::OpenUrl);
    const auto address = Manager().GetCurrentScreen()->GetRoot()->FindChild<UiLabel>(OpenUrlScreen::kAddressLabel);
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->IsVisible());
    // Compares the end alone, as the label may have words before the address.
    EXPECT_TRUE(address->GetText().ends_with(OpenUrlScreen::kWebAddress))
        << "the address stands on the screen, for a player whose browser does not open";
    PressKey("Escape");
    EXPECT_TRUE(Reach(ScreenId::Title));
}

}  // namespace
}  // namespace ember
