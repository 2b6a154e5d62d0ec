// The field table's gimmicks and the destination map: a map gimmick started by number, the stripe wipe, the
// destination map opened at a picture, and the sequences in which a script shows the map without the player: a held
// picture, a journey across it, and its closing.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "field/destination/destination_map.h"
#include "field/field_manager.h"
#include "field/gimmicks/stripe_wipe_gimmick.h"
#include "render/screen_manager.h"
#include "render/sprites/palette_table.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_script_engine.h"
#include "storage/field_map_data.h"
#include "storage/text_line_tables.h"
#include "text/sources/message_category.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

using namespace EventOperands;

enum FieldGimmickCommand {
    kStartGimmick = 37,
    kShowOverlay = 46,
    kShowParticleScene = 66,
    kPlayParticleScene = 67,
    kShowOverlayLink = 71,
    kShowTravelOverlay = 74,
    kRotateChildMap = 75,
    kStripeWipe = 77,
    kCloseOverlaySequence = 78,
};

/// Put before the digits of `ShowOverlay`, so that `ShowOverlay 3` opens picture 3 of the destination map.
constexpr std::string_view kOverlayNumberPrefix = "0";
constexpr int kRotationGimmick = 0;
constexpr int kParticleGimmick = 2;
constexpr int kStripeWipeFrames = 30;

constexpr int kOverlayFade = 20;
/// Work value 0 holds the picture; work value 1 the link of that picture that the sequence follows.
constexpr int kPictureRegister = 0;
constexpr int kLinkRegister = 1;
/// The held picture stays so many frames before its link is followed.
constexpr int kLinkHoldEnd = 60;
/// The marker travels for 30 frames and rests for 30 more, under its caption.
constexpr int kTravelFrames = 30;
constexpr int kTravelEnd = 60;
constexpr int kCloseAnimation = 4;
constexpr int kCloseTransitionStart = 120;
constexpr int kCloseTransitionLength = 60;
constexpr int kCloseEnd = 180;

/// `StartGimmick type,a,b,c,name`: the line waits until the gimmick says it is done.
void StartGimmick(EventScriptEngine& engine) {
    if (engine._commandState == -1) {
        std::string_view text(engine._arguments[0]);
        const std::vector<std::string> fields = SplitParts(text.substr(0, text.find(';')));
        const auto number = [&](std::size_t index) { return index < fields.size() ? Decimal(fields[index]) : 0; };
        const std::string name = fields.size() > 4 ? fields[4] : std::string();
        GameMain::RunMapSpecial(Decimal(fields[0]), number(1), number(2), number(3), name);
        engine._commandState = 1;
        engine._lineDone = 0;
        return;
    }
    if (engine._commandState == 1) {
        if (!GameMain::Flags().mapSpecialDone) {
            engine._lineDone = 0;
            return;
        }
        engine._commandState = -1;
    }
}

/// The stripes close the screen; the line holds for 32 frames whatever the gimmick does.
void StripeWipe(EventScriptEngine& engine) {
    if (engine._commandState == -1) {
        StripeWipeGimmick::Start();
        engine._commandState = kStripeWipeFrames;
        engine._lineDone = 0;
        return;
    }
    const int before = engine._commandState--;
    if (before != 0) {
        engine._lineDone = 0;
    }
}

void ShowOverlay(EventScriptEngine& engine) {
    std::string_view text(engine._arguments[0]);
    const std::vector<std::string> fields = SplitParts(text.substr(0, text.find(';')));
    const int picture = EventScriptEngine::ParseHexArgument(std::string(kOverlayNumberPrefix) + fields[0]);
    GameMain::ShowOverlayMode(picture);
    FieldManager& field = GameMain::Field();
    field.RestoreEdgeLinks();
    field.SetState(FieldState::AfterOverlayEvent);
}

int WorkValue(EventScriptEngine& engine, int index) {
    return engine.Tables().WorkValues()[static_cast<std::size_t>(index)];
}

/// The destination map shows the picture of work value 0, driven by the script: the field waits for it.
void ShowScriptedPicture(EventScriptEngine& engine) {
    const std::string digits = fmt::format("{}{:02x}", kOverlayNumberPrefix, WorkValue(engine, kPictureRegister));
    GameMain::Overlay().Show(EventScriptEngine::ParseHexArgument(digits));
    GameMain::Field().SetState(FieldState::AfterOverlayEvent);
    engine._overlaySequence = 1;
}

/// The entry of the shown picture that work value 1 names; a picture without it makes the line malformed.
DestinationEntry ScriptedLink(EventScriptEngine& engine) {
    const int index = WorkValue(engine, kLinkRegister);
    const std::optional<DestinationEntry> link = DestinationMap::GetEntry(GameMain::Overlay()._area, index);
    if (!link) {
        throw DataError(
            fmt::format("picture {} of the destination map has no link {}", GameMain::Overlay()._area, index));
    }
    return *link;
}

/// Follows a link: a warp becomes the map's destination once it has closed, and anything else is an event that
/// takes the place of this one. True when an event was started.
bool FollowScriptedLink(EventScriptEngine& engine, const DestinationEntry& link) {
    const int value = link.action & 0xFF;
    if (link.Kind() == DestinationMap::ActionKind::kWarp) {
        if (std::int64_t{value} * 4 + 3 >= std::ssize(PaletteTable::_destinationTable)) {
            throw DataError(fmt::format("the destination map's link leads to warp {}, which does not exist", value));
        }
        GameMain::Overlay()._warp = FieldMapData::GetTileEntry(value);
        return false;
    }
    engine._eventRunning = 0;
    GameMain::StartEvent(link.action, 0);
    return true;
}

/// Follows the link and closes the map. A bad link is reported as a malformed line, and the map still closes and
/// gives the player control back. True when an event was started.
bool CloseThroughScriptedLink(EventScriptEngine& engine) {
    try {
        const bool started = FollowScriptedLink(engine, ScriptedLink(engine));
        GameMain::HideOverlay();
        return started;
    } catch (const DataError&) {
        GameMain::HideOverlay();
        engine._overlaySequence = 0;
        engine._overlayCaption = 0;
        throw;
    }
}

/// Ends a sequence. When its link started an event, that event's first line runs next frame instead of being passed
/// over as the line after this one.
void EndSequence(EventScriptEngine& engine, bool eventStarted) {
    engine._overlaySequence = 0;
    engine._overlayCaption = 0;
    engine._commandState = -1;
    engine._lineDone = eventStarted ? 0 : 1;
}

/// The picture of work value 0 is held for a second; then its link is followed and the map closes.
void ShowOverlayLink(EventScriptEngine& engine) {
    engine._lineDone = 0;
    if (engine._commandState == -1) {
        ScreenManager::FadeOutToBlack(kOverlayFade);
        engine._commandState = 0;
    } else if (engine._commandState == 0) {
        if (ScreenManager::IsFadeDone()) {
            ShowScriptedPicture(engine);
            engine._commandState = 1;
        }
    } else if (engine._commandState < kLinkHoldEnd) {
        ++engine._commandState;
    } else {
        EndSequence(engine, CloseThroughScriptedLink(engine));
    }
}

void SetTravelPoints(EventScriptEngine& engine) {
    using Point = std::array<float, 2>;
    constexpr Point kHarbour{560, 86};
    constexpr Point kPass{519, 250};
    const int route = WorkValue(engine, kLinkRegister);
    engine._travelStart = route == 1 ? kHarbour : route == 2 ? kPass : Point{};
    engine._travelEnd = route == 1 ? kPass : route == 2 ? kHarbour : Point{};
    engine._travelPosition = engine._travelStart;
    engine._travelFrame = 0;
}

void DrawTravelMarker(const EventScriptEngine& engine) {
    GameMain::Overlay()._cursor.Draw(static_cast<float>(static_cast<int>(engine._travelPosition[0])),
                                     static_cast<float>(static_cast<int>(engine._travelPosition[1])));
}

/// The link's name, outlined in black, beside the point where the marker comes to rest.
void DrawTravelCaption(EventScriptEngine& engine) {
    const std::optional<DestinationEntry> link =
        DestinationMap::GetEntry(GameMain::Overlay()._area, WorkValue(engine, kLinkRegister));
    if (!link) {
        return;  // Reported once the link is followed.
    }
    const std::string text = MessageTable::GetText(MessageCategory::Place, link->nameId + 1);
    const int x = static_cast<int>(engine._travelEnd[0]) - 40;
    const int y = static_cast<int>(engine._travelEnd[1]) - 30;
    constexpr engine::Color32 kWhite{255, 255, 255, 255};
    constexpr engine::Color32 kBlack{0, 0, 0, 255};
    ScreenManager::DrawTextLine(text, x, y, kWhite, 0);
    ScreenManager::DrawTextLine(text, x - 1, y - 1, kBlack, 0);
    ScreenManager::DrawTextLine(text, x + 1, y + 1, kBlack, 0);
    ScreenManager::DrawTextLine(text, x - 1, y, kBlack, 0);
    ScreenManager::DrawTextLine(text, x, y + 1, kBlack, 0);
}

/// A marker crosses the picture of work value 0 along the route of work value 1 and rests under the name of the
/// place; then the link is followed and the map closes.
void ShowTravelOverlay(EventScriptEngine& engine) {
    enum TravelStep { kFadeOut = -1, kShow = 0, kRoute = 1, kWaiting = 2, kMoving = 32, kFollow = 33, kClosing = 34 };
    engine._lineDone = 0;
    const int step = engine._commandState;
    if (step == kFadeOut) {
        ScreenManager::FadeOutToBlack(kOverlayFade);
        engine._commandState = kShow;
    } else if (step == kShow) {
        if (ScreenManager::IsFadeDone()) {
            ShowScriptedPicture(engine);
            engine._commandState = kRoute;
        }
    } else if (step == kRoute) {
        SetTravelPoints(engine);
        engine._commandState = kWaiting;
    } else if (step >= kWaiting && step < kMoving) {
        DrawTravelMarker(engine);
        ++engine._commandState;
    } else if (step == kMoving) {
        const float t = std::clamp(static_cast<float>(engine._travelFrame) / kTravelFrames, 0.0f, 1.0f);
        for (std::size_t axis = 0; axis < 2; ++axis) {
            engine._travelPosition[axis] =
                engine._travelStart[axis] + (engine._travelEnd[axis] - engine._travelStart[axis]) * t;
        }
        DrawTravelMarker(engine);
        if (engine._travelFrame >= kTravelEnd) {
            engine._commandState = kFollow;
            engine._travelFrame = 0;
        } else if (++engine._travelFrame >= kTravelFrames) {
            engine._overlayCaption = 1;
            DrawTravelCaption(engine);
        }
    } else if (step == kFollow) {
        if (CloseThroughScriptedLink(engine)) {
            EndSequence(engine, true);
        } else {
            engine._commandState = kClosing;
        }
    } else if (ScreenManager::IsFadeDone()) {
        EndSequence(engine, false);
    }
}

/// The map turns to the world, plays its closing animation, and is shut behind a closing diamond.
void CloseOverlaySequence(EventScriptEngine& engine) {
    engine._lineDone = 0;
    DestinationMap& map = GameMain::Overlay();
    const int step = engine._commandState;
    if (step == -1) {
        map.OpenWorldView();
        GameMain::Field().SetState(FieldState::OverlayShown);
        engine._overlaySequence = 1;
        engine._commandState = 0;
    } else if (step == 0) {
        map.StartWorldAnimation(kCloseAnimation);
        ScreenManager::FadeInFromBlack(kOverlayFade);
        engine._commandState = 1;
    } else if (step == kCloseTransitionStart) {
        ScreenManager::StartSpinTransition(kCloseTransitionLength, ScreenEffect::DiamondClose);
        engine._commandState = kCloseTransitionStart + 1;
    } else if (step == kCloseEnd) {
        map.Release();
        GameMain::Field().SetState(FieldState::Walking);
        EndSequence(engine, false);
    } else {
        ++engine._commandState;
    }
}

}  // namespace

bool RunFieldGimmickCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case kStartGimmick:
            StartGimmick(engine);
            break;
        case kShowOverlay:
            ShowOverlay(engine);
            break;
        case kShowParticleScene:
        case kPlayParticleScene:
            GameMain::RunMapSpecial(kParticleGimmick, command == kPlayParticleScene ? 1 : 0);
            break;
        case kRotateChildMap:
            GameMain::RunMapSpecial(kRotationGimmick, 0);
            break;
        case kStripeWipe:
            StripeWipe(engine);
            break;
        case kShowOverlayLink:
            ShowOverlayLink(engine);
            break;
        case kShowTravelOverlay:
            ShowTravelOverlay(engine);
            break;
        case kCloseOverlaySequence:
            CloseOverlaySequence(engine);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace ember
