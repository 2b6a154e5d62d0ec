#pragma once

#include "engine/math/vector.h"

namespace ember {

class BattleUnit;
class SceneStage;

// How big the units' pictures are on the stage, and small tables of offsets and scales that commands look up by a
// code. Dimension kinds are 0 width, 1 height, 2 half width and 3 half height throughout.

/// A picture's source size at the stage's scale (2.25 across, 1.95 down), cut to whole pixels; 0 for another kind.
int ScaleDimension(int kind, float width, float height);
/// The same for entry `index` of the enemies' picture sizes; 0 beyond the table.
int GetSizeEntryDimension(int index, int kind);
/// The source size of the picture of enemy record `record`, which a far-side slot's number less 10 names; (0, 0)
/// for no such record.
engine::Vec2 GetEnemyRecordSize(int record);
/// The source size of the picture of the enemy record that the unit's battle slot id names (mod 10); (0, 0) for no
/// unit or no record.
engine::Vec2 GetUnitRecordSize(const BattleUnit* unit);
/// How much an enemy's picture outweighs two reference pictures in area: 1.3 for more than twice their mean, 1.15
/// for more than it, else 1. 1 for a member.
float AreaScale(int unit);
/// An enemy's width (mode 1) or height (mode 2) against the reference enemy's; below the reference only when
/// `exact`, else at least 1. 1 for a member and for another mode.
float SlotSizeRatio(int unit, int mode, bool exact);
/// 2 when the action is one of the script table's actions whose effects grow with the target's width, else 1; 0 for
/// a table that is not one of the three.
int ClassifyInRoleList(int id, int listKind);
/// The scale of an effect on the unit for an action of that table: its width ratio for the actions that grow with
/// the width, else its area scale, held to 1 to 2.5.
float GetSlotValue(int unit, int id, int listKind);
/// Half the unit's height; a quarter of it for the lone giant's slot in the battles that show one.
float GetTargetOffset(const SceneStage& stage, int unit);

/// The scale of a volley's shots by their code.
engine::Vec2 GetVolleyScale(int code);
/// Where a hit lands about its target, by the hit's code; (0, 0) for codes without a place.
engine::Vec2 GetHitOffset(int code);
/// Where an effect of that type stands above a unit's point; (0, 0) for the types above 5.
engine::Vec2 OffsetForType(int code);
/// The unit vector from (bx, by) towards (ax, ay).
engine::Vec2 DirectionTo(float ax, float ay, float bx, float by);
/// Point `i` of `n` on half an ellipse of radii `rx` and `ry`.
engine::Vec2 EllipsePoint(int i, int n, float rx, float ry);
/// Holds x to the play area's columns.
float ClampToPlayfieldX(float x);

}  // namespace ember
