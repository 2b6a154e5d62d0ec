#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace ember {

/// The touch buttons that the battle's command pages lay over their list rows, registered and removed by name. Each
/// is temporary, enabled and of group 0, so that clearing the flagged buttons takes it too.
class MenuTouchAreas {
public:
    static constexpr int kRowX = 200;
    static constexpr int kFirstRowY = 125;
    static constexpr int kRowPitch = 40;
    static constexpr int kRowWidth = 200;
    static constexpr int kRowHeight = 30;

    /// The kinds of target areas registered last.
    static constexpr int kActiveEnemyAreas = 1;
    static constexpr int kAllEnemyAreas = 2;
    static constexpr int kAllyAreas = 3;
    /// An ally's area around the point on which its figure stands, and how far it reaches left of and above it.
    static constexpr int kAllyAreaWidth = 36;
    static constexpr int kAllyAreaHeight = 46;
    static constexpr int kAllyAreaLeft = 11;
    static constexpr int kAllyAreaTop = 45;
    /// An enemy's picture is drawn at this scale, and so is its area.
    static constexpr float kScaleX = 2.25F;
    static constexpr float kScaleY = 1.95F;

    /// What the picture of an enemy of this kind covers, standing on `point`: centred over it, its foot on it.
    static engine::Rect EnemyPictureArea(int kind, engine::Vec2 point);

    static bool IsButtonName(std::string_view name, std::span<const std::string> names);
    /// Rows 0 to `count` - 1 under the names of the same index; a name that is registered keeps its button.
    void AddListRows(std::span<const std::string> names, int count) const;
    void RemoveAreas(std::span<const std::string> names) const;
    /// An area over the picture of each enemy whose place is taken, under the name of its place: the positions that
    /// act first, unless `allEnemies` is set (or no acting position is taken), then the others. `count` becomes the
    /// number of places walked once an area is registered.
    void AddEnemyAreas(int& count, bool allEnemies, std::span<const std::string> names, int mode);
    /// An area over each ally that an action may aim at, at the point where the stage shows it; with none, one area
    /// over the first ally, and `count` stays. The living form leaves out the allies who fall for good at Hp 0.
    void AddAllyAreas(int& count, std::span<const std::string> names, std::span<const engine::Vec2> points, int mode);
    void AddLivingAllyAreas(int& count, std::span<const std::string> names, std::span<const engine::Vec2> points,
                            int mode);
    int GetAreaMode() const { return _areaMode; }
    /// A developer's view of the target areas registered last, each as an opaque white rectangle drawn again from
    /// where the enemies and allies stand now.
    void DrawAreas() const;
    void RemoveAreasB(std::span<const std::string> names) const { RemoveAreas(names); }

private:
    /// A rectangle of the screen, and the place whose name it takes.
    struct Area {
        int index;
        int x, y, width, height;
    };
    /// The areas over the enemies whose places are taken; `walked` is the number of places looked at.
    static std::vector<Area> EnemyAreas(bool allEnemies, int& walked);
    static Area AllyArea(int index, engine::Vec2 point);
    /// A special unit in a member's place is as large as its kind, and stands where the battle's places put it.
    static Area SpecialArea(int index, int kind);
    /// How many of the allies the formation offers, as far as there are names for them.
    static int FormationMembers(std::span<const std::string> names);
    /// With `special`, a special unit in that place gets its own area.
    void AddAllyArea(int index, std::span<const std::string> names, std::span<const engine::Vec2> points,
                     bool special) const;

    int _areaMode = 0;
};

}  // namespace ember
