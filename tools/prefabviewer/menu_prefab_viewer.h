#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "text/windows/scrolling_lines.h"

namespace ember {

/// A scene of its own for looking at menu layouts without playing: it brings up only what menu screens need, lists
/// the menu prefabs in a window, and shows the one clicked, in place of the one shown before. Further buttons show
/// the menus' first backdrop and open or close a test message.
class MenuPrefabViewer final : public engine::Behaviour {
public:
    /// Where the prefabs lie among the content, and which files count.
    static constexpr const char* kFolder = "resources/menu";
    static constexpr const char* kPattern = ".prefab";

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnGui() override;

    const std::vector<std::string>& GetPrefabFiles() const { return _prefabFiles; }
    bool IsListShown() const { return _showList; }
    const std::string& GetCurrentPrefab() const { return _currentPrefab; }

private:
    void DrawPrefabList();

    bool _prefabShown = false;
    std::string _currentPrefab;
    /// The name that the copy of the prefab goes by among the menu's shared objects.
    std::string _instanceName;
    engine::Vec2 _scroll{};
    std::vector<std::string> _prefabFiles;
    bool _showList = false;
    bool _pictureShown = false;
    HelpLineWindow _helpLine;
};

}  // namespace ember
