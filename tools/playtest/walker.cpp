#include "playtest/walker.h"

#include <fmt/format.h>

#include <deque>
#include <map>

#include "core/game_main.h"
#include "engine/input/injected_input.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "playtest/script.h"
#include "playtest/session.h"
#include "render/sprites/character_sprite.h"

namespace playtest {
namespace {

using ember::CharacterSprite;
using ember::FieldManager;
using Tile = std::pair<int, int>;

struct Direction {
    int dx;
    int dy;
    const char* key;
};

/// In the field's own order of directions.
constexpr std::array<Direction, 4> kDirections{{{0, -1, "Up"}, {0, 1, "Down"}, {-1, 0, "Left"}, {1, 0, "Right"}}};

/// Frames that one tile may take, at the slowest walk.
constexpr int kStepFrames = 40;
constexpr int kMaxSteps = 400;
/// Frames that a key is held, and then let go, to turn the leader toward a figure that stands in the way.
constexpr int kFacingFrames = 2;

bool IsEventCell(const ember::TileMap& map, int x, int y) {
    return (map.GetTileAttribute(x, y) & ember::CellGrid::kEventCell) != 0;
}

/// A stand-in for the leader at a tile: CanEnter and FindObjectAt read the facing, the tile and the footprint.
CharacterSprite Probe(const CharacterSprite& leader, Tile at, int facing) {
    CharacterSprite probe;
    probe._objectId = CharacterSprite::kPlayerId;
    probe._heightLayer = leader._heightLayer;
    probe._footprintHalfWidth = leader._footprintHalfWidth;
    probe._footprintHeight = leader._footprintHeight;
    probe._tileX = at.first;
    probe._tileY = at.second;
    probe._facing = facing;
    return probe;
}

/// The first direction of a shortest way from the leader to the goal, over the cells that the leader may enter. Event
/// cells are passed around, but for the goal itself. A goal within a figure's body is reached where the body stops
/// the leader, so the search may cross that figure's body alone. -1 when there is no way.
int FirstStepToward(FieldManager& field, Tile goal, const CharacterSprite* goalFigure) {
    const CharacterSprite& leader = field.GetLeader();
    const ember::TileMap& map = field.GetTileMap();
    const Tile start{leader._tileX, leader._tileY};
    std::map<Tile, int> firstStep{{start, -1}};
    std::deque<Tile> open{start};
    while (!open.empty()) {
        const Tile here = open.front();
        open.pop_front();
        if (here == goal) {
            return firstStep[here];
        }
        for (int direction = 0; direction < std::ssize(kDirections); ++direction) {
            const Direction& step = kDirections[static_cast<std::size_t>(direction)];
            const Tile next{here.first + step.dx, here.second + step.dy};
            CharacterSprite probe = Probe(leader, here, direction);
            if (firstStep.contains(next) || (next != goal && IsEventCell(map, next.first, next.second)) ||
                !field.CanEnter(probe, next.first, next.second, false)) {
                continue;
            }
            const CharacterSprite* met = field.FindObjectAt(probe, next.first, next.second);
            if (next != goal && met != nullptr && met != goalFigure) {
                continue;
            }
            firstStep[next] = here == start ? direction : firstStep[here];
            open.push_back(next);
        }
    }
    return -1;
}

/// Somebody else has the game: a door, an event, a menu or a battle.
bool IsWalkOver(const FieldManager& field) {
    return ember::GameMain::State() != ember::MainState::Field || field.GetState() != ember::FieldState::Walking ||
           field.IsControlDisabled();
}

}  // namespace

void WalkTo(Session& session, int x, int y) {
    FieldManager& field = ember::GameMain::Field();
    for (int steps = 0; steps < kMaxSteps; ++steps) {
        if (IsWalkOver(field)) {
            return;
        }
        const CharacterSprite& leader = field.GetLeader();
        if (leader._tileX == x && leader._tileY == y && leader.IsOnTile()) {
            return;
        }
        const Tile from{leader._tileX, leader._tileY};
        CharacterSprite probe = Probe(leader, from, leader._facing);
        const CharacterSprite* goalFigure = field.FindObjectAt(probe, x, y);
        const int direction = FirstStepToward(field, {x, y}, goalFigure);
        if (direction < 0) {
            throw Failure(fmt::format("there is no way from ({}, {}) to ({}, {})", leader._tileX, leader._tileY, x, y));
        }
        const Direction& step = kDirections[static_cast<std::size_t>(direction)];
        const char* key = step.key;
        probe._facing = direction;
        if (goalFigure != nullptr &&
            field.FindObjectAt(probe, from.first + step.dx, from.second + step.dy) == goalFigure) {
            // The figure's body stops the leader here: a tap of the key turns the leader to face it.
            engine::InjectedInput::SetKey(key, true);
            session.RunFrames(kFacingFrames);
            engine::InjectedInput::SetKey(key, false);
            session.RunFrames(kFacingFrames);
            return;
        }
        engine::InjectedInput::SetKey(key, true);
        int frames = 0;
        while (frames < kStepFrames && !IsWalkOver(field) && Tile{leader._tileX, leader._tileY} == from) {
            session.RunFrames(1);
            ++frames;
        }
        engine::InjectedInput::SetKey(key, false);
        while (frames < kStepFrames && !IsWalkOver(field) && !leader.IsOnTile()) {
            session.RunFrames(1);
            ++frames;
        }
        if (frames == kStepFrames) {
            throw Failure(fmt::format("the leader does not step {} from ({}, {})", key, from.first, from.second));
        }
    }
    throw Failure(fmt::format("the way to ({}, {}) is too long", x, y));
}

}  // namespace playtest
