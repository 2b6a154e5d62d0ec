#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace ember {

class DisplayModel;

/// Display models that play their animation once and then vanish by themselves. The stage steps and draws them once
/// a frame.
class OneShotModelList {
public:
    OneShotModelList();
    ~OneShotModelList();
    OneShotModelList(const OneShotModelList&) = delete;
    OneShotModelList& operator=(const OneShotModelList&) = delete;

    /// A model that does not load adds nothing.
    void Spawn(std::string_view name, int queue, int animation, int frame, bool loop, float x, float y, float scaleX,
               float scaleY);
    /// Steps and draws each model, and drops those whose animation has played.
    void UpdateAll();
    void Clear();
    int Count() const { return static_cast<int>(_models.size()); }

private:
    std::vector<std::unique_ptr<DisplayModel>> _models;
};

}  // namespace ember
