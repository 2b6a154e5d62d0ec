#pragma once

#include <array>

#include "render/images/palette.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The party's figures shimmer: for some frames the actor's or the targets' figures show one of sixteen effect
/// palettes whose colours turn one place a frame, then the colours they must show again. A variant shows the
/// targets as a dark negative, and a grey flash shimmers every target but the first. Enemies' models are never
/// recoloured. Two or three actors of a joint action shimmer together, each in the palette of its effect kind. The
/// effect palettes keep their rotation from one command to the next.
class PaletteCycleCommands {
public:
    static constexpr int kEffectPaletteCount = 16;
    /// The palette of the grey flash.
    static constexpr int kGreyPalette = 11;

    explicit PaletteCycleCommands(SceneScriptPlayer& player);
    void Register(CommandTable& table);

    /// One turn of an effect palette: entries 4 to 15 move one place down, the old entry 4 going to 15, and entry
    /// 1 shows what entry 15 now shows.
    static void RotatePalette(Palette& colours);
    /// Each colour's red, green and blue become 127 less half of them.
    static Palette NegativeOf(Palette colours);

    const Palette& EffectPalette(int number) const;
    /// A script has ended: the next grey flash takes a fresh copy of the colours it hides.
    void ForgetGreyFlash() { _greyFlashCopied = false; }

private:
    void StartActorPaletteCycle(const CommandArgs& args);
    bool StepActorPaletteCycle(const CommandArgs& args);
    void StartTargetPaletteCycle(const CommandArgs& args) { StartTargetCycle(args, false); }
    void StartLinkedPaletteCycle(const CommandArgs& args) { StartTargetCycle(args, true); }
    void StartTargetCycle(const CommandArgs& args, bool linked);
    bool StepTargetPaletteCycle(const CommandArgs& args, bool linked);
    void RestoreTargets();
    void ShowNegative();
    bool StepGreyFlash(const CommandArgs& args);
    /// The first `count` actors shimmer together; the poll's length is field `count` of its argument.
    void StartActorsCycle(const CommandArgs& args, int count);
    bool StepActorsCycle(const CommandArgs& args, int count);
    /// A target place whose figure the cycle may recolour and restore.
    bool IsRecolourable(std::size_t place) const;

    SceneScriptPlayer& _player;
    std::array<Palette, kEffectPaletteCount> _effectPalettes;
    /// By target place: the colours that the grey flash hides, taken before its first flash.
    std::array<Palette, 20> _savedPalettes{};
    bool _greyFlashCopied = false;
    /// The joint actors' shimmer: its pass, and the members of the pair and of the trio that it recolours.
    static constexpr int kMostJointActors = 3;
    int _jointCycleFrame = 0;
    std::array<int, 2> _jointPair{3, 4};
    std::array<int, kMostJointActors> _jointTrio{0, 3, 4};
};

}  // namespace ember
