// Loading a display model, making its materials, and letting go of it.

#include <fmt/format.h>

#include <algorithm>

#include "core/util/checked.h"
#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "render/display/display_model.h"
#include "render/display/display_model_preload.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using namespace model_file;
using engine::BlendFactor;
using engine::BlendOp;
using engine::Shader;

// Each group owns two neighbouring shaders, the plain one and the one for vertex colours.
constexpr int kTemplateGroups = 4;

// Colour and alpha have separate factors but share one operation, which is Add unless a row names
// another.
struct PartBlend {
    BlendFactor source;
    BlendFactor destination;
    BlendFactor sourceAlpha;
    BlendFactor destinationAlpha;
    BlendOp op = BlendOp::Add;
};

/// By `BlendKind`.
constexpr PartBlend kPartBlends[] = {
    {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha},
    {BlendFactor::Zero, BlendFactor::SrcColor, BlendFactor::OneMinusSrcAlpha, BlendFactor::One},
    {BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::SrcAlpha, BlendFactor::One},
    {BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::Zero, BlendFactor::DstAlpha, BlendOp::ReverseSubtract},
    {BlendFactor::OneMinusDstColor, BlendFactor::OneMinusSrcColor, BlendFactor::SrcAlpha,
     BlendFactor::OneMinusSrcAlpha},
};

// Holds each preload from Preload until LoadByName takes it or RemovePreload drops it.
std::vector<std::shared_ptr<DisplayModelPreload>> preloads;

// Counts on the order of the shader values: group 2 with vertex colours gives PartGroup0 + 2 * 2 +
// 1. Groups from 4 up use defaultPartTemplate, again with 1 added for vertex colours. Inverted
// parts use one shader for both cases.
Shader ShaderFor(const DisplayModelPart& part, bool vertexColors) {
    if (part.blendKind == BlendKind::Invert) {
        return Shader::Part;
    }
    const int plain = part.templateGroup < kTemplateGroups
                          ? static_cast<int>(Shader::PartGroup0) + 2 * part.templateGroup
                          : static_cast<int>(DisplayModel::defaultPartTemplate);
    return MaterialLibrary::GetShader(plain + (vertexColors ? 1 : 0));
}

void ApplyBlend(BlendKind kind, engine::RenderState& state) {
    // The kind comes unchecked from the file. A value beyond the table, such as 7, keeps the
    // blending that the material was created with.
    if (!HasIndex(kPartBlends, static_cast<int>(kind))) {
        return;
    }
    const PartBlend& blend = kPartBlends[static_cast<int>(kind)];
    state.sourceBlend = blend.source;
    state.destinationBlend = blend.destination;
    state.sourceAlphaBlend = blend.sourceAlpha;
    state.destinationAlphaBlend = blend.destinationAlpha;
    state.blendOp = blend.op;
}

/// Textures are shared, so the last part to choose wins.
void ApplySampling(int flags, bool pointFilter, engine::Texture& texture) {
    // The shift binds tighter than the mask. Flags of 0x500 give 5 & 3 = 1, Smooth, here and 1,
    // Repeat, for the wrap below; flags of 0 give Point and Clamp.
    const auto filter = static_cast<FilterChoice>(flags >> kFilterShift & kChoiceMask);
    if (filter == FilterChoice::Point || filter == FilterChoice::Smooth) {
        // The caller's pointFilter overrides Smooth, but it does not touch a texture whose choice
        // is 2 or 3.
        const bool sharp = filter == FilterChoice::Point || pointFilter;
        texture.filterMode = sharp ? engine::FilterMode::Point : engine::FilterMode::Bilinear;
    }
    const auto wrap = static_cast<WrapChoice>(flags >> kWrapShift & kChoiceMask);
    if (wrap == WrapChoice::Clamp || wrap == WrapChoice::Repeat) {
        texture.wrapMode = wrap == WrapChoice::Clamp ? engine::WrapMode::Clamp : engine::WrapMode::Repeat;
    }
}

}  // namespace

// Returns false when the file cannot be read; a malformed file or a missing picture throws
// instead.
bool DisplayModel::LoadByName(std::string_view name, bool pointFilter) {
    _name = std::string(name);
    if (const std::shared_ptr<DisplayModelPreload> preload = FindPreload(_name)) {
        // Taken off the list before Wait, which may throw: a failed preload is then not found
        // again, and the next load reads the file itself. The local pointer keeps the preload
        // alive until Load is done.
        RemovePreload(preload);
        Load(preload->Wait().data, preload.get(), pointFilter);
        return true;
    }
    const std::optional<Bytes> file = FileUtil::ReadBytes(_name);
    return file && LoadFromBytes(*file, pointFilter);
}

// The name must be set beforehand, because Load builds the texture paths from it. Failure shows as
// an exception, never as false.
bool DisplayModel::LoadFromBytes(engine::ByteView file, bool pointFilter) {
    Load(std::make_shared<DisplayModelData>(DisplayModelData::Read(file, animationFilter)), nullptr, pointFilter);
    return true;
}

// Checks every picture before it touches the current model, so a missing one throws while the old
// parts, textures and animations are still in place. After that the order matters: materials need
// the textures, and the animations share the data.
void DisplayModel::Load(std::shared_ptr<const DisplayModelData> data, DisplayModelPreload* preload, bool pointFilter) {
    // A part whose picture is missing would draw nothing at all.
    for (const std::string& texture : data->textureNames) {
        if (const std::string path = MakeTexturePath(_name, texture);
            !FileUtil::Exists(path) && !ScreenManager::FindTexture(path)) {
            throw engine::DataError(fmt::format("{}: its picture {} is not in the pack", _name, path));
        }
    }
    Unload();
    ResetState();
    _data = std::move(data);
    for (std::size_t i = 0; i < _data->textureNames.size(); ++i) {
        const std::string path = MakeTexturePath(_name, _data->textureNames[i]);
        // The images stand in the same order as the texture names. They are moved out, so a
        // preload can serve one load.
        _textures.push_back({path, preload != nullptr ? ScreenManager::GetTextureFromImage(
                                                            path, std::move(preload->Wait().textureImages[i]))
                                                      : ScreenManager::GetTexture(path)});
    }
    // The model changes its own copy, as SetGroupVisible does with the flags; the data itself is
    // const and shared with the animations.
    _parts = _data->parts;
    for (const DisplayModelPart& part : _parts) {
        // One material for each part, in the same order. The part functions rely on _materials[i]
        // belonging to _parts[i].
        _materials.push_back(MakeMaterial(part, pointFilter));
        if (part.name) {
            // The handle points back to this model, and unnamed parts get none.
            _partHandles.push_back({part.groupId, *part.name, this});
        }
    }
    for (int index = 0; index < std::ssize(_data->animations); ++index) {
        _animations.emplace_back(_data, index);
    }
    // The switch holds for one load. MakeMaterial has read it by now, so clearing it earlier would
    // lose it.
    mapPartSwitch = false;
}

void DisplayModel::ResetState() {
    _renderQueue = RenderQueue::kDisplayModel;
    _position = {};
    _angle = 0;
    _scale = {1, 1, 1};
    // Position, angle and scale have just been replaced, so a transform worked out from the old
    // ones no longer fits.
    _transformDirty = true;
    _loop = true;
    _visible = true;
    _alpha = 1;
    _currentAnimation = 0;
    _boundsComputed = false;
}

engine::MaterialHandle DisplayModel::MakeMaterial(const DisplayModelPart& part, bool pointFilter) const {
    const bool vertexColors = !_data->colors.empty();
    const engine::TextureHandle& texture = _textures[part.textureIndex].texture;
    // This changes the shared texture itself, not the material.
    ApplySampling(part.flags, pointFilter, *texture);

    engine::MaterialHandle material = MaterialLibrary::CreateMaterial(ShaderFor(part, vertexColors));
    MaterialLibrary::IgnoreDepth(material);
    ApplyBlend(part.blendKind, material->state);
    material->mainTexture = texture;
    material->value = part.value;
    if (material->GetShader() == Shader::MapPart) {
        material->partSwitch = mapPartSwitch ? 1 : 0;
    }
    // With vertex colours the part's own colour is left out, and the material keeps the one it was
    // created with.
    if (!vertexColors) {
        material->color = part.color;
    }
    return material;
}

// Leaves the textures listed, so ReleaseTextures or Unload can still let go of them afterwards.
void DisplayModel::Release() {
    _name.clear();
    ReleaseGeometry();
}

// Keeps the name, unlike Release: Load calls this after the name of the new model has been set.
void DisplayModel::Unload() {
    ReleaseGeometry();
    UnloadTextures(false);
}

void DisplayModel::ReleaseTextures() {
    UnloadTextures(true);
}

// Destroys whatever _materials holds at this time, including a material put there by SetMaterial.
// The animations must hand over their meshes before the list is cleared, since they hold the
// handles.
void DisplayModel::ReleaseGeometry() {
    for (const engine::MaterialHandle& material : _materials) {
        engine::DestroyNow(material);
    }
    for (DisplayModelAnimation& animation : _animations) {
        animation.ReleaseMeshes();
    }
    _materials.clear();
    _animations.clear();
    _parts.clear();
    _partHandles.clear();
    _data.reset();
}

void DisplayModel::UnloadTextures(bool force) {
    for (const DisplayModelTextureEntry& entry : _textures) {
        // After a forced unload, the name may stand for a new texture that this model never counted.
        if (ScreenManager::FindTexture(entry.path) == entry.texture) {
            ScreenManager::UnloadTexture(entry.path, force);
        }
    }
    _textures.clear();
}

// Returns null and queues nothing when the file does not exist. The list keeps its own share, so
// the caller may drop the result and still have LoadByName find it.
std::shared_ptr<DisplayModelPreload> DisplayModel::Preload(std::string_view name) {
    if (!FileUtil::Exists(name)) {
        return nullptr;
    }
    auto preload = std::make_shared<DisplayModelPreload>(std::string(name));
    preloads.push_back(preload);
    preload->Start();
    return preload;
}

std::shared_ptr<DisplayModelPreload> DisplayModel::FindPreload(std::string_view name) {
    // Names must match exactly; of two preloads with one name, the earlier is found.
    const auto found = std::ranges::find(preloads, name, &DisplayModelPreload::GetName);
    return found == preloads.end() ? nullptr : *found;
}

// A null pointer drops all preloads.
void DisplayModel::RemovePreload(const std::shared_ptr<DisplayModelPreload>& preload) {
    if (preload) {
        std::erase(preloads, preload);
    } else {
        preloads.clear();
    }
}

// Pictures lie beside their model: "a/b/tree.mdl" with the texture "leaf" gives "a/b/leaf.png",
// and a model name without a slash gives just "leaf.png".
std::string DisplayModel::MakeTexturePath(std::string_view modelName, std::string_view textureName) {
    const std::size_t slash = modelName.rfind('/');
    std::string path(slash == std::string_view::npos ? "" : modelName.substr(0, slash + 1));
    return path.append(textureName).append(kTextureSuffix);
}

}  // namespace ember
