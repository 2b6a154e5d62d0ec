/*
 * Drives the MenuManager frame by frame through its life: opening, switching, stacking, returning
 * and closing screens, along with touch areas, prefab names and list commands. Small test screens
 * record what reaches them in a diary owned by the fixture, and the tests compare that diary with
 * the expected text. A request only starts a switch; the frames that follow close the old screen,
 * open the new one and begin its updates, so tests step several frames before they look. The
 * manager is a single shared instance, and a screen that is left goes onto its stack, from which a
 * return takes it back.
 */
#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "engine/platform/folders.h"
#include "engine/platform/resources.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_object.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "render/screen_manager.h"
#include "support/game_test.h"

namespace ember {
namespace {

/// A screen that writes down what the manager does with it, by frame. It counts its cursor moves in a field, which
/// must outlive a stay on the stack.
class DiaryScreen final : public MenuScreen {
public:
    // The diary and the frame counter are held by reference: entries land in the caller's list,
    // and both must outlive the screen.
    DiaryScreen(ScreenId id, std::vector<std::string>& diary, const int& frame)
        : MenuScreen(id), _diary(diary), _frame(frame) {
        _prefabName = "notice";
        _touchNames = {"msg_system_11_Caption"};
    }

    int cursor = 0;

private:
    // Builds entries such as "5 close 40": the frame, the event, then the screen number.
    void Write(std::string_view what) {
        _diary.push_back(fmt::format("{} {} {}", _frame, what, static_cast<int>(GetScreenId())));
    }
    void OnOpen() override { Write("open"); }
    void OnClose() override { Write("close"); }
    void OnUpdate() override {
        // Writes only the first of a run of updates. The comparison leaves the frame out, so after
        // "9 update 41" an update in frame 10 adds nothing, while an open or close in between lets
        // the next update be written again.
        if (_diary.empty() || !_diary.back().ends_with(fmt::format("update {}", static_cast<int>(GetScreenId())))) {
            Write("update");
        }
    }

    std::vector<std::string>& _diary;
    const int& _frame;
};

/// A list that writes down which of its commands each input reached, over a page with page buttons and rows. It may
/// leave back and close to the framework, or give the confirm button another command.
class LedgerScreen final : public MenuScreen {
public:
    LedgerScreen(ScreenId id, std::vector<std::string>& ledger, bool ownBack, int confirmButtonCode)
        : MenuScreen(id), _ledger(ledger), _ownBack(ownBack), _confirmButtonCode(confirmButtonCode) {
        _prefabName = "help_topics";
        _touchNames = {"msg_helpTitle_none_Topic1", "msg_helpTitle_none_Topic2"};
    }

private:
    void OnOpen() override { SetCommandButtons(1, 4, 3, true); }
    void OnUpdate() override {
        // Returns a callback that keeps its own copy of the word, so it stays valid after this
        // function has returned.
        const auto write = [this](std::string what) { return [this, what] { _ledger.push_back(what); }; };
        // Back and close are handed over as empty functions when the screen does not own them;
        // that emptiness is what leaves them to the framework.
        HandleListCommands({
            .confirm = write("confirm"),
            .back = _ownBack ? write("back") : std::function<void()>(),
            .close = _ownBack ? write("close") : std::function<void()>(),
            .other = [this](int code) { _ledger.push_back(fmt::format("other {}", code)); },
            .touch = [this](std::string_view name) { _ledger.push_back(fmt::format("touch {}", name)); },
            .confirmButtonCode = _confirmButtonCode,
        });
    }

    std::vector<std::string>& _ledger;
    bool _ownBack;
    int _confirmButtonCode;
};

/// A list whose touchable rows change while it is open.
class ShrinkingListScreen final : public MenuScreen {
public:
    explicit ShrinkingListScreen(ScreenId id) : MenuScreen(id) {
        _prefabName = "help_topics";
        _touchNames = {"msg_helpTitle_none_Topic1", "msg_helpTitle_none_Topic2"};
    }

    // Changing the names alone is not enough: registering again is the step that brings the touch
    // areas in line with the shorter list.
    void KeepOnlyTheFirst() {
        _touchNames = {"msg_helpTitle_none_Topic1"};
        RegisterClickTargets();
    }
};

/// A screen of another class, to stand between diaries on the stack.
class BlankScreen final : public MenuScreen {
public:
    // Has no touch names and writes no diary, so it can lie between other screens without
    // disturbing what they record.
    explicit BlankScreen(ScreenId id) : MenuScreen(id) { _prefabName = "notice"; }
};

class Menus : public test::GameTest {
protected:
    static constexpr auto kFirst = static_cast<ScreenId>(40);
    static constexpr auto kSecond = static_cast<ScreenId>(41);
    static constexpr auto kThird = static_cast<ScreenId>(42);

    // Boots first, then enters the menu state, and registers a diary screen under each of the
    // three numbers. A builder function is needed because the constructor takes the diary and the
    // frame as well as the number; capturing the fixture ties the entries to the running test.
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Menu);
        for (const ScreenId id : {kFirst, kSecond, kThird}) {
            Manager().Factory().Register(
                id, [this](ScreenId built) { return std::make_unique<DiaryScreen>(built, diary, frame); });
        }
    }

    static MenuManager& Manager() { return MenuManager::GetInstance(); }

    /// One frame of the game, which updates the menus once.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Counts before running, so that entries written during a frame carry that frame's
            // number, starting at 1. Frames run by other helpers, such as RunUntil, do not move
            // this counter.
            ++frame;
            RunFrames(1);
        }
    }

    // Brings the first screen up and past its opening, then empties the diary so a test sees only
    // its own events. The frame counter is not reset: the next step is frame 5.
    void OpenFirst() {
        Manager().RequestScreen(kFirst, false);
        Step(4);
        diary.clear();
    }

    std::vector<std::string> diary;
    int frame = 0;
};

TEST_F(Menus, ASwitchWithoutFadeOpensTheNewScreenTwoFramesOnAndUpdatesItFromTheFourth) {
    OpenFirst();
    Manager().RequestScreen(kSecond, false);
    Step(5);
    // The request falls between frames 4 and 5. The old screen closes in frame 5, the new one
    // opens two frames later, and its first update comes in frame 9, four frames after the close.
    const std::vector<std::string> expected{"5 close 40", "7 open 41", "9 update 41"};
    EXPECT_EQ(diary, expected);
    EXPECT_EQ(Manager().GetStackSize(), 1);
    // Stacked screens are counted from 1 at the top; 0 and numbers beyond the size give null.
    EXPECT_EQ(Manager().GetStackedScreen(1)->GetScreenId(), kFirst);
    EXPECT_EQ(Manager().GetStackedScreen(2), nullptr);
    EXPECT_EQ(Manager().GetStackedScreen(0), nullptr);
}

TEST_F(Menus, GoingBackReopensTheSameScreenWithItsCursorAndAFreshPage) {
    OpenFirst();
    // The plain pointer stays usable across the switches because the stack keeps the very same
    // screen object, which the comparison after the return relies on.
    auto* first = dynamic_cast<DiaryScreen*>(Manager().GetCurrentScreen());
    ASSERT_NE(first, nullptr);
    first->cursor = 3;
    // Holding the old root keeps the widget group alive after the screen closes, so the test can
    // see that its game object was let go.
    const std::shared_ptr<UiGroup> oldRoot = first->GetRoot();
    Manager().RequestScreen(kSecond, false);
    Step(4);
    Manager().RequestScreen(kThird, false);
    Step(4);
    EXPECT_EQ(Manager().GetStackSize(), 2);

    // The first screen lies under the second, so returning to it has to pass over one stacked
    // screen as well as leave the third.
    Manager().RequestReturnTo(kFirst);
    Step(4);
    EXPECT_EQ(Manager().GetCurrentScreen(), first);
    EXPECT_EQ(first->cursor, 3);
    EXPECT_NE(first->GetRoot(), oldRoot);
    EXPECT_FALSE(oldRoot->GetGameObject());
    EXPECT_EQ(Manager().GetStackSize(), 0) << "the screens above it are dropped";
}

TEST_F(Menus, ARequestThatCannotBeCarriedOutIsDroppedAndTheScreenStays) {
    OpenFirst();
    MenuScreen* first = Manager().GetCurrentScreen();
    // Three refusals: 44 has no builder, the second screen has a builder but is not on the stack,
    // and a return without a number finds the stack empty.
    Manager().RequestScreen(static_cast<ScreenId>(44), false);
    EXPECT_FALSE(Manager().IsSwitching());
    Manager().RequestReturnTo(kSecond);
    EXPECT_FALSE(Manager().IsSwitching());
    Manager().RequestReturnTo(ScreenId::None);
    EXPECT_FALSE(Manager().IsSwitching()) << "nothing lies below";
    // Runs on for a few frames to show that no refused request was merely put off.
    Step(3);
    EXPECT_EQ(Manager().GetCurrentScreen(), first);
    EXPECT_EQ(Manager().GetIdleScreen(), first);
}

TEST_F(Menus, AFadedSwitchKeepsTheOldScreenUntilTheScreenIsBlack) {
    OpenFirst();
    // With these flags the switch ends on an empty stack, whereas the plain switch in the first
    // test leaves the old screen there.
    Manager().SetFlags(true, false);
    Manager().RequestScreen(kSecond, true);
    Step(1);
    // No screen counts as idle from the first frame of the switch, even though the old one has not
    // closed yet.
    EXPECT_EQ(Manager().GetIdleScreen(), nullptr);
    EXPECT_FALSE(Manager().GetSlotPanel().IsSlotActive(0));
    ASSERT_TRUE(RunUntil([&] { return !diary.empty(); }, 40));
    EXPECT_TRUE(ScreenManager::IsFadedOut());
    // Looks for the text without its frame number, because RunUntil advances the game without
    // advancing the fixture's counter. The 40 is an upper limit on the wait, not an expected
    // duration.
    EXPECT_NE(diary[0].find("close 40"), std::string::npos);
    ASSERT_TRUE(RunUntil([&] { return Manager().GetIdleScreen() != nullptr; }, 40));
    EXPECT_EQ(Manager().GetTopScreenId(), kSecond);
    EXPECT_EQ(Manager().GetStackSize(), 0) << "the stack was cleared after the old screen went onto it";
    EXPECT_TRUE(ScreenManager::IsFadeDone());
}

TEST_F(Menus, ClosingFadesOutHandsOverTheResultAndLeavesNothingBehind) {
    // Counted before any screen opens, so the same number after the close proves that both the
    // current and the stacked screen gave their shared objects back.
    const std::size_t sharedBefore = Manager().GetSharedObjects().size();
    OpenFirst();
    Manager().RequestScreen(kSecond, false);
    Step(4);
    EXPECT_FALSE(InputManager::Buttons().empty());
    ASSERT_GT(Manager().GetSharedObjects().size(), sharedBefore);

    Manager().BeginClose(MainState::Field, true, false);
    // Asks for a different target while the first close is under way; it must change neither the
    // target nor the result.
    Manager().BeginClose(MainState::Intro, false, true);
    EXPECT_EQ(Manager().GetIdleScreen(), nullptr);
    ASSERT_TRUE(RunUntil([] { return GameMain::State() != MainState::Menu; }, 40));
    EXPECT_EQ(GameMain::State(), MainState::Field) << "the first close stands";
    EXPECT_EQ(Manager().GetCurrentScreen(), nullptr);
    EXPECT_EQ(Manager().GetStackSize(), 0);
    EXPECT_EQ(Manager().GetSharedObjects().size(), sharedBefore);
    // Only the temporary touch buttons have to go; others may remain registered.
    for (const TouchButton& button : InputManager::Buttons()) {
        EXPECT_FALSE(button.IsTemporary) << button.Name;
    }
    EXPECT_EQ(ScreenManager::FadeMode, Fade::In);
    EXPECT_GT(ScreenManager::FadeDelay, 0) << "the fade-in waits a few frames";
}

TEST_F(Menus, TheSharedObjectsAreFoundByNameEvenAsCopies) {
    OpenFirst();
    const std::shared_ptr<UiWidget> root = Manager().FindObjectByName("Notice", false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, Manager().GetCurrentScreen()->GetRoot());
    // The flag decides whether a copy is accepted: the caption is found with it and missed without
    // it, while the root above answers to its exact name.
    EXPECT_NE(Manager().FindObjectByName("msg_system_11_Caption", true), nullptr);
    EXPECT_EQ(Manager().FindObjectByName("msg_system_11_Caption", false), nullptr);
    const std::size_t before = Manager().GetSharedObjects().size();
    // Removing a name that no object bears leaves the list as it was.
    Manager().RemoveObjectByName("Nothing");
    EXPECT_EQ(Manager().GetSharedObjects().size(), before);
}

/// A shipped prefab whose names show a picture, a button or a message that is not there left that widget blank.
TEST_F(Menus, AShippedPrefabThatShowsAPictureButtonOrMessageThatIsNotThereIsRefusedWithItsName) {
    int shipped = 0;
    for (const auto& file : std::filesystem::directory_iterator(engine::folders::Content() / "resources/menu")) {
        if (file.path().extension() == ".prefab") {
            const std::string resource = "menu/" + file.path().stem().string();
            const engine::SceneObjectHandle instance = engine::Prefab::Load(resource).value().Instantiate();
            EXPECT_NO_THROW(MenuManager::CheckPrefabNames(resource, instance)) << resource;
            // Each instance is destroyed within its own turn, so objects do not pile up over the
            // whole folder.
            engine::Destroy(instance);
            ++shipped;
        }
    }
    // Guards against a pass on nothing: were the folder empty or the extension different, the loop
    // above would check no prefab at all.
    EXPECT_GT(shipped, 50);
    const std::string resource = "menu/notice";
    const std::string text(engine::AsText(engine::ReadResource(engine::ResourceKind::Prefab, resource).value()));
    // Each pair spoils one kind of name: a message number, a picture, and a button. The change is
    // made in the prefab's text, so the damaged copy goes through the normal parser.
    const std::pair<std::string_view, std::string_view> damages[] = {
        {"msg_system_11_Caption", "msg_system_9999_Caption"},
        {"pic_none_Caption", "pic_lost_frame_Caption"},
        {"pic_none_Caption", "btn_page_nowhere"},
    };
    for (const auto& [shippedName, damagedName] : damages) {
        std::string damaged = text;
        const std::size_t at = damaged.find(shippedName);
        // The name has to be present, or nothing would be damaged and the check below would have
        // nothing to refuse.
        ASSERT_NE(at, std::string::npos) << shippedName;
        damaged.replace(at, shippedName.size(), damagedName);
        const engine::SceneObjectHandle instance = engine::Prefab::Parse(damaged, resource).Instantiate();
        try {
            MenuManager::CheckPrefabNames(resource, instance);
            // Reached only when the damaged name is accepted. A DataError is the expected way out,
            // and its text must begin with the resource so that the faulty prefab can be found.
            ADD_FAILURE() << damagedName << " is taken";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(resource)) << error.what();
        }
        engine::Destroy(instance);
    }
}

TEST_F(Menus, ATouchOnANamedItemPutsThePointerOnIt) {
    OpenFirst();
    const engine::Rect area = InputManager::GetButtonRect("msg_system_11_Caption");
    // An unregistered name yields an area of width 0, so this makes sure there is something to hit
    // before clicking its middle.
    ASSERT_GT(area.width, 0);
    Click(static_cast<int>(area.x + area.width / 2), static_cast<int>(area.y + area.height / 2));
    EXPECT_TRUE(Manager().GetSlotPanel().IsSlotActive(0));
    EXPECT_EQ(Manager().GetSlotPanel().GetTarget(0)->GetName(), "msg_system_11_Caption");
}

TEST_F(Menus, RegisteringAgainDropsTheAreasOfNamesThatLeftTheListAndKeepsTheButtons) {
    // Number 43 is free, as the fixture registers only 40 to 42. The screen needs nothing but its
    // number, so the factory can build it from its type.
    constexpr auto kList = static_cast<ScreenId>(43);
    Manager().Factory().Register<ShrinkingListScreen>({kList});
    Manager().RequestScreen(kList, false);
    Step(4);
    auto* list = dynamic_cast<ShrinkingListScreen*>(Manager().GetCurrentScreen());
    ASSERT_NE(list, nullptr);
    const auto width = [](std::string_view name) { return InputManager::GetButtonRect(std::string(name)).width; };
    // Both the row and the page button must have an area beforehand, or the checks after the
    // change would say nothing about what was dropped or kept.
    ASSERT_GT(width("msg_helpTitle_none_Topic2"), 0);
    ASSERT_GT(width(MenuScreen::kNextPageButton), 0);

    list->KeepOnlyTheFirst();
    EXPECT_GT(width("msg_helpTitle_none_Topic1"), 0);
    EXPECT_EQ(width("msg_helpTitle_none_Topic2"), 0);
    EXPECT_GT(width(MenuScreen::kNextPageButton), 0) << "a button keeps its own area";
}

TEST_F(Menus, AStackedScreenIsFoundByItsClassPastTheScreensOfOtherClassesAboveIt) {
    constexpr auto kBlank = static_cast<ScreenId>(43);
    Manager().Factory().Register<BlankScreen>({kBlank});
    OpenFirst();
    // Leaves the third screen current and, from the top of the stack down, the second, the blank
    // and the first. Counting diaries therefore gives the second, then the first, while counting
    // any MenuScreen reaches the first only at 3.
    for (const ScreenId id : {kBlank, kSecond, kThird}) {
        Manager().RequestScreen(id, false);
        Step(4);
    }
    ASSERT_EQ(Manager().GetStackSize(), 3);

    const auto* nearest = Manager().FindStackedScreen<DiaryScreen>(1);
    const auto* further = Manager().FindStackedScreen<DiaryScreen>(2);
    ASSERT_NE(nearest, nullptr);
    ASSERT_NE(further, nullptr);
    EXPECT_EQ(nearest->GetScreenId(), kSecond) << "the current screen is not on the stack";
    EXPECT_EQ(further->GetScreenId(), kFirst) << "the blank screen between them does not count";
    EXPECT_EQ(Manager().FindStackedScreen<DiaryScreen>(3), nullptr);
    ASSERT_NE(Manager().FindStackedScreen<BlankScreen>(), nullptr);
    EXPECT_EQ(Manager().FindStackedScreen<BlankScreen>()->GetScreenId(), kBlank);
    EXPECT_EQ(Manager().FindStackedScreen<MenuScreen>(3)->GetScreenId(), kFirst) << "a base class finds them all";
    EXPECT_EQ(Manager().GetStackSize(), 3) << "the look-up leaves the stack alone";
}

TEST_F(Menus, TheFactoryBuildsByNumberAndAReturnTakesTheStackedScreenInstead) {
    OpenFirst();
    for (const ScreenId id : {kSecond, kThird}) {
        Manager().RequestScreen(id, false);
        Step(4);
    }
    ASSERT_EQ(Manager().GetStackSize(), 2);

    // Building by number makes a new, unopened screen owned by the caller, even though a screen
    // with the same number is already on the stack.
    const std::unique_ptr<MenuScreen> fresh = Manager().CreateScreen(kSecond, ScreenId::None);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetScreenId(), kSecond);
    EXPECT_FALSE(fresh->IsOpen());
    EXPECT_EQ(Manager().GetStackSize(), 2) << "building touches no stacked screen";
    // Numbers without a builder give null instead of an error.
    for (const int none : {44, 106, 108, 113}) {
        EXPECT_EQ(Manager().CreateScreen(static_cast<ScreenId>(none), ScreenId::None), nullptr) << none;
    }

    // Taken as a plain pointer first, because the next call moves ownership of that same object
    // from the stack to the caller; the size drops from 2 to 1.
    MenuScreen* below = Manager().GetStackedScreen(1);
    const std::unique_ptr<MenuScreen> top = Manager().CreateScreen(ScreenId::ReturnToStacked, ScreenId::None);
    EXPECT_EQ(top.get(), below) << "with no number, the screen just below";
    EXPECT_EQ(Manager().GetStackSize(), 1);
    const std::unique_ptr<MenuScreen> oldest = Manager().PopScreen();
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->GetScreenId(), kFirst);
    EXPECT_EQ(Manager().PopScreen(), nullptr) << "an empty stack gives nothing";
    // The stack is empty by now, so even a return that names a registered screen finds nothing: it
    // does not fall back on building one.
    EXPECT_EQ(Manager().CreateScreen(ScreenId::ReturnToStacked, kFirst), nullptr);
}

TEST_F(Menus, AnObjectOfAPrefabBecomesTheWidgetThatItsNameAsksFor) {
    // An empty kind stands for a name that asks for no widget, as "Anchor" does.
    struct Case {
        std::string_view name;
        std::optional<UiWidgetKind> kind;
    };
    const std::vector<Case> cases{
        {"msg_system_371_right", UiWidgetKind::Label},
        {"val_hp", UiWidgetKind::Label},
        {"icon_none", UiWidgetKind::Icon},
        {"btn_page_back", UiWidgetKind::ButtonSprite},
        {"pic_stage_bar", UiWidgetKind::Sprite},
        {"stage", UiWidgetKind::ScrollSprite},
        {"Anchor", std::nullopt},
    };
    for (const Case& c : cases) {
        const engine::SceneObjectHandle object = engine::SceneObject::Create(std::string(c.name));
        const std::shared_ptr<UiWidget> widget = MenuManager::CreateWidgetForObject(object);
        // Compares presence with presence, so both a missing widget and an unwanted one fail.
        ASSERT_EQ(widget != nullptr, c.kind.has_value()) << c.name;
        if (widget) {
            EXPECT_EQ(widget->GetKind(), *c.kind) << c.name;
            EXPECT_EQ(widget->GetGameObject(), object) << "the widget wraps the object it was given";
            // The widget is released before the object it wraps is destroyed.
            widget->Release();
        }
        engine::Destroy(object);
    }
    const std::size_t shared = Manager().GetSharedObjects().size();
    const engine::SceneObjectHandle object = engine::SceneObject::Create("msg_system_11_Caption");
    EXPECT_NE(MenuManager::CreateWidgetForObject(object), nullptr);
    EXPECT_EQ(Manager().GetSharedObjects().size(), shared) << "the widget joins no list";
    engine::Destroy(object);
}

TEST_F(Menus, ThePartyWrapsAroundItsSlots) {
    ProgressRecord& progress = GameMain::Progress();
    // Four members fill slots 0 to 3, so the slot after 3 is 0, the one before 0 is 3, and slot 4
    // has no member.
    progress._memberCount = 4;
    progress._members[3] = 9;
    EXPECT_EQ(MenuManager::NextPartySlot(3), 0);
    EXPECT_EQ(MenuManager::PrevPartySlot(0), 3);
    EXPECT_EQ(MenuManager::GetPartyMemberId(3), 9);
    EXPECT_EQ(MenuManager::GetPartyMemberId(4), MenuManager::kNoMember);
    progress._memberCount = 0;
    EXPECT_EQ(MenuManager::NextPartySlot(0), 0);
    // With no members the two directions differ: next gives 0, but previous gives -1, which must
    // not be used as an index.
    EXPECT_EQ(MenuManager::PrevPartySlot(0), -1);
}

TEST_F(Menus, AListHearsEachCommandOnceWhetherItCameByKeyOrByButton) {
    // Takes the place of the diary screen registered for this number in SetUp. The confirm button
    // is given its own command here, so the Return key and the button must be heard differently.
    Manager().Factory().Register(
        kSecond, [this](ScreenId id) { return std::make_unique<LedgerScreen>(id, diary, true, CommandCode::kFourth); });
    OpenFirst();
    Manager().RequestScreen(kSecond, false);
    Step(4);
    // Clicks the middle of a named area. A failed assertion leaves only this helper, but it still
    // marks the test as failed.
    const auto click = [this](std::string_view name) {
        const engine::Rect area = InputManager::GetButtonRect(name);
        ASSERT_GT(area.width, 0) << name;
        Click(static_cast<int>(area.x + area.width / 2), static_cast<int>(area.y + area.height / 2));
    };
    struct Case {
        std::string_view key;
        std::string_view button;
        std::string heard;
    };
    // Each row gives a key, a button and the one entry that either must produce; a side left blank
    // is skipped.
    const std::vector<Case> cases = {
        {"Return", "", "confirm"},
        {"", MenuCommandPanel::kConfirmButton, fmt::format("other {}", CommandCode::kFourth)},
        {"Escape", MenuCommandPanel::kBackButton, "back"},
        {"c", MenuCommandPanel::kCloseMenuButton, "close"},
        {"e", MenuScreen::kNextPageButton, fmt::format("other {}", CommandCode::kNextPage)},
        {"q", MenuScreen::kPrevPageButton, fmt::format("other {}", CommandCode::kPreviousPage)},
        {"Down", "", fmt::format("other {}", CommandCode::kDown)},
        {"", "msg_helpTitle_none_Topic2", "touch msg_helpTitle_none_Topic2"},
    };
    for (const Case& each : cases) {
        for (const bool byKey : {true, false}) {
            const std::string_view input = byKey ? each.key : each.button;
            if (input.empty()) {
                continue;
            }
            // Emptied before each input, and the whole diary is compared afterwards, so a command
            // heard twice fails just as one not heard does.
            diary.clear();
            byKey ? PressKey(input) : click(input);
            EXPECT_EQ(diary, std::vector<std::string>{each.heard}) << input;
        }
    }
}

TEST_F(Menus, AListLeavesBackAndCloseToTheFramework) {
    // The same list without its own back and close, and with 0 as the confirm button's code, which
    // leaves that button on the ordinary confirm.
    Manager().Factory().Register(kSecond,
                                 [this](ScreenId id) { return std::make_unique<LedgerScreen>(id, diary, false, 0); });
    OpenFirst();
    Manager().RequestScreen(kSecond, false);
    Step(4);
    const engine::Rect area = InputManager::GetButtonRect(MenuCommandPanel::kConfirmButton);
    diary.clear();
    Click(static_cast<int>(area.x + area.width / 2), static_cast<int>(area.y + area.height / 2));
    EXPECT_EQ(diary, std::vector<std::string>{"confirm"}) << "the confirm button confirms unless told otherwise";

    diary.clear();
    PressKey("Escape");
    // The key press only requests the return; these frames carry the switch out.
    Step(4);
    ASSERT_NE(Manager().GetCurrentScreen(), nullptr);
    EXPECT_EQ(Manager().GetCurrentScreen()->GetScreenId(), kFirst) << "back is one screen back";

    // Opens the list again, because back has just left it and close has to be tried from the same
    // screen.
    Manager().RequestScreen(kSecond, false);
    Step(4);
    PressKey("c");
    ASSERT_TRUE(RunUntil([] { return GameMain::State() != MainState::Menu; }, 40));
    EXPECT_EQ(GameMain::State(), MainState::Field) << "close goes to the field";
}

}  // namespace
}  // namespace ember
