#pragma once

#include <memory>

#include "engine/object/handle.h"

namespace ember {

class TextPlaceholderExpander;
class UiWidget;

/// Wraps the objects of menu prefabs in widgets.
class WidgetFactory {
public:
    /// The widget that the object's name asks for, or none.
    static std::shared_ptr<UiWidget> CreateFromObject(const engine::SceneObjectHandle& object);
    static std::shared_ptr<UiWidget> CreateFromObject(const engine::SceneObjectHandle& object,
                                                      const TextPlaceholderExpander& source);
};

}  // namespace ember
