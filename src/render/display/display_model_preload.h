#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "render/display/display_model_data.h"
#include "storage/background_job.h"

namespace ember {

/// Reads a display model and decodes the pictures of its textures away from the main thread, so that the load that
/// takes it only hands the pixels to its textures.
class DisplayModelPreload final : public BackgroundJob {
public:
    struct Result {
        std::shared_ptr<const DisplayModelData> data;
        /// One for each texture; empty where its file is missing or is no picture. The load moves them out.
        std::vector<std::optional<engine::TextureImage>> textureImages;
    };

    explicit DisplayModelPreload(std::string name);

    const std::string& GetName() const { return _name; }

    /// Blocks until the read has ended, and throws whatever that threw. Main thread only.
    Result& Wait();

private:
    void DoWork() override;
    Result ReadModelData() const;

    std::string _name;
    std::promise<void> _promise;
    std::shared_future<void> _done;
    Result _result;  ///< Written by the pool thread before `_done` is set.
};

}  // namespace ember
