#pragma once

#include <memory>
#include <string>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"

namespace ember {

class SaveFileStorage;
class UiLabel;
enum class SyncCode;

/// Two entries: copy the records to or from the record store, or open the game's web page in the browser.
class OpenUrlScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "open_url";
    static constexpr std::string_view kTransferEntry = "msg_system_224_Entry";
    static constexpr std::string_view kWebEntry = "msg_system_225_Entry";
    /// Shown when no browser took the address.
    static constexpr std::string_view kAddressLabel = "msg_system_none_Address_center";
    /// The game's page. Only a web address is ever opened.
    static constexpr std::string_view kWebAddress = "https://emberroad.example/";

    explicit OpenUrlScreen(ScreenId id);

    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Back();
    void Confirm();

    int _cursor = 0;
};

/// Follows the record store through a check, a comparison and a copy: a message for each step, a question where the
/// player must agree to go on, and a way back by itself a while after the end.
class WaitIndicatorScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "wait_indicator";
    static constexpr std::string_view kMessageLabel = "msg_system_210_Status_center";
    static constexpr std::string_view kPicture = "pic_none_Picture";
    /// How long the last message stays before the screen leaves.
    static constexpr float kLeaveAfterSeconds = 4.5f;

    explicit WaitIndicatorScreen(ScreenId id);
    ~WaitIndicatorScreen() override;

    SyncCode GetShownState() const { return _state; }
    bool IsAsking() const { return _question; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void ShowState(SyncCode state);
    void UpdateQuestion();
    void Back();
    void LeaveToTitle();
    void Confirm();

    std::unique_ptr<SaveFileStorage> _storage;
    std::shared_ptr<UiLabel> _message;
    SyncCode _state;
    float _elapsed = 0;
    bool _question = false;
};

void RegisterTransferScreens(ScreenFactory& factory);

}  // namespace ember
