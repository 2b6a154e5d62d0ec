#include "support/played_game.h"

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "field/tilemap/tile_map.h"
#include "script/event/event_script_engine.h"

namespace ember::test {

void MakePlayed(ProgressRecord& progress) {
    // Beside the well of the village, where the story sends the party again and again.
    constexpr int kSquareX = 38;
    constexpr int kSquareY = 25;
    if (progress._memberCount == 0) {
        progress.AddMember(0);
    }
    // A record that has entered a map keeps its place, however a test has changed it.
    if (!progress._locationName.empty()) {
        return;
    }
    const int map = TileMap::FindMapIdByName("village");
    progress._mapId = map;
    progress._positionX = kSquareX;
    progress._positionY = kSquareY;
    progress._locationIndex = map;
    progress._locationName = GameMain::Events().LocationNameOf(map, GameMain::Language() != 0 ? 1 : 0);
}

}  // namespace ember::test
