#include "menu/panels/menu_grid_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/game_main.h"
#include "core/option_data.h"
#include "engine/graphics/material.h"
#include "input/controller_mapping.h"
#include "menu/command/menu_help_line.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"
#include "text/windows/window_layout.h"

namespace ember {
namespace {

constexpr std::string_view kPanelName = "MenuGridPanel";
constexpr float kIconScale = 0.18f;
constexpr float kGap = 10.0f;
constexpr int kLabelFlags = 8;
constexpr engine::Rect kLabelRect{0, 0, 21, 13};
/// Over a battle's field the page hint stands on its own dark plate beside the help line, as high as the line and
/// clear of the screen's edge: the keys above, their words below in light letters as large as the line can hold.
constexpr engine::Rect kBattleLabelRect{0, 0, 21, 18};
constexpr int kBattlePlateLeft = 810;
constexpr int kBattlePlateWidth = 142;
constexpr float kBattleKeysRise = 10;
constexpr float kBattleWordsDrop = 14;
constexpr int kPlateInset = 8;

/// A hint: the actions whose keys it shows, and what it says.
struct CellDefinition {
    std::vector<int> actions;
    int message;
};

const std::array<CellDefinition, MenuGridPanel::kCellCount>& Definitions() {
    static const std::array<CellDefinition, MenuGridPanel::kCellCount> definitions{{
        {{5}, 1483},
        {{4}, 1462},
        {{6}, 1461},
        {{7}, 1463},
        {{7}, 1464},
        {{9, 8}, 1481},
        {{10}, 1462},
        {{6}, 1476},
        {{6}, 1466},
        {{6}, 1470},
        {{10}, 1477},
        {{4}, 1478},
        {{7}, 1471},
        {{7}, 1465},
        {{7}, 1480},
        {{7}, 1468},
        {{5}, 1469},
        {{7}, 1467},
        {{7}, 1474},
        {{7}, 1475},
        {{7}, 1482},
        // The destination map's: its places' view turns to the world, the world's view back to the places.
        {{7}, 1490},
        {{7}, 1464},
        {{6}, 1484},
        {{10}, 1485},
        {{}, 0},
        // The army battle's: confirm held calls the orders, the third button the report, start the pause.
        {{4}, 1487},
        {{6}, 1488},
        {{10}, 1489},
        // The shop's count, which the page keys turn.
        {{9, 8}, 1491},
    }};
    return definitions;
}

/// The hint of each command button picture, 1 to 29. The army's orders, report and pause (23, 25 and 26) have theirs;
/// the battle's other pictures (22 and 24) have none;
/// the switch between two lists, and the bidding's withdrawal and view, take the hints that say so.
constexpr std::array<int, 30> kCellOfCommand{25, 2,  3,  25, 25, 4,  8, 10, 11, 9,  25, 7,  13, 14, 15,
                                             16, 17, 23, 18, 19, 20, 6, 25, 26, 25, 27, 28, 12, 9,  24};

/// Pad icons unless the player chose the keyboard's.
std::string IconName(int action) {
    const OptionData& options = GameMain::Options();
    if (options.GetFlagA() == 0) {
        int button = 0;
        for (std::size_t index = 0; index < options.keysA.size(); ++index) {
            if (options.keysA[index] == action) {
                button = static_cast<int>(index);
                break;
            }
        }
        return ControllerMapping::GetPadButtonLabel(button);
    }
    return ControllerMapping::GetKeyName(options.keysB.at(static_cast<std::size_t>(action)));
}

engine::Vec2 SlotPosition(int slot, float width) {
    switch (slot) {
        case 0:
            return {-430, -230};
        case 1:
            return {-width / 2, -230};
        case 2:
            return {430 - width, -230};
        case 3:
            return {-320, -175};
        case 4:
            return {-320, -145};
        case 5:
            return {-320, -115};
        default:
            return {320 - width, -175};
    }
}

/// The battle's page hint, on its plate: the plate's left edge, level with the help line's middle.
constexpr int kBattleHintSlot = 6;

WindowRect BattlePlate() {
    return {kBattlePlateLeft, MenuHelpLine::kY, kBattlePlateWidth, MenuHelpLine::kHeight};
}

engine::Vec2 PlaceOf(int slot, float width, bool battle) {
    if (battle && slot == kBattleHintSlot) {
        const WindowRect plate = BattlePlate();
        return {static_cast<float>(plate.x) - 480.0f, 270.0f - static_cast<float>(plate.y) - plate.height * 0.5f};
    }
    return SlotPosition(slot, width);
}

bool LostItsPictures(const UiGroup& cell) {
    return std::ranges::any_of(cell.GetChildren(), [](const std::shared_ptr<UiWidget>& part) {
        const auto* icon = dynamic_cast<const UiSprite*>(part.get());
        return icon != nullptr && !icon->GetTexture();
    });
}

bool IsSlot(int slot) {
    return slot >= 0 && slot < MenuGridPanel::kSlotCount;
}

}  // namespace

MenuGridPanel::MenuGridPanel() : UiGroup(std::string(kPanelName)), _pictures(GameMain::Options().GetFlagA()) {
    _cellIndex.fill(kEmptyCell);
}

void MenuGridPanel::Update() {
    const int pictures = GameMain::Options().GetFlagA();
    const bool picturesChanged = std::exchange(_pictures, pictures) != pictures;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        const int index = _cellIndex[at];
        // The menus' pictures are let go when a mode such as the army battle loads its own, and a hint built before
        // would show its words without its keys.
        if (index != kEmptyCell && (picturesChanged || LostItsPictures(*_cells[at].group))) {
            // A hidden hint is hidden in its parts.
            const auto& parts = _cells[at].group->GetChildren();
            const bool visible = parts.empty() || parts.back()->IsVisible();
            SetCell(slot, kEmptyCell);
            SetCell(slot, index);
            InvokeCell(slot, visible);
        }
    }
    UiGroup::Update();
}

int MenuGridPanel::MapCommandToCell(int command) {
    if (command < 0 || command >= static_cast<int>(kCellOfCommand.size())) {
        return kEmptyCell;
    }
    return kCellOfCommand[static_cast<std::size_t>(command)];
}

int MenuGridPanel::GetCellIndex(int slot) const {
    return IsSlot(slot) ? _cellIndex[static_cast<std::size_t>(slot)] : kEmptyCell;
}

std::shared_ptr<UiGroup> MenuGridPanel::GetCell(int slot) const {
    return IsSlot(slot) ? _cells[static_cast<std::size_t>(slot)].group : nullptr;
}

float MenuGridPanel::GetCellWidth(int slot) const {
    return IsSlot(slot) ? _cells[static_cast<std::size_t>(slot)].width : 0.0f;
}

MenuGridPanel::Cell MenuGridPanel::CreateCell(int index, bool onPlate) const {
    const CellDefinition& definition = Definitions().at(static_cast<std::size_t>(index));
    Cell cell{std::make_shared<UiGroup>(fmt::format("GuideCell{}", index)), 0.0f};
    std::vector<std::shared_ptr<UiSprite>> icons;
    for (const int action : definition.actions) {
        auto icon = std::make_shared<UiSprite>(MenuPicturePath(IconName(action)), "GuideIcon");
        icon->SetScale(kIconScale, kIconScale);
        if (!icons.empty()) {
            cell.width += kGap;
        }
        const float width = icon->GetWidth();
        icon->SetPosition(cell.width + width / 2, 0);
        cell.width += width;
        icons.push_back(std::move(icon));
    }
    auto label = std::make_shared<UiLabel>("GuideLabel", "", onPlate ? kBattleLabelRect : kLabelRect);
    label->SetMessage(MessageCategory::System, definition.message);
    label->SetDrawFlags(kLabelFlags);
    if (onPlate) {
        // The keys centred in the plate's upper half, the words centred below them.
        const float plateWidth = static_cast<float>(BattlePlate().width);
        const float keysLeft = (plateWidth - cell.width) / 2;
        for (std::shared_ptr<UiSprite>& icon : icons) {
            icon->SetPosition(keysLeft + icon->GetLocalPosition().x, kBattleKeysRise);
            cell.group->AddChild(std::move(icon));
        }
        const float wordsLeft = (plateWidth - label->MeasureWidth()) / 2;
        label->SetPosition(wordsLeft + label->GetWidth() / 2, -kBattleWordsDrop);
        cell.width = plateWidth;
        cell.group->AddChild(std::move(label));
        ColourLabels(*cell.group, true);
        return cell;
    }
    for (std::shared_ptr<UiSprite>& icon : icons) {
        cell.group->AddChild(std::move(icon));
    }
    if (cell.group->GetCount() > 0) {
        cell.width += kGap;
    }
    label->SetPosition(cell.width + label->GetWidth() / 2, 0);
    cell.width += label->MeasureWidth();
    cell.group->AddChild(std::move(label));
    ColourLabels(*cell.group, _lightText);
    return cell;
}

void MenuGridPanel::ColourLabels(const UiGroup& cell, bool light) {
    for (const auto& child : cell.GetChildren()) {
        if (const auto label = std::dynamic_pointer_cast<UiLabel>(child)) {
            // The outline is always white: light words go without it.
            label->SetColorByIndex(light ? LabelColor::White : LabelColor::Black);
            label->SetDrawFlags(light ? 0 : kLabelFlags);
        }
    }
}

bool MenuGridPanel::IsOnPlate(int slot) const {
    return _battlePlaces && slot == kBattleHintSlot;
}

void MenuGridPanel::SetLightText(bool light) {
    _lightText = light;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (const Cell& cell = _cells[static_cast<std::size_t>(slot)]; cell.group) {
            ColourLabels(*cell.group, light || IsOnPlate(slot));
        }
    }
}

WindowRect MenuGridPanel::GetBattlePlate() const {
    const auto& parts = _cells[kBattleHintSlot].group ? _cells[kBattleHintSlot].group->GetChildren()
                                                      : std::vector<std::shared_ptr<UiWidget>>{};
    if (!_battlePlaces || parts.empty() || !parts.back()->IsVisible()) {
        return {};
    }
    return BattlePlate();
}

void MenuGridPanel::Draw() {
    if (const WindowRect plate = GetBattlePlate(); plate.width > 0) {
        if (!_plate.IsVisible()) {
            _plate.SetStyle(FrameStyle::Dusk);
        }
        _plate.SetRect(plate);
        _plate.Draw();
        // The plate's dark inside goes under the keys' pictures, which a window's own fill would dim.
        DrawWindowFill({plate.x + kPlateInset, plate.y + kPlateInset, plate.width - 2 * kPlateInset,
                        plate.height - 2 * kPlateInset},
                       engine::kDefaultRenderQueue - 1);
    }
    UiGroup::Draw();
}

void MenuGridPanel::SetCell(int slot, int index) {
    if (!IsSlot(slot)) {
        return;
    }
    if (GameMain::Options().GetFlag() == 0) {
        index = kEmptyCell;
    }
    const auto at = static_cast<std::size_t>(slot);
    if (_cellIndex[at] == index) {
        return;
    }
    Cell cell;
    if (index != kEmptyCell) {
        cell = CreateCell(index, IsOnPlate(slot));
    }
    if (_cells[at].group) {
        RemoveChild(_cells[at].group);
        _cells[at] = {};
        _cellIndex[at] = kEmptyCell;
    }
    if (!cell.group) {
        return;
    }
    const engine::Vec2 place = PlaceOf(slot, cell.width, _battlePlaces);
    cell.group->SetLocalPosition(place.x, place.y, 0);
    _cellIndex[at] = index;
    _cells[at] = cell;
    AddChild(cell.group);
}

void MenuGridPanel::SetCellMapped(int slot, int command) {
    SetCell(slot >= 6 ? kNoSlot : slot, MapCommandToCell(command));
}

void MenuGridPanel::InvokeCell(int slot, bool visible) {
    if (IsSlot(slot) && _cells[static_cast<std::size_t>(slot)].group) {
        _cells[static_cast<std::size_t>(slot)].group->SetVisible(visible);
    }
}

void MenuGridPanel::InvokeCellMapped(int slot, bool visible) {
    InvokeCell(slot >= 6 ? kNoSlot : slot, visible);
}

void MenuGridPanel::ClearAll() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        if (_cells[at].group) {
            RemoveChild(_cells[at].group);
            _cells[at] = {};
            _cellIndex[at] = kEmptyCell;
        }
    }
    _battlePlaces = false;
}

void MenuGridPanel::SetBattlePlaces(bool on) {
    if (std::exchange(_battlePlaces, on) == on) {
        return;
    }
    // The page hint is built again for its place, hidden if it was.
    const int index = _cellIndex[kBattleHintSlot];
    if (index == kEmptyCell) {
        return;
    }
    const auto& parts = _cells[kBattleHintSlot].group->GetChildren();
    const bool visible = parts.empty() || parts.back()->IsVisible();
    SetCell(kBattleHintSlot, kEmptyCell);
    SetCell(kBattleHintSlot, index);
    InvokeCell(kBattleHintSlot, visible);
}

}  // namespace ember
