// Fonts, and the measuring, laying out and drawing of text.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/util/checked.h"
#include "core/util/utf8.h"
#include "engine/app/fatal_error.h"
#include "engine/graphics/font.h"
#include "engine/graphics/mesh.h"
#include "render/glyph_list.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

using engine::Color32;
using engine::MaterialHandle;
using engine::Vec2;

constexpr int kFontSlotCount = 1;
constexpr engine::Color kShadowColor = engine::ToColor({0, 0, 0, 128});
constexpr Color32 kOpaqueBlack{0, 0, 0, 255};

/// The baseline lies this far above the bottom of a line.
constexpr float kBaselineLift = 3;
constexpr int kTabUnit = 8;

// The three sets of materials match the three glyph lists of TextState: FlushLayers draws each
// list with the set of the same name, and all three share the outline.
struct FontSlot {
    engine::FontHandle font;
    TextMaterials normal;
    TextMaterials masked;
    TextMaterials overlay;
    MaterialHandle outline;
};

// Text is drawn in two steps: DrawTextLine and DrawText place glyphs in these lists, and
// FlushLayers later draws them. The slot stack holds the slots that PopFontSlot will bring back.
struct TextState {
    std::array<FontSlot, kFontSlotCount> slots;
    int currentSlot = 0;
    std::vector<int> slotStack;
    GlyphList normal;
    GlyphList masked;
    GlyphList overlay;
};

TextState state;

const FontSlot& CurrentSlot() {
    return At(state.slots, state.currentSlot);
}

engine::Font& CurrentFont() {
    return *CurrentSlot().font;
}

// Masked wins when a text has both flags, so such text goes into the masked list and not over the
// other layers.
GlyphList& ListFor(int flags) {
    if ((flags & TextFlags::kMasked) != 0) {
        return state.masked;
    }
    return (flags & TextFlags::kOverlay) != 0 ? state.overlay : state.normal;
}

MaterialHandle MakeTextMaterial(const engine::Font& font, int queue, engine::Color color, bool masked) {
    MaterialHandle material = MaterialLibrary::CreateMaterial(engine::Shader::Text);
    material->mainTexture = font.GetTexture();
    material->color = color;
    material->renderQueue = queue;
    // Masked text passes where the depth already equals its own, so something such as
    // MarkDepthRect has to leave that depth first. Other text ignores depth.
    MaterialLibrary::SetZTest(material, masked ? engine::DepthTest::Equal : engine::DepthTest::Always);
    MaterialLibrary::SetOpacity(material, masked ? ScreenManager::kTextMaskOpacity : 0);
    return material;
}

TextMaterials MakeTextMaterials(const engine::Font& font, int queue, int shadowQueue, bool masked) {
    return {MakeTextMaterial(font, queue, engine::kWhite, masked),
            MakeTextMaterial(font, shadowQueue, kShadowColor, masked)};
}

/// The largest scale at which text keeps to the base size.
float ScaleLimit() {
    // With a base size of 24, a font of size 48 may be drawn at 0.5 at most.
    return ScreenManager::TextBaseSize / static_cast<float>(ScreenManager::GetFontSize());
}

/// The sum of (advance - trim) * factor.
float SumAdvances(std::string_view text, float trim, float factor) {
    engine::Font& font = CurrentFont();
    float width = 0;
    while (!text.empty()) {
        // The trim comes off before scaling: advances of 10 and 12 with trim 1 and factor 0.5 add
        // up to 4.5 + 5.5 = 10.
        width += (font.GetAdvance(Utf8::Next(text)) - trim) * factor;
    }
    return width;
}

// One unit comes off each advance because QueueLine moves its pen in the same way; without it,
// aligned text would sit off its mark. The result is cut to a whole number.
int TightWidth(std::string_view text, float scale) {
    return static_cast<int>(SumAdvances(text, 1, 1) * scale);
}

/// Calls `visit` with each line of the text, without the line breaks; a text without one is one line.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        visit(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // What is left after the last break is a line too, so a text that ends in a break has an empty
    // last line, and an empty text has one empty line.
    visit(text);
}

/// Takes what follows a backslash, and gives the pen's new x. Only "x" and a column mean anything.
float ReadTab(std::string_view& text, float penX) {
    // Here just the backslash is lost: nothing more is taken from the text, so the next character
    // is drawn as usual.
    if (!text.starts_with('x')) {
        return penX;
    }
    text.remove_prefix(1);
    // The column is the code of the next character times the tab unit. A space, code 32, puts the
    // pen at screen x 256, and taking off the centre turns that into the pen's own coordinates. If
    // the text ends here, the pen stays.
    return text.empty() ? penX : static_cast<float>(static_cast<int>(Utf8::Next(text)) * kTabUnit - kScreenCentreX);
}

// Returns the screen x where the pen stopped, or 0 when the glyph limit was already reached. If
// the limit is met within the line, the rest of the line is dropped.
int QueueLine(std::string_view text, int x, int y, Color32 color, int flags, Vec2 scale) {
    int& count = ScreenManager::GlyphCount;
    if (count >= ScreenManager::kMaxGlyphs) {
        return 0;
    }
    if ((flags & TextFlags::kNoSizeLimit) == 0 && ScaleLimit() < scale.x) {
        // The horizontal scale decides, but both axes take the limit: a scale of 1 by 1 with a
        // limit of 0.5 becomes 0.5 by 0.5.
        scale = Vec2(ScaleLimit());
    }
    engine::Font& font = CurrentFont();
    const float size = static_cast<float>(font.GetSize());
    // World y grows upwards, so this lowers the pen from the top of the line to the baseline: 21
    // units for a font of size 24 at scale 1.
    const Vec2 start = Vec2(ScreenToWorld(x, y)) + Vec2(0, (kBaselineLift - size) * scale.y);
    Vec2 pen = start;
    while (!text.empty() && count < ScreenManager::kMaxGlyphs) {
        const char32_t character = Utf8::Next(text);
        if (character == '\\') {
            pen.x = ReadTab(text, pen.x);
        } else if (character == '\n') {
            // DrawText splits its lines beforehand, so this serves breaks in text given straight
            // to DrawTextLine.
            pen = {start.x, pen.y - size};
        } else if (character != '\r') {
            const engine::Glyph glyph = font.GetGlyph(character);
            ListFor(flags).Add(GlyphRecord::Place(glyph, pen, scale, color, flags));
            ++count;
            // An advance of 10 at scale 0.5 moves the pen by 4.5.
            pen.x += scale.x * static_cast<float>(static_cast<int>(glyph.advance) - 1);
        }
    }
    return static_cast<int>(pen.x + kScreenCentreX);
}

int AlignedX(int x, int width, TextAlign align) {
    if (align == TextAlign::Right) {
        return x - width;
    }
    // Halving cuts to a whole number: a width of 51 centred on 100 starts at 75.
    return align == TextAlign::Centre ? x - width / 2 : x;
}

int AnchoredY(int y, int height, TextAnchor anchor) {
    if (anchor == TextAnchor::Bottom) {
        return y - height;
    }
    return anchor == TextAnchor::Middle ? y - height / 2 : y;
}

void DrawGlyphNow(const GlyphRecord& glyph, const TextMaterials& materials) {
    const engine::MeshHandle mesh = ScreenManager::CreateTrackedMesh();
    glyph.AddTo(*mesh, glyph.color);
    FinishQuads(*mesh);
    ScreenManager::DrawMesh(mesh, engine::kIdentityMatrix, materials.main);
    // Appended text gets no shadow, even when the shadow flag is set. Otherwise the same mesh is
    // drawn again, shifted and with the shadow material.
    if ((glyph.flags & (TextFlags::kShadow | TextFlags::kAppend)) == TextFlags::kShadow) {
        ScreenManager::DrawMesh(mesh, engine::TranslationMatrix(GlyphList::kShadowOffset), materials.shadow);
    }
}

}  // namespace

void ScreenManager::LoadFont(int slot, std::string_view resourceName) {
    const engine::FontHandle font = engine::Font::Load(resourceName);
    // The check comes before the slot is assigned, so a missing font leaves the slot's earlier
    // font and materials in place.
    if (!font) {
        throw engine::FatalError("the font " + std::string(resourceName) + " is missing");
    }
    At(state.slots, slot) = {
        .font = font,
        .normal = MakeTextMaterials(*font, RenderQueue::kText, RenderQueue::kTextShadow, false),
        .masked = MakeTextMaterials(*font, RenderQueue::kText, RenderQueue::kTextShadow, true),
        .overlay = MakeTextMaterials(*font, RenderQueue::kOverlayText, RenderQueue::kOverlayTextShadow, false),
        .outline = MakeTextMaterial(*font, RenderQueue::kTextShadow, engine::kWhite, false),
    };
}

void ScreenManager::SetFontSlot(int slot) {
    state.currentSlot = slot;
}

void ScreenManager::PushFontSlot(int slot) {
    // The old slot is saved and the new one set in one step; each push needs its own PopFontSlot.
    state.slotStack.push_back(std::exchange(state.currentSlot, slot));
}

void ScreenManager::PopFontSlot() {
    state.currentSlot = At(state.slotStack, std::ssize(state.slotStack) - 1);
    state.slotStack.pop_back();
}

int ScreenManager::GetFontSize() {
    return CurrentFont().GetSize();
}

int ScreenManager::MeasureText(std::string_view text) {
    return static_cast<int>(SumAdvances(text, 0, TextScaleX));
}

int ScreenManager::MeasureTextTight(std::string_view text) {
    return TightWidth(text, TextScaleX);
}

// Unlike the other measures, this stays a fraction. With a limit of 0.5 and TextScaleX at 1,
// advances of 100 in all give 50.
float ScreenManager::MeasureTextFitted(std::string_view text) {
    return SumAdvances(text, 0, ScaleLimit() < TextScaleX ? ScaleLimit() : 1);
}

int ScreenManager::DrawTextLine(std::string_view text, int x, int y, Color32 color, int flags) {
    return QueueLine(text, x, y, color, flags, {TextScaleX, TextScaleY});
}

void ScreenManager::DrawText(std::string_view text, int x, int y, Color32 color, int flags, TextAlign align,
                             float scale, TextAnchor anchor) {
    // QueueLine would apply the limit too, but only after the alignment had been worked out, so
    // the widths below must already use the limited scale.
    scale = std::min(scale, ScaleLimit());
    // The lines are walked twice, for the widest and to draw, so that drawing a text keeps nothing of its own.
    int widest = 0;
    ForEachLine(text, [&](std::string_view line) { widest = std::max(widest, TightWidth(line, scale)); });
    // This is the height of one line, so the anchor shifts each line by itself and further lines
    // still run downwards from there.
    const int height = static_cast<int>(scale * static_cast<float>(GetFontSize()));
    ForEachLine(text, [&](std::string_view line) {
        if (align == TextAlign::Block) {
            // All lines of a block start at the same x, set by the widest: with x 300 and a widest
            // line of 120 they start at 180. They are drawn with TextScaleX and TextScaleY, and
            // the anchor has no effect.
            DrawTextLine(line, x - widest, y, color, flags);
        } else {
            const int left = AlignedX(x, TightWidth(line, scale), align);
            QueueLine(line, left, AnchoredY(y, height, anchor), color, flags, Vec2(scale));
        }
        y += GetFontSize() + LineSpacing;
    });
}

// Draws at once instead of queueing, so these glyphs neither count towards the glyph limit nor
// wait for FlushLayers. The result is the length of the text, not an x as in DrawTextLine.
int ScreenManager::DrawTextImmediate(std::string_view text, int x, int y, Color32 color, int flags) {
    TextMaterials materials = (flags & TextFlags::kMasked) != 0 ? CurrentSlot().masked : CurrentSlot().normal;
    // Only opaque black text in front shares the slot's material; any other goes into the frame's own copy, under
    // the queued text unless it is appended.
    if (color != kOpaqueBlack || (flags & TextFlags::kAppend) != 0) {
        // The clone keeps the new queue away from the slot's material, which the queued text still
        // uses.
        materials.main = CloneMaterial(materials.main);
        // The append flag's own value is the distance added to the queue, so changing that flag
        // also moves appended text.
        materials.main->renderQueue = RenderQueue::kTextShadow + (flags & TextFlags::kAppend);
    }
    const Vec2 start = ScreenToWorld(x, y);
    Vec2 pen = start;
    for (const char32_t character : Utf8::Decode(text)) {
        if (character == '\n') {
            pen = {start.x, pen.y - static_cast<float>(GetFontSize())};
        } else if (character != '\r') {
            const engine::Glyph glyph = CurrentFont().GetGlyph(character);
            DrawGlyphNow(GlyphRecord::Place(glyph, pen, {TextScaleX, TextScaleY}, color, flags), materials);
            pen.x += (glyph.advance - 1) * TextScaleX;
        }
    }
    return Utf8::Length(text);
}

// The glyphs are asked for and the results dropped; the request itself is the purpose. A slot
// without a font is skipped, so this may be called before LoadFont.
void ScreenManager::PrepareGlyphs(std::string_view text) {
    const engine::FontHandle& font = CurrentSlot().font;
    if (!font) {
        return;
    }
    for (const char32_t character : Utf8::Decode(text)) {
        if (character != '\n' && character != '\r') {
            font->GetGlyph(character);
        }
    }
}

void ScreenManager::FlushLayers(bool keepCamera) {
    if (GlyphCount <= 0) {
        return;
    }
    // The slot that is current now serves all queued glyphs, including those queued while another
    // was set.
    const FontSlot& slot = CurrentSlot();
    // Camera and layer are kept because EndCamera and the drawing may change them, and the
    // caller's later draws expect them as they were.
    const engine::CameraHandle camera = CurrentCamera;
    const int layer = CurrentLayer;
    if (!keepCamera) {
        EndCamera();
    }
    state.masked.Flush(slot.masked, slot.outline);
    state.normal.Flush(slot.normal, slot.outline);
    state.overlay.Flush(slot.overlay, slot.outline);
    CurrentCamera = camera;
    CurrentLayer = layer;
    // Besides marking the queue as empty, this gives QueueLine its full room again.
    GlyphCount = 0;
}

void ScreenManager::ResetText() {
    // The fonts and the slot stack go too, so LoadFont has to run again before text is measured or
    // drawn.
    state = {};
    TextScaleX = 1;
    TextScaleY = 1;
    LineSpacing = 0;
    GlyphCount = 0;
}

}  // namespace ember
