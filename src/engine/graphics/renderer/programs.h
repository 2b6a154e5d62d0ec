#pragma once

#include <map>

#include "engine/graphics/renderer/render_pass.h"

namespace engine {

enum class TextureUnit { Main = 0, Palette = 1, Second = 2 };

/// The device's programs, each compiled when it is first used. They end with the GL context.
class Programs {
public:
    /// Makes the program current, with its effect values.
    void Use(const ProgramKey& key, const std::array<Vec4, 3>& effectValues);

private:
    struct Program {
        unsigned name;
        int effectValues;
    };

    static Program Build(const ProgramKey& key);

    std::map<ProgramKey, Program> _programs;
};

}  // namespace engine
