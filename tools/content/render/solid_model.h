#pragma once

#include <string>
#include <vector>

#include "content/render/model_data_writer.h"
#include "content/render/model_scene_writer.h"
#include "content/source_text.h"

namespace content {

/// A 3D model written as text: parts built of boxes, roofs and prisms, and the motions that move them.
///
///     material NAME RRGGBB[AA]
///     part NAME [at X Y Z]
///     box MATERIAL at X Y Z size WIDTH DEPTH HEIGHT
///     roof MATERIAL at X Y Z size WIDTH DEPTH HEIGHT     (its ridge runs along x)
///     prism MATERIAL at X Y Z radius R height H sides N  (upright)
///     cone MATERIAL at X Y Z radius R height H sides N   (upright, to a point)
///     spin PART x|y|z FRAMES                             (one turn in so many frames, for ever)
///     swing PART x|y|z DEGREES FRAMES                    (to either side and back)
///     bob PART HEIGHT FRAMES                             (up and down again)
///     tilt DEGREES                                       (leans the whole model towards the viewer)
///     place X Y Z                                        (moves the whole model; z is up the screen)
///
/// Units are those of the model; x runs right, y towards the viewer and z up. Shapes lie in their part, whose
/// origin is the point it turns about. Faces are shaded as if lit from the upper left, in front.
struct SolidModel {
    ModelDataFile data;
    ModelSceneFile scene;
};

SolidModel ParseSolidModel(const std::vector<SourceLine>& lines, const Location& file, const std::string& name);

}  // namespace content
