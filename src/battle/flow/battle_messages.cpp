/*
 * Builds battle message windows together with the scenes that present them. MakeBattleMessage
 * fills a window from the parts and moves it to the stage's queue, then returns a scene, which
 * QueueBattleMessage appends to GameState::SceneParticipants. Windows therefore queue in call
 * order, while a caller of MakeBattleMessage decides where its scene goes.
 */
#include "battle/flow/battle_messages.h"

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/utf8.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"
#include "text/windows/message_box_window.h"
#include "text/windows/window_layout.h"

namespace ember {
namespace {

/// Where the rules' windows stand: at the top of the stage, clear of the figures.
constexpr int kMessageX = 160;
constexpr int kMessageY = 67;
constexpr int kEnglishBannerMargin = 32;
constexpr int kBannerMargin = 12;

/// The width by which a banner is placed against its edge.
int BannerWidth(std::string_view text) {
    // With a text unit of 20, five characters outside English measure (5 + 1) * 20 + 12 = 132.
    if (IsEnglish()) {
        return ScreenManager::MeasureText(text) + kEnglishBannerMargin;
    }
    return (Utf8::Length(text) + 1) * TextUnit() + kBannerMargin;
}

}  // namespace

std::shared_ptr<SceneRequest> MakeBattleMessage(const std::vector<MessagePart>& parts, const MessageOptions& options) {
    if (SceneScriptPlayer* stage = GameMain::Preset().MessageStage(); stage != nullptr) {
        MessageBoxWindow window;
        window.Create();
        window.SetPosition(kMessageX, kMessageY);
        if (options._frameless) {
            window.Hide();
        }
        for (const MessagePart& part : parts) {
            window.AppendText(part._text);
            // A part with no pause adds no step, so the next text follows on directly.
            if (part._pause != 0) {
                window.QueueStep(part._pause);
            }
        }
        window.SetKeepOpen(options._keepOpen);
        window.SetLeastWait(options._leastWait);
        window.Restart(options._padded);
        // This needs the finished text, so it comes after the parts and replaces the position set
        // above. An English text 200 wide with its edge at 600 starts at 600 - (200 + 32) = 368. A
        // negative edge leaves `_top` unread.
        if (options._right >= 0) {
            window.SetPosition(options._right - BannerWidth(window.GetText()), options._top);
        }
        if (options._shownAtOnce) {
            window.ShowAll();
        }
        // The window is moved away here, so all its settings must be made before this line.
        stage->_messageQueue.push_back(std::move(window));
    }
    auto scene = std::make_shared<SceneRequest>();
    scene->SetKindNormal();
    // Set after SetKindNormal so that the banner's kind is the one that stays.
    if (options._leaderBanner) {
        scene->_kind = SceneKind::Kind28;
    }
    if (options._actorSlot >= 0) {
        scene->_actorSlots = {options._actorSlot};
    }
    return scene;
}

void QueueBattleMessage(const std::vector<MessagePart>& parts, const MessageOptions& options) {
    GameState::SceneParticipants.push_back(MakeBattleMessage(parts, options));
}

std::string BattleLineText(int id) {
    return MessageTable::GetTextInCurrentLanguage(MessageCategory::BattleLine, id);
}

}  // namespace ember
