#include "menu/screens/title/title_screen.h"

#include <array>
#include <vector>

#include "core/game_main.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/platform/thread_pool.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/title/picture_scroll_screen.h"
#include "render/screen_manager.h"
#include "storage/file_util.h"
#include "support/game_test.h"
#include "text/widgets/menu_resource_cache.h"

namespace ember {
namespace {

class Title : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Title);
        MenuManager::GetInstance().RequestScreen(ScreenId::Title, false);
        // Built in the third frame; its first update comes in the fifth.
        RunFrames(4);
    }

    static TitleScreen& Screen() {
        auto* title = dynamic_cast<TitleScreen*>(MenuManager::GetInstance().GetCurrentScreen());
        EXPECT_NE(title, nullptr);
        return *title;
    }

    static const MenuSlotPanel& Slots() { return MenuManager::GetInstance().GetSlotPanel(); }
};

TEST_F(Title, WithoutSavesTheCursorStartsOnTheNewGameAndTheHighlightShowsFromTheSecondUpdate) {
    EXPECT_EQ(Screen().GetCursor(), 0);
    EXPECT_FALSE(Slots().GetMarker(0)->IsVisible());
    RunFrames(1);
    EXPECT_FALSE(Slots().GetMarker(0)->IsVisible());
    RunFrames(1);
    EXPECT_TRUE(Slots().GetMarker(0)->IsVisible());
    EXPECT_EQ(Slots().GetTarget(0)->GetName(), TitleScreen::EntryNames[0]);
}

// The title's full-screen picture is not kept for the whole game: it goes with the menus, and opening the title
// again asks for it with the rest of its pictures.
TEST_F(Title, ItsPictureGoesWithTheMenusThatShowedItAndComesBackWhenTheTitleOpensAgain) {
    MenuManager& menus = MenuManager::GetInstance();
    const engine::TextureHandle shown = MenuResourceCache::Load(TitleScreen::kPicture);
    ASSERT_TRUE(shown);
    menus.CloseCurrentScreen();
    Frames(3);
    EXPECT_TRUE(shown.IsDangling()) << "the picture outlived the menus";

    const std::size_t pending = FileUtil::PendingDecodeCount();
    menus.RequestScreen(ScreenId::Title, false);
    EXPECT_GE(FileUtil::PendingDecodeCount(), pending + 6) << "the picture is decoded with the entries";
    ASSERT_TRUE(RunUntil([&menus] { return menus.GetCurrentScreen() != nullptr; }, 60));
    const engine::TextureHandle again = MenuResourceCache::Load(TitleScreen::kPicture);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again.IsDangling());
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending) << "every picture asked for is taken";
}

TEST_F(Title, ItsPicturesAreAskedForWithItsRequestAndReachTheDeviceBeforeItOpensInEitherLanguage) {
    MenuManager& menus = MenuManager::GetInstance();
    App().SetRasterizing(true);
    // What the frames before the opening send must not hang on how busy the machine is.
    App().SetUploadBudget(1.0);
    const engine::FrameWork& work = engine::Renderer::Current()->GetFrameWork();
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language);
        GameMain::SetLanguage(language);
        // Closing the menus lets their pictures go, as a restart does.
        menus.CloseCurrentScreen();
        Frames(3);
        ASSERT_TRUE(RunUntil([&work] { return work.uploads == 0; }, 30));
        const std::size_t pending = FileUtil::PendingDecodeCount();
        menus.RequestScreen(ScreenId::Title, false);
        // The five entries; in English the web page's entry has a picture of its own.
        EXPECT_GE(FileUtil::PendingDecodeCount(), pending + 5);
        int sentAhead = 0;
        do {
            // Each frame's decodes are done by the next, as in a frame of its full length.
            engine::ThreadPool::Shared().WaitUntilIdle();
            Frame();
            sentAhead += menus.GetCurrentScreen() == nullptr ? work.uploads : 0;
        } while (menus.GetCurrentScreen() == nullptr && sentAhead < 1000);
        // The entries and the title picture.
        EXPECT_GE(sentAhead, language == LanguageSetting::kEnglish ? 7 : 6);
        EXPECT_EQ(work.uploads, 0) << "the frame that builds the title sends nothing";
        EXPECT_EQ(FileUtil::PendingDecodeCount(), pending) << "every picture asked for is taken";
    }
    App().SetRasterizing(false);
}

TEST_F(Title, UpAndDownWrapWhileLeftAndRightStay) {
    PressKey("Up");
    EXPECT_EQ(Screen().GetCursor(), 4);
    PressKey("Down");
    EXPECT_EQ(Screen().GetCursor(), 0);
    PressKey("Left");
    PressKey("Right");
    EXPECT_EQ(Screen().GetCursor(), 0);
    PressKey("Down");
    EXPECT_EQ(Slots().GetTarget(0)->GetName(), TitleScreen::EntryNames[1]);
}

TEST_F(Title, LeftAloneItFadesWhiteIntoTheOpening) {
    // The first update counted; after 901 more the close begins.
    RunFrames(TitleScreen::kIdleLimit);
    EXPECT_FALSE(MenuManager::GetInstance().IsClosing());
    RunFrames(1);
    EXPECT_TRUE(MenuManager::GetInstance().IsClosing());
    EXPECT_TRUE(RunUntil(MainState::Intro, 30));
}

TEST_F(Title, ATouchOnAnotherEntryMovesTheCursorAndASecondOneDecides) {
    const engine::Rect area = InputManager::GetButtonRect(TitleScreen::EntryNames[3]);
    ASSERT_GT(area.width, 0);
    const int x = static_cast<int>(area.x + area.width / 2);
    const int y = static_cast<int>(area.y + area.height / 2);
    Click(x, y);
    EXPECT_EQ(Screen().GetCursor(), 3);
    Click(x, y);
    EXPECT_TRUE(MenuManager::GetInstance().IsSwitching());
    ASSERT_TRUE(RunUntil([] { return MenuManager::GetInstance().GetIdleScreen() != nullptr; }, 80));
    EXPECT_EQ(MenuManager::GetInstance().GetTopScreenId(), ScreenId::Notice);
}

TEST_F(Title, TheGalleryScrollsFasterTheLongerAKeyIsHeldAndStopsAtBothEnds) {
    // Up at the title's first entry wraps to the gallery.
    PressKey("Up");
    PressKey("Return");
    ASSERT_TRUE(RunUntil(
        [] {
            return MenuManager::GetInstance().GetIdleScreen() &&
                   MenuManager::GetInstance().GetTopScreenId() == ScreenId::PictureScroll;
        },
        200));
    auto* gallery = dynamic_cast<PictureScrollScreen*>(MenuManager::GetInstance().GetCurrentScreen());
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->GetPosition(), PictureScrollScreen::kTopLimit);
    ASSERT_GT(gallery->GetBottomLimit(), PictureScrollScreen::kTopLimit) << "four pictures are taller than the view";

    const auto holdFor = [&](std::string_view key, int frames) {
        std::vector<float> steps;
        engine::InjectedInput::SetKey(key, true);
        for (int frame = 0; frame < frames; ++frame) {
            const float before = gallery->GetPosition();
            RunFrames(1);
            steps.push_back(gallery->GetPosition() - before);
        }
        engine::InjectedInput::SetKey(key, false);
        RunFrames(1);
        return steps;
    };
    // The hold grows by 33 ms a frame: 5 px up to 120 ms, 10 px up to 600 ms, then 20 px.
    const std::vector<float> down = holdFor("Down", 22);
    const std::vector<float> expected{5,  5,  5,  5,  10, 10, 10, 10, 10, 10, 10,
                                      10, 10, 10, 10, 10, 10, 10, 10, 20, 20, 20};
    EXPECT_EQ(down, expected);
    const std::vector<float> up = holdFor("Up", 2);
    EXPECT_EQ(up, (std::vector<float>{-5, -5})) << "a new key starts slowly again";

    holdFor("Up", 60);
    EXPECT_EQ(gallery->GetPosition(), PictureScrollScreen::kTopLimit);
    holdFor("Down", 120);
    EXPECT_EQ(gallery->GetPosition(), gallery->GetBottomLimit());
    PressKey("Escape");
    EXPECT_TRUE(RunUntil([] { return MenuManager::GetInstance().GetTopScreenId() == ScreenId::Title; }, 200));
}

TEST(PictureScroll, APictureShowsOnlyWhereItLiesInsideTheFrame) {
    constexpr float top = PictureScrollScreen::kWindowTop;
    constexpr float bottom = PictureScrollScreen::kWindowBottom;
    struct Case {
        const char* what;
        float centre;
        float shownTop;
        float shownBottom;
        float topV;
        float bottomV;
    };
    // A picture 100 high: its local edges are +-50, and v runs from 0 at its foot to 1 at its head.
    const std::array<Case, 5> cases{{
        {"wholly inside", 0, 50, -50, 1, 0},
        {"its head over the top border", top - 10, 10, -50, 0.6f, 0},
        {"its foot under the Back button", bottom + 20, 50, -20, 1, 0.3f},
        {"above the frame", top + 60, 0, 0, 0, 0},
        {"below the frame", bottom - 50, 0, 0, 0, 0},
    }};
    for (const Case& c : cases) {
        const engine::MeshHandle mesh = engine::Mesh::Create();
        PictureScrollScreen::CutToWindow(*mesh, 200, 100, c.centre);
        if (c.shownTop == c.shownBottom) {
            EXPECT_TRUE(mesh->vertices.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(mesh->vertices.size(), 4U) << c.what;
        EXPECT_FLOAT_EQ(mesh->vertices[0].y, c.shownTop) << c.what;
        EXPECT_FLOAT_EQ(mesh->vertices[2].y, c.shownBottom) << c.what;
        EXPECT_FLOAT_EQ(mesh->vertices[1].x, 100) << c.what;
        EXPECT_FLOAT_EQ(mesh->uv[0].y, c.topV) << c.what;
        EXPECT_FLOAT_EQ(mesh->uv[2].y, c.bottomV) << c.what;
    }
}

}  // namespace
}  // namespace ember
