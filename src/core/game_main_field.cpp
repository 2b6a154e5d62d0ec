// GameMain: the field, its events and the overlay.

#include "core/fixed_scripts.h"
#include "core/game_bootstrap.h"
#include "core/game_main.h"
#include "core/game_registry.h"
#include "core/util/checked.h"
#include "core/util/game_util.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "field/destination/destination_map.h"
#include "field/field_manager.h"
#include "field/gimmicks/motion_gimmicks.h"
#include "field/gimmicks/screen_effect_gimmicks.h"
#include "field/gimmicks/tile_gimmicks.h"
#include "field/tilemap/tile_map.h"
#include "menu/menu_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// Shared by the calls that show, hide or close the overlay. They start this fade to black first
// and call the overlay right after it, without waiting here for the fade to end.
constexpr int kOverlayFadeLength = 20;

/// The gimmicks that scripts start by number.
enum class MapSpecial {
    // These values are the numbers that RunMapSpecial casts from, so changing one changes which
    // gimmick an existing script number starts.
    RotateChildMap = 0,
    LiftObjects = 1,
    ParticleScene = 2,
    ShipScroll = 3,
    CameraPanDown = 4,
    PaletteGlow = 5,
    ColumnWipe = 6,
    LeaderBeam = 7,
    LiftObjectsAtOnce = 8,
};

/// Starts the gimmick of a number; false when there is nothing to start, which then lets the script go on.
bool StartMapSpecial(MapSpecial special, int argument) {
    switch (special) {
        case MapSpecial::RotateChildMap:
            ChildMapRotateGimmick::Start();
            return true;
        case MapSpecial::LiftObjects:
            LiftObjectGimmick::Start();
            return true;
        case MapSpecial::ParticleScene:
            // It only works on the scene that the map started; without one there is nothing to show or play.
            if (auto* scene = dynamic_cast<ParticleSceneGimmick*>(GameMain::Field().GetGimmick())) {
                scene->Control(argument);
                return true;
            }
            return false;
        case MapSpecial::ShipScroll:
            ShipScrollGimmick::Start();
            return true;
        case MapSpecial::CameraPanDown:
            CameraPanDownGimmick::Start();
            return true;
        case MapSpecial::PaletteGlow:
            PaletteGlowGimmick::Start(argument);
            return true;
        case MapSpecial::ColumnWipe:
            ColumnWipeGimmick::Start(argument);
            return true;
        case MapSpecial::LeaderBeam:
            LeaderBeamGimmick::Start(argument);
            return true;
        case MapSpecial::LiftObjectsAtOnce:
            LiftObjectGimmick::StartAtOnce();
            return true;
    }
    // Reached by a number that has no case, such as 9. RunMapSpecial passes its number on
    // unchecked and relies on this answer.
    return false;
}

/// These set MainFlags::mapSpecialDone themselves. Scripts do not wait for the others. A particle scene is only told
/// to play or show, so a script goes on at once after it, as after a gimmick that this game does not have.
bool ReportsItsEnd(MapSpecial special) {
    using enum MapSpecial;
    return special == RotateChildMap || special == LiftObjects || special == ColumnWipe;
}

/// One hero leads an army from the start, with a formation and an order of his own.
void GiveCommanderHisArmy(ProgressRecord& progress) {
    constexpr int kUsualFormation = 2;
    constexpr int kOwnFormation = 6;
    constexpr int kOwnOrder = 44;
    constexpr int kOwnOrderSlot = 5;
    // The order's number goes into the list here and indexes the flag set below, so both must use
    // the same constant.
    progress._commandList[kOwnOrderSlot] = kOwnOrder;
    // Holds the number of a formation, not a count: the load check reads this field as the army's
    // second formation and bounds it like one.
    progress._commandCount = kOwnFormation;
    // Formation 6 takes the place of formation 2 instead of joining it.
    progress._flagSet32[kUsualFormation] = false;
    progress._flagSet32[kOwnFormation] = true;
    progress._flagSet96[kOwnOrder] = true;
}

}  // namespace

TileMap& GameMain::GetTileMap() {
    return Field().GetTileMap();
}

const MapRecord& GameMain::GetMapInfo() {
    return Field().GetMapRecord();
}

std::string GameMain::GetMapName() {
    return MessageTable::GetText(MessageCategory::Place, GetMapInfo().nameTextId);
}

CharacterSprite* GameMain::GetPlayer() {
    // Null while no field is registered, so callers must test the result, as CaptureFieldState
    // does.
    return GameRegistry::Get().field ? &Field().GetLeader() : nullptr;
}

CharacterSprite* GameMain::GetFieldObject(int index) {
    return GameRegistry::Get().field ? Field().GetFieldObject(index) : nullptr;
}

int GameMain::GetFieldObjectX(int index) {
    const CharacterSprite* object = GetFieldObject(index);
    // A missing object gives 0, the same answer as an object in column 0. A caller that must tell
    // them apart should test GetFieldObject for null.
    return object != nullptr ? object->_tileX : 0;
}

int GameMain::GetFieldObjectY(int index) {
    const CharacterSprite* object = GetFieldObject(index);
    return object != nullptr ? object->_tileY : 0;
}

int GameMain::GetSpriteScreenX(const CharacterSprite& sprite) {
    return sprite.GetScreenX();
}

int GameMain::GetSpriteScreenY(const CharacterSprite& sprite) {
    return sprite.GetScreenY();
}

void GameMain::FindTileMapObject(std::string_view name, int dx, int dy) {
    // Moves the named object by dx and dy and returns nothing, although the name speaks of
    // finding.
    GetTileMap().MoveObjectByName(name, dx, dy);
}

void GameMain::PlaceTileMapObject(std::string_view name, int x, int y) {
    GetTileMap().SetObjectPositionByName(name, x, y);
}

void GameMain::SetTileMapObject(std::string_view name, int value) {
    // Any value other than 0 counts as true, negative ones included.
    GetTileMap().SetObjectValueByName(name, value != 0);
}

void GameMain::SetTileMapObjectAlpha(std::string_view name, float alpha) {
    GetTileMap().SetObjectAlphaByName(name, alpha);
}

void GameMain::SetFloorSwitch(int index, int on) {
    GetTileMap().SetSwitch(index, on);
}

void GameMain::SwitchMapObjectAt(int x, int y, int mode) {
    constexpr std::uint32_t kSwitchSoundFlags = 0x90000;
    // Keeps bits 16 and 19 of the tile's flags: a tile with 0x10003 hands on 0x10000, and one with
    // neither bit hands on 0.
    const std::uint32_t flags = GetTileMap().GetTileFlags(x, y) & kSwitchSoundFlags;
    // The flags above are read by tile, while the toggle takes the converted screen position,
    // doubled on both axes.
    GetTileMap().ToggleSwitchAt(GameUtil::ToScreenX(x) * 2, GameUtil::ToScreenY(y) * 2, mode, flags);
}

void GameMain::RunMapSpecial(int number, int argument, int /*second*/, int /*third*/, std::string_view /*name*/) {
    const auto special = static_cast<MapSpecial>(number);
    // Cleared before the start, so that a gimmick that reports its end while it starts is not
    // overwritten.
    Flags().mapSpecialDone = false;
    const bool started = StartMapSpecial(special, argument);
    // Number 0 starts and leaves the flag false until the gimmick sets it. Number 7 starts but
    // never reports, and 9 starts nothing, so for both the flag is set at once and a waiting
    // script can go on.
    if (!started || !ReportsItsEnd(special)) {
        Flags().mapSpecialDone = true;
    }
}

void GameMain::CaptureFieldState() {
    ProgressRecord& progress = Progress();
    // Written even without a field. The load check refuses a record that resumes in any other
    // mode.
    progress._resumeMode = ProgressRecord::kResumeOnField;
    // Without a leader the record keeps the position and facing it already had.
    if (const CharacterSprite* player = GetPlayer()) {
        progress._positionX = player->_tileX;
        progress._positionY = player->_tileY;
        progress._direction = player->_facing;
    }
    if (GameRegistry::Get().field) {
        Field().CaptureObjects();
    }
    // RestoreFieldState plays the music saved here.
    AudioManager::SaveCurrentBgm();
}

void GameMain::RestoreFieldState() {
    Field().PrepareRestore();
    // The leader is drawn as the hero's record remembers, not as whoever led in this process before the load.
    if (const int hero = Progress()._members[0]; hero != kNoCharacter) {
        // Skipped when the first place of the party is empty; the graphic then stays as it was.
        Field()._leaderGraphic = Character(hero).ResourceIndex;
    }
    AudioManager::PlaySavedBgm();
}

void GameMain::StartEvent(int number, int argument) {
    // Only this entry by number sets the flag; StartEventByName leaves it as it is.
    Flags().eventRunning = true;
    StartEventByName(PaletteTable::GetEventName(number), argument);
}

void GameMain::StartEventByName(std::string_view name, int argument) {
    // Nothing here gives control back when the event ends; LeaveEventMode is what enables it
    // again.
    Field().SetControlDisabled(1);
    Events().StartEventByName(name, argument);
}

void GameMain::EnterEventMode() {
    Flags().eventRunning = true;
    Field().SetControlDisabled(1);
}

void GameMain::LeaveEventMode() {
    Flags().eventRunning = false;
    Field().SetControlDisabled(0);
    // EndBattleFlow reads this flag to skip its script. Clearing it here keeps a skip set during
    // one event from silencing the script after a later battle.
    Flags().skipAfterBattleScript = false;
}

void GameMain::OpenFieldMenu() {
    MenuManager::GetInstance().RequestScreen(ScreenId::FieldMenu, false);
    SetState(MainState::Menu);
}

void GameMain::StartOpeningScenario() {
    constexpr int kCommander = 4;
    // The field keeps no opening flag to set here: nothing in the field would read one.
    const int hero = Progress()._members[0];
    if (hero == kCommander) {
        // Done before the start event is launched, so the event finds the army in place.
        GiveCommanderHisArmy(Progress());
    }
    // The index is tested before At reads the table; a hero outside it gets the default start.
    if (HasIndex(FixedScripts::kHeroStarts, hero)) {
        Events().StartEventByNameDefault(At(FixedScripts::kHeroStarts, hero));
    } else {
        Events().StartEventByNameDefault(FixedScripts::kDefaultStart);
        const int map = TileMap::FindMapIdByName(FixedScripts::kDefaultMap);
        // The identifier joins the map's number with its music. Only the default start requests a
        // map here; a hero's own script gets none from this function.
        Field().RequestMapChange(MapId::Make(map, TileMap::GetMapEntry(map).music), FixedScripts::kDefaultTileX,
                                 FixedScripts::kDefaultTileY, 1);
    }
    // Runs after either start, for whoever holds the first place of the party at this point.
    Progress().UnlockMemberFormation(Progress()._members[0]);
    GameBootstrap::ActivityCode = GameBootstrap::kNoActivity;
}

bool GameMain::ShowOverlay(int mode) {
    ScreenManager::FadeOutToBlack(kOverlayFadeLength);
    return Overlay().Show(mode);
}

bool GameMain::ShowOverlayMode(int mode) {
    // Set before Show, so the code is in place when the overlay opens. ShowOverlay by itself
    // leaves the earlier code standing.
    Overlay()._returnCode = mode;
    return ShowOverlay(mode);
}

void GameMain::ShowOverlayAlt() {
    ScreenManager::FadeOutToBlack(kOverlayFadeLength);
    Overlay().OpenWorldView();
}

void GameMain::HideOverlay() {
    ScreenManager::FadeOutToBlack(kOverlayFadeLength);
    Overlay().Hide();
}

void GameMain::CloseOverlay() {
    ScreenManager::FadeOutToBlack(kOverlayFadeLength);
    Overlay().Close();
}

bool GameMain::IsOverlayClosed() {
    return Overlay().IsClosed();
}

}  // namespace ember
