/*
 * Loads and places the two markers of the battle's command pages and steps the cursor values that
 * the pages keep. Placing turns a name into a list index, walks forward from there to a target
 * that may be chosen, and turns that target's place into a screen point. Stepping writes through
 * references that the caller owns, so what is held here is the two quads, their shared texture and
 * the loaded flag. `Load` has to run before drawing or placing has an effect, and `Release` undoes
 * it. `_twin`, set at construction, switches the few spots where the two kinds of menu behave
 * differently.
 */
#include "menu/command/menu_cursor_set.h"

#include <algorithm>
#include <cmath>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "menu/command/menu_selection_helper.h"
#include "render/sprite_2d.h"
#include "script/scene/scene_script_player.h"
#include "storage/file_util.h"

namespace ember {
namespace {

constexpr std::string_view kMarkerTexture = "battle/command_marker.png";
/// The marker stands so far left of and above the point that the offset table gives for an enemy's picture.
constexpr int kPositionMarkerLeft = 35;
constexpr int kPositionMarkerUp = 5;
/// ... and so far left of and above the point on which an ally stands: at the top of the figure's head, over the
/// end of the Health line that stands left of the figure at the head's height.
constexpr int kAllyMarkerLeft = 27;
constexpr int kAllyMarkerUp = 56;
/// The target kinds that aim at allies.
constexpr int kAllyKind = 3;
constexpr int kLivingAllyKind = 7;
/// The kind whose positions are those of the acting enemies first.
constexpr int kActiveFirstKind = 0;

// Gives the first match, or -1 when the name is absent or the span is empty. Callers handle the -1
// each in their own way: `PlaceCommandMarker` even calculates with it.
int IndexOf(std::span<const std::string> names, std::string_view name) {
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// Cuts toward zero. The placements cut point and offset separately before subtracting: 100.5 and
// 20.75 give 100 - 20 = 80, where cutting the difference would give 79.
int Trunc(float value) {
    return static_cast<int>(value);
}

// Takes any number: a position outside the array counts as not flagged, so callers need no range
// check of their own.
bool IsFlagged(int position) {
    return position >= 0 && position < std::ssize(GameState::PositionEnabled) && GameState::PositionEnabled[position];
}

std::vector<int> FlaggedPositions() {
    std::vector<int> positions;
    for (int index = 0; index < std::ssize(GameState::EnemyEntries); ++index) {
        if (IsFlagged(index)) {
            positions.push_back(index);
        }
    }
    return positions;
}

// Null both for an index outside the party and for a place that holds no unit. The preset keeps
// ownership of the unit.
const BattleUnit* AllyAt(int index) {
    const GamePreset& preset = GameMain::Preset();
    return HasIndex(preset.AllyUnits, index) ? At(preset.AllyUnits, index).get() : nullptr;
}

}  // namespace

MenuCursorSet::MenuCursorSet() = default;
MenuCursorSet::MenuCursorSet(Twin twin) : _twin(twin) {}
MenuCursorSet::~MenuCursorSet() = default;

void MenuCursorSet::Load() {
    // In mode one the Status twin stops here with `_loaded` still false, which turns drawing,
    // releasing and placing into no-ops without any further check of the mode.
    if (_twin == Twin::Status && GameMain::Progress().IsModeOne()) {
        return;
    }
    _markerTexture = FileUtil::LoadTexture(kMarkerTexture);
    _markerTexture->wrapMode = engine::WrapMode::Clamp;
    _commandMarker.Init(_markerTexture);
    _targetMarker.Init(_markerTexture);
    _loaded = true;
}

void MenuCursorSet::Draw() {
    if (!_loaded) {
        return;
    }
    _commandMarker.Draw();
    _targetMarker.Draw();
}

void MenuCursorSet::Release() {
    if (!_loaded) {
        return;
    }
    // The quads go before the texture that both of them show. Clearing the handle and the flag
    // makes a second call return at once and lets `Load` run again.
    _commandMarker.Destroy();
    _targetMarker.Destroy();
    FileUtil::ReleaseTexture(_markerTexture);
    _markerTexture = nullptr;
    _loaded = false;
}

void MenuCursorSet::SetMarkerVisible(bool visible, int marker) {
    if (marker == kCommandMarker) {
        _commandMarker.SetVisible(visible);
    } else if (marker == kTargetMarker) {
        _targetMarker.SetVisible(visible);
    }
}

void MenuCursorSet::PlaceCommandMarker(std::span<const std::string> rowNames, std::string_view name) {
    if (!_loaded) {
        return;
    }
    _commandMarker.SetVisible(true);
    // Row 2 gives 40 * 2 + 120 = 200. An unknown name gives -1 and so 80, one pitch above the
    // first row.
    _commandMarker.SetPosition(kMarkerX, kRowPitch * IndexOf(rowNames, name) + kFirstRowY);
}

void MenuCursorSet::PlaceTargetMarker(std::span<const std::string> names, std::string_view name, int mode) {
    if (!_loaded) {
        return;
    }
    // The marker is shown before a target is looked for, so when none is found it appears at its
    // previous place.
    _targetMarker.SetVisible(true);
    const int index = IndexOf(names, name);
    if (mode == kPositionMode) {
        PlaceOnPosition(index);
    } else if (mode == kAllyMode || mode == kLivingAllyMode) {
        PlaceOnAlly(index, mode);
    }
}

void MenuCursorSet::PlaceOnPosition(int index) {
    const int count = static_cast<int>(GameState::EnemyEntries.size());
    // For the Status twin an index past the last enemy starts over at the first. With no enemies
    // at all, 0 is still not below `count`, and the next check returns.
    if (_twin == Twin::Status && index >= count) {
        index = 0;
    }
    // A name from another list finds no position; the marker then stays where it was.
    if (index < 0 || index >= count) {
        return;
    }
    // Searches forward only, without wrapping. From index 1 with only 0 and 3 flagged it marks 3;
    // with only 0 flagged the index stays 1, and the marker goes to the enemy that was named.
    for (int position = index; position < count; ++position) {
        if (IsFlagged(position)) {
            index = position;
            break;
        }
    }
    // The arrow stands by the picture of the foe that it marks, which may lie further on than the one named.
    const engine::Vec2 offset = GameState::EnemySpriteSizes[At(GameState::EnemyEntries, index).KindId];
    const engine::Vec2 point = BattleHelpers::GetPositionForMember(index);
    _targetMarker.SetPosition(Trunc(point.x) - Trunc(offset.x) - kPositionMarkerLeft,
                              Trunc(point.y) - Trunc(offset.y) - kPositionMarkerUp);
}

bool MenuCursorSet::AnyAllyTargetable() {
    for (const auto& unit : GameMain::Preset().AllyUnits) {
        if (!unit->_isRemoved && unit->IsSelectableTarget()) {
            return true;
        }
    }
    return false;
}

void MenuCursorSet::PlaceOnAlly(int index, int mode) {
    const SceneScriptPlayer* stage = GameMain::Preset().MessageStage();
    if (stage == nullptr) {
        return;
    }
    const auto& points = stage->Stage()._slotPositions;
    // Places without asking whether the ally may be aimed at; that is decided before the call. An
    // ally with neither a special kind nor a slot point leaves the marker where it is.
    const auto placeAt = [&](int ally) {
        // A special unit in a member's place stands where the battle's places put it, as large as its kind.
        if (const int kind = GameState::SpecialKindAt(ally); kind != 0) {
            const engine::Vec2 offset = GameState::EnemySpriteSizes[kind];
            const engine::Vec2 point = BattleHelpers::GetPositionForMember(ally);
            _targetMarker.SetPosition(Trunc(point.x) - Trunc(offset.x) - kPositionMarkerLeft,
                                      Trunc(point.y) - Trunc(offset.y) - kPositionMarkerUp);
            return;
        }
        if (HasIndex(points, ally)) {
            const engine::Vec2 point = At(points, ally);
            _targetMarker.SetPosition(Trunc(point.x) - kAllyMarkerLeft, Trunc(point.y) - kAllyMarkerUp);
        }
    };
    int bound = GameMain::Progress()._memberCount;
    if (_twin == Twin::Status) {
        bound = static_cast<int>(MenuSelectionHelper::GetMemberOrder(GameMain::Progress()._formation).size());
        // With nobody to aim at and neither special member present, the Status twin marks the
        // named ally itself, since the search below would find no one.
        if (!AnyAllyTargetable() && !GameState::SpecialMemberOne && !GameState::SpecialMemberThree) {
            placeAt(index);
            return;
        }
    }
    // An unknown name (-1) starts at ally 0 here, while `PlaceOnPosition` turns it away. In the
    // living mode units with `_diesAtZeroHp` are passed over as well.
    for (int ally = std::max(index, 0); ally < bound; ++ally) {
        const BattleUnit* unit = AllyAt(ally);
        if (unit != nullptr && unit->IsSelectableTarget() && (mode != kLivingAllyMode || !unit->_diesAtZeroHp)) {
            placeAt(ally);
            return;
        }
    }
}

// `names` holds only the visible rows, so `position` counts from the first of them and `offset`
// turns it into a list index: row 2 with offset 3 stores 5. False means either that no row was
// hit, with `index` untouched, or that the Status twin has just moved the cursor.
bool MenuCursorSet::SelectByName(int& index, std::span<const std::string> names, std::string_view name,
                                 int offset) const {
    const int position = IndexOf(names, name);
    if (position < 0) {
        return false;
    }
    if (_twin == Twin::Status) {
        // The first touch only moves the cursor; a touch on the row that holds it confirms it.
        if (position != index) {
            index = position + offset;
            return false;
        }
        if (offset >= 1) {
            index = position + offset;
        }
        return true;
    }
    if (position != index || offset > 0) {
        index = position + offset;
    }
    return true;
}

// Directions are single values, so 3, 5, 6 and 7 pass the range check but match no case and return
// false with `index` untouched. `columns` must be at least 1, because the width divides below.
bool MenuCursorSet::MoveGridCursor(int& index, int direction, int columns, int count) {
    if (count == 0 || direction < 1 || direction > 8) {
        return false;
    }
    // Fewer entries than columns make one short row: 3 entries in 5 columns wrap among 3.
    const int width = std::min(columns, count);
    const int column = index % width;
    const int row = index / width;
    const int rowStart = width * row;
    const int rows = count / width + (count % width > 0 ? 1 : 0);
    if (direction == 1 && columns < count) {
        const int above = row == 0 ? rows - 1 : row - 1;
        // The last row may be short. With 7 entries in 3 columns, up from index 2 aims at 2 + 3 *
        // 2 = 8, which does not exist, so it takes the row above that, index 5.
        index = column + width * above < count ? column + width * above : column + width * (above - 1);
        return true;
    }
    if (direction == 2 && columns < count) {
        const int below = row + 1 == rows ? 0 : row + 1;
        // Over the same 7 entries, down from index 5 would reach 8 and goes to the top of the
        // column, index 2, instead.
        index = column + width * below < count ? column + width * below : column;
        return true;
    }
    if (direction == 4 && width >= 2) {
        const int left = column == 0 ? width - 1 : column - 1;
        // In a short last row left from its first entry goes to the last entry. If that row holds
        // a single entry the index stays the same, yet the answer is still true.
        index = rowStart + left < count ? rowStart + left : count - 1;
        return true;
    }
    if (direction == 8 && width >= 2) {
        const int right = column + 1 == width ? 0 : column + 1;
        index = rowStart + right < count ? rowStart + right : rowStart;
        return true;
    }
    return false;
}

bool MenuCursorSet::MoveTargetCursor(int& value, int direction, bool enabled, int targetKind) const {
    const std::vector<int> positions = BuildPositionList(targetKind);
    const std::vector<int> allies = MenuSelectionHelper::BuildTargetList(targetKind);
    if (!enabled) {
        return false;
    }
    const bool aimsAtAlly = targetKind == kAllyKind || targetKind == kLivingAllyKind;
    const std::vector<int> list = aimsAtAlly ? MenuSelectionHelper::OrderTopToBottom(allies) : positions;
    if (list.empty()) {
        return false;
    }
    const auto found = std::ranges::find(list, value);
    // A value that is not in the list stands at place 0 before the step: in {1, 3, 4} a value of 2
    // goes on to 3 and back to 4.
    int place = found == list.end() ? 0 : static_cast<int>(found - list.begin());
    const int length = static_cast<int>(list.size());
    if (direction == 1 || direction == 8) {
        place = place == 0 ? length - 1 : place - 1;
    } else if (direction == 2 || direction == 4) {
        place = place + 1 == length ? 0 : place + 1;
    } else {
        return false;
    }
    // With a single target this writes the same value and still returns true, so a caller that
    // wants to know about a real move has to compare.
    value = At(list, place);
    return true;
}

std::vector<int> MenuCursorSet::BuildPositionList(int targetKind) {
    if (targetKind != kActiveFirstKind) {
        return FlaggedPositions();
    }
    const std::vector<int> active = GameMain::Preset().EnemyParty.GetActivePositions();
    if (!AnyPositionAvailable(active)) {
        return FlaggedPositions();
    }
    std::vector<int> positions;
    // Keeps the order in which the active positions come, not ascending order. If none of them is
    // flagged, the list falls back to all flagged positions.
    std::ranges::copy_if(active, std::back_inserter(positions), IsFlagged);
    return positions.empty() ? FlaggedPositions() : positions;
}

bool MenuCursorSet::AnyPositionAvailable(std::span<const int> positions) {
    return GameState::HasAvailablePosition(positions);
}

}  // namespace ember
