/*
 * Collects draws for later and copies textures at once. DrawMesh and DrawPicturePart only append
 * to the one DrawQueue, while Blit builds a pass of its own and submits it before returning, so it
 * does not wait for draws already queued.
 */
#include "engine/graphics/graphics.h"

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/draw_queue.h"
#include "engine/graphics/renderer/pass_builder.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/texture.h"

namespace engine {

DrawQueue& DrawQueue::Get() {
    static DrawQueue queue;
    return queue;
}

void Graphics::DrawMesh(const MeshHandle& mesh, const Mat4& matrix, const MaterialHandle& material, int layer,
                        const CameraHandle& camera, int subMesh) {
    // An empty camera is allowed and means every camera; a dangling one is not, so its draw is
    // dropped.
    if (mesh && material && !camera.IsDangling()) {
        DrawQueue::Get().draws.push_back({mesh, material, matrix, camera, layer, subMesh});
    }
}

void Graphics::DrawPicturePart(const MeshHandle& mesh, const Mat4& matrix, const MaterialHandle& material, int layer,
                               const CameraHandle& camera, int subMesh, const PicturePart& part) {
    if (mesh && material && !camera.IsDangling()) {
        DrawQueue::Get().draws.push_back({mesh, material, matrix, camera, layer, subMesh, 0, part});
    }
}

std::uint32_t Graphics::NewPictureKey() {
    static std::uint32_t last = 0;
    // Wrapping round skips 0, which belongs to draws of their own.
    last = last == UINT32_MAX ? 1 : last + 1;
    return last;
}

void Graphics::Blit(const TextureHandle& source, const RenderTextureHandle& destination,
                    const MaterialHandle& material) {
    // Clip space runs from -1 to 1, so with identity matrices a quad of side 2 covers it.
    constexpr float kClipSide = 2.0f;
    // The settings below go into a clone, so the caller's material keeps its own.
    const MaterialHandle copy = material ? material->Clone() : Material::Create(Shader::Blit);
    if (copy->GetShader() == Shader::Blit) {
        // One and Zero replace what is there: source * 1 + destination * 0.
        copy->state.sourceBlend = BlendFactor::One;
        copy->state.destinationBlend = BlendFactor::Zero;
    }
    copy->state.depthTest = DepthTest::Disabled;
    copy->mainTexture = source;
    copy->mainTextureSize = {1.0f, 1.0f};

    RenderPass pass = RenderPass::Covering(destination);
    PassBuilder(pass, kIdentityMatrix).Add(*Mesh::CreateQuad(kClipSide, kClipSide), 0, kIdentityMatrix, *copy);
    Renderer::Submit(std::move(pass));
}

void Graphics::SetInvertCulling(bool invert) {
    DrawQueue::Get().invertCulling = invert;
}

}  // namespace engine
