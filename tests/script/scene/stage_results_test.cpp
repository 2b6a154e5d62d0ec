#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "stage_test.h"
#include "text/windows/window_pool.h"

namespace ember::test {
namespace {

constexpr int kNoticeWindow = 0;
/// The step of the closing sequence that shows the spoils, the first of the notices.
constexpr int kSpoilStep = 5;
/// Room enough for every notice with rows to spare, and still above the party's heads.
constexpr int kRoomyRows = 5;
/// Where the notices stand, with room to spare to the right and below.
struct Area {
    int x;
    int y;
    int width;
    int height;
};
constexpr Area kNoticeArea{145, 5, 800, 150};

class StageResultsTest : public StageTest {
protected:
    StageResultsTest() { Enter(); }

    ~StageResultsTest() override {
        GameState::ScenarioIndexA = 0;
        GameState::ScenarioIndexB = 0;
        GameState::PointsOverflowed = false;
        GameState::IdList.clear();
        GameMain::SetLanguage(LanguageSetting::kEnglish);
    }

    /// Runs the closing sequence from the spoils on until a notice stands in the window.
    void ShowFirstNotice() {
        WindowPool::HideWindow(kNoticeWindow);
        Stage()._resultsStep = kSpoilStep;
        for (int call = 0; call < 4 && WindowPool::GetShownText(kNoticeWindow).empty(); ++call) {
            Stage().UpdateBattleResults(static_cast<int>(BattleResult::Victory));
        }
    }

    /// The white of the shown text, apart from whatever white the window leaves uncovered.
    int CountTextPixelsOverItsWindow() {
        StageFrame();
        const int withText = CountWhitePixels();
        WindowPool::ClearWindow(kNoticeWindow);
        StageFrame();
        return withText - CountWhitePixels();
    }

    int CountWhitePixels() {
        int count = 0;
        for (int y = _area.y; y < _area.y + _area.height; ++y) {
            for (int x = _area.x; x < _area.x + _area.width; ++x) {
                const engine::Color32 pixel = VirtualPixel(x, y);
                count += pixel.r > 240 && pixel.g > 240 && pixel.b > 240 ? 1 : 0;
            }
        }
        return count;
    }

    /// Shows a growth over the first member, and checks that it stands whole inside its window: the same lines in a
    /// roomy window show no more of themselves.
    void ExpectTheGrowthWhole(const std::function<void()>& show, const std::string& name) {
        show();
        StageFrame();
        Screenshot("stage_" + name);
        const WindowRect rect = WindowPool::GetRect(kNoticeWindow);
        _area = {rect.x, rect.y, 960 - rect.x, std::min(kNoticeArea.height, 540 - rect.y)};
        const int shown = CountTextPixelsOverItsWindow();
        show();
        WindowPool::ShowListPx(kNoticeWindow, rect.x, rect.y, _area.width, kRoomyRows, "");
        const int whole = CountTextPixelsOverItsWindow();
        EXPECT_GT(shown, 0) << name;
        EXPECT_EQ(shown, whole) << name << ": a line stands partly outside its window";
        _area = kNoticeArea;
    }

    Area _area = kNoticeArea;
};

TEST_F(StageResultsTest, EveryNoticeStandsWholeInsideItsWindowInBothLanguages) {
    struct Case {
        const char* name;
        int item;
        int points;
        bool overflowed;
        std::vector<int> names;
        int lines;
        /// The spoils take a row more than their one line needs, the others one row to spare.
        int rows;
    };
    const std::vector<Case> cases{
        {"points", -1, 14, false, {}, 1, 2},       {"spoils", 0, 0, false, {}, 1, 3},
        {"overflow", -1, 14, true, {}, 2, 3},      {"learned", -1, 0, false, {219}, 1, 2},
        {"discovered", -1, 0, false, {220}, 1, 2},
    };
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::SetLanguage(language);
        int rowHeight = 0;
        for (const Case& test : cases) {
            const std::string name = fmt::format("{} {}", test.name, language);
            GameState::ScenarioIndexA = test.item;
            GameState::ScenarioIndexB = test.points;
            GameState::PointsOverflowed = test.overflowed;
            GameState::IdList = test.names;
            ShowFirstNotice();
            ASSERT_EQ(WindowPool::GetItemCount(kNoticeWindow), test.lines) << name;
            const int height = WindowPool::GetRect(kNoticeWindow).height;
            rowHeight = rowHeight == 0 ? height / test.rows : rowHeight;
            EXPECT_EQ(height, rowHeight * test.rows) << name;
            StageFrame();
            Screenshot(fmt::format("stage_notice_{}_{}", test.name, language));
            const int shown = CountTextPixelsOverItsWindow();
            // The same lines in a roomy window: whatever the notice's own frame cut off now shows.
            ShowFirstNotice();
            WindowPool::ShowListPx(kNoticeWindow, kNoticeArea.x, kNoticeArea.y, kNoticeArea.width, kRoomyRows, "");
            const int whole = CountTextPixelsOverItsWindow();
            EXPECT_GT(shown, 0) << name;
            EXPECT_EQ(shown, whole) << name << ": a line stands partly outside its window";
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageResultsTest, AGrowthsWindowTakesARowForEachLineOfItsTextAndHoldsItWholeInBothLanguages) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::SetLanguage(language);
        for (int type = 0; type <= 14; ++type) {
            if (type == 3) {
                continue;
            }
            ExpectTheGrowthWhole([&] { Stage().ShowResultMessage(0, type); },
                                 fmt::format("growth_{}_{}", type, language));
        }
    }
    // A text of two lines gets two rows and the row to spare, and stands a line higher over the member.
    Stage().ShowGrowthText(0, "Health up!");
    const WindowRect one = WindowPool::GetRect(kNoticeWindow);
    Stage().ShowGrowthText(0, "Health up!\nSkill points up!");
    const WindowRect two = WindowPool::GetRect(kNoticeWindow);
    EXPECT_EQ(WindowPool::GetItemCount(kNoticeWindow), 2);
    EXPECT_EQ(two.height * 2, one.height * 3);
    EXPECT_EQ(two.y, one.y - 30);
    ExpectTheGrowthWhole([&] { Stage().ShowGrowthText(0, "Health up!\nSpear, Rapier level up!"); }, "growth_two_lines");
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
