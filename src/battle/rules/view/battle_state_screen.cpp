// The army battle's screen: its set-up and release, and each frame's drawing of the field, the figures, the choice
// window with its help bars and the effects' sprites.

#include <algorithm>

#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effect.h"
#include "battle/rules/view/battle_screen.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "effects/panels/battle_side_panel.h"
#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "sound/audio_manager.h"
#include "storage/file_util.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// Text lines, cursor rows and touch buttons all step by this height, so row n of each begins 40 *
// n below the window's top, the text shifted further by the scroll offset.
constexpr int kLineHeight = 40;
constexpr int kFrameMargin = 16;
constexpr int kCursorOffset = 32;
constexpr int kWaitArrowRise = 16;
// The highlight's green and blue change by this much per drawn frame, so a fade between 0 and 1
// takes about ten frames each way.
constexpr float kBlinkStep = 0.1f;
constexpr int kHelpBarY = 475;
constexpr int kHelpBarHeight = 40;
constexpr int kFormationBarWidth = 800;
constexpr int kOrderBarWidth = 920;
/// The army battles' sounds are the battle category's numbers up to this one.
constexpr int kLastArmySound = 102;
constexpr int kWideSize = 2;
/// The group that the battle's own touch buttons belong to.
constexpr int kButtonGroup = 0;
/// The layouts whose help the bar shows under another number.
constexpr int kLayoutShownAsFirst = 15;
constexpr int kLayoutShownAsThird = 14;
/// The marker that the formation help keeps for the prompt and the bar leaves out.
constexpr std::string_view kHelpMarker = "<br>";
constexpr int kMarkerImage = 1;
constexpr engine::Vec2 kMarkerA{560, 16};
constexpr engine::Vec2 kMarkerB{368, 16};

// TickAnimations and DrawCombatant both branch on this test, so a figure that is animated as
// standing is also drawn as standing. Either bit alone is enough to fail it.
bool IsDrawnPlain(const CombatantRecord& unit) {
    return (unit.state & (combatant_state::kRemoved | combatant_state::kDisabled)) == 0;
}

// The search resumes where the marker was cut out, because the following text has moved up to that
// place: "a<br><br>b" is cut at 1 twice and gives "ab".
std::string WithoutMarker(std::string text) {
    for (std::size_t at = text.find(kHelpMarker); at != std::string::npos; at = text.find(kHelpMarker, at)) {
        text.erase(at, kHelpMarker.size());
    }
    return text;
}

}  // namespace

// Builds the screen that DrawFrame draws from. Pictures or palettes that fail with a DataError are
// reported and the set-up goes on, so the battle still gets a screen.
void BattleState::SetUpScreen() {
    CharacterSprite::ReleaseAll();
    screen = std::make_shared<BattleScreen>();
    BattleScreen& s = *screen;
    try {
        BattleOverlaySprite::LoadImages();
    } catch (const engine::DataError& error) {
        engine::ReportError(error.what());
    }
    const auto& bases = BattleTables::Data().appearanceBases;
    // The copy checks no bounds: the table may hold at most kCombatantCapacity entries. Places
    // beyond a shorter table keep their 0.
    std::ranges::copy(bases, s.tileAddresses.begin());
    BattleOverlaySprite::SetTileTable(s.tileAddresses);
    auto palettes = std::make_unique<BattlePaletteSet>();
    try {
        palettes->Build();
    } catch (const engine::DataError& error) {
        engine::ReportError(error.what());
    }
    // The set becomes the current one even when Build has thrown.
    BattlePaletteSet::SetCurrent(std::move(palettes));
    s.battleField.Setup(battleVariant, false);
    windowShown = false;
    for (auto& window : s.frames) {
        // A frame's place in its window's row is its style number, which lets DrawChoiceWindow
        // pick the frame by indexing with the window's frameStyle.
        for (std::size_t style = 0; style < window.size(); ++style) {
            window[style].SetStyle(static_cast<FrameStyle>(style));
            window[style].SetVisible(false);
        }
    }
    s.cursorTexture = FileUtil::LoadTexture(BattleScreen::kCursorName);
    if (s.cursorTexture) {
        s.cursorTexture->wrapMode = engine::WrapMode::Clamp;
    }
    s.cursorQuad.Init(s.cursorTexture);
    if (Sprite2D* sprite = s.cursorQuad.GetSprite()) {
        sprite->SetRenderQueue(BattleScreen::kCursorQueue);
    }
    s.cursorQuad.SetVisible(false);
    for (BattleSprite& sprite : s.spritePool) {
        sprite.SetVisible(false);
    }
    for (int index = 0; index < kCombatantCapacity; ++index) {
        const auto at = static_cast<std::size_t>(index);
        s.overlaySpritesA[at].Initialize();
        s.overlaySpritesB[at].Initialize();
        s.overlaySpritesB[at].SetAuxFlag(false);
        s.spritesA[at].Reset();
        s.spritesB[at].Reset();
    }
    s.markerSpriteA.Reset();
    s.markerSpriteB.Reset();
    for (int number = 1; number <= kLastArmySound; ++number) {
        // Only the sounds whose preload succeeded are noted, and ReleaseScreen forgets just those.
        if (AudioManager::PreloadShippedSe(AudioManager::MakeSoundName(SoundCategory::Battle, number))) {
            s.preloadedSounds.push_back(number);
        }
    }
}

void BattleState::ReleaseScreen() {
    // The buttons go before the check for a screen, so they are removed even when no screen
    // exists. After that a repeated call returns early.
    RemoveLineButtons();
    if (!screen) {
        return;
    }
    BattleScreen& s = *screen;
    for (const int number : s.preloadedSounds) {
        AudioManager::ForgetPreloadedSe(AudioManager::MakeSoundName(SoundCategory::Battle, number));
    }
    s.preloadedSounds.clear();
    BattleOverlaySprite::ReleaseImages();
    // The tile table set in SetUpScreen came from the screen's own array, so an empty one replaces
    // it before the screen is destroyed.
    BattleOverlaySprite::SetTileTable({});
    BattlePaletteSet::SetCurrent(nullptr);
    s.battleField.Release();
    for (auto& window : s.frames) {
        for (WindowFrame& frame : window) {
            frame.Destroy();
        }
    }
    FileUtil::ReleaseTexture(s.cursorTexture);
    s.cursorTexture = nullptr;
    s.cursorQuad.Destroy();
    s.waitArrow.Release();
    for (int index = 0; index < kCombatantCapacity; ++index) {
        const auto at = static_cast<std::size_t>(index);
        s.overlaySpritesA[at].Release();
        s.overlaySpritesB[at].Release();
        s.spritesA[at].Release();
        s.spritesB[at].Release();
    }
    s.markerSpriteA.Release();
    s.markerSpriteB.Release();
    for (BattleSprite& sprite : s.spritePool) {
        sprite.Release();
    }
    CharacterSprite::ReleaseAll();
    // The effects borrow sprites from the screen's pool, so the manager and the current effect are
    // let go before the screen that holds the pool.
    effectManager.reset();
    currentEffect = nullptr;
    screen.reset();
}

// Advances the battle's effects and animations, then draws the field, strip, figures, windows and
// effect sprites in that order. The steps before the check for a screen run without one too.
void BattleState::DrawFrame() {
    UpdateBackdropAnimation();
    const bool held = (roundFlags & kBattleHeld) != 0;
    const bool frozen = GameMain::IsQuitDialogOpen();
    if (!held && !frozen) {
        UpdateEffects();
    }
    // A held battle stops its figures but lets the fallen blink out; the quit dialog freezes everything.
    if (!frozen) {
        TickAnimations();
    }
    if (!screen) {
        return;
    }
    // The field is drawn on every frame with a screen; the argument only keeps its state machine
    // from stepping.
    screen->battleField.Draw(held || frozen);
    if (backdrop) {
        backdrop->Draw();
    }
    // DrawCombatant passes on each record's drawRank, so the ranks must be settled before the
    // first figure is drawn.
    AssignDrawRanks();
    for (BattleSide& side : sides) {
        for (int index = 0; index < std::min(side.recordCount, kCombatantCapacity); ++index) {
            DrawCombatant(side.id, index);
        }
    }
    if (windowShown) {
        DrawChoiceWindow();
        DrawHelpBars();
    }
    for (BattleSprite& sprite : screen->spritePool) {
        sprite.Rebuild();
    }
}

// Counts each record's animation on by one frame. Standing figures cycle through their pictures;
// the others run a single period, at whose end frame becomes 1, and exiting ones also follow their
// motion script.
void BattleState::TickAnimations() {
    const bool held = (roundFlags & kBattleHeld) != 0;
    for (BattleSide& side : sides) {
        for (int index = 0; index < std::min(side.recordCount, kCombatantCapacity); ++index) {
            CombatantRecord& unit = side.combatants[static_cast<std::size_t>(index)];
            if (IsDrawnPlain(unit)) {
                if (held) {
                    continue;
                }
                if (++unit.animCounter >= unit.animPeriod) {
                    unit.animCounter = 0;
                    // A frameCount of 0 lets the frame number grow without wrapping and -1 holds
                    // frame 0. Any other count wraps: with 2 frames and a period of 30, frames 0
                    // and 1 show for 30 ticks each.
                    if (unit.frameCount == 0) {
                        ++unit.frame;
                    } else if (unit.frameCount == -1) {
                        unit.frame = 0;
                    } else {
                        unit.frame = (unit.frame + 1) % unit.frameCount;
                    }
                }
                continue;
            }
            if (++unit.animCounter >= unit.animPeriod) {
                unit.animCounter = 0;
                unit.frame = 1;
            }
            if ((unit.state & combatant_state::kExiting) != 0) {
                // Two script steps run per tick, and a wait is counted down once per step, so a
                // wait of 10 lasts five ticks.
                StepExitMotion(side.id, index);
                StepExitMotion(side.id, index);
            }
        }
    }
}

// Ranks all figures of both sides by homeY, from 1 for the smallest. If B has 100 and A has 100
// and 80, the sorted keys are 80, 100, 100: B gets 2, and A gets 3 and 1.
void BattleState::AssignDrawRanks() {
    std::array<int, 2 * kCombatantCapacity>& keys = screen->rankKeys;
    int count = 0;
    for (const BattleSide& side : sides) {
        for (int index = 0; index < std::min(side.recordCount, kCombatantCapacity); ++index) {
            keys[static_cast<std::size_t>(count++)] = side.combatants[static_cast<std::size_t>(index)].homeY;
        }
    }
    const auto used = std::span(keys).first(static_cast<std::size_t>(count));
    std::ranges::sort(used);
    // Side B's records are ranked first, so that on a tie side A's figure lies in front.
    for (const RuleSide id : {RuleSide::B, RuleSide::A}) {
        BattleSide& side = SideOf(id);
        for (int index = 0; index < std::min(side.recordCount, kCombatantCapacity); ++index) {
            CombatantRecord& unit = side.combatants[static_cast<std::size_t>(index)];
            // A key that has been taken is overwritten with -1, so the next record with the same
            // homeY finds the following slot and no rank is given twice. This breaks the sorted
            // order, hence the linear search, and needs homeY never to be -1.
            const auto found = std::ranges::find(used, unit.homeY);
            if (found != used.end()) {
                unit.drawRank = static_cast<int>(found - used.begin()) + 1;
                *found = -1;
            }
        }
    }
}

int BattleState::GetPaletteSlot(int appearance) const {
    // The slot number is packed into the appearance's frameBits. The shift binds tighter than the
    // mask, so the mask applies to the bits already moved down.
    const int bits = At(BattleTables::Data().appearances, appearance).frameBits;
    return At(paletteSlots, bits >> kPaletteSlotShift & kPaletteSlotMask);
}

// Draws one record in one of three ways: standing, following its exit motion, or blinking after a
// fall. A disabled record that is neither exiting, removed nor past the front is not drawn.
void BattleState::DrawCombatant(RuleSide side, int index) {
    const bool sideA = side == RuleSide::A;
    CombatantRecord& unit = At(SideOf(side).combatants, index);
    const int palette = GetPaletteSlot(unit.graphic);
    const bool wide = unit.size == kWideSize;
    const float x = unit.ScreenX();
    const float y = unit.ScreenY();
    BattleOverlaySprite& figure = At(screen->OverlaysOf(sideA), index);
    // The sheets' figures face increasing x; a record's facing asks for the mirror image.
    const bool unmirrored = (unit.facing & 0xFF) == 0;
    if (IsDrawnPlain(unit)) {
        figure.Draw(unit.graphic, unit.frame, palette, wide, unmirrored, unit.drawRank, x, y);
        return;
    }
    // Tested before the fall, so a removed record that is also exiting plays its motion instead of
    // blinking.
    if ((unit.state & combatant_state::kExiting) != 0) {
        DrawExitingCombatant(side, index, unit.frame, unit.graphic, palette, wide, x, y, !unmirrored);
        return;
    }
    const bool fallen =
        (unit.state & combatant_state::kRemoved) != 0 || (unit.state & combatant_state::kPassedFront) != 0;
    // Drawing on odd counts only makes the figure flicker. It ends when TickAnimations sets frame
    // to 1: with a period of 30 the figure shows at counts 1, 3, up to 29, then stays gone.
    if (fallen && unit.frame <= 0 && unit.animCounter % 2 != 0) {
        figure.Draw(unit.graphic, unit.frame, palette, wide, unmirrored, unit.drawRank, x, y);
    }
}

void BattleState::CreateLineButtons(int x, int y, int width, int count) {
    // The cap keeps the index within lineButtonNames; lines beyond it get no button.
    for (int line = 0; line < std::min(count, kLineButtonCount); ++line) {
        InputManager::AddButtonIfAbsent(x, y + kLineHeight * line, width, kLineHeight,
                                        lineButtonNames[static_cast<std::size_t>(line)], true, true, kButtonGroup);
    }
}

void BattleState::DrawChoiceWindow() {
    BattleMessageWindow& window = messageWindows[0];
    int x = window.x + menuOffsetX;
    const int y = window.y + menuOffsetY;
    // The buttons are made once per change, and before x may move for wide text below, so they
    // keep the window's own position and width.
    if (lineButtonsDirty) {
        lineButtonsDirty = false;
        CreateLineButtons(x, y, window.width, windowLineCount);
    }
    int outerWidth = window.width + 2 * kFrameMargin;
    // Text wider than the framed window widens the frame and centres it. With a width of 300 the
    // frame is 332 wide; a text of 400 makes it 400, with its left edge at (kScreenWidth - 400) /
    // 2 and the text 16 further in.
    if (textWidth > window.width + 2 * kFrameMargin) {
        x = (kScreenWidth - textWidth) / 2 + kFrameMargin;
        outerWidth = textWidth;
    }
    WindowFrame& frame = At(screen->frames[0], std::clamp(window.frameStyle, 0, BattleScreen::kFramesPerWindow - 1));
    frame.SetPosition(x - kFrameMargin, y - kFrameMargin);
    frame.SetSize(outerWidth, window.height + 2 * kFrameMargin);

    // Only green and blue fade, while red keeps its value. Both move in step, so testing blue is
    // enough to clamp the two and turn the fade round.
    float& g = highlightColor.g;
    float& b = highlightColor.b;
    if (highlightFadingIn != 0) {
        g += kBlinkStep;
        b += kBlinkStep;
        if (b >= 1) {
            g = b = 1;
            highlightFadingIn = 0;
        }
    } else {
        g -= kBlinkStep;
        b -= kBlinkStep;
        if (b <= 0) {
            g = b = 0;
            highlightFadingIn = 1;
        }
    }
    std::size_t total = 0;
    for (int line = 0; line < std::min(windowLineCount, BattleMessageWindow::kLineCount); ++line) {
        const auto at = static_cast<std::size_t>(line);
        const engine::Color colour = cursorVisible && line == selectedLine ? highlightColor : window.lineColors[at];
        ScreenManager::DrawText(window.lines[at], x, y + kLineHeight * line + scrollOffset, engine::ToColor32(colour),
                                TextFlags::kMasked, TextAlign::Left, 1, TextAnchor::Top);
        total += window.lines[at].size();
    }
    if (cursorVisible) {
        cursorX = x - kCursorOffset;
        cursorY = y + kLineHeight * selectedLine;
        screen->cursorQuad.Show(true, static_cast<float>(cursorX), static_cast<float>(cursorY));
        screen->cursorQuad.Draw();
    }
    // The frame is drawn only if some line has text, so a window of empty lines shows no box.
    if (total > 0) {
        frame.SetVisible(true);
        frame.Draw(true);
    }
    if (waitArrowShown) {
        screen->waitArrow.DrawCycle(waitArrowX, waitArrowY - kWaitArrowRise, ScreenManager::FrameCounter);
    }
}

// The steps still pending decide which bar shows. Both bars share message window 1 and its first
// frame, so the second would overwrite the first's position and text if both were due.
void BattleState::DrawHelpBars() {
    const bool formationBar = pendingSteps.Contains(&BattleState::StepPollFormationPrompt);
    const bool orderBar = pendingSteps.Contains(&BattleState::ActionChoiceStep);
    BattleMessageWindow& window = messageWindows[1];
    const int visibleWidth = FileUtil::FromRightEdge(0);
    const auto drawBar = [&](int width, bool centreOnly, const std::string& text) {
        window.y = kHelpBarY;
        // Leaves room for the frame's margin on both sides: with 900 visible, the order bar's 920
        // shrinks to 868.
        window.width = std::min(width, visibleWidth - 2 * kFrameMargin);
        window.height = kHelpBarHeight;
        // Without centreOnly the text never starts left of 16, which keeps the frame's left edge
        // at 0 or more.
        window.x = centreOnly ? kScreenCentreX - window.width / 2 : std::max(kScreenCentreX - window.width / 2, 16);
        window.frameStyle = 0;
        WindowFrame& frame = screen->frames[1][0];
        frame.SetPosition(window.x - kFrameMargin, window.y - kFrameMargin);
        frame.SetSize(window.width + 2 * kFrameMargin, window.height + 2 * kFrameMargin);
        frame.SetVisible(true);
        frame.Draw(true);
        // The marker is taken out before measuring, so the scale fits the text that is really
        // drawn.
        window.lines[0] = WithoutMarker(text);
        const auto measured = static_cast<int>(ScreenManager::MeasureTextFitted(window.lines[0]));
        // Long text shrinks to the bar, and short text is never enlarged: in a bar 800 wide, a
        // text measuring 1020 is scaled by 816 / 1020 = 0.8. An empty text keeps 1, avoiding a
        // division by zero.
        const float scale =
            measured > 0 ? std::min(static_cast<float>(window.width + kFrameMargin) / measured, 1.0f) : 1;
        int top = static_cast<int>((kHelpBarHeight - scale * ScreenManager::TextBaseSize) * 0.5f);
        if (GameMain::Language() != LanguageSetting::kJapanese) {
            top -= 2;
        }
        ScreenManager::DrawText(window.lines[0], window.x, window.y + top, engine::ToColor32(window.lineColors[0]),
                                TextFlags::kMasked, TextAlign::Left, scale, TextAnchor::Top);
    };
    if (formationBar) {
        int layout = selectedLine == 0 ? formationLayout0 : formationLayout1;
        // Messages are numbered from 1 and layouts from 0: layout 15 becomes 0 and shows message
        // 1, 14 becomes 2 and shows message 3, and 5 shows message 6.
        layout = layout == kLayoutShownAsFirst ? 0 : layout == kLayoutShownAsThird ? 2 : layout;
        drawBar(kFormationBarWidth, true, MessageTable::GetText(MessageCategory::ArmyFormationInfo, layout + 1));
    }
    if (orderBar) {
        const SideRecord& record = SideOf(RuleSide::A).record;
        // The clamp keeps the unchecked index within the first eight actions, whatever line is
        // selected.
        const int action = record.actionList[static_cast<std::size_t>(std::clamp(selectedLine, 0, 7))];
        // A negative index becomes 0, so such an action shows the first help text.
        const int position = std::max(MenuManager::IndexInIdList(action), 0);
        drawBar(kOrderBarWidth, false, MessageTable::GetText(MessageCategory::ArmyOrderInfo, position + 1));
    }
}

// Needs a screen that has been set up, since the pointer is used without a check; the same holds
// for ShowMarkerB.
void BattleState::ShowMarkerA() {
    screen->markerSpriteA.Setup(kMarkerImage, 0, true, kMarkerA.x, kMarkerA.y);
}

void BattleState::ShowMarkerB() {
    screen->markerSpriteB.Setup(kMarkerImage, 0, true, kMarkerB.x, kMarkerB.y);
}

// Does nothing without a screen, so it may be called before set-up or after release.
void BattleState::HideOverlaySprite(int index, bool sideA) {
    if (screen) {
        At(screen->OverlaysOf(sideA), index).SetEnabled(false);
    }
}

}  // namespace ember
