#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/texture.h"
#include "text/widgets/ui_quad.h"

namespace ember {

/// The two pointers of a battle's command pages: the command marker left of the row under the cursor, and the target
/// marker beside the enemy or ally that a command aims at. Both show one picture. The set also moves the cursor
/// values: over a grid of rows, over the targets that may be chosen, and to a touched row.
///
/// The menus of the reserve and of the drill own a `MenuCursorSet`; the menu of ordinary turns owns the twin
/// `StatusCursorSet`, which differs where its operations say.
class MenuCursorSet {
public:
    static constexpr int kCommandMarker = 0;
    static constexpr int kTargetMarker = 1;
    /// What `PlaceTargetMarker` points at: a battle position, an ally, or an ally who does not fall for good at Hp 0.
    static constexpr int kPositionMode = 0;
    static constexpr int kAllyMode = 1;
    static constexpr int kLivingAllyMode = 2;
    /// The command rows: the first stands at this height, the others one pitch apart.
    static constexpr int kMarkerX = 163;
    static constexpr int kFirstRowY = 120;
    static constexpr int kRowPitch = 40;

    MenuCursorSet();
    virtual ~MenuCursorSet();
    MenuCursorSet(const MenuCursorSet&) = delete;
    MenuCursorSet& operator=(const MenuCursorSet&) = delete;

    /// Makes both markers, hidden in the corner, and loads their picture.
    void Load();
    void Draw();
    void Release();
    bool IsLoaded() const { return _loaded; }

    /// Marker 0 or 1; any other number does nothing.
    void SetMarkerVisible(bool visible, int marker);
    /// Shows the command marker left of the row of that name; a name that is not among them puts it above the first.
    void PlaceCommandMarker(std::span<const std::string> rowNames, std::string_view name);
    /// Shows the target marker beside the target of that name: in `kPositionMode` the first enemy position from it
    /// that may be chosen, in the ally modes the first ally from it that may. When none may, it stays where it was.
    void PlaceTargetMarker(std::span<const std::string> names, std::string_view name, int mode);
    /// A touch on a row of the visible part of a list (`offset` is the list position of its first row): moves the
    /// index there. True when the touch was on a row; the twin answers true only for the row that held the cursor.
    bool SelectByName(int& index, std::span<const std::string> names, std::string_view name, int offset) const;
    /// Directions 1 up, 2 down, 4 left, 8 right over `count` entries in rows of `columns`, wrapping round.
    static bool MoveGridCursor(int& index, int direction, int columns, int count);
    /// Steps the target value to the previous (directions 1 and 8) or next (2 and 4) of the targets of that kind:
    /// allies for kinds 3 and 7, else enemy positions. A value that is not among them counts as the first.
    bool MoveTargetCursor(int& value, int direction, bool enabled, int targetKind) const;
    /// The enemy positions that may be chosen: for kind 0 those of the acting enemies first, else all of them.
    static std::vector<int> BuildPositionList(int targetKind);
    static bool AnyPositionAvailable(std::span<const int> positions);

    const UiQuad& GetMarker(int marker) const { return marker == kCommandMarker ? _commandMarker : _targetMarker; }

protected:
    /// Which of the twins this is.
    enum class Twin { Menu, Status };
    explicit MenuCursorSet(Twin twin);

private:
    void PlaceOnPosition(int index);
    void PlaceOnAlly(int index, int mode);
    /// Whether any ally still on the field may be aimed at.
    static bool AnyAllyTargetable();

    Twin _twin = Twin::Menu;
    UiQuad _commandMarker;
    UiQuad _targetMarker;
    engine::TextureHandle _markerTexture;
    bool _loaded = false;
};

/// The twin of the ordinary turns. It makes nothing in the formation with the hero in reserve, whose menu has its
/// own set, and then draws and places nothing either.
class StatusCursorSet : public MenuCursorSet {
public:
    StatusCursorSet() : MenuCursorSet(Twin::Status) {}
};

}  // namespace ember
