#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/math/vector.h"

namespace ember {

class CharacterSprite;
class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A member who dodged leaves a dark after-image that flickers between a point beside it and its home for eight
/// frames: for every dodging target at once, or for one slot.
class AfterImageCommands {
public:
    static constexpr int kSlots = 5;

    explicit AfterImageCommands(SceneScriptPlayer& player);
    ~AfterImageCommands();
    void Register(CommandTable& table);
    /// Places the after-images, once a frame.
    void DrawAfterImages();
    bool IsRunning() const { return _running; }
    const CharacterSprite* AfterImage(int slot) const { return _afterImages.at(static_cast<std::size_t>(slot)).get(); }

private:
    void StartAfterImageAll();
    bool StepAfterImageAll();
    void StartAfterImage(const CommandArgs& args);
    bool StepAfterImage(const CommandArgs& args);
    void Create(int slot, int queue);
    void Finish(int slot);
    /// Where frame `frame` (1 to 8) of a slot's after-image stands.
    engine::Vec2 Flicker(int slot, int frame) const;

    SceneScriptPlayer& _player;
    /// Set while any after-image runs.
    bool _running = false;
    std::array<std::unique_ptr<CharacterSprite>, kSlots> _afterImages;
    std::array<engine::Vec2, kSlots> _afterImageNear{};
    std::array<engine::Vec2, kSlots> _afterImageHome{};
    std::array<engine::Vec2, kSlots> _afterImagePos{};
    std::array<int, kSlots> _afterImageFrame{};
    int _afterImageGroupFrame = 0;
};

}  // namespace ember
