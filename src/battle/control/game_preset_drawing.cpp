// GamePreset: what the battle draws besides the stage's scenes.

#include <array>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "field/tilemap/tile_map.h"
#include "script/scene/scene_script_player.h"
#include "text/panels/text_overlay.h"

namespace ember {
namespace {

constexpr std::array<const char*, 3> kChoiceNames{"Fight", "Guard", "Run"};
constexpr int kMenuX = 24;
constexpr int kMenuY = 390;
constexpr int kMenuWidth = 180;
constexpr int kMenuHeight = 126;
constexpr int kLineHeight = 30;

}  // namespace

bool GamePreset::DrawStage() {
    if (_background) {
        _background->SetScroll(_background->mapWidth / 2, _background->mapHeight / 2);
        _background->Update();
    }
    return _stage && _stage->Update() == 1;
}

void GamePreset::DrawCommandMenu() {
    TextOverlay& menu = GameMain::TextLayer(0);
    menu.ClearTexts();
    menu.SetOrigin(kMenuX, kMenuY);
    menu.SetSize(kMenuWidth, kMenuHeight);
    for (int row = 0; row < std::ssize(kChoiceNames); ++row) {
        const bool chosen = row == static_cast<int>(_cursor);
        menu.AddText(kChoiceNames[row], 0, row * kLineHeight, chosen ? TextColor::Chosen : TextColor::Normal);
    }
}

}  // namespace ember
