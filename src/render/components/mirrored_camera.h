#pragma once

#include "engine/scene/behaviour.h"

namespace ember {

/// Beside a camera, makes it render upside down, so that row 0 of its target gets the top of the view.
class MirroredCamera final : public engine::Behaviour {
public:
    void OnPreCull() override;
    void OnPreRender() override;
    void OnPostRender() override;
};

}  // namespace ember
