#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ember {

/// One text of a battle's message window, and the pause in frames after it; 0 for none.
struct MessagePart {
    std::string _text;
    int _pause = 0;
};

struct MessageOptions {
    /// The window waits for the player at its endless pause.
    bool _keepOpen = false;
    /// Frames for which that pause stands before the player's input counts.
    int _leastWait = 0;
    /// The message scene readies the figure in this slot; -1 for none.
    int _actorSlot = -1;
    /// A little wider than its text.
    bool _padded = false;
    /// The whole text stands at once instead of being typed.
    bool _shownAtOnce = false;
    /// Only the fill and the text stand, without the window's frame.
    bool _frameless = false;
    /// The scene that shows it is the fallen leader's banner scene, not a plain message scene.
    bool _leaderBanner = false;
    /// When not negative, the window stands at this top, left of this edge by the banner measure of its text: the
    /// text's width + 32 in English, otherwise a text unit for each character and one more, + 12. That measure is wider
    /// than the window, so the window ends a little short of the edge.
    int _right = -1;
    int _top = -1;
};

struct SceneRequest;

/// Queues a window of these texts on the battle's stage, as `QueueBattleMessage` does, and gives the message scene for
/// the caller to place among the round's scenes.
std::shared_ptr<SceneRequest> MakeBattleMessage(const std::vector<MessagePart>& parts,
                                                const MessageOptions& options = {});

/// Queues a window of these texts on the battle's stage, at the top of the screen, and appends the message scene that
/// shows it when the stage reaches it. Without a stage, as in a round computed alone, only the scene is appended.
void QueueBattleMessage(const std::vector<MessagePart>& parts, const MessageOptions& options = {});

/// A fixed line of the battle's rules, in the current language.
std::string BattleLineText(int id);

}  // namespace ember
