// EventScriptEngine: its tables, construction, reset and the variables by name.

#include "script/event/event_script_engine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/data_error.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "script/event/event_keywords.h"
#include "script/event/picture_slots.h"
#include "storage/delimited_text_table.h"
#include "storage/text_line_tables.h"
#include "storage/text_resource.h"
#include "text/widgets/picture_quad.h"
#include "text/windows/captions.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

// The scan in `FindCharacterName` indexes the name table by row up to this bound, so the table
// must have at least 250 rows.
constexpr int kCharacterNameRows = 250;

std::unique_ptr<TextLineTables> LoadTextTables() {
    return std::make_unique<TextLineTables>();
}

// The braces fill `Sources` by position: scripts, object scripts, graphic names. All three are
// strings, so a changed order would still compile and feed the wrong text to a parser.
EventScriptEngine::Sources ReadSources() {
    return {ReadTextResource(EventSyntax::kScriptResource), ReadTextResource(EventSyntax::kObjectScriptResource),
            ReadTextResource(EventSyntax::kGraphicNameResource)};
}

}  // namespace

EventScriptEngine::Mode EventScriptEngine::ScriptMode = EventScriptEngine::Mode::Idle;

EventScriptEngine::EventScriptEngine() : EventScriptEngine(ReadSources(), LoadTextTables()) {}

// `_textTables` is in place before the body runs, which `FillArticleIndices` relies on for the
// item names. `ScriptMode`, the staff roll table, the caption lookup and the article indices are
// not per engine, so building another engine overwrites them for all.
EventScriptEngine::EventScriptEngine(const Sources& sources, std::unique_ptr<TextLineTables> tables)
    : _textTables(std::move(tables)) {
    // With 14 buttons the names run from `event_choice_0` to `event_choice_13`.
    for (std::size_t i = 0; i < _choiceButtonNames.size(); ++i) {
        _choiceButtonNames[i] = "event_choice_" + std::to_string(i);
    }
    LoadTables(sources);
    FillArticleIndices();
    CreateObjectRunners();
    PictureSlots::Initialize();
    ScriptMode = Mode::Idle;
    _staffRollTable.reset();
    // The lookup captures nothing and calls a static member, so it holds no pointer to this engine
    // and does not depend on its lifetime.
    CaptionSettings::Get().findCaption = [](int number) -> std::optional<Caption> {
        if (auto line = GetStaffRollLine(number)) {
            return Caption{std::move(line->text), line->size};
        }
        return std::nullopt;
    };
}

EventScriptEngine::~EventScriptEngine() {
    RemoveChoiceButtons();
}

// Goes by the first character of column 1 in any case: "Apple" gives 2 ("an "), "Sword" gives 1
// ("a "), an empty name gives 0 (""). The table must have a row for each of the 256 ids.
void EventScriptEngine::FillArticleIndices() {
    constexpr std::uint8_t kNone = 0;
    constexpr std::uint8_t kBeforeConsonant = 1;
    constexpr std::uint8_t kBeforeVowel = 2;
    constexpr std::string_view kVowels = "aeiou";
    const auto& names = _textTables->ItemNames();
    for (std::size_t id = 0; id < _articleIndices.size(); ++id) {
        const std::string& name = names[id][1];
        // The cast to unsigned char matters: `std::tolower` is undefined for a negative char,
        // which a byte of non-ASCII text can be.
        const char first = name.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        // The empty case is tested first, since '\0' is not among the vowels and would otherwise
        // count as a consonant.
        _articleIndices[id] = first == '\0'                              ? kNone
                              : kVowels.find(first) != std::string::npos ? kBeforeVowel
                                                                         : kBeforeConsonant;
    }
}

// A negative id turns into a huge index, so it throws `std::out_of_range` like one above 255.
std::string_view EventScriptEngine::GetArticle(int id) {
    return _articles.at(_articleIndices.at(static_cast<std::size_t>(id)));
}

void EventScriptEngine::CreateMessageWindows() {
    for (int i = 0; i < kWindowCount; ++i) {
        auto window = std::make_unique<MessageWindow>(kWindowLines);
        window->overlayIndex = i;
        window->busyCode = 0;
        _messageWindows[static_cast<std::size_t>(i)] = std::move(window);
    }
    // Set only once all the windows exist.
    _ready = 1;
}

// The slots stay null until `CreateMessageWindows` has run, so a call before it throws instead of
// dereferencing null.
MessageWindow& EventScriptEngine::Window(int index) {
    const auto& window = At(_messageWindows, index);
    if (!window) {
        throw std::logic_error("the message windows have not been created");
    }
    return *window;
}

void EventScriptEngine::Reset() {
    _textTables->Reset();
    _lineOffset = 0;
    _sectionStart = 0;
    _inputState = InputState::None;
    _eventRunning = 0;
    ClearCallStack();
    ResetObjectRunners();
    ResetMessageWindows();
    _endCountdown = 0;
    // The two fields mark "none" differently: the owner is stored as its number + 1, so 0 is free,
    // while the held object is a list index, where 0 is a real place.
    _ownerObject = 0;
    _heldObject = kNoObject;
    _messageObject = 0;
    _frameCounter = 0;
    _eventFrameCounter = 0;
    GameMain::Progress().Reset();
    GameMain::LeaveEventMode();
    _shakeActive = 0;
    _effectState = 0;
    // The shake moved only the field's offsets; the main camera itself never leaves its place.
    GameMain::Field().ResetFieldFlags();
    _returnPastLine = 0;
    _choiceConfirmArmed = 0;
    _choiceConfirmFrame = 0;
    _objectFadeLength = 0;
    _overlaySequence = 0;
    _overlayCaption = 0;
    _windowPlacement = {0, 0};
    // A placement that the last event set for a window it never opened would move the next game's first window.
    _windowX = 0;
    _windowY = 0;
    _commandState = -1;
    RemoveChoiceButtons();
    _staffRollTable.reset();
    _staffRollEntries.clear();
    _flashState = 0;
}

// The reference points into the script table and must not be kept across a reload or an append.
const std::string& EventScriptEngine::Cell(int row, int column) const {
    return At(At(_scriptTable, row), column);
}

void EventScriptEngine::SetVariable(std::string_view name, int value) {
    const int index = _textTables->IndexOf(name);
    if (index >= 0) {
        GameMain::Progress()._progressValues[index] = value;
    }
}

// An unknown name is not read as 0: testing it against 0 gives false too.
bool EventScriptEngine::TestVariable(std::string_view name, int value) const {
    const int index = _textTables->IndexOf(name);
    return index >= 0 && GameMain::Progress()._progressValues[index] == value;
}

// " FF\r" gives 255. Parsing goes through an unsigned value so that "FFFFFFFF" fits and becomes
// -1; nine significant digits overflow and throw.
int EventScriptEngine::ParseHexArgument(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    const std::size_t last = text.find_last_not_of(" \t\r");
    // Blank text has no first character to cut from, and `substr` at npos would throw
    // `std::out_of_range` in place of the DataError below.
    const std::string_view digits =
        first == std::string_view::npos ? std::string_view{} : text.substr(first, last - first + 1);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The end check refuses trailing characters: "0x1F" stops at the x after reading 0, and would
    // otherwise pass as 0.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        throw DataError(fmt::format("'{}' is not a hexadecimal number", text));
    }
    return static_cast<int>(value);
}

// The match is exact, case included. A caller cannot tell a miss from a match in row 0.
int EventScriptEngine::FindCharacterName(std::string_view name) const {
    const auto& names = _textTables->CharacterNames();
    // The rows past the named characters are empty, and an empty word names none of them.
    for (int row = 0; row < kCharacterNameRows && !name.empty(); ++row) {
        if (names[static_cast<std::size_t>(row)][0] == name) {
            return row;
        }
    }
    return 0;
}

std::string EventScriptEngine::VisibleText() const {
    std::string text;
    for (const auto& window : _messageWindows) {
        // An idle window is passed over even if its lines still hold text.
        if (!window || window->busyCode == 0) {
            continue;
        }
        for (const MessageWindow::Line& line : window->lines) {
            if (line.text.empty()) {
                continue;
            }
            // The space goes before each piece but the first, so lines "Hello", "" and "Yes" give
            // "Hello Yes", also across windows.
            if (!text.empty()) {
                text += ' ';
            }
            text += line.text;
        }
    }
    return text;
}

}  // namespace ember
