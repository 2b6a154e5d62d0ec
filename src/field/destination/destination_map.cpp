// DestinationMap: the table, opening and closing, and the frame.

#include "field/destination/destination_map.h"

#include <fmt/format.h>

#include "core/game_main.h"
#include "core/option_data.h"
#include "core/util/checked.h"
#include "core/util/data_error.h"
#include "data/progress/progress_record.h"
#include "engine/scene/scene_object.h"
#include "field/destination/destination_map_names.h"
#include "field/field_manager.h"
#include "field/models/model_object.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_grid_panel.h"
#include "render/display/display_model.h"
#include "render/screen_manager.h"
#include "render/sprites/palette_table.h"
#include "render/sprites/sprite_files.h"
#include "render/virtual_screen.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "text/panels/field_touch_buttons.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

constexpr int kFadeLength = 20;
constexpr int kCursorSound = 17;
constexpr int kCloseSound = 3;

// Where the destination table keeps its lists, in words.
constexpr int kRegionListWord = 28;
// Each link takes two words, high part first, so the 256 links fill words 29 to 540. Word 28, just
// before them, holds where the region list begins.
constexpr int kFirstLinkWord = 29;
constexpr int kLinkCount = 256;
constexpr int kEntryWords = 17;
constexpr int kRegionWords = 8;
constexpr int kEndOfList = 255;

/// Progress word 0 holds the map's own bits: opened once, and the larger world.
constexpr int kMapBitsWord = 0;
constexpr int kOpenedBit = 1 << 0;
constexpr int kLargerWorldBit = 1 << 2;
constexpr int kFirstAreaWord = 4;
constexpr int kLastAreaWord = 41;
constexpr int kAllBits = 15;

/// A word of the table, or -1 past its end: the table is fixed data, and a short one only has fewer entries.
int Word(std::int64_t index) {
    // The table's words are unsigned 16-bit numbers, so -1 can't be mistaken for a stored word.
    // Callers test for a negative result before they use it as a position or a part of a number.
    const std::vector<std::uint16_t>& table = PaletteTable::_overlayTable;
    return index >= 0 && index < std::ssize(table) ? table[static_cast<std::size_t>(index)] : -1;
}

}  // namespace

// Our world: each area has a background of its own number, the world's markers stand for regions of their own
// numbers, and the two regions that exist lie side by side.
const std::array<std::uint8_t, DestinationMap::kAreaCount> DestinationMap::_backgroundByArea{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
const std::array<std::uint8_t, 16> DestinationMap::_regionByButton{0, 1, 2,  3,  4,  5,  6,  7,
                                                                   8, 9, 10, 11, 12, 13, 14, 15};
// Four entries for each of 19 regions, found at region * 4 + direction. Every region first leads
// to itself in all four directions, so a lookup with no real neighbour gives back the region it
// started from. Only regions 0 and 1 are then linked to each other.
const std::array<std::uint8_t, 76> DestinationMap::_regionNeighbours = [] {
    std::array<std::uint8_t, 76> neighbours{};
    for (std::size_t region = 0; region < neighbours.size() / 4; ++region) {
        neighbours.at(region * 4 + 0) = static_cast<std::uint8_t>(region);
        neighbours.at(region * 4 + 1) = static_cast<std::uint8_t>(region);
        neighbours.at(region * 4 + 2) = static_cast<std::uint8_t>(region);
        neighbours.at(region * 4 + 3) = static_cast<std::uint8_t>(region);
    }
    neighbours[0 * 4 + 1] = 1;  // The lowlands lie west of the highlands.
    neighbours[0 * 4 + 2] = 1;
    neighbours[1 * 4 + 0] = 0;
    neighbours[1 * 4 + 3] = 0;
    return neighbours;
}();

// Constructor and destructor are defined here, where model_object.h is included, because
// destroying a unique_ptr<ModelObject> needs the complete type.
DestinationMap::DestinationMap() = default;

DestinationMap::~DestinationMap() = default;

// ---- The destination table.

std::optional<DestinationEntry> DestinationMap::GetEntry(int area, int index) {
    if (area < 0 || area >= kAreaCount || index < 0) {
        return std::nullopt;
    }
    // The table's first words say where each area's list begins. The list's own first word is
    // skipped, so entry i begins at list + 17 * i + 1: with a list at 600, entry 2 begins at word
    // 635.
    const int list = Word(area);
    if (list < 0) {
        return std::nullopt;
    }
    // The list ends at its first end marker; nothing after it belongs to this area.
    for (int before = 0; before < index; ++before) {
        // The 64-bit factor keeps the position from overflowing for a large index. The walk stops
        // at the first marker or at the table's end, so such an index costs no more than the
        // table's length.
        const int marker = Word(list + std::int64_t{kEntryWords} * before + 1);
        if (marker < 0 || marker == kEndOfList) {
            return std::nullopt;
        }
    }
    // All 17 words are read before any is used, so an entry cut off by the end of the table is
    // refused whole.
    std::array<int, kEntryWords> w{};
    const std::int64_t first = list + std::int64_t{kEntryWords} * index + 1;
    for (int k = 0; k < kEntryWords; ++k) {
        w[static_cast<std::size_t>(k)] = Word(first + k);
        if (w[static_cast<std::size_t>(k)] < 0) {
            return std::nullopt;
        }
    }
    // The walk above looked only at the entries before this one, so this entry's own marker is
    // tested here.
    if (w[0] == kEndOfList) {
        return std::nullopt;
    }
    // The condition packs a progress word and a bit: words 5 and 2 give 5 * 4 + 3 - 2 = 21, which
    // IsEntryAvailable takes apart again. The action is a high and a low part: 2 and 5 give 517.
    return DestinationEntry{.condition = w[0] * 4 + 3 - w[1],
                            .nameId = w[2],
                            .action = w[3] * 256 + w[4],
                            .shown = w[5],
                            .word6 = w[6],
                            .x = w[7],
                            .y = w[8],
                            .word10 = w[9],
                            .word11 = w[10],
                            .word12 = w[11],
                            .linkedButton = w[12],
                            .neighbours = {w[13], w[14], w[15], w[16]}};
}

// Throws a DataError at the first problem found. The counts of places are gathered for all areas
// first, since a link may lead to any area.
void DestinationMap::CheckEntries() {
    const auto refuse = [](const std::string& problem) {
        throw engine::DataError(fmt::format("{}: {}", sprite_files::kOverlays, problem));
    };
    std::array<int, kAreaCount> counts{};
    for (int area = 0; area < kAreaCount; ++area) {
        int& count = counts[static_cast<std::size_t>(area)];
        while (GetEntry(area, count)) {
            ++count;
        }
        // An area's list that starts past the table, or runs out before its end marker, read as fewer places.
        const int list = Word(area);
        // count is now the first index that GetEntry refused. The word there must be the marker;
        // -1 means the table ended, and any other number is the start of an entry that the end
        // cuts short.
        if (list < 0 || Word(list + std::int64_t{kEntryWords} * count + 1) != kEndOfList) {
            refuse(fmt::format("the places of area {} run past the end of the table", area));
        }
    }
    for (int area = 0; area < kAreaCount; ++area) {
        const int count = counts[static_cast<std::size_t>(area)];
        for (int index = 0; index < count; ++index) {
            const DestinationEntry entry = *GetEntry(area, index);
            for (const int neighbour : entry.neighbours) {
                // Neighbours are indices within the same area's list. They can't be negative,
                // since GetEntry refuses an entry with a word missing.
                if (neighbour >= count) {
                    refuse(
                        fmt::format("place {} of area {} leads to place {}, of its {}", index, area, neighbour, count));
                }
            }
            // Place texts are numbered one above nameId, so nameId 9 needs text 10.
            if (entry.nameId != DestinationEntry::kUnnamed &&
                !MessageTable::Covers(MessageCategory::Place, entry.nameId + 1)) {
                refuse(fmt::format("place {} of area {} is named by place text {}, which the messages lack", index,
                                   area, entry.nameId + 1));
            }
            const int kind = entry.Kind();
            // These kinds of action start no event, so there is no event name to look for.
            if (kind == ActionKind::kNothing || kind == ActionKind::kWarp || kind == ActionKind::kOpenArea ||
                entry.action == kNoEvent) {
                continue;
            }
            // The count is tested first, so that a name is asked for only when the number is
            // within it.
            if (entry.action >= PaletteTable::GetEventNameCount() || PaletteTable::GetEventName(entry.action).empty()) {
                refuse(fmt::format("place {} of area {} starts event {}, which {} does not name", index, area,
                                   entry.action, sprite_files::kEventNames));
            }
        }
    }
    for (int link = 0; link < kLinkCount; ++link) {
        const int target = GetLinkTarget(link);
        // A target holds area * 256 + place: 775 is place 7 of area 3. The area is tested first
        // because it then indexes counts.
        if (target / 256 >= kAreaCount || target % 256 >= counts[static_cast<std::size_t>(target / 256)]) {
            refuse(fmt::format("link {} opens place {} of area {}, which the table does not have", link, target % 256,
                               target / 256));
        }
    }
    for (int region = 0; region < std::ssize(_regionNeighbours) / 4; ++region) {
        // A region opens either an area by its number or a link by a code from kFirstLinkCode up.
        // Numbers between the two mean nothing to Show. Link codes pass here, since the loop above
        // has checked every link that their low byte can pick.
        if (const std::optional<RegionTarget> target = GetRegionTarget(region);
            target && target->target >= kAreaCount && target->target < kFirstLinkCode) {
            refuse(fmt::format("region {} opens area {}, of {}", region, target->target, kAreaCount));
        }
    }
}

int DestinationMap::GetLinkTarget(int link) {
    if (link < 0 || link >= kLinkCount) {
        // A link out of range, or one with a word past the table, reads as 0, which Show takes as
        // place 0 of area 0.
        return 0;
    }
    const int high = Word(kFirstLinkWord + 2 * link);
    const int low = Word(kFirstLinkWord + 2 * link + 1);
    return high < 0 || low < 0 ? 0 : high * 256 + low;
}

std::optional<RegionTarget> DestinationMap::GetRegionTarget(int region) {
    const int list = Word(kRegionListWord);
    if (list < 0 || region < 0) {
        return std::nullopt;
    }
    // Unlike an area's list, this one has no word to skip: with a list at 100, region 2 begins at
    // word 116 and its target is in words 122 and 123.
    const std::int64_t first = list + std::int64_t{kRegionWords} * region;
    if (const int w0 = Word(first); w0 < 0 || w0 == kEndOfList) {
        return std::nullopt;
    }
    const int high = Word(first + 6);
    const int low = Word(first + 7);
    if (high < 0 || low < 0) {
        return std::nullopt;
    }
    return RegionTarget{high * 256 + low};
}

bool DestinationMap::IsEntryAvailable(const DestinationEntry& entry) const {
    // A place without a condition is open only while the second world animation has some opacity,
    // so the value that DrawWorldAnimations fades also decides what can be chosen.
    if (entry.condition == DestinationEntry::kNoCondition) {
        return _worldAnim2Alpha != 0.0f;
    }
    // Undoes the packing of GetEntry: 21 gives word 21 / 4 = 5 and bit 3 - 21 % 4 = 2.
    const int word = entry.condition / 4;
    const int bit = 3 - entry.condition % 4;
    if (word < 0 || word >= ProgressRecord::kProgressValueCount) {
        return false;
    }
    return (GameMain::GetProgressValue(word) >> bit & 1) != 0;
}

// Sets the low four bits (15 = 1 + 2 + 4 + 8) of word 0 and of words 4 to 41. Words 1 to 3 keep
// their values, and places with kNoCondition still depend on the animation's opacity.
void DestinationMap::UnlockAllEntries() {
    GameMain::SetProgressValue(kMapBitsWord, kAllBits);
    for (int word = kFirstAreaWord; word <= kLastAreaWord; ++word) {
        GameMain::SetProgressValue(word, kAllBits);
    }
}

MenuManager& DestinationMap::GetMenuManager() {
    return MenuManager::GetInstance();
}

void DestinationMap::PlayCursorSound() {
    AudioManager::PlaySe(AudioManager::MakeSoundName(1, kCursorSound));
}

void DestinationMap::PlayCloseSound() {
    AudioManager::PlaySe(AudioManager::MakeSoundName(1, kCloseSound));
}

// ---- Opening and closing.

bool DestinationMap::Show(int code) {
    // Only marks the opening and chooses the place; Update builds the view once the fade is done.
    // The bit is added with OR so that the larger world's bit in the same word survives.
    GameMain::SetProgressValue(kMapBitsWord, GameMain::GetProgressValue(kMapBitsWord) | kOpenedBit);
    GameMain::Field()._fadeOnChange = true;
    _openCode = code;
    _selected = -1;
    int area = code;
    if (code >= kFirstLinkCode) {
        // The low byte of the code picks the link, and the link gives both area and place: a
        // target of 775 selects place 7 of area 3.
        const int target = GetLinkTarget(code % 256);
        _selected = target % 256;
        area = target / 256;
    }
    _area = area;
    // The record keeps the last area that opened; a code that names none keeps what it held.
    if (area >= 0 && area < kAreaCount) {
        GameMain::Progress()._overlayValue = area;
    }
    _state = ViewState::OpeningArea;
    // Reads _area, so it may be called only after _area is set above. An index past the list
    // counts as not available.
    const auto availableAt = [this](int index) {
        const std::optional<DestinationEntry> entry = GetEntry(_area, index);
        return entry && IsEntryAvailable(*entry);
    };
    // An area opened by its number, as a region of the world view opens it, starts on its first open place: the
    // cursor always stands on a place that confirm can take.
    if (_selected == -1 || !availableAt(_selected)) {
        // A search that finds nothing leaves no selection, rather than one past the list.
        int found = -1;
        for (int index = 0; index < kSearchedEntries && found < 0; ++index) {
            found = availableAt(index) ? index : -1;
        }
        _selected = found;
    }
    for (const std::string_view button :
         {FieldTouchButtons::kMenuButton, FieldTouchButtons::kPauseButton, FieldTouchButtons::kDashButton}) {
        InputManager::SetButtonEnabled(button, false);
    }
    return true;
}

// Like Close, but also clears the second animation's opacity, which makes places without a
// condition unavailable until it rises again.
void DestinationMap::Hide() {
    _state = ViewState::Closing;
    _worldAnim2Alpha = 0;
}

void DestinationMap::OpenWorldView() {
    _state = ViewState::OpeningWorld;
}

// Starts no fade itself: Update finishes the closing in the first frame in which the screen's fade
// is done, going by _warp, _next and _event.
void DestinationMap::Close() {
    _state = ViewState::Closing;
}

void DestinationMap::StartWorldAnimation(int step) {
    // The step is kept even without an animation object. Looping is off because
    // DrawWorldAnimations moves to the next step when the animation reports that it is done.
    _worldAnimStep = step;
    if (_worldAnim) {
        _worldAnim->SetLoop(false);
        _worldAnim->SetAnimation(step);
    }
}

// Drops all that the views built, but leaves _next and _event alone: FinishClosing still reads
// _event after this call.
void DestinationMap::Release() {
    _state = ViewState::Closed;
    if (_background) {
        _background->Dispose();
        _background.reset();
    }
    _cursor.Release();
    _worldAnim.reset();
    _worldAnim2.reset();
    for (std::unique_ptr<ModelObject>* model : {&_areaModel, &_closeModel}) {
        if (*model) {
            (*model)->Unload();
            model->reset();
        }
    }
    // This is a plain pointer to one of the models destroyed above, so it must be cleared before
    // Draw tests it again.
    _activeModel = nullptr;
    for (const ScreenButtonHandle& button : _buttons) {
        ScreenButton::Remove(button);
    }
    _buttons.clear();
    GetMenuManager().GetGuidePanel().ClearAll();
    _warp.reset();
}

// ---- The frame.

void DestinationMap::Update() {
    // While the quit dialog is open the picture is still drawn, but the state and the input stand
    // still.
    if (GameMain::IsQuitDialogOpen()) {
        Draw();
        return;
    }
    _input = GameMain::Events()._inputCode;
    switch (_state) {
        case ViewState::OpeningArea:
            // The view is built only when the fade is done and before the fade back in starts, so
            // the change of picture isn't seen half made.
            if (ScreenManager::IsFadeDone()) {
                BuildAreaView();
                _state = ViewState::Area;
                _activeModel = _areaModel.get();
                ScreenManager::FadeInFromBlack(kFadeLength);
            }
            break;
        case ViewState::Area:
            UpdateAreaView();
            break;
        case ViewState::OpeningWorld:
            if (ScreenManager::IsFadeDone()) {
                BuildWorldView();
                _state = ViewState::World;
                ScreenManager::FadeInFromBlack(kFadeLength);
            }
            break;
        case ViewState::World:
            UpdateWorldView();
            break;
        case ViewState::Closing:
            // May be null, in which case Draw shows no model. Setting it again in each frame of
            // closing does no harm.
            _activeModel = _closeModel.get();
            DisableButtons(destination_names::kMarkerDisableTag);
            if (ScreenManager::IsFadeDone()) {
                FinishClosing();
            }
            break;
        case ViewState::Closed:
            break;
    }
    // After FinishClosing has released the view there is no background, and Draw returns at once.
    Draw();
}

// A warp goes before everything else. Without one, _next decides, and an event starts only when
// _next names nothing. Each branch releases before it starts what follows, since a later Release
// would undo a view already opened.
void DestinationMap::FinishClosing() {
    if (_warp) {
        // Copied, because Release clears _warp.
        const MapQuad warp = *_warp;
        FieldManager& field = GameMain::Field();
        field._fadeOnChange = false;
        field._fadeInOnly = true;
        // The second number goes last, cut to its remainder by 4: {12, 6, 30, 40} asks for 12, 30,
        // 40 and 2.
        field.RequestMapChange(warp[0], warp[2], warp[3], warp[1] % 4);
        Release();
    } else if (_next == kNothingNext && _event == -1) {
        Release();
        ScreenManager::FadeInFromBlack(kFadeLength);
    } else if (_next == kNothingNext) {
        Release();
        _lastEvent = _event;
        GameMain::StartEvent(_event, 0);
    } else if (_next == kWorldViewNext) {
        Release();
        GameMain::ShowOverlayAlt();
    } else {
        const int next = _next;
        Release();
        GameMain::ShowOverlay(next);
    }
}

void DestinationMap::Draw() {
    if (!_background) {
        return;
    }
    DrawWorldAnimations();
    if (!IsDrivenByScript() && _state != ViewState::Closing) {
        _cursor.Draw(static_cast<float>(_cursorX), static_cast<float>(_cursorY - 40));
    }
    if (_region >= 0 && !IsDrivenByScript()) {
        // Finds which button stands for the region under the cursor; a region that no button
        // stands for falls back to button 0.
        const int underCursor = GetRegionAtCursor();
        const auto found = std::ranges::find(_regionByButton, underCursor);
        const int index = found == _regionByButton.end() ? 0 : static_cast<int>(found - _regionByButton.begin());
        const int children = static_cast<int>(_background->childMaps.size());
        // The lit forms of the markers are the second half of the layers, in reverse order. With
        // two regions, layers 2 and 3 are hidden, then button 0 pulses layer 3 and button 1 layer
        // 2. Both bounds also respect the number of layers that the background really has.
        for (int child = std::min(2 * _regionCount, children) - 1; child >= _regionCount; --child) {
            _background->SetChildLayerVisible(child, static_cast<int>(ChildFade::Hidden), 2801);
        }
        if (const int lit = 2 * _regionCount - 1 - index; lit >= 0 && lit < children) {
            _background->SetChildLayerVisible(lit, static_cast<int>(ChildFade::Pulse), 2801);
        }
    }
    _background->Update();
    if (_activeModel != nullptr) {
        // The model gets two updates for each draw, so removing one would halve its updates per
        // frame.
        _activeModel->Update();
        _activeModel->Update();
        _activeModel->Draw();
    }
}

void DestinationMap::DrawWorldAnimations() {
    constexpr int kAnimationCount = 6;
    constexpr int kRisingAnimation = 3;
    constexpr int kFallingAnimation = 5;
    if (_worldAnim) {
        _worldAnim->UpdateAnimation();
        _worldAnim->Draw();
        if (_worldAnim->IsAnimationDone()) {
            // Steps run from 0 to 5 and begin again at 0. The new step already counts for the
            // opacity below in this same call.
            _worldAnimStep = (_worldAnimStep + 1) % kAnimationCount;
            _worldAnim->SetLoop(false);
            _worldAnim->SetAnimation(_worldAnimStep);
        }
    }
    if (_worldAnim2) {
        if (_worldAnimStep == kRisingAnimation) {
            // From nothing to full takes 180 calls, and back again 120. In the other steps the
            // opacity holds its value, and the clamp stops it at both ends.
            _worldAnim2Alpha += 1.0f / 180;
        } else if (_worldAnimStep == kFallingAnimation) {
            _worldAnim2Alpha -= 1.0f / 120;
        }
        _worldAnim2Alpha = std::clamp(_worldAnim2Alpha, 0.0f, 1.0f);
        // At zero the animation is not advanced either, so it goes on later from where it stood.
        if (_worldAnim2Alpha > 0) {
            _worldAnim2->SetAlpha(_worldAnim2Alpha);
            _worldAnim2->UpdateAnimation();
            _worldAnim2->Draw();
        }
    }
}

// ---- What both views share.

void DestinationMap::AddButton(ScreenButtonHandle button) {
    // Buttons must come through here, since Release removes and DisableButtons finds only those in
    // this list.
    _buttons.push_back(std::move(button));
}

void DestinationMap::DisableButtons(std::string_view prefix) {
    for (const ScreenButtonHandle& button : _buttons) {
        // The handle is tested first, as it may be empty. Buttons are picked by the start of their
        // object's name, so names carry the grouping.
        if (button && button->GetSceneObject()->GetName().starts_with(prefix)) {
            button->SetEnabled(false);
        }
    }
}

bool DestinationMap::IsDrivenByScript() const {
    return GameMain::Events()._overlaySequence != 0;
}

void DestinationMap::CreateCursor() {
    constexpr float kCursorScale = 0.5f;
    constexpr int kCursorQueue = 5999;
    _cursor.LoadImage(destination_names::kCursorImage);
    _cursor.SetScale(kCursorScale);
    _cursor.SetRenderQueue(kCursorQueue);
}

void DestinationMap::ScrollBackground() {
    // The view starts 6 pixels right of and 22 below the picture's corner, as the markers' buttons expect.
    _background->SetScroll(kScreenCentreX + 6, kScreenCentreY + 22);
}

void DestinationMap::AddCloseAndBackButtons(std::string_view backImage, int backGuide) {
    constexpr int kButtonX = 214;
    constexpr int kButtonY = 472;
    constexpr int kCloseGuide = 2;
    const bool touchShown = GameMain::Options().GetFlag() == 0;
    MenuManager& menus = GetMenuManager();
    // A locked close leaves out both the button and its guide cell, while the way back is always
    // offered. The guide cells are set whether or not the touch buttons are shown, and Release
    // clears them.
    if (_closeLocked == 0) {
        if (touchShown) {
            AddButton(ScreenButton::CreateImage(destination_names::kCloseButton, destination_names::kCloseButtonImage,
                                                kButtonX, kButtonY, 1, true));
        }
        menus.SetGuideCell(0, kCloseGuide);
    }
    if (touchShown) {
        AddButton(ScreenButton::CreateImage(destination_names::kBackButton, backImage, -kButtonX, kButtonY, 1, true));
    }
    menus.SetGuideCell(2, backGuide);
}

}  // namespace ember
