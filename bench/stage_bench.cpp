// A fight of five against five on the battle stage, with an effect playing in every frame.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/characters/character_ids.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "field/tilemap/tile_map.h"
#include "script/scene/scene_script_player.h"
#include "support/game_test.h"

namespace ember {
namespace {

constexpr std::array kParty{0, 1, 2, 3, 4};
constexpr std::array kEnemies{0, 1, 16, 96, 17};
/// The sword's script, and the fire spell's: a move, an arc of light, a shake and a number; flames over a dim screen.
constexpr std::array kScripts{61, 17};
/// The heaviest scripts of the later families, each at all five foes: the frost pot's volley and the star shard's, the
/// thunderbolt's chains of lightning and the hailstorm's shards that fly at the foes in turn, the windmill's dance
/// about its foe, the fire arrow's stream of flames, the arrows loosed over the foes' rows and the bolt that leaps
/// along them, the comet shot's three streams of sparks, the heart seek's dashing doubles, the hawk's eye's lamps,
/// flash and sparks over every foe, the counter's copies of the fighter over every foe under their glows, and the bell
/// ringer's hits on all. Then those of the families added last: the gale cut's markers and ring, the lullaby's icons,
/// the mire's swell, the ambush's wisps, the deep well's and the high noon's slot models, the shade step's shadow,
/// afterimages and dark copies, the gloaming's fades and fills, and the sprites on the actors of the long reach, the
/// decoy strike, the twin flames and the thorn shot.
struct EffectScript {
    SceneKind kind = SceneKind::AllySkill;
    int script = 0;
};
constexpr std::array kEffectScripts{EffectScript{SceneKind::AllySkill, 107},  EffectScript{SceneKind::AllySkill, 109},
                                    EffectScript{SceneKind::AllySkill, 14},   EffectScript{SceneKind::AllySkill, 57},
                                    EffectScript{SceneKind::AllySkill, 174},  EffectScript{SceneKind::AllySkill, 226},
                                    EffectScript{SceneKind::AllySkill, 225},  EffectScript{SceneKind::AllySkill, 53},
                                    EffectScript{SceneKind::AllySkill, 229},  EffectScript{SceneKind::AllySkill, 157},
                                    EffectScript{SceneKind::AllySkill, 235},  EffectScript{SceneKind::AllySkill, 193},
                                    EffectScript{SceneKind::AllySkill, 135},  EffectScript{SceneKind::AllySkill, 74},
                                    EffectScript{SceneKind::AllySkill, 10},   EffectScript{SceneKind::AllySkill, 29},
                                    EffectScript{SceneKind::Plan, 9},         EffectScript{SceneKind::AllySkill, 40},
                                    EffectScript{SceneKind::AllySkill, 45},   EffectScript{SceneKind::AllySkill, 143},
                                    EffectScript{SceneKind::EnemySkill, 221}, EffectScript{SceneKind::AllySkill, 177},
                                    EffectScript{SceneKind::Plan, 8},         EffectScript{SceneKind::Plan, 46},
                                    EffectScript{SceneKind::EnemySkill, 43}};
/// The effect kinds that the actors of those scripts carry: the spear's, the rapier's and the greatsword's.
constexpr std::array kEffectKinds{19, 3, 16};

struct StageSetUp : test::GameTest {
    void TestBody() override {}

    StageSetUp() {
        BootIdle();
        ProgressRecord& progress = GameMain::Progress();
        progress._memberCount = static_cast<int>(kParty.size());
        progress._members.fill(kNoCharacter);
        std::ranges::copy(kParty, progress._members.begin());
        progress._formationSlots = progress._members;
        progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount);
        GamePreset& preset = GameMain::Preset();
        for (int position = 0; position < progress._memberCount; ++position) {
            preset.AllyParty.GetMember(position).SetupFromMember(GameMain::Character(kParty[position]));
        }
        GameState::FormationIndex = 0;
        GameState::EnemySlotPlaces = MasterData::EncounterFormations[0];
        GameState::EnemyEntries.clear();
        for (int position = 0; position < static_cast<int>(kEnemies.size()); ++position) {
            const EncounterSlot& slot = GameState::EnemySlotPlaces[position];
            GameState::EnemyEntries.push_back({kEnemies[position], slot.Column, slot.Row});
            preset.EnemyParty.GetMember(position).SetupFromEnemy(kEnemies[position]);
        }
        road.Load("maps/battle/road");
        player.Initialize();
        while (!player.UpdateEntrance()) {
            Frame();
        }
    }

    ~StageSetUp() override {
        player.Release();
        road.Dispose();
    }

    /// The scenes of one round: every member acts on an enemy, or with the effect scripts on all of them.
    void StartRound() {
        const std::size_t round = _rounds++;
        std::vector<std::shared_ptr<SceneRequest>> scenes;
        for (int member = 0; member < static_cast<int>(kParty.size()); ++member) {
            auto scene = std::make_shared<SceneRequest>();
            scene->_kind = SceneKind::AllySkill;
            scene->_actorSlots = {member};
            if (effects) {
                // Each round goes on down the list, so that every script of it plays in turn.
                const EffectScript& effect =
                    kEffectScripts[(round * kParty.size() + static_cast<std::size_t>(member)) % kEffectScripts.size()];
                scene->_kind = effect.kind;
                scene->_scriptNumber = effect.script;
                scene->_code = effect.script;
                scene->_targetSlots = {10, 11, 12, 13, 14};
                scene->_targetExtras.assign(kEffectKinds.begin(), kEffectKinds.end());
                if (effect.kind == SceneKind::Plan) {
                    // Three of the line act together, led by this member.
                    scene->_actorSlots = {member, (member + 1) % 5, (member + 2) % 5};
                } else if (effect.kind == SceneKind::EnemySkill) {
                    scene->_actorSlots = {10 + member};
                    scene->_targetSlots = {0, 1, 2, 3, 4};
                }
            } else {
                scene->_scriptNumber = kScripts[member % kScripts.size()];
                scene->_targetSlots = {10 + member};
            }
            const std::size_t count = scene->_targetSlots.size();
            scene->_targetValues.assign(count, 20 + member);
            scene->_targetHit.assign(count, true);
            scene->_targetMarkA.assign(count, false);
            scene->_targetMarkB.assign(count, false);
            scene->_targetNoEffect.assign(count, false);
            scene->_targetReactions.assign(count, ReactionCode::None);
            scene->_targetHpBands.assign(count, 0);
            scenes.push_back(std::move(scene));
        }
        player.SetParticipants(std::move(scenes), true);
    }

    void Frame() {
        EngineTest::Frame([&] {
            road.SetScroll(road.mapWidth / 2, road.mapHeight / 2);
            road.Update();
            if (player.Update() == 1) {
                StartRound();
            }
        });
    }

    void SetRasterizing(bool rasterize) { App().SetRasterizing(rasterize); }

    /// Figures of each side that stand on the stage.
    std::pair<int, int> SidesOnStage() {
        const SceneStage& stage = player.Stage();
        const auto present = [](const auto& slots) {
            return static_cast<int>(std::ranges::count_if(slots, [](const auto& slot) { return slot != nullptr; }));
        };
        return {present(stage._characterSprites), present(stage._slotModels)};
    }

    SceneScriptPlayer player;
    TileMap road;
    bool effects = false;
    std::size_t _rounds = 0;
};

void RunStage(benchmark::State& state, bool rasterize, bool effects = false) {
    GameUtil::Seed(1);
    StageSetUp setUp;
    setUp.effects = effects;
    setUp.SetRasterizing(rasterize);
    setUp.StartRound();
    if (setUp.SidesOnStage() != std::pair{static_cast<int>(kParty.size()), static_cast<int>(kEnemies.size())}) {
        state.SkipWithError("the stage does not hold five against five");
        return;
    }
    // Between two scripts an action shows its markers, caption and results; those frames run untimed, so that every
    // timed frame begins with an action's script and its effect playing.
    int untimedFrames = 0;
    int scenes = 0;
    for ([[maybe_unused]] auto frame : state) {
        if (!setUp.player.IsPlayingScript()) {
            ++scenes;
            state.PauseTiming();
            while (!setUp.player.IsPlayingScript()) {
                setUp.Frame();
                ++untimedFrames;
            }
            if (rasterize) {
                glFinish();
            }
            state.ResumeTiming();
        }
        setUp.Frame();
        if (rasterize) {
            glFinish();
        }
    }
    state.counters["untimedFrames"] = untimedFrames;
    state.counters["scenes"] = scenes;
}

void BattleFrame(benchmark::State& state) {
    RunStage(state, true);
}

void BattleUpdate(benchmark::State& state) {
    RunStage(state, false);
}

void BattleEffectsFrame(benchmark::State& state) {
    RunStage(state, true, true);
}

void BattleEffectsUpdate(benchmark::State& state) {
    RunStage(state, false, true);
}

BENCHMARK(BattleFrame)->Name("Frame/Battle")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BattleUpdate)->Name("Update/Battle")->UseRealTime()->Unit(benchmark::kMillisecond);
// Enough frames that every script of the effects' list plays, those of the families added last too.
constexpr int kEffectListFrames = 2600;
BENCHMARK(BattleEffectsFrame)
    ->Name("Frame/BattleEffects")
    ->Iterations(kEffectListFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BattleEffectsUpdate)->Name("Update/BattleEffects")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ember
