/*
 * Checks a menu screen that builds its widgets from a prefab and a table of integer rows, where a
 * row and not the node's name decides what a node becomes. Rows match the prefab's nodes by
 * position, so the first belongs to the root. Two tests open the page through the menu manager,
 * and the other two call LoadPrefab on a screen they own. Loading touches state outside the
 * screen, namely the manager's shared objects, the scene roots and the input manager's touch
 * areas, so the tests also check that these are given back after closing or a failed load.
 */
#include "menu/prefab_menu_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "engine/scene/scene_object.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "support/game_test.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr auto kPageScreen = static_cast<ScreenId>(42);
constexpr auto kOtherScreen = static_cast<ScreenId>(43);
// The notice page holds, in order, its root, a picture and a caption.
constexpr std::string_view kPicture = "pic_none_Caption";
// The name asks for system message 11 while the table below gives 12, so the text shows which of
// the two was followed.
constexpr std::string_view kCaption = "msg_system_11_Caption";
// Table rows are plain integers, so the enum values are converted once here.
constexpr int kSystem = static_cast<int>(MessageCategory::System);
constexpr int kNumberValue = static_cast<int>(ValueKind::Number);
constexpr int kIcon = static_cast<int>(TextSourceKind::PartyIcon);
constexpr int kSprite = static_cast<int>(TextSourceKind::Sprite);
constexpr int kLiteral = static_cast<int>(TextSourceKind::Literal);

/// The first member's figure where the picture stands, and another message, set right and touchable, in place of the
/// caption that the name asks for.
const std::vector<std::vector<int>> kTable{
    {kLiteral, 0, 0, 0},
    {kIcon, 1, 0, 0},
    {0, kSystem, PrefabMenuScreen::kTouchArea | PrefabMenuScreen::kAlignRight | PrefabMenuScreen::kAlignCentre, 12},
};

// Loads the table when it is opened, so a switch of screen by the manager is enough to build the
// widgets.
class TablePage final : public PrefabMenuScreen {
public:
    explicit TablePage(ScreenId id) : PrefabMenuScreen(id) {}

private:
    void OnOpen() override { LoadPrefab("notice", kTable); }
};

class PrefabPages : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Menu);
        for (const int character : {2, 3}) {
            GameMain::Progress().AddMember(character);
        }
        // Both ids are registered before a test requests them, because the factory makes the
        // screen from its id. The second id gives the tests somewhere to go when they leave the
        // table page.
        Manager().Factory().Register<TablePage>({kPageScreen});
        Manager().Factory().Register<PrefabMenuScreen>({kOtherScreen});
    }

    static MenuManager& Manager() { return MenuManager::GetInstance(); }

    // Switches at once instead of waiting for frames to run. The cast to a reference throws if
    // some other screen is current, so a failed switch ends the test here.
    static TablePage& OpenPage() {
        Manager().RequestScreen(kPageScreen, false);
        Manager().SwitchScreenNow();
        return dynamic_cast<TablePage&>(*Manager().GetCurrentScreen());
    }
};

TEST_F(PrefabPages, TheTableDecidesEachWidgetAndItsTouchArea) {
    TablePage& page = OpenPage();
    const std::shared_ptr<UiGroup>& root = page.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(std::ranges::find(Manager().GetSharedObjects(), root), Manager().GetSharedObjects().end());
    // The literal row still takes up a place, as a null child. That keeps child indices equal to
    // row indices, and code that walks the children has to expect null.
    ASSERT_EQ(root->GetCount(), 3);
    EXPECT_EQ(root->GetChildren()[0], nullptr) << "a literal row makes nothing";

    const auto figure = root->FindChild<UiIconWidget>(kPicture);
    ASSERT_NE(figure, nullptr) << "the row, not the name, decides the class";
    EXPECT_EQ(figure->GetGraphic(), MenuManager::GetPartyMemberId(0));

    const auto caption = root->FindChild<UiLabel>(kCaption);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), MessageTable::GetText(MessageCategory::System, 12));
    // Both alignment flags are set in the row. Right is stored as 1 and centre as 2, so 1 shows
    // which flag won.
    EXPECT_EQ(caption->GetTextSource().alignment, 1) << "the right edge wins over the centre";
    ASSERT_EQ(page.GetTouchWidgets().size(), 1U);
    EXPECT_EQ(page.GetTouchWidgets()[0], caption);

    // Touch areas are looked up by the widget's name, and a width of 0 means there is none. The
    // check for a positive width therefore comes before the click, which goes to the middle: x 100
    // and width 40 give 120.
    const engine::Rect area = InputManager::GetButtonRect(std::string(kCaption));
    ASSERT_GT(area.width, 0);
    Click(static_cast<int>(area.x + area.width / 2), static_cast<int>(area.y + area.height / 2));
    EXPECT_EQ(Manager().GetSlotPanel().GetTarget(0), caption) << "a touch puts the pointer on the label";

    // This time the change of screen is left to the running frames, and leaving must take back
    // both the shared root and the touch area.
    Manager().RequestScreen(kOtherScreen, false);
    RunFrames(4);
    EXPECT_EQ(std::ranges::find(Manager().GetSharedObjects(), root), Manager().GetSharedObjects().end());
    EXPECT_EQ(InputManager::GetButtonRect(std::string(kCaption)).width, 0) << "the touch area went with the page";
}

TEST_F(PrefabPages, TheShortFormsChangeANamedChildAndRefuseAMissingOne) {
    TablePage& page = OpenPage();
    // The widgets are fetched before the calls, so the checks also show that the existing widgets
    // are changed and not replaced.
    const auto caption = page.GetRoot()->FindChild<UiLabel>(kCaption);
    const auto figure = page.GetRoot()->FindChild<UiIconWidget>(kPicture);
    page.SetChildMessageId(kCaption, 11);
    EXPECT_EQ(caption->GetText(), MessageTable::GetText(MessageCategory::System, 11));
    page.SetChildIcon(kPicture, 5);
    EXPECT_EQ(figure->GetGraphic(), 5);
    // Takes a party slot, not a graphic: slot 1 leads to the member's id, then to the record,
    // whose ResourceIndex is drawn. SetChildIcon above uses its number as the graphic directly.
    page.SetChildMemberIcon(kPicture, 1);
    EXPECT_EQ(figure->GetGraphic(), GameMain::Character(MenuManager::GetPartyMemberId(1)).ResourceIndex);
    EXPECT_THROW(page.SetChildMessageId("msg_system_99_Missing", 1), engine::DataError);
    // The caption exists but is a label, so a name of the wrong class is refused with the same
    // error as a missing name.
    EXPECT_THROW(page.SetChildPicture(kCaption, "menu/backdrop_01.png"), engine::DataError) << "a label is no sprite";
}

TEST_F(PrefabPages, AValueRowShowsItsIndexAndARowWithoutIdsShowsNothingYet) {
    PrefabMenuScreen page(kOtherScreen);
    // The sprite row may end after its third value because that value is kNoId, and it gets a
    // widget without a texture. In the number row, 7 is the value shown and 3 is kept in the text
    // source as its number.
    const std::vector<std::vector<int>> table{
        {kLiteral, 0, 0, 0},
        {kSprite, 4, PrefabMenuScreen::kNoId},
        {1, kNumberValue, PrefabMenuScreen::kAlignCentre, 7, 3},
    };
    page.LoadPrefab("notice", table);
    const auto picture = page.GetRoot()->FindChild<UiSprite>(kPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->GetTexture()) << "no picture yet";
    const auto number = page.GetRoot()->FindChild<UiLabel>(kCaption);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetText(), "7");
    EXPECT_EQ(number->GetTextSource().alignment, 2);
    EXPECT_EQ(number->GetTextSource().number, 3);
    EXPECT_TRUE(page.GetTouchWidgets().empty());
    page.SetChildNumber(kCaption, 9);
    EXPECT_EQ(number->GetText(), "9");
    page.SetChildPicture(kPicture, "menu/backdrop_01.png");
    EXPECT_TRUE(picture->GetTexture());
    // This page was never handed to the manager, so no change of screen will close it and the test
    // does so itself.
    page.Close();
}

TEST_F(PrefabPages, ABrokenTableIsAnErrorAndLeavesNothingBehind) {
    // The running game has roots and shared objects of its own, so the counts are taken beforehand
    // and compared with themselves later, not with zero.
    const std::size_t roots = engine::SceneObject::GetRoots().size();
    const std::size_t shared = Manager().GetSharedObjects().size();
    // The sprite row with 40 fails because pic_none_Caption has just 16 characters. In the last
    // table the second row succeeds and registers a touch area before the third row fails, so the
    // load has something to undo.
    const std::vector<std::vector<std::vector<int>>> broken{
        {{kLiteral, 0, 0, 0}, {kIcon, 1}},           // no flags
        {{kLiteral, 0, 0, 0}, {kIcon, 1, 0}},        // no second value
        {{kLiteral, 0, 0, 0}, {kSprite, 40, 0, 0}},  // a name shorter than its picture name
        // after a label that took its touch area
        {{kLiteral, 0, 0, 0}, {0, kSystem, PrefabMenuScreen::kTouchArea, 11}, {kIcon, 1, 0}},
    };
    for (std::size_t c = 0; c < broken.size(); ++c) {
        // A new page for each table keeps one failed load from affecting the next, and after the
        // error the page must hold no root.
        PrefabMenuScreen page(kOtherScreen);
        EXPECT_THROW(page.LoadPrefab("notice", broken[c]), engine::DataError) << c;
        EXPECT_EQ(page.GetRoot(), nullptr);
    }
    PrefabMenuScreen page(kOtherScreen);
    EXPECT_THROW(page.LoadPrefab("nowhere", {}), engine::DataError);
    // The counts are compared after one frame, so removal that takes until then is accepted too.
    RunFrames(1);
    // The picture's name is the right one to ask for: in the last broken table the touchable label
    // is the second row, which belongs to the picture's node.
    EXPECT_EQ(InputManager::GetButtonRect(std::string(kPicture)).width, 0);
    EXPECT_EQ(engine::SceneObject::GetRoots().size(), roots);
    EXPECT_EQ(Manager().GetSharedObjects().size(), shared);
}

}  // namespace
}  // namespace ember
