// DestinationMap: the area view, its markers, the cursor's moves between them and what a chosen place does.

#include <algorithm>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/game_util.h"
#include "engine/graphics/texture.h"
#include "field/destination/destination_map.h"
#include "field/destination/destination_map_names.h"
#include "field/field_manager.h"
#include "field/models/model_data_file.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_map.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/palette_table.h"
#include "render/virtual_screen.h"
#include "script/event/event_script_engine.h"
#include "storage/file_util.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

namespace names = destination_names;

// Width and height given to the plain square button of an entry that has no background object.
constexpr int kMarkerSide = 64;
constexpr int kAreaGuide = 21;
// Cap on the entries that one key press may look up in WalkNeighbours. Unavailable entries can
// point at each other, and without the cap such a ring would be walked forever.
constexpr int kLookups = 8;
/// Direction slots of `DestinationEntry::neighbours` and of the regions' neighbours.
constexpr int kLeftSlot = 0;
constexpr int kRightSlot = 1;
constexpr int kUpSlot = 2;
constexpr int kDownSlot = 3;

// A slot of -1 means that the input was no direction. The step is the index change in
// StepAlongMarkers's sorted list, so up and left go towards smaller coordinates.
struct Move {
    int slot = -1;
    int step = 0;
    bool horizontal = false;
};

Move MoveOf(int input) {
    switch (input) {
        case CommandCode::kUp:
            return {kUpSlot, -1, false};
        case CommandCode::kDown:
            return {kDownSlot, 1, false};
        case CommandCode::kLeft:
            return {kLeftSlot, -1, true};
        case CommandCode::kRight:
            return {kRightSlot, 1, true};
        default:
            return {};
    }
}

// Returns 0 when the object has no sprite or no texture yet, which gives a button of no width and
// leaves the cursor at the object's left edge.
int TextureWidth(const MapObject& object) {
    return object.sprite && object.sprite->GetTexture() ? object.sprite->GetTexture()->GetWidth() : 0;
}

int TextureHeight(const MapObject& object) {
    return object.sprite && object.sprite->GetTexture() ? object.sprite->GetTexture()->GetHeight() : 0;
}

}  // namespace

// ---- Building the view.

void DestinationMap::BuildAreaView() {
    // The steps build on each other: the links point into the loaded background, the entries look
    // up their links by number, and the cursor needs the positions that ReadAreaEntries has turned
    // into screen pixels.
    _background = std::make_unique<TileMap>();
    _background->Load(names::AreaBackground(At(_backgroundByArea, _area)));
    ScrollBackground();
    CreateCursor();
    _region = -1;
    _next = kNothingNext;
    _event = -1;
    // A script-driven map takes no input in UpdateAreaView, so it gets no close or back button.
    if (!IsDrivenByScript()) {
        AddCloseAndBackButtons(names::kBackButtonImageArea, kAreaGuide);
    }
    LinkBackgroundObjects();
    ReadAreaEntries();
    LoadAreaModels();
    PlaceCursorOnEntry();
}

// Collects the background's markers in the order of its object list. That order is the contract
// with the table: linkedButton 3 means the third match, which is _links[2] and the button
// MarkerButton(2). So n must grow with each link pushed. The links hold raw pointers, valid only
// as long as the background's objects live.
void DestinationMap::LinkBackgroundObjects() {
    constexpr int kLandmarkColumn = 455;
    const bool scripted = IsDrivenByScript();
    _links.clear();
    int n = 0;
    const auto image = [&](std::string_view picture, int x, int y, int flipFlags) {
        // Without the button the caller still pushes the link and counts n, so the numbering is
        // the same with and without a script.
        if (!scripted) {
            AddButton(ScreenButton::CreateImage(names::MarkerButton(n), picture, x, y, flipFlags, true));
        }
    };
    for (const std::shared_ptr<MapObject>& shared : _background->mapObjects) {
        MapObject& object = *shared;
        const std::string_view name = object.name;
        if (name.starts_with(names::kMarkerObjectPrefix)) {
            AddButton(ScreenButton::CreateArea(names::MarkerButton(n), object.x, object.y - 22, TextureWidth(object),
                                               TextureHeight(object), true));
            _links.push_back({&object, 0});
            ++n;
        }
        if (name == names::kLandmarkObjectA) {
            // Shifts the object itself and not just its picture, because ReadAreaEntries copies
            // the object's position into the entry, and the cursor and the name are placed from
            // there.
            object.x += 32;
            image(names::kLandmarkImageA, object.x, object.y, 1);
            object.visible = false;
            _links.push_back({&object, 0});
            ++n;
        }
        if (name == names::kLandmarkObjectB) {
            image(names::kLandmarkImageB, object.x, object.y, 1);
            object.visible = false;
            _links.push_back({&object, 0});
            ++n;
        }
        if (name == names::kLandmarkObjectC) {
            // Object and picture get different heights: from y = 100 the object moves to 112,
            // which the entry takes over, while the picture is drawn at 112 - 36 = 76.
            object.y += 12;
            object.x = kLandmarkColumn;
            image(names::kLandmarkImageC, kLandmarkColumn, object.y - 36, 1);
            object.visible = false;
            _links.push_back({&object, 0});
            ++n;
        }
        if (name == names::kLandmarkObjectD) {
            // From y = 100 the object moves to 124 and the picture is drawn at 114.
            object.y += 24;
            object.x = kLandmarkColumn;
            image(names::kLandmarkImageC, kLandmarkColumn, object.y - 10, 0);
            object.visible = false;
            _links.push_back({&object, 0});
            ++n;
        }
    }
}

// Copies the area's table rows into _entries, so later changes to positions and neighbours stay in
// this view. Reading stops at the first missing row or after kMaxEntries.
void DestinationMap::ReadAreaEntries() {
    _entries.clear();
    for (int i = 0; i < kMaxEntries; ++i) {
        std::optional<DestinationEntry> found = GetEntry(_area, i);
        if (!found) {
            break;
        }
        DestinationEntry& entry = _entries.emplace_back(*found);
        const bool available = IsEntryAvailable(entry);
        const int k = entry.linkedButton;
        // A number beyond the links found is treated like 0: the entry falls through to the plain
        // marker branch.
        if (k != 0 && k <= std::ssize(_links)) {
            MapMarkerLink& link = _links[static_cast<std::size_t>(k - 1)];
            // Set for unavailable entries too, so users of a link must test availability
            // themselves. If two entries name the same link, the later one owns it. A link that no
            // entry claims keeps index 0.
            link.entryIndex = i;
            if (link.object != nullptr) {
                entry.x = link.object->x;
                entry.y = link.object->y;
                if (!available) {
                    link.object->visible = false;
                }
            }
            if (!available) {
                DisableButtons(names::MarkerButton(k - 1));
            }
        } else if (available && entry.Kind() != ActionKind::kOpenArea && entry.shown != 0) {
            // Entries that reach neither branch keep their map units, since just the marked ones
            // are converted here.
            const int x = GameUtil::ToScreenX(entry.x);
            const int y = GameUtil::ToScreenY(entry.y);
            // The button takes its number from the size of _links before the push below, which is
            // the index that the new link gets. Swapping the two would put each number one too
            // high.
            AddButton(ScreenButton::CreateArea(names::MarkerButton(static_cast<int>(_links.size())), x - 6, y + 22,
                                               kMarkerSide, kMarkerSide, true));
            _links.push_back({nullptr, i});
            entry.x = x - 6;
            entry.y = y + 22;
        }
    }
}

void DestinationMap::LoadAreaModels() {
    const auto load = [](std::string_view name) -> std::unique_ptr<ModelObject> {
        // An area model without a data file gives null instead of a failed load.
        if (!FileUtil::Exists(std::string(name) + model_data_file::kModelDataSuffix)) {
            return nullptr;
        }
        auto model = std::make_unique<ModelObject>();
        model->Load(name);
        model->SetScale(36, 36, 36);
        model->SetRotation(90, 0, 0);
        model->SetRenderQueueRecursive(2800);
        model->SetPosition(-6, 22, 0);
        return model;
    };
    _areaModel = load(names::kAreaModel);
    _closeModel = load(names::kAreaCloseModel);
}

// Puts the cursor at the selected entry, or at the screen's centre when nothing valid is selected.
// Must run again after each change of _selected.
void DestinationMap::PlaceCursorOnEntry() {
    if (_selected < 0 || _selected >= std::ssize(_entries)) {
        _cursorX = kScreenCentreX;
        _cursorY = kScreenCentreY;
        return;
    }
    const DestinationEntry& entry = _entries[static_cast<std::size_t>(_selected)];
    int cx = entry.x;
    int cy = entry.y + 16;
    const int k = entry.linkedButton;
    const MapObject* object =
        k != 0 && k <= std::ssize(_links) ? _links[static_cast<std::size_t>(k - 1)].object : nullptr;
    if (object != nullptr && entry.Kind() == ActionKind::kOpenArea) {
        const int ox = object->x;
        const int oy = object->y;
        // Links to other areas get offsets by screen zone. An object at (300, 200) puts the cursor
        // at (332, 218), one at (500, 200) at (500, 200), and one at (700, 200) at (700, 218).
        cx = ox >= 400 ? ox : ox + 32;
        cy = ox >= 400 && ox <= 600 ? oy : oy + 18;
        // Tested on the shifted height: an object at (300, 100) gives 118, so the cursor ends at
        // (350, 146). One at (300, 400) gives 418 and ends at (350, 386).
        if (cy <= 119) {
            cx += 18;
            cy += 28;
        } else if (cy >= 401) {
            cx += 18;
            cy -= 32;
        }
    } else if (object != nullptr) {
        cx = entry.x + TextureWidth(*object) / 2;
    }
    _cursorX = cx;
    _cursorY = cy;
}

// ---- Input.

void DestinationMap::UpdateAreaView() {
    // While a script drives the map, input is skipped, but the name is still drawn and the menus
    // still updated.
    if (!IsDrivenByScript()) {
        const std::string_view name = InputManager::GetTouchedButtonName(0);
        if (name == names::kCloseButton || _input == CommandCode::kThird) {
            if (_closeLocked == 0) {
                BeginClosing();
            }
        } else if (name == names::kBackButton || _input == CommandCode::kFourth) {
            PlayCursorSound();
            GameMain::HideOverlay();
            _next = kWorldViewNext;
        } else if (!names::IsMarkerButton(name)) {
            // With the close lock set, cancel falls through to MoveSelection, which ignores it.
            if (_input == CommandCode::kCancel && _closeLocked == 0) {
                // Link codes start at 5632. For 5637 the link is 5; if its target is 773, the area
                // is 773 / 256 = 3. Smaller codes are area numbers already.
                const int returnArea =
                    _returnCode >= kFirstLinkCode ? GetLinkTarget(_returnCode % 256) / 256 : _returnCode;
                // Cancel closes the map from the area it was opened on. From another area it goes
                // back by handing the opening code to _next.
                if (_returnCode == -1 || returnArea == _area) {
                    BeginClosing();
                } else {
                    PlayCursorSound();
                    _next = _returnCode;
                    GameMain::HideOverlay();
                }
            } else if (MoveSelection()) {
                ActOnSelection();
            }
        } else if (const int b = names::MarkerNumber(name); b >= 0 && b < std::ssize(_links)) {
            const int j = _links[static_cast<std::size_t>(b)].entryIndex;
            // The first press on a marker selects it and the second one acts. An entry that opens
            // an area acts on the first press.
            if (j == _selected) {
                ActOnSelection();
            } else if (HasIndex(_entries, j) && IsEntryAvailable(_entries[static_cast<std::size_t>(j)])) {
                _selected = j;
                PlayCursorSound();
                PlaceCursorOnEntry();
                if (_entries[static_cast<std::size_t>(j)].Kind() == ActionKind::kOpenArea) {
                    ActOnSelection();
                }
            }
        }
    }
    if (GameMain::Events()._overlayCaption == 0) {
        DrawEntryName();
    }
    GetMenuManager().Update();
}

// Returns true just for confirm, when the caller should act. A direction changes _selected here
// and returns false.
bool DestinationMap::MoveSelection() {
    if (_input == CommandCode::kConfirm) {
        return true;
    }
    const Move move = MoveOf(_input);
    if (move.slot < 0 || _entries.empty()) {
        return false;
    }
    const int before = _selected;
    if (_selected < 0) {
        // Nothing is selected yet: any direction picks the first place that may be chosen.
        const auto first = std::ranges::find_if(_entries, [this](const auto& e) { return IsEntryAvailable(e); });
        _selected = first == _entries.end() ? -1 : static_cast<int>(first - _entries.begin());
    } else {
        if (_area == 0 && _entries.size() > 7 && !IsEntryAvailable(_entries[0])) {
            // With entry 0 unavailable, down from entry 7 leads to entry 1. This alters the view's
            // copy, which ReadAreaEntries replaces.
            _entries[7].neighbours[kDownSlot] = 1;
        }
        if (!WalkNeighbours(move.slot)) {
            StepAlongMarkers(move.horizontal, move.step);
        }
    }
    if (_selected != before) {
        PlayCursorSound();
        PlaceCursorOnEntry();
    }
    return false;
}

// Follows one direction from entry to entry, passing over unavailable ones: if right of A is a
// locked B and right of B is C, C is selected. On false _selected is unchanged, and the caller
// falls back to StepAlongMarkers.
bool DestinationMap::WalkNeighbours(int slot) {
    int reached = _selected;
    int lookups = 0;
    do {
        const int next = At(_entries, reached).neighbours[static_cast<std::size_t>(slot)];
        ++lookups;
        if (!HasIndex(_entries, next)) {
            return false;
        }
        reached = next;
    } while (!IsEntryAvailable(_entries[static_cast<std::size_t>(reached)]) && lookups < kLookups);
    // The loop may also end at the lookup cap, on an unavailable entry, or back where it began;
    // neither counts as a move.
    if (!IsEntryAvailable(_entries[static_cast<std::size_t>(reached)]) || reached == _selected) {
        return false;
    }
    _selected = reached;
    return true;
}

// Sorts the available markers by x or y and moves to the next one in that order, wrapping at the
// ends. The other axis is ignored.
void DestinationMap::StepAlongMarkers(bool horizontal, int step) {
    std::vector<MarkerSortKey> keys;
    for (const MapMarkerLink& link : _links) {
        if (HasIndex(_entries, link.entryIndex) &&
            IsEntryAvailable(_entries[static_cast<std::size_t>(link.entryIndex)])) {
            const DestinationEntry& entry = _entries[static_cast<std::size_t>(link.entryIndex)];
            keys.push_back({link.entryIndex, horizontal ? entry.x : entry.y});
        }
    }
    if (keys.empty()) {
        return;
    }
    // Stable, so markers with equal coordinates keep the order of _links from one key press to the
    // next.
    std::stable_sort(keys.begin(), keys.end());
    const auto at = std::ranges::find(keys, _selected, &MarkerSortKey::entryIndex);
    const int count = static_cast<int>(keys.size());
    // A selected entry without a marker is not in the list. Starting just outside it makes a
    // forward step land on the first marker and a backward step on the last.
    const int position = at == keys.end() ? (step > 0 ? -1 : count) : static_cast<int>(at - keys.begin());
    // C++ keeps the sign in a remainder, hence the added count: with 3 markers, stepping back from
    // 0 gives -1, then 2.
    _selected = keys[static_cast<std::size_t>(((position + step) % count + count) % count)].entryIndex;
}

// Leaves the outcome in _warp, _next or _event and then hides the overlay. Where no outcome is
// set, the map stays open, though the sound has played.
void DestinationMap::ActOnSelection() {
    if (!HasIndex(_entries, _selected)) {
        return;
    }
    PlayCursorSound();
    const DestinationEntry& entry = _entries[static_cast<std::size_t>(_selected)];
    const int value = entry.action & 0xFF;
    switch (entry.Kind()) {
        case ActionKind::kNothing:
            return;
        case ActionKind::kWarp:
            if (value == kSpecialWarp) {
                _warp = MapQuad{TileMap::FindMapIdByName(names::kSpecialWarpMap), 0, names::kSpecialWarpX,
                                names::kSpecialWarpY};
            } else if (std::int64_t{value} * 4 + 3 < std::ssize(PaletteTable::_destinationTable)) {
                _warp = FieldMapData::GetTileEntry(value);
            } else {
                return;  // No such warp: the map stays open.
            }
            GameMain::HideOverlay();
            return;
        case ActionKind::kOpenArea:
            // The whole action is kept: 22 * 256 + 5 = 5637 is itself the link code for link 5.
            _next = entry.action;
            GameMain::HideOverlay();
            return;
        default:
            // Here the whole action is the event number, not its low byte. kNoEvent has the high
            // byte 32, so it arrives here as well and must be sorted out.
            if (entry.action != kNoEvent) {
                _event = entry.action;
                GameMain::HideOverlay();
            }
            return;
    }
}

void DestinationMap::BeginClosing() {
    if (_lastEvent == kRepeatedEvent) {
        if (GameMain::Field().GetTileMap().mapName.ends_with(names::kRepeatEventMap)) {
            _event = kRepeatedEvent;
        }
        // Cleared on a different map too, so the repeat is considered at one closing and not at
        // later ones.
        _lastEvent = 0;
    }
    PlayCloseSound();
    GameMain::HideOverlay();
}

void DestinationMap::DrawEntryName() const {
    if (!HasIndex(_entries, _selected)) {
        return;
    }
    const DestinationEntry& entry = _entries[static_cast<std::size_t>(_selected)];
    if (!IsEntryAvailable(entry)) {
        return;
    }
    const std::string text = MessageTable::GetText(MessageCategory::Place, entry.nameId + 1);
    // The cursor hangs over the marker from its left edge, so the name starts past the cursor's width.
    constexpr int kPastCursor = 44;
    const int x = entry.x + kPastCursor;
    // Linked entries show the name 48 pixels higher than plain markers do.
    const int y = entry.linkedButton != 0 ? entry.y - 48 : entry.y;
    constexpr engine::Color32 kWhite{255, 255, 255, 255};
    constexpr engine::Color32 kBlack{0, 0, 0, 255};
    ScreenManager::DrawTextLine(text, x, y, kWhite, 0);
    ScreenManager::DrawTextLine(text, x - 1, y - 1, kBlack, 0);
    ScreenManager::DrawTextLine(text, x + 1, y + 1, kBlack, 0);
    ScreenManager::DrawTextLine(text, x - 1, y, kBlack, 0);
    ScreenManager::DrawTextLine(text, x, y + 1, kBlack, 0);
}

}  // namespace ember
