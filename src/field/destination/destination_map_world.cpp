// DestinationMap: the world view, its regions and the moves between them.

#include <algorithm>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "engine/scene/scene_object.h"
#include "field/destination/destination_map.h"
#include "field/destination/destination_map_names.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "field/tilemap/tile_map_layer.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "render/display/display_model.h"
#include "render/virtual_screen.h"
#include "storage/file_util.h"

namespace ember {
namespace {

namespace names = destination_names;

constexpr int kUsualRegionCount = 14;
constexpr int kLargerRegionCount = 16;
/// Without the larger world, the cursor stays out of the regions from here on.
constexpr int kFirstLargerRegion = 15;
constexpr int kWorldGuide = 22;
constexpr int kWorldAnimQueue = 2590;
constexpr int kWorldAnim2Queue = 2592;
/// Progress word 253 at this value brings out the world's second animation.
constexpr int kGlowWord = 253;
constexpr int kGlowValue = 4;

bool HasLargerWorld() {
    // The shift binds tighter than the mask, so this tests bit 2 of progress word 0: a word of 5
    // gives true, a word of 3 gives false.
    return (GameMain::GetProgressValue(0) & 1 << 2) != 0;
}

/// The button area of a region's child map: its first layer, less the view's offset.
std::optional<engine::Rect> RegionRect(const TileMap& background, int child) {
    // A child the background doesn't have, or one with no layers, gives no rectangle, and callers
    // must then do without a button or a hit.
    if (child < 0 || child >= std::ssize(background.childMaps)) {
        return std::nullopt;
    }
    const TileMap& map = *background.childMaps[static_cast<std::size_t>(child)];
    if (map.layers.empty()) {
        return std::nullopt;
    }
    const TileMapLayer& layer = map.layers.front();
    // The layer's place is moved by (-6, -22) and its size kept: a layer at (106, 222) of 80 by 40
    // gives a rectangle at (100, 200) of 80 by 40.
    return engine::Rect{static_cast<float>(layer.x - 6), static_cast<float>(layer.y - 22),
                        static_cast<float>(layer.width), static_cast<float>(layer.height)};
}

// The slots must keep the order of the four neighbours stored for each region in
// `_regionNeighbours`, since MoveRegion adds the slot to a row's start. Any other input gives -1.
int DirectionSlot(int input) {
    switch (input) {
        case CommandCode::kLeft:
            return 0;
        case CommandCode::kRight:
            return 1;
        case CommandCode::kUp:
            return 2;
        case CommandCode::kDown:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

// The region count and the background come first, because the button areas and the cursor's place
// are worked out from both. The cursor is placed last, once `_region` is set.
void DestinationMap::BuildWorldView() {
    const bool larger = HasLargerWorld();
    _regionCount = larger ? kLargerRegionCount : kUsualRegionCount;
    _worldAnimStep = 0;
    _background = std::make_unique<TileMap>();
    _background->Load(larger ? names::kWorldBackgroundLarge : names::kWorldBackground);
    ScrollBackground();
    CreateCursor();
    _selected = -1;
    // The view starts on the region with the current area's number. A negative area leaves no
    // region chosen, so the cursor stays at the screen's centre and the direction keys do nothing.
    _region = _area;
    if (!IsDrivenByScript()) {
        AddCloseAndBackButtons(names::kBackButtonImageWorld, kWorldGuide);
    }
    for (int j = 0; j < _regionCount; ++j) {
        // Buttons count up while child maps count down: with 14 regions, button 0 is child 13 and
        // button 13 is child 0. PlaceCursorOnRegion and GetRegionAtCursor use the same mirror, so
        // the three must change together.
        const int child = _regionCount - 1 - j;
        // Skips instead of stopping, because the children run from high to low. With 14 regions
        // and 10 child maps, buttons 0 to 3 are passed over and button 4 gets child 9.
        if (child >= std::ssize(_background->childMaps)) {
            continue;
        }
        _background->SetChildLayerVisible(child, static_cast<int>(ChildFade::In), 2800);
        if (const std::optional<engine::Rect> rect = RegionRect(*_background, child)) {
            // The name carries the button's number back to UpdateWorldView: button 7 is
            // "dm_mark_07", read back as 48 * 10 + 55 - 528 = 7.
            AddButton(ScreenButton::CreateArea(names::MarkerButton(j), static_cast<int>(rect->x),
                                               static_cast<int>(rect->y), static_cast<int>(rect->width),
                                               static_cast<int>(rect->height), true));
        }
    }
    // The animation is optional. The second one is looked at only when the first one's file
    // exists.
    if (FileUtil::Exists(names::kWorldAnim)) {
        _worldAnim = std::make_shared<DisplayModel>();
        _worldAnim->LoadByName(names::kWorldAnim, false);
        _worldAnim->SetRenderQueue(kWorldAnimQueue);
        _worldAnim->SetLoop(false);
        _worldAnim->SetAnimation(0);
        if (GameMain::GetProgressValue(kGlowWord) == kGlowValue) {
            _worldAnim2 = std::make_shared<DisplayModel>();
            _worldAnim2->LoadByName(names::kWorldAnim2, false);
            _worldAnim2->SetRenderQueue(kWorldAnim2Queue);
            _worldAnim2Alpha = 0;
        }
    }
    PlaceCursorOnRegion();
}

// The centre of the screen is the fallback for a negative region, a region without a shown button
// and a child without a rectangle.
void DestinationMap::PlaceCursorOnRegion() {
    _cursorX = kScreenCentreX;
    _cursorY = kScreenCentreY;
    if (_region < 0) {
        return;
    }
    // Two limits apply: the count leaves out buttons that this view doesn't show, and the size
    // keeps the lookup inside the table.
    for (int b = 0; b < _regionCount && b < std::ssize(_regionByButton); ++b) {
        if (_regionByButton[static_cast<std::size_t>(b)] != _region) {
            continue;
        }
        if (const std::optional<engine::Rect> rect = RegionRect(*_background, _regionCount - 1 - b)) {
            // The middle of the button area: a rectangle at (100, 200) of 80 by 40 puts the cursor
            // at (140, 220).
            _cursorX = static_cast<int>(rect->x + rect->width / 2);
            _cursorY = static_cast<int>(rect->y + rect->height / 2);
        }
        // The first button that leads to the region decides, even if it had no rectangle.
        return;
    }
}

// Gives -1 without a background or when the cursor is over no region. Where areas overlap, the
// highest button number wins, as the loop doesn't stop at a hit.
int DestinationMap::GetRegionAtCursor() const {
    int found = -1;
    if (!_background) {
        return found;
    }
    for (int b = 0; b < _regionCount && b < std::ssize(_regionByButton); ++b) {
        const std::optional<engine::Rect> rect = RegionRect(*_background, _regionCount - 1 - b);
        // Both edges count as inside, so an area at x 100 with width 80 takes cursor positions 100
        // to 180.
        if (rect && rect->x <= _cursorX && _cursorX <= rect->x + rect->width && rect->y <= _cursorY &&
            _cursorY <= rect->y + rect->height) {
            found = _regionByButton[static_cast<std::size_t>(b)];
        }
    }
    return found;
}

// A region that no button leads to also gives 0, so callers can't tell it from the region of
// button 0.
int DestinationMap::GetRegionButtonIndex() const {
    const auto found = std::ranges::find(_regionByButton, _region);
    return found == _regionByButton.end() ? 0 : static_cast<int>(found - _regionByButton.begin());
}

// Goes from a button's name to its number, through `_links` to an entry, and tests the cursor only
// for entries that exist and have a name. The last matching button wins, and -1 means none.
int DestinationMap::GetEntryAtCursor() const {
    int found = -1;
    for (const ScreenButtonHandle& button : _buttons) {
        const std::string_view name = button ? std::string_view(button->GetSceneObject()->GetName()) : "";
        if (!names::IsMarkerButton(name) || !HasIndex(_links, names::MarkerNumber(name))) {
            continue;
        }
        const int entry = _links[static_cast<std::size_t>(names::MarkerNumber(name))].entryIndex;
        if (!HasIndex(_entries, entry) ||
            _entries[static_cast<std::size_t>(entry)].nameId == DestinationEntry::kUnnamed) {
            continue;
        }
        if (button->x <= _cursorX && _cursorX <= button->x + button->width && button->y <= _cursorY &&
            _cursorY <= button->y + button->height) {
            found = entry;
        }
    }
    return found;
}

// At most one branch acts in a frame, in the order close, back, cancel, move or confirm, touched
// region. The menu manager is updated on each path, with or without a script.
void DestinationMap::UpdateWorldView() {
    if (IsDrivenByScript()) {
        // A script shows the world for its own sequence, and the player takes no part.
        GetMenuManager().Update();
        return;
    }
    const std::string_view name = InputManager::GetTouchedButtonName(0);
    const bool isMarker = names::IsMarkerButton(name);
    if ((name == names::kCloseButton || _input == CommandCode::kThird) && _closeLocked == 0) {
        // The repeated event is set going again only on a map whose name ends in "tower", but
        // `_lastEvent` is cleared on any map, so one closing uses it up.
        if (_lastEvent == kRepeatedEvent) {
            if (GameMain::Field().GetTileMap().mapName.ends_with(names::kRepeatEventMap)) {
                _event = kRepeatedEvent;
            }
            _lastEvent = 0;
        }
        PlayCloseSound();
        CloseWorldView(kNothingNext);
    } else if (name == names::kBackButton || _input == CommandCode::kFourth) {
        PlayCursorSound();
        CloseWorldView(_openCode);
    } else if (_input == CommandCode::kCancel && _closeLocked == 0) {
        PlayCloseSound();
        CloseWorldView(_returnCode);
    } else if (!isMarker) {
        // MoveRegion gives true for confirm alone, so a direction key moves the cursor without
        // closing the view. Confirming a region without a target does nothing.
        if (MoveRegion()) {
            if (const std::optional<RegionTarget> target = GetRegionTarget(_region)) {
                CloseWorldView(target->target);
                PlayCursorSound();
            }
        }
    } else {
        const int b = names::MarkerNumber(name);
        if (HasIndex(_regionByButton, b)) {
            const int r = _regionByButton[static_cast<std::size_t>(b)];
            // Touching a region takes two steps: the first touch selects it and moves the cursor
            // there, and a touch on the selected one closes the view towards its target.
            if (r == _region) {
                if (const std::optional<RegionTarget> target = GetRegionTarget(_region)) {
                    PlayCursorSound();
                    CloseWorldView(target->target);
                }
            } else {
                _region = r;
                PlayCursorSound();
                PlaceCursorOnRegion();
            }
        }
    }
    GetMenuManager().Update();
}

void DestinationMap::CloseWorldView(int next) {
    GameMain::CloseOverlay();
    _next = next;
}

bool DestinationMap::MoveRegion() {
    if (_input == CommandCode::kConfirm) {
        return true;
    }
    const int slot = DirectionSlot(_input);
    // A negative region has no row in the neighbour table, so it must be turned away before the
    // index is worked out.
    if (slot < 0 || _region < 0) {
        return false;
    }
    // Each region has four neighbours in a row: from region 3, right is slot 1 and reads element 3
    // * 4 + 1 = 13.
    const int region = At(_regionNeighbours, _region * 4 + slot);
    // A region listed as its own neighbour means there is no way in that direction. Both refusals
    // come before the sound, so a blocked move is silent.
    if (region == _region || (!HasLargerWorld() && region >= kFirstLargerRegion)) {
        return false;
    }
    _region = region;
    PlayCursorSound();
    PlaceCursorOnRegion();
    return false;
}

}  // namespace ember
