/*
 * Picks the widget class for a scene object from the kind that is parsed out of the object's name.
 * The short overload does the parsing and passes the result to the other, which also serves
 * callers that already hold a parsed source.
 */
#include "text/widgets/widget_factory.h"

#include "engine/scene/scene_object.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {

std::shared_ptr<UiWidget> WidgetFactory::CreateFromObject(const engine::SceneObjectHandle& object) {
    return CreateFromObject(object, TextPlaceholderExpander::Parse(object->GetName()));
}

std::shared_ptr<UiWidget> WidgetFactory::CreateFromObject(const engine::SceneObjectHandle& object,
                                                          const TextPlaceholderExpander& source) {
    switch (source.kind) {
        // These three kinds differ only in the source, which the label receives along with the
        // object.
        case TextSourceKind::Message:
        case TextSourceKind::Value:
        case TextSourceKind::Counter:
            return std::make_shared<UiLabel>(source, object);
        case TextSourceKind::PartyIcon:
            return std::make_shared<UiIconWidget>(source, object);
        case TextSourceKind::Sprite:
            return std::make_shared<UiSprite>(source, object);
        case TextSourceKind::Button:
            return std::make_shared<UiButtonSprite>(source, object);
        case TextSourceKind::ScrollSprite:
            return std::make_shared<UiScrollSprite>(object);
        // A name that asks for no widget ends in the null return, so callers have to check the
        // result.
        case TextSourceKind::Literal:
            break;
    }
    return nullptr;
}

}  // namespace ember
