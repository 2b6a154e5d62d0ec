#pragma once

#include <string>
#include <vector>

namespace ember {

/// One text of a battle's message window, and the pause in frames after it; 0 for none.
struct MessagePart {
    std::string _text;
    int _pause = 0;
};

/// Queues a window of these texts on the battle's stage, at the top of the screen, and appends the message scene that
/// shows it when the stage reaches it. With `keepOpen` the window waits for the player at its endless pause. Without
/// a stage, as in a round computed alone, only the scene is appended. The scene readies the figure in `actorSlot`.
void QueueBattleMessage(const std::vector<MessagePart>& parts, bool keepOpen = false, int actorSlot = -1);

/// A fixed line of the battle's rules, in the current language.
std::string BattleLineText(int id);

}  // namespace ember
