#pragma once

#include <array>
#include <string_view>

namespace ember::scene_keywords {

// The words that script arguments use, fixed before the commands were written. Each is compared as an exact text.

/// The acting unit.
inline constexpr std::string_view kSelf = "self";
/// The action's first target.
inline constexpr std::string_view kTarget = "target";
/// A flash on the actor faces as drawn instead of mirrored.
inline constexpr std::string_view kFacing = "facing";
/// A model that stands over a unit faces the other way.
inline constexpr std::string_view kMirrored = "mirrored";
/// A loop about a centre runs faster and turns its unit away and back on fixed counts.
inline constexpr std::string_view kQuick = "quick";
/// A command acts on every target together instead of one after another.
inline constexpr std::string_view kAll = "all";
/// The middle of the screen.
inline constexpr std::string_view kCentre = "centre";
/// The actor's own column, halfway down the screen.
inline constexpr std::string_view kMidline = "floor";
/// No anchor on the target's model.
inline constexpr std::string_view kNoSide = "plain";
/// Keep the destination inside the play area.
inline constexpr std::string_view kClampX = "clamp";

/// An effect animation's fixed place beside the side that is struck.
inline constexpr std::string_view kFlank = "flank";
/// An effect animation plays from its start rather than from a given frame.
inline constexpr std::string_view kNoFrame = "noframe";
/// An effect animation is drawn in front of the stage's other effects.
inline constexpr std::string_view kFront = "front";
/// An effect animation takes the size of the unit it stands on.
inline constexpr std::string_view kSlotScale = "sized";

/// The anchors of an enemy's model, as anchor kinds 0, 1 and 2. Compared in lower case.
inline constexpr std::array<std::string_view, 3> kSides{"feet", "middle", "top"};

/// Offsets by the size of a unit: the first eight measure the first target, the last eight the actor. In order:
/// a width right, half right, a height down, half down, a width left, half left, a height up, half up.
inline constexpr std::array<std::string_view, 16> kDirections{
    "right",     "halfright",     "down",     "halfdown",     "left",     "halfleft",     "up",     "halfup",
    "selfright", "selfhalfright", "selfdown", "selfhalfdown", "selfleft", "selfhalfleft", "selfup", "selfhalfup"};

/// The same eight offsets of one unit's size, where a command names the unit itself.
inline constexpr std::array<std::string_view, 8> kSlotOffsets{"right", "down", "halfright", "halfdown",
                                                              "left",  "up",   "halfleft",  "halfup"};
/// A number after one of these is an offset along that axis.
inline constexpr char kAxisPrefixX = 'x';
inline constexpr char kAxisPrefixY = 'y';

/// A knocked-back target stays displaced until its hold time is over.
inline constexpr std::string_view kKnockback = "knockback";
/// The reaction is handed to another command.
inline constexpr std::string_view kHandOver = "handover";
/// The four directions of a knock.
inline constexpr std::array<std::string_view, 4> kKnockDirections{"upright", "downright", "upleft", "downleft"};

/// A figure's display modes 1, 2 and 4: mirrored, upside down, and both; any other word shows it as drawn.
inline constexpr std::array<std::string_view, 3> kDisplayModes{"mirrored", "upsidedown", "turned"};
/// A display mode reaches a target that was missed or took the blow for another.
inline constexpr std::string_view kForce = "force";
/// A display mode leaves an enemy's opacity as it is.
inline constexpr std::string_view kKeepAlpha = "keepalpha";

/// The camera overlay sweeps up from nothing; any other word sweeps it down.
inline constexpr std::string_view kRise = "rise";

/// What an approach or a hop hands to the member's move poll in front of its frames: its place field.
inline constexpr std::string_view kApproachStepPrefix = "target_";

/// Where a hop to the first target lands, by the placement of the action's effect: its first or second offset, of
/// no key or of a key that flips the layout or picks one of its points.
inline constexpr std::array<std::string_view, 16> kLandingKeys{
    "near",    "far",     "flipnear",  "mirrornear", "flipfar",   "mirrorfar", "leftnear", "westnear",
    "leftfar", "westfar", "rightnear", "belownear",  "plainnear", "rightfar",  "belowfar", "plainfar"};

/// Where a unit stands beside the first target, by name; the first is the side word.
inline constexpr std::array<std::string_view, 5> kBesideSpots{kNoSide, "farhigh", "nearlow", "farlow", "overhead"};
/// An offset field that gives no offset.
inline constexpr std::string_view kNoOffset = "none";
/// A model's animation stops where it is; any other word lets it run on.
inline constexpr std::string_view kPause = "pause";
/// The party's targets, and the enemies among the targets.
inline constexpr std::string_view kParty = "party";
inline constexpr std::string_view kEnemies = "enemies";
/// Divides an argument into the effect for a member target and the effect for an enemy target.
inline constexpr std::string_view kAlternative = "_or_";
/// An arc bends to either side at random.
inline constexpr std::string_view kEitherSide = "either";

/// The upper and the lower of a pair of mirror-image crescents.
inline constexpr std::string_view kUpper = "upper";
inline constexpr std::string_view kLower = "lower";

/// What a shot hands on as it leaves and lands: the sound of its launch at the actor, the hit's sound and the flinch
/// of the unit it reaches (the unit's number between the two pieces).
inline constexpr std::string_view kShotLaunchSound = "14_self";
inline constexpr std::string_view kShotHitSoundPrefix = "11_";
inline constexpr std::string_view kShotHitSoundSuffix = "";
inline constexpr std::string_view kShotFlinchPrefix = "6_0_";

/// The shake that an aimed shot cues as it nears its target, when it hit and no target was shielded.
inline constexpr std::string_view kShotShakeGuard = "IfHitUntagged_HitShakeAll";
inline constexpr std::string_view kShotShakeArgument = "6_0";

/// What a bolt that leaps along the targets hands on for each one it reaches: a flinch of its model for eight frames
/// (the target's place follows).
inline constexpr std::string_view kBoltStruckMotion = "flinch_8_";

/// Sprites on every actor keep to their units' places instead of following their moves.
inline constexpr std::string_view kAtPlaces = "places";

/// A train of sprites from the actor to the target has four pieces instead of eight.
inline constexpr std::string_view kTrain = "train";

/// An eased change of an enemy's scale starts slow and ends fast; any other word starts fast and ends slow.
inline constexpr std::string_view kEaseIn = "easein";

/// The three sets of scene models, as a command that orders one of their objects names them.
inline constexpr std::array<std::string_view, 3> kModelSets{"setone", "settwo", "setthree"};
/// A scene model's order among the figures, or above the actor; a number is the order itself.
inline constexpr std::string_view kFirstModelOrder = "amongfigures";
inline constexpr std::string_view kSecondModelOrder = "overactor";

/// The two sounds that the pull and throw cues, each only when that target was hit, as a target is nearly in: the
/// blow and the whoosh of its flight; its closing chain fades the whoosh and the screen.
inline constexpr int kPullBlowSound = 11;
inline constexpr int kPullWhooshSound = 13;
inline constexpr int kPullWhooshFadeMilliseconds = 200;
inline constexpr std::string_view kPullScreenFade = "0";

}  // namespace ember::scene_keywords
