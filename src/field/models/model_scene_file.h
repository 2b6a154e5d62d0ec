#pragma once

#include <array>
#include <cstdint>

#include "storage/chunk_reader.h"

/// The layout of a 3D model's scene file, shared by the game and the content builder: the nodes that place the
/// parts of the model's data, its motions, variants and palette tables. A chunked file without a header; the
/// motion lists, palette groups and part names are reached through absolute offsets.
namespace ember::model_scene_file {

inline constexpr const char* kSceneFileSuffix = ".msc";
/// A part whose source is -1 is a further model, loaded from this folder by the part's name.
inline constexpr const char* kModelFolderPrefix = "models/";
/// A model whose name holds this keeps its colours whatever tint it is given.
inline constexpr const char* kTintLockMarker = "_fixed";
/// A part's search name: its index in this format, the separator, and its name.
inline constexpr const char* kPartIndexFormat = "{:02}";
inline constexpr const char* kPartNameSeparator = "_";
inline constexpr const char* kPaletteTexturePrefix = "models/palettes/";
inline constexpr const char* kPaletteFrameSeparator = "_";

/// A part material's render queue is the owner's base plus the number after the last separator in its name.
inline constexpr char kMaterialQueueSeparator = '@';
/// Part material names that hold these draw on the second model shader, additively, subtractively, or over
/// everything.
inline constexpr const char* kMaterialMarkerAlt = "_alt";
inline constexpr const char* kMaterialMarkerAdd = "_add";
inline constexpr const char* kMaterialMarkerSub = "_sub";
inline constexpr const char* kMaterialMarkerTop = "_top";
/// A morph of a model whose data file's name holds this sounds on two frames of its motion.
inline constexpr const char* kMorphSoundMarker = "_chime";
inline constexpr int kMorphSoundNumber = 68;
inline constexpr int kMorphSoundFrames[] = {130, 8};

/// The chunk kinds are the positions of their tags in this table. Kinds without a name are skipped.
enum Kind {
    kNodeTable = 1,
    kPartTable = 2,
    kSceneSettings = 3,
    kPartAnimationTable = 6,
    kMorphMotionSet = 7,
    kNodeMotionList = 8,
    kCameraMotionList = 9,
    kPaletteGroupTable = 10,
    kPaletteUserTable = 11,
    kVariantTable = 17,
    kRecordGroupTable = 20,
    kColorMotionList = 21,
    kKindCount = 22,
};

inline constexpr std::array<std::uint32_t, kKindCount> kTags = {
    ChunkTag("sk00"), ChunkTag("node"), ChunkTag("part"), ChunkTag("setg"), ChunkTag("sk04"), ChunkTag("sk05"),
    ChunkTag("pani"), ChunkTag("mrph"), ChunkTag("nmot"), ChunkTag("cmot"), ChunkTag("palg"), ChunkTag("palu"),
    ChunkTag("sk12"), ChunkTag("sk13"), ChunkTag("sk14"), ChunkTag("sk15"), ChunkTag("sk16"), ChunkTag("vars"),
    ChunkTag("sk18"), ChunkTag("sk19"), ChunkTag("recg"), ChunkTag("colm"),
};

inline constexpr int kNodeRecordSize = 80;
inline constexpr int kPartRecordSize = 48;
inline constexpr int kPartAnimationRowSize = 20;
inline constexpr int kSceneSettingsSize = 32;
inline constexpr int kMotionHeaderSize = 32;

/// Node flags of the file, and those that the running model sets.
inline constexpr int kNodeNotDrawn = 0x20000;
inline constexpr int kNodeMotionFrozen = 0x400000;
inline constexpr int kNodeMotionOff = 0x1000000;
inline constexpr int kNodeHidden = 0x2000000;
inline constexpr int kNodeMorphed = 0x20000000;

/// With this node flag a looping morph closes on its first key, else on the one before its last.
inline constexpr int kNodeLoopsToFirstKey = 2;

/// Motion flags.
inline constexpr int kMotionClosesLoop = 1;  ///< Morph motions: the last key closes a loop.
inline constexpr int kMotionPaused = 2;
inline constexpr int kMotionFromOverride = 4;
inline constexpr int kMotionMorphTransform = 8;

}  // namespace ember::model_scene_file
