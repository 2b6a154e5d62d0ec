// GameMain: start-up and the main state machine.

#include "core/game_main.h"

#include <utility>

#include "battle/control/game_preset.h"
#include "core/fixed_scripts.h"
#include "core/game_registry.h"
#include "core/intro_sequence.h"
#include "core/options_file.h"
#include "data/battle/game_state.h"
#include "data/shops/menu_catalog.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/platform/memory.h"
#include "field/destination/destination_map.h"
#include "field/field_manager.h"
#include "input/command_code.h"
#include "input/controller_mapping.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/screens/dialogs/quit_confirm_screen.h"
#include "menu/screens/title/title_screen.h"
#include "minigame/management_game_tables.h"
#include "minigame/match/game_match_surroundings.h"
#include "minigame/match/match_controller.h"
#include "minigame/tournament_bracket.h"
#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "script/event/event_script_engine.h"
#include "script/event/picture_slots.h"
#include "sound/audio_manager.h"
#include "storage/file_util.h"
#include "storage/save/save_manager.h"
#include "text/panels/text_overlay.h"
#include "text/sources/help_text_table.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

constexpr int kTitleFadeDelay = 5;
constexpr int kTitleFadeLength = 20;

// Puts a new controller in the registry in place of the old one, which goes once its last shared
// owner lets go. The new one is stored first, so that Preset() finds it for the reset.
void CreatePreset() {
    GameRegistry::Get().preset = std::make_shared<GamePreset>();
    GameMain::Preset().ResetState();
}

/// The title reads the save slots, so it waits until the save manager is idle.
void OpenTitle() {
    if (SaveManager::IsBusy()) {
        // UpdateState calls this function again on each frame of WaitForSave, until the save
        // manager is idle.
        GameMain::SetState(MainState::WaitForSave);
        return;
    }
    GameMain::SetState(MainState::Title);
    MenuManager::GetInstance().RequestScreen(ScreenId::Title, false);
}

/// A reset closes the menus into the field, whose state then carries it out.
void UpdateMenus() {
    if (GameMain::Flags().resetRequested) {
        MenuManager::GetInstance().Call5(true);
    }
    MenuManager::GetInstance().Update();
}

/// The title shows a few frames before its menu takes keys: a confirm pressed then is kept for the menu.
struct EarlyTitleConfirm {
    // Set at the first idle screen that the menu manager reports. From then on no confirm is kept,
    // until UpdateState clears the record outside the title.
    bool menuTookKeys = false;
    bool pressed = false;
};

EarlyTitleConfirm& EarlyConfirm() {
    static EarlyTitleConfirm early;
    return early;
}

// Latches a confirm while there is no idle screen, then hands it over once. With a confirm on
// frame 3 and the first idle screen on frame 6, frames 3 to 5 hold `pressed` and frame 6 passes it
// on and clears it.
void KeepEarlyTitleConfirm() {
    EarlyTitleConfirm& early = EarlyConfirm();
    if (early.menuTookKeys) {
        return;
    }
    MenuScreen* idle = MenuManager::GetInstance().GetIdleScreen();
    if (idle == nullptr) {
        early.pressed = early.pressed || InputManager::GetInputCode() == CommandCode::kConfirm;
        return;
    }
    early.menuTookKeys = true;
    // An idle screen of another type gets nothing, and the press is not offered again, because
    // menuTookKeys is already set.
    if (auto* title = dynamic_cast<TitleScreen*>(idle); title != nullptr && std::exchange(early.pressed, false)) {
        title->TakeEarlyConfirm();
    }
}

void UpdateTitle() {
    GameMain::Flags().quitAllowed = true;
    ScreenManager::SideBordersEnabled = true;
    if (ScreenManager::IsFadeDone()) {
        ScreenManager::WideFade = false;
    }
    // Comes before the menus' update, so that the title has the kept confirm when it is updated in
    // this same frame.
    KeepEarlyTitleConfirm();
    UpdateMenus();
}

void UpdateBattleTransition() {
    GameMain::Field().Update();
    // The field goes on updating until both the fade and the transition have ended; either one
    // alone would start the battle under an unfinished effect.
    if (ScreenManager::IsFadeDone() && ScreenManager::IsTransitionDone()) {
        GameMain::StartRulesBattle();
    }
}

/// Any key ends a demonstration battle, but for the one that takes screenshots.
bool IsDemonstrationCutShort() {
    const bool anyInput = GamePreset::IsAnyInputDown();
    return GameState::PresetActive && !GameState::EventBattleStarted && anyInput &&
           !engine::Input::IsKeyHeld(engine::Key::F12);
}

}  // namespace

// Fills the registry step by step, and the order matters: the event engine must exist before its
// checks and its message windows, and the surroundings before the match controller that takes them
// by reference. Loading of the options is only begun here; the constructor does not wait for it.
GameMain::GameMain() {
    GameRegistry& registry = GameRegistry::Get();
    CheckLanguage();
    ControllerMapping::Apply();
    registry.events = std::make_shared<EventScriptEngine>();
    registry.events->CheckRelations(FixedScripts::kAlwaysStarted);
    registry.events->CheckEventNames();
    registry.events->CheckStaffRolls(EventScriptEngine::ReadStaffRolls());
    DestinationMap::CheckEntries();
    registry.field = std::make_shared<FieldManager>();
    registry.overlay = std::make_shared<DestinationMap>();
    ManagementGameTables::Load();
    registry.matchSurroundings = std::make_shared<GameMatchSurroundings>();
    registry.match = std::make_shared<MatchController>(*registry.matchSurroundings);
    MenuManager::GetInstance();
    for (std::shared_ptr<TextOverlay>& layer : registry.textLayers) {
        layer = std::make_shared<TextOverlay>();
    }
    Events().CreateMessageWindows();
    CreatePreset();
    HelpTextTable::Initialize();
    registry.events->CheckHelpTopics();
    TextStyleTables::SetupParameterSets();
    MenuCatalog::CreateInstance();
    NewGame();
    InstallStorageNotices();
    SaveManager::RequestScan();
    OptionsFile::BeginLoad();
}

GameMain::~GameMain() {
    // Members would otherwise be destroyed after this body, and so after the services in the
    // registry are gone.
    _intro.reset();
    _quitScreen.reset();
    ClearRegistry();
}

// Runs the frame in a fixed order: saves, quit dialog, the current state, then the text layers and
// panel on top. An open quit dialog does not stop the state's update here.
void GameMain::Update() {
    SaveManager::Update();
    UpdateQuitDialog();
    // Done before the state runs, so the mode that answers the reset finds the field and the
    // overlay released already.
    if (Flags().resetRequested) {
        Field().ReleaseField();
        Overlay().Release();
        // The field keeps no scene mode to clear here: nothing in the field would read one.
    }
    UpdateState();
    for (int layer = 0; layer < kTextLayerCount; ++layer) {
        TextLayer(layer).Draw();
    }
    Field().DrawControlPanel();
    ScreenManager::Update();
    // The state is read afresh, so the frame's time counts for the state in which the frame ended,
    // not the one in which it began.
    CountPlayTime(State());
}

// Opens the dialog on one frame and polls it on later ones until it has a result. A request made
// while quitting is not allowed stays set and is served once quitAllowed is true. Sound is
// suspended on opening and resumed on closing, so the two calls must stay paired.
void GameMain::UpdateQuitDialog() {
    MainFlags& flags = Flags();
    if (flags.quitDialogOpen) {
        if (_quitScreen) {
            _quitScreen->Update();
            if (!_quitScreen->GetResult()) {
                return;
            }
        }
        AudioManager::ResumeAll();
        if (_quitScreen) {
            _quitScreen->Close();
        }
        _quitScreen.reset();
        flags.quitDialogOpen = false;
    } else if (flags.quitRequested && flags.quitAllowed) {
        AudioManager::SuspendAll();
        _quitScreen = std::make_shared<QuitConfirmScreen>(QuitConfirmScreen::kQuit);
        _quitScreen->Open();
        flags.quitDialogOpen = true;
        flags.quitRequested = false;
    }
}

void GameMain::UpdateState() {
    // Clears the kept confirm in every other state, so each visit to the title starts without a
    // press left from the last one.
    if (State() != MainState::Title) {
        EarlyConfirm() = {};
    }
    switch (State()) {
        case MainState::Reset:
            UpdateReset();
            break;
        case MainState::StartFullIntro:
        case MainState::StartLogos:
        case MainState::Intro:
            UpdateIntro();
            break;
        case MainState::Title:
            UpdateTitle();
            break;
        case MainState::Field:
            UpdateField();
            break;
        case MainState::Menu:
            UpdateMenus();
            break;
        case MainState::Battle:
            UpdateBattle();
            break;
        case MainState::Idle:
            break;
        case MainState::BattleTransition:
            UpdateBattleTransition();
            break;
        case MainState::RulesBattle:
            GameMain::UpdateRulesBattle();
            break;
        case MainState::ManagementGame:
            // The match is only asked to end and still gets its update; this case does not change
            // the main state itself.
            if (Flags().resetRequested) {
                Match().RequestEnd();
            }
            Match().Update();
            break;
        case MainState::WaitForSave:
            OpenTitle();
            break;
        case MainState::LoadOptions:
            OptionsFile::BeginLoad();
            SetState(MainState::WaitForOptions);
            break;
        case MainState::WaitForOptions:
            if (!OptionsFile::IsBusy()) {
                SetState(MainState::StartFullIntro);
            }
            break;
    }
}

void GameMain::UpdateReset() {
    AudioManager::StopBgm();
    AudioManager::StopAllSe();
    Events().Reset();
    TournamentBracket::Abandon();
    // An intro left over here would be continued by UpdateIntro instead of being built anew, and
    // would make UpdateField take the field for a battle of the opening.
    _intro.reset();
    // The scene left behind freed blocks between those that stay, which the logos and the title would not fill.
    engine::ReturnFreeMemory();
    // A battle cut short by the reset gave back the menus' parchment only to this point.
    FileUtil::KeepTexturesAgain();
    // The flag is used up by this reset. Unless it is set again, the next one leads to the intro.
    if (!std::exchange(Flags().titleOnReset, false)) {
        ScreenManager::SideBordersEnabled = false;
        ScreenManager::WideFade = true;
        SetState(MainState::StartFullIntro);
        return;
    }
    // With a save still running, OpenTitle only switches to WaitForSave, so no fade is begun for a
    // title that is not there yet.
    if (!SaveManager::IsBusy()) {
        ScreenManager::FadeDelay = kTitleFadeDelay;
        ScreenManager::FadeInFromBlack(kTitleFadeLength);
    }
    OpenTitle();
}

void GameMain::UpdateIntro() {
    if (!_intro) {
        // The state of entry picks the parts: StartFullIntro gives logos and opening, StartLogos
        // the logos alone, and Intro the opening alone. It is read only when the sequence is
        // built, so the change to Intro below must come after this.
        const bool logos = State() != MainState::Intro;
        const bool opening = State() != MainState::StartLogos;
        _intro = std::make_unique<IntroSequence>(logos, opening);
    }
    SetState(MainState::Intro);
    Flags().quitAllowed = false;
    if (_intro->Step()) {
        _intro.reset();
        OpenTitle();
    }
}

void GameMain::UpdateField() {
    if (Flags().resetRequested) {
        ResetToTitle();
    } else if (_intro) {
        // A battle of the opening has handed the frame back.
        SetState(MainState::StartLogos);
        // If the sequence is not finished, the next frame enters UpdateIntro, which carries on
        // with this same object because _intro is still set.
        if (_intro->Step()) {
            _intro.reset();
            SetState(MainState::Title);
        }
    } else {
        UpdateFieldScene();
    }
}

void GameMain::UpdateFieldScene() {
    // The scripts run first, so the field's update already works with what they changed in this
    // frame.
    Events().Update();
    Field().Update();
    PictureSlots::Update();
}

void GameMain::UpdateBattle() {
    // Abandons the battle: the controller is disposed of before it is replaced, and the trigger is
    // forgotten. The early return keeps the fresh controller from being updated in a frame that
    // already belongs to the title.
    if (Flags().resetRequested || IsDemonstrationCutShort()) {
        Preset().Dispose();
        CreatePreset();
        GameRegistry::Get().battleTrigger = nullptr;
        ResetToTitle();
        return;
    }
    Preset().Update();
    // A fresh controller for the next battle, once this one has handed back to the field.
    if (Preset().IsFinished()) {
        CreatePreset();
    }
}

// Carries the reset out within the current frame, whereas ReturnToTitle leaves it to the next
// UpdateState. The flag must be set before UpdateReset, which reads and clears it.
void GameMain::ResetToTitle() {
    Flags().titleOnReset = true;
    RestartNow();
    UpdateReset();
}

// With `title` false the Reset state goes on to the full intro.
void GameMain::ReturnToTitle(bool title) {
    Flags().titleOnReset = title;
    ClearTextOverlays();
    PictureSlots::ClearAll();
    ScreenManager::ResetFadeAndEffect();
    SetState(MainState::Reset);
}

void GameMain::ClearTextOverlays() {
    for (const std::shared_ptr<TextOverlay>& layer : GameRegistry::Get().textLayers) {
        // The registry's layers are null until the constructor has made them.
        if (layer) {
            layer->Clear();
        }
    }
}

}  // namespace ember
