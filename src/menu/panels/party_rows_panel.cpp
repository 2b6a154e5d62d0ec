#include "menu/panels/party_rows_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/platform/errors.h"
#include "menu/menu_manager.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

/// Figures stand in front of the menu's backdrop.
constexpr int kIconQueue = 5000;

template <typename Widget>
std::shared_ptr<Widget> Require(const UiGroup& group, const std::string& name) {
    auto widget = group.FindChild<Widget>(name);
    if (!widget) {
        throw engine::DataError(fmt::format("the party rows lack {}", name));
    }
    widget->SetVisible(false);
    return widget;
}

}  // namespace

std::string PartyRowsPanel::IconName(int row) {
    return fmt::format("icon_none_{}", row + 1);
}
std::string PartyRowsPanel::NameLabel(int row) {
    return fmt::format("msg_character_none_Row{}", row + 1);
}
std::string PartyRowsPanel::ValueAName(int row) {
    return fmt::format("val_hp_0_Row{}_right", row + 1);
}
std::string PartyRowsPanel::ValueBName(int row) {
    return fmt::format("val_life_0_Row{}_right", row + 1);
}
std::string PartyRowsPanel::MarkAName(int row) {
    return fmt::format("msg_system_160_Row{}", row + 1);
}
std::string PartyRowsPanel::MarkBName(int row) {
    return fmt::format("msg_system_161_Row{}", row + 1);
}

PartyRowsPanel::PartyRowsPanel(std::shared_ptr<UiGroup> group, int source) : _group(std::move(group)), _source(source) {
    if (!_group) {
        return;
    }
    if (_group->FindChildByName(kPartyMarker)) {
        _rowCount = _source < 0 ? MenuManager::GetPartyCount() : 0;
    } else if (_group->FindChildByName(kSingleRowMarker)) {
        _rowCount = 1;
    }
    for (int row = 0; row < kRowCount; ++row) {
        const auto at = static_cast<std::size_t>(row);
        _icons[at] = Require<UiIconWidget>(*_group, IconName(row));
        _names[at] = Require<UiLabel>(*_group, NameLabel(row));
        _valuesA[at] = Require<UiLabel>(*_group, ValueAName(row));
        _valuesB[at] = Require<UiLabel>(*_group, ValueBName(row));
        _marksA[at] = Require<UiRectWidget>(*_group, MarkAName(row));
        _marksB[at] = Require<UiRectWidget>(*_group, MarkBName(row));
    }
    _isReady = true;
    Refresh();
}

void PartyRowsPanel::Refresh() {
    if (!_group || !_isReady || _source >= 0) {
        return;
    }
    const int count = std::min(_rowCount, MenuManager::GetPartyCount());
    for (int row = 0; row < count && row < kRowCount; ++row) {
        const auto at = static_cast<std::size_t>(row);
        const int member = MenuManager::GetPartyMemberId(row);
        _icons[at]->SetVisible(true);
        _icons[at]->SetGraphicForMember(row);
        _icons[at]->SetRenderQueue(kIconQueue);
        _names[at]->SetVisible(true);
        // Message 0 of the characters is the hero's own name.
        _names[at]->SetMessageId(row == 0 ? 0 : member + 1);
        _valuesA[at]->SetVisible(true);
        _valuesA[at]->SetValueIndex(member);
        _valuesB[at]->SetVisible(true);
        _valuesB[at]->SetValueIndex(member);
        _marksA[at]->SetVisible(true);
        _marksB[at]->SetVisible(true);
    }
}

}  // namespace ember
