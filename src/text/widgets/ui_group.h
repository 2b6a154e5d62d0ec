#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/widgets/ui_widget.h"

namespace ember {

/// A page of widgets under one scene object, driven as one. Screens may keep the children that they look up: a
/// child that leaves the group is released, but stays safe to hold.
class UiGroup : public UiWidget {
public:
    using Children = std::vector<std::shared_ptr<UiWidget>>;

    explicit UiGroup(std::string objectName);
    /// The group takes over the object, and destroys it when it is released.
    UiGroup(const engine::SceneObjectHandle& object, Children children);
    ~UiGroup() override;

    /// Makes a widget of every active object of a prefab instance that has a size, chosen by the object's name.
    /// One whose name asks for no widget leaves an empty entry.
    static std::shared_ptr<UiGroup> FromGameObject(const engine::SceneObjectHandle& object);

    void Release() override;
    void Update() override;
    void Draw() override;
    void OnLayoutChanged() override;
    /// Shows or hides the children. The group's own flag stays as it is.
    void SetVisible(bool visible) override;

    /// Empty entries included.
    int GetCount() const { return static_cast<int>(_children.size()); }
    const Children& GetChildren() const { return _children; }

    /// The child keeps its place in the world.
    void AddChild(std::shared_ptr<UiWidget> child);
    /// Also releases the child.
    void RemoveChild(std::shared_ptr<UiWidget> child);
    void RemoveChildByName(std::string_view name);

    /// The first child of that name, or none.
    std::shared_ptr<UiWidget> FindChildByName(std::string_view name) const;

    /// The same, but throws `DataError` when that child is of another class.
    template <typename Widget>
    std::shared_ptr<Widget> FindChild(std::string_view name) const {
        const std::shared_ptr<UiWidget> child = FindChildByName(name);
        std::shared_ptr<Widget> typed = std::dynamic_pointer_cast<Widget>(child);
        if (child && !typed) {
            ThrowWrongClass(name);
        }
        return typed;
    }

    /// The children that are of that class, in the group's order, as a list of their own.
    template <typename Widget>
    std::vector<std::shared_ptr<Widget>> GetWidgetsOfType() const {
        std::vector<std::shared_ptr<Widget>> found;
        for (const std::shared_ptr<UiWidget>& child : _children) {
            if (std::shared_ptr<Widget> typed = std::dynamic_pointer_cast<Widget>(child)) {
                found.push_back(std::move(typed));
            }
        }
        return found;
    }

private:
    [[noreturn]] static void ThrowWrongClass(std::string_view name);

    template <typename Action>
    void ForEachChild(Action action);

    Children _children;
};

}  // namespace ember
