#pragma once

namespace ember {

/// Who owns the frame. A closing menu returns one of these, so the values are fixed.
enum class MainState {
    Reset = 0,             ///< Stops everything, then leads to the title or the intro.
    StartFullIntro = 1,    ///< The logos and the opening.
    StartLogos = 2,        ///< The logos alone.
    Intro = 3,             ///< Steps the intro; entered directly, it plays the opening alone.
    Title = 4,             ///< The title and the menus above it.
    Field = 5,             ///< Walking and event scripts.
    Menu = 6,              ///< A menu opened from the field.
    Battle = 7,            ///< A party battle.
    Idle = 8,              ///< Nobody.
    BattleTransition = 9,  ///< The field, while the screen closes for an army battle.
    RulesBattle = 10,      ///< An army battle.
    ManagementGame = 11,
    WaitForSave = 12,  ///< Leads to the title once the save manager is idle.
    LoadOptions = 13,
    WaitForOptions = 14,
};

}  // namespace ember
