/*
 * Sets up a small battle on a road map and drives a scene player through it for the stage tests.
 * The constructor fills the shared game state with party and enemies, Enter settles the party, and
 * scenes given to Start advance only as StageFrame is called. Each frame leaves the player's
 * answer in _lastUpdate, where 1 ends the Play loops with success. A single command can also run
 * outside the frame loop.
 */
#include "stage_test.h"

#include "battle/control/game_preset.h"
#include "content/scene_scripts.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "text/windows/message_box_window.h"

namespace ember::test {
namespace {

constexpr std::array kParty{0, 1, 2};
/// A road bandit and a dusk wolf.
constexpr std::array kEnemies{0, 96};

}  // namespace

StageTest::StageTest() {
    BootIdle();
    // The sound's configuration belongs to the sound; without it the stage plays silently.
    TakeErrorCount();
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    ProgressRecord& progress = GameMain::Progress();
    progress._memberCount = static_cast<int>(kParty.size());
    // Clears every place first, so those beyond the three members hold kNoCharacter. The formation
    // slots are copied from this array and must come after it is filled.
    progress._members.fill(kNoCharacter);
    std::ranges::copy(kParty, progress._members.begin());
    progress._formationSlots = progress._members;
    progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount);
    GamePreset& preset = GameMain::Preset();
    for (int position = 0; position < progress._memberCount; ++position) {
        BattleUnit& ally = preset.AllyParty.GetMember(position);
        ally.SetupFromMember(GameMain::Character(kParty[static_cast<std::size_t>(position)]));
    }
    GameState::FormationIndex = 0;
    GameState::EnemySlotPlaces = MasterData::EncounterFormations[0];
    GameState::EnemyEntries.clear();
    for (int position = 0; position < static_cast<int>(kEnemies.size()); ++position) {
        // Column and row come from the formation copied above, so that copy has to precede this
        // loop. An enemy's entry and its party unit share one position.
        const EncounterSlot& slot = GameState::EnemySlotPlaces[position];
        GameState::EnemyEntries.push_back({kEnemies[static_cast<std::size_t>(position)], slot.Column, slot.Row});
        preset.EnemyParty.GetMember(position).SetupFromEnemy(kEnemies[static_cast<std::size_t>(position)]);
    }
    _road.Load("maps/battle/road");
    _player = std::make_unique<SceneScriptPlayer>();
}

SceneScriptTable StageTest::Table(const std::string& script) {
    // Scripts 1 to 3 share done, which ends at frame 0, and the caller's lines become script 0.
    // The compiled table is formatted and parsed back, so the text form is exercised too.
    const std::string source = "scripts 4\ndefault done\nscript done 1 2 3\n0: EndScript\nscript test 0\n" + script;
    return SceneScriptTable::Parse(
        SceneScriptTable::Format(content::CompileSceneScripts(content::SplitLines(source, "test"))), "test");
}

StageTest::~StageTest() {
    _player->Release();
    _road.Dispose();
    // The entries are static and would otherwise carry over into the next test.
    GameState::EnemyEntries.clear();
}

void StageTest::StageFrame() {
    Frame([&] {
        _road.SetScroll(_road.mapWidth / 2, _road.mapHeight / 2);
        _road.Update();
        _lastUpdate = _player->Update();
    });
}

void StageTest::Enter() {
    _player->Initialize();
    // Allows the entrance 200 frames. A failed assertion below returns from Enter alone, so the
    // calling test still goes on.
    for (int frame = 0; frame < 200 && !_player->UpdateEntrance(); ++frame) {
        StageFrame();
    }
    ASSERT_TRUE(_player->UpdateEntrance()) << "the party never settled";
}

void StageTest::Start(const std::vector<std::shared_ptr<SceneRequest>>& scenes) {
    _player->SetParticipants(scenes, true);
}

std::shared_ptr<SceneRequest> StageTest::MessageScene() {
    auto scene = std::make_shared<SceneRequest>();
    scene->SetKindNormal();
    return scene;
}

void StageTest::QueueWindow(const std::string& text) {
    MessageBoxWindow window;
    window.Create();
    window.SetPosition(160, 67);
    window.AppendText(text);
    window.Restart();
    _player->_messageQueue.push_back(std::move(window));
}

// Passes count from 1, so a command that finishes at once gives 1, and one still queued after 399
// passes gives -1. The callback also sees the finishing pass, because the queue is tested after
// it. No stage frame runs here.
int StageTest::RunAlone(const std::string& name, const std::string& argument, const std::function<void(int)>& each) {
    _player->Queue().Clear();
    _player->QueueCommand(name, argument);
    for (int pass = 1; pass < 400; ++pass) {
        _player->Queue().RunPass([&](const std::string& n, const std::string& a) { return _player->Dispatch(n, a); });
        if (each) {
            each(pass);
        }
        if (_player->Queue().Empty()) {
            return pass;
        }
    }
    return -1;
}

bool StageTest::PlayShowing(const std::shared_ptr<SceneRequest>& scene, const std::map<int, std::string>& pictures) {
    Start({scene});
    for (int frame = 0; frame < 600; ++frame) {
        StageFrame();
        // Frames count from 0, so key 0 is the picture after the first StageFrame. Taking it
        // before the end test lets the closing frame be pictured too.
        if (const auto found = pictures.find(frame); found != pictures.end()) {
            Screenshot(found->second);
        }
        if (_lastUpdate == 1) {
            return true;
        }
    }
    return false;
}

bool StageTest::Play(const std::vector<std::shared_ptr<SceneRequest>>& scenes, int maxFrames) {
    Start(scenes);
    for (int frame = 0; frame < maxFrames; ++frame) {
        StageFrame();
        if (_lastUpdate == 1) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<SceneRequest> StageTest::Action(SceneKind kind, int actor, int target, int script, int value, bool hit,
                                                int hpBand) {
    auto scene = std::make_shared<SceneRequest>();
    scene->_kind = kind;
    scene->_scriptNumber = script;
    scene->_actorSlots = {actor};
    scene->_targetSlots = {target};
    // The target lists run parallel to _targetSlots, one entry per target. A miss sets
    // _targetMarkA, a hit leaves it false.
    scene->_targetValues = {value};
    scene->_targetHit = {hit};
    scene->_targetMarkA = {!hit};
    scene->_targetMarkB = {false};
    scene->_targetNoEffect = {false};
    scene->_targetReactions = {ReactionCode::None};
    scene->_targetHpBands = {hpBand};
    return scene;
}

CurrentActionTest::CurrentActionTest() {
    Enter();
    _scene = Action(SceneKind::AllySkill, 0, 10, 0, 5);
    _scene->_targetSlots = {10, 11};
    _scene->_targetMarkA = {false, false};
    // The stage gets a plain pointer, so _scene holds the request for as long as the test uses it.
    Stage().SetCurrent(_scene.get());
}

}  // namespace ember::test
