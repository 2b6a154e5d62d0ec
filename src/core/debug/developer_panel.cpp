#include "core/debug/developer_panel.h"

#include <array>
#include <string_view>

#include "core/debug/file_chooser.h"
#include "core/debug/map_model_viewer.h"
#include "core/game_main.h"
#include "core/util/debug_overlay.h"
#include "engine/gui/gui.h"
#include "minigame/management_game.h"

namespace ember {
namespace {

// The picker stands in a column in the top right corner, clear of the pages on the left.
constexpr int kColumnX = 836;
constexpr int kColumnTop = 6;
constexpr int kButtonWidth = 118;
constexpr int kButtonHeight = 30;
constexpr int kRow = 34;
constexpr engine::Rect kFilesRect{230.0f, 30.0f, 560.0f, 480.0f};
constexpr engine::Rect kLogRect{8.0f, 514.0f, 820.0f, 24.0f};

struct PageEntry {
    std::string_view label;
    DeveloperPanel::View view;
    bool (*page)();
};

constexpr std::array kPages{
    PageEntry{"Variables", DeveloperPanel::View::Variables, DebugOverlay::VariablesPage},
    PageEntry{"Counters", DeveloperPanel::View::Counters, DebugOverlay::CountersPage},
    PageEntry{"Bag slots", DeveloperPanel::View::BagSlots, DebugOverlay::ItemSlotsPage},
    PageEntry{"Stock", DeveloperPanel::View::Stock, DebugOverlay::ItemCountsPage},
    PageEntry{"Purse", DeveloperPanel::View::Purse, DebugOverlay::MoneyPage},
    PageEntry{"Tuning", DeveloperPanel::View::Tuning, DebugOverlay::TuningPage},
    PageEntry{"Figures", DeveloperPanel::View::Figures, DebugOverlay::SpriteTuningPage},
    PageEntry{"Sounds", DeveloperPanel::View::Sounds, DebugOverlay::SoundTestPage},
    PageEntry{"Battles", DeveloperPanel::View::Battles, DebugOverlay::BattleStartPage},
};

bool PickerButton(int row, std::string_view label) {
    return DebugOverlay::Button(kColumnX, kColumnTop + row * kRow, kButtonWidth, kButtonHeight, label);
}

}  // namespace

DeveloperPanel::DeveloperPanel() = default;
DeveloperPanel::~DeveloperPanel() = default;

void DeveloperPanel::Update() {
    // A click on a page is not the player's.
    DebugOverlay::InputBlocked = engine::Gui::IsPointerOverPanel();
    if (DebugOverlay::PanelRequested) {
        DebugOverlay::PanelRequested = false;
        if (_view == View::Hidden) {
            _view = View::Picker;
        }
    }
    if (!_viewer) {
        return;
    }
    // The viewer hands the frame back as a battle does; from then on it is not stepped again.
    if (GameMain::State() != MainState::Idle) {
        _viewer.reset();
        return;
    }
    _viewer->Update();
}

void DeveloperPanel::OnGui() {
    DebugNavigator::Update();
    DebugOverlay::DrawTexts();
    if (!DebugOverlay::LogLines.empty()) {
        engine::Gui::Label(kLogRect, DebugOverlay::LogLines.back());
    }
    // A match has a page of its own on the left, beside the picker.
    if (GameMain::State() == MainState::ManagementGame) {
        ManagementGame::DrawDebugPanel();
    }
    if (_view == View::Hidden) {
        if (PickerButton(0, "Developer")) {
            _view = View::Picker;
        }
        return;
    }
    if (_view == View::Picker) {
        DrawPicker();
        return;
    }
    if (_view == View::Files) {
        _files->OnGui();
        // A cancel closes the window, once its pass is over.
        if (_filesCancelled) {
            _files.reset();
            _view = View::Picker;
        }
        return;
    }
    const MainState before = GameMain::State();
    for (const PageEntry& entry : kPages) {
        if (entry.view == _view && entry.page()) {
            // A page that handed the frame to a battle or a menu leaves it uncovered.
            _view = GameMain::State() == before ? View::Picker : View::Hidden;
        }
    }
}

void DeveloperPanel::DrawPicker() {
    int row = 0;
    if (PickerButton(row++, "Hide")) {
        _view = View::Hidden;
        return;
    }
    for (const PageEntry& entry : kPages) {
        if (PickerButton(row++, entry.label)) {
            _view = entry.view;
        }
    }
    if (PickerButton(row++, "Files")) {
        OpenFiles();
    }
    if (PickerButton(row++, "Models")) {
        OpenModelViewer();
    }
}

void DeveloperPanel::OpenFiles() {
    _view = View::Files;
    _filesCancelled = false;
    _files = std::make_unique<FileChooser>(
        "Files",
        [this](const std::optional<std::string>& path) {
            if (!path) {
                _filesCancelled = true;
                return;
            }
            DebugOverlay::AddLog("Chosen: " + *path);
        },
        "", 0, kFilesRect);
}

/// From the field only: the viewer takes the frame and gives it back to the field when it ends.
void DeveloperPanel::OpenModelViewer() {
    if (GameMain::State() != MainState::Field || _viewer) {
        DebugOverlay::AddLog("The model viewer opens from the field");
        return;
    }
    _view = View::Hidden;
    GameMain::SetState(MainState::Idle);
    _viewer = std::make_unique<MapModelViewer>();
}

}  // namespace ember
