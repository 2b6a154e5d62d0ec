// GamePreset: what the battle draws besides the stage's scenes.

#include "battle/control/game_preset.h"
#include "field/tilemap/tile_map.h"
#include "menu/command/gauge_number_display.h"
#include "script/scene/scene_script_player.h"

namespace ember {

bool GamePreset::DrawStage() {
    if (_background) {
        _background->SetScroll(_background->mapWidth / 2, _background->mapHeight / 2);
        _background->Update();
    }
    if (!_stage) {
        return false;
    }
    const bool listShown = _stage->Update() == 1;
    if (_gauges) {
        _gauges->Draw(*_stage);
    }
    return listShown;
}

}  // namespace ember
