/*
 * Lets the player choose between full screen and window and pick a resolution from a paged list.
 * The constructor builds the list once, and FillRows and Confirm both turn a page and a row into
 * an index into it, so their sums must agree. The two mode entries come first on each page and the
 * resolutions follow. Choices take effect at once in Confirm.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "core/option_data.h"
#include "core/resolution_util.h"
#include "engine/app/screen.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/screens/settings/settings_screens.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kCaptionIndex = 8;
constexpr std::string_view kModeCaption = "DisplayCaption";
constexpr int kModeCaptionMessage = 1418;
constexpr int kModeItems = 2;
constexpr int kPerPage = 12;

std::string RowName(int row) {
    return fmt::format("msg_system_none_Row{}", row);
}

}  // namespace

DisplaySettingsScreen::DisplaySettingsScreen(ScreenId id)
    : MenuScreen(id), _resolutions(ResolutionUtil::BuildResolutionList()) {
    _prefabName = kPrefab;
    // This order is the cursor order: 0 is full screen, 1 is window, and the resolution rows start
    // at 2.
    _touchNames = {"msg_system_116_Item", "msg_system_117_Item"};
    for (int row = 1; row <= kRowsPerPage; ++row) {
        _touchNames.push_back(RowName(row));
    }
    // One is taken off before dividing so that a list that fills its last page exactly does not
    // gain an empty one.
    _lastPage = _resolutions.empty() ? 0 : (static_cast<int>(_resolutions.size()) - 1) / kRowsPerPage;
}

void DisplaySettingsScreen::OnOpen() {
    _cursor = 0;
    _page = 0;
    if (const auto full = FindChild<UiLabel>(_touchNames[0])) {
        const engine::Rect& place = full->GetRect();
        auto caption = std::make_shared<UiLabel>(std::string(kModeCaption), "", place);
        caption->SetPosition(-148, -199);
        caption->SetMessage(MessageCategory::System, kModeCaptionMessage);
        GetRoot()->AddChild(caption);
    }
    Manager().SetPanelEntry(kCaption, kCaptionIndex, 2);
    SetItemByName(_touchNames[0], true, true);
    FillRows();
    SetCommandButtons(0, 0, 3, false);
    if (_lastPage == 0) {
        for (const std::string_view name : {kPrevPageButton, kNextPageButton}) {
            // The cast yields null for a missing widget as well as for one of another type, and
            // both are skipped.
            if (auto* button = dynamic_cast<UiRectWidget*>(FindChildWidget(name).get())) {
                button->SetVisible(false);
                button->SetTouchAreaEnabled(false);
            }
        }
    } else {
        GuidePanel().SetCell(2, 5);
    }
}

void DisplaySettingsScreen::FillRows() {
    for (int row = 1; row <= kRowsPerPage; ++row) {
        const int index = row + _page * kRowsPerPage - 1;
        const auto label = FindChild<UiLabel>(RowName(row));
        if (!label) {
            continue;
        }
        const bool exists = index < static_cast<int>(_resolutions.size());
        // Rows past the end of the list lose their touch area as well as their text, so that an
        // invisible row cannot be picked.
        label->SetVisible(exists);
        label->SetTouchAreaEnabled(exists);
        if (exists) {
            const engine::DisplayMode& mode = _resolutions[static_cast<std::size_t>(index)];
            label->SetText(fmt::format("{} x {}", mode.width, mode.height));
        }
    }
}

void DisplaySettingsScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        // The settings pages have no close command.
        .close = [] {},
        .other = [this](int code) { Move(code); },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Confirm();
                }
            },
    });
}

void DisplaySettingsScreen::Move(int code) {
    const int before = _page;
    // The two mode entries are counted once for each page: 14 resolutions with _lastPage at 1 make
    // 14 + 2 + 2 = 18 positions.
    const int count = static_cast<int>(_resolutions.size()) + _lastPage * kModeItems + kModeItems;
    if (!MovePagedGridCursor(_cursor, _page, code, kPerPage, count, 2, paged_cursor_flags::kWrapUpOnPage)) {
        return;
    }
    PlaySe17();
    SetItemByName(_touchNames[static_cast<std::size_t>(_cursor)], true, true);
    if (_page != before) {
        // A plain move that lands on a mode entry of another page keeps the old page, because
        // those entries are the same on each page and the rows shown should not change under them.
        if (code == CommandCode::kNextPage || code == CommandCode::kPreviousPage || _cursor > 1) {
            FillRows();
        } else {
            _page = before;
        }
    }
}

void DisplaySettingsScreen::Confirm() {
    PlaySe17();
    OptionData& options = GameMain::Options();
    if (_cursor < kModeItems) {
        const bool window = _cursor == 1;
        // Equal values mean the display is in the mode that was not chosen; otherwise no switch is
        // made.
        if (engine::Screen::IsFullscreen() == window) {
            ResolutionUtil::SetFullScreen(!window);
        }
        options.flagB = window ? 1 : 0;
        return;
    }
    // The inverse of FillRows: on page 0, cursor 2 is row 1 and gives index 0. The range test
    // stops a row beyond the list.
    const int index = _cursor + _page * kRowsPerPage - kModeItems;
    if (index >= 0 && index < static_cast<int>(_resolutions.size())) {
        const engine::DisplayMode& mode = _resolutions[static_cast<std::size_t>(index)];
        ResolutionUtil::SetResolution(mode.width, mode.height);
    }
}

}  // namespace ember
