/*
 * Builds a screen's page from a menu prefab and a table of number rows, matching objects and rows
 * by their position in the hierarchy. Each row becomes a spec, from which the menu manager makes
 * the object's widget, and labels flagged for touch also register an area. Everything is gathered
 * in local lists and handed to the screen only after the last object, so a data error can be
 * undone completely. Once the page is loaded, the child setters find widgets by name and throw
 * when the name or class does not match.
 */
#include "menu/prefab_menu_screen.h"

#include <fmt/format.h>

#include "core/util/utf8.h"
#include "engine/platform/errors.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_object.h"
#include "menu/menu_manager.h"
#include "text/sources/text_placeholder_expander.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr int kKindColumn = 0;
constexpr int kFirstColumn = 1;
constexpr int kFlagsColumn = 2;
constexpr int kSecondColumn = 3;
constexpr int kNumberColumn = 4;
/// A sprite's or button's picture name starts after the kind word and its separator.
constexpr int kPictureNameStart = 4;

// Only the upper bound is tested, since callers pass the column constants. The place serves the
// error message alone.
int Cell(const std::vector<int>& row, int column, std::size_t place) {
    if (column >= static_cast<int>(row.size())) {
        throw engine::DataError(fmt::format("row {} of a page table has no column {}", place, column));
    }
    return row[static_cast<std::size_t>(column)];
}

/// The spec that a row gives the object, with its text resolved unless the row says it shows nothing yet.
TextPlaceholderExpander SpecOfRow(const std::vector<int>& row, std::size_t place, const std::string& objectName) {
    TextPlaceholderExpander spec;
    spec.kind = static_cast<TextSourceKind>(Cell(row, kKindColumn, place));
    const int flags = Cell(row, kFlagsColumn, place);
    // The number is the one optional column, so it is read directly behind a size test instead of
    // through Cell, which would throw.
    if (row.size() > static_cast<std::size_t>(kNumberColumn)) {
        spec.number = row[kNumberColumn];
    }
    spec.flag = (flags & PrefabMenuScreen::kSpecFlag) != 0;
    if ((flags & PrefabMenuScreen::kAlignRight) != 0) {
        spec.alignment = 1;
    } else if ((flags & PrefabMenuScreen::kAlignCentre) != 0) {
        spec.alignment = 2;
    }
    spec.key = Cell(row, kFirstColumn, place);
    // This returns before the fourth column is read, so such a row may end after its flags. Flags
    // of 0x1100, for example, give alignment 1 and no id.
    if ((flags & PrefabMenuScreen::kNoId) != 0) {
        // A label keeps its category or value kind and lacks only its id; a figure or picture lacks itself.
        if (spec.kind > TextSourceKind::Value) {
            spec.key = kNoValue;
        } else {
            spec.index = kNoValue;
        }
        return spec;
    }
    // From here the column is compulsory, even for kinds that make no use of it below.
    spec.index = Cell(row, kSecondColumn, place);
    switch (spec.kind) {
        case TextSourceKind::Message:
            spec.text = spec.ResolveMessage();
            break;
        case TextSourceKind::Value:
            spec.text = spec.ResolveValue();
            break;
        case TextSourceKind::PartyIcon:
            // Tables count party slots from 1 and the manager from 0, so slot 1 asks for party
            // member 0. The key then holds the member's id instead of the slot.
            spec.key = MenuManager::GetPartyMemberId(spec.key - 1);
            break;
        case TextSourceKind::Sprite:
        case TextSourceKind::Button:
            // A key of 8 on an object named pic_new_mark_11 needs at least 12 characters and
            // yields new_mark. The rest of the name may differ freely, which lets several objects
            // share a picture.
            if (spec.key < 0 || Utf8::Length(objectName) < kPictureNameStart + spec.key) {
                throw engine::DataError(fmt::format("the name '{}' is too short for a picture name of {} characters",
                                                    objectName, spec.key));
            }
            spec.text = Utf8::Substring(objectName, kPictureNameStart, spec.key);
            break;
        default:
            break;
    }
    return spec;
}

}  // namespace

void PrefabMenuScreen::LoadPrefab(std::string_view name, WidgetTable table) {
    const std::string resource = std::string(MenuManager::kPrefabFolder).append(name);
    const std::optional<engine::Prefab> prefab = engine::Prefab::Load(resource);
    if (!prefab) {
        throw engine::DataError(fmt::format("there is no menu prefab {}", resource));
    }
    const engine::SceneObjectHandle instance = prefab->Instantiate();
    UiGroup::Children widgets;
    std::vector<std::string> touchNames;
    std::vector<std::shared_ptr<UiLabel>> touchWidgets;
    const std::vector<engine::SceneObjectHandle> objects = instance->GetHierarchy(true);
    try {
        for (std::size_t place = 0; place < objects.size(); ++place) {
            std::shared_ptr<UiWidget> widget;
            // Objects past the table's end still add a null entry below, which keeps the widget
            // list in step with the objects. Rows past the last object are ignored.
            if (place < table.size()) {
                const std::vector<int>& row = table[place];
                const std::string objectName = objects[place]->GetName();
                widget = MenuManager::CreateWidgetForObject(objects[place], SpecOfRow(row, place, objectName));
                auto label = std::dynamic_pointer_cast<UiLabel>(widget);
                // SpecOfRow has already read this column for the same row, so Cell cannot throw
                // here.
                if (label && (Cell(row, kFlagsColumn, place) & kTouchArea) != 0) {
                    label->RegisterTouchArea(true, 0);
                    touchNames.push_back(objectName);
                    touchWidgets.push_back(std::move(label));
                }
            }
            widgets.push_back(std::move(widget));
        }
    } catch (const engine::DataError&) {
        // A broken table leaves no half-made page behind, nor a touch area over it.
        for (const std::shared_ptr<UiLabel>& label : touchWidgets) {
            label->RemoveTouchArea();
        }
        // Touch areas go first, then the widgets, and the instance they stand on last. Entries can
        // be null for objects that got no widget.
        for (const std::shared_ptr<UiWidget>& widget : widgets) {
            if (widget) {
                widget->Release();
            }
        }
        engine::Destroy(instance);
        throw;
    }
    // Nothing of the screen changes before this point, so a load that throws leaves its earlier
    // root and touch lists in place.
    _touchNames = std::move(touchNames);
    _touchWidgets = std::move(touchWidgets);
    auto root = std::make_shared<UiGroup>(instance, std::move(widgets));
    // The screen and the manager share the root: the first call gets a copy of the pointer, the
    // second takes over the local one.
    SetRoot(root);
    Manager().AddSharedObject(std::move(root));
}

template <typename Widget>
std::shared_ptr<Widget> PrefabMenuScreen::RequireChild(std::string_view child) const {
    // The typed lookup yields null both for a missing name and for a widget of another class, so
    // one test covers both.
    std::shared_ptr<Widget> widget = FindChild<Widget>(child);
    if (!widget) {
        throw engine::DataError(fmt::format("the page has no child '{}'", child));
    }
    return widget;
}

void PrefabMenuScreen::SetChildMessageId(std::string_view child, int id) {
    RequireChild<UiLabel>(child)->SetMessageId(id);
}

void PrefabMenuScreen::SetChildNumber(std::string_view child, int n) {
    RequireChild<UiLabel>(child)->SetValueIndex(n);
}

void PrefabMenuScreen::SetChildIcon(std::string_view child, int id) {
    RequireChild<UiIconWidget>(child)->SetGraphic(id, true);
}

void PrefabMenuScreen::SetChildMemberIcon(std::string_view child, int slot) {
    RequireChild<UiIconWidget>(child)->SetGraphicForMember(slot);
}

void PrefabMenuScreen::SetChildPicture(std::string_view child, std::string_view picture) {
    RequireChild<UiSprite>(child)->SetTextureFromCache(picture, false);
}

}  // namespace ember
