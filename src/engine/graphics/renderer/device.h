#pragma once

#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/renderer/draw_combination.h"
#include "engine/graphics/renderer/drawn_area.h"
#include "engine/graphics/renderer/frame_work.h"
#include "engine/graphics/renderer/programs.h"

namespace engine {

struct DeviceTexture;

/// Draws passes with OpenGL ES. Its context must be current all its life, and takes its objects with it.
class Device {
public:
    /// Counts its draws and uploads into `work`, which outlives it.
    explicit Device(FrameWork& work);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    /// How many frames a render texture keeps its storage on the device while no pass draws it and no draw reads it.
    /// Effects draw into theirs only while they run; one that is drawn or read again comes back cleared.
    static constexpr int kIdleFramesBeforeRelease = 120;

    /// Counts the frame, and lets go of the copies of pictures that no draw read in the frame before, of the
    /// storage of render textures that were idle for kIdleFramesBeforeRelease frames, and of the shader compiler if
    /// the frame before built a program.
    void BeginFrame();

    void Draw(const RenderPass& pass, RenderTexture& target);

    /// Row 0 first.
    Image ReadPixels(RenderTexture& target);
    /// The rows from `firstRow` on, row 0 first, as many as `pixels` holds of the target's width.
    void ReadRows(RenderTexture& target, int firstRow, std::span<Color32> pixels);

    /// Copies a target into a part of the window, whose rest becomes black.
    void CopyToWindow(RenderTexture& source, const PixelRect& place);

    /// Ends a frame that no window presents: hands its commands to the driver, which only then gives back what they
    /// no longer use. The next frame's first pass waits until the driver has drawn this one, as presenting it would
    /// have: the next frame's update still runs while the driver draws, but its passes are never handed over on top
    /// of this frame's (a software driver's binned commands are megabytes a frame).
    void EndUnpresentedFrame();

    /// Whether the last unpresented frame is still to be waited for by the next pass.
    bool IsAwaitingUnpresentedFrame() const { return _unpresentedFrame != nullptr; }

    /// Draws each combination that has not been drawn yet once, into a small target of its own, so that the driver
    /// has built its code for it before a frame needs it.
    void Prepare(std::span<const DrawCombination> combinations);

    /// Builds the programs that these combinations draw with, and then has the driver let go of its shader compiler,
    /// which the draws ahead of them no longer need: what the compiler holds is given back before the driver's code
    /// for the draws asks for memory of its own.
    void BuildProgramsAhead(std::span<const DrawCombination> combinations);

    /// Waits until the driver has carried out every command so far.
    void Finish();

    /// Gives the device a picture's pixels before any draw needs them. A picture that it has already is left alone.
    void UploadAhead(Texture& texture);

    /// How many combinations were prepared ahead, and how many a frame met first.
    int GetPreparedAhead() const { return _preparedAhead; }
    int GetPreparedOnFirstDraw() const { return static_cast<int>(_firstDrawn.size()); }

    /// The combinations that frames met before any preparation, in the order that they were met.
    const std::vector<DrawCombination>& GetFirstDrawn() const { return _firstDrawn; }

private:
    void BindTarget(RenderTexture& target);
    /// Clears what a pass asks for of its target, save for what would change nothing or would never show: depth that
    /// still holds the clear's value, and colour that opaque pictures paint over: it shows only in `stillShown`.
    void ClearForPass(const RenderPass& pass, DeviceTexture& drawn, const drawn_area::ShownArea& stillShown);
    void BindTexture(TextureUnit unit, const TextureHandle& texture, bool holdsIndices);
    /// Where a batch that reads a render texture can change its target, as far as that texture's drawn area tells:
    /// empty when nowhere, nothing when not known.
    std::optional<PixelRect> ReachOfBatch(const RenderPass& pass, const Batch& batch) const;
    /// Whether it drew: a batch whose textures are gone is left out.
    bool DrawBatch(const Batch& batch, const PixelRect& scissor, bool targetHasDepth);
    void DrawAhead(const DrawCombination& combination, RenderTexture& target);
    /// Gives the palette's unit a palette of its own for a draw whose program would sample it without using it (see
    /// Programs::FoldsPalette), so that every such draw finds the same kind of texture there.
    void BindSteadyPalette(const ProgramKey& key);

    /// Clears part of a target, which drivers do by drawing, for every mix of colour and depth.
    void PreparePartialClears();

    /// Binds the texture to the active unit, making it or bringing it up to date first.
    void Upload(Texture& texture) const;

    /// Copies the picture of the target drawn last, if a draw read it in this frame or the one before, before the
    /// device turns to another target. The driver then waits only for that picture's own pass; a draw that read the
    /// render texture itself would wait for all of the next pass that was handed over before it.
    void CopyLastPicture();
    /// Whether a render texture was read in this frame or the one before, and the driver can copy it.
    bool WantsCopy(const DeviceTexture& device) const;
    void CopyPicture(RenderTexture& target);

    int _serial;
    FrameWork& _work;
    Programs _programs;
    std::array<unsigned, 4> _samplers{};                   ///< For each pair of filter and wrap mode.
    std::unordered_set<std::uint64_t> _drawnCombinations;  ///< By DrawCombination::Code.
    std::vector<DrawCombination> _firstDrawn;
    int _preparedAhead = 0;
    /// Waits until the driver has drawn the last unpresented frame, if it has not been waited for yet.
    void WaitForUnpresentedFrame();

    /// The driver's fence after the last unpresented frame, until a pass has waited for it; null where none.
    void* _unpresentedFrame = nullptr;
    bool _clearsPrepared = false;
    int _frame = 1;
    /// glCopyImageSubData or an extension's, cast back to its own type where it is called. Null where the driver has
    /// none, and render textures are read as they are.
    void (*_copyImage)() = nullptr;
    TextureHandle _steadyPalette;  ///< Made at the first draw that BindSteadyPalette gives it to.
    /// The target that the last pass drew, while its picture may still be wanted copied.
    std::weak_ptr<Object> _lastTarget;
    /// The render textures that have a copy.
    std::vector<std::weak_ptr<Object>> _copied;
    /// The render textures that hold storage on the device, made when a pass first drew or a draw first read them.
    mutable std::vector<std::weak_ptr<Object>> _targets;
    /// Of the pass being drawn, when draws read its target.
    drawn_area::OpaquePixels _opaquePixels;
    std::vector<drawn_area::ShownArea>
        _stillShown;  ///< Of the pass being drawn, kept so that a pass asks for no memory.
};

}  // namespace engine
