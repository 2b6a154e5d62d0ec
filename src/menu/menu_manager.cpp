// MenuManager: the frame, the changes of screen and the close.

#include "menu/menu_manager.h"

#include <algorithm>
#include <utility>

#include "core/game_main.h"
#include "input/input_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/panels/menu_list_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "render/screen_manager.h"
#include "text/sources/help_text_table.h"
#include "text/widgets/menu_resource_cache.h"

namespace ember {
namespace {

// Made on the first call and empty until GetInstance fills it, so Exists and Destroy can look at
// it without making a manager.
std::unique_ptr<MenuManager>& Instance() {
    static std::unique_ptr<MenuManager> instance;
    return instance;
}

/// The steps of a change of screen.
constexpr int kStepIdle = 0;
// Steps 1 and 3 have no name: 1 waits for the fade out, and 3 is the frame between leaving and
// building. With a fade the steps run 0, 1, 2, 3, 4, 5; without one, 1 is skipped.
constexpr int kStepLeave = 2;
constexpr int kStepBuild = 4;
constexpr int kStepFinish = 5;

}  // namespace

// Makes the manager on the first call, and a new one if asked again after Destroy. References
// taken before Destroy no longer hold after it.
MenuManager& MenuManager::GetInstance() {
    std::unique_ptr<MenuManager>& instance = Instance();
    if (!instance) {
        instance = std::make_unique<MenuManager>();
    }
    return *instance;
}

void MenuManager::Destroy() {
    Instance().reset();
}

bool MenuManager::Exists() {
    return Instance() != nullptr;
}

MenuManager::MenuManager()
    : _panels{std::make_shared<MenuSlotPanel>(), std::make_shared<MenuFivePanel>(),
              std::make_shared<MenuCommandPanel>(), std::make_shared<MenuGridPanel>()},
      _listPanel(std::make_unique<MenuListPanel>()) {
    // This is also the order in which Update steps and draws the shared objects, so the guide
    // comes last.
    _sharedObjects = {_panels.slots, _panels.highlights, _panels.commands, _panels.guide};
    RegisterAllScreens(_factory);
}

MenuManager::~MenuManager() {
    // The screens were given the panels through SetPanels, so they go before the shared objects
    // are released.
    _currentScreen.reset();
    _screenStack.clear();
    for (const std::shared_ptr<UiWidget>& object : _sharedObjects) {
        object->Release();
    }
}

void MenuManager::Update() {
    // A close comes before a pending change of screen. While either runs, the current screen gets
    // no Update, though its LateUpdate still comes.
    if (_closing) {
        UpdateClosing();
    } else if (_requestedScreenId == ScreenId::None) {
        if (_currentScreen) {
            _currentScreen->Update();
        }
    } else {
        UpdateSwitch();
    }
    // Tested afresh, since the close or the switch above may have dropped or replaced the screen.
    if (_currentScreen) {
        _currentScreen->LateUpdate();
    }
    // A copy, since an object's update may add or remove shared objects. It keeps its room, so that a frame makes
    // nothing new, and lets the objects go once they are stepped; an update within an update copies afresh.
    std::vector<std::shared_ptr<UiWidget>> ownCopy;
    std::vector<std::shared_ptr<UiWidget>>& objects = _updatingShared ? ownCopy : _updatingObjects;
    objects.assign(_sharedObjects.begin(), _sharedObjects.end());
    struct Stepping {
        bool& flag;
        std::vector<std::shared_ptr<UiWidget>>& objects;
        // True only for the outermost update, which found the flag down. An inner one leaves the
        // flag up, so that the list still being walked outside is not refilled.
        bool outer = !std::exchange(flag, true);
        // Done in a destructor so that the list is emptied and the flag lowered even if an
        // object's update throws.
        ~Stepping() {
            objects.clear();
            if (outer) {
                flag = false;
            }
        }
    } stepping{_updatingShared, objects};
    for (const std::shared_ptr<UiWidget>& object : objects) {
        object->Update();
        object->Draw();
    }
}

void MenuManager::UpdateClosing() {
    // BeginClose started the fade; the screen is taken down only once it has ended, so the player
    // does not see it go.
    if (!ScreenManager::IsFadeDone()) {
        return;
    }
    if (_currentScreen) {
        _currentScreen->Close();
        _currentScreen.reset();
    }
    CleanupAfterClose();
    GameMain::SetState(_closeResult);
    _closing = false;
    if (_fadeInAfterClose) {
        ScreenManager::FadeDelay = kCloseFadeHold;
        ScreenManager::FadeInFromBlack(kFadeLength);
    }
}

// Moves on by at most one step a frame, and may hold at a step until a fade is done. Without a
// fade, the old screen is left in the first frame, the new one built in the third and the request
// lowered in the fourth at the earliest.
void MenuManager::UpdateSwitch() {
    const int step = _transitionStep;
    if (step == kStepIdle && !_fadeOnSwitch) {
        _transitionStep = kStepLeave;
    } else {
        if (step == kStepIdle) {
            _panels.slots->ClearAll();
            ScreenManager::FadeOutToBlack(kFadeLength);
        }
        _transitionStep = step + 1;
    }
    if (_transitionStep == kStepLeave) {
        if (_fadeOnSwitch && !ScreenManager::IsFadeDone()) {
            // Back to step 1, so that the next frame comes to this test again and the old screen
            // stays until it is dark.
            _transitionStep = kStepLeave - 1;
            return;
        }
        LeaveOldScreen();
    }
    if (_transitionStep == kStepBuild) {
        BuildRequestedScreen();
        if (_fadeOnSwitch) {
            if (_delayFadeIn) {
                ScreenManager::FadeDelay = kSwitchFadeHold;
                _delayFadeIn = false;
            }
            ScreenManager::FadeInFromBlack(kFadeLength);
            _fadeOnSwitch = false;
        }
    }
    if (_transitionStep == kStepFinish) {
        if (ScreenManager::IsFadeDone()) {
            _transitionStep = kStepIdle;
            _requestedScreenId = ScreenId::None;
            _returnScreenId = ScreenId::None;
        } else {
            // Set after the build test above, so the next frame steps to 5 again and asks about
            // the fade without building the screen twice.
            _transitionStep = kStepBuild;
        }
    } else if (_transitionStep > kStepFinish) {
        _transitionStep = kStepBuild;
    }
}

void MenuManager::LeaveOldScreen() {
    if (_currentScreen) {
        _currentScreen->Close();
        // A screen that leads on to another is kept for the way back; one that is being returned
        // from is not.
        if (_requestedScreenId != ScreenId::ReturnToStacked) {
            _screenStack.push_back(std::move(_currentScreen));
        }
        _currentScreen.reset();
    }
    // Comes after the push, so the screen just left is dropped with the others.
    if (_clearStackOnSwitch) {
        _screenStack.clear();
        _clearStackOnSwitch = false;
    }
    ResetSharedUi();
}

void MenuManager::BuildRequestedScreen() {
    ResetPanels();
    _panels.guide->ClearAll();
    // The screen just left is already on the stack here, so an empty one means that nothing lies
    // beneath the new screen.
    if (_screenStack.empty()) {
        OpenByNumber(kDefaultBackdrop);
    }
    // A screen of the menus lays the buttons out in their own rows, whatever a battle left.
    _panels.commands->SetBattleColumn(false);
    _panels.commands->Layout(MenuCommandPanel::kAllButtons);
    _panels.highlights->ResetColors();
    _panels.highlights->SetVisible(true);
    _currentScreen = CreateScreen(_requestedScreenId, _returnScreenId);
    // A request is checked when it is made; should the screen still not come, the one that was left comes back.
    if (!_currentScreen && !_screenStack.empty()) {
        _currentScreen = std::move(_screenStack.back());
        _screenStack.pop_back();
    }
    // The panels must be set before Open, which may use them. A screen taken back from the stack
    // is opened anew, since it was closed when it was left.
    if (_currentScreen) {
        _currentScreen->SetPanels(_panels);
        _currentScreen->Open();
    }
}

void MenuManager::ResetSharedUi() {
    InputManager::RemoveFlaggedButtons();
    _panels.slots->ClearAll();
    _panels.highlights->ClearAll();
    InputManager::SetActiveGroup(0);
    MenuCommandPanel::AssignButtonsToGroup(0);
    ScreenManager::LineSpacing = 0;
}

void MenuManager::CleanupAfterClose() {
    _screenStack.clear();
    RemoveTextObject();
    ResetSharedUi();
    MenuResourceCache::UnloadAll();
    ResetPanels();
    _panels.guide->ClearAll();
    _panels.guide->SetLightText(false);
    HelpTextTable::Close();
}

// `ScreenId::None` asks whether there is any screen to go back to.
bool MenuManager::IsOnStack(ScreenId id) const {
    if (id == ScreenId::None) {
        return !_screenStack.empty();
    }
    return std::ranges::any_of(_screenStack, [id](const auto& screen) { return screen->GetScreenId() == id; });
}

std::unique_ptr<MenuScreen> MenuManager::CreateScreen(ScreenId id, ScreenId returnId) {
    if (id == ScreenId::ReturnToStacked) {
        return PopToScreen(returnId);
    }
    return _factory.Create(id);
}

std::unique_ptr<MenuScreen> MenuManager::PopScreen() {
    if (_screenStack.empty()) {
        return nullptr;
    }
    std::unique_ptr<MenuScreen> screen = std::move(_screenStack.back());
    _screenStack.pop_back();
    return screen;
}

// Screens above the wanted one are destroyed on the way: with A, B, C stacked, going to A drops C
// and B. `ScreenId::None` takes the top one. A miss would empty the stack, which is why
// RequestReturnTo asks IsOnStack first.
std::unique_ptr<MenuScreen> MenuManager::PopToScreen(ScreenId id) {
    while (std::unique_ptr<MenuScreen> screen = PopScreen()) {
        if (id == ScreenId::None || screen->GetScreenId() == id) {
            return screen;
        }
    }
    return nullptr;
}

// Only notes the request; Update carries it out over the next frames. A return has to go through
// RequestReturnTo, and an id the factory can't build is ignored before anything changes.
void MenuManager::RequestScreen(ScreenId id, bool clearStack) {
    if (id == ScreenId::ReturnToStacked || !_factory.CanBuild(id)) {
        return;
    }
    _requestedScreenId = id;
    _clearStackOnSwitch = clearStack;
    _factory.DecodeSoon(id);
}

void MenuManager::RequestReturnTo(ScreenId id) {
    if (!IsOnStack(id)) {
        return;
    }
    // Lowered in case an earlier request raised it, or LeaveOldScreen would clear the very stack
    // that the return needs.
    _clearStackOnSwitch = false;
    _requestedScreenId = ScreenId::ReturnToStacked;
    _returnScreenId = id;
}

// The fade holds for one switch, since UpdateSwitch lowers it after the build. The delay counts
// only together with a fade.
void MenuManager::SetFlags(bool fade, bool delayFadeIn) {
    _fadeOnSwitch = fade;
    _delayFadeIn = delayFadeIn;
}

// Only starts the fade and notes the result; UpdateClosing does the rest. While a close is
// running, further calls are ignored, so the first result stands.
void MenuManager::BeginClose(MainState result, bool fadeInAfterClose, bool white) {
    if (_closing) {
        return;
    }
    _panels.slots->ClearAll();
    _fadeInAfterClose = fadeInAfterClose;
    _closing = true;
    _closeResult = result;
    if (white) {
        ScreenManager::FadeOutToWhite(kFadeLength);
    } else {
        ScreenManager::FadeOutToBlack(kFadeLength);
    }
}

void MenuManager::Call5(bool fadeInAfterClose) {
    BeginClose(MainState::Field, fadeInAfterClose, false);
}

// Closes at once, with no fade and no change of the main state.
void MenuManager::CloseCurrentScreen() {
    if (_currentScreen) {
        _currentScreen->Close();
        _currentScreen.reset();
    }
    CleanupAfterClose();
}

// Makes the change within the call, with no fade and no waiting between steps.
void MenuManager::SwitchScreenNow() {
    if (_requestedScreenId == ScreenId::None) {
        return;
    }
    if (_currentScreen) {
        _currentScreen->Close();
        if (_requestedScreenId != ScreenId::ReturnToStacked) {
            _screenStack.push_back(std::move(_currentScreen));
        }
        _currentScreen.reset();
    }
    BuildRequestedScreen();
    // Lowered at the end, since the build reads both ids, and a request left standing would make
    // Update switch again.
    _requestedScreenId = ScreenId::None;
    _returnScreenId = ScreenId::None;
}

// Gives null while a change or a close is under way, so a caller can't act on a screen that is
// about to go.
MenuScreen* MenuManager::GetIdleScreen() const {
    return _requestedScreenId == ScreenId::None && !_closing ? _currentScreen.get() : nullptr;
}

ScreenId MenuManager::GetTopScreenId() const {
    return _currentScreen ? _currentScreen->GetScreenId() : ScreenId::None;
}

// Counts from 1 at the top: with three screens stacked, 1 gives the last one pushed and 3 the
// oldest. Other numbers give null.
MenuScreen* MenuManager::GetStackedScreen(int n) const {
    if (n < 1 || n > static_cast<int>(_screenStack.size())) {
        return nullptr;
    }
    return _screenStack[_screenStack.size() - static_cast<std::size_t>(n)].get();
}

}  // namespace ember
