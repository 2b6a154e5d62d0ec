#include "core/game_bootstrap.h"

#include "core/debug/developer_panel.h"
#include "core/util/data_error.h"
#include "core/util/debug_console_control.h"
#include "core/util/debug_navigator.h"
#include "core/util/debug_overlay.h"
#include "engine/app/application.h"
#include "engine/app/time.h"
#include "engine/platform/memory.h"
#include "engine/platform/thread_pool.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "menu/command/menu_command_rows.h"
#include "menu/menu_manager.h"
#include "render/display/display_object.h"
#include "render/images/palette_image.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "sound/audio_manager.h"
#include "storage/byte_stream.h"
#include "storage/delimited_text_table.h"
#include "storage/field_map_data.h"
#include "storage/file_util.h"
#include "storage/named_tables.h"
#include "storage/preload_list.h"
#include "storage/save/save_manager.h"
#include "text/panels/field_touch_buttons.h"
#include "text/sources/message_table.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

/// A save takes a few frames. One that takes longer is waiting for the player to read why it failed.
constexpr int kMaxFramesWaitingForSave = 120;

void StartServices() {
    engine::Camera::Main()->orthographicSize = kScreenCentreY;
    AudioManager::Initialize();
    AudioManager::PreloadSe(AudioManager::MakeSoundName(cues::Cursor));
    AudioManager::PreloadSe(AudioManager::MakeSoundName(cues::Decide));
    FileUtil::Initialize();
    FieldTouchButtons::DecodePicturesSoon();
    FileUtil::PreloadFromList();
    PaletteTable::Load();
    TileMap::LoadMapList();
    FieldMapData::Load();
    MessageTable::Load();
    TileMap::CheckFieldData();
    InputManager::Reset();
    MenuCommandRows::CheckNamedTables(NamedTableSet::CheckAll());
    WindowPool::CreateAll();
    DebugConsoleControl::Start();
}

std::unique_ptr<DebugLineList> ReadDebugList(std::string_view name) {
    constexpr std::string_view kHeading = "-- first fields --";
    const std::unique_ptr<ByteStream> stream = FileUtil::OpenStream(name);
    if (!stream) {
        throw engine::DataError("no list named " + std::string(name));
    }
    DelimitedTextTable table;
    table.Parse(*stream, ',');
    auto list = std::make_unique<DebugLineList>();
    list->AddLine(std::string(kHeading));
    for (const DelimitedTextTable::Row& row : table.rows) {
        if (!row.empty()) {
            list->AddLine(row.front());
        }
    }
    return list;
}

/// Also when the game's update throws, so that the frame's meshes do not pile up.
void EndFrame() {
    PaletteImage::FlushDeferredReleases();
    ScreenManager::FlushLayers();
    ScreenManager::EndFrame();
    // Scenes are left and loaded behind a fade, which frees much between blocks that stay: those pages go back to
    // the system while nothing on the screen moves, rather than counting as the game's until it happens to reuse them.
    if (ScreenManager::IsScreenCovered()) {
        engine::ReturnFreeMemory();
    }
}

}  // namespace

void InstallGame(bool developer) {
    engine::SceneObject::Create("Game")->AddComponent<GameBootstrap>();
    if (developer) {
        engine::SceneObject::Create("Developer panel")->AddComponent<DeveloperPanel>();
    }
}

GameBootstrap::GameBootstrap() = default;

GameBootstrap::~GameBootstrap() = default;

void GameBootstrap::LoadDebugList(std::string_view name) {
    _debugListA = ReadDebugList(name);
}

void GameBootstrap::LoadDefaultDebugList() {
    _debugListB = ReadDebugList(PreloadList::kName);
}

void GameBootstrap::Start() {
    DebugOverlay::StartingUp = false;
    try {
        StartServices();
        _gameMain = std::make_unique<GameMain>();
    } catch (const engine::FatalError&) {
        throw;
    } catch (const std::exception& error) {
        throw engine::FatalError(std::string("the game cannot start: ") + error.what());
    }
}

void GameBootstrap::Update() {
    if (!_gameMain) {
        return;
    }
    if (engine::Application::IsQuitting()) {
        ++_framesQuitting;
    }
    _fpsMonitor.Update(engine::Time::GetDeltaTime());
    DebugOverlay::ClearTexts();
    DebugOverlay::DebugColor = _debugColor;
    DebugOverlay::DebugSwitch = _debugSwitch;
    AudioManager::Update();
    InputManager::Update();
    try {
        WindowPool::DrawAll();
        _gameMain->Update();
    } catch (...) {
        EndFrame();
        throw;
    }
    DebugConsoleControl::CheckClick();
    EndFrame();
}

void GameBootstrap::OnApplicationPause(bool paused) {
    if (paused) {
        AudioManager::SuspendDriver();
    } else {
        AudioManager::ResumeDriver();
    }
}

bool GameBootstrap::OnCloseRequested() {
    MainFlags& flags = GameMain::Flags();
    if (!_gameMain || !flags.quitAllowed || flags.quitRequested || flags.quitDialogOpen) {
        return true;
    }
    flags.quitRequested = true;
    return false;
}

bool GameBootstrap::CanQuit() const {
    return !_gameMain || !SaveManager::IsBusy() || _framesQuitting >= kMaxFramesWaitingForSave;
}

void GameBootstrap::OnDestroy() {
    engine::ThreadPool::Shared().WaitUntilIdle();
    engine::ThreadPool::Shared().RunPosted();
    AudioManager::Release();
    // The game's objects end first: a battle that is still running closes its menus and windows through the services
    // below, and would make them anew once they were gone.
    _gameMain.reset();
    GameMain::ClearRegistry();
    WindowPool::DestroyAll();
    MenuManager::Destroy();
    SaveManager::Reset();
    InputManager::Shutdown();
    CharacterSprite::ReleaseAll();
    DisplayObject::ReleaseModelCache();
    ScreenManager::Shutdown();
    FileUtil::Shutdown();
    ActivityCode = kNoActivity;
}

}  // namespace ember
