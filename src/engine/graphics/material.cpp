/*
 * Builds and copies materials and lets go of their textures on disposal; a shader number is
 * checked against the template count before it becomes a Shader.
 */
#include "engine/graphics/material.h"

#include <stdexcept>

namespace engine {

Shader ShaderFromTemplate(int number) {
    if (number < 0 || number >= kShaderTemplateCount) {
        throw std::out_of_range("there is no shader template " + std::to_string(number));
    }
    return static_cast<Shader>(number);
}

MaterialHandle Material::Create(Shader shader) {
    auto material = std::make_shared<Material>();
    material->_shader = shader;
    return MaterialHandle(std::move(material));
}

MaterialHandle Material::Clone() const {
    auto copy = std::make_shared<Material>();
    copy->SetName(GetName());
    copy->_shader = _shader;
    // Assigns the properties base alone, so the copy refers to the same textures and keeps its own
    // live count entry.
    static_cast<MaterialProperties&>(*copy) = *this;
    return MaterialHandle(std::move(copy));
}

void Material::SetShader(Shader shader) {
    _shader = shader;
    renderQueue = kDefaultRenderQueue;
}

void Material::Dispose() {
    mainTexture = nullptr;
    secondTexture = nullptr;
    paletteTexture = nullptr;
    maskTexture = nullptr;
    _live.Leave();
}

}  // namespace engine
