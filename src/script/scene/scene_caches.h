#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ember {

class DisplayObject;

// The objects of the scene models, made on first use and kept until the script ends. A model that cannot be loaded
// is reported, and its object draws nothing.

/// Where the scene model of that name is stored, for a command that loads one into an object of its own.
std::string SceneModelPath(std::string_view name);

/// The first set, at the figures' scale and its own render queue.
DisplayObject& GetCachedAnimation(int index);
/// The second set, and the third, which the effect commands show.
DisplayObject& GetCachedAnimationAlt(int index);
DisplayObject& GetCachedAnimationThird(int index);

/// Makes entry `index` of cache 0, 1 or 2 (the three sets above); another cache does nothing.
void EnsureCachedAnimation(int cache, int index);

/// Hides and releases every object of the list that still has its model, and empties every entry.
void ReleaseDisplayObjects(std::span<std::unique_ptr<DisplayObject>> objects);

/// What a poll does with a scene object that it waits for: once the object's animation has played, it is hidden,
/// released and its place emptied. A missing object, or one without a model, counts as played, so that the poll ends.
/// True once the place is empty.
bool ReleaseWhenPlayed(std::unique_ptr<DisplayObject>& entry);

}  // namespace ember
