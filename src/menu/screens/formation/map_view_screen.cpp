/*
 * Lets the player choose the party's formation over a view of the field map, with the figures
 * moved so that they stand on walkable ground. OnOpen settles the group first, then seeks a map
 * view, builds the list and places the figures, and each of these steps reads what the earlier
 * ones set. After that _mode steers the screen: while it is Waiting, OnUpdate takes no input until
 * the figures have stopped, then switches to _nextMode; in the other modes touches and keys go to
 * the same handlers. The group size decides what _formations holds, and _listCursor and
 * _listScroll index that list, so whoever changes the group must rebuild the list and bring both
 * back into range.
 */
#include "menu/screens/formation/map_view_screen.h"
#include "menu/screens/formation/formation_screen_parts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/game_main.h"
#include "data/characters/character_ids.h"
#include "data/master/formation_rows.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "render/virtual_screen.h"
#include "text/sources/message_table.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
using namespace formation_parts;

namespace {

/// From a figure's place on the menu to the point under its feet, in screen pixels.
constexpr float kFeetBelow = 30;
/// How many cells a post or a trunk rises over the cell at its foot.
constexpr int kTallestBelow = 3;
/// How far from its place, in cells, a member whose place has no ground is looked for ground to stand on.
constexpr int kStandReach = 12;
/// A figure drawn within a column and two rows of another hides much of it: such a cell counts as this many squared
/// cells further off.
constexpr int kCrowdedCost = 9;

/// Whether a figure may stand on the cell: inside the map's edges, and neither a wall nor taken.
bool IsGround(const TileMap& map, int column, int row) {
    const GridLines& edges = map.edgeLines;
    // The comparisons take in the edge lines themselves, so a cell on an edge is no ground either.
    // At the top four further rows are lost: with edges.top at 0, row 5 is the first that can
    // pass.
    if (column <= edges.left || column >= edges.right || row <= edges.top + 4 || row >= edges.bottom) {
        return false;
    }
    const std::uint32_t flags = map.GetTileFlags(column, row);
    constexpr std::uint32_t kEveryWay =
        tile_flags::kBlocksRight | tile_flags::kBlocksLeft | tile_flags::kBlocksDown | tile_flags::kBlocksUp;
    // The wall and the four-way tests compare against the whole mask, so a cell with just some of
    // those bits set still passes. A cell blocked on three sides is ground; one blocked on all
    // four is not.
    return (flags & tile_flags::kWall) != tile_flags::kWall && (flags & tile_flags::kOccupied) == 0 &&
           (flags & kEveryWay) != kEveryWay;
}

/// A figure is wider than a cell and taller, and a post or a trunk is drawn taller than the cell that stops a walker:
/// a figure stands clear where the cells of its body and beside it are ground, and those below its feet for as far
/// as such a thing rises.
bool IsClearGround(const TileMap& map, int column, int row) {
    // Covers 3 columns by 5 rows, from one row above the feet to three below, so up to 15 cells
    // are looked up. One cell that is no ground fails the whole patch.
    for (int dy = -1; dy <= kTallestBelow; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (!IsGround(map, column + dx, row + dy)) {
                return false;
            }
        }
    }
    return true;
}

/// The cell under the feet of a figure at that place of the menu, with the map's view at that point.
std::array<int, 2> CellUnder(const TileMap& map, std::array<float, 2> place, int viewX, int viewY) {
    const float screenX = static_cast<float>(kScreenCentreX) + place[0];
    // Menu places have their origin at the screen's centre with y upwards, while screen pixels run
    // downwards. That is why the y is subtracted and the drop to the feet added: the place {0, 0}
    // gives a point 30 pixels below the centre.
    const float screenY = static_cast<float>(kScreenCentreY) - place[1] + kFeetBelow;
    // The floor matters for points left of or above the map's picture: a plain cast would round
    // -0.5 to cell 0 instead of -1 and merge two cells into one.
    const auto column = static_cast<int>(std::floor((static_cast<float>(viewX) + screenX) / map_files::kCellSize));
    const auto row = static_cast<int>(std::floor((static_cast<float>(viewY) + screenY) / map_files::kCellSize));
    return {column - map.gridOffsetX, row - map.gridOffsetY};
}

/// The places moved so that everybody stands on ground: a place on ground that nobody before it holds is kept, and a
/// member whose place falls on a wall, on water or on somebody else's cell stands on the nearest ground cell that
/// nobody holds and that is not crowded against another figure, clear ground first among cells as near. It moves by
/// whole cells, so that it keeps its place within the cell and the formation's steps stay even.
std::vector<std::array<float, 2>> StandOnGround(const TileMap& map, std::vector<std::array<float, 2>> places, int viewX,
                                                int viewY) {
    std::vector<std::array<int, 2>> cells;
    for (const std::array<float, 2> place : places) {
        cells.push_back(CellUnder(map, place, viewX, viewY));
    }
    // A member's cell counts as held or crowding just while its flag here is true. A member for
    // whom no ground was found stays false and so blocks nobody.
    std::vector<bool> standing(places.size(), false);
    const auto held = [&](std::array<int, 2> cell) {
        for (std::size_t other = 0; other < cells.size(); ++other) {
            if (standing.at(other) && cells.at(other) == cell) {
                return true;
            }
        }
        return false;
    };
    const auto crowded = [&](std::array<int, 2> cell) {
        for (std::size_t other = 0; other < cells.size(); ++other) {
            // The reach is one column to each side but two rows up and down. The cell's own
            // position counts too, though the search has already dropped cells that are held.
            if (standing.at(other) && std::abs(cells.at(other)[0] - cell[0]) <= 1 &&
                std::abs(cells.at(other)[1] - cell[1]) <= 2) {
                return true;
            }
        }
        return false;
    };
    // This pass runs to its end before anybody is moved, so those who already stand well keep
    // their cells even against members earlier in the order. Of two members on the same cell the
    // first keeps it, since the later one finds it held.
    for (std::size_t member = 0; member < places.size(); ++member) {
        standing.at(member) = IsGround(map, cells.at(member)[0], cells.at(member)[1]) && !held(cells.at(member));
    }
    for (std::size_t member = 0; member < places.size(); ++member) {
        if (standing.at(member)) {
            continue;
        }
        const std::array<int, 2> from = cells.at(member);
        std::array<int, 2> best{0, 0};
        std::array<int, 2> bestCost{0, 0};
        bool found = false;
        for (int dy = -kStandReach; dy <= kStandReach; ++dy) {
            for (int dx = -kStandReach; dx <= kStandReach; ++dx) {
                const std::array<int, 2> cell{from[0] + dx, from[1] + dy};
                if (!IsGround(map, cell[0], cell[1]) || held(cell)) {
                    continue;
                }
                // Compared element by element: distance with the crowding charge first, clear
                // ground just to break a tie. A crowded cell next door costs 1 + 9 = 10, so a free
                // cell three columns away, at 9, wins; one at (3, 1) also costs 10, and there the
                // clearer of the two is taken.
                const std::array<int, 2> cost{dx * dx + dy * dy + (crowded(cell) ? kCrowdedCost : 0),
                                              IsClearGround(map, cell[0], cell[1]) ? 0 : 1};
                // The found flag is needed because bestCost starts at {0, 0}, which no real cost
                // could beat. The strict comparison keeps the first of equal cells, which in this
                // scan is the higher one, then the one further left.
                if (!found || cost < bestCost) {
                    best = {dx, dy};
                    bestCost = cost;
                    found = true;
                }
            }
        }
        // With no ground in reach the member keeps its place.
        if (found) {
            places.at(member)[0] += static_cast<float>(best[0] * map_files::kCellSize);
            // Rows count downwards and menu places upwards, so a step of one row down lowers the y
            // by one cell size.
            places.at(member)[1] -= static_cast<float>(best[1] * map_files::kCellSize);
            // The new cell is recorded at once, so that the members still to be placed see it as
            // held and keep away from it.
            cells.at(member) = {from[0] + best[0], from[1] + best[1]};
            standing.at(member) = true;
        }
    }
    return places;
}

/// The nearer of two views, and of views equally near the one that lies further up and to the left.
bool IsNearer(std::array<int, 2> a, std::array<int, 2> b) {
    const int da = a[0] * a[0] + a[1] * a[1];
    const int db = b[0] * b[0] + b[1] * b[1];
    // With equal distances the arrays are compared column first, so {-1, 0} comes before {0, -1}:
    // left counts before up. This gives equal views a fixed order whatever the scan's direction.
    return da != db ? da < db : a < b;
}

}  // namespace

MapViewScreen::MapViewScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    // The count is held within kGroupChoices, from 0 to 6, so later lookups by party size stay
    // inside the table.
    _partyCount = std::clamp(MenuManager::GetPartyCount(), 0, static_cast<int>(kGroupChoices.size()) - 1);
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
}

MapViewScreen::~MapViewScreen() = default;

// Returns a copy and clamps any count, so a party of 4 gives {4, 3} and a count of 9 is read as 6,
// giving {5}.
std::vector<int> MapViewScreen::GroupChoices(int partyCount) {
    return kGroupChoices.at(std::clamp(partyCount, 0, static_cast<int>(kGroupChoices.size()) - 1));
}

// Takes a group size from 0 to 5; a larger or negative one makes at() throw. Size 0 yields the
// single entry -1, which stands for no formation, so callers must test for a negative number
// before they use an entry as an index or a shift.
const std::vector<int>& MapViewScreen::GroupFormations(int members) {
    return kGroups.at(members);
}

// Turns the speed that a place adds into the small step its marker shows: 5 becomes 2 and -10
// becomes -3. A speed that kSpeedModifiers lacks gives 0, as does a formation or place out of
// range, so callers need no check of their own.
int MapViewScreen::SlotModifier(int formation, int slot) {
    if (formation < 0 || formation >= kFormationCount || slot < 0 || slot >= kFormationPositionCount) {
        return 0;
    }
    const int speed = MasterData::FormationTable[formation]._positions[slot]._value;
    const auto* found = std::ranges::find(kSpeedModifiers, speed, [](const auto& row) { return row[0]; });
    return found == kSpeedModifiers.end() ? 0 : (*found)[1];
}

// Depends on _groupChoice being valid for this party: with a party of 5, choice 0 is a group of 5
// and choice 1 a group of 4. Whoever sets _groupChoice must keep it below _groupChoiceCount.
int MapViewScreen::GetGroupSize() const {
    return GroupChoices(_partyCount).at(_groupChoice);
}

std::array<float, 2> MapViewScreen::GetSlotPosition(int formation, int slot) const {
    // Without a loaded map, or for a place outside the party, the formation's plain place is
    // returned with no search for ground.
    if (!_mapLoaded || slot < 0 || slot >= _partyCount) {
        return SlotPlace(formation, slot, GetGroupSize());
    }
    std::vector<std::array<float, 2>> places;
    // The whole party is worked out even for one place, because where a member ends up depends on
    // the cells the others hold. The result is the same for each slot asked, so the members'
    // places fit together.
    for (int member = 0; member < _partyCount; ++member) {
        places.push_back(SlotPlace(formation, member, GetGroupSize()));
    }
    // Walls and occupied cells are read from the field's own map, but the view comes from this
    // screen's map, which OnOpen has moved. Taking both from one map would look up the wrong cells
    // or flags.
    return StandOnGround(GameMain::GetTileMap(), std::move(places), _map->viewX, _map->viewY).at(slot);
}

std::array<float, 2> MapViewScreen::SlotPlace(int formation, int slot, int groupSize) {
    // Places from the group's size onwards are the reserve and share one spot. In a party of 4
    // with a group of 3, slots 0 to 2 stand in the formation and slot 3 is the reserve.
    if (slot >= groupSize) {
        return {kReserveX, kReserveY};
    }
    const engine::Vec2 cell = MasterData::GetGridCell(formation, slot);
    // Moves the origin to (630, 270) and turns the y upwards: a grid cell at (700, 250) becomes
    // the place {70, 20}.
    return {cell.x - kGridOriginX, kGridOriginY - cell.y};
}

// Gathers the places that figures may take while this screen is open. Each place is kept once,
// since FindGroundView counts them and a spot shared by several formations, such as the reserve's,
// would otherwise weigh more than the rest.
std::vector<std::array<float, 2>> MapViewScreen::OfferedPlaces() const {
    std::vector<std::array<float, 2>> places;
    const auto add = [&places](std::array<float, 2> place) {
        if (std::ranges::find(places, place) == places.end()) {
            places.push_back(place);
        }
    };
    const ProgressRecord& progress = GameMain::Progress();
    // The figures come in at the places of the formation in force, which may be one that no list of this party's
    // groups holds: a party that has shrunk since it was chosen still stands in it.
    for (int slot = 0; slot < _partyCount; ++slot) {
        add(SlotPlace(progress._formation, slot, GetGroupSize()));
    }
    for (const int size : GroupChoices(_partyCount)) {
        for (const int formation : GroupFormations(size)) {
            // The test for a negative number comes first, because shifting by -1 is undefined. The
            // shift binds tighter than the &, so this reads the formation's own bit in the set of
            // learned ones. The formation in force is let in even if its bit is clear.
            const bool offered =
                formation >= 0 && ((progress._formations >> formation & 1U) != 0 || formation == progress._formation);
            for (int slot = 0; offered && slot < _partyCount; ++slot) {
                add(SlotPlace(formation, slot, size));
            }
        }
    }
    return places;
}

// Tries each view that whole-cell steps from the field's own view can reach, and scores it by how
// many places fall on ground. Stepping by whole cells keeps each figure's position within its cell
// as it was. It needs _groupChoice, through GetGroupSize, to be set already.
std::array<int, 2> MapViewScreen::FindGroundView(const TileMap& field) const {
    const std::vector<std::array<float, 2>> places = OfferedPlaces();
    std::vector<std::array<float, 2>> inForce;
    for (int slot = 0; slot < _partyCount; ++slot) {
        inForce.push_back(SlotPlace(GameMain::Progress()._formation, slot, GetGroupSize()));
    }
    // First the places where the figures come in, since they are seen at once; then every place where a figure can
    // stand at all; then those where it stands clear of what is drawn nearby.
    const auto score = [&](int viewX, int viewY) {
        // The three counts are compared in order, so a later one matters just when the earlier
        // ones are equal: {4, 10, 3} beats {3, 12, 12}, as one more figure on ground at the start
        // outweighs everything after it.
        std::array<int, 3> counts{0, 0, 0};
        for (const std::array<float, 2> place : inForce) {
            const std::array<int, 2> cell = CellUnder(field, place, viewX, viewY);
            counts[0] += IsGround(field, cell[0], cell[1]) ? 1 : 0;
        }
        for (const std::array<float, 2> place : places) {
            const std::array<int, 2> cell = CellUnder(field, place, viewX, viewY);
            counts[1] += IsGround(field, cell[0], cell[1]) ? 1 : 0;
            counts[2] += IsClearGround(field, cell[0], cell[1]) ? 1 : 0;
        }
        return counts;
    };
    // Any view over the map's picture will do, and the field's own, which may pass its edge when the map is small.
    const auto range = [](int home, int mapSize, int viewSize) {
        // The home view always lies inside this span. A map narrower than the view makes mapSize -
        // viewSize negative, and then max() falls back to home, so the span cannot end before it
        // begins.
        return std::array<int, 2>{std::min(home, 0), std::max(home, mapSize - viewSize)};
    };
    const std::array<int, 2> columns = range(field.viewX, field.mapWidth, field.viewWidth);
    const std::array<int, 2> rows = range(field.viewY, field.mapHeight, field.viewHeight);
    const auto steps = [](int home, std::array<int, 2> span) {
        // Integer division drops the rest, so no step passes the span. If cells were 32 pixels, a
        // home of 100 in a span of 0 to 300 would allow steps from -3 to 6.
        return std::array<int, 2>{-((home - span[0]) / map_files::kCellSize), (span[1] - home) / map_files::kCellSize};
    };
    const std::array<int, 2> across = steps(field.viewX, columns);
    const std::array<int, 2> down = steps(field.viewY, rows);
    std::array<int, 2> best{0, 0};
    // The field's own view is scored first, at step {0, 0}. Nothing is nearer than that, so the
    // view moves just when another scores strictly better.
    std::array<int, 3> bestScore = score(field.viewX, field.viewY);
    for (int dy = down[0]; dy <= down[1]; ++dy) {
        for (int dx = across[0]; dx <= across[1]; ++dx) {
            const std::array<int, 3> counts =
                score(field.viewX + dx * map_files::kCellSize, field.viewY + dy * map_files::kCellSize);
            if (counts > bestScore || (counts == bestScore && IsNearer({dx, dy}, best))) {
                best = {dx, dy};
                bestScore = counts;
            }
        }
    }
    return {field.viewX + best[0] * map_files::kCellSize, field.viewY + best[1] * map_files::kCellSize};
}

// Gives {-1, -1} while the screen holds no map, which is the case once OnClose has run.
std::array<int, 2> MapViewScreen::GetCellUnder(std::array<float, 2> place) const {
    return _map ? CellUnder(*_map, place, _map->viewX, _map->viewY) : std::array<int, 2>{-1, -1};
}

std::array<float, 2> MapViewScreen::GetIconPosition(int member) const {
    const engine::Vec3 position = _icons.at(member)->GetLocalPosition();
    return {position.x, position.y};
}

void MapViewScreen::OnOpen() {
    Manager().RemoveTextObject();
    for (std::size_t frame = 0; frame < _frames.size(); ++frame) {
        const auto& rect = kFrameRects.at(frame);
        _frames.at(frame).SetStyle(kFrameStyles.at(frame));
        _frames.at(frame).SetPosition(rect[0], rect[1]);
        _frames.at(frame).SetSize(rect[2], rect[3]);
        // The frames start hidden and stay so while the figures come in; EnterListMode shows them.
        _frames.at(frame).SetVisible(false);
    }
    _help.Init();
    _help.SetText({});
    _help.SetVisible(false);
    for (const auto& label : GetAllWidgets<UiLabel>()) {
        label->SetColorByIndex(LabelColor::White);
    }
    // The chosen entry glows in lamplight over its dark window, never dimmed towards black like one out of use.
    HighlightPanel().ResetColors();
    const ProgressRecord& progress = GameMain::Progress();
    const std::vector<int> choices = GroupChoices(_partyCount);
    _groupChoiceCount = static_cast<int>(choices.size());
    _groupChoice = 0;
    for (int choice = 0; choice < _groupChoiceCount; ++choice) {
        // Finds the group that holds the formation in force. A party of 4 in formation 25 skips
        // the group of four, 16 to 19, and stops at the group of three, so the choice is 1. If no
        // group holds it, the choice stays 0, the group that fills the party.
        if (std::ranges::count(kGroups.at(choices.at(choice)), progress._formation) > 0) {
            _groupChoice = choice;
            break;
        }
    }
    // The view is sought once the group is known, since the group's size decides who stands in reserve.
    _map = std::make_unique<TileMap>();
    // A field without its map file leaves the view empty.
    _mapLoaded = _map->LoadById(GameMain::GetMapInfo().id);
    // If loading failed, the view is left alone and GetSlotPosition gives the formation's plain
    // places.
    if (_mapLoaded) {
        const std::array<int, 2> view = FindGroundView(GameMain::GetTileMap());
        _map->viewX = view[0];
        _map->viewY = view[1];
    }
    BuildFormationList();
    const auto current = std::ranges::find(_formations, progress._formation);
    // The formation in force may not be in the list, for instance when the party has changed size;
    // the cursor then starts at the top.
    _listCursor = current == _formations.end() ? 0 : static_cast<int>(current - _formations.begin());
    if (static_cast<int>(_formations.size()) > kRows) {
        // Puts the current entry at the top of the rows, unless that would leave rows empty at the
        // end: cursor 11 of 12 entries gives a scroll of 12 - kRows, with the entry in the last
        // row.
        _listScroll = std::min(_listCursor, static_cast<int>(_formations.size()) - kRows);
    }
    _icons.clear();
    _markers.clear();
    _statBoxes.clear();
    for (int member = 0; member < _partyCount; ++member) {
        // A place of the party order that holds nobody keeps an empty figure rather than reading past the records.
        const int character = PartyCharacter(member);
        auto icon = IsCharacter(character) ? std::make_shared<UiIconWidget>(character)
                                           : std::make_shared<UiIconWidget>(IconName(member));
        // The object is named after the place in the party, not after the character, so both ways
        // of building the icon end with the same name.
        icon->SetObjectName(IconName(member));
        // The map's view must be final by now, because the ground under each place is looked up
        // through it.
        const auto place = GetSlotPosition(progress._formation, member);
        icon->SetPosition(place[0], place[1]);
        icon->SetRenderQueue(kIconBaseQueue);
        // The figures stand still on the map; only their moves between places show.
        icon->SetMotionEnabled(false);
        icon->SetVisible(true);
        GetRoot()->AddChild(icon);
        _icons.push_back(icon);
        // At most kMarkerCount markers are made, so _markers can be shorter than _icons and must
        // not be indexed by a member without a check.
        if (member < kMarkerCount) {
            auto marker = std::make_shared<UiSprite>(MenuPicturePath("formation_mark_up1"),
                                                     fmt::format("FormationMarker{}", member + 1));
            marker->SetPosition(place[0], place[1] - kMarkerDrop);
            marker->SetVisible(false);
            GetRoot()->AddChild(marker);
            _markers.push_back(marker);
        }
        _statBoxes.emplace_back();
        _statBoxes.back().Init(PartyCharacter(member));
    }
    for (const std::string_view name : {kEffectsObject, kEffectsSign}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    UpdateRenderQueues();
    HideControls();
    for (const auto& icon : _icons) {
        icon->EnterFromRight();
    }
    // The list is not entered directly: OnUpdate does it once no figure is moving any more, so
    // keys pressed during the entrance have no effect.
    _mode = Mode::Waiting;
    _nextMode = Mode::List;
    CommandPanel().SetButtonPosition(0, -kButtonRowX, kButtonRowY);
    CommandPanel().SetButtonPosition(2, kButtonRowX, kButtonRowY);
    CommandPanel().SetButtonPosition(1, 0, kButtonRowY);
}

void MapViewScreen::OnClose() {
    for (MemberStatBox& box : _statBoxes) {
        // The boxes are released before the vector drops them, and the map is likewise disposed of
        // before its pointer is reset.
        box.Release();
    }
    _statBoxes.clear();
    _icons.clear();
    _markers.clear();
    if (_map) {
        _map->Dispose();
        _map.reset();
    }
    // Must be false whenever _map is null, since GetSlotPosition tests this flag alone before it
    // reads the map's view.
    _mapLoaded = false;
    for (WindowFrame& frame : _frames) {
        frame.Destroy();
    }
    _help.Destroy();
}

void MapViewScreen::OnLateUpdate() {
    if (_map) {
        _map->Update();
    }
    for (WindowFrame& frame : _frames) {
        frame.Draw();
    }
    _help.Draw();
    // The stat boxes exist from OnOpen to OnClose, whatever the mode, but are drawn just in the
    // mode that ShowDetails enters.
    if (_mode != Mode::StatBoxes) {
        return;
    }
    for (MemberStatBox& box : _statBoxes) {
        box.Draw();
    }
}

void MapViewScreen::OnUpdate() {
    if (_mode != Mode::Waiting) {
        // The input code is looked at just when no button was touched, so one touch and one key
        // cannot both act in the same update.
        if (!HandleTouch()) {
            HandleInputCode();
        }
        return;
    }
    // With an empty party there are no icons, any_of is false and the wait ends at the first
    // update.
    if (std::ranges::any_of(_icons, [](const auto& icon) { return icon->IsAnimating(); })) {
        return;
    }
    UpdateRenderQueues();
    // The mode has to change before the calls below, because EnterListMode returns at once unless
    // the mode is already List.
    _mode = _nextMode;
    if (_mode == Mode::List) {
        EnterListMode();
    } else if (_mode == Mode::Members) {
        EnterMemberMode();
    }
}

// Returns true for any touched button, even one that does nothing in the current mode, so that the
// keys are skipped for that update.
bool MapViewScreen::HandleTouch() {
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    if (touched.empty()) {
        return false;
    }
    // The named buttons are looked up before the rows and in each mode alike; StepGroup, NextPage
    // and ShowDetails check the mode themselves and ignore a touch that does not fit.
    if (const auto command = TouchCommands().find(touched); command != TouchCommands().end()) {
        switch (command->second) {
            case TouchCommand::PreviousGroup:
                StepGroup(-1);
                break;
            case TouchCommand::NextGroup:
                StepGroup(1);
                break;
            case TouchCommand::Page:
                NextPage();
                break;
            case TouchCommand::Details:
                ShowDetails();
                break;
            case TouchCommand::Effects:
                ShowEffects();
                break;
            case TouchCommand::Back:
                Back();
                break;
        }
        return true;
    }
    if (_mode == Mode::List) {
        // Rows on the screen and entries in the list differ by the scroll: row 3 with a scroll of
        // 2 is entry 5. So the scroll is taken off before the call and added again afterwards.
        int row = _listCursor - _listScroll;
        if (SelectByName(row, _touchNames, touched)) {
            Confirm();
        } else if (row + _listScroll < static_cast<int>(_formations.size())) {
            _listCursor = row + _listScroll;
            PlaySe17();
            ShowFormationHelp();
        }
    } else if (_mode == Mode::Members) {
        if (SelectByName(_memberCursor, _touchNames, touched)) {
            ConfirmMember();
        } else {
            PlaySe17();
        }
    } else if (_mode == Mode::Effects) {
        // Unlike in the list, a true result here leads to nothing further: the effects can be read
        // but not confirmed.
        int row = _effectCursor - _effectScroll;
        if (!SelectByName(row, _touchNames, touched)) {
            _effectCursor = row + _effectScroll;
            PlaySe17();
            ShowEffectHelp();
        }
    }
    return true;
}

void MapViewScreen::HandleInputCode() {
    const int code = InputManager::GetInputCode();
    if (code <= 0) {
        return;
    }
    switch (code) {
        case CommandCode::kLeft:
        case CommandCode::kPreviousPage:
            StepGroup(-1);
            return;
        case CommandCode::kRight:
        case CommandCode::kNextPage:
            StepGroup(1);
            return;
        case CommandCode::kConfirm:
            Confirm();
            return;
        case CommandCode::kCancel:
            Back();
            return;
        case CommandCode::kThird:
            ShowDetails();
            return;
        case CommandCode::kFourth:
            ShowEffects();
            return;
        default:
            break;
    }
    if (_mode == Mode::List) {
        const int oldScroll = _listScroll;
        if (MoveScrollCursor(_listCursor, _listScroll, code, kRows, static_cast<int>(_formations.size()))) {
            PlaySe17();
            MarkRow(_listCursor - _listScroll);
            ShowFormationHelp();
            // The labels hold the entries from _listScroll onwards, so they need new texts just
            // when the scroll has changed; otherwise moving the mark is enough.
            if (oldScroll != _listScroll) {
                RefreshFormationRows();
            }
        }
    } else if (_mode == Mode::Members) {
        if (MoveGridCursor(_memberCursor, code, 1, _partyCount)) {
            PlaySe17();
            // Relies on _touchNames holding a name for each member in this mode; EnterListMode
            // puts the row names back.
            SetItemByName(_touchNames.at(_memberCursor), true, true);
        }
    } else if (_mode == Mode::Effects) {
        const int oldScroll = _effectScroll;
        // The list has one entry more than _effects, standing in front of them, hence the + 1.
        if (MoveScrollCursor(_effectCursor, _effectScroll, code, kRows, static_cast<int>(_effects.size()) + 1)) {
            PlaySe17();
            MarkRow(_effectCursor - _effectScroll);
            // The leading entry counts as in force; the others are shifted by one, so cursor 3
            // reads _effectsInForce at 2.
            const bool inForce = _effectCursor == 0 || _effectsInForce.at(_effectCursor - 1);
            HighlightPanel().SetVisible(inForce);
            ShowEffectHelp();
            if (oldScroll != _effectScroll) {
                RefreshEffectRows();
            }
        }
    }
}

// Takes a row on the screen counted from 0, not an entry of the list, so callers pass the cursor
// less the scroll.
void MapViewScreen::MarkRow(int row) {
    SetItemByName(RowName(row), true, true);
}

// Keeps the formations of the chosen group whose bit is set in the progress record: with bits 24
// and 26 set, a group of three gives {24, 26}. The -1 of the empty group is skipped, so the list
// can end up empty. Cursor and scroll are left as they are, for the caller to put right.
void MapViewScreen::BuildFormationList() {
    _formations.clear();
    for (const int formation : kGroups.at(GetGroupSize())) {
        if (formation >= 0 && (GameMain::Progress()._formations >> formation & 1U) != 0) {
            _formations.push_back(formation);
        }
    }
}

void MapViewScreen::StepGroup(int direction) {
    if (_mode != Mode::List) {
        return;
    }
    PlaySe17();
    // The count is added before the remainder so that stepping back from 0 does not go negative:
    // with two choices, (0 - 1 + 2) % 2 is 1. With a single choice it stays at 0.
    _groupChoice = (_groupChoice + direction + _groupChoiceCount) % _groupChoiceCount;
    BuildFormationList();
    const int count = static_cast<int>(_formations.size());
    // Lowers the scroll so that a shorter list still fills its rows. A cursor that remains inside
    // the list then remains among the rows shown; one past the end goes to the top together with
    // the scroll.
    _listScroll = std::clamp(_listScroll, 0, std::max(count - kRows, 0));
    if (_listCursor >= count) {
        _listCursor = 0;
        _listScroll = 0;
    }
    RefreshFormationRows();
    ShowGroupCaption();
    MarkRow(_listCursor - _listScroll);
    ShowFormationHelp();
    FitListFrame(count);
}

void MapViewScreen::FitListFrame(int entries) {
    const bool paged = entries > kRows;
    if (const auto page = FindChild<UiSprite>(kPageButton)) {
        page->SetVisible(paged);
        page->SetTouchAreaEnabled(paged);
    }
    // Three entries give 3 * 38 + 22 = 136 pixels. Six give 250, the height in kFrameRects that a
    // longer list uses as well.
    const int height = paged ? kFrameRects.at(kListFrame)[3] : entries * kRowHeight + kFramePadding;
    _frames.at(kListFrame).SetSize(kListFrameWidth, height);
}

void MapViewScreen::NextPage() {
    const bool effects = _mode == Mode::Effects;
    if (_mode != Mode::List && !effects) {
        return;
    }
    // References, so that the steps below work on the effects or on the list of formations and
    // change the fields themselves.
    int& cursor = effects ? _effectCursor : _listCursor;
    int& scroll = effects ? _effectScroll : _listScroll;
    const int count = effects ? static_cast<int>(_effects.size()) + 1 : static_cast<int>(_formations.size());
    PlaySe17();
    // Moves on by one entry, not by a whole page. Past the last full set of rows it returns to the
    // top, and for a list that fits its rows that happens at once, so the scroll stays 0.
    ++scroll;
    if (scroll > count - kRows) {
        scroll = 0;
        // After the return to the top a cursor beyond the first rows would be out of sight, so it
        // goes to the first entry; one within them stays.
        if (cursor >= kRows) {
            cursor = 0;
        }
    }
    // When the entry under the cursor has scrolled off the top, the cursor moves to the new first
    // row, so the row passed to MarkRow is not negative.
    cursor = std::max(cursor, scroll);
    MarkRow(cursor - scroll);
    if (effects) {
        ShowEffectHelp();
        RefreshEffectRows();
    } else {
        ShowFormationHelp();
        RefreshFormationRows();
    }
}

void MapViewScreen::ShowDetails() {
    if (_mode != Mode::List) {
        return;
    }
    PlaySe17();
    _mode = Mode::StatBoxes;
    SetCommandButton(3, 0);
    SetCommandButton(5, 0);
    // The hint for changing the group goes too, since StepGroup does nothing outside the list.
    // EnterListMode sets it again.
    GuidePanel().SetCell(kGroupGuideSlot, MenuGridPanel::kEmptyCell);
    HideControls();
    HideSelection();
    PlaceStatBoxes();
    SetCommandButton(2, 3);
}

void MapViewScreen::Confirm() {
    if (_mode == Mode::Members) {
        ConfirmMember();
        return;
    }
    // An empty list has to stop here, because at() below would throw.
    if (_mode != Mode::List || _formations.empty()) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    const int formation = _formations.at(_listCursor);
    if (formation == progress._formation) {
        PlaySe17();
    } else {
        PlaySe10();
    }
    // The choice is written to the progress record at once. Back from the members returns to the
    // list without restoring the former formation.
    progress._formation = formation;
    MoveMembersToFormation();
    SetCommandButton(3, 0);
    SetCommandButton(5, 0);
    GuidePanel().SetCell(kGroupGuideSlot, MenuGridPanel::kEmptyCell);
    HideControls();
    HideSelection();
    // Input rests while the figures walk to their new places; OnUpdate then enters the members'
    // mode. This happens for the formation already in force as well, which is how its members are
    // reached.
    _mode = Mode::Waiting;
    _nextMode = Mode::Members;
}

// Sets up the list again from whatever mode came before, so it both shows the list's controls and
// hides what the other modes leave behind. The caller must set _mode to List first.
void MapViewScreen::EnterListMode() {
    if (_mode != Mode::List) {
        return;
    }
    _touchNames.clear();
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
    RegisterClickTargets();
    // Parties of 0, 1 and 6 have a single group size, so the buttons and the key hint for changing
    // it are left out.
    const bool groups = _groupChoiceCount > 1;
    for (const std::string_view name : {kPrevPageButton, kNextPageButton}) {
        if (const auto button = FindChild<UiSprite>(name)) {
            button->SetVisible(groups);
            button->SetTouchAreaEnabled(groups);
        }
    }
    SetFramesVisible(true, true);
    if (const auto caption = FindChildWidget(kGroupLabel)) {
        caption->SetVisible(true);
    }
    for (const auto& marker : _markers) {
        marker->SetVisible(false);
    }
    for (const std::string_view name : {kEffectsObject, kEffectsSign}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    BuildFormationList();
    FitListFrame(static_cast<int>(_formations.size()));
    RefreshFormationRows();
    ShowFormationHelp();
    ShowGroupCaption();
    if (!_formations.empty()) {
        MarkRow(_listCursor - _listScroll);
    }
    // The list's own row holds Next and Back, so the bottom edge shows no second Back.
    SetCommandButtons(0, 0, 0, false);
    SetCommandButton(3, 6);
    SetCommandButton(5, 3);
    if (groups) {
        GuidePanel().SetCell(kGroupGuideSlot, kGroupGuide);
    }
    // The members' cursor starts at the first member each time they are entered from the list.
    _memberCursor = 0;
}

void MapViewScreen::RefreshFormationRows() {
    for (int row = 0; row < kRows; ++row) {
        const int place = row + _listScroll;
        const bool used = place < static_cast<int>(_formations.size());
        if (const auto label = FindChild<UiLabel>(RowName(row))) {
            label->SetVisible(used);
            // A row beyond the list's end must stop taking touches as well as being hidden.
            // HideControls turns both off, so this is also what brings the used rows back.
            label->SetTouchAreaEnabled(used);
            if (used) {
                // The messages are numbered from 1 and the formations from 0, so formation 24
                // shows text 25. ShowFormationHelp uses the same shift.
                label->SetMessage(MessageCategory::Formation, _formations.at(place) + 1);
                label->SetColorByIndex(LabelColor::White);
            }
        }
    }
}

void MapViewScreen::SetHelp(std::string text) {
    // The emptiness is tested before the text is moved from; the other way round the string could
    // no longer be relied on.
    _help.SetVisible(!text.empty());
    _help.SetText(std::move(text));
    _help.ResetScroll();
}

void MapViewScreen::SetFramesVisible(bool caption, bool list) {
    _frames.at(0).SetVisible(caption);
    _frames.at(kListFrame).SetVisible(list);
    // The third frame is hidden on each call, whatever the arguments, so code that wants it must
    // show it afterwards.
    _frames.at(2).SetVisible(false);
}

void MapViewScreen::ShowFormationHelp() {
    // With no formations the help is emptied and thereby hidden, which also keeps at() from
    // throwing.
    SetHelp(_formations.empty()
                ? std::string()
                : MessageTable::GetText(MessageCategory::FormationInfo, _formations.at(_listCursor) + 1));
}

void MapViewScreen::ShowGroupCaption() {
    if (const auto caption = FindChild<UiLabel>(kGroupLabel)) {
        caption->SetVisible(true);
        // The captions follow one another by group size: a group of 4 shows message 609 + 4 = 613.
        caption->SetMessage(MessageCategory::System, kGroupCaptions + GetGroupSize());
    }
}

void MapViewScreen::Back() {
    switch (_mode) {
        case Mode::List:
            PlaySe10();
            Manager().SetFlags(true, false);
            RequestScreenObject(ScreenId::None);
            break;
        case Mode::Members:
            // While a member is marked, Back does not leave the mode: it puts the cursor on that
            // member and passes it to ConfirmMember, as if it had been chosen again. With nobody
            // marked it goes on to the list, by the same steps as from the stat boxes.
            if (_markedMember >= 0) {
                _memberCursor = _markedMember;
                ConfirmMember();
                break;
            }
            [[fallthrough]];
        case Mode::StatBoxes:
            PlaySe3();
            _mode = Mode::List;
            EnterListMode();
            break;
        case Mode::Effects:
            PlaySe3();
            SetCommandButton(3, 0);
            SetCommandButton(5, 0);
            HideControls();
            // HandleInputCode hides the highlight on an effect that is not in force, so it has to
            // be shown again before the members use it.
            HighlightPanel().SetVisible(true);
            _mode = Mode::Members;
            EnterMemberMode();
            break;
        case Mode::Waiting:
            break;
    }
}

// Clears the screen for a wait or a change of mode. Touch areas are turned off along with the
// widgets, so a hidden row or button cannot be pressed. The help keeps its text and is merely
// hidden; SetHelp shows it again.
void MapViewScreen::HideControls() {
    for (int row = 0; row < kRows; ++row) {
        if (const auto label = FindChild<UiLabel>(RowName(row))) {
            label->SetVisible(false);
            label->SetTouchAreaEnabled(false);
        }
    }
    for (const std::string_view name : {kPrevPageButton, kNextPageButton, kPageButton}) {
        if (const auto button = FindChild<UiSprite>(name)) {
            button->SetVisible(false);
            button->SetTouchAreaEnabled(false);
        }
    }
    for (const std::string_view name : {kGroupLabel, kEffectsObject}) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    SetFramesVisible(false, false);
    _help.SetVisible(false);
}

void RegisterFormationScreens(ScreenFactory& factory) {
    // The screen's id is given as a bare number, so it has to stay equal to the ScreenId under
    // which this screen is opened.
    factory.Register<MapViewScreen>({static_cast<ScreenId>(28)});
}

}  // namespace ember
