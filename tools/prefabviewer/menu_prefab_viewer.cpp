/*
 * Runs as one scene component: start-up scans the prefab folder once and brings up the tables,
 * input and windows, and each update then ticks input and menus before drawing. The GUI pass
 * handles the clicks, and its flags and remembered names carry the choice from one pass to the
 * next. At most one prefab copy made from the list is kept, and its stored name is the handle for
 * removing it.
 */
#include "menu_prefab_viewer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/gui/gui.h"
#include "engine/platform/folders.h"
#include "engine/scene/camera.h"
#include "engine/scene/prefab.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/palette_table.h"
#include "render/virtual_screen.h"
#include "storage/field_map_data.h"
#include "storage/file_util.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_group.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

constexpr engine::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
constexpr float kButtonX = 800.0f;
constexpr float kButtonWidth = 150.0f;
constexpr float kButtonHeight = 40.0f;
constexpr engine::Rect kListWindow{0.0f, 0.0f, 250.0f, 540.0f};
constexpr float kEntryHeight = 30.0f;
constexpr float kEntryWidth = 200.0f;
constexpr float kEntryLeft = 10.0f;
constexpr float kListContentWidth = 220.0f;
constexpr int kMessageWindow = 0;
// The test message stands in the middle of the screen.
constexpr int kMessageX = 260;
constexpr int kMessageY = 230;
constexpr int kMessageWidth = 440;
constexpr int kBackdrop = 1;

// Returns full paths in sorted order, since a directory iterator promises none. A folder that
// can't be opened sets the error code instead of throwing, so the list comes back empty.
std::vector<std::string> ListPrefabs() {
    std::vector<std::string> files;
    std::error_code error;
    const std::filesystem::path folder = engine::folders::Content() / MenuPrefabViewer::kFolder;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // Kept apart from the loop's error code, so that one entry whose type can't be read
        // doesn't end the scan.
        std::error_code ignored;
        // The extension is the part from the last dot, matched case for case: "a.prefab" counts,
        // "a.prefab.bak" doesn't.
        if (!entry->is_directory(ignored) && entry->path().extension() == MenuPrefabViewer::kPattern) {
            files.push_back(entry->path().string());
        }
    }
    std::ranges::sort(files);
    return files;
}

}  // namespace

void MenuPrefabViewer::Start() {
    _prefabFiles = ListPrefabs();
    engine::Camera::Main()->orthographicSize = kScreenCentreY;
    FileUtil::Initialize();
    PaletteTable::Load();
    TileMap::LoadMapList();
    FieldMapData::Load();
    InputManager::Reset();
    MessageTable::Load();
    WindowPool::CreateAll();
    _helpLine.Init();
    _helpLine.SetVisible(true);
    _helpLine.SetText("The help line of a menu screen");
    _helpLine.SetText("The help line: a prefab from the list shows above it");
}

void MenuPrefabViewer::Update() {
    InputManager::Update();
    MenuManager::GetInstance().Update();
    WindowPool::DrawAll();
    _helpLine.Draw();
    ScreenManager::FlushLayers();
    ScreenManager::EndFrame();
}

// The help line goes before the window pool, the reverse of the order in which Start sets them up.
void MenuPrefabViewer::OnDestroy() {
    _helpLine.Destroy();
    WindowPool::DestroyAll();
    MenuManager::Destroy();
}

// The list is drawn before the buttons, so a click on "Prefabs" shows or hides it from the next
// pass on. A colour holds for the widgets after it until it is set again, so one white serves both
// message buttons.
void MenuPrefabViewer::OnGui() {
    DrawPrefabList();
    engine::Gui::SetColor(_showList ? kCyan : engine::kWhite);
    if (engine::Gui::Button({kButtonX, 10.0f, kButtonWidth, kButtonHeight}, "Prefabs")) {
        _showList = !_showList;
        return;
    }
    engine::Gui::SetColor(_pictureShown ? kCyan : engine::kWhite);
    if (engine::Gui::Button({kButtonX, 60.0f, kButtonWidth, kButtonHeight}, "Backdrop")) {
        MenuManager::GetInstance().OpenByNumber(kBackdrop);
        _pictureShown = true;
    }
    engine::Gui::SetColor(engine::kWhite);
    if (engine::Gui::Button({kButtonX, 120.0f, kButtonWidth, kButtonHeight}, "Message")) {
        WindowPool::ShowListPx(kMessageWindow, kMessageX, kMessageY, kMessageWidth, 1,
                               "A test message in the menus' own window");
    }
    if (engine::Gui::Button({kButtonX, 180.0f, kButtonWidth, kButtonHeight}, "Close message")) {
        WindowPool::HideWindow(kMessageWindow);
    }
}

void MenuPrefabViewer::DrawPrefabList() {
    if (!_showList) {
        return;
    }
    // The extra 20 leaves 10 above the first entry and 10 below the last: 3 entries give 110, with
    // the last ending at 100. From 18 entries (560) the content is taller than the 540 window.
    const engine::Vec2 content(kListContentWidth, kEntryHeight * static_cast<float>(_prefabFiles.size()) + 20.0f);
    _scroll = engine::Gui::BeginScrollView(kListWindow, _scroll, content);
    for (std::size_t i = 0; i < _prefabFiles.size(); ++i) {
        const std::string name = std::filesystem::path(_prefabFiles[i]).stem().string();
        engine::Gui::SetColor(engine::kWhite);
        const engine::Rect entry{kEntryLeft, kEntryHeight * static_cast<float>(i) + 10.0f, kEntryWidth, kEntryHeight};
        // Skips with continue, not return, so that EndScrollView is still reached for the view
        // begun above.
        if (!engine::Gui::Button(entry, name)) {
            continue;
        }
        MenuManager& menus = MenuManager::GetInstance();
        // The old copy goes before the new one is made; clicking the same entry twice would
        // otherwise leave two copies under one name.
        if (_prefabShown) {
            menus.RemoveObjectByName(_instanceName);
        }
        // The manager finds a copy by its name without the suffix that the engine gives copies.
        _instanceName = menus.InstantiatePrefab(name)->GetName();
        if (_instanceName.ends_with(engine::kInstanceSuffix)) {
            _instanceName.resize(_instanceName.size() - engine::kInstanceSuffix.size());
        }
        _prefabShown = true;
        _currentPrefab = name;
    }
    engine::Gui::SetColor(engine::kWhite);
    engine::Gui::EndScrollView();
}

}  // namespace ember
