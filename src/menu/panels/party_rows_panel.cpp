/*
 * Binds the widgets of six party rows by name and fills them either from the live party or from a
 * save slot's summary. The constructor decides how many rows are in use, looks up and hides every
 * row widget, and then calls Refresh once. Refresh picks the data path by the sign of the source
 * and makes visible just the rows that have a member, so unused rows stay hidden from the binding
 * step. The cursor call relies on the same row count and ready flag.
 */
#include "menu/panels/party_rows_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/platform/errors.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "render/sprites/character_sprite.h"
#include "storage/save/save_manager.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

/// Figures stand in front of the menu's backdrop.
constexpr int kIconQueue = 5000;
/// The pointer sits a little below a figure's middle, at its body.
constexpr float kPointerOffset = -10.0f;
/// The rows' figures face the player.
constexpr int kRowFacing = Facing::kDown;

// Hides each widget as soon as it is found. Refresh later shows the ones with a member, so a row
// without one needs no further handling.
template <typename Widget>
std::shared_ptr<Widget> Require(const UiGroup& group, const std::string& name) {
    auto widget = group.FindChild<Widget>(name);
    if (!widget) {
        throw engine::DataError(fmt::format("the party rows lack {}", name));
    }
    widget->SetVisible(false);
    return widget;
}

/// The members that the save in that slot listed; none for a slot without one. A slot outside the save manager's
/// table throws.
int SavedMemberCount(int slot) {
    const SlotSummary* summary = SaveManager::Summary(slot);
    return summary ? static_cast<int>(summary->Members.size()) : 0;
}

/// Life as the save shows it: black when full (or without a maximum), red at a quarter or less, blue otherwise.
engine::Color32 LifeColour(const SlotMemberInfo& member) {
    constexpr int kFullPercent = 100;
    constexpr int kLowPercent = 25;
    // Tested before the division below, which has the maximum as its divisor.
    if (member.Value3 == 0) {
        return {0, 0, 0, 255};
    }
    // The cast drops the fraction, which matters at both limits: 149 of 150 gives 99 and is blue,
    // not full, while 51 of 200 gives 25.5, becomes 25 and is still red.
    const auto percent =
        static_cast<int>(static_cast<float>(member.Value2) * 100.0f / static_cast<float>(member.Value3));
    if (percent == kFullPercent) {
        return {0, 0, 0, 255};
    }
    return percent <= kLowPercent ? engine::Color32{255, 0, 0, 255} : engine::Color32{0, 0, 255, 255};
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
    // Without a group the panel stays at zero rows and not ready, which makes Refresh and
    // ShowCursorAt return at once.
    if (!_group) {
        return;
    }
    // The party marker is tested first, so a group holding both markers counts members. With
    // neither marker the count stays 0, yet the loop below still requires and hides the widgets of
    // all six rows.
    if (_group->FindChildByName(kPartyMarker)) {
        _rowCount = _source < 0 ? MenuManager::GetPartyCount() : SavedMemberCount(_source);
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
    // Set once every widget is bound, because Refresh uses the pointers without testing them and
    // returns early while this is false.
    _isReady = true;
    Refresh();
}

void PartyRowsPanel::Refresh() {
    if (!_group || !_isReady) {
        return;
    }
    if (_source >= 0) {
        RefreshFromSave();
        return;
    }
    // The party can be smaller now than when the rows were counted, so the smaller number wins and
    // no member past its end is asked for. A party that has grown gets no extra row.
    const int count = std::min(_rowCount, MenuManager::GetPartyCount());
    for (int row = 0; row < count && row < kRowCount; ++row) {
        const auto at = static_cast<std::size_t>(row);
        // The figure takes the party row, while name and values go by member id: id 3 in row 1
        // gives name message 4 and value index 3.
        const int member = MenuManager::GetPartyMemberId(row);
        _icons[at]->SetVisible(true);
        _icons[at]->SetGraphicForMember(row);
        _icons[at]->SetSpriteFacing(kRowFacing);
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

void PartyRowsPanel::RefreshFromSave() {
    const SlotSummary* summary = SaveManager::Summary(_source);
    // A slot without a summary gives zero rows, so the loop never touches the null pointer.
    const int count = summary ? std::min(_rowCount, static_cast<int>(summary->Members.size())) : 0;
    for (int row = 0; row < count && row < kRowCount; ++row) {
        const auto at = static_cast<std::size_t>(row);
        const SlotMemberInfo& member = summary->Members[at];
        _icons[at]->SetVisible(true);
        _icons[at]->SetGraphic(member.IconId, true);
        _icons[at]->SetSpriteFacing(kRowFacing);
        _icons[at]->SetRenderQueue(kIconQueue);
        _names[at]->SetVisible(true);
        // The lead is named as the hero was called when the game was saved.
        _names[at]->SetText(row == 0 ? summary->Progress.LeaderName
                                     : MessageTable::GetText(MessageCategory::Character, member.CharacterId + 1));
        _valuesA[at]->SetVisible(true);
        // Saved numbers are written as plain text from the summary, whereas the live path hands
        // the labels a value index.
        _valuesA[at]->SetText(std::to_string(member.Value1));
        _valuesB[at]->SetVisible(true);
        // Value2 is both the number shown and the one measured against Value3 for the colour.
        const engine::Color32 colour = LifeColour(member);
        _valuesB[at]->SetColor(colour.r, colour.g, colour.b);
        _valuesB[at]->SetText(std::to_string(member.Value2));
        _marksA[at]->SetVisible(true);
        _marksB[at]->SetVisible(true);
    }
}

void PartyRowsPanel::ShowCursorAt(int row) const {
    // The row count rather than kRowCount is the limit, as rows past it have hidden figures.
    if (row < 0 || row >= _rowCount || !_isReady) {
        return;
    }
    MenuManager& manager = MenuManager::GetInstance();
    manager.GetSlotPanel().SetSlotOffsetY(0, kPointerOffset);
    manager.ShowSlotObject(_icons.at(static_cast<std::size_t>(row)), 0);
}

}  // namespace ember
