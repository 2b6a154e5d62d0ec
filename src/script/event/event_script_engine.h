#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/color.h"

namespace ember {

class CharacterSprite;
struct DelimitedTextTable;
class FieldObjectScriptRunner;
class MessageWindow;
class PictureQuad;
class TextLineTables;

/// Runs the story scripts: conversations, choices, party and item changes, map changes and the rest. A script is a
/// run of rows of one table, which begins at the row that carries its label and goes down until a command ends it.
/// Once a frame the engine executes lines until one has to wait; the command families (one source file each, their
/// keywords in `EventSyntax`) do the work. One engine exists while the game runs. Main thread only.
class EventScriptEngine {
public:
    /// `Mode` decides whether the frame steps scripts at all. Map entry and every event start set Active.
    enum class Mode { Idle = 0, Held = 1, Active = 2 };

    /// What the player is asked for while an event runs.
    enum class InputState {
        None = 0,
        Typing = 2,        ///< A message line is being typed out.
        Confirming = 3,    ///< The text is out; one press goes on.
        Choosing = 4,      ///< A choice is open.
        FieldMessage = 5,  ///< A notice outside an event.
    };

    /// The states of a message window, kept in `MessageWindow::busyCode`.
    enum class WindowState { Idle = 0, Complete = 1, Revealing = 2, Confirming = 3, Choosing = 4 };

    static constexpr int kWindowCount = 3;
    static constexpr int kWindowLines = 24;
    static constexpr int kRunnerCount = 64;
    static constexpr int kArgumentCount = 6;
    static constexpr int kChoiceButtonCount = 14;
    static constexpr int kEndFrames = 5;
    static constexpr int kNoObject = -1;
    /// Object numbers below this are places in the list as they stand; this one is the leader.
    static constexpr int kLeaderNumber = 128;
    /// With this work value non-zero, message lines are typed out at once.
    static constexpr int kInstantTextRegister = 254;

    struct Sources {
        std::string scripts;
        std::string objectScripts;
        std::string graphicNames;
    };

    /// Loads the tables from the built-in resources; a missing one is a DataError.
    EventScriptEngine();
    /// Works over the given tables and text tables, for tools and tests.
    EventScriptEngine(const Sources& sources, std::unique_ptr<TextLineTables> tables);
    ~EventScriptEngine();
    EventScriptEngine(const EventScriptEngine&) = delete;
    EventScriptEngine& operator=(const EventScriptEngine&) = delete;

    /// The windows draw through the game's text layers, which must exist first.
    void CreateMessageWindows();
    /// Back to idle, as when the game restarts: variables, the call stack, windows and the party are cleared.
    void Reset();
    /// One frame: input, the script and the timed effects.
    void Update();

    // ---- Tables.

    /// The row of a script's label, whatever its case; -1 when there is none.
    int FindScript(std::string_view name) const;
    int RowCount() const { return _scriptRowCount; }
    /// One cell of a row: 0 label, 1 command, 2 and 3 the texts of the two languages.
    const std::string& Cell(int row, int column) const;
    const std::vector<std::string>& GraphicNames() const { return _graphicNames; }
    /// The pictures that a script's own rows load (`Picture 1 load road_lit`), in order, so that they can be decoded
    /// ahead. The scripts that it calls or jumps to are not looked into; an unknown script loads none.
    std::vector<std::string> FindPictureLoads(std::string_view script) const;

    // ---- Reloading, for tools; nothing in the game calls these. A file that cannot be read leaves the tables as
    // they were and gives false.

    bool ReloadScriptTable(const std::filesystem::path& path);
    bool ReloadObjectScriptTable(const std::filesystem::path& path);
    /// Adds a script file's rows after the table's. Earlier labels that it defines again become comments, so that
    /// its own are found; then the script on its third row starts.
    bool AppendScriptFile(const std::filesystem::path& path);
    /// The labels that begin with a prefix, whatever its case, go into `_foundLabels` in row order, at most
    /// `kFoundLabelCount` of them. Gives the number of all that match.
    int FindLabelsByPrefix(std::string_view prefix);
    TextLineTables& Tables() { return *_textTables; }
    MessageWindow& Window(int index);

    // ---- Events.

    /// Starts an event by script name; owner is a field object's number, or -1 for none. An unknown name ends the
    /// event at once, so the player gets control back.
    void StartEventByName(std::string_view name, int owner);
    /// The same with the leader as the owner, as the game's fixed events start.
    void StartEventByNameDefault(std::string_view name) { StartEventByName(name, 0); }
    void StartEvent(std::string_view name, int row);
    void EndEvent();
    /// Continue at a script row, without return.
    void JumpTo(std::string_view name, int row);
    /// Call a script; its `end` comes back to this line, or to the next with `skipLine`.
    void CallScript(std::string_view name, int row, bool skipLine);
    /// After a map change: starts the map's entry script, or calls it from the event that changed the map.
    void CheckMapEntryTriggers();
    /// What the game calls the place of a map, in a language by its column (0 Japanese, 1 English); a map that the
    /// table leaves out is "somewhere".
    std::string LocationNameOf(int map, int column) const;
    /// What a change to a map by name does besides: the leader's facing, a fade (through white), hiding the leader,
    /// and the music to play on arrival (-1 none).
    struct MapOptions {
        int direction = 0;
        bool fade = false;
        bool white = false;
        int music = -1;
        bool hidden = false;
    };
    /// Reads one option word of `GoToMap` by its first letter: u d l r face, f fades, w fades through white, h hides
    /// the leader and s shows it, `mus=N` plays music N; a word of no option is a facing number.
    static void ParseMapOption(std::string_view word, MapOptions& options);
    /// Changes to the map of that name at once (map 0 for an unknown name), with no fade of the field's own.
    void ChangeToNamedMap(std::string_view name, int x, int y, int direction);
    /// The same, and the field scrolls again.
    void GoToNamedMap(std::string_view name, int x, int y, int direction);
    /// A change with options; with a fade it holds the line over the fade out, the change and the fade in.
    void GoToNamedMapWithOptions(std::string_view name, int x, int y, const MapOptions& options);
    /// The script that runs when the party arrives on the map of that file: `enter_village` for village.json.
    static std::string EntryScriptName(std::string_view mapFile);
    bool IsEventRunning() const { return _eventRunning != 0; }

    // ---- The field objects' scripts (event_object_runners.cpp).

    /// Throws std::out_of_range beyond the 64 runners.
    FieldObjectScriptRunner& ObjectRunner(int object);
    void ResetObjectRunners();
    /// Binds the movement script of a field object to its runner; objects without one, or inactive, get none.
    void BindObjectScript(int object);
    /// Stops every runner and binds the scripts of the map's objects.
    void BindObjectScripts();
    /// The object's sight trigger fired: its script goes back to its mark.
    void RestartObjectScript(const CharacterSprite& object);
    void RunObjectRunners();
    /// `wait end` and `wait rest` without a target: every runner is finished, or finished or resting.
    bool AllRunnersFinished() const;
    bool AllRunnersResting() const;
    const std::string& CurrentScript() const { return _currentScript; }
    int CurrentRow() const { return _sectionStart + _lineOffset; }
    int CallDepth() const { return static_cast<int>(_returnScripts.size()); }

    // ---- Variables.

    /// The progress variable of that name; an unknown name changes nothing.
    void SetVariable(std::string_view name, int value);
    /// Whether the progress variable of that name holds the value; false for an unknown name.
    bool TestVariable(std::string_view name, int value) const;
    /// Hexadecimal digits, either case, with white space around them; eight digits give the bits of an int. Anything
    /// else is a DataError.
    static int ParseHexArgument(std::string_view text);
    /// The first of rows 0-249 of the character names whose first column is the name; 0 otherwise.
    int FindCharacterName(std::string_view name) const;
    /// The first layer of the current map with that name; -1 for none.
    static int FindLayerIndex(std::string_view name);

    // ---- What the player sees and does.

    /// The lines that the open message windows show, joined by spaces, for tests and the playtest tool.
    std::string VisibleText() const;
    InputState GetInputState() const { return _inputState; }
    static Mode ScriptMode;

    // The engine's state is shared by its command families, which are its own source files; the fields keep the
    // names under which the families know them.

    // ---- Tables.
    std::unique_ptr<TextLineTables> _textTables;
    std::vector<std::array<std::string, 4>> _scriptTable;
    int _scriptRowCount = 0;
    std::unordered_map<std::string, int> _labelIndex;
    std::vector<std::uint8_t> _breakpoints;
    std::vector<std::array<std::string, 6>> _objectScriptTable;
    int _objectScriptRowCount = 0;
    std::unordered_map<std::string, int> _objectScriptIndex;
    std::vector<std::unique_ptr<FieldObjectScriptRunner>> _objectRunners;
    std::vector<std::string> _graphicNames;
    int _graphicNameCount = 0;
    static constexpr std::size_t kFoundLabelCount = 300;
    /// What `FindLabelsByPrefix` found: each label with its row.
    std::vector<std::pair<std::string, int>> _foundLabels;

    // ---- Position and line.
    int _sectionStart = 0;
    int _lineOffset = 0;
    std::string _currentScript;
    std::string _commandCell;
    std::string _textCell;
    std::array<std::string, kArgumentCount> _arguments;
    std::uint8_t _lineDone = 0;      ///< 0 runs the same line again next frame.
    int _commandState = -1;          ///< Progress of a command that spans frames; -1 idle.
    std::uint8_t _linkJumps = 0;     ///< A conditional ran: the next link jumps instead of calling.
    std::uint8_t _afterMessage = 0;  ///< The last line showed a message, which `end` waits for.
    std::uint8_t _eventRunning = 0;
    std::uint8_t _stepEnabled = 0;
    std::uint8_t _stepOnce = 0;  ///< Keeps stepping until the next link or end.
    int _endCountdown = 0;

    // ---- The call stack, pushed and popped together.
    std::vector<std::string> _returnScripts;
    std::vector<int> _returnSectionStarts;
    std::vector<int> _returnLineOffsets;
    std::vector<int> _returnCommandStates;

    // ---- Event ownership.
    std::string _eventName;
    int _ownerObject = 0;         ///< The owner's number + 1; 0 none.
    int _heldObject = kNoObject;  ///< List index held still during the event.
    int _subjectObject = 0;       ///< The object that "speak as subject" commands name.
    int _selectedObject = -1;     ///< The list index that `SelectObject` chose; -1 none yet.
    /// A request that the next object script bound makes its first run in the same frame; kept until one does.
    std::uint8_t _runScriptNow = 0;
    std::uint8_t _returnPastLine = 0;

    // ---- Messages.
    InputState _inputState = InputState::None;
    std::array<std::unique_ptr<MessageWindow>, kWindowCount> _messageWindows;
    int _activeWindow = 0;
    int _messageObject = 0;                 ///< The speaker's list index; negative none.
    std::array<int, 2> _windowPlacement{};  ///< The tail mode (0 none, 1 above, 2 below, other automatic) and side.
    int _textWidth = 510;
    int _textRows = 4;
    int _windowX = 0;  ///< 0 at the speaker, 1 centre, 2 left, 3 right, else x; one layout uses it.
    int _windowY = 0;  ///< 0 at the speaker, 1 centre, 2 top, 3 bottom, else y.
    std::uint8_t _messagesEnabled = 1;
    std::uint8_t _windowRefresh = 0;
    std::uint8_t _windowRefreshSaved = 0;
    std::uint8_t _windowLayoutFlag = 1;  ///< Framed balloons; 0 plain boxes.
    std::uint8_t _layoutDirty = 0;
    std::uint8_t _ready = 0;
    int _captionTimer = 0;

    // ---- Input.
    int _inputDelay = 0;
    int _touchState = 0;
    int _previousTouchState = 0;
    int _inputCode = 0;
    /// Set while a command drives the destination map, which then leaves out its own buttons and cursor.
    std::uint8_t _overlaySequence = 0;
    /// Set while a command draws the caption of the destination map, which then draws no place name of its own.
    std::uint8_t _overlayCaption = 0;
    /// The marker of the travel picture: where it sets out and arrives, where it stands, in screen pixels, and the
    /// frames since it set out.
    std::array<float, 2> _travelStart{};
    std::array<float, 2> _travelEnd{};
    std::array<float, 2> _travelPosition{};
    int _travelFrame = 0;
    std::uint8_t _cancelDisabled = 0;
    std::uint8_t _choiceConfirmArmed = 0;
    std::int64_t _choiceConfirmFrame = 0;  ///< The game's frame count, which never starts again, at the last confirm.
    int _choiceResult = 0;
    int _menuResult = 0;      ///< What the management menu closed with: 1 go on, 2 jump to its follow-up script.
    std::string _battleName;  ///< The enemy that `StartNamedBattle` fights, by its name.
    /// Set by the first battle that a script starts; the ones after it open with both sides face to face.
    std::uint8_t _battlePreset = 0;
    std::unique_ptr<PictureQuad> _choiceCursor;   ///< The pointer beside the selected row.
    std::vector<std::array<int, 4>> _touchRects;  ///< The choice rows: x, y, width, height.
    std::array<std::string, kChoiceButtonCount> _choiceButtonNames;

    // ---- Timed effects.
    int _flashState = 0;                         ///< The steps of `WhiteFlash`, or of a figure's palette flash; 0 idle.
    std::vector<engine::Color32> _flashPalette;  ///< The palette that a figure's flash changes in place.
    int _zoomFrame = 0;                          ///< Frames of a figure's zoom so far.
    int _fadeInLength = 0;                       ///< The fade-in that follows a `FadeOutAndIn`.
    int _objectFadeLength = 0;                   ///< Frames of the running fade of the map's objects.
    int _effectState = 0;  ///< Progress of a screen effect or transition, apart from `_commandState`; 0 idle.
    /// The wave capture's swing and switch: kept for a drawing of the field that the game does not make.
    float _waveSwing = 50.0f;
    std::uint8_t _waveCapture = 0;
    std::uint8_t _shakeActive = 0;
    int _shakeCount = 0;
    int _shakeAxis = 0;
    int _shakeAmplitude = 0;
    int _shakePeriod = 1;
    std::int64_t _frameCounter = 0;
    std::int64_t _eventFrameCounter = 0;
    std::array<int, 10> _workCounters{};
    std::string _currentMusic;  ///< What a script last started, for `SaveMusic`.

    // ---- The title card: a title and lines over a field that zooms out, read from the rows between two labels.
    int _titleCardStep = 0;
    std::uint8_t _titleCardZoom = 0;
    std::uint8_t _titleCardVisible = 0;
    std::string _titleCardTitle;
    std::vector<std::string> _titleCardLines;
    int _titleCardStartRow = -1;
    int _titleCardEndRow = -1;

    // ---- The staff roll, in staff_roll.cpp: credit lines that scroll up and title cards that zoom in. The scroll,
    // spacing and card timings live in `CaptionSettings`, where the captions read them.
    struct StaffRollCaption {
        std::string text;
        float size = 0.0f;
    };
    static inline float _staffRollHeadingSize = 22.0f;  ///< Of lines whose text begins with '$'.
    static inline float _staffRollBodySize = 30.0f;
    /// The credits of the current language, read on first use and forgotten by `Reset`.
    static std::unique_ptr<DelimitedTextTable> _staffRollTable;
    /// Title cards gathered for the next wait: x, y and line number each.
    std::vector<std::array<int, 3>> _staffRollEntries;
    /// The text and size of credit line n; none when no row carries that number.
    static std::optional<StaffRollCaption> GetStaffRollLine(int n);

    // ---- Articles, for names put into English text.
    static constexpr int kArticleCount = 8;
    static constexpr int kNamedIds = 256;
    /// None, "a " and "an ", then five that a name may ask for instead.
    static constexpr std::array<std::string_view, kArticleCount> _articles{"",      "a ",         "an ",       "the ",
                                                                           "some ", "a pair of ", "a set of ", "two "};
    /// For each item name, the index of its article in `_articles`; set from the names when the engine is built.
    static inline std::array<std::uint8_t, kNamedIds> _articleIndices{};
    /// The article that goes before item name `id` (0-255); empty for a name that takes none.
    static std::string_view GetArticle(int id);

    // ---- Stepping, in event_script_stepping.cpp.
    bool Step();
    void ExecuteLine(const std::string& commandCell, const std::string& textCell);
    void ExecuteCommand(std::string_view keyword);
    void AdvanceLine() { ++_lineOffset; }
    bool CheckBreakpoint();
    /// A line that cannot be run: reported once, skipped, and the command's state cleared.
    void ReportMalformedLine(std::string_view why);

    // ---- Sections, in event_script_sections.cpp.
    bool EnterLinkedSection();
    bool JumpToLinkedSection();
    /// Back to the caller: false when the stack is empty.
    bool ReturnFromCall();
    void ClearCallStack();
    void ClearTextOverlays();

    // ---- Messages, in event_message_layout.cpp.
    bool ShowMessageText(int window, int speaker, std::string_view text);
    /// A message line in the active window, spoken by the current speaker: true once it is typed out.
    bool ShowMessage(std::string_view text) { return ShowMessageText(_activeWindow, _messageObject, text); }
    void LayoutMessageWindow(int window, int speaker, int textWidth, int rows);
    /// Puts the window on the 18-pixel grid, at x = 192 + 18 column and y = 18 row, empty and complete; no tail.
    void PlaceMessageWindowOnGrid(int window, int column, int row, int textWidth, int rows);
    void AppendWrappedText(int window, std::string_view text);
    /// While a balloon follows its speaker: lays a window that shows text out again at the speaker, keeping its size.
    void RefreshActiveWindow(int window, int speaker);
    void SetBalloonTail(int window, int tailX);
    bool ClampMessageWindow(int window);
    int ClampTailX(int window, int x);
    void SettleBelowSpeaker(int window, int speakerY);
    void SettleAboveSpeaker(int window, int speakerY);
    bool OverlapsOtherWindow(int window);
    WindowState GetWindowState(int window);
    void SetWindowState(int window, WindowState state);
    void NewLineInCurrentWindow();
    void ShowConfirmMarker(int window);
    /// A one-line notice of a number, centred in window 0, that the confirm key closes.
    void ShowCountNotice(int count);
    /// A one-line notice of the item named in row `row` of the item name table, shown like the count notice.
    void ShowNameNotice(int row);
    void RevealAllWindowText();
    /// For whoever tunes the line breaks: the width of a sample line and of each common character, written to
    /// `kGlyphWidthFile` in the player's folder. False when the file cannot be written.
    bool DumpGlyphWidths() const;
    static constexpr std::string_view kGlyphWidthFile = "glyph_widths.txt";
    void ResetMessageWindows();
    /// True unless the current window follows a speaker who is still on the move.
    bool IsFollowedSpeakerIdle() const;
    /// The system line at the top of the screen, for 300 frames.
    void ShowSystemText(std::string_view text);
    /// Window 1 after window 0, window 0 after any other.
    void ToggleCurrentWindow();
    /// Where the touch row of a choice's row begins; (0, 0) for a row that has none.
    std::pair<float, float> GetChoiceButtonPosition(int row) const;
    /// Waits for the player to confirm the last message: sets `_lineDone`.
    void WaitForMessageConfirm();
    void EnterChoice(int window);
    void AddChoiceButtons(int count, int x, int y, int width);
    /// The rows as touch areas of a window style's width: none below style 3, else 200 pixels.
    void AddChoiceTouchRows(int count, int x, int y, int style);
    /// The row that the window's choice has selected, counted from its first.
    int GetChoiceCursor(int window);
    void RemoveChoiceButtons();

    // ---- The frame and input, in event_script_update.cpp.
    /// Ends the event once its countdown, started by its end, runs out.
    void TickEndCountdown();
    /// The field's touch controls of this frame, and of the one before, so that a tap counts once.
    void ReadTouchState();
    /// Types the next characters of every window that shows text.
    void UpdateMessageWindows();
    void HandleEventKeys();
    /// One more step within the frame, confirming a message that waits.
    void StepNow();
    /// Steps on to the next link or end (shift and space).
    void StepNowFromDebug();
    /// Whether the player did anything this frame: a command code, or a change of the touch controls.
    bool IsAnyInput() const;
    void HandleChoiceTouch();
    void ConfirmInput();
    void CancelChoice();
    void PickSecondLastChoice();
    void SelectNextChoice();
    void SelectPreviousChoice();
    void MarkWindowDone(int window);
    void ConfirmMessage(int window);
    void UpdateShake();

    // ---- Field objects, through GameMain.
    /// The list index of an object number: 0-127 the map's objects, 128 the leader, 255 the held object.
    int ResolveObjectNumber(int number) const;
    /// The list index of a number that a script gives as it stands below the leader's number and resolved above.
    int ListIndexOfObjectNumber(int number) const;
    /// The object whose graphic has that name, the last in the list winning; 0 (the leader) when none.
    int FindObjectByGraphicName(std::string_view name) const;
    /// The figure that shows a character: with `last`, the last in the list or else the leader (0); otherwise the
    /// first active one, or -1.
    int FindObjectShowingCharacter(int character, bool last) const;
    /// Where a field object stands on the screen; 0 for a number past the list.
    int GetObjectScreenX(int object) const;
    int GetObjectScreenY(int object) const;
    /// The graphic of a figure's name, the last of equal names winning; 0 for an unknown name.
    int ResolveResourceName(std::string_view name) const;
    /// The graphic that shows a character; 41 shows as 16.
    int GraphicOfCharacter(int character) const;
    /// `up`, `down`, `left`, `right` in any case; empty is down, anything else a number.
    static int ParseDirection(std::string_view text);
    /// A figure of the event's own at a tile; a direction above 3 is a pose. Graphic 254 is always passable.
    void CreateFieldObject(int graphic, int direction, int tileX, int tileY, std::string_view name, bool passable);
    /// The figure of an object number vanishes or comes back; a number that names nobody falls on the leader.
    void SetObjectFrozen(int number, bool frozen);
    /// 1 while the figure at a list index has vanished; 0 for one in sight or a place past the list.
    static int GetObjectFrozen(int index);
    /// Whether the current map has a picture, or a model, of exactly that name.
    static bool HasMapPieceNamed(std::string_view name);
    static bool HasMapModelNamed(std::string_view name);
    /// Selectors 0-4 stand for the queues 2599, 2901, 2651, 8001 and 2585; any other value is a queue itself.
    static int SelectRenderQueue(int selector);
    /// The leader shows this character and the eight leader variables say which it is.
    void SetLeadCharacter(int character);
    /// The character has been met: its encounter variable and bit are set, and its record is marked joined.
    void RecordCharacterMet(int character);
    /// The characters in the party's slots, in slot order.
    static std::vector<int> GetPartyMemberNumbers();
    /// Whether a member has lost some of a gauge; `IsPartyRestored` is the opposite.
    static bool PartyNeedsRestoring();
    static bool IsPartyRestored() { return !PartyNeedsRestoring(); }
    /// Whether the encounter variable of the character is set; never for the guests.
    bool HasMetCharacter(int character) const;
    /// The variable that says whether a character is with the party: 10 while it is, 0 once it has left.
    static void SetMemberVariable(int character, int value);

    // ---- Operations outside the command tables, in event_direct_operations.cpp.
    /// A new figure with `graphic` takes the place of the field object at `index`, where it stood and as it faced.
    void ReplaceObjectSprite(int index, int graphic);
    /// The character's name in the current language; a placeholder for an id past the table.
    std::string GetCharacterName(int character) const;
    /// The character in work value 0 joins at the end of both party lists, if there is room.
    void AppendMemberFromRegister();
    /// The character in work value 0 leaves the count of the party; the slots keep its id.
    void RemoveLastMember();
    /// Whether every runner of the objects' scripts stands at one of its idle commands.
    bool AreObjectScriptsIdle();
    /// Passes over the next line when enough of the story's meetings are flagged; the first argument's first part,
    /// in hexadecimal, chooses how many (`RequiredFlagCount`).
    void IfFlagCountInRange();
    static int RequiredFlagCount(int index);
    static bool HasObjectAttributeClass4(int index);
    /// The last of the eight text conditions (1-8) whose variable holds 12; `kNoCondition` when none does.
    int GetConditionIndex() const;
    static constexpr int kNoCondition = 9;
    /// `IfHasItem` that looks in the bag only: passes over the next line unless a bag slot holds the item of the
    /// first argument (`$nn`).
    void IfBagHasItem();
    /// Puts the item whose id is in the register of the first argument (`$nn`) straight into the bag, at most 99 to
    /// a slot: the next line runs when it went in, the one after when the bag was full, the third when its slot was
    /// at 99. Unlike `GiveItemFromRegister`, a link after it is called, not jumped to.
    void GiveItemFromRegisterInPlace();
    /// The line is done, and the script goes on.
    void Proceed();
    /// A sound effect by its name without the file's ending; the script goes on.
    void PlaySoundNamed(std::string_view name);

    // ---- Reading the tables, in event_script_tables.cpp.
    /// The event scripts from their rows: cells cut at the first three bars, labels lower-cased and indexed.
    void ParseScriptTable(const std::vector<std::string_view>& rows);
    /// One clear flag for each row of the event scripts.
    void ResetBreakpoints();
    /// The field objects' scripts from their rows: six comma-separated cells, names indexed in their own case.
    void ParseObjectScriptTable(const std::vector<std::string_view>& rows);
    /// The list of graphic names: a header row, then the name in the second cell; row r names graphic r - 1.
    void LoadGraphicNames(std::string_view text);
    /// Refuses tables whose rows lead nowhere, naming the table and the row: a link, a `goto` or a range that names a
    /// script no row defines, a field object's `goto`, `mark` or event that names a missing row, or a script of
    /// `required` (those that the game starts by itself) that is missing. At run time such a row is passed over,
    /// which in shipped content would only be a damaged copy silently changing the story.
    void CheckRelations(std::span<const std::string_view> required) const;
    /// Refuses, naming the event name file, a name there that no script defines. A map's figure, cell or chest and a
    /// place of the destination map start their event by its number, and such a name would end the event at once,
    /// the conversation or the story's turn silently lost.
    void CheckEventNames() const;
    /// Refuses, naming the script table and the row, a `SetEntryFlag` of a help topic that the library lacks: the
    /// topic would never be found. The library must be read first.
    void CheckHelpTopics() const;
    /// Refuses, naming the staff roll of that language, a `BuildList card` or `lines` command whose credit line the
    /// roll lacks (`rolls` holds each language's table, none for one that is missing): the line would scroll by empty.
    void CheckStaffRolls(const std::array<std::optional<std::string>, 2>& rolls) const;
    /// Both languages' tables, as they ship.
    static std::array<std::optional<std::string>, 2> ReadStaffRolls();

private:
    void LoadTables(const Sources& sources);
    void CreateObjectRunners();
    /// "an " before a vowel, "a " before any other letter, nothing for a missing name.
    void FillArticleIndices();
    void SelectChoice(int selection);
    bool ChoosingWindow(MessageWindow*& window);
    /// Shows `text` alone in window 0 at the screen centre, waiting for the confirm key.
    void ShowNotice(std::string_view text, int textWidth);
};

}  // namespace ember
