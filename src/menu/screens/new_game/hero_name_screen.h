#pragma once

#include <array>
#include <string>
#include <vector>

#include "menu/screens/new_game/new_game_step.h"

namespace ember {

/// The keyboard on which the player names the hero: ten keys by eight rows, and in Japanese a second page that a
/// ninth row switches to. A name takes keys while it is shorter than eight characters.
class HeroNameScreen final : public NewGameStepScreen {
public:
    static constexpr int kColumns = 10;
    static constexpr int kKeyCount = 80;
    static constexpr int kMaxLength = 8;
    static constexpr std::string_view kPrefab = "hero_name";
    static constexpr std::string_view kNameLabel = "msg_system_none_Name_center";
    static constexpr std::string_view kLeadIcon = "icon_1";
    static constexpr std::string_view kPageKey = "msg_system_112_Page_center";
    /// The line under the keys that says how a key is typed by touch and how the name is finished. With the
    /// on-screen buttons it names them, Back to erase a letter and Done to finish; else the keys.
    static constexpr std::string_view kHint = "msg_system_1486_Hint_center";
    static constexpr int kKeysHintMessage = 1486;
    static constexpr int kButtonsHintMessage = 1616;
    /// The button beside the name that finishes it, for a mouse or a finger; Tab does the same.
    static constexpr std::string_view kDoneButton = "btn_cmd_done";
    /// The lit tile behind the key under the cursor: the highlight alone hardly shows on so small a key.
    static constexpr std::string_view kKeyFrame = "pic_key_frame";
    /// Keys as the screen shows them and as they add to the name, by page.
    using KeyTable = std::array<std::string, kKeyCount>;
    static const KeyTable SinglePage;
    static const KeyTable SingleInput;
    static const KeyTable PageA;
    static const KeyTable InputA;
    static const KeyTable PageB;

    explicit HeroNameScreen(ScreenId id);

    static std::string KeyName(int key);
    const std::string& GetName() const { return _name; }
    int GetCursor() const { return _cursor; }
    /// The name as the screen shows it: filled up with the pad mark.
    std::string GetShownName() const;

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Decide() override;
    void Back() override;

    const KeyTable& GetDisplayPage() const;
    const KeyTable& GetInputPage() const;
    std::string_view PadMark() const;
    void RefreshKeys();
    void RefreshName();
    /// Fits the hint to the controls shown, which the first touch may bring while the screen is open.
    void RefreshHint();
    void PressKey();
    void Erase();
    void Confirm();
    void MarkKey(int position);
    /// Sets the lit tile behind the named key, a little larger than it; a name that is no key hides it.
    void PlaceKeyFrame(std::string_view name);

    std::string _name;
    int _pageB = 0;
    int _cursor = 0;
    int _language;
    int _hintMessage = 0;
    std::array<bool, kKeyCount + kColumns> _skipKeys{};
};

}  // namespace ember
