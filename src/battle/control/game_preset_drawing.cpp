// GamePreset: what the battle draws besides the stage's scenes.

#include "battle/control/game_preset.h"
#include "field/tilemap/tile_map.h"
#include "script/scene/scene_script_player.h"

namespace ember {

bool GamePreset::DrawStage() {
    if (_background) {
        _background->SetScroll(_background->mapWidth / 2, _background->mapHeight / 2);
        _background->Update();
    }
    return _stage && _stage->Update() == 1;
}

}  // namespace ember
