/*
 * Collects laid-out glyphs during a frame and turns them into meshes when flushed. `Add` sorts
 * each glyph into one of two lists by its flags, and `Flush` has `BuildMesh` walk both lists once
 * for each pass: main, shadow and outline. A pass without glyphs yields no mesh and draws nothing.
 * The lists are emptied after the last pass, because every pass reads them again.
 */
#include "render/glyph_list.h"

#include <algorithm>

#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

constexpr engine::Color32 kOutlineColor{255, 255, 255};
// The four diagonal neighbours, one unit away on each axis. Drawing the same mesh at each of them
// makes a rim around the glyph.
constexpr engine::Vec3 kOutlineOffsets[] = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};

}  // namespace

// Scale applies to the glyph's own rectangle and not to the pen: with the pen at 100, a left edge
// of 2 and a scale of 0.5, the quad starts at 101. The UV corners run top left, bottom left,
// bottom right, top right.
GlyphRecord GlyphRecord::Place(const engine::Glyph& glyph, engine::Vec2 pen, engine::Vec2 scale, engine::Color32 color,
                               int flags) {
    const engine::Rect& rect = glyph.rect;
    return {{pen.x + rect.x * scale.x, pen.y + rect.y * scale.y, pen.x + rect.MaxX() * scale.x,
             pen.y + rect.MaxY() * scale.y},
            {glyph.uvTopLeft, glyph.uvBottomLeft, glyph.uvBottomRight, glyph.uvTopRight},
            color,
            flags};
}

// A quad takes four UVs and four colours, so the arrays stay in step with its corners.
void GlyphRecord::AddTo(engine::Mesh& mesh, engine::Color32 vertexColor) const {
    AddQuad(mesh, place);
    mesh.uv.insert(mesh.uv.end(), uvs.begin(), uvs.end());
    mesh.colors.insert(mesh.colors.end(), uvs.size(), vertexColor);
}

void GlyphList::Add(const GlyphRecord& glyph) {
    ((glyph.flags & TextFlags::kAppend) != 0 ? _appended : _prepended).push_back(glyph);
}

void GlyphList::Flush(const TextMaterials& materials, const engine::MaterialHandle& outline) {
    if (const engine::MeshHandle mesh = BuildMesh(TextFlags::kNone)) {
        ScreenManager::DrawMesh(mesh, engine::kIdentityMatrix, materials.main);
    }
    if (const engine::MeshHandle mesh = BuildMesh(TextFlags::kShadow)) {
        ScreenManager::DrawMesh(mesh, engine::TranslationMatrix(kShadowOffset), materials.shadow);
    }
    if (const engine::MeshHandle mesh = BuildMesh(TextFlags::kOutline)) {
        for (const engine::Vec3 offset : kOutlineOffsets) {
            engine::Graphics::DrawMesh(mesh, engine::TranslationMatrix(offset), outline);
        }
    }
    _prepended.clear();
    _appended.clear();
}

engine::MeshHandle GlyphList::BuildMesh(int requiredFlags) const {
    engine::MeshHandle mesh;
    const auto add = [&](const GlyphRecord& glyph) {
        if ((glyph.flags & requiredFlags) != requiredFlags) {
            return;
        }
        // The mesh is made at the first match, so that the handle stays null when no glyph has the
        // flags.
        if (!mesh) {
            mesh = ScreenManager::CreateTrackedMesh();
        }
        glyph.AddTo(*mesh, requiredFlags == TextFlags::kOutline ? kOutlineColor : glyph.color);
    };
    // Later quads in the mesh come over earlier ones. With A and B prepended and then C appended,
    // the order is B, A, C, which puts B at the bottom.
    std::for_each(_prepended.rbegin(), _prepended.rend(), add);
    std::ranges::for_each(_appended, add);
    if (mesh) {
        FinishQuads(*mesh);
    }
    return mesh;
}

}  // namespace ember
