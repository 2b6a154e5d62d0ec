#pragma once

#include <memory>
#include <vector>

namespace ember {

class MapModel;
class TileMap;

/// A developer mode that shows three map models on a fixed map: it fades in, waits for the key 'b', fades out,
/// releases what it loaded and hands the frame back as a battle does. Call Update once a frame while the mode owns
/// it, and no more once the main state has moved on.
class MapModelViewer {
public:
    /// The steps of the mode; there is no step 2.
    enum class Step { Load = 0, FadingIn = 1, Showing = 3, Leaving = 4, FadingOut = 5 };

    static constexpr int kFadeLength = 20;
    /// The village, as the map catalogue names its file.
    static constexpr const char* kMapName = "maps/village";

    MapModelViewer();
    ~MapModelViewer();
    MapModelViewer(const MapModelViewer&) = delete;
    MapModelViewer& operator=(const MapModelViewer&) = delete;

    void Update();
    /// The next frame loads the scene again.
    void ResetState() { _step = Step::Load; }
    void LoadMap();
    void CreateModels();
    void AddModel(int number, int x, int y);
    /// Moves the map and the models on by a frame, and draws them.
    void UpdateScene();
    void CheckKey();
    /// Does nothing when the scene is released already.
    void Release();

    Step GetStep() const { return _step; }
    bool HasScene() const { return _tileMap != nullptr || _models != nullptr; }
    int GetModelCount() const { return _models ? static_cast<int>(_models->size()) : 0; }

private:
    std::unique_ptr<std::vector<std::unique_ptr<MapModel>>> _models;
    std::unique_ptr<TileMap> _tileMap;
    Step _step = Step::Load;
};

}  // namespace ember
