#pragma once

#include <string>
#include <string_view>

namespace ember {

class MenuPageHighlight;

/// What the battle's command pages share: walking the allies who take commands, the menu sounds and one frame of menu
/// input. It keeps nothing of its own.
class MenuHelper {
public:
    /// The codes that `ReadMenuInput` gives besides the input codes.
    static constexpr int kNoInput = -1;
    static constexpr int kBack = 32;
    /// The key guide's cells that the pages use: the page keys, and the message cell (shown as message 1, hidden as
    /// message 0) that names the key to give the battle up or start over while a status view is open.
    static constexpr int kPageHintCell = 6;
    static constexpr int kPageHint = 5;
    static constexpr int kMessageCell = 2;
    static constexpr int kResetHint = 23;

    /// The first ally who takes a command; 0 when none does.
    int FindFirstSelectableMember() const;
    int CountSelectableMembers() const;
    /// The next such ally after `current`, or before it; 0 when there is none, without wrapping round.
    int FindNextSelectableMember(int current) const;
    int FindPreviousSelectableMember(int current) const;

    void PlayCursorSound() const;
    void PlaySe5() const;
    void PlaySe3() const;
    void PlaySe2() const;
    /// The full name under which the menu sound `number` plays, as the effect pool knows it.
    std::string GetSePath(int number) const;
    /// Whether a player of exactly that full name is in the effect pool.
    bool IsSePlaying(std::string_view fullName) const;

    /// Puts the page keys' and the message cell's hints into the shared key guide, both hidden until a page shows them.
    void SetUpKeyGuide() const;
    /// Shows or hides the third cell of the shared key guide; an empty cell stays empty.
    void SetGuideSlot2Visible(bool visible) const;
    /// Whether the allies can perform the party action of that row now; a negative row never can.
    bool IsJointActionAvailable(int entry) const;
    /// Whether a formation's own action asks for an enemy to aim at: the formation is one of those whose action
    /// strikes one foe (the others' actions reach a whole side by themselves), and the action can be performed now.
    bool IsSpecialActionAvailable(int formation) const;
    /// Sets aside the allies who perform that party action (`GamePreset::MarkTargetsOfEntry`), then tells whether
    /// any ally is still left to command.
    bool ReserveJointActionMembers(int actionId) const;
    /// Asks the main loop to leave the running play for the title at the start of its next frame.
    void RequestRestart() const;
    /// Whether the player has hidden the on-screen touch controls.
    bool IsOptionFlagSet() const;

    /// A frame that touched a button gives no key code: the page answers the touch by its name.
    int ReadMenuInput(std::string_view touchedName, const MenuPageHighlight& backButton, bool allowBack) const;
    int ReadMenuInputSimple(std::string_view touchedName, bool allowBack) const;
};

}  // namespace ember
