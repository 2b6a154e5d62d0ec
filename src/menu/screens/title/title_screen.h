#pragma once

#include <array>
#include <memory>
#include <string>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"

namespace ember {

/// The title menu: the title picture, five entries and the title music. Left alone, it hands the frame back to the
/// opening.
class TitleScreen final : public MenuScreen {
public:
    static constexpr int kEntryCount = 5;
    static constexpr int kTitleMusic = 44;
    /// Updates without input after which the title gives way to the opening.
    static constexpr int kIdleLimit = 901;
    static constexpr int kMusicFadeMilliseconds = 1000;
    static constexpr std::string_view kPrefab = "title";
    static constexpr std::string_view kPicture = "title/title.png";
    static const std::array<std::string, kEntryCount> EntryNames;

    /// What an entry does: open a screen, or, for any other code, start a new game from the opening.
    enum class EntryAction { NewGame = 0, Load = 1, WebPage = 2, Notice = 3, Pictures = 4, StartOpening = 5 };

    explicit TitleScreen(ScreenId id);

    /// The title picture and the entries' pictures in the language played.
    static void DecodeScreenSoon();

    int GetCursor() const { return _cursor; }
    /// A confirm that came while the title showed and its menu did not yet take keys: the entry under the cursor.
    void TakeEarlyConfirm() { Decide(); }

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;

    void UpdateDisplay();
    void Decide();
    void AlignToRightEdge(int entry) const;

    std::array<EntryAction, kEntryCount> _entryActions;
    std::array<std::shared_ptr<UiWidget>, kEntryCount> _entryWidgets;
    int _cursor = 0;
    int _idleFrames = 0;
    int _highlightDelay = 0;
};

void RegisterTitleScreens(ScreenFactory& factory);

}  // namespace ember
