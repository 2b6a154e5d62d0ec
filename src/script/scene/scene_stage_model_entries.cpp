// How the enemies come on: one of the entry builders, chosen by the kind of each enemy's unit.

#include <array>
#include <functional>

#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "field/models/map_model.h"
#include "script/scene/effects/screen_effect_player.h"
#include "script/scene/scene_stage.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using engine::Vec2;

/// Where a model waits off the stage while its silhouette plays.
constexpr Vec2 kParking{-200, -200};
constexpr int kFirstLateBuilder = 12;

/// Battles whose enemies in some slots slide in from a fixed x instead.
struct FixedSlide {
    int battle;
    int slot;
    float startX;
};
constexpr std::array<FixedSlide, 10> kFixedSlides{{{97, 2, -100},
                                                   {98, 2, -100},
                                                   {104, 1, -116},
                                                   {150, 2, -84},
                                                   {176, 2, -120},
                                                   {176, 1, -120},
                                                   {191, 2, -88},
                                                   {248, 1, -108},
                                                   {249, 2, -80},
                                                   {249, 1, -80}}};

void PlayEntrySound(int category, int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(category, number));
}

/// Builds one model's track step by step.
class EntryTrack {
public:
    EntryTrack(Tween& tween, Vec2 start) : _tween(tween) {
        _tween.Clear();
        _tween = Tween(start.x, start.y);
    }

    /// A track that first waits so many frames at its start.
    EntryTrack(Tween& tween, Vec2 start, int frames) : EntryTrack(tween, start) { Wait(frames, start); }

    TweenStep& Wait(int frames, Vec2 at) {
        TweenStep step(at.x, at.y);
        step.SetWait(frames);
        return _tween.AddStep(std::move(step));
    }

    TweenStep& Move(int frames, int mode, Vec2 from, Vec2 to, Vec2 startTangent, Vec2 endTangent) {
        TweenStep step(from.x, from.y);
        step.SetMove(frames, static_cast<TweenEase>(mode), from, to, startTangent, endTangent);
        return _tween.AddStep(std::move(step));
    }

    /// A move whose tangents are both the same vector.
    TweenStep& Move(int frames, int mode, Vec2 from, Vec2 to, Vec2 tangent) {
        return Move(frames, mode, from, to, tangent, tangent);
    }

private:
    Tween& _tween;
};

Vec2 UnitVector(Vec2 v) {
    return v / glm::length(v);
}

/// What the entries do on their frames. They act on the first enemy, whichever slot enters.
struct EntryActions {
    SceneStage& stage;

    MapModel* Model0() const { return stage._slotModels[0].get(); }
    // The actions outlive this helper, so they hold copies of it.
    std::function<void()> Mirror(bool mirrored) const {
        return [self = *this, mirrored] {
            if (MapModel* model = self.Model0()) {
                model->SetScale(mirrored ? -MapModel::kScaleX : MapModel::kScaleX, MapModel::kScaleY);
            }
        };
    }
    std::function<void()> Flip(int value) const {
        return [self = *this, value] {
            if (MapModel* model = self.Model0()) {
                model->SetUserValue(value);
            }
        };
    }
    static std::function<void()> Sound(int category, int number) {
        return [category, number] { PlayEntrySound(category, number); };
    }
    /// A sound of category 0 at a pan from -1 (left) to 1 (right).
    static std::function<void()> PannedSound(int number, float pan) {
        return [number, pan] { AudioManager::PlaySeWithPan(AudioManager::MakeSoundName(0, number), pan); };
    }
    std::function<void()> Shake(int jitter, int count, int minX, int maxX, int minY, int maxY) const {
        return [self = *this, jitter, count, minX, maxX, minY, maxY] {
            self.stage._modelJitters.at(static_cast<std::size_t>(jitter)).Start(count, minX, maxX, minY, maxY);
        };
    }
    void Shown(bool visible) const {
        if (MapModel* model = Model0()) {
            model->SetVisible(visible);
        }
    }
    int Frame0() const {
        const MapModel* model = Model0();
        return model != nullptr ? model->GetFrame() : 0;
    }
    /// The first enemy's copy through the screen effect, started by `start`.
    void Silhouette(const std::function<void(ScreenEffectPlayer&, int)>& start) const {
        if (stage._screenEffects != nullptr) {
            start(*stage._screenEffects, Frame0());
        }
    }
    /// The first enemy is hidden below a line whose corner lies about `point`, and shown whole again.
    void DimOn(Vec2 point) const {
        constexpr float kHiddenDepth = 0.98F;
        constexpr int kLine = SceneStage::kSideSlots;
        GameState::SceneFlagA = true;
        if (MapModel* model = Model0()) {
            model->SetOpacity(kHiddenDepth);
            model->SetZTest(engine::DepthTest::LessEqual);
        }
        stage._overlayPlacements[kLine] = {.slot = kLine,
                                           .kind = 1,
                                           .offsetX = static_cast<int>(point.x) - stage.GetSlotDimensionAlt(kLine, 0),
                                           .offsetY = static_cast<int>(point.y) - stage.GetSlotDimensionAlt(kLine, 3)};
    }
    void DimOff() const {
        GameState::SceneFlagA = false;
        if (MapModel* model = Model0()) {
            model->SetOpacity(0);
            model->SetZTest(engine::DepthTest::Always);
        }
    }
    void SilhouetteOff() const {
        if (stage._screenEffects != nullptr) {
            stage._screenEffects->_active = false;
        }
    }
};

/// One run of an entry builder: the enemy slot, its home and its track.
struct EntryPlan {
    int index;
    /// The slot's home when the builder runs; the entry ends there unless it says otherwise.
    Vec2 home;
    Tween& tween;
    EntryActions act;

    /// Higher slots start two frames later each.
    int Delay() const { return index * 2; }
};

/// A builder lays out its track and returns the point where the enemy now stands.
using EntryBuilder = Vec2 (*)(const EntryPlan&);

/// Slides in from one screen width to the left.
Vec2 ModelEntry0(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const Vec2 start = t + Vec2{-480, 0};
    EntryTrack track(plan.tween, start, plan.Delay() + 10);
    track.Move(16, 0, start, t, {480, 0});
    return start;
}

/// Falls from one screen height above and bounces on the spot.
Vec2 ModelEntry1(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const Vec2 start = t + Vec2{0, -540};
    EntryTrack track(plan.tween, start, plan.Delay() + 10);
    track.Move(16, 0, start, t, {0, 540});
    // Four bounces on the spot: 22.5, 7.5, 3.375 and 2.109375 pixels.
    track.Move(5, 0, t, t, {0, -90}, {0, 90});
    track.Move(3, 0, t, t, {0, -30}, {0, 30});
    track.Move(3, 0, t, t, {0, -13.5F}, {0, 13.5F});
    track.Move(2, 0, t, t, {0, -8.4375F}, {0, 8.4375F});
    return start;
}

/// Rises slowly from below the screen.
Vec2 ModelEntry2(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const Vec2 start = t + Vec2{0, 675};
    EntryTrack track(plan.tween, start, plan.Delay() + 16);
    track.Move(60, 0, start, t, {0, -540});
    return start;
}

/// Hops in from the left, three hops and two small bounces.
Vec2 ModelEntry3(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const Vec2 start = t + Vec2{-480, 0};
    EntryTrack track(plan.tween, start, plan.Delay() + 10);
    const std::array<Vec2, 4> hops{start, t + Vec2{-240, 0}, t + Vec2{-90, 0}, t};
    for (std::size_t h = 0; h + 1 < hops.size(); ++h) {
        track.Move(5, 0, hops[h], hops[h + 1], {0, -90}, {0, 90});
    }
    track.Move(3, 0, t, t, {0, -30}, {0, 30});
    track.Move(3, 0, t, t, {0, -13.5F}, {0, 13.5F});
    return start;
}

/// Swoops down from the upper left.
Vec2 ModelEntry4(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const Vec2 start = t + Vec2{-480, -180};
    EntryTrack track(plan.tween, start, plan.Delay() + 10);
    track.Move(24, 1, start, t, {0, 180}, {480, -120});
    return start;
}

/// Darts across the screen three times, turning each way, before it settles.
Vec2 ModelEntry5(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const EntryActions& act = plan.act;
    const Vec2 start = t + Vec2{-480, -360};
    EntryTrack track(plan.tween, start, plan.Delay() + 30);
    track.Move(24, 0, start, {720, 810}, UnitVector(Vec2{720, 810})).AddFrameEvent(1, act.Sound(0, 79));
    track.Wait(4, {720, -180});
    TweenStep& back = track.Move(24, 0, {720, -180}, {-240, 810}, UnitVector(Vec2{-240, 810}));
    back.AddFrameEvent(1, act.Mirror(true));
    back.AddFrameEvent(1, act.Sound(0, 79));
    track.Wait(4, {320, 900});
    TweenStep& up = track.Move(20, 0, {320, 900}, {640, -180}, UnitVector(Vec2{640, -180}));
    up.AddFrameEvent(1, act.Sound(0, 79));
    up.AddFrameEvent(1, act.Mirror(false));
    up.AddFrameEvent(19, act.Sound(0, 79));
    track.Move(5, 2, t + Vec2{-320, 0}, t, {480, 0});
    return start;
}

/// Glides in slowly from far left; the enemy in slot 8 trembles on the way.
Vec2 ModelEntry6(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const Vec2 start = t + Vec2{-576, 0};
    EntryTrack track(plan.tween, start, plan.Delay() + 36);
    TweenStep& glide = track.Move(128, 0, start, t, {480, 0});
    if (plan.index == 8) {
        glide.AddFrameEvent(1, plan.act.Shake(8, 127, 1, 2, 1, 2));
    }
    return start;
}

/// Jumps down from above the upper left over four fixed points, turning at each.
Vec2 ModelEntry7(const EntryPlan& plan) {
    const Vec2 start{-320, -135};
    EntryTrack track(plan.tween, start, plan.Delay() + 32);
    const std::array<Vec2, 6> jumps{start, Vec2{240, 138}, Vec2{137, 354}, Vec2{240, 462}, Vec2{137, 246}, plan.home};
    for (std::size_t j = 0; j + 1 < jumps.size(); ++j) {
        TweenStep& jump = track.Move(16, 0, jumps[j], jumps[j + 1], {0, -540}, {0, 540});
        jump.AddFrameEvent(1, plan.act.Sound(0, 166));
        jump.AddFrameEvent(1, plan.act.Mirror(j % 2 == 1));
    }
    return start;
}

/// Runs in from the left, then somersaults high and lands with a thud.
Vec2 ModelEntry8(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const EntryActions& act = plan.act;
    const Vec2 start = t + Vec2{-480, 0};
    EntryTrack track(plan.tween, start, 40);
    TweenStep& run = track.Move(16, 0, start, t, {480, 0});
    run.AddFrameEvent(1, act.Sound(0, 223));
    run.AddFrameEvent(16, act.Sound(0, 79));
    // A jump of 337.5 pixels, turning over on the way.
    TweenStep& jump = track.Move(16, 0, t, t, {0, -1350}, {0, 1350});
    jump.AddFrameEvent(1, act.Flip(1));
    jump.AddFrameEvent(7, act.Flip(0));
    jump.AddFrameEvent(10, act.Flip(1));
    jump.AddFrameEvent(15, act.Flip(0));
    jump.AddFrameEvent(16, act.Sound(1, 199));
    jump.AddFrameEvent(16, act.Shake(0, 9, 0, 0, 3, 8));
    jump.AddFrameEvent(16, act.Flip(2));
    track.Wait(10, t).AddFrameEvent(10, act.Flip(0));
    return start;
}

/// The first enemy waits hidden while its copy ripples (or swirls) in through the screen effect.
Vec2 AppearThroughEffect(const EntryPlan& plan, bool ripple) {
    const EntryActions act = plan.act;
    EntryTrack track(plan.tween, plan.home);
    track.Wait(32, kParking).AddFrameEvent(1, [act, ripple] {
        act.Shown(false);
        act.Silhouette([ripple](ScreenEffectPlayer& effects, int frame) {
            if (ripple) {
                effects.StartRipple(frame);
            } else {
                effects.StartSwirl();
            }
        });
    });
    const int hold = ripple ? 164 : 128;
    track.Wait(hold, plan.home).AddFrameEvent(hold - 1, [act] {
        act.Shown(true);
        act.SilhouetteOff();
    });
    return plan.home;
}

Vec2 ModelEntry9(const EntryPlan& plan) {
    return AppearThroughEffect(plan, true);
}

/// Rises out of the ground, hidden below a line until it stands clear.
Vec2 ModelEntry10(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const EntryActions act = plan.act;
    const Vec2 u = t + Vec2{0, 20};
    EntryTrack track(plan.tween, u);
    track.Wait(40, {9600, 0}).AddFrameEvent(1, [act, u] { act.DimOn(u); });
    TweenStep& rise = track.Move(32, 0, u, t, {0, -1620}, {0, 1350});
    rise.AddFrameEvent(1, act.Sound(0, 171));
    rise.AddFrameEvent(10, [act] { act.DimOff(); });
    track.Wait(16, t);
    return u;
}

Vec2 ModelEntry11(const EntryPlan& plan) {
    return AppearThroughEffect(plan, false);
}

/// Across the screen, to stop one screen width right of home.
Vec2 ModelEntry12(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const Vec2 start = t + Vec2{-480, 0};
    EntryTrack track(plan.tween, start, 14);
    track.Move(32, 0, start, t + Vec2{960, 0}, {960, 0});
    return start;
}

/// In the escort battle, back from the right past home and a step home again; elsewhere as builder 12.
Vec2 ModelEntry13(const EntryPlan& plan) {
    if (!GameState::EventCode28) {
        return ModelEntry12(plan);
    }
    const Vec2 t = plan.home;
    const Vec2 start = t + Vec2{960, 0};
    const Vec2 w = t + Vec2{-240, 0};
    EntryTrack track(plan.tween, start, 10);
    track.Move(28, 0, start, w, {-960, 0});
    track.Wait(4, w);
    track.Move(28, 0, w, t, {192, 0});
    return start;
}

/// Eight small hops from three screen widths to the left.
Vec2 ModelEntry14(const EntryPlan& plan) {
    const Vec2 start = plan.home + Vec2{-1440, 0};
    EntryTrack track(plan.tween, start, 10);
    // The steps sound from the left and come to the middle as the enemy lands.
    for (int hop = 0; hop < 8; ++hop) {
        const Vec2 from = start + Vec2{180.0F * static_cast<float>(hop), 0};
        const float pan = -0.4375F + 0.0625F * static_cast<float>(hop);
        track.Move(12, 0, from, from + Vec2{180, 0}, {0, -67.5F}, {0, 67.5F})
            .AddFrameEvent(12, EntryActions::PannedSound(94, pan));
    }
    return start;
}

/// Drifts in slowly on a slant, trembling, from the upper right or the lower left.
Vec2 DriftIn(const EntryPlan& plan, bool fromRight) {
    const Vec2 t = plan.home;
    const Vec2 start = t + (fromRight ? Vec2{480, -180} : Vec2{-480, 180});
    EntryTrack track(plan.tween, start, 32);
    track.Move(96, 3, start, t, fromRight ? Vec2{-480, 0} : Vec2{480, 0})
        .AddFrameEvent(1, plan.act.Shake(fromRight ? 1 : 0, 96, 0, 3, 0, 3));
    return start;
}

Vec2 ModelEntry15(const EntryPlan& plan) {
    return DriftIn(plan, true);
}

Vec2 ModelEntry16(const EntryPlan& plan) {
    return DriftIn(plan, false);
}

/// Runs in along a fixed line, pauses, and jumps to its place.
Vec2 ModelEntry17(const EntryPlan& plan) {
    const Vec2 start{-480, 324};
    const Vec2 q{960.0F * 5 / 14, 324};
    EntryTrack track(plan.tween, start, 40);
    track.Move(16, 0, start, q, {480, 0});
    track.Wait(16, q);
    track.Move(16, 0, q, plan.home, {0, -405}, {0, 405});
    return start;
}

/// Rises from the lower left, shaking, hidden behind its tinted copy until it stands at home.
Vec2 ModelEntry18(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const EntryActions act = plan.act;
    const Vec2 start = t + Vec2{-480, 540};
    EntryTrack track(plan.tween, t);
    track.Wait(32, kParking).AddFrameEvent(1, [act] {
        act.Silhouette([](ScreenEffectPlayer& effects, int frame) { effects.StartTintFade(frame); });
    });
    TweenStep& rise = track.Move(150, 0, start, t, {318.89465F, -358.75647F});
    rise.AddFrameEvent(1, [act] { act.Shown(false); });
    rise.AddFrameEvent(1, act.Shake(0, 136, 1, 5, 1, 5));
    track.Wait(42, t).AddFrameEvent(41, [act] {
        act.Shown(true);
        act.SilhouetteOff();
    });
    return t;
}

/// Runs in from the left and bounces three times on the spot.
Vec2 ModelEntry19(const EntryPlan& plan) {
    const Vec2 t = plan.home;
    const Vec2 start = t + Vec2{-480, 0};
    EntryTrack track(plan.tween, start, 40);
    track.Move(8, 0, start, t, {480, 0});
    for (const float height : {180.0F, 360.0F, 270.0F}) {
        track.Move(8, 0, t, t, {0, -height}, {0, height});
    }
    return start;
}

/// The first enemy waits hidden with its animation held, then plays it through the layered screen effect.
Vec2 ModelEntry20(const EntryPlan& plan) {
    const EntryActions act = plan.act;
    EntryTrack track(plan.tween, kParking);
    track.Wait(1, kParking).AddFrameEvent(1, [act] {
        act.Shown(false);
        if (MapModel* model = act.Model0()) {
            model->SetFrame(0);
            model->SetPaused(true);
        }
    });
    track.Wait(164, plan.home).AddFrameEvent(1, [act] {
        if (MapModel* model = act.Model0()) {
            model->SetPaused(false);
        }
        act.Silhouette([](ScreenEffectPlayer& effects, int) { effects.StartLayeredModel(); });
    });
    track.Wait(360, plan.home).AddFrameEvent(360, [act] {
        act.Shown(true);
        act.SilhouetteOff();
    });
    return kParking;
}

/// Quick jumps over four fixed points, each landing with a jolt.
Vec2 ModelEntry21(const EntryPlan& plan) {
    const Vec2 start{-320, 180};
    EntryTrack track(plan.tween, start, 44);
    const std::array<Vec2, 6> jumps{start, Vec2{240, 138}, Vec2{137, 354}, Vec2{384, 462}, Vec2{137, 246}, plan.home};
    for (std::size_t j = 0; j + 1 < jumps.size(); ++j) {
        const bool left = j % 2 == 1;
        TweenStep& jump = track.Move(4, 0, jumps[j], jumps[j + 1], left ? Vec2{-1, 0} : Vec2{1, 0});
        jump.AddFrameEvent(1, EntryActions::Sound(0, 101));
        jump.AddFrameEvent(1, plan.act.Mirror(left));
        jump.AddFrameEvent(4, plan.act.Shake(0, 8, 0, 1, 0, 6));
        track.Wait(6, jumps[j + 1]);
    }
    return start;
}

/// Comes slowly in from the right.
Vec2 ModelEntry22(const EntryPlan& plan) {
    const Vec2 start = plan.home + Vec2{640, 0};
    EntryTrack track(plan.tween, start, 64);
    track.Move(80, 0, start, plan.home, {-640, 0});
    return start;
}

constexpr std::array<EntryBuilder, SceneStage::kEntryBuilderCount> kModelEntries{
    ModelEntry0,  ModelEntry1,  ModelEntry2,  ModelEntry3,  ModelEntry4,  ModelEntry5,  ModelEntry6,  ModelEntry7,
    ModelEntry8,  ModelEntry9,  ModelEntry10, ModelEntry11, ModelEntry12, ModelEntry13, ModelEntry14, ModelEntry15,
    ModelEntry16, ModelEntry17, ModelEntry18, ModelEntry19, ModelEntry20, ModelEntry21, ModelEntry22};

}  // namespace

void SceneStage::StartModelEntry(int index) {
    const auto& entries = GameState::EnemyEntries;
    const int unit = index < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(index)].KindId : -1;
    constexpr int kForcedBuilder = 6;
    int kind = unit >= 0 && unit < kEnemyCount ? MasterData::EnemyPlacementRules[unit] : -1;
    if (GameState::ForcedEntryA || GameState::ForcedEntryB) {
        kind = kForcedBuilder;
    }
    for (const FixedSlide& slide : kFixedSlides) {
        if (slide.battle == GameState::EventBattleCode && slide.slot == index) {
            SlideModelIn(index, slide.startX, 0);
            return;
        }
    }
    if (_entryBuilders.empty()) {
        BuildEntryList();
    }
    if (kind < 0 || kind >= static_cast<int>(_entryBuilders.size())) {
        kind = 0;
    }
    _entryBuilders[static_cast<std::size_t>(kind)](index);
}

void SceneStage::BuildEntryList() {
    _entryBuilders.clear();
    for (int builder = 0; builder < kEntryBuilderCount; ++builder) {
        _entryBuilders.emplace_back([this, builder](int index) { RunEntryBuilder(builder, index); });
    }
}

void SceneStage::SlideModelIn(int index, float startX, float startY) {
    const Vec2 home = _slotPositions[static_cast<std::size_t>(kSideSlots + index)];
    const Vec2 start{startX == 0 ? home.x : startX, startY == 0 ? home.y : startY};
    EntryTrack track(_modelTweens[static_cast<std::size_t>(index)], start);
    track.Wait(index * 2 + 10, start);
    track.Move(16, 0, start, home, {480, 0});
    _slotPositions[static_cast<std::size_t>(kSideSlots + index)] = start;
}

void SceneStage::RunEntryBuilder(int builder, int index) {
    const auto slot = static_cast<std::size_t>(kSideSlots + index);
    const EntryPlan plan{.index = index,
                         .home = _slotPositions[slot],
                         .tween = _modelTweens[static_cast<std::size_t>(index)],
                         .act = EntryActions{*this}};
    // Numbers past either end run the first builder of their half.
    int row = builder;
    if (row < 0) {
        row = 0;
    } else if (row >= kEntryBuilderCount) {
        row = kFirstLateBuilder;
    }
    _slotPositions[slot] = kModelEntries[static_cast<std::size_t>(row)](plan);
}

}  // namespace ember
