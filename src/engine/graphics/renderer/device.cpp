#include "engine/graphics/renderer/device.h"

#include <algorithm>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "engine/graphics/renderer/device_texture.h"
#include "engine/graphics/renderer/drawn_area.h"
#include "engine/graphics/texture.h"

namespace engine {
namespace {

int devicesMade = 0;
int currentSerial = 0;

/// The side of the targets and textures that combinations are prepared with.
constexpr int kPreparationSide = 4;

/// One triangle over the whole target, or its first two corners for a line.
constexpr std::array<PassVertex, 3> kPreparationVertices = {{
    {{-1.0f, -1.0f, 0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, kWhite},
    {{3.0f, -1.0f, 0.5f, 1.0f}, {2.0f, 0.0f}, {2.0f, 0.0f}, kWhite},
    {{-1.0f, 3.0f, 0.5f, 1.0f}, {0.0f, 2.0f}, {0.0f, 2.0f}, kWhite},
}};
constexpr std::array<std::uint32_t, 3> kPreparationIndices = {0, 1, 2};

GLenum ToGl(BlendFactor factor) {
    constexpr std::array<GLenum, 11> kFactors = {
        GL_ZERO,
        GL_ONE,
        GL_DST_COLOR,
        GL_SRC_COLOR,
        GL_ONE_MINUS_DST_COLOR,
        GL_SRC_ALPHA,
        GL_ONE_MINUS_SRC_COLOR,
        GL_DST_ALPHA,
        GL_ONE_MINUS_DST_ALPHA,
        GL_SRC_ALPHA_SATURATE,
        GL_ONE_MINUS_SRC_ALPHA,
    };
    return kFactors.at(static_cast<std::size_t>(factor));
}

GLenum ToGl(BlendOp operation) {
    constexpr std::array<GLenum, 3> kOperations = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT};
    return kOperations.at(static_cast<std::size_t>(operation));
}

GLenum ToGl(DepthTest test) {
    constexpr std::array<GLenum, 9> kTests = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                              GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return kTests.at(static_cast<std::size_t>(test));
}

void SetEnabled(GLenum capability, bool enabled) {
    (enabled ? glEnable : glDisable)(capability);
}

/// Whether the state writes the source as it is. Blending turned off does the same, and the driver need not read
/// the target.
bool Replaces(const RenderState& state) {
    return state.blendOp == BlendOp::Add && state.sourceBlend == BlendFactor::One &&
           state.destinationBlend == BlendFactor::Zero &&
           state.sourceAlphaBlend.value_or(state.sourceBlend) == BlendFactor::One &&
           state.destinationAlphaBlend.value_or(state.destinationBlend) == BlendFactor::Zero;
}

void ApplyState(const RenderState& state) {
    SetEnabled(GL_BLEND, !Replaces(state));
    glBlendEquation(ToGl(state.blendOp));
    glBlendFuncSeparate(ToGl(state.sourceBlend), ToGl(state.destinationBlend),
                        ToGl(state.sourceAlphaBlend.value_or(state.sourceBlend)),
                        ToGl(state.destinationAlphaBlend.value_or(state.destinationBlend)));

    const bool ignoresDepth =
        state.depthTest == DepthTest::Disabled || (state.depthTest == DepthTest::Always && !state.depthWrite);
    SetEnabled(GL_DEPTH_TEST, !ignoresDepth);
    glDepthFunc(ToGl(state.depthTest));
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);

    SetEnabled(GL_CULL_FACE, state.cull != CullMode::Off);
    glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
}

void SetScissor(const PixelRect& rect) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.width, rect.height);
}

void Clear(const std::optional<Color>& color, bool depth) {
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
    }
    glDepthMask(GL_TRUE);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

std::size_t SamplerIndex(FilterMode filter, WrapMode wrap) {
    return static_cast<std::size_t>(filter) * 2 + static_cast<std::size_t>(wrap);
}

void ConfigureSampler(GLuint sampler, FilterMode filter, WrapMode wrap) {
    for (const GLenum direction : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        glSamplerParameteri(sampler, direction, filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    }
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glSamplerParameteri(sampler, axis, wrap == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    }
}

using CopyImageFunction = void(GL_APIENTRY*)(GLuint, GLenum, GLint, GLint, GLint, GLint, GLuint, GLenum, GLint, GLint,
                                             GLint, GLint, GLsizei, GLsizei, GLsizei);

/// The driver's copy from one texture into another, which OpenGL ES has from 3.2 and two extensions had before.
/// Null where the driver has none of them.
void (*FindCopyImage())() {
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    constexpr GLint kFirstMinorWithCopy = 2;
    const char* name = nullptr;
    if (major > 3 || (major == 3 && minor >= kFirstMinorWithCopy)) {
        name = "glCopyImageSubData";
    }
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint index = 0; index < extensions && name == nullptr; ++index) {
        const char* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(index)));
        if (std::strcmp(extension, "GL_EXT_copy_image") == 0) {
            name = "glCopyImageSubDataEXT";
        } else if (std::strcmp(extension, "GL_OES_copy_image") == 0) {
            name = "glCopyImageSubDataOES";
        }
    }
    return name != nullptr ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress(name)) : nullptr;
}

/// One vertex buffer and one index buffer serve every pass, and stay bound.
void BindStreamBuffers() {
    std::array<GLuint, 2> buffers{};
    glGenBuffers(buffers.size(), buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    constexpr std::array kOffsets = {offsetof(PassVertex, position), offsetof(PassVertex, uv),
                                     offsetof(PassVertex, color)};
    for (GLuint attribute = 0; attribute < kOffsets.size(); ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(PassVertex),
                              reinterpret_cast<const void*>(kOffsets[attribute]));
    }
}

template <typename Values>
void Stream(GLenum buffer, const Values& values) {
    glBufferData(buffer, static_cast<GLsizeiptr>(std::size(values) * sizeof(*std::data(values))), std::data(values),
                 GL_STREAM_DRAW);
}

/// A small texture that draws sample as the given kind of texture.
TextureHandle MakeSampledTexture(const SampledTexture& sampled) {
    constexpr int kOddSide = 3;
    const int width = sampled.powerOfTwoWidth ? kPreparationSide : kOddSide;
    const int height = sampled.powerOfTwoHeight ? kPreparationSide : kOddSide;
    TextureHandle texture =
        Texture::Create(width, height, sampled.alphaOnly ? TextureFormat::Alpha8 : TextureFormat::Rgba32);
    texture->filterMode = sampled.filter;
    texture->wrapMode = sampled.wrap;
    return texture;
}

/// Makes a texture name with storage for the texture's pixels, and leaves it bound.
GLuint MakeStorage(const Texture& texture) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const bool alphaOnly = texture.GetFormat() == TextureFormat::Alpha8;
    glTexStorage2D(GL_TEXTURE_2D, 1, alphaOnly ? GL_R8 : GL_RGBA8, texture.GetWidth(), texture.GetHeight());
    return name;
}

/// Makes the storage of a texture and leaves it bound.
void Allocate(const Texture& texture, DeviceTexture& device) {
    const bool alphaOnly = texture.GetFormat() == TextureFormat::Alpha8;
    device.texture = MakeStorage(texture);
    if (alphaOnly) {
        for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B}) {
            glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
}

/// Gives a render texture its framebuffer, cleared, and leaves the current one as it was.
void AllocateFramebuffer(const Texture& texture, DeviceTexture& device) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &device.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, device.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, device.texture, 0);
    if (device.wantsDepth) {
        glGenRenderbuffers(1, &device.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, device.depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.GetWidth(), texture.GetHeight());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, device.depthBuffer);
    }
    glDisable(GL_SCISSOR_TEST);
    Clear(kTransparent, true);
    device.depthWritten = {};
    device.drawnArea = {};
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
}

/// Whether every stored pixel has full alpha. Rgb24 is stored with alpha; alpha textures hold coverage or indices, and
/// a picture kept as indices is opaque where all of its colours are.
bool IsOpaque(const Texture& texture) {
    constexpr std::size_t kPixelBytes = 4;
    constexpr std::size_t kAlpha = 3;
    if (texture.GetFormat() == TextureFormat::Alpha8) {
        return texture.GetPalette() && IsOpaque(*texture.GetPalette());
    }
    const std::span<const std::uint8_t> bytes = texture.GetStoredBytes();
    if (bytes.size() % kPixelBytes != 0) {
        return false;
    }
    for (std::size_t at = kAlpha; at < bytes.size(); at += kPixelBytes) {
        if (bytes[at] != UINT8_MAX) {
            return false;
        }
    }
    return true;
}

void UploadRows(const Texture& texture, int first, int end) {
    const std::span<const std::uint8_t> bytes = texture.GetStoredBytes();
    const std::size_t rowSize = bytes.size() / texture.GetHeight();
    const GLenum format = texture.GetFormat() == TextureFormat::Alpha8 ? GL_RED : GL_RGBA;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, texture.GetWidth(), end - first, format, GL_UNSIGNED_BYTE,
                    &bytes[rowSize * first]);
}

}  // namespace

DeviceTexture::~DeviceTexture() {
    Release();
}

void DeviceTexture::Release() {
    if (deviceSerial != 0 && deviceSerial == currentSerial) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
        glDeleteTextures(1, &texture);
        glDeleteTextures(1, &copy);
    }
    deviceSerial = 0;
    texture = framebuffer = depthBuffer = copy = 0;
    depthWritten = {};
    firstStaleRow = endStaleRow = 0;
    drawnArea = {};
    opaque = false;
    copyIsCurrent = false;
    lastReadInFrame = lastDrawnInFrame = 0;
}

Device::Device(FrameWork& work) : _serial(++devicesMade), _work(work), _copyImage(FindCopyImage()) {
    currentSerial = _serial;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    BindStreamBuffers();
    glGenSamplers(_samplers.size(), _samplers.data());
    for (const FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
        for (const WrapMode wrap : {WrapMode::Repeat, WrapMode::Clamp}) {
            ConfigureSampler(_samplers[SamplerIndex(filter, wrap)], filter, wrap);
        }
    }
}

Device::~Device() {
    glDeleteSync(static_cast<GLsync>(_unpresentedFrame));
    currentSerial = 0;
}

void Device::BeginFrame() {
    ++_frame;
    _programs.ReleaseCompiler();
    std::erase_if(_copied, [&](const std::weak_ptr<Object>& entry) {
        const std::shared_ptr<Object> object = entry.lock();
        // A texture that is gone took its copy with it.
        if (!object || object->IsDestroyed()) {
            return true;
        }
        DeviceTexture& device = static_cast<Texture&>(*object).GetDeviceTexture();
        if (device.deviceSerial != _serial || device.copy == 0) {
            return true;
        }
        if (device.lastReadInFrame >= _frame - 1) {
            return false;
        }
        glDeleteTextures(1, &device.copy);
        device.copy = 0;
        device.copyIsCurrent = false;
        return true;
    });
    std::erase_if(_targets, [&](const std::weak_ptr<Object>& entry) {
        const std::shared_ptr<Object> object = entry.lock();
        if (!object || object->IsDestroyed()) {
            return true;
        }
        DeviceTexture& device = static_cast<Texture&>(*object).GetDeviceTexture();
        if (device.deviceSerial != _serial) {
            return true;
        }
        if (std::max(device.lastDrawnInFrame, device.lastReadInFrame) > _frame - kIdleFramesBeforeRelease) {
            return false;
        }
        device.Release();
        return true;
    });
}

void Device::Draw(const RenderPass& pass, RenderTexture& target) {
    WaitForUnpresentedFrame();
    if (_lastTarget.lock().get() != &target) {
        CopyLastPicture();
    }
    BindTarget(target);
    DeviceTexture& drawn = target.GetDeviceTexture();
    drawn.copyIsCurrent = false;
    drawn.lastDrawnInFrame = _frame;
    _lastTarget = target.weak_from_this();
    const PixelRect wholeTarget{0, 0, target.GetWidth(), target.GetHeight()};
    drawn.drawnArea = drawn_area::AfterPass(drawn.drawnArea, pass, wholeTarget);
    // Only a picture that draws read is worth following.
    const bool followsOpacity = drawn.lastReadInFrame > 0 && drawn.lastReadInFrame >= _frame - 1;
    if (followsOpacity) {
        _opaquePixels.Begin(pass, wholeTarget, drawn.opaque);
    }
    drawn.opaque = false;
    const PixelRect& viewport = pass.viewport;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    SetScissor(viewport);
    const bool targetHasDepth = drawn.wantsDepth;
    ClearForPass(pass, drawn, drawn_area::StillShown(pass, _serial, _stillShown));
    if (pass.indices.empty()) {
        drawn.opaque = followsOpacity && _opaquePixels.All();
        return;
    }
    glFrontFace(pass.invertCulling ? GL_CCW : GL_CW);
    Stream(GL_ARRAY_BUFFER, pass.vertices);
    Stream(GL_ELEMENT_ARRAY_BUFFER, pass.indices);

    for (std::size_t index = 0; index < pass.batches.size(); ++index) {
        const Batch& batch = pass.batches[index];
        // A target cannot be read while it is being drawn.
        if (batch.state.mainTexture.Get() == &target) {
            continue;
        }
        const std::optional<PixelRect> reach = ReachOfBatch(pass, batch);
        const PixelRect scissor = reach.value_or(batch.state.scissor.value_or(viewport));
        const auto drawWithin = [&](const PixelRect& within) {
            if (within.width <= 0 || within.height <= 0 || !DrawBatch(batch, within, targetHasDepth)) {
                return;
            }
            if (batch.state.state.depthWrite) {
                drawn.depthWritten = drawn_area::Union(
                    drawn.depthWritten, drawn_area::Intersection(drawn_area::Covered(pass, batch), within));
            }
            if (followsOpacity) {
                _opaquePixels.Add(pass, batch, within, targetHasDepth, _serial);
            }
        };
        const std::span<const PixelRect> shown = _stillShown[index].Rects();
        // The depth that it writes counts also where later batches hide its colour.
        if (batch.state.state.depthWrite || (shown.size() == 1 && shown.front() == viewport)) {
            drawWithin(scissor);
            continue;
        }
        // Once for each part of what is left to show that it reaches, and not at all where it reaches none.
        const PixelRect touched = drawn_area::Intersection(scissor, drawn_area::Touched(pass, batch));
        for (const PixelRect& part : shown) {
            drawWithin(drawn_area::Intersection(touched, part));
        }
    }
    drawn.opaque = followsOpacity && _opaquePixels.All();
}

void Device::ClearForPass(const RenderPass& pass, DeviceTexture& drawn, const drawn_area::ShownArea& stillShown) {
    const PixelRect& viewport = pass.viewport;
    // A driver clears all of a viewport at once, but a part of one only by drawing over it, which costs a software
    // driver several times as much a pixel: parts are cleared alone only when they are small.
    constexpr std::int64_t kViewportsToParts = 4;
    const auto area = [](const PixelRect& rect) { return std::int64_t{rect.width} * rect.height; };
    // Depth is cleared only where a draw wrote it since its last clear there; clearing all of it costs a software
    // driver as much again as clearing the colour.
    PixelRect depthCleared = pass.clearDepth ? viewport : PixelRect{};
    if (pass.clearDepth && drawn.wantsDepth) {
        depthCleared = drawn_area::Intersection(viewport, drawn.depthWritten);
        if (area(depthCleared) * kViewportsToParts > area(viewport)) {
            depthCleared = viewport;
        }
        if (depthCleared != viewport) {
            ++_work.clearsLeftOut;
        }
        if (drawn_area::Intersection(drawn.depthWritten, depthCleared) == drawn.depthWritten) {
            drawn.depthWritten = {};
        }
    }
    // Where opaque pictures paint over the viewport, whatever lay there is gone; the colour is cleared only where they
    // leave any of the viewport.
    std::span<const PixelRect> colorCleared = pass.clearColor ? stillShown.Rects() : std::span<const PixelRect>{};
    std::int64_t colorArea = 0;
    for (const PixelRect& part : colorCleared) {
        colorArea += area(part);
    }
    if (colorArea * kViewportsToParts > area(viewport)) {
        colorCleared = std::span(&viewport, 1);
    }
    const bool colorWhole = colorCleared.size() == 1 && colorCleared.front() == viewport;
    if (pass.clearColor && !colorWhole) {
        ++_work.clearsLeftOut;
    }
    if (colorWhole && depthCleared == viewport) {
        Clear(pass.clearColor, true);
        return;
    }
    for (const PixelRect& part : colorCleared) {
        if (part.width > 0 && part.height > 0) {
            SetScissor(part);
            Clear(pass.clearColor, false);
        }
    }
    if (depthCleared.width > 0 && depthCleared.height > 0) {
        SetScissor(depthCleared);
        Clear(std::nullopt, true);
    }
    SetScissor(viewport);
}

Image Device::ReadPixels(RenderTexture& target) {
    BindTarget(target);
    Image image{target.GetWidth(), target.GetHeight()};
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

void Device::ReadRows(RenderTexture& target, int firstRow, std::span<Color32> pixels) {
    BindTarget(target);
    const auto rows = static_cast<GLsizei>(pixels.size() / static_cast<std::size_t>(target.GetWidth()));
    glReadPixels(0, firstRow, target.GetWidth(), rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

void Device::CopyToWindow(RenderTexture& source, const PixelRect& place) {
    BindTarget(source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    Clear(kBlack, false);
    // Blending leaves any alpha behind, which a compositor would show as see-through.
    glBlitFramebuffer(0, 0, source.GetWidth(), source.GetHeight(), place.x, place.y, place.x + place.width,
                      place.y + place.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    Clear(kBlack, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Device::EndUnpresentedFrame() {
    // The frame before is waited for here if this one drew no pass.
    WaitForUnpresentedFrame();
    _unpresentedFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

void Device::WaitForUnpresentedFrame() {
    // Long enough for any frame: a driver that takes longer has stopped, and waiting on would not help.
    constexpr GLuint64 kMostWaitNanoseconds = 2'000'000'000;
    if (_unpresentedFrame != nullptr) {
        glClientWaitSync(static_cast<GLsync>(_unpresentedFrame), GL_SYNC_FLUSH_COMMANDS_BIT, kMostWaitNanoseconds);
        glDeleteSync(static_cast<GLsync>(_unpresentedFrame));
        _unpresentedFrame = nullptr;
    }
}

void Device::Finish() {
    glFinish();
}

void Device::Prepare(std::span<const DrawCombination> combinations) {
    if (!_clearsPrepared) {
        PreparePartialClears();
    }
    std::array<RenderTextureHandle, 2> targets;  // Without and with depth.
    for (const DrawCombination& combination : combinations) {
        if (!_drawnCombinations.insert(combination.Code()).second) {
            continue;
        }
        RenderTextureHandle& target = targets.at(combination.targetHasDepth ? 1 : 0);
        if (!target) {
            target = RenderTexture::Create(kPreparationSide, kPreparationSide, combination.targetHasDepth);
        }
        DrawAhead(combination, *target);
        ++_preparedAhead;
    }
    for (const RenderTextureHandle& target : targets) {
        DestroyNow(target);
    }
}

void Device::BuildProgramsAhead(std::span<const DrawCombination> combinations) {
    for (const DrawCombination& combination : combinations) {
        if (!_drawnCombinations.contains(combination.Code())) {
            _programs.BuildAhead(combination.program);
        }
    }
    _programs.ReleaseCompiler();
}

void Device::DrawAhead(const DrawCombination& combination, RenderTexture& target) {
    BindTarget(target);
    glViewport(0, 0, kPreparationSide, kPreparationSide);
    SetScissor({0, 0, kPreparationSide, kPreparationSide});
    std::array<TextureHandle, 3> textures;
    for (std::size_t unit = 0; unit < textures.size(); ++unit) {
        if (const std::optional<SampledTexture>& sampled = combination.textures.at(unit)) {
            textures.at(unit) = MakeSampledTexture(*sampled);
            // The texture's own filter is what the sampling names, unless the unit holds indices, which the
            // combination already shows as point sampled.
            BindTexture(static_cast<TextureUnit>(unit), textures.at(unit), false);
        }
    }
    Stream(GL_ARRAY_BUFFER, kPreparationVertices);
    Stream(GL_ELEMENT_ARRAY_BUFFER, kPreparationIndices);
    BindSteadyPalette(combination.program);
    _programs.Use(combination.program, {});
    ApplyState(combination.state);
    glDrawElements(combination.lines ? GL_LINES : GL_TRIANGLES, combination.lines ? 2 : 3, GL_UNSIGNED_INT, nullptr);
    for (const TextureHandle& texture : textures) {
        DestroyNow(texture);
    }
}

void Device::PreparePartialClears() {
    _clearsPrepared = true;
    constexpr PixelRect kPart{0, 0, kPreparationSide / 2, kPreparationSide / 2};
    for (const bool withDepth : {false, true}) {
        const RenderTextureHandle target = RenderTexture::Create(kPreparationSide, kPreparationSide, withDepth);
        BindTarget(*target);
        glViewport(kPart.x, kPart.y, kPart.width, kPart.height);
        SetScissor(kPart);
        Clear(kTransparent, false);
        if (withDepth) {
            Clear(kTransparent, true);
            Clear(std::nullopt, true);
        }
        DestroyNow(target);
    }
}

void Device::BindTarget(RenderTexture& target) {
    Upload(target);
    glBindFramebuffer(GL_FRAMEBUFFER, target.GetDeviceTexture().framebuffer);
}

void Device::BindTexture(TextureUnit unit, const TextureHandle& texture, bool holdsIndices) {
    if (!texture) {
        return;
    }
    const auto number = static_cast<GLuint>(unit);
    glActiveTexture(GL_TEXTURE0 + number);
    Upload(*texture);
    if (texture->GetPixelStore() == PixelStore::Target) {
        DeviceTexture& device = texture->GetDeviceTexture();
        // A picture that is read again without being drawn again, as a held capture is, is copied at its first read
        // of the frame: that read would have waited as long, and the frames after it read the copy.
        if (!device.copyIsCurrent && device.lastReadInFrame == _frame - 1 && WantsCopy(device)) {
            CopyPicture(static_cast<RenderTexture&>(*texture));
        }
        device.lastReadInFrame = _frame;
        if (device.copyIsCurrent) {
            glBindTexture(GL_TEXTURE_2D, device.copy);
        } else {
            ++_work.targetReads;
        }
    }
    // Halfway between two indices lies an unrelated colour.
    const FilterMode filter = holdsIndices ? FilterMode::Point : texture->filterMode;
    glBindSampler(number, _samplers.at(SamplerIndex(filter, texture->wrapMode)));
}

std::optional<PixelRect> Device::ReachOfBatch(const RenderPass& pass, const Batch& batch) const {
    const TextureHandle& texture = batch.state.mainTexture;
    if (!texture || texture.IsDangling() || texture->GetPixelStore() != PixelStore::Target ||
        texture->GetDeviceTexture().deviceSerial != _serial) {
        return std::nullopt;
    }
    return drawn_area::ReachOfBatch(pass, batch, texture->GetDeviceTexture().drawnArea,
                                    {0, 0, texture->GetWidth(), texture->GetHeight()}, texture->wrapMode);
}

bool Device::DrawBatch(const Batch& batch, const PixelRect& scissor, bool targetHasDepth) {
    const BatchState& state = batch.state;
    if (state.mainTexture.IsDangling() || state.paletteTexture.IsDangling() || state.secondTexture.IsDangling()) {
        return false;
    }
    const DrawCombination combination = DrawCombination::Of(state, targetHasDepth);
    if (_drawnCombinations.insert(combination.Code()).second) {
        _firstDrawn.push_back(combination);
    }
    BindTexture(TextureUnit::Main, state.mainTexture, state.program.paletted);
    BindTexture(TextureUnit::Palette, state.paletteTexture, true);
    BindTexture(TextureUnit::Second, state.secondTexture, state.program.second == SecondLookup::Sheet);
    BindSteadyPalette(state.program);
    _programs.Use(state.program, state.effectValues);
    ApplyState(state.state);
    SetScissor(scissor);
    ++_work.batches;
    glDrawElements(state.lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
    return true;
}

void Device::BindSteadyPalette(const ProgramKey& key) {
    if (key.paletted || !Programs::FoldsPalette(key)) {
        return;
    }
    if (!_steadyPalette) {
        constexpr int kPaletteSize = 256;
        _steadyPalette = Texture::Create(kPaletteSize, 1);
        _steadyPalette->filterMode = FilterMode::Point;
        _steadyPalette->wrapMode = WrapMode::Clamp;
        _steadyPalette->Apply();
    }
    BindTexture(TextureUnit::Palette, _steadyPalette, true);
}

void Device::CopyLastPicture() {
    const std::shared_ptr<Object> last = std::exchange(_lastTarget, {}).lock();
    if (!last || last->IsDestroyed()) {
        return;
    }
    auto& target = static_cast<RenderTexture&>(*last);
    if (WantsCopy(target.GetDeviceTexture())) {
        CopyPicture(target);
    }
}

bool Device::WantsCopy(const DeviceTexture& device) const {
    return _copyImage != nullptr && device.deviceSerial == _serial && device.lastReadInFrame > 0 &&
           device.lastReadInFrame >= _frame - 1;
}

void Device::CopyPicture(RenderTexture& target) {
    const auto start = std::chrono::steady_clock::now();
    DeviceTexture& device = target.GetDeviceTexture();
    if (device.copy == 0) {
        device.copy = MakeStorage(target);
        _copied.push_back(target.weak_from_this());
    }
    // The driver copies the pixels as they are, and a GPU on its own: no draw writes into the copy, so it never
    // becomes a target that reads of it must wait for.
    reinterpret_cast<CopyImageFunction>(_copyImage)(device.texture, GL_TEXTURE_2D, 0, 0, 0, 0, device.copy,
                                                    GL_TEXTURE_2D, 0, 0, 0, 0, target.GetWidth(), target.GetHeight(),
                                                    1);
    device.copyIsCurrent = true;
    ++_work.copies;
    _work.copyMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Device::UploadAhead(Texture& texture) {
    if (texture.GetPixelStore() != PixelStore::Target && texture.GetDeviceTexture().deviceSerial != _serial) {
        Upload(texture);
    }
}

void Device::Upload(Texture& texture) const {
    DeviceTexture& device = texture.GetDeviceTexture();
    const bool changed = device.firstStaleRow < device.endStaleRow && !texture.GetStoredBytes().empty();
    if (device.deviceSerial == _serial && !changed) {
        glBindTexture(GL_TEXTURE_2D, device.texture);
        device.firstStaleRow = device.endStaleRow = 0;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (device.deviceSerial == _serial) {
        // Draws of earlier frames may still be reading the texture, and writing into it would make the driver wait
        // for them all. A new texture takes its place, and the driver lets go of the old one once they are done.
        glDeleteTextures(1, &device.texture);
        Allocate(texture, device);
        device.MarkRowsStale(0, texture.GetHeight());
    } else {
        device.deviceSerial = _serial;
        device.opaque = false;
        device.copy = 0;
        device.copyIsCurrent = false;
        device.lastReadInFrame = 0;
        Allocate(texture, device);
        if (texture.GetPixelStore() == PixelStore::Target) {
            AllocateFramebuffer(texture, device);
            _targets.push_back(texture.weak_from_this());
        } else {
            device.MarkRowsStale(0, texture.GetHeight());
        }
    }
    // A picture drawn by an earlier device has no pixels left to give this one, and stays blank.
    if (device.firstStaleRow < device.endStaleRow && !texture.GetStoredBytes().empty()) {
        UploadRows(texture, device.firstStaleRow, device.endStaleRow);
        device.opaque = IsOpaque(texture);
        _work.uploadedBytes += texture.GetStoredBytes().size() / texture.GetHeight() *
                               static_cast<std::size_t>(device.endStaleRow - device.firstStaleRow);
        texture.OnUploaded();
    }
    device.firstStaleRow = device.endStaleRow = 0;
    ++_work.uploads;
    _work.uploadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
