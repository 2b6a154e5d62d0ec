#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/display/display_model_data.h"
#include "storage/background_job.h"

namespace ember {

/// Reads a display model and the files of its textures away from the main thread.
class DisplayModelPreload final : public BackgroundJob {
public:
    struct Result {
        std::shared_ptr<const DisplayModelData> data;
        std::vector<std::optional<engine::Bytes>> textureFiles;  ///< One for each texture, if its file exists.
    };

    explicit DisplayModelPreload(std::string name);

    const std::string& GetName() const { return _name; }

    /// Blocks until the read has ended, and throws whatever that threw.
    const Result& Wait() const { return _result.get(); }

private:
    void DoWork() override;
    Result ReadModelData() const;

    std::string _name;
    std::promise<Result> _promise;
    std::shared_future<Result> _result;
};

}  // namespace ember
