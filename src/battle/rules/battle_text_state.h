#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "battle/rules/battle_records.h"

namespace ember {

/// The messages of an army battle and their typing: which message is wanted and which is shown, the message
/// sequences, the text that is being typed character by character with its nested frames, and the names it inserts.
struct BattleTextState {
    static constexpr int kNoMessage = 65535;
    static constexpr int kChainMessageMarker = 23;  ///< Stands for the chain message of the acting side's order.
    static constexpr int kStyleBits = 0x7C;         ///< Bits 2 to 6 of `textAttributes` select the text style.
    static constexpr int kNamedText = 8;            ///< Text style of an inserted order, formation or reward name.

    int messageId = kNoMessage;  ///< Wanted shown by the script or the rules.
    int shownMessageId = kNoMessage;
    /// Shown one after another as the battle ends.
    int queuedMessage1 = kNoMessage;
    int queuedMessage2 = kNoMessage;
    int queuedMessage3 = kNoMessage;
    int textLanguage = 0;
    std::vector<std::string> messageLines;  ///< Read once, when the battle is made.
    std::string insertText;
    std::array<std::string, 2> sideNames;  ///< Of a side without a leader, one per text language.
    std::vector<std::string> leaderNames;  ///< A side's name by its leader id, in the battle's text language.
    int messageSequenceActive = 0;
    std::span<const std::uint8_t> messageSequence;
    int messageSequencePos = 0;
    int messageTextActive = 0;
    int frameCounter = 0;   ///< Frames since the last typed character.
    int framesPerChar = 0;  ///< Unless the advance input is given.
    int skipTextWait = 0;   ///< Bit 0: typing does not wait.
    int textWait = 0;
    int textFrameDepth = 0;
    std::array<TextFrame, 2> textFrames;
    std::string messageText;
    int textPos = 0;
    int textLength = 0;
    int textAttributes = 0;
    int textWidth = 0;  ///< Smallest outer width of window 0.
    int pageToggle = 0;
    int windowLine = 0;
    int windowWidthClass = 0;
    int charIndex = 0;
    int textOffset = 0;
    int nameId = 0;  ///< Whose name code 0x38 appends.
};

}  // namespace ember
