#pragma once

#include <cstddef>

namespace engine {

/// Where the main thread spent a frame, for tools that look into a slow one. A software driver does a draw's vertex
/// work as it is handed over and its pixels while a later frame waits for it.
struct FrameWork {
    double updateMs = 0;   ///< Behaviours, coroutines and posted work.
    double drawMs = 0;     ///< The cameras' draw lists, handed to the driver.
    double guiMs = 0;      ///< The developer panels.
    double prepareMs = 0;  ///< Combinations prepared ahead, and pictures sent ahead of their first draw.
    double waitMs = 0;     ///< Waiting until the driver has drawn an earlier frame, or presenting.
    int batches = 0;       ///< Draw calls.
    int uploads = 0;       ///< Pictures sent to the device, new or changed.
    double uploadMs = 0;
    std::size_t uploadedBytes = 0;
    int copies = 0;     ///< Camera pictures copied for the draws that read them.
    double copyMs = 0;  ///< With the wait for the driver to draw each picture first.
    /// Draws that read a camera's picture itself, not a copy: the driver may make each wait for all that was handed
    /// over before it.
    int targetReads = 0;
    /// Parts of a picture left out, as they would only have painted pixels again in the colours that they had.
    int repaintsLeftOut = 0;
    /// Clears of depth or colour left out, or kept to a strip, where they would change or show nothing: a depth buffer
    /// that no draw wrote since its last whole clear, and colour under an opaque picture over the viewport.
    int clearsLeftOut = 0;
    /// Quads of the parts that are drawn all the same, left out where nothing else came over their pixels since their
    /// picture began and no later draw tests the depth that they mark.
    int repaintQuadsLeftOut = 0;
};

}  // namespace engine
