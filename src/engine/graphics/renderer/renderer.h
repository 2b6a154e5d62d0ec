#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/renderer/draw_combination.h"
#include "engine/graphics/renderer/frame_work.h"
#include "engine/graphics/renderer/render_pass.h"

namespace engine {

class Device;

/// Hands passes to the device, or keeps them while rasterising is off until somebody needs their pixels.
/// The screen is a render texture too, so that it has the same depth buffer everywhere and can be read back.
class Renderer {
public:
    /// `openContext` makes a GL context current. It is called once, when the first pixel is drawn.
    explicit Renderer(std::function<void()> openContext);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    /// Null without an application.
    static Renderer* Current();

    /// Does nothing without an application.
    static void Submit(RenderPass pass);

    /// Gives a pass that is about to be filled the emptied arrays of the roomiest pass drawn or dropped before, so
    /// that a frame's vertices seldom need new memory. Does nothing without an application.
    static void LendRoom(RenderPass& pass);

    void SetRasterizing(bool rasterizing) { _rasterizing = rasterizing; }
    bool IsRasterizing() const { return _rasterizing; }

    /// Forgets the kept passes whose pixels nobody can ask for any more.
    void BeginFrame();

    Image ReadPixels(RenderTexture& target);

    /// Top row first, and opaque.
    Image ReadScreen();
    /// Writes the screen as ReadScreen gives it into a PNG file, a band of rows at a time, so that a screenshot taken
    /// at the busiest moment of a scene adds little to what the game holds. Throws when the file cannot be written.
    void SaveScreen(const std::string& pngPath);

    void CopyScreenToWindow(const PixelRect& place);

    /// Adds combinations for the driver to prepare ahead of the frames that draw with them, in the order given.
    void QueuePreparations(std::span<const DrawCombination> combinations);

    /// Prepares queued combinations for about so many seconds, once the GL context is open, and waits for the
    /// driver when the last is done. A combination may take the driver longer than a frame when it builds the code
    /// afresh, and then the rest follow in the same frame; and all of them do while nothing has been drawn yet.
    void PrepareQueued(double budget);

    bool HasQueuedPreparations() const { return _preparationsDone < _preparations.size(); }

    /// Hands a picture that is about to be drawn to the device in a coming frame's spare time, so that the frame that
    /// first draws it has nothing to send. Only while a device draws; does nothing without an application.
    static void UploadSoon(const TextureHandle& texture);

    /// Sends pictures handed over soon for about so many seconds, and one at least.
    void UploadQueued(double budget);

    /// The pictures handed over soon and not sent yet.
    std::size_t QueuedUploadCount() const { return _uploads.size(); }

    /// How many combinations the driver has prepared: ahead, or when a frame first drew with them.
    struct Preparations {
        int ahead = 0;
        int onFirstDraw = 0;
    };
    Preparations GetPreparations() const;

    /// The combinations that frames drew with before they were prepared, in the order that they were first met.
    std::span<const DrawCombination> GetFirstDrawnCombinations() const;

    /// Where the main thread spent the latest frame, for tools that look into a slow one.
    FrameWork& GetFrameWork() { return _frameWork; }
    const FrameWork& GetFrameWork() const { return _frameWork; }

    /// Ends a frame that no window presents. Until the commands are handed over, the driver holds on to every
    /// texture and buffer that the frame drew from, even those deleted since, and so grows without end. Like a
    /// window's, the next frame's first pass waits until this one has been drawn.
    void FinishUnpresentedFrame();
    /// Whether the last unpresented frame may still be being drawn, with no pass of the next handed over yet.
    bool IsAwaitingUnpresentedFrame() const;

private:
    Device& GetDevice();
    RenderTexture& GetScreen();
    /// ReadScreen's rows from `firstRow` down, as many as `pixels` holds.
    void ReadScreenRows(int firstRow, std::span<Color32> pixels);
    void DrawKeptPasses();
    /// Before the first draw call, prepares whatever is still queued, so that no frame draws with a combination
    /// that was listed to be prepared ahead.
    void PrepareAllBeforeFirstDraw();
    void FinishPreparations();
    void Recycle(RenderPass pass);

    std::function<void()> _openContext;
    std::unique_ptr<Device> _device;
    RenderTextureHandle _screen;
    std::vector<RenderPass> _keptPasses;
    /// Where BeginFrame gathers the passes that stay, kept empty with its room.
    std::vector<RenderPass> _sortingPasses;
    /// The arrays of passes drawn or dropped, emptied, with their room.
    struct SpareArrays {
        std::vector<PassVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<Batch> batches;
    };
    std::vector<SpareArrays> _spares;
    std::vector<DrawCombination> _preparations;
    /// Held weakly: a picture let go before its turn is not sent.
    std::vector<std::weak_ptr<Object>> _uploads;
    std::size_t _preparationsDone = 0;
    bool _deviceIsNew = false;  ///< Until the first PrepareQueued after the device was made, in the frame that made it.
    bool _drawnYet = false;     ///< A pass with draw calls has reached the device: the screen no longer stays black.
    bool _rasterizing = true;
    FrameWork _frameWork;
};

}  // namespace engine
