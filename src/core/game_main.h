#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/main_state.h"

namespace engine {
class Coroutine;
}

namespace ember {

class BattleState;
class CharacterArray;
class CharacterRecord;
class CharacterSprite;
class DestinationMap;
class EventScriptEngine;
class FieldManager;
class GamePreset;
class IntroSequence;
class MatchController;
class MatchSurroundings;
class OptionData;
class ProgressRecord;
class QuitConfirmScreen;
class TextOverlay;
class TileMap;
struct MapRecord;

/// The language of the game's texts; the value is the column of every two-language table.
struct LanguageSetting {
    static constexpr int kJapanese = 0;
    static constexpr int kEnglish = 1;

    int language = kJapanese;
};

/// The switches through which the modes and the main loop talk to one another.
struct MainFlags {
    bool eventRunning = false;           ///< An event script has the field.
    bool resetRequested = false;         ///< Leave the current mode for the title.
    bool titleOnReset = false;           ///< MainState::Reset leads to the title instead of the intro.
    bool quitDialogOpen = false;         ///< The quit confirmation is showing.
    bool quitRequested = false;          ///< Open the quit confirmation as soon as it is allowed.
    bool settingsUnwrittenTold = false;  ///< The player has heard that the options file could not be written.
    bool settingsResetTold = false;      ///< The player has heard that the options file's settings were refused.
    bool quitAllowed = true;             ///< Off during the intro and parts of a battle.
    bool skipAfterBattleScript = false;  ///< An event started this battle and resumes by itself.
    bool mapSpecialDone = true;          ///< The gimmick started by RunMapSpecial has finished.
    bool playTimePaused = false;
    bool battlePaused = false;     ///< The army battle that runs is paused.
    int afterBattleCountdown = 0;  ///< Field updates left of the grace that follows an escape.
    bool overlayMenuOpen = false;  ///< The menu stands over the trading game's match board.
};

/// The hub of the game: the registry of its long-lived services, the main state machine, the game variables, and the
/// transitions between field, events and battles. One object exists while the game runs. Main thread only.
class GameMain {
public:
    static constexpr int kTextLayerCount = 3;

    /// Builds every service, in a fixed order.
    GameMain();
    /// Drops the services and returns the registry to its first state.
    ~GameMain();
    GameMain(const GameMain&) = delete;
    GameMain& operator=(const GameMain&) = delete;

    /// One frame of the game.
    void Update();

    // ---- Records. They are made on first use, so they serve without a running game. A new game or a load replaces
    // the progress and the characters: keep no reference into them across frames.

    static ProgressRecord& Progress();
    static CharacterArray& Characters();
    /// Throws std::out_of_range for a slot outside the array.
    static CharacterRecord& Character(int slot);
    static OptionData& Options();

    /// Replaces the progress and the characters with fresh ones, and prepares the running state for a new game.
    static void NewGame();
    /// Puts loaded records in place of the current ones.
    static void ReplaceRecords(ProgressRecord progress, CharacterArray characters);
    /// Throws `DataError`, naming the first rule broken, unless loaded records keep every rule that play keeps:
    /// packed bag rows with counts in their limits and no item twice, real and distinct party members, a known map.
    static void CheckRestoredRecords(const ProgressRecord& progress, const CharacterArray& characters);
    /// Forgets every record, service and flag.
    static void ClearRegistry();

    /// LanguageSetting::kJapanese or LanguageSetting::kEnglish.
    static int Language();
    /// Takes the language from the system, unless it has been set already.
    static void CheckLanguage();
    /// Sets the language and the text size that goes with it.
    static void SetLanguage(int language);

    // ---- Services. They exist while a GameMain does; asking for one at any other time is a std::logic_error.

    static FieldManager& Field();
    static EventScriptEngine& Events();
    /// The full-screen overlay.
    static DestinationMap& Overlay();
    /// The controller of party battles, replaced when a battle is abandoned. Like the records, it is made on first use.
    static GamePreset& Preset();
    /// The management mini-game's match, which runs while the main state is `MainState::ManagementGame`.
    static MatchController& Match();
    /// One of the text layers that are drawn over every mode.
    static TextOverlay& TextLayer(int index);

    // ---- The main state.

    static MainState State();
    static void SetState(MainState state);
    static MainFlags& Flags();
    static bool IsQuitDialogOpen() { return Flags().quitDialogOpen; }
    /// The save store's notice (too little room, a record that cannot be read) while it is up.
    static const QuitConfirmScreen* GetStorageNotice();
    /// Shows one of the dialog's notices (`QuitConfirmScreen`'s kinds) over any mode; ends once it is dismissed.
    /// A notice of the saves names its slot, when it has one (-1 for none).
    static engine::Coroutine ShowNotice(int kind, int slot = -1);
    static bool IsEventRunning() { return Flags().eventRunning; }
    static void SetPlayTimePaused(bool paused) { Flags().playTimePaused = paused; }
    static void SetBattlePaused(bool paused) { Flags().battlePaused = paused; }
    static void SetOverlayMenuFlag(bool open) { Flags().overlayMenuOpen = open; }
    /// Adds this frame's time to the play time, in the states that count as play.
    static void CountPlayTime(MainState state);

    /// Clears the screen's layers and fades and resets: to the title, or else to the intro.
    static void ReturnToTitle(bool title);
    /// Asks the current mode to close and return to the title.
    static void RequestReset();
    static void RestartNow();
    static void ClearTextOverlays();

    // ---- Progress. An index outside its array throws std::out_of_range.

    static int GetProgressValue(int index);
    static void SetProgressValue(int index, int value);
    static int GetProgressCounter(int index);
    static void SetProgressCounter(int index, int value);
    static int GetScore();
    /// Returns the new score, which stays between 0 and the largest int.
    static int AddScore(int amount);
    static int GetMoney();
    static void AddMoney(int amount);
    /// Opens the destinations that a game in full swing knows.
    static void FillProgressDefaults();

    /// The game variables by the ids of core/variable_id.h. With `wide` 1, a script register and the next one hold a
    /// 16-bit value together.
    static int GetVariable(int id, int wide = 0);
    static void SetVariable(int id, int value, int wide = 0);
    /// Where a general variable lies among the general values. All unknown ids share the last place.
    static int IndexOfVariableId(int id);

    // ---- The field.

    /// One frame of the event scripts, the field and their pictures.
    static void UpdateFieldScene();

    static TileMap& GetTileMap();
    static const MapRecord& GetMapInfo();
    static std::string GetMapName();
    static CharacterSprite* GetPlayer();
    /// Null when there is no such object; its x and y then read 0.
    static CharacterSprite* GetFieldObject(int index);
    static int GetFieldObjectX(int index);
    static int GetFieldObjectY(int index);
    static int GetSpriteScreenX(const CharacterSprite& sprite);
    static int GetSpriteScreenY(const CharacterSprite& sprite);

    /// Moves the map objects of that name by an offset.
    static void FindTileMapObject(std::string_view name, int dx, int dy);
    static void PlaceTileMapObject(std::string_view name, int x, int y);
    /// Shows or hides the map objects of that name.
    static void SetTileMapObject(std::string_view name, int value);
    static void SetTileMapObjectAlpha(std::string_view name, float alpha);
    static void SetFloorSwitch(int index, int on);
    /// Works the switch on a tile. Mode 0 is off, -1 toggles, -2 toggles unless locked, and any other is on.
    static void SwitchMapObjectAt(int x, int y, int mode);

    /// Starts a map gimmick by number. MainFlags::mapSpecialDone says when a script may go on.
    static void RunMapSpecial(int number, int argument, int second = 0, int third = 0, std::string_view name = {});

    /// Writes the places of the party and the field objects into the progress record, before a save.
    static void CaptureFieldState();
    /// Has the field take them back, after a load.
    static void RestoreFieldState();

    // ---- Events.

    static void StartEvent(int number, int argument);
    /// Unlike StartEvent, this leaves IsEventRunning as it is.
    static void StartEventByName(std::string_view name, int argument);
    static void EnterEventMode();
    static void LeaveEventMode();
    /// Runs the opening script of the hero who leads a new game's party.
    static void StartOpeningScenario();
    /// Hands the frame to the menu that the field opens.
    static void OpenFieldMenu();

    // ---- Battles.

    /// The party touched `trigger`. A non-zero event code makes it an event battle.
    static void StartFieldBattle(int origin, CharacterSprite& trigger, int eventCode);
    static void StartEventBattle(int eventCode);
    /// A battle against the enemy of that id, over the encounter that a script has set up; -1 as after a contact.
    static void StartBattleByIndex(int index);
    static void StartScriptedBattle(int origin);
    static void EnterBattleFlow(int origin);
    /// Acts on the finished party battle's outcome: music, trigger, automatic save and the after-battle script.
    static void EndBattleFlow();

    /// Closes the screen for an army battle of that kind.
    /// Asks for an army battle: `kind` chooses it and `parameter` is side A's leader (-1: the battle's own).
    static void BeginRulesBattle(int mode, int kind, int parameter);
    /// The battle of a listed-battle line of an event script.
    static void StartListedBattle(int mode, int kind, int parameter);
    static void StartRulesBattle();
    /// One frame of the army battle; a reset or the battle's end hands the field back.
    static void UpdateRulesBattle();
    static void EndRulesBattle();
    /// Releases what an army battle made and drops it, leaving the main state as it is.
    static void ReleaseRulesBattle();
    /// The army battle that runs, or null.
    static BattleState* RulesBattle();

    // ---- The overlay. Each change fades the screen out first.

    static bool ShowOverlay(int mode);
    /// As ShowOverlay, and the mode is also what the overlay returns to.
    static bool ShowOverlayMode(int mode);
    /// Opens the overlay's world view.
    static void ShowOverlayAlt();
    static void HideOverlay();
    static void CloseOverlay();
    static bool IsOverlayClosed();

private:
    /// The save store tells the player of a refused save and of a record that cannot be read through the dialog.
    static void InstallStorageNotices();
    void UpdateQuitDialog();
    void UpdateState();
    void UpdateReset();
    void UpdateIntro();
    void UpdateField();
    void UpdateBattle();
    void ResetToTitle();

    std::unique_ptr<IntroSequence> _intro;
    std::shared_ptr<QuitConfirmScreen> _quitScreen;
};

}  // namespace ember
