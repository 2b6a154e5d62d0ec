#pragma once

#include <array>
#include <vector>

#include "engine/graphics/font.h"
#include "engine/math/color.h"
#include "render/quad_mesh.h"

namespace ember {

/// One character, laid out and waiting for the end of the frame.
struct GlyphRecord {
    /// With the pen on the baseline, in world units.
    static GlyphRecord Place(const engine::Glyph& glyph, engine::Vec2 pen, engine::Vec2 scale, engine::Color32 color,
                             int flags);

    void AddTo(engine::Mesh& mesh, engine::Color32 vertexColor) const;

    QuadEdges place;
    std::array<engine::Vec2, 4> uvs{};
    engine::Color32 color;
    int flags = 0;  ///< `TextFlags`.
};

/// The two materials of one kind of text.
struct TextMaterials {
    engine::MaterialHandle main;
    engine::MaterialHandle shadow;
};

/// The glyphs of one kind of text, which are drawn together: one mesh for each pass.
class GlyphList {
public:
    /// A glyph goes under all earlier ones, unless its flags ask to be appended.
    void Add(const GlyphRecord& glyph);

    /// Draws the glyphs and forgets them. Outlines always go to the screen.
    void Flush(const TextMaterials& materials, const engine::MaterialHandle& outline);

    /// Where a shadow lies.
    static constexpr engine::Vec3 kShadowOffset{1, -1, 0};

private:
    /// Of the glyphs that have all these flags; empty when there are none.
    engine::MeshHandle BuildMesh(int requiredFlags) const;

    std::vector<GlyphRecord> _prepended;  ///< Drawn last to first.
    std::vector<GlyphRecord> _appended;
};

}  // namespace ember
