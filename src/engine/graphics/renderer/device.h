#pragma once

#include "engine/graphics/image.h"
#include "engine/graphics/renderer/programs.h"

namespace engine {

/// Draws passes with OpenGL ES. Its context must be current all its life, and takes its objects with it.
class Device {
public:
    Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    void Draw(const RenderPass& pass, RenderTexture& target);

    /// Row 0 first.
    Image ReadPixels(RenderTexture& target);

    /// Copies a target into a part of the window, whose rest becomes black.
    void CopyToWindow(RenderTexture& source, const PixelRect& place);

    /// Hands the commands so far to the driver, which only then gives back what they no longer use.
    void Flush();

private:
    void BindTarget(RenderTexture& target);
    void BindTexture(TextureUnit unit, const TextureHandle& texture, bool holdsIndices);
    void DrawBatch(const Batch& batch, const PixelRect& viewport);

    /// Binds the texture to the active unit, making it or bringing it up to date first.
    void Upload(Texture& texture) const;

    int _serial;
    Programs _programs;
    std::array<unsigned, 4> _samplers{};  ///< For each pair of filter and wrap mode.
};

}  // namespace engine
