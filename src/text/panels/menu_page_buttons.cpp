#include "text/panels/menu_page_buttons.h"

#include "core/util/checked.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "text/sources/text_util.h"
#include "text/windows/window_layout.h"

namespace ember {
namespace {

constexpr float kSideButtonX = 245.0f;
constexpr float kLeaveButtonY = 222.5f;
constexpr std::array kBackButtonRows{-156.75f, -222.5f};

struct PageButtonRow {
    std::string_view name;
    float x;
    float y;
};

enum PageButton { kPrevious, kNext, kScroll };

/// The page buttons side by side before the page's title above the list frame, clear of the members' column on the
/// right even where a member stands close behind the title; the scroll button on the frame's lower edge, at its
/// right end, where it stands clear of the members' numbers beside the frame.
constexpr std::array<PageButtonRow, 3> kPageButtons{{
    {MenuPageButtons::kPreviousName, -390.0f, 198.0f},
    {MenuPageButtons::kNextName, -322.0f, 198.0f},
    {MenuPageButtons::kScrollName, 80.0f, -108.0f},
}};

/// The items of the menu manager's command panel that the pages borrow.
constexpr std::array kPanelItems{3, 4, 5};
/// The key guide's hint for the page buttons, and the picture of an item with nothing on it.
constexpr int kPageHintCell = 6;
constexpr int kBlankPicture = 6;

}  // namespace

void MenuPageWidgetSlot::Load() {
    _widget = std::make_unique<UiButtonSprite>(kButtonName);
    SetVisible(false);
    ApplyOrigin();
    SetScale(kHalfSize);
}

void MenuPageWidgetSlot::Refresh() {
    if (_widget && _visible && !AreTouchControlsOff()) {
        _widget->Update();
    }
}

void MenuPageWidgetSlot::SetVisible(bool visible) {
    _visible = visible && !AreTouchControlsOff();
    if (_widget) {
        _widget->SetVisible(_visible);
    }
}

void MenuPageWidgetSlot::ApplyOrigin() {
    SetPosition(kSideButtonX, kLeaveButtonY);
}

void MenuPageHighlight::Create() {
    if (!AreTouchControlsOff()) {
        _widget = std::make_unique<UiButtonSprite>(kButtonName);
    }
    SetVisible(false);
    SetScale(kHalfSize);
}

void MenuPageHighlight::Update() {
    if (_widget && _visible) {
        _widget->Update();
    }
}

void MenuPageHighlight::SetVisible(bool visible) {
    _visible = visible;
    if (_widget) {
        _widget->SetVisible(visible);
    }
}

void MenuPageHighlight::MoveToRow(int row) {
    if (HasIndex(kBackButtonRows, row)) {
        SetPosition(kSideButtonX, kBackButtonRows.at(row));
    } else {
        SetPosition(0.0f, 0.0f);
    }
}

void MenuPageButton::SetPosition(float x, float y) {
    if (_widget) {
        _widget->SetPosition(x, y);
    }
}

void MenuPageButton::SetScale(float scale) {
    if (_widget) {
        _widget->SetUniformScale(scale);
    }
}

void MenuPageButton::SetTexture(const engine::TextureHandle& texture, bool resize) {
    if (_widget) {
        _widget->ApplyTexture(texture, resize);
    }
}

void MenuPageButtons::Load() {
    for (std::size_t index = 0; index < _buttons.size(); ++index) {
        const PageButtonRow& row = kPageButtons.at(index);
        auto button = std::make_unique<UiButtonSprite>(row.name);
        button->SetPosition(row.x, row.y);
        button->SetUniformScale(kHalfSize);
        button->SetVisible(false);
        _buttons.at(index) = std::move(button);
    }
}

void MenuPageButtons::Release() {
    for (std::unique_ptr<UiButtonSprite>& button : _buttons) {
        if (button) {
            button->RemoveTouchArea();
            button.reset();
        }
    }
}

void MenuPageButtons::RestoreTouchAreas() {
    if (InputManager::GetButtonRect(kPreviousName).width == 0) {
        Release();
        Load();
    }
}

void MenuPageButtons::Update() {
    for (const std::unique_ptr<UiButtonSprite>& button : _buttons) {
        if (button) {
            button->Update();
        }
    }
}

void MenuPageButtons::SetFirstTwoEnabled(bool enabled) {
    SetEnabled(kPrevious, enabled);
    SetEnabled(kNext, enabled);
    MenuManager::GetInstance().InvokeGuideCell(kPageHintCell, enabled);
}

void MenuPageButtons::SetThirdEnabled(bool enabled) {
    SetEnabled(kScroll, enabled);
}

void MenuPageButtons::SetAllEnabled(bool enabled) {
    SetFirstTwoEnabled(enabled);
    SetThirdEnabled(enabled);
}

void MenuPageButtons::SetEnabled(int index, bool enabled) {
    // While the key guide names the keys, the buttons stay away.
    if (const std::unique_ptr<UiButtonSprite>& button = _buttons.at(index)) {
        button->SetVisible(enabled && !AreTouchControlsOff());
    }
}

void MenuPagePanelSwitch::SetActive(bool active) {
    SetItemActive(kPanelItems.front(), active);
}

void MenuPagePanelSwitch::SetItemActive(int item, bool active) {
    _active = active;
    MenuManager::GetInstance().SetPanelState(item, active);
}

void MenuPagePanelSwitch::HideItems() {
    for (const int item : kPanelItems) {
        MenuManager::GetInstance().SetPanelState(item, false);
    }
}

void MenuPagePanelSwitch::ResetItems() {
    for (const int item : kPanelItems) {
        MenuManager::GetInstance().SetPanelItem(item, false, kBlankPicture);
    }
}

void MenuPagePanelSwitch::Update() {
    if (_active) {
        MenuManager::GetInstance().Update();
    }
}

}  // namespace ember
