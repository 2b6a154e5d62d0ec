// GamePreset: the background map behind the stage, and the waves that some of them ripple with.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "battle/control/game_preset.h"
#include "data/battle/game_state.h"
#include "data/master/battle_static_tables.h"
#include "data/master/master_data.h"
#include "field/tilemap/tile_map.h"
#include "render/components/background_layers.h"

namespace ember {
namespace {

/// The waves of a background, by the file name of its map.
struct BackgroundWaves {
    std::string_view map;
    float waveAX;
    float waveAY;
    float waveStepA;
    float waveBX;
    float waveBY;
    float waveStepB;
};

/// The summit's thin air shimmers slowly; the cave's damp ripples a little faster.
constexpr std::array<BackgroundWaves, 2> kBackgroundWaves{{
    {"summit", 0.0F, 0.0F, 0.0F, 8.0F, 0.015F, 0.03F},
    {"cave", 0.0F, 0.0F, 0.0F, 4.0F, 0.01F, 0.05F},
}};

/// The maps of the two switches of the closing show, and the waves of the first.
constexpr std::string_view kDefaultBackground = "maps/battle/road";
constexpr std::string_view kDefaultBackgroundKey = "road";
constexpr std::string_view kSecondBackground = "maps/battle/summit";

/// Every battle background lies in this folder.
constexpr std::string_view kBattleMapFolder = "maps/battle/";

/// The numbered battles that are fought on a background of their own, whatever their definition names.
struct FixedBackground {
    int battle;
    int key;
};
constexpr std::array<FixedBackground, 12> kFixedBackgrounds{{
    {4, 340},
    {9, 49},
    {10, 49},
    {16, 180},
    {29, 147},
    {177, 69},
    {178, 232},
    {179, 2},
    {180, 292},
    {181, 14},
    {182, 69},
    {183, 145},
}};

/// The key of a numbered battle's background; below 0 keeps the map where the battle started.
int BackgroundKeyOf(int battle, const BattleDefinition& definition) {
    for (const FixedBackground& row : kFixedBackgrounds) {
        if (row.battle == battle) {
            return row.key;
        }
    }
    return definition._battleMap;
}

/// The groups of the battle backgrounds, by map name; the battle's rules read the classes that they give. Within a
/// group the order counts: a few places of it give a class more.
struct BackgroundGroup {
    int group;
    std::span<const std::string_view> names;
};
// The harbour's quay is open ground as the road is, so a bout of the Tide Games keeps the road's rules.
constexpr std::array<std::string_view, 2> kOpenGroundBackgrounds{"maps/battle/road", "maps/battle/harbour"};
constexpr std::array<std::string_view, 1> kUnderGroundBackgrounds{"maps/battle/cave"};
// The light-tower's hall, within the tower, is fought as the tower's top is.
constexpr std::array<std::string_view, 2> kHeightBackgrounds{"maps/battle/summit", "maps/battle/hall"};
constexpr std::array<BackgroundGroup, 3> kBackgroundGroups{{
    {0, kOpenGroundBackgrounds},
    {2, kUnderGroundBackgrounds},
    {5, kHeightBackgrounds},
}};

/// The place of that name in one of the groups, or nothing.
struct GroupPlace {
    int group = -1;
    int place = -1;
};
GroupPlace FindBackgroundGroup(std::string_view name) {
    for (const BackgroundGroup& entry : kBackgroundGroups) {
        const auto found = std::ranges::find(entry.names, name);
        if (found != entry.names.end()) {
            return {entry.group, static_cast<int>(found - entry.names.begin())};
        }
    }
    return {};
}

/// The battles of the ditch and the briars stand on broken ground, and the tallow herald's hall on a ground of its
/// own, whatever their maps.
constexpr int kFirstDitchBattle = 116;
constexpr int kLastDitchBattle = 119;
constexpr int kDitchClassD = 5;
constexpr int kTallowHallBattle = 94;

/// What a scripted battle that names no numbered battle reads of its definition: nothing of its own.
BattleDefinition NoDefinition() {
    BattleDefinition none;
    none._leaderHpFactor = 1;
    none._followerHpFactor = 1;
    for (int* field : {&none._ladderRow, &none._encounterGroup, &none._enemyCount, &none._formation,
                       &none._reinforcementCount, &none._reinforcementChance, &none._battleEvent, &none._valueC,
                       &none._enemyStatBase, &none._battleMap, &none._ruleRound, &none._valueD}) {
        *field = -1;
    }
    std::ranges::fill(none._enemies, -1);
    std::ranges::fill(none._valuesB, -1);
    std::ranges::fill(none._reinforcements, -1);
    std::ranges::fill(none._slotPositions, -1);
    return none;
}

/// The text after the last directory separator.
std::string_view FileNamePart(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void GamePreset::ApplyBackgroundWaves(std::string_view mapName) {
    const std::string_view key = FileNamePart(mapName);
    for (const BackgroundWaves& row : kBackgroundWaves) {
        if (row.map == key) {
            BackgroundParamsFound = true;
            WaveAX = row.waveAX;
            WaveAY = row.waveAY;
            WaveStepA = row.waveStepA;
            WaveBX = row.waveBX;
            WaveBY = row.waveBY;
            WaveStepB = row.waveStepB;
            return;
        }
    }
    BackgroundParamsFound = false;
    WaveAX = 0.0F;
    WaveAY = 0.0F;
    WavePhaseA = 0.0F;
    WaveStepA = 0.0F;
    WaveBX = 12.0F;
    WaveBY = 0.02F;
    WavePhaseB = 0.0F;
    WaveStepB = 0.02F;
}

std::string GamePreset::BattleMapName(int key) {
    return std::string(kBattleMapFolder) + std::string(BattleStaticTables::GetPresetName(key));
}

void GamePreset::LoadBattleBackground() {
    RotateAngle = 0.0F;
    RotateScale = 0.0F;
    ScreenOffset = {};
    // Every scripted battle takes its own definition, also those fought before a moving picture.
    if (GameState::BattleOrigin == battle_origins::kScripted) {
        const int battle = GameState::EventBattleCode;
        const bool numbered = battle >= 1 && battle <= kBattleDefinitionCount;
        GameState::BattleRow = numbered ? MasterData::BattleDefinitionTable[battle - 1] : NoDefinition();
    }
    _battleBackgroundName.clear();
    _backgroundName.clear();
    if (GameState::EventCode28 || GameState::EventCode21) {
        _effectBackground = std::make_unique<BackgroundLayerSlot>();
        _effectBackground->Start(GameState::EventCode28 ? BackgroundLayerSlot::Kind::Reel
                                                        : BackgroundLayerSlot::Kind::Wandering);
        return;
    }
    _background = std::make_unique<TileMap>();
    const std::string saved = GameState::MapName;
    if (GameState::BattleOrigin == battle_origins::kScripted) {
        const int key = BackgroundKeyOf(GameState::EventBattleCode, GameState::BattleRow);
        if (key >= 0) {
            GameState::MapName = BattleMapName(key);
        }
        if (!GameState::MapName.starts_with(kBattleMapFolder)) {
            GameState::MapName = std::string(kBattleMapFolder) + GameState::MapName;
        }
    }
    ClassifyBackground(GameState::MapName);
    ApplyBackgroundWaves(GameState::MapName);
    _battleBackgroundName = GameState::MapName;
    if (!_background->Load(_battleBackgroundName)) {
        _battleBackgroundName = GameState::kDefaultMapName;
        _background->Load(_battleBackgroundName);
    }
    _backgroundName = _battleBackgroundName;
    _background->FinishLoading();
    _background->SetScroll(_background->mapWidth / 2 - 6, _background->mapHeight / 2 + 1, 0, 0);
    GameState::MapName = saved;
}

void GamePreset::ClassifyBackground(std::string_view mapName) {
    GameState::BackgroundClassC = 0;
    GameState::BackgroundClassD = 0;
    const int battle = GameState::EventBattleCode;
    if (battle >= kFirstDitchBattle && battle <= kLastDitchBattle) {
        GameState::BackgroundClassD = kDitchClassD;
    }
    if (battle == kTallowHallBattle) {
        GameState::BackgroundClassC = 1;
    }
    const GroupPlace found = FindBackgroundGroup(mapName);
    switch (found.group) {
        case 0:
            GameState::BackgroundClassB = 5;
            break;
        case 1:
            GameState::BackgroundClassB = 7;
            if (found.place == 3) {
                GameState::BackgroundClassD = 7;
            }
            break;
        case 2:
            GameState::BackgroundClassA = 1;
            if (found.place == 5) {
                GameState::BackgroundClassC = 1;
            }
            break;
        case 3:
            GameState::BackgroundClassA = 2;
            if (found.place <= 1) {
                GameState::BackgroundClassC = 2;
            }
            break;
        case 4:
            GameState::BackgroundClassA = 3;
            break;
        case 5:
            GameState::BackgroundClassA = 4;
            break;
        default:
            break;
    }
}

void GamePreset::ReloadBackground(std::string_view map, std::string_view wavesOf) {
    ApplyBackgroundWaves(wavesOf);
    if (!_background) {
        return;
    }
    _background->Load(map);
    _backgroundName = map;
    _background->FinishLoading();
    _background->SetScroll(_background->mapWidth / 2 - 6, _background->mapHeight / 2 + 1);
}

void GamePreset::LoadDefaultBackground() {
    ReloadBackground(kDefaultBackground, kDefaultBackgroundKey);
}

void GamePreset::LookupPresetByName() {
    ReloadBackground(kSecondBackground, GameState::MapName);
}

void GamePreset::ReloadBattleBackground() {
    if (_battleBackgroundName.empty()) {
        return;
    }
    ReloadBackground(_battleBackgroundName, _battleBackgroundName);
}

}  // namespace ember
