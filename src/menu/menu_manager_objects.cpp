// MenuManager: the shared objects, the backdrop, the panels and the party.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/game_main.h"
#include "core/option_data.h"
#include "core/util/checked.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_object.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/panels/menu_list_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "storage/file_util.h"
#include "text/sources/message_table.h"
#include "text/sources/picture_paths.h"
#include "text/sources/text_spec.h"
#include "text/widgets/menu_resource_cache.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

// The backdrop's identity in the shared list: `ShowBackground` finds the sprite under this name to
// reuse it, and `RemoveTextObject` to take it away, so no other shared object may bear it.
constexpr std::string_view kBackdropName = "MenuBackdrop";
constexpr int kBackdropOrder = -1;
/// Panel items from 6 on share the key guide's last hint.
constexpr int kLastGuideItem = 6;
constexpr int kSharedGuideCell = 8;
/// The first of the three buttons above the bottom row; over a battle they open its command pages.
constexpr int kFirstBattleButton = 3;

// The option is read anew on each call, so a change of it steers the next panel call and leaves
// what earlier calls have set.
bool KeyGuideOn() {
    return GameMain::Options().GetFlag() != 0;
}

}  // namespace

// Called by `MenuScreen::Open` for the screen's root. The returned group is held twice, by the
// caller and by the shared list, so whoever drops it has to go through `RemoveObject`; letting go
// of the pointer alone leaves it in the list.
std::shared_ptr<UiGroup> MenuManager::InstantiatePrefab(std::string_view prefabName) {
    const std::string resource = std::string(kPrefabFolder).append(prefabName);
    const std::optional<engine::Prefab> prefab = engine::Prefab::Load(resource);
    if (!prefab) {
        throw engine::DataError(fmt::format("there is no menu prefab {}", resource));
    }
    // The check has to come after this, since it reads the names off the instantiated objects.
    const engine::SceneObjectHandle instance = prefab->Instantiate();
    try {
        CheckPrefabNames(resource, instance);
    } catch (const engine::DataError&) {
        // No widget holds the instance yet and it is in no list, so it has to be destroyed here
        // before the error goes on, or its objects would stay in the scene.
        engine::Destroy(instance);
        throw;
    }
    std::shared_ptr<UiGroup> root = UiGroup::FromGameObject(instance);
    _sharedObjects.push_back(root);
    return root;
}

// Each object's name is parsed into a spec, and the spec decides what must exist: one file for a
// sprite, two for a button, a table entry for a message. A sprite or button without a key, and a
// message without an index, pass unchecked. The first gap throws, so later ones show only once it
// is filled.
void MenuManager::CheckPrefabNames(std::string_view resource, const engine::SceneObjectHandle& instance) {
    // A missing picture or button left its widget blank, and a missing message its label empty.
    for (const engine::SceneObjectHandle& object : instance->GetHierarchy(true)) {
        const std::string& name = object->GetName();
        const TextSpec spec = ParseTextSpec(name);
        std::vector<std::string> pictures;
        if (spec.kind == TextSourceKind::Sprite && spec.key != kNoValue) {
            pictures.push_back(MenuPicturePath(spec.text));
        } else if (spec.kind == TextSourceKind::Button && spec.key != kNoValue) {
            // Both languages are checked whatever the current setting, so a gap in the other
            // language shows up at once and not after a switch.
            pictures = {LocalizedPicturePath(spec.text, LanguageSetting::kJapanese),
                        LocalizedPicturePath(spec.text, LanguageSetting::kEnglish)};
        } else if (const auto category = static_cast<MessageCategory>(spec.key);
                   spec.kind == TextSourceKind::Message && spec.index != kNoValue &&
                   category != MessageCategory::Character && !MessageTable::Covers(category, spec.index)) {
            throw engine::DataError(fmt::format("{}: '{}' shows a message that the messages lack", resource, name));
        }
        for (const std::string& picture : pictures) {
            if (!FileUtil::Exists(picture)) {
                throw engine::DataError(
                    fmt::format("{}: '{}' shows {}, which the pack lacks", resource, name, picture));
            }
        }
    }
}

std::shared_ptr<UiWidget> MenuManager::CreateWidgetForObject(const engine::SceneObjectHandle& object) {
    return CreateWidgetForObject(object, TextPlaceholderExpander::Parse(object->GetName()));
}

std::shared_ptr<UiWidget> MenuManager::CreateWidgetForObject(const engine::SceneObjectHandle& object,
                                                             const TextPlaceholderExpander& spec) {
    // The kind found in the object's name picks the widget class. The three text kinds share
    // `UiLabel`, which gets the spec and so can tell them apart. A literal name asks for nothing
    // and ends in the null below, which callers have to expect; `AddSharedObject` ignores it.
    switch (spec.kind) {
        case TextSourceKind::Message:
        case TextSourceKind::Value:
        case TextSourceKind::Counter:
            return std::make_shared<UiLabel>(spec, object);
        case TextSourceKind::PartyIcon:
            return std::make_shared<UiIconWidget>(spec, object);
        case TextSourceKind::Sprite:
            return std::make_shared<UiSprite>(spec, object);
        case TextSourceKind::Button:
            return std::make_shared<UiButtonSprite>(spec, object);
        case TextSourceKind::ScrollSprite:
            return std::make_shared<UiScrollSprite>(object);
        case TextSourceKind::Literal:
            break;
    }
    return nullptr;
}

void MenuManager::AddSharedObject(std::shared_ptr<UiWidget> object) {
    if (object) {
        _sharedObjects.push_back(std::move(object));
    }
}

void MenuManager::RemoveObject(const std::shared_ptr<UiWidget>& object) {
    if (!object) {
        return;
    }
    // Erases by pointer, so an object added twice loses both entries. `Release` then runs even for
    // one that was not in the list. `Update` steps a copy of the list, which this leaves alone.
    std::erase(_sharedObjects, object);
    object->Release();
}

// Objects are tried in list order and the first match wins. With `searchGroups`, the children of a
// group come right after the group itself, so a child of an early group is found before a later
// top-level object of the same name.
std::shared_ptr<UiWidget> MenuManager::FindObjectByName(std::string_view name, bool searchGroups) const {
    for (const std::shared_ptr<UiWidget>& object : _sharedObjects) {
        std::string own = object->GetName();
        // Instantiated prefabs carry a suffix on their names. It is cut from the object's name
        // only, so the caller must pass the name without it.
        if (own.ends_with(engine::kInstanceSuffix)) {
            own.resize(own.size() - engine::kInstanceSuffix.size());
        }
        if (own == name) {
            return object;
        }
        if (searchGroups && object->GetKind() == UiWidgetKind::Group) {
            // The kind test above is what makes this unchecked cast valid.
            if (auto child = static_cast<const UiGroup&>(*object).FindChildByName(name)) {
                return child;
            }
        }
    }
    return nullptr;
}

void MenuManager::RemoveObjectByName(std::string_view name) {
    // Only top-level objects can go this way, as groups are not searched: a child belongs to its
    // group. An unknown name gives null, which `RemoveObject` ignores.
    RemoveObject(FindObjectByName(name, false));
}

std::string MenuManager::BackdropPath(int number) {
    // Pads to at least two digits: 1 gives `menu/backdrop_01.png` and 12 gives
    // `menu/backdrop_12.png`.
    return fmt::format("menu/backdrop_{:02}.png", number);
}

void MenuManager::ShowBackground(std::string_view path) {
    // Over the parchment the key guide writes in dark ink again.
    _panels.guide->SetLightText(false);
    // The ink has been changed by now, so it stays dark even when the picture does not load.
    const engine::TextureHandle texture = MenuResourceCache::Load(path);
    if (!texture) {
        return;
    }
    // An existing backdrop only changes its texture, which keeps the list at one backdrop however
    // often screens call this. The cast gives null if there is none yet, and a new sprite is made
    // below.
    if (const auto backdrop = std::dynamic_pointer_cast<UiSprite>(FindObjectByName(kBackdropName, false))) {
        backdrop->ApplyTexture(texture, false);
        return;
    }
    auto backdrop = std::make_shared<UiSprite>(texture, std::string(kBackdropName));
    // The sprite joins the end of the shared list, so its place behind the screens rests on this
    // order and not on its position there.
    backdrop->SetSortingOrder(kBackdropOrder);
    backdrop->SetPosition(0, 1);
    _sharedObjects.push_back(std::move(backdrop));
}

void MenuManager::OpenByNumber(int number) {
    ShowBackground(BackdropPath(number));
}

void MenuManager::RemoveTextObject() {
    RemoveObjectByName(kBackdropName);
}

// ---- Panels.

void MenuManager::SetPanelState(int index, bool visible) {
    // Only one of the two panels is touched: the key guide when its option is on, the command
    // buttons otherwise. For the guide, items 0 to 5 are their own cells, while 6 and above all
    // land on cell 8.
    if (KeyGuideOn()) {
        _panels.guide->InvokeCell(index >= kLastGuideItem ? kSharedGuideCell : index, visible);
    } else {
        _panels.commands->SetButtonEnabled(index, visible);
    }
}

// Unlike `SetPanelState`, this sets the button's state and picture even while the key guide is on;
// the guide's cell then follows as well.
void MenuManager::SetPanelItem(int index, bool visible, int icon) {
    _panels.commands->SetButtonEnabled(index, visible);
    _panels.commands->SetButtonPicture(index, icon);
    if (KeyGuideOn()) {
        _panels.guide->SetCellMapped(index, icon);
        _panels.guide->InvokeCell(index >= kLastGuideItem ? kSharedGuideCell : index, visible);
    } else {
        _panels.commands->SetButtonEnabled(index, visible);
        _panels.commands->SetButtonPicture(index, icon);
    }
}

void MenuManager::ShowBattleCommandButtons() {
    constexpr std::array<int, 3> kPictures{MenuCommandPanel::kStatusPicture, MenuCommandPanel::kOrdersPicture,
                                           MenuCommandPanel::kFormationPicture};
    for (int button = 0; button < std::ssize(kPictures); ++button) {
        // Gives items 3, 4 and 5 the status, orders and formation pictures in that order. They are
        // set while hidden, so a page has only to show them later through `SetPanelState`.
        SetPanelItem(kFirstBattleButton + button, false, kPictures[static_cast<std::size_t>(button)]);
    }
    _panels.commands->SetBattleColumn(true);
    _panels.guide->SetBattlePlaces(true);
}

void MenuManager::ResetPanels() {
    // Hides items 0 to 5. The guide's shared cell 8 belongs to items from 6 on and is not reached
    // from here.
    for (const int index : {3, 4, 5, 0, 1, 2}) {
        SetPanelState(index, false);
    }
}

void MenuManager::SetGuideCell(int slot, int index) {
    _panels.guide->SetCell(slot, index);
}

void MenuManager::InvokeGuideCell(int slot, bool visible) {
    _panels.guide->InvokeCell(slot, visible);
}

void MenuManager::ClearInfoPanel() {
    _panels.guide->ClearAll();
}

void MenuManager::ShowSlotObject(const std::shared_ptr<UiWidget>& object, int slot) {
    _panels.slots->ShowSlot(object, slot, MenuSlotPanel::kKeepStyle);
}

void MenuManager::SetSlotValue(int slot, float value) {
    _panels.slots->SetSlotValue(slot, value);
}

void MenuManager::SetLabelPanelEntry(const std::shared_ptr<UiLabel>& label, int index) {
    _panels.highlights->SetEntry(label, index);
}

void MenuManager::SetLabelPanelColor(int index, float red, float green, float blue) {
    _panels.highlights->SetColor(index, red, green, blue);
}

void MenuManager::SetLabelPanelVisible(bool visible) {
    _panels.highlights->SetVisible(visible);
}

void MenuManager::SetPanelEntryWidget(const std::shared_ptr<UiWidget>& widget, int index, int value) {
    if (_currentScreen) {
        _listPanel->SetEntry(widget, index, value);
    }
}

void MenuManager::SetPanelEntry(std::string_view childName, int index, int value) {
    // The lookup needs a standing screen, hence the guard. `FindChildWidget` may still find
    // nothing, and that null is passed on to the list panel.
    if (_currentScreen) {
        _listPanel->SetEntry(_currentScreen->FindChildWidget(childName), index, value);
    }
}

void MenuManager::ClearSlotPanels() {
    _panels.slots->ClearAll();
    _panels.highlights->ClearAll();
}

void MenuManager::SetLabelTextFromName(UiLabel& label) {
    // Parses the name again on each call, so a renamed label can be refreshed by calling this once
    // more.
    label.SetTextSource(TextPlaceholderExpander::Parse(label.GetName()));
}

// ---- The party.

int MenuManager::GetPartyCount() {
    return GameMain::Progress()._memberCount;
}

int MenuManager::NextPartySlot(int slot) {
    // Wraps round at the end: with four members, slot 2 leads to 3 and slot 3 to 0.
    return slot + 1 < GetPartyCount() ? slot + 1 : 0;
}

int MenuManager::PrevPartySlot(int slot) {
    // Wraps the other way: with four members, slot 0 leads to 3.
    return slot - 1 >= 0 ? slot - 1 : GetPartyCount() - 1;
}

int MenuManager::GetPartyMemberId(int slot) {
    // Slots count from 0, and only the upper end is tested here, so callers pass no negative slot.
    // With three members, slot 2 gives the third member's number and slot 3 gives `kNoMember`.
    if (slot >= GetPartyCount()) {
        return kNoMember;
    }
    return GameMain::Progress()._members[slot];
}

namespace {

/// The army's orders by the place of their texts. Every order that a game can win lies below 48, so the list holds
/// them all in their own order: the five that a new army knows (2, 4, 5, 6 and the fixed 12), those that story
/// flags add (24 to 47) and the commander's own (44).
constexpr std::array<int, MenuManager::kIdListSize> kOrderIds = [] {
    std::array<int, MenuManager::kIdListSize> ids{};
    for (int place = 0; place < MenuManager::kIdListSize; ++place) {
        // Place and order number are equal, so order 24 sits at place 24 and its text is 25.
        ids[static_cast<std::size_t>(place)] = place;
    }
    return ids;
}();

}  // namespace

int MenuManager::GetIdListEntry(int index) {
    return At(kOrderIds, index);
}

int MenuManager::IndexInIdList(int id) {
    const auto found = std::ranges::find(kOrderIds, id);
    // The 0 for a missing order equals the place of order 0: both 48 and 0 give 0, so the result
    // cannot tell whether an order is in the list.
    return found == kOrderIds.end() ? 0 : static_cast<int>(found - kOrderIds.begin());
}

}  // namespace ember
