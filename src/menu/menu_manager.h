#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/main_state.h"
#include "menu/menu_screen.h"
#include "menu/screen_factory.h"
#include "menu/screen_id.h"

namespace ember {

class MenuListPanel;
class TextPlaceholderExpander;
class UiLabel;

/// The one owner of the menu screens: the running screen, the stack of those left for another, one pending request,
/// the panels that every screen shares and the fades between screens. Whatever shows menus calls `Update` once a
/// frame; screens ask for a change, which the following updates carry out.
///
/// A change without a fade closes the old screen in the frame of the request, opens the new one two frames later and
/// updates it from the fourth. With a fade, the old screen is drawn until the screen is black, and the new one is
/// updated once it is uncovered. A close of the whole menu fades out, then hands its result to the main state.
class MenuManager {
public:
    static constexpr int kFadeLength = 20;
    static constexpr int kSwitchFadeHold = 2;
    static constexpr int kCloseFadeHold = 3;
    /// A party slot or member that holds nobody.
    static constexpr int kNoMember = 10000;
    /// Where the menu prefabs lie among the resources.
    static constexpr std::string_view kPrefabFolder = "menu/";
    /// The backdrop of screens that open on an empty stack.
    static constexpr int kDefaultBackdrop = 1;

    static MenuManager& GetInstance();
    /// Drops the manager, its screens and panels; the next `GetInstance` makes a new one.
    static void Destroy();
    static bool Exists();

    MenuManager();
    ~MenuManager();
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    void Update();

    // ---- Requests. A number that builds no screen, or a return to one that is not on the stack, is dropped.
    /// The screen's pictures, where its class names them, start decoding at once.
    void RequestScreen(ScreenId id, bool clearStack);
    void RequestReturnTo(ScreenId id);
    /// For the next change: fade through black, and hold the fade-in for two frames.
    void SetFlags(bool fade, bool delayFadeIn);
    /// Ignored while a close runs: the first result stands.
    void BeginClose(MainState result, bool fadeInAfterClose, bool white);
    /// Closes the menu into the field (main state 5).
    void Call5(bool fadeInAfterClose);
    /// At once, without a fade, and without touching the main state.
    void CloseCurrentScreen();
    /// Carries out a pending request at once.
    void SwitchScreenNow();

    /// The current screen while no change or close runs.
    MenuScreen* GetIdleScreen() const;
    MenuScreen* GetCurrentScreen() const { return _currentScreen.get(); }
    /// The screen on top, or the one being built; `ScreenId::None` for none.
    ScreenId GetTopScreenId() const;
    bool IsClosing() const { return _closing; }
    bool IsSwitching() const { return _requestedScreenId != ScreenId::None; }
    /// 1 is the top of the stack.
    MenuScreen* GetStackedScreen(int n) const;
    /// The `n`-th screen of class `Screen` (or derived from it) from the top of the stack, 1 being the nearest; null
    /// when the stack holds fewer. Screens of other classes in between do not count, so a screen finds the one that
    /// opened it however many screens it opened on the way.
    template <typename Screen>
    Screen* FindStackedScreen(int n = 1) const {
        for (auto at = _screenStack.rbegin(); at != _screenStack.rend(); ++at) {
            if (auto* screen = dynamic_cast<Screen*>(at->get()); screen && --n == 0) {
                return screen;
            }
        }
        return nullptr;
    }
    int GetStackSize() const { return static_cast<int>(_screenStack.size()); }
    /// A new screen of that number; `ReturnToStacked` takes the stacked screen `returnId` instead (`None`: the one on
    /// top). Null for a number that builds nothing.
    std::unique_ptr<MenuScreen> CreateScreen(ScreenId id, ScreenId returnId);
    /// Takes the top screen off the stack; null for an empty stack.
    std::unique_ptr<MenuScreen> PopScreen();
    const ScreenFactory& Factory() const { return _factory; }
    ScreenFactory& Factory() { return _factory; }

    // ---- Shared objects, updated and drawn every frame after the screen.
    /// Instantiates a menu prefab and keeps it among the shared objects.
    std::shared_ptr<UiGroup> InstantiatePrefab(std::string_view prefabName);
    /// A DataError that names the prefab, unless each picture, button and message that its objects' names show is
    /// there (a button in both languages); the characters' names come from their records.
    static void CheckPrefabNames(std::string_view resource, const engine::SceneObjectHandle& instance);
    /// The widget that an object of a prefab asks for by its name, or none; it joins no list.
    static std::shared_ptr<UiWidget> CreateWidgetForObject(const engine::SceneObjectHandle& object);
    /// The same for a spec read already: a label, a member's icon, a sprite, a button or a scrolling picture.
    static std::shared_ptr<UiWidget> CreateWidgetForObject(const engine::SceneObjectHandle& object,
                                                           const TextPlaceholderExpander& spec);
    void AddSharedObject(std::shared_ptr<UiWidget> object);
    void RemoveObject(const std::shared_ptr<UiWidget>& object);
    std::shared_ptr<UiWidget> FindObjectByName(std::string_view name, bool searchGroups) const;
    void RemoveObjectByName(std::string_view name);
    const std::vector<std::shared_ptr<UiWidget>>& GetSharedObjects() const { return _sharedObjects; }

    /// Shows a picture behind every screen; one that does not load leaves the backdrop as it is.
    void ShowBackground(std::string_view path);
    /// Shows numbered backdrop `number`.
    void OpenByNumber(int number);
    void RemoveTextObject();
    static std::string BackdropPath(int number);

    // ---- The shared panels.
    const MenuPanels& GetPanels() const { return _panels; }
    MenuSlotPanel& GetSlotPanel() const { return *_panels.slots; }
    MenuFivePanel& GetHighlightPanel() const { return *_panels.highlights; }
    MenuCommandPanel& GetCommandPanel() const { return *_panels.commands; }
    MenuGridPanel& GetGuidePanel() const { return *_panels.guide; }
    void SetPanelState(int index, bool visible);
    void SetPanelItem(int index, bool visible, int icon);
    /// The bar of the battle's command pages: the last three buttons, in a column at the right edge, open the status
    /// view, the orders and the formations. They stay hidden until a page shows them.
    void ShowBattleCommandButtons();
    void ResetPanels();
    void SetGuideCell(int slot, int index);
    void InvokeGuideCell(int slot, bool visible);
    void ClearInfoPanel();
    void ShowSlotObject(const std::shared_ptr<UiWidget>& object, int slot);
    void SetSlotValue(int slot, float value);
    void SetLabelPanelEntry(const std::shared_ptr<UiLabel>& label, int index);
    void SetLabelPanelColor(int index, float red, float green, float blue);
    void SetLabelPanelVisible(bool visible);
    /// The caption image of that number on the widget, while a screen stands.
    void SetPanelEntryWidget(const std::shared_ptr<UiWidget>& widget, int index, int value);
    /// The same for a child of the current screen.
    void SetPanelEntry(std::string_view childName, int index, int value);
    void ClearSlotPanels();
    /// The label shows its own name, with its placeholders filled in.
    static void SetLabelTextFromName(UiLabel& label);

    // ---- The party, as the progress record holds it.
    static int GetPartyCount();
    static int NextPartySlot(int slot);
    static int PrevPartySlot(int slot);
    /// `kNoMember` beyond the party.
    static int GetPartyMemberId(int slot);

    // ---- The army's orders, in the order of their texts.
    static constexpr int kIdListSize = 48;
    static int GetIdListEntry(int index);
    /// The order's place in the list, whose text is that place + 1; 0 for an order that it lacks, as for the first.
    static int IndexInIdList(int id);

private:
    void UpdateClosing();
    void UpdateSwitch();
    void LeaveOldScreen();
    void BuildRequestedScreen();
    void ResetSharedUi();
    void CleanupAfterClose();
    std::unique_ptr<MenuScreen> PopToScreen(ScreenId id);
    bool IsOnStack(ScreenId id) const;

    ScreenFactory _factory;
    std::unique_ptr<MenuScreen> _currentScreen;
    ScreenId _requestedScreenId = ScreenId::None;
    ScreenId _returnScreenId = ScreenId::None;
    std::vector<std::unique_ptr<MenuScreen>> _screenStack;
    MainState _closeResult = MainState::Field;
    int _transitionStep = 0;
    bool _closing = false;
    std::vector<std::shared_ptr<UiWidget>> _sharedObjects;
    /// What `Update` steps this frame: a copy of `_sharedObjects` that keeps its room from frame to frame.
    std::vector<std::shared_ptr<UiWidget>> _updatingObjects;
    bool _updatingShared = false;
    MenuPanels _panels;
    std::unique_ptr<MenuListPanel> _listPanel;
    bool _fadeOnSwitch = false;
    bool _delayFadeIn = false;
    bool _clearStackOnSwitch = false;
    bool _fadeInAfterClose = false;
};

template <typename Screen>
Screen* MenuScreen::FindStackedScreen(int n) const {
    return Manager().FindStackedScreen<Screen>(n);
}

}  // namespace ember
