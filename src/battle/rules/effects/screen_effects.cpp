// The battles' introductions and the effects that work on the whole screen or the field.

#include <algorithm>

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "battle/rules/battle_tables.h"
#include "battle/rules/effects/battle_effects.h"
#include "battle/rules/view/battle_field_map.h"
#include "core/util/game_util.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

// Plays the battle-wide effects as small state machines: a call to Step does one step's work and
// returns true while the effect still runs, false once it is over. _phase picks the stage, and a
// stage usually starts something on one step and polls it from the next. The longer openings spawn
// parts through Manager(), keep the handles and move on when those parts are done. Effects on the
// field go through Manager().Backdrop(), which may be null and is tested before use.
constexpr int kFadeFrames = 20;
constexpr int kChangeFrames = 50;
constexpr int kWarpQueue = 2600;
constexpr int kFillQueue = 2949;
constexpr int kMapRegister = 24;
constexpr int kMapChoices = 6;
constexpr int kAdvanceModels = 160;

// Stores the part at the running index and moves the index on. The index is not checked, so count
// must start at 0 and the container needs room for every part that is added.
template <typename Parts>
void AddPart(Parts& parts, int& count, typename Parts::value_type part) {
    parts[static_cast<std::size_t>(count++)] = std::move(part);
}

}  // namespace

// ---- 04: the plain opening.

bool BattleEffect04::Step() {
    if (_phase == 0) {
        ScreenManager::ClearFade();
        const int kind = BattleTables::battleKind;
        // Kinds 0 and 25 get the wave and end the effect on this same step, so nothing here waits
        // for the wave; other kinds stay in phase 1 until their transition is done.
        if (kind != 0 && kind != 25) {
            ScreenManager::StartTransition(0, 0, 1, 1, 130, ScreenEffect::EllipsePair);
            _phase = 1;
            return true;
        }
        ScreenManager::StartWaveTransition(120, ScreenEffect::Wave);
        return false;
    }
    return !ScreenManager::IsTransitionDone();
}

bool BattleEffect05::Step() {
    if (_phase == 0) {
        ScreenManager::FadeOutToBlack(kFadeFrames);
        _phase = 1;
        return true;
    }
    return !ScreenManager::IsFadeDone();
}

// ---- 15 and 32: the field's gate opens or closes.

void BattleEffect15::Start(int frames, int delay) {
    _phase = 0;
    _delay = delay;
    // Zero or less asks for the default of 24. The count is used for closing only; StartOpen takes
    // none.
    _frames = frames <= 0 ? 24 : frames;
}

bool BattleEffect15::Step() {
    BattleFieldMap* field = Manager().Backdrop();
    switch (_phase) {
        case 0:
            if (Waits(_delay)) {
                return true;
            }
            _phase = 1;
            [[fallthrough]];
        case 1:
            // Closing passes through here once, so its sound plays once. Opening comes back to
            // this phase on each step until the sequence is done, and only then moves the gate.
            if (_closes) {
                BattleSound::Play(89);
            } else if (!EffectRules::IsSequenceDone(Manager().State())) {
                return true;
            }
            if (field == nullptr) {
                return false;
            }
            if (_closes) {
                field->StartClose(_frames);
            } else {
                field->StartOpen();
            }
            _phase = 2;
            return true;
        default:
            return field != nullptr && !(_closes ? field->IsClosed() : field->IsOpen());
    }
}

// ---- 33: the field quakes while the gate blinks.

void BattleEffect33::Release() {
    if (BattleFieldMap* field = Manager().Backdrop()) {
        field->SetShakeOffset({});
    }
}

bool BattleEffect33::Step() {
    BattleFieldMap* field = Manager().Backdrop();
    if (field == nullptr) {
        return false;
    }
    // One random number serves both axes, so the field jolts along a diagonal. It is set on every
    // step, the last one included, which is why the offset goes back to zero before the effect
    // ends.
    const int shake = GameUtil::RandomRange(-6, 6);
    field->SetShakeOffset({static_cast<float>(shake), static_cast<float>(shake)});
    if (_phase == 0) {
        field->StartBlink();
        BattleSound::Play(87);
        _phase = 1;
        return true;
    }
    if (_phase == 1 && !field->IsBlinkDone()) {
        return true;
    }
    field->SetShakeOffset({});
    return false;
}

// ---- 38: the field changes to another map through a white fade.

void BattleEffect38::Start() {
    BattleState& state = Manager().State();
    const int chosen = state.battleRegisters[kMapRegister];
    // Values outside 0 to 5 fall back to map 0: 9 and -1 both give 0, while 5 stays 5.
    _mapIndex = chosen < kMapChoices ? std::max(chosen, 0) : 0;
    // Maps 2, 3 and 4 take names 0, 1 and 2, so map 3 loads kMapNames[1]; maps 0, 1 and 5 share
    // kMapNames[3]. The terrain row below uses the index without this shift.
    _mapName = _mapIndex >= 2 && _mapIndex <= 4 ? kMapNames[static_cast<std::size_t>(_mapIndex - 2)] : kMapNames[3];
    state.LoadTerrain(kTerrainRows[static_cast<std::size_t>(_mapIndex)]);
    BattleSound::Play(96);
    _phase = 0;
    _counter = 0;
}

// Step turns tile animation off each time it runs, so it is turned on again here for an effect
// that is dropped halfway.
void BattleEffect38::Release() {
    if (BattleFieldMap* field = Manager().Backdrop()) {
        field->animateTiles = true;
    }
}

// Three stages: 51 steps while the fill grows opaque, one step that swaps the map behind it, then
// 50 steps while the fill clears. The last of those returns before drawing.
bool BattleEffect38::Step() {
    BattleFieldMap* field = Manager().Backdrop();
    if (field == nullptr || field->GetTileMap() == nullptr) {
        return false;
    }
    field->animateTiles = false;
    const float t = std::clamp(static_cast<float>(_counter) / kChangeFrames, 0.0f, 1.0f);
    switch (_phase) {
        case 0:
            // Runs from 400 down to 200 as the fill grows: at counter 25, t is 0.5, the warp 300
            // and the alpha 0.5. The draw call divides by 100, so it gets 4 falling to 2.
            _warp.y = 400 + (200 - 400) * t;
            _fillColor.a = t;
            if (t >= 1) {
                _phase = 1;
            }
            break;
        case 1:
            // The fill became fully opaque on the step before, so the change of map is hidden
            // behind it.
            field->GetTileMap()->Load(_mapName, TileMap::kByName);
            field->GetTileMap()->StepModels(kAdvanceModels);
            _phase = 2;
            // Without this reset t would still be 1, and the next step would end the effect
            // without fading back in.
            _counter = 0;
            break;
        default:
            _warp.y = 0;
            _warp.z = 200 + (0 - 200) * t;
            _fillColor.a = 1 - t;
            if (t >= 1) {
                field->animateTiles = true;
                return false;
            }
            break;
    }
    ScreenManager::BeginCamera(0);
    field->GetTileMap()->Update();
    ScreenManager::RenderCamera(0);
    ScreenManager::DrawTextureEffect(0, 0, ScreenManager::GetCameraTexture(0), kWarpQueue, engine::kWhite,
                                     {_warp.x, _warp.y / 100, _warp.z / 100, _warp.w}, {});
    ScreenManager::FillScreenColor(kFillQueue, engine::ToColor32(_fillColor));
    ++_counter;
    return true;
}

// ---- 48: both sides march in, side A first.

bool BattleEffect48::Step() {
    switch (_phase) {
        case 0: {
            ScreenManager::FadeInFromBlack(kFadeFrames);
            int countA = 0;
            for (const int slot : Manager().GetPresentSlots(EffectSide::A)) {
                auto part = Manager().Spawn<UnitEntrancePart>();
                part->Setup(slot, EffectSide::A, true, 6.5f);
                AddPart(_sideA, countA, std::move(part));
            }
            if (BattleFieldMap* field = Manager().Backdrop()) {
                field->SetScrollSpeed(10);
                field->StartScrollIn();
            }
            int countB = 0;
            for (const int slot : Manager().GetPresentSlots(EffectSide::B)) {
                CombatantRecord& unit = Manager().GetUnit(slot, EffectSide::B);
                const engine::Vec2 at = Manager().GetUnitScreenPos(slot, EffectSide::B);
                unit.x = BattleEffectManager::ScreenToGrid(at.x, at.y).x;
                auto part = Manager().Spawn<UnitEntrancePart>();
                // Side B is set up with false, and its parts get ReleaseWait in phase 2, once side
                // A is done; side A gets true and no such call.
                part->Setup(slot, EffectSide::B, false, 6.0f);
                AddPart(_sideB, countB, std::move(part));
            }
            _phase = 1;
            return true;
        }
        case 1:
            if (AllDone(_sideA)) {
                _phase = 2;
            }
            return true;
        case 2:
            for (const auto& part : _sideB) {
                if (part) {
                    part->ReleaseWait();
                }
            }
            _phase = 3;
            return true;
        default:
            return !AllDone(_sideB);
    }
}

bool BattleEffect50::Step() {
    if (_phase == 0) {
        ScreenManager::FadeInFromBlack(kFadeFrames);
        int count = 0;
        for (const int slot : Manager().GetPresentSlots(EffectSide::A)) {
            auto part = Manager().Spawn<UnitEntrancePart>();
            part->Setup(slot, EffectSide::A, true, 8.0f);
            AddPart(_parts, count, std::move(part));
        }
        _phase = 1;
        return true;
    }
    return !AllDone(_parts);
}

bool BattleEffect51::Step() {
    if (_phase == 0) {
        ScreenManager::FadeInFromBlack(kFadeFrames);
        _advance = Manager().Spawn<SideAdvancePart>();
        _advance->Setup(EffectSide::B, true, 6.0f);
        _phase = 1;
        return true;
    }
    return !_advance->IsDone();
}

// ---- 54: riders cross under a dark sky before side B comes on and the gate opens.

void BattleEffect54::Release() {
    // Takes the dark sky away if the effect goes early. _tint stays set after phase 2 has finished
    // it, so Finish can be called twice on one part.
    if (_tint) {
        _tint->Finish();
    }
}

bool BattleEffect54::Step() {
    struct Ride {
        int delay;
        float y;
        float toX;
    };
    // Each of the four heights is used twice, once to x 520 and once to x 468. The delays count
    // from the same step, since all eight carriers are spawned together.
    constexpr std::array<Ride, 8> kRides{{{0, 204, 520},
                                          {9, 168, 520},
                                          {15, 240, 468},
                                          {24, 185, 520},
                                          {27, 204, 468},
                                          {30, 240, 520},
                                          {42, 185, 468},
                                          {48, 168, 468}}};
    switch (_phase) {
        case 0:
            ScreenManager::FadeInFromBlack(kFadeFrames);
            _tint = Manager().Spawn<ScreenTintPart>();
            _tint->Setup();
            _tint->SetColour({0, 0, 0, 0.5f});
            _advance = Manager().Spawn<SideAdvancePart>();
            _advance->Setup(EffectSide::B, false, 6.0f);
            for (std::size_t i = 0; i < kRides.size(); ++i) {
                _carriers[i] = Manager().Spawn<BattleEffect54Part>();
                _carriers[i]->Setup(kRides[i].delay, kRides[i].y, kRides[i].toX);
            }
            _phase = 1;
            return true;
        case 1:
            if (AllDone(_carriers)) {
                _fade = Manager().Spawn<ColourFadePart>();
                _fade->Setup(_tint, 10, 10, {0, 0, 0, 0});
                _phase = 2;
            }
            return true;
        case 2:
            if (_fade->IsDone()) {
                _tint->Finish();
                _advance->ReleaseWaiting();
                _phase = 3;
            }
            return true;
        case 3:
            if (_advance->IsDone()) {
                _gate = Manager().Spawn<BattleEffect15>();
                _gate->Start(60, 5);
                _phase = 4;
            }
            return true;
        default:
            return !_gate->IsDone();
    }
}

}  // namespace ember
