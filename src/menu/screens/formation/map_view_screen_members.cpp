/*
 * Handles the part of the map view where party members are picked, swapped between places and set
 * beside the effects of the current formation. EnterMemberMode sorts the members, shows captions
 * and markers and builds the effect list; ConfirmMember marks one member and swaps it with the
 * next one chosen; ShowEffects turns the screen over to the effect rows. Icons, stat boxes and the
 * progress record's _formationSlots share one index, so a swap changes the three together. The
 * touch names follow the mode: member icons in one, effect rows in the other.
 */
#include <fmt/format.h>
#include <algorithm>
#include <map>
#include "battle/units/plan_availability.h"
#include "core/game_main.h"
#include "data/characters/character_ids.h"
#include "data/master/formation_rows.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "field/tilemap/tile_map.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/formation/formation_screen_parts.h"
#include "menu/screens/formation/map_view_screen.h"
#include "text/sources/message_table.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {

using namespace formation_parts;

void MapViewScreen::EnterMemberMode() {
    OrderMembersByHeight();
    // The inner max keeps the upper bound at 0 for an empty party, since std::clamp needs its low
    // bound not to exceed its high one.
    _memberCursor = std::clamp(_memberCursor, 0, std::max(_partyCount - 1, 0));
    if (!_touchNames.empty()) {
        SetItemByName(_touchNames.at(_memberCursor), true, true);
    }
    _clickInput = true;
    SetFramesVisible(true, false);
    if (const auto caption = FindChild<UiLabel>(kGroupLabel)) {
        caption->SetVisible(true);
        caption->SetMessage(MessageCategory::Formation, GameMain::Progress()._formation + 1);
    }
    for (const auto& marker : _markers) {
        marker->SetVisible(true);
    }
    const ProgressRecord& progress = GameMain::Progress();
    // The effects need a party larger than the group, and the last party member must be the one
    // stored first in _members.
    _effectsAvailable = GetGroupSize() < _partyCount && PartyCharacter(_partyCount - 1) == progress._members[0];
    for (const std::string_view name : {kEffectsObject, kEffectsSign}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(_effectsAvailable);
        }
    }
    // Has to come after _effectsAvailable is set, because BuildEffectList leaves both of its lists
    // empty while that flag is false.
    BuildEffectList(progress._formation);
    SetCommandButtons(0, 0, 3, false);
    if (_effectsAvailable) {
        SetCommandButton(0, 16);
    }
}

// Repeatedly takes the untaken icon with the largest y, so the cursor walks the placed members
// from the top down. The comparison is strict, so equal heights keep the lower index first:
// heights 10, 40, 40 give the order 1, 2, 0. The touch names are rebuilt in the same order, which
// lets one cursor value index both lists.
void MapViewScreen::OrderMembersByHeight() {
    const int placed = std::min(GetGroupSize(), _partyCount);
    _memberOrder.clear();
    std::vector<bool> taken(_icons.size(), false);
    for (int position = 0; position < placed; ++position) {
        int best = -1;
        for (int member = 0; member < placed; ++member) {
            if (!taken.at(member) && (best < 0 || GetIconPosition(member)[1] > GetIconPosition(best)[1])) {
                best = member;
            }
        }
        // Each round takes one member and there are as many rounds as members, so an untaken one
        // remains and best is never -1 here.
        taken.at(best) = true;
        _memberOrder.push_back(best);
    }
    // The last party member goes to the end whatever its height when the party is larger than the
    // group.
    if (placed < _partyCount) {
        _memberOrder.push_back(_partyCount - 1);
    }
    _touchNames.clear();
    for (const int member : _memberOrder) {
        _touchNames.push_back(_icons.at(member)->GetName());
    }
    RegisterClickTargets();
}

// Works in two steps, with _markedMember at -1 while nothing is marked. The first confirmation
// marks the member under the cursor, the second swaps the two, or drops the mark if the cursor has
// not moved. Both _memberCursor and _markedMember are positions in _memberOrder and must be
// translated before they index _icons.
void MapViewScreen::ConfirmMember() {
    if (_memberOrder.empty()) {
        return;
    }
    if (_markedMember < 0) {
        PlaySe17();
        _markedMember = _memberCursor;
        SlotPanel().ShowSlot(_icons.at(_memberOrder.at(_memberCursor)), 1, MenuSlotPanel::kKeepStyle);
        return;
    }
    for (int slot = 0; slot < MenuSlotPanel::kSlotCount; ++slot) {
        SlotPanel().ClearSlot(slot);
    }
    if (_memberCursor == _markedMember) {
        PlaySe3();
        _markedMember = -1;
        SetItemByName(_touchNames.at(_memberCursor), true, true);
        return;
    }
    PlaySe10();
    SetCommandButton(0, 0);
    SetCommandButton(2, 0);
    const int first = _memberOrder.at(_memberCursor);
    const int second = _memberOrder.at(_markedMember);
    // Both places are read before either icon is sent off, so neither jump can disturb the other's
    // target.
    const auto firstPlace = GetIconPosition(first);
    const auto secondPlace = GetIconPosition(second);
    _icons.at(first)->JumpTo(secondPlace[0], secondPlace[1]);
    _icons.at(second)->JumpTo(firstPlace[0], firstPlace[1]);
    _icons.at(first)->SetRenderQueue(kMovingQueue);
    _icons.at(second)->SetRenderQueue(kMovingQueue);
    // Follows the jumps, which still address the icons by their old indexes. Afterwards an index
    // stands for the same place as before and holds the icon that is on its way there; the slots
    // and stat boxes are swapped to match.
    std::swap(_icons.at(first), _icons.at(second));
    ProgressRecord& progress = GameMain::Progress();
    std::swap(progress._formationSlots[first], progress._formationSlots[second]);
    std::swap(_statBoxes.at(first), _statBoxes.at(second));
    _mode = Mode::Waiting;
    _nextMode = Mode::Members;
    // The cursor follows the member it was on, which is now moving to the marked place.
    _memberCursor = _markedMember;
    _markedMember = -1;
    // Stays off during the movement; EnterMemberMode turns it on again.
    _clickInput = false;
    HideSelection();
    for (const auto& marker : _markers) {
        marker->SetVisible(false);
    }
    for (const std::string_view name : {kGroupLabel, kEffectsObject, kEffectsSign}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    SetFramesVisible(false, false);
}

void MapViewScreen::MoveMembersToFormation() {
    const int formation = GameMain::Progress()._formation;
    for (int member = 0; member < static_cast<int>(_icons.size()); ++member) {
        const auto target = GetSlotPosition(formation, member);
        const auto now = GetIconPosition(member);
        // An icon within kSettled of its target on both axes stays put, so a member whose place is
        // the same in the new formation does not jump.
        if (std::abs(now[0] - target[0]) > kSettled || std::abs(now[1] - target[1]) > kSettled) {
            _icons.at(member)->JumpTo(target[0], target[1]);
            _icons.at(member)->SetRenderQueue(kMovingQueue);
        }
        // There may be fewer markers than icons. A marker is set at the target at once and does
        // not travel with its icon.
        if (member < static_cast<int>(_markers.size())) {
            _markers.at(member)->SetPosition(target[0], target[1] - kMarkerDrop);
            SetSlotMarker(member, formation, member);
        }
    }
}

// Limits the modifier to -3 to 3 and shifts it to 0 to 6 to index kMarkerIndex: -5 reads entry 0
// and 2 reads entry 5. The value found there is 0 for no marker, otherwise a one-based position in
// kMarkerParts.
void MapViewScreen::SetSlotMarker(int member, int formation, int slot) {
    const int modifier = SlotModifier(formation, slot);
    const int position = std::clamp(modifier, -3, 3) + 3;
    const int index = kMarkerIndex.at(static_cast<std::size_t>(position));
    UiSprite& marker = *_markers.at(member);
    if (index == 0) {
        // Alpha hides the marker because EnterMemberMode makes the markers visible again without
        // looking at their modifiers.
        marker.SetAlpha(0);
        return;
    }
    marker.SetAlpha(1);
    marker.SetTextureFromCache(MenuPicturePath(fmt::format("formation_mark_{}", kMarkerParts.at(index - 1))), false);
}

// The formation's row gives each member an index into kStatBoxOffsets, so the side on which a box
// stands depends on the formation while its base comes from the icon's current position.
void MapViewScreen::PlaceStatBoxes() {
    const auto& row = kSlotOffsetRows.at(GameMain::Progress()._formation);
    for (int member = 0; member < static_cast<int>(_statBoxes.size()); ++member) {
        const auto place = GetIconPosition(member);
        const auto& offset = kStatBoxOffsets.at(row.at(member));
        _statBoxes.at(member).SetBase(place[0], place[1]);
        _statBoxes.at(member).SetOffset(offset[0], offset[1]);
    }
}

void MapViewScreen::UpdateRenderQueues() {
    for (const auto& icon : _icons) {
        const int y = static_cast<int>(icon->GetLocalPosition().y);
        // The queue rises by one for each two units that an icon stands lower, so lower figures
        // cover those behind them. An icon 10 units below kGridOriginY gets kIconBaseQueue + 5.
        icon->SetRenderQueue(kIconBaseQueue + (static_cast<int>(kGridOriginY) - y) / 2);
    }
}

void MapViewScreen::ShowEffects() {
    if (!_effectsAvailable || _mode != Mode::Members) {
        return;
    }
    PlaySe17();
    _mode = Mode::Effects;
    _effectCursor = 0;
    _effectScroll = 0;
    // A swap left half done is dropped, and the cursor goes back to the marked member.
    if (_markedMember >= 0) {
        SlotPanel().ClearSlot(1);
        _memberCursor = _markedMember;
        _markedMember = -1;
    }
    _touchNames.clear();
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
    RegisterClickTargets();
    SetFramesVisible(true, true);
    for (const std::string_view name : {kPrevPageButton, kNextPageButton, kEffectsObject, kEffectsSign}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    for (const auto& marker : _markers) {
        marker->SetVisible(false);
    }
    // The extra row is the heading with the formation's name, which RefreshEffectRows puts at
    // place 0.
    FitListFrame(static_cast<int>(_effects.size()) + 1);
    RefreshEffectRows();
    ShowEffectHelp();
    if (const auto caption = FindChild<UiLabel>(kGroupLabel)) {
        caption->SetVisible(true);
        caption->SetMessage(MessageCategory::System, kEffectsCaption);
    }
    MarkRow(0);
    SetCommandButtons(0, 0, 0, false);
    SetCommandButton(5, 3);
}

// Turns the formation's one-based effect ids into zero-based entries, keeping learned ones without
// repeats. Id 3 becomes entry 2, while ids above kLastSingleEffect merge into the single entry
// kJointEffects.
void MapViewScreen::BuildEffectList(int formation) {
    _effects.clear();
    _effectsInForce.clear();
    if (!_effectsAvailable || formation < 0 || formation >= kFormationCount) {
        return;
    }
    const ProgressRecord& progress = GameMain::Progress();
    for (const int effect : MasterData::FormationTable[formation]._commandIds) {
        // The range is tested before the lookup, so an id of 0 or one past the learned list is
        // skipped and never used as an index.
        if (effect < 1 || effect > static_cast<int>(progress._learnedExtras.size()) ||
            !progress._learnedExtras[effect - 1]) {
            continue;
        }
        const int entry = effect > kLastSingleEffect ? kJointEffects : effect - 1;
        if (std::ranges::count(_effects, entry) == 0) {
            _effects.push_back(entry);
        }
    }
    // Sorting comes before _effectsInForce is filled, because the two lists are read with the same
    // index.
    std::ranges::sort(_effects);
    // What the party can do now, as a battle would test it; every joint attack counts for their one row.
    const std::vector<int> available = PlanAvailability::PrepareAvailablePlans();
    const bool jointInForce = std::ranges::any_of(available, [](int plan) { return plan + 1 > kLastSingleEffect; });
    _effectsInForce.clear();
    for (const int entry : _effects) {
        _effectsInForce.push_back(entry == kJointEffects ? jointInForce : std::ranges::count(available, entry) > 0);
    }
}

// Place 0 of the scrolled list is the heading, so effect n stands at place n + 1 and the list has
// one place more than _effects. With three effects and no scrolling, rows 0 to 3 are used.
void MapViewScreen::RefreshEffectRows() {
    for (int row = 0; row < kRows; ++row) {
        const int place = row + _effectScroll;
        const bool used = place <= static_cast<int>(_effects.size());
        const auto label = FindChild<UiLabel>(RowName(row));
        if (!label) {
            continue;
        }
        label->SetVisible(used);
        label->SetTouchAreaEnabled(used);
        if (!used) {
            continue;
        }
        if (place == 0) {
            label->SetMessage(MessageCategory::Formation, GameMain::Progress()._formation + 1);
            label->SetColorByIndex(LabelColor::White);
        } else {
            label->SetMessage(MessageCategory::PartyAction, _effects.at(place - 1) + 1);
            label->SetColorByIndex(_effectsInForce.at(place - 1) ? LabelColor::White : LabelColor::Grey);
        }
    }
}

// The cursor counts places in the whole list, heading included, hence the step back by one. Joint
// attacks share one row and get an empty help text.
void MapViewScreen::ShowEffectHelp() {
    if (_effectCursor == 0) {
        SetHelp(MessageTable::GetText(MessageCategory::FormationEffect, kEffectsHeaderHelp));
        return;
    }
    const int effect = _effects.at(_effectCursor - 1);
    SetHelp(effect == kJointEffects ? std::string()
                                    : MessageTable::GetText(MessageCategory::FormationEffect, effect + 1));
}

}  // namespace ember
