#pragma once

namespace ember {

/// The menu screens by number. Several numbers may build one class, which then branches on its number; saves and
/// the event scripts name screens by these numbers, so the values are fixed.
enum class ScreenId : int {
    Title = 0,
    Notice = 1,
    NewGameChoice = 2,     ///< A fresh start or a carry-over.
    CarryOverList = 3,     ///< The slot list, choosing the game to carry over.
    CarryOverConfirm = 4,  ///< The question before a carry-over.
    NewGameQuestion = 5,   ///< Sets a game variable from a choice.
    LeadChoice = 6,
    HeroName = 7,
    FirstSelection = 8,
    SecondSelection = 9,
    NewGameConfirm = 10,
    PictureScroll = 11,
    FieldMenu = 12,
    SaveList = 29,
    LoadList = 30,
    SaveConfirm = 31,
    LoadConfirm = 32,
    GameSettings = 33,
    Restart = 34,
    OpenUrl = 100,
    WaitIndicator = 101,
    KeyConfig = 102,
    Options = 103,
    SoundSettings = 104,
    DisplaySettings = 105,
    /// A request to go back to a screen on the stack rather than build one.
    ReturnToStacked = 107,
    /// The quit question, which the main loop builds itself.
    QuitConfirm = 108,
    /// No screen, or no request.
    None = 113,
};

}  // namespace ember
