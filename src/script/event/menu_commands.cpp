// The menu table: keywords that hand the game to a menu screen, and take the script on once the field is back.

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "data/shops/menu_catalog.h"
#include "menu/menu_manager.h"
#include "minigame/management_game.h"
#include "render/screen_manager.h"
#include "script/event/command_families.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"

namespace ember {
namespace {

namespace MenuCommand = EventSyntax::MenuCommand;

constexpr int kScreenFade = 20;

/// The two-choice prompts that the table opens, and the mini-game's start screen.
constexpr ScreenId kShopPrompt = static_cast<ScreenId>(53);
constexpr ScreenId kCatalogPrompt = static_cast<ScreenId>(58);
constexpr ScreenId kPrompt67 = static_cast<ScreenId>(67);
constexpr ScreenId kPrompt72 = static_cast<ScreenId>(72);
constexpr ScreenId kManagementStart = static_cast<ScreenId>(82);

/// A mode that the game does not have: said once, and the script goes on, so that the player keeps control.
void ReportUnavailable(EventScriptEngine& engine, const char* what) {
    engine.ReportMalformedLine(what);
}

void OpenScreen(EventScriptEngine& engine, ScreenId screen, const char* missing = "the game has no such screen") {
    MenuManager& menus = MenuManager::GetInstance();
    if (!menus.Factory().CanBuild(screen)) {
        ReportUnavailable(engine, missing);
        return;
    }
    menus.RequestScreen(screen, false);
    ScreenManager::FadeInFromBlack(kScreenFade);
    GameMain::SetState(MainState::Menu);
    engine.ResetMessageWindows();
    engine._commandState = 1;
    engine._lineDone = 0;
}

}  // namespace

void RunMenuCommand(EventScriptEngine& engine, int command) {
    if (engine._commandState == 1) {
        // The line opened its screen and comes back on the first field frame after it.
        if (GameMain::State() == MainState::Field) {
            engine._commandState = -1;
        } else {
            engine._lineDone = 0;
        }
        return;
    }
    if (engine._commandState != -1) {
        return;  // Another command's progress: this line does nothing.
    }
    const int list = command / MenuCommand::kListStride;
    switch (list) {
        case MenuCommand::kPrompt:
            OpenScreen(engine, kPrompt72);
            break;
        case MenuCommand::kShops:
            // The shop screens read which shop this is: `OpenShop1` is shop 1.
            MenuCatalog::SetSelected(command % MenuCommand::kListStride + 1);
            OpenScreen(engine, kShopPrompt);
            break;
        case MenuCommand::kCatalogs:
            MenuCatalog::SetSelected(command % MenuCommand::kListStride + 1);
            OpenScreen(engine, kCatalogPrompt);
            break;
        case MenuCommand::kPrompt67:
            OpenScreen(engine, kPrompt67);
            break;
        case MenuCommand::kListedBattles:
            // The battle's kind is the keyword's place in its list; side A's leader is the first general value.
            GameMain::StartListedBattle(0, command % MenuCommand::kListStride, GameMain::Progress()._systemValues[0]);
            engine.ResetMessageWindows();
            engine._commandState = 1;
            engine._lineDone = 0;
            break;
        case MenuCommand::kManagement:
            // `StartManagement3` opens the game on its set-up 3.
            ManagementGame::ScenarioIndex = command % MenuCommand::kListStride;
            OpenScreen(engine, kManagementStart, "the management game is not part of the game");
            break;
        default:
            break;
    }
}

}  // namespace ember
