#pragma once

#include <string_view>

namespace ember {

class DisplayObject;
class SceneStage;

/// The steps of an effect that plays over one slot: its display object, played once, and the figure's colours, of
/// which only the outline may stay for a while.
class SlotEffectSteps {
public:
    SlotEffectSteps(SceneStage& stage, int slot);

    /// A new effect over the slot, at its place; the one it replaces is released.
    DisplayObject& StartEffectObject(std::string_view model);
    /// One frame of the slot's effect: stepped unless paused and drawn, and released once its animation is done.
    /// Tells whether it was released so. A stopped effect is neither stepped nor drawn.
    bool AdvanceEffectObject();
    /// A stopped effect stands where it stopped, unseen, until it runs again or is replaced or released.
    void SetEffectObjectRunning(bool running);
    /// The member's figure keeps only its colour 3; enemies' slots are left alone.
    void SetColour3Only();
    /// The figure shows its colours for the action again.
    void RestorePalette();
    /// Whether the figure's colours now differ from what `SetColour3Only` would show.
    bool DiffersFromColour3Only() const;

private:
    SceneStage& _stage;
    int _slot;
};

}  // namespace ember
