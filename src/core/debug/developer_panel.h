#pragma once

#include <memory>

#include "engine/scene/behaviour.h"

namespace ember {

class FileChooser;
class MapModelViewer;

/// What `--developer` adds over the game: a button in the top right corner that opens a picker of the developer
/// pages, the file chooser and the map model viewer. The pages are driven by the keys too, through the navigator.
class DeveloperPanel final : public engine::Behaviour {
public:
    /// What the panel shows; the pages come first, in the picker's order.
    enum class View {
        Hidden,
        Picker,
        Variables,
        Counters,
        BagSlots,
        Stock,
        Purse,
        Tuning,
        Figures,
        Sounds,
        Battles,
        Files,
    };

    DeveloperPanel();
    ~DeveloperPanel() override;

    /// Steps the model viewer while it owns the frame.
    void Update() override;
    void OnGui() override;

    View GetView() const { return _view; }

private:
    void DrawPicker();
    void OpenFiles();
    void OpenModelViewer();

    View _view = View::Hidden;
    std::unique_ptr<FileChooser> _files;
    bool _filesCancelled = false;
    std::unique_ptr<MapModelViewer> _viewer;
};

}  // namespace ember
