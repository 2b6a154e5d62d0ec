// The developers' prefab viewer, driven as a developer drives it: by the mouse on its buttons.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "menu/menu_manager.h"
#include "menu_prefab_viewer.h"
#include "support/engine_test.h"
#include "text/widgets/ui_widget.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

using engine::InjectedInput;

// Drives the prefab viewer component with injected mouse input and checks what it puts among the
// menu manager's shared objects. The fixture creates the component and runs two frames before a
// test body starts. Click makes a full press and release at a point, ClickEntry turns a list index
// into such a click, and CountShown reads the outcome back by widget name.
class PrefabViewerTool : public test::EngineTest {
protected:
    PrefabViewerTool() {
        _viewer = engine::SceneObject::Create("Viewer")->AddComponent<MenuPrefabViewer>();
        Frames(2);
    }

    void Click(int x, int y) {
        InjectedInput::MoveMouse(x, y);
        Frames(2);
        // Press and release get a frame of their own, so the viewer can see the button down before
        // it sees it up.
        for (const bool down : {true, false}) {
            InjectedInput::SetMouseButton(x, y, down);
            Frame();
        }
    }
    /// The list's entries are 30 high from 10 down.
    void ClickEntry(int index) { Click(100, 30 * index + 25); }
    int CountShown(const std::string& name) {
        const auto& shared = MenuManager::GetInstance().GetSharedObjects();
        return static_cast<int>(
            std::ranges::count_if(shared, [&](const auto& widget) { return widget && widget->GetName() == name; }));
    }

    engine::Handle<MenuPrefabViewer> _viewer;
};

TEST_F(PrefabViewerTool, TheListShowsOnePrefabAtATimeAndTheMessageOpensAndCloses) {
    ASSERT_FALSE(_viewer->GetPrefabFiles().empty());
    Click(875, 30);
    ASSERT_TRUE(_viewer->IsListShown());
    // Counted with the list already open, so that one more after two different choices means the
    // second prefab replaced the first.
    const std::size_t before = MenuManager::GetInstance().GetSharedObjects().size();
    ClickEntry(0);
    const std::string first = _viewer->GetCurrentPrefab();
    ASSERT_FALSE(first.empty());
    const std::string shown = MenuManager::GetInstance().GetSharedObjects().back()->GetName();
    ClickEntry(0);
    EXPECT_EQ(CountShown(shown), 1);
    // Entry 1 is clicked at y 55, the middle of its band from 40 to 70.
    ClickEntry(1);
    EXPECT_NE(_viewer->GetCurrentPrefab(), first);
    EXPECT_EQ(MenuManager::GetInstance().GetSharedObjects().size(), before + 1);
    Click(875, 140);
    EXPECT_FALSE(WindowPool::GetShownText(0).empty());
    Screenshot("prefab_viewer_message");
    Click(875, 80);
    Screenshot("prefab_viewer");
    Click(875, 200);
    EXPECT_TRUE(WindowPool::GetShownText(0).empty());
    // The list's own button hides it again.
    Click(875, 30);
    EXPECT_FALSE(_viewer->IsListShown());
}

}  // namespace
}  // namespace ember
