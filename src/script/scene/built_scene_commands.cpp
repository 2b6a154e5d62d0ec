// The scene commands that the game can run.

#include "script/scene/built_scene_commands.h"

#include <algorithm>
#include <array>

namespace ember {
namespace {

using enum SceneCommand;

constexpr std::array kBuilt{
    // The end of a script, waits and the dispatcher's own switches.
    EndScript,
    Nop,
    Nop2,
    DebugNoteA,
    DebugNoteB,
    DebugNoteC,
    DebugHoldA,
    DebugHoldB,
    DebugHoldC,
    ToggleImageBackdrop,
    ToggleSlotImageBackdrops,
    ReleaseHold,
    CountWaitStep,
    WaitFrames,
    WaitFramesPoll,
    // The stage's sprite effects, which end the script.
    SpawnActorSequences,
    SpawnActorSequencesStep,
    RunSpriteEffect,
    RunSpriteEffectStep,
    RunModelEffect,
    RunModelEffectStep,
    RunParticleEffect,
    RunParticleEffectStep,
    // The actor's moves.
    MoveActor,
    MoveActorNearOffset,
    MoveActorQuickC,
    HopActorInPlace,
    MoveActorQuickA,
    MoveActorQuickB,
    MoveActorBackEaseOut,
    MoveActorBackEaseIn,
    MoveActorQuickD,
    MoveActorUnlessSkipping,
    StepActorForward,
    MoveActorSizeAdjusted,
    MoveActorQuickE,
    MoveActorPastSmall,
    MoveActorEaseOut,
    MoveActorEaseIn,
    MoveActorStep,
    MoveActorEaseOutStep,
    MoveActorEaseInStep,
    // Poses.
    PoseSequence,
    PoseSequenceStep,
    SetActorPose,
    SetActorPoseBySide,
    SetNearTargetsPose,
    AlternatePose,
    AlternatePoseStep,
    SetStandingTargetsPose,
    // Hit reactions.
    HitShake,
    HitShakeNear,
    HitShakeFar,
    HitShakeAll,
    HitShakeAllForced,
    HitSway,
    HitHandOver,
    HitPerTarget,
    HitShakePoll,
    HitShakeNearPoll,
    HitShakeFarPoll,
    HitShakeAllPoll,
    HitShakeAllForcedPoll,
    HitSwayPoll,
    HitHandOverPoll,
    HitPerTargetPoll,
    HitShakeCounter,
    HitKnockDirection,
    // Sounds.
    SePlayB,
    SePlayC,
    SeFadeStop,
    SePlayAtUnit,
    SePlayAtTarget,
    SeStop,
    // Screen fades.
    FadeIn,
    FadeOut,
    FadeTo,
    ExtraFadeTo,
    FadeClear,
    ExtraFadeClear,
    Fade2In,
    Fade2Out,
    HitFlash,
    // Guarded commands and jumps.
    IfHitUntagged,
    IfHitNoTags,
    IfHit,
    IfUntagged,
    IfSomeUnmarkedB,
    IfNotSpecialFoe,
    IfTargetUntagged,
    IfCleanHitExtra,
    IfUnitHit,
    IfCleanHitUntagged,
    IfCleanHit,
    IfHitNoDodge,
    JumpIfAllMissed,
    JumpIfNoSecondTags,
    JumpIfAllMarkedB,
    JumpIfFoeOnFoe,
    JumpForSubject,
    // Effects.
    EffectShow,
    EffectShowTagged,
    EffectShowBehind,
    EffectShowFront,
    EffectShowAnchored,
    EffectWait,
    EffectWaitTagged,
    EffectHide,
    // Guard marks, the sounds of a miss, and holding or hiding cached effects.
    GuardMarks,
    GuardMarksFollow,
    GuardMark,
    GuardMarkStep,
    ReleaseDisplay,
    ReleaseDisplayIfAllMissed,
    HoldDisplayFrame,
    HoldDisplayFrameIfAllMissed,
    HoldDisplayFrameStep,
    SeStopFirst,
    MissSound,
    MissSoundStep,
    MissSoundForUnit,
    // One struck member's reaction, and the sound and flash of a plain hit.
    HitReaction,
    HitReactionOrLeap,
    HitShakeStep,
    TaggedSway,
    HitSound,
    HitSoundAtTarget,
    PlainHitFlash,
    TaggedTargetsLeap,
    TaggedTargetLeap,
    // Render queues.
    RaiseSprites,
    ResetSprites,
    SetTargetOrder,
    ResetTargetOrder,
    RaiseActor,
    ResetActorOrder,
    // The actor's own swing.
    ActorSwing,
    ActorSwingFront,
    ActorSwingAlt,
    ActorSwingStep,
    // The large flash.
    LargeFlash,
    LargeFlashWait,
    // The step out of the line, and the plain sound of an action.
    StepOutSequence,
    StepOutSequenceStep,
    PlayActionSe,
    // The sounds that effects put aside.
    PlaySoundPair,
};

}  // namespace

bool IsSceneCommandBuilt(SceneCommand command) {
    return std::ranges::find(kBuilt, command) != kBuilt.end();
}

}  // namespace ember
