#include "menu/command/gauge_number_display.h"

#include <cmath>
#include <string>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "storage/file_util.h"

namespace ember {
namespace {

constexpr std::string_view kDigitPrefix = "battle/gauge/digit";
constexpr std::string_view kSeparatorName = "battle/gauge/slash.png";
constexpr int kPlaces = 6;
constexpr float kDigitScale = 0.34F;
constexpr int kDigitPitch = 11;
/// Where the two lines stand against the point on which the figure's feet rest.
constexpr int kNumbersX = 26;
constexpr int kHpLineY = -44;
constexpr int kLifeLineY = -26;
/// Over the figures, under the windows.
constexpr int kQueue = 3000;

struct FormationOffsets {
    int formation;
    std::array<engine::Vec2, kPlaces> offsets;
};

constexpr engine::Vec2 kNone{0, 0};
constexpr engine::Vec2 kReserveShift{12, 0};
const std::array<FormationOffsets, 9> kOffsets{{
    {0, {kNone, kNone, kNone, kNone, kNone, kReserveShift}},
    {2, {kNone, kNone, kNone, {0, -16}, {0, 16}, kReserveShift}},
    {4, {kNone, kNone, kNone, {0, -28}, {0, 28}, kReserveShift}},
    {6, {kNone, kNone, {134, 0}, kNone, kNone, kReserveShift}},
    {7, {kNone, kNone, kNone, {70, 48}, {70, -58}, kReserveShift}},
    {9, {kNone, kNone, kNone, kNone, {-12, 0}, kReserveShift}},
    {12, {kNone, {134, -20}, {134, 0}, kNone, kNone, kNone}},
    {13, {kNone, {134, -20}, {134, 0}, kNone, kNone, kNone}},
    {18, {kNone, {72, 48}, kNone, kNone, kNone, kReserveShift}},
}};

}  // namespace

void GaugeNumberDisplay::LoadResources() {
    for (int digit = 0; digit < std::ssize(_digitTextures); ++digit) {
        engine::TextureHandle& texture = At(_digitTextures, digit);
        if (!texture) {
            texture = FileUtil::LoadTexture(std::string(kDigitPrefix) + std::to_string(digit) + ".png");
        }
    }
    _separatorTexture = FileUtil::LoadTexture(kSeparatorName);
}

void GaugeNumberDisplay::ReleaseAll() {
    _digitTextures = {};
    _separatorTexture = {};
    _numbers.clear();
    _visible = false;
}

void GaugeNumberDisplay::RefreshAll(const SceneScriptPlayer& stage) {
    _numbers.clear();
    const GamePreset& preset = GameMain::Preset();
    for (int position = 0; position < kPlaces; ++position) {
        const BattleUnit& unit = *preset.AllyUnits.at(static_cast<std::size_t>(position));
        if (stage.Stage().Sprite(position) == nullptr || unit._isVacant) {
            _numbers.push_back({-1, 0, -1, 0});
            continue;
        }
        _numbers.push_back({unit.GetHp(), unit.GetMaxHp(), unit.GetLife(), unit.GetMaxLife()});
    }
    _visible = true;
}

void GaugeNumberDisplay::Draw(const SceneScriptPlayer& stage) const {
    if (!_visible || !_separatorTexture) {
        return;
    }
    const std::array<engine::Vec2, kPlaces> offsets = GetSlotOffsets(GameMain::Progress()._formation);
    for (int position = 0; position < std::ssize(_numbers); ++position) {
        const Numbers& numbers = At(_numbers, position);
        if (numbers.hp < 0) {
            continue;
        }
        const engine::Vec2 home = engine::Vec2(stage.Stage()._slotBasePositions.at(static_cast<std::size_t>(position)));
        const engine::Vec2 place = home + At(offsets, position);
        const int x = static_cast<int>(place.x) + kNumbersX;
        const auto line = [&](int value, int maximum, int y) {
            int pen = DrawNumber(value, x, y, GetValueColor(value, maximum));
            ScreenManager::DrawTextureTinted(pen, y, _separatorTexture, kQueue, DrawFlags::kFlipY, {1, 1, 1, 1},
                                             kDigitScale);
            pen += kDigitPitch;
            DrawNumber(maximum, pen, y, {1, 1, 1, 1});
        };
        line(numbers.hp, numbers.maxHp, static_cast<int>(place.y) + kHpLineY);
        line(numbers.life, numbers.maxLife, static_cast<int>(place.y) + kLifeLineY);
    }
}

int GaugeNumberDisplay::DrawNumber(int value, int x, int y, engine::Color color) const {
    const std::vector<int> digits = ToDigits(value);
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        ScreenManager::DrawTextureTinted(x, y, At(_digitTextures, *digit), kQueue, DrawFlags::kFlipY, color,
                                         kDigitScale);
        x += kDigitPitch;
    }
    return x;
}

std::array<engine::Vec2, 6> GaugeNumberDisplay::GetSlotOffsets(int formation) {
    for (const FormationOffsets& row : kOffsets) {
        if (row.formation == formation) {
            return row.offsets;
        }
    }
    return {};
}

engine::Color GaugeNumberDisplay::GetValueColor(int value, int maximum) {
    if (value <= 0) {
        return {1, 0, 0, 1};
    }
    if (value < maximum / 2) {
        return {1, 0.5F, 0, 1};
    }
    return {1, 1, 1, 1};
}

int GaugeNumberDisplay::CountDigits(int value) {
    if (value <= 0) {
        return 1;
    }
    return static_cast<int>(std::floor(std::log10(static_cast<float>(value)))) + 1;
}

std::vector<int> GaugeNumberDisplay::ToDigits(int value) {
    std::vector<int> digits;
    const int count = CountDigits(value);
    for (int k = 0; k < count; ++k) {
        digits.push_back(std::abs(value % 10));
        value /= 10;
    }
    return digits;
}

}  // namespace ember
