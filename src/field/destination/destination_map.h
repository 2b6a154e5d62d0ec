#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/screen_button.h"
#include "render/sprite_2d.h"
#include "storage/field_map_data.h"

namespace ember {

class DisplayModel;
class MenuManager;
class ModelObject;
class TileMap;
struct MapObject;

/// One place of an area that the player may pick, as the destination table lists it.
struct DestinationEntry {
    /// A `condition` of 0 is the one flag that no progress word holds.
    static constexpr int kNoCondition = 0;
    static constexpr int kUnnamed = 255;  ///< The cursor never finds such an entry by position.

    int condition = 0;  ///< Progress word * 4 + 3 - bit.
    int nameId = 0;     ///< The place's text in the place names, less one.
    int action = 0;     ///< Kind in the high byte, value in the low one.
    int shown = 0;      ///< Non-zero: an entry without a linked object still gets a marker.
    int word6 = 0;
    int x = 0;  ///< In map units until the area view places it; then screen pixels.
    int y = 0;
    int word10 = 0;
    int word11 = 0;
    int word12 = 0;
    int linkedButton = 0;             ///< The number + 1 of the background's object that stands for it; 0 for none.
    std::array<int, 4> neighbours{};  ///< The entries reached by left, right, up and down.

    int Kind() const { return action >> 8; }
};

/// A marker button of the area view: the background's object that it shows, and the entry that claimed it.
struct MapMarkerLink {
    MapObject* object = nullptr;  ///< Null for a plain square marker.
    int entryIndex = 0;
};

/// Orders the markers along one axis, for the cursor's move when no neighbour lies that way.
struct MarkerSortKey {
    int entryIndex = 0;
    int coordinate = 0;
    friend bool operator<(const MarkerSortKey& a, const MarkerSortKey& b) { return a.coordinate < b.coordinate; }
};

/// A region of the world view: the code that it opens.
struct RegionTarget {
    int target = 0;
};

/// The full-screen map on which the player picks where to go. The area view shows one area's places, of which the
/// player picks one: it starts an event, warps the party, or opens another area. The world view shows the regions,
/// and picking one opens its area. One exists for the whole run; the field updates it while it is open.
class DestinationMap {
public:
    /// What `_state` holds.
    enum class ViewState {
        Closed = 0,
        OpeningArea = 1,
        Area = 2,
        OpeningWorld = 3,
        World = 4,
        Closing = 5,
    };

    /// What a chosen entry does, by the high byte of its action.
    struct ActionKind {
        static constexpr int kNothing = 16;
        static constexpr int kWarp = 17;
        static constexpr int kOpenArea = 22;
    };

    /// What `_next` may hold besides a code for `GameMain::ShowOverlay`.
    static constexpr int kNothingNext = -1;
    static constexpr int kWorldViewNext = 100;
    /// Codes from here on are link codes, whose low byte is the link's number; below, area numbers.
    static constexpr int kFirstLinkCode = 22 * 256;
    static constexpr int kAreaCount = 19;
    static constexpr int kMaxEntries = 32;
    /// The opening search for an available entry looks at no more than these.
    static constexpr int kSearchedEntries = 16;
    /// The event that, once closed over, runs again on the map that repeats it.
    static constexpr int kRepeatedEvent = 1172;
    /// The warp entry that leads to a place of its own instead of its table row.
    static constexpr int kSpecialWarp = 193;
    static constexpr int kNoEvent = 8192;

    DestinationMap();
    ~DestinationMap();
    DestinationMap(const DestinationMap&) = delete;
    DestinationMap& operator=(const DestinationMap&) = delete;

    bool Show(int code);
    void Hide();
    void OpenWorldView();
    void Close();
    bool IsClosed() const { return _state == ViewState::Closed; }
    /// Plays that animation of the world view's model, from which the model goes on in turn.
    void StartWorldAnimation(int step);
    void Update();
    void Release();

    // ---- The destination table.

    /// Entry i of an area, or none at the end of its list or of the table.
    static std::optional<DestinationEntry> GetEntry(int area, int index);
    /// Area * 256 + the entry to select.
    static int GetLinkTarget(int link);
    /// None for a region that the world does not have.
    static std::optional<RegionTarget> GetRegionTarget(int region);
    bool IsEntryAvailable(const DestinationEntry& entry) const;
    static void UnlockAllEntries();
    /// Refuses, naming the destination table, a place whose event is not one of the event name file (choosing it
    /// would close the map on an event that ends at once) or whose neighbour is no place of its area, a link to a
    /// place that the table does not have and a region that opens no area.
    static void CheckEntries();

    static MenuManager& GetMenuManager();
    static void PlayCursorSound();
    static void PlayCloseSound();

    /// -1 where the cursor touches no marker.
    int GetEntryAtCursor() const;
    int GetRegionAtCursor() const;
    int GetRegionButtonIndex() const;

    ViewState GetState() const { return _state; }
    int GetSelected() const { return _selected; }
    int GetRegion() const { return _region; }
    const std::vector<DestinationEntry>& GetEntries() const { return _entries; }
    TileMap* GetBackground() const { return _background.get(); }

    /// Non-zero while the player may not close the map without choosing. A map change clears it.
    static inline int _closeLocked = 0;
    /// The background map of each area.
    static const std::array<std::uint8_t, kAreaCount> _backgroundByArea;
    /// The region of each marker button of the world view.
    static const std::array<std::uint8_t, 16> _regionByButton;
    /// The region next to region r in direction slot d (left, right, up, down) is at r * 4 + d.
    static const std::array<std::uint8_t, 76> _regionNeighbours;

    // Event commands read and drive these.
    int _returnCode = -1;  ///< What `GameMain::ShowOverlayMode` last opened the map with.
    int _area = 0;
    std::optional<MapQuad> _warp;  ///< The field warp that a chosen destination asked for.
    int _worldAnimStep = 0;
    Sprite2D _cursor;

private:
    // The frame.
    void FinishClosing();
    void Draw();
    void DrawWorldAnimations();
    void AddButton(ScreenButtonHandle button);
    /// Disables every button of that name.
    void DisableButtons(std::string_view name);
    bool IsDrivenByScript() const;
    void CreateCursor();
    void ScrollBackground();
    void AddCloseAndBackButtons(std::string_view backImage, int backGuide);

    // The area view.
    void BuildAreaView();
    void LinkBackgroundObjects();
    void ReadAreaEntries();
    void LoadAreaModels();
    void PlaceCursorOnEntry();
    void UpdateAreaView();
    bool MoveSelection();
    /// Whether the walk along the neighbours found another available entry.
    bool WalkNeighbours(int slot);
    void StepAlongMarkers(bool horizontal, int step);
    void ActOnSelection();
    void BeginClosing();
    void DrawEntryName() const;

    // The world view.
    void BuildWorldView();
    void PlaceCursorOnRegion();
    void UpdateWorldView();
    bool MoveRegion();
    void CloseWorldView(int next);

    std::vector<MapMarkerLink> _links;
    std::vector<DestinationEntry> _entries;
    std::vector<ScreenButtonHandle> _buttons;
    std::unique_ptr<TileMap> _background;
    std::unique_ptr<ModelObject> _areaModel;
    std::unique_ptr<ModelObject> _closeModel;
    ModelObject* _activeModel = nullptr;
    std::shared_ptr<DisplayModel> _worldAnim;
    std::shared_ptr<DisplayModel> _worldAnim2;
    float _worldAnim2Alpha = 0;
    int _selected = -1;
    int _region = -1;  ///< -1 while the area view is open.
    int _cursorX = 0;
    int _cursorY = 0;
    ViewState _state = ViewState::Closed;
    int _openCode = 0;
    int _next = kNothingNext;
    int _regionCount = 14;
    int _event = -1;
    int _lastEvent = 0;
    int _input = 0;
};

}  // namespace ember
