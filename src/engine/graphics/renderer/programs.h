#pragma once

#include <map>
#include <utility>

#include "engine/graphics/renderer/render_pass.h"

namespace engine {

enum class TextureUnit { Main = 0, Palette = 1, Second = 2 };

/// The effects that share a program.
enum class EffectFamily { None, Shifts, Curves, Waves, Streaks };

/// The device's programs, each compiled when it is first used. They end with the GL context.
///
/// The driver keeps most of a megabyte for each program for as long as it lives, and effects draw seldom: those of a
/// family share one program for each kind of texture lookup, and the effect's number picks its branch. Draws through
/// a sheet, which may discard anyway, share one whether or not they leave out clear pixels, and whether or not they
/// look their colours up in a palette: uniforms say which.
class Programs {
public:
    /// Makes the program current, with its effect values.
    void Use(const ProgramKey& key, const std::array<Vec4, 3>& effectValues);

    /// Builds the program that draws of this key use, if it has not been built yet, and leaves the current one be.
    void BuildAhead(const ProgramKey& key);

    /// Has the driver let go of its shader compiler, if a program was built since it last did. The compiler keeps
    /// several megabytes of its own for as long as the context lives, and the programs that it built no longer need
    /// it; a program built afterwards has the driver set it up again.
    void ReleaseCompiler();

    /// Whether draws of this key go through the program that looks colours up in a palette even when they do not.
    /// That program samples the palette's unit all the same, which must then hold a palette that stays the same, or
    /// the driver would build its code anew for whatever texture the unit was left with.
    static bool FoldsPalette(const ProgramKey& key);

private:
    struct Program {
        unsigned name;
        int effectValues;
        int effect;    ///< The uniform that picks the effect, in a program that has them.
        int discards;  ///< The uniform that has clear pixels left out, in a program that picks that.
        int paletted;  ///< The uniform that has colours looked up in the palette, in a program that picks that.
    };

    /// A key without its effect, and the family of effects that the program holds.
    using SharedKey = std::pair<ProgramKey, EffectFamily>;

    /// The program of a key, built if need be.
    const Program& Find(const ProgramKey& key);
    static Program Build(const ProgramKey& key, EffectFamily family, bool picksDiscard, bool picksPalette);

    std::map<SharedKey, Program> _programs;
    bool _compilerHeld = false;  ///< Whether a program was built since the compiler was last let go.
};

}  // namespace engine
