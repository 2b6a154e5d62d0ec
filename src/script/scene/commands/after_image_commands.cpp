// The dark after-images of members who dodged.

#include "script/scene/commands/after_image_commands.h"

#include <algorithm>
#include <cmath>

#include "core/util/ranges.h"
#include "data/battle/scene_request.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kDodged = 4;
// Base of the render queues; each after-image adds its place or slot, so that they do not share
// one.
constexpr int kQueue = 5010;
constexpr int kPose = 8;
constexpr float kNearShift = 16;
// From frame 5 on the near point lies only 16 - 8 = 8 pixels left of the figure.
constexpr float kLateShift = 8;
constexpr int kFlickerFrames = 8;

/// Every colour but the clear one a dark grey.
std::array<engine::Color32, 16> AfterImagePalette() {
    std::array<engine::Color32, 16> palette{};
    palette.fill({20, 20, 20, 255});
    // Entry 0 has to be cleared after the fill, which would otherwise paint the sprite's
    // background grey too.
    palette[0] = {0, 0, 0, 0};
    return palette;
}

// Reactions are listed in the order of the targets, so the index is a place in that list and not a
// slot.
int ResultOf(const SceneRequest& scene, std::size_t place) {
    return static_cast<int>(ValueAt(scene._targetReactions, place));
}

}  // namespace

AfterImageCommands::AfterImageCommands(SceneScriptPlayer& player) : _player(player) {}

// Defined here because the header only forward-declares CharacterSprite, and destroying the
// unique_ptr array needs the full type.
AfterImageCommands::~AfterImageCommands() = default;

void AfterImageCommands::Register(CommandTable& table) {
    table.AddOnce(AfterImageAll, [this](const CommandArgs&) { StartAfterImageAll(); });
    table.AddPolled(AfterImageAllStep, [this](const CommandArgs&) { return StepAfterImageAll(); });
    // The enumerator must be qualified: inside the class the plain name finds the AfterImage
    // method first.
    table.AddOnce(SceneCommand::AfterImage, [this](const CommandArgs& args) { StartAfterImage(args); });
    table.AddPolled(AfterImageStep, [this](const CommandArgs& args) { return StepAfterImage(args); });
}

// Builds the dark copy from the slot's present graphic and replaces one still held there. The near
// point comes from the current position and the home point from the base position, both fixed now,
// so the flicker ignores later moves of the figure.
void AfterImageCommands::Create(int slot, int queue) {
    SceneStage& stage = _player.Stage();
    const auto index = static_cast<std::size_t>(slot);
    _afterImageNear[index] = stage._slotPositions[index] - engine::Vec2{kNearShift, 0};
    _afterImageHome[index] = engine::Vec2(stage._slotBasePositions[index]);
    auto sprite = std::make_unique<CharacterSprite>();
    if (const CharacterSprite* figure = stage.Sprite(slot)) {
        sprite->SetGraphic(figure->_graphic);
    }
    sprite->SetPose(kPose);
    sprite->SetRenderQueue(queue);
    _afterImagePos[index] = _afterImageNear[index];
    sprite->SetScreenPosition(ToPixel(_afterImagePos[index].x), ToPixel(_afterImagePos[index].y));
    if (sprite->_image) {
        const std::array<engine::Color32, 16> palette = AfterImagePalette();
        sprite->_image->UpdatePalette(palette);
    }
    _afterImages[index] = std::move(sprite);
    _running = true;
}

// Also accepts a slot without an after-image, which lets the group step clear every slot blindly.
void AfterImageCommands::Finish(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    _afterImagePos[index] = _afterImageHome[index];
    if (_afterImages[index]) {
        _afterImages[index]->ReleaseGraphic();
        _afterImages[index].reset();
    }
    // Counted afresh over all slots, so ending one after-image keeps the others drawn.
    _running = std::ranges::any_of(_afterImages, [](const auto& sprite) { return sprite != nullptr; });
}

// With the figure at home at x 300, the odd frames 1 and 3 give 284, 5 and 7 give 292, and the
// even frames give 300.
engine::Vec2 AfterImageCommands::Flicker(int slot, int frame) const {
    const auto index = static_cast<std::size_t>(slot);
    if (frame % 2 == 0) {
        return _afterImageHome[index];
    }
    return _afterImageNear[index] + engine::Vec2{frame >= 5 ? kLateShift : 0, 0};
}

void AfterImageCommands::StartAfterImageAll() {
    // While an after-image runs, the command neither creates sprites nor queues a second step,
    // which would advance the shared group counter twice a frame.
    if (_running) {
        return;
    }
    const SceneRequest& scene = _player.Stage().Current();
    for (std::size_t place = 0; place < scene._targetSlots.size(); ++place) {
        const int slot = scene._targetSlots[place];
        // The slot is tested because the target list can hold slots beyond the five that the
        // arrays cover.
        if (ResultOf(scene, place) == kDodged && slot >= 0 && slot < kSlots) {
            Create(slot, kQueue + static_cast<int>(place));
        }
    }
    _afterImageGroupFrame = 0;
    // Queued even if nobody dodged; the first poll then finds no dodging target and ends.
    _player.QueueCommand(std::string(SceneCommandText(AfterImageAllStep)), "");
}

// Frames 1 to 8 set positions and the ninth poll ends the group. It reads the targets anew each
// time instead of remembering whom the start picked.
bool AfterImageCommands::StepAfterImageAll() {
    const SceneRequest& scene = _player.Stage().Current();
    const int frame = ++_afterImageGroupFrame;
    bool any = false;
    for (std::size_t place = 0; place < scene._targetSlots.size(); ++place) {
        const int slot = scene._targetSlots[place];
        if (ResultOf(scene, place) != kDodged || slot < 0 || slot >= kSlots) {
            continue;
        }
        any = true;
        if (frame > kFlickerFrames) {
            // The first dodging target found past the last frame ends the whole group, so all
            // slots are cleared here, including one begun by the single command.
            for (int k = 0; k < kSlots; ++k) {
                Finish(k);
            }
            return true;
        }
        _afterImagePos[static_cast<std::size_t>(slot)] = Flicker(slot, frame);
    }
    // Without a dodging member nothing would end it.
    if (!any) {
        for (int k = 0; k < kSlots; ++k) {
            Finish(k);
        }
        return true;
    }
    return false;
}

void AfterImageCommands::StartAfterImage(const CommandArgs& args) {
    const int slot = args.Int(0);
    const SceneRequest& scene = _player.Stage().Current();
    const int place = IndexOf(scene._targetSlots, slot);
    // The place is tested before its cast, since -1 would become a huge index. A slot that is no
    // target or did not dodge leaves the command without effect and without a step.
    if (slot < 0 || slot >= kSlots || place < 0 || ResultOf(scene, static_cast<std::size_t>(place)) != kDodged) {
        return;
    }
    Create(slot, kQueue + slot);
    _afterImageFrame[static_cast<std::size_t>(slot)] = 0;
    // The text is passed on so that the step can read the same slot from field 0.
    _player.QueueCommand(std::string(SceneCommandText(AfterImageStep)), args.Text());
}

bool AfterImageCommands::StepAfterImage(const CommandArgs& args) {
    const int slot = args.Index(0, kSlots);
    // Each slot counts its own frames, so single after-images may start at different times.
    const int frame = ++_afterImageFrame[static_cast<std::size_t>(slot)];
    if (frame <= kFlickerFrames) {
        _afterImagePos[static_cast<std::size_t>(slot)] = Flicker(slot, frame);
        return false;
    }
    Finish(slot);
    return true;
}

// The steps change only the stored points; they reach the sprites here.
void AfterImageCommands::DrawAfterImages() {
    if (!_running) {
        return;
    }
    for (int k = 0; k < kSlots; ++k) {
        CharacterSprite* sprite = _afterImages[static_cast<std::size_t>(k)].get();
        if (sprite == nullptr) {
            continue;
        }
        // Replaces the queue given in Create, so from the first drawing on the order follows the
        // slot, also for the group, which was numbered by target place.
        sprite->SetRenderQueue(kQueue + k);
        const engine::Vec2 point = _afterImagePos[static_cast<std::size_t>(k)];
        sprite->DrawPoseAt(ToPixel(point.x), ToPixel(point.y), kPose);
    }
}

}  // namespace ember
