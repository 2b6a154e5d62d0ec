#pragma once

namespace ember {

class DisplayObject;

// The objects of the scene models, made on first use and kept until the script ends. A model that cannot be loaded
// is reported, and its object draws nothing.

/// The first set, at the figures' scale and its own render queue.
DisplayObject& GetCachedAnimation(int index);
/// The second set, and the third, which the effect commands show.
DisplayObject& GetCachedAnimationAlt(int index);
DisplayObject& GetCachedAnimationThird(int index);

}  // namespace ember
