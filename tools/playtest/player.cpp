/*
 * Turns each script step into injected key, pad, mouse and touch input, into a direct change of
 * the game's data, or into a check of its probes. Play finds the handler by the step's verb;
 * 'while' and 'if' come back to Play through PlayBody for the steps nested in them. The input
 * handlers set a device, have the session run frames, then release it and run frames again, so one
 * step is over before the next begins. Whatever a handler refuses is thrown as a Failure. Besides
 * the session, the random generator is the only state kept from step to step, and only the monkey
 * draws from it.
 */
#include "playtest/player.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "content/tool_runner.h"
#include "core/game_main.h"
#include "core/option_data.h"
#include "core/util/parse.h"
#include "data/characters/character_record.h"
#include "data/master/action_rows.h"
#include "data/progress/progress_record.h"
#include "engine/app/time.h"
#include "engine/input/injected_input.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "playtest/probes.h"
#include "playtest/walker.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "text/sources/message_table.h"

namespace playtest {
namespace {

using engine::InjectedInput;

/// A press is as short as a quick hand's: down for so many frames, then up for as many.
constexpr int kPressFrames = 2;
// A drag takes this many frames whatever its length, so a longer one moves faster.
constexpr int kDragFrames = 20;

/// Confirm comes often, so that the monkey gets somewhere.
constexpr std::array kMonkeyKeys = {"Return", "Return", "Return", "Return", "Escape", "C", "V", "E", "Q", "Tab"};
// Kept apart from the keys above because MakeRandomMove holds a direction for a random time, while
// those keys are only tapped.
constexpr std::array kMonkeyDirections = {"Up", "Down", "Left", "Right"};
constexpr std::array kMonkeyPadButtons = {"a", "b", "x", "y", "dpup", "dpdown", "dpleft", "dpright", "rightshoulder"};

/// The key that skips the notice, the logos and the opening.
constexpr const char* kSkipKey = "Return";

/// The states from the game's start (or its return to the title) until the title takes over.
bool IsBeforeTitle() {
    using ember::MainState;
    constexpr std::array kStatesBeforeTitle = {
        MainState::Reset,       MainState::StartFullIntro, MainState::StartLogos,    MainState::Intro,
        MainState::WaitForSave, MainState::LoadOptions,    MainState::WaitForOptions};
    // This reads the state anew at each call, so a loop around it notices the title as soon as
    // frames have run.
    return std::ranges::find(kStatesBeforeTitle, ember::GameMain::State()) != kStatesBeforeTitle.end();
}

// The length is a template parameter, so that one function serves lists of different sizes.
// Range's upper end has to be exclusive here: with ten names it may yield 0 to 9, and at() would
// throw on a 10.
template <std::size_t Count>
const char* PickFrom(const std::array<const char*, Count>& names, engine::Random& random) {
    return names.at(random.Range(0, static_cast<int>(Count)));
}

}  // namespace

void Player::Play(const Step& step) {
    // Built once, at the first step played. A new verb needs its entry here as well as its
    // handler; without it the step fails as unknown.
    static const std::map<std::string, void (Player::*)(const Step&)> kVerbs = {
        {"wait", &Player::Wait},       {"press", &Player::Press},       {"hold", &Player::Hold},
        {"pad", &Player::Pad},         {"click", &Player::Click},       {"touch", &Player::Touch},
        {"drag", &Player::Drag},       {"until", &Player::Until},       {"mash", &Player::Mash},
        {"walk", &Player::Walk},       {"expect", &Player::Expect},     {"screenshot", &Player::Screenshot},
        {"state", &Player::State},     {"monkey", &Player::Monkey},     {"field", &Player::Field},
        {"give", &Player::Give},       {"join", &Player::Join},         {"close", &Player::Close},
        {"topic", &Player::Topic},     {"learn", &Player::Learn},       {"skills", &Player::Skills},
        {"reserve", &Player::Reserve}, {"defaults", &Player::Defaults}, {"while", &Player::While},
        {"if", &Player::If},           {"set", &Player::Set},
    };
    const auto verb = kVerbs.find(step.verb);
    if (verb == kVerbs.end()) {
        throw Failure(fmt::format("there is no step '{}'", step.verb));
    }
    (this->*verb->second)(step);
}

void Player::Wait(const Step& step) {
    _session.RunFrames(step.Number(0));
}

// The arguments are pressed one after another, each released before the next goes down: "Up Up
// Return" is three presses of 2 frames down and 2 up, 12 frames in all. Keys joined by '+' within
// one argument go down together.
void Player::Press(const Step& step) {
    for (const std::string& keys : step.arguments) {
        HoldKeys(keys, kPressFrames);
    }
}

void Player::Hold(const Step& step) {
    HoldKeys(step.Text(0), step.Number(1));
}

// The number of frames is optional; without it the button gets a short press.
void Player::Pad(const Step& step) {
    HoldPadButton(step.Text(0), step.arguments.size() > 1 ? step.Number(1) : kPressFrames);
}

void Player::Close(const Step& /*step*/) {
    InjectedInput::CloseWindow();
    _session.RunFrames(kPressFrames);
}

/// The settings as a first launch has them: keys, volumes and the touch controls.
void Player::Defaults(const Step& /*step*/) {
    // Default-made options are packed and then unpacked into the live ones, so the game keeps the
    // same options object and only its contents change.
    ember::GameMain::Options().Unpack(ember::OptionData().Pack());
}

void Player::Click(const Step& step) {
    ClickAt({step.Number(0), step.Number(1)});
}

void Player::Touch(const Step& step) {
    const Point point{step.Number(0), step.Number(1)};
    // A touch is a drag that goes nowhere: one frame for the finger to land, one move to the same
    // point, then the release.
    DragFinger(point, point, 1);
}

void Player::Drag(const Step& step) {
    DragFinger({step.Number(0), step.Number(1)}, {step.Number(2), step.Number(3)}, kDragFrames);
}

void Player::Until(const Step& step) {
    const Condition condition(step.Text(0));
    // The condition is tested before each frame, so one that holds already costs no time, and a
    // limit of 0 makes this a plain check. Require then tests once more, which also covers the
    // last frame run, and names the value found when it fails.
    for (int left = step.Number(1); left > 0 && !condition.Holds(); --left) {
        _session.RunFrames(1);
    }
    condition.Require();
}

// Each level of nesting puts its step's place in front of the message, so a failure two files deep
// reads "outer place: inner place: message". Only a Failure gets this; other exceptions pass
// through unchanged.
void Player::PlayBody(const Step& step) {
    for (const Step& inner : step.body) {
        try {
            Play(inner);
        } catch (const Failure& failure) {
            throw Failure(fmt::format("{}: {}", inner.place, failure.what()));
        }
    }
}

void Player::While(const Step& step) {
    const Condition condition(step.Text(0));
    const int lastFrame = engine::Time::GetFrameCount() + step.Number(1);
    while (condition.Holds()) {
        // The limit is looked at only between passes, after the condition: a pass under way is
        // never cut short, and a condition that ended during a late pass is no failure.
        if (engine::Time::GetFrameCount() > lastFrame) {
            throw Failure(fmt::format("{} still holds after {} frames", step.Text(0), step.Number(1)));
        }
        // Remembered to tell whether the pass moved time at all. Without the extra frame below, a
        // body that only checks or sets values would loop forever, as the frame count would never
        // reach the limit.
        const int before = engine::Time::GetFrameCount();
        PlayBody(step);
        // A pass whose steps all let the frame stand lets one go by, so that the game can change the condition.
        if (engine::Time::GetFrameCount() == before) {
            _session.RunFrames(1);
        }
    }
}

void Player::If(const Step& step) {
    // The last argument is the file whose steps make up the body; those before it are conditions.
    // With three arguments, the first two are tested.
    const std::size_t conditions = step.arguments.size() - 1;
    if (conditions == 0) {
        throw Failure("'if' needs a condition and a file");
    }
    for (std::size_t index = 0; index < conditions; ++index) {
        // The first condition that does not hold ends the step quietly: that is no failure, and
        // the later ones are not even parsed.
        if (!Condition(step.Text(index)).Holds()) {
            return;
        }
    }
    PlayBody(step);
}

void Player::Mash(const Step& step) {
    const Condition condition(step.Text(1));
    // The limit is a frame number, not a count of presses. A press that starts before it runs to
    // its end, so the step may last a few frames longer than asked.
    const int lastFrame = engine::Time::GetFrameCount() + step.Number(2);
    // "click@X,Y" clicks the mouse at that point of the window again and again instead of pressing keys.
    constexpr std::string_view kClick = "click@";
    const std::string& what = step.Text(0);
    std::optional<Point> click;
    if (what.starts_with(kClick)) {
        // "click@120,80" leaves "120,80", which splits into two numbers. A missing, extra or
        // non-decimal part leaves x or y empty, and the step fails before any input is sent.
        const std::vector<std::string> place = ember::Split(what.substr(kClick.size()), ',');
        const std::optional<int> x = place.size() == 2 ? ember::TryParseDecimal(place[0]) : std::nullopt;
        const std::optional<int> y = place.size() == 2 ? ember::TryParseDecimal(place[1]) : std::nullopt;
        if (!x || !y) {
            throw Failure(fmt::format("'{}' names no point: click@X,Y", what));
        }
        click = Point{*x, *y};
    }
    while (!condition.Holds() && engine::Time::GetFrameCount() < lastFrame) {
        if (click) {
            ClickAt(*click);
        } else {
            HoldKeys(what, kPressFrames);
        }
    }
    // The loop ends either way, by the condition or by the limit; this tells the two apart.
    condition.Require();
}

void Player::Walk(const Step& step) {
    WalkTo(_session, step.Number(0), step.Number(1));
}

void Player::Field(const Step& step) {
    constexpr int kFacingDown = 1;
    constexpr int kHeroMessage = 1;
    ReachTitle();
    const int map = ember::TileMap::FindMapIdByName(step.Text(0));
    // The entry's own name is compared with the one asked for, so an id that belongs to another
    // map is refused. This comes before the menu closes and the new game starts, so a misspelt
    // name leaves the progress alone.
    if (ember::TileMap::GetMapEntry(map).fileName != step.Text(0)) {
        throw Failure(fmt::format("there is no map '{}'", step.Text(0)));
    }
    // Whatever menu is open (the title, most often) closes as the game closes it on its way to the field; left open,
    // its screen would stay drawn over the map, since nothing updates the menus in the field.
    ember::MenuManager::GetInstance().CloseCurrentScreen();
    ember::GameMain::NewGame();
    // The hero is called as the new game's first choice would call them, in the language being played.
    ember::GameMain::Progress()._heroName =
        ember::MessageTable::GetText(ember::MessageCategory::Character, kHeroMessage);
    ember::GameMain::SetState(ember::MainState::Field);
    // As a door would lead there, with the map's own tune.
    const int music = ember::TileMap::GetMapEntry(map).music;
    ember::GameMain::Field().RequestMapChange(ember::MapId::Make(map, music), step.Number(1), step.Number(2),
                                              kFacingDown);
}

// Waits in two parts, first for the title state, then for its screen. In a game that is already
// past the title neither loop runs, so a field step can also be played from there.
void Player::ReachTitle() {
    constexpr int kIntroFrames = 4000;
    constexpr int kTitleOpeningFrames = 60;
    const int lastFrame = engine::Time::GetFrameCount() + kIntroFrames;
    while (IsBeforeTitle() && engine::Time::GetFrameCount() < lastFrame) {
        HoldKeys(kSkipKey, kPressFrames);
    }
    // The state decides rather than the frame count, so a title reached by the very last press
    // still counts.
    if (IsBeforeTitle()) {
        throw Failure("the intro does not give way to the title");
    }
    // The title that the intro has asked for opens, so that no request for it is left over for the field's menu.
    for (int left = kTitleOpeningFrames; left > 0 && ember::GameMain::State() == ember::MainState::Title &&
                                         ember::MenuManager::GetInstance().GetIdleScreen() == nullptr;
         --left) {
        // Running out of these frames is no failure: the caller goes on even if no screen has
        // become idle.
        _session.RunFrames(1);
    }
}

void Player::Give(const Step& step) {
    if (!ember::MenuData::AddItem(step.Number(0), step.Number(1))) {
        throw Failure(fmt::format("the bag takes no {} of item {}", step.Number(1), step.Number(0)));
    }
}

void Player::Join(const Step& step) {
    ember::GameMain::Progress().AddMember(step.Number(0));
}

void Player::Reserve(const Step& step) {
    const int mode = step.Number(0);
    if (mode != 0 && mode != 1) {
        throw Failure(fmt::format("the hero either leads (0) or stands in reserve (1), not {}", mode));
    }
    // The hero in reserve stands in the line-up's last place, outside a formation of one place fewer; a battle
    // reads the mode from that.
    ember::ProgressRecord& progress = ember::GameMain::Progress();
    const int count = progress._memberCount;
    if (mode == 1 && count < 2) {
        throw Failure("the hero can stand in reserve only with somebody to lead");
    }
    // The line-up starts from the joining order each time, so repeating the step does not turn it
    // further, and mode 0 undoes mode 1.
    progress._formationSlots = progress._members;
    if (mode == 1) {
        // Only the used places turn. Members 0, 8, 9 become 8, 9, 0, and the formation below is
        // then chosen for 3 - 1 = 2, which leaves the hero in the third place outside it.
        std::rotate(progress._formationSlots.begin(), progress._formationSlots.begin() + 1,
                    progress._formationSlots.begin() + count);
    }
    progress._formation = ember::ProgressRecord::GetFormationForCount(count - mode);
    progress._mode = mode;
    progress.SetGlobalFlags();
}

void Player::Topic(const Step& step) {
    ember::ProgressRecord& progress = ember::GameMain::Progress();
    const int topic = step.Number(0);
    progress.SetLibraryEntry(topic);
    // The entry is read back to learn whether it was really unlocked. The index test has to stay
    // first, as it guards the array access after it.
    if (!ember::ProgressRecord::IsLibraryIndexValid(topic) || !progress._libraryUnlocked[topic]) {
        throw Failure(fmt::format("the library has no topic {} for this hero", step.Number(0)));
    }
}

void Player::Learn(const Step& step) {
    const int skill = step.Number(0);
    // Valid skills run from 0 to kAllySkillCount - 1; the number indexes the array directly, so it
    // is checked first.
    if (skill < 0 || skill >= ember::kAllySkillCount) {
        throw Failure(fmt::format("there is no skill {}", skill));
    }
    ember::GameMain::Progress()._learnedSkills[skill] = true;
}

void Player::Skills(const Step& step) {
    using ember::CharacterRecord;
    const int character = step.Number(0);
    std::array<int, CharacterRecord::kListLength> skills{};
    // -1 marks a free place. The whole list is replaced: "3 12 7" gives character 3 the skills 12
    // and 7 and frees the rest, and "3" alone empties the list.
    skills.fill(-1);
    // The one more is the character's number, which comes before the skills.
    if (step.arguments.size() > skills.size() + 1) {
        throw Failure(fmt::format("a character holds at most {} weapon skills", skills.size()));
    }
    for (std::size_t index = 1; index < step.arguments.size(); ++index) {
        const int skill = step.Number(index);
        if (skill < 0 || skill >= ember::kAllySkillCount) {
            throw Failure(fmt::format("there is no skill {}", skill));
        }
        skills.at(index - 1) = skill;
    }
    // A character that does not exist throws.
    CharacterRecord::SetListA(character, ember::GameMain::Characters(), skills);
}

void Player::Set(const Step& step) {
    const std::string name = step.Text(0);
    // This is the same lookup that the probe "var.name" uses, so a value set here can be checked
    // by that name with an expect step.
    const int index = ember::GameMain::Events().Tables().IndexOf(name);
    if (index < 0) {
        throw Failure(fmt::format("no story variable is called '{}'", name));
    }
    ember::GameMain::SetProgressValue(index, step.Number(1));
}

void Player::Expect(const Step& step) {
    // Conditions are checked in the order given, and the first that does not hold ends the step
    // with its message.
    for (const std::string& condition : step.arguments) {
        Condition(condition).Require();
    }
}

void Player::Screenshot(const Step& step) {
    _session.SaveScreenshot(step.Text(0));
}

// Each probe is written as JSON under its own name, in the order of the probes' table; the values
// are all strings, the numbers too.
void Player::State(const Step& step) {
    content::WriteIfChanged(std::filesystem::absolute(_session.OutputPath(step.Text(0))),
                            engine::AsBytes(DescribeGame() + "\n"));
}

void Player::Monkey(const Step& step) {
#ifdef EMBERROAD_SANITIZED
    constexpr int kSlowBuildDivisor = 10;
#else
    constexpr int kSlowBuildDivisor = 1;
#endif
    // A sanitized build plays a tenth of the frames unless the full run is asked for: 3000 becomes
    // 300. The last move is finished even when it passes the limit.
    const int divisor = _session.Options().fullMonkey ? 1 : kSlowBuildDivisor;
    const int lastFrame = engine::Time::GetFrameCount() + step.Number(0) / divisor;
    while (engine::Time::GetFrameCount() < lastFrame) {
        MakeRandomMove();
    }
}

// All the joined keys change before any frame runs, so the game sees them go down in the same
// frame. `frames` counts only the time down; the release always gets kPressFrames, which keeps two
// presses of the same key apart. Holding for 30 frames thus takes 32.
void Player::HoldKeys(const std::string& keys, int frames) {
    for (const bool down : {true, false}) {
        for (const std::string& key : ember::Split(keys, '+')) {
            InjectedInput::SetKey(key, down);
        }
        _session.RunFrames(down ? frames : kPressFrames);
    }
}

void Player::HoldPadButton(const std::string& button, int frames) {
    for (const bool down : {true, false}) {
        InjectedInput::SetPadButton(button, down);
        _session.RunFrames(down ? frames : kPressFrames);
    }
}

void Player::ClickAt(Point point) {
    // The pointer moves before the button goes down, with no frame in between.
    InjectedInput::MoveMouse(point.x, point.y);
    for (const bool down : {true, false}) {
        InjectedInput::SetMouseButton(point.x, point.y, down);
        _session.RunFrames(kPressFrames);
    }
}

void Player::DragFinger(Point from, Point to, int frames) {
    InjectedInput::BeginTouch(from.x, from.y);
    _session.RunFrames(1);
    for (int frame = 1; frame <= frames; ++frame) {
        // Multiplying before dividing matters with whole numbers: from 100 to 200 in 20 frames the
        // first step is 100 + 100 * 1 / 20 = 105 and the last exactly 200. Dividing first would
        // give 0 until the last frame and turn the drag into a jump.
        InjectedInput::MoveTouch(from.x + (to.x - from.x) * frame / frames, from.y + (to.y - from.y) * frame / frames);
        _session.RunFrames(1);
    }
    InjectedInput::EndTouch(to.x, to.y);
    _session.RunFrames(kPressFrames);
}

void Player::MakeRandomMove() {
    const engine::AppOptions& window = _session.Options().app;
    const auto anyPoint = [&] {
        // Braces evaluate from left to right, so x is always drawn before y and a seed gives the
        // same points everywhere.
        return Point{_random.Range(0, window.windowWidth), _random.Range(0, window.windowHeight)};
    };
    // Both numbers are drawn for every move, even where the length goes unused. Moving or skipping
    // a draw changes all the moves that follow from the same seed.
    const int frames = _random.Range(1, 30);
    const int percent = _random.Range(0, 100);
    // The bounds add up: of 100 moves about 45 are keys, 33 directions, 8 pad buttons, 8 clicks, 3
    // drags and 3 plain waits.
    if (percent < 45) {
        HoldKeys(PickFrom(kMonkeyKeys, _random), kPressFrames);
    } else if (percent < 78) {
        HoldKeys(PickFrom(kMonkeyDirections, _random), frames);
    } else if (percent < 86) {
        HoldPadButton(PickFrom(kMonkeyPadButtons, _random), frames);
    } else if (percent < 94) {
        ClickAt(anyPoint());
    } else if (percent < 97) {
        // Drawn in a statement of its own because C++ leaves the order of a call's arguments open;
        // two draws inside the call could swap start and end between compilers.
        const Point from = anyPoint();
        DragFinger(from, anyPoint(), frames);
    } else {
        _session.RunFrames(frames);
    }
}

}  // namespace playtest
