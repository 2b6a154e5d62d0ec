/* The sound driver's C interface.
 *
 * Objects are named by handles; a handle whose object has gone simply stops resolving. A call that
 * changes something is queued and carried out by the driver's update pass within about 10 ms, so
 * its result only says that the request was accepted. Queries and creations act at once.
 *
 * Call from one host thread. Times are in seconds. While the driver is not active every call is
 * refused, and its out-values are left at their defaults. */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Kind in the low byte, list index in bits 16 to 31, serial number above. 0 names nothing. */
typedef uint64_t ZohtHandle;

/* A ZohtStatusCode: 0, or a negative reason. */
typedef int32_t ZohtStatus;

enum ZohtStatusCode {
    ZOHT_OK = 0,
    ZOHT_REFUSED = -1,
    ZOHT_NOT_INITIALIZED = (int32_t)0x80000000,
    ZOHT_NO_ACTION_RECORD = (int32_t)0x80000001,
    ZOHT_BANK_NOT_FOUND = (int32_t)0x81000000,
    ZOHT_BANK_NOT_READY = (int32_t)0x81000001,
    ZOHT_NO_HANDLE = (int32_t)0x82000000,
    ZOHT_OUT_OF_RANGE = (int32_t)0xF0000000,
    ZOHT_NAME_NOT_FOUND = (int32_t)0xF0000001,
    /* A streaming bank without a path, or whose file cannot be opened. */
    ZOHT_NO_FILE = (int32_t)0xF0000002,
    ZOHT_QUEUE_FULL = (int32_t)0xFF000001
};

enum ZohtSoundState { ZOHT_SOUND_NONE = 0, ZOHT_SOUND_PREPARING = 1, ZOHT_SOUND_PLAYING = 2, ZOHT_SOUND_SUSPENDED = 3 };

enum {
    /* The mix: interleaved 16-bit samples, left first, rendered in blocks. */
    ZOHT_SAMPLE_RATE = 32000,
    ZOHT_CHANNELS = 2,
    ZOHT_BLOCK_FRAMES = 512,
    /* Bytes of a name, its terminator included. */
    ZOHT_NAME_SIZE = 256,
    ZOHT_SCRAMBLE_TABLE_SIZE = 256,
    /* Added to a sound's number, asks for it by that number rather than by its place in the bank. */
    ZOHT_BY_NUMBER = 0x40000000
};

typedef struct ZohtNamedEntry {
    int32_t id;
    char name[ZOHT_NAME_SIZE];
} ZohtNamedEntry;
typedef ZohtNamedEntry CATEGORYINFO;
typedef ZohtNamedEntry EFFECTPRESETINFO;

/* ---- The host --------------------------------------------------------------------------------- */

/* Fills `samples` with the next `frames` frames of the mix. */
typedef void (*ZohtRenderCallback)(int16_t* samples, int32_t frames);

/* Where the mix goes. The output pulls it by calling `render` from a thread of its own. */
typedef struct ZohtOutput {
    void* context;
    /* Opens the output, paused. False when there is no device. */
    bool (*open)(void* context, ZohtRenderCallback render);
    void (*setPaused)(void* context, bool paused);
    /* Must not return while `render` runs. */
    void (*close)(void* context);
} ZohtOutput;

typedef struct ZohtHostSettings {
    /* Without an output, or when it does not open, a timer pulls the mix so that sounds still end. */
    ZohtOutput output;
    /* No threads and no output: the host calls zohtStepUpdate and zohtStepRender. */
    bool steppedByHand;
    /* Seeds the driver's random choices when it is stepped by hand. */
    uint32_t randomSeed;
    /* The table that scrambled materials were packed with; null for the packer's default. */
    const uint8_t* scrambleTable;
} ZohtHostSettings;

/* Copies the settings for the next zohtInitialize. Null restores the defaults. */
void zohtSetHostSettings(const ZohtHostSettings* settings);
/* Both are refused unless the driver is stepped by hand. */
ZohtStatus zohtStepUpdate(float seconds);
ZohtStatus zohtStepRender(int16_t* samples, int32_t frames);

/* ---- The driver as a whole -------------------------------------------------------------------- */

/* The configuration is copied. A start that fails is undone. There is only one output port, so
 * `secondPort` changes nothing. */
ZohtStatus zohtInitialize(const void* configuration, int32_t maxBanks, bool secondPort, size_t configurationSize);
/* Stops and destroys whatever is left. */
void zohtRelease(void);
void zohtDebugHostInitialize(void);
void zohtDebugHostRelease(void);
bool zohtIsActive(void);
bool zohtIsSuspended(void);
/* Suspensions nest. */
ZohtStatus zohtSuspend(void);
ZohtStatus zohtResume(void);
ZohtStatus zohtCallEvent(const char* name);
/* A negative preset returns to the configured sends and bypasses every bus effect. */
ZohtStatus zohtSetEffectPreset(int32_t preset, float fadeSeconds);
/* `count` gives the array's capacity and receives the number filled; without an array it receives
 * the number that there are. */
ZohtStatus zohtGetCategoryInfo(CATEGORYINFO* infos, int32_t* count);
ZohtStatus zohtGetEffectPresetInfo(EFFECTPRESETINFO* infos, int32_t* count);

/* ---- Banks ------------------------------------------------------------------------------------ */

/* The bytes stay the caller's and must live until zohtBankIsValid is false. The driver keeps a few
 * notes in them, such as a random sound's last choice. */
ZohtStatus zohtCreateBank(ZohtHandle* bank, void* bytes, size_t size);
/* A bank that reads the file at `path` as it plays, through `bufferSize` bytes shared by `splitCount` streams (1 to
 * 16), one for each material that sounds at once. The path ends in ".sab" or ".sab.bytes" for a sound bank, ".mab" or
 * ".mab.bytes" for a music bank. `external` says that the path lies outside the game's own folders; it is read the
 * same way. A bank that plays one sound serves one sound at a time. */
ZohtStatus zohtCreateStreamBank(ZohtHandle* bank, const char* path, int32_t bufferSize, uint8_t splitCount,
                                bool external);
ZohtStatus zohtBankCreateSound(ZohtHandle bank, ZohtHandle* sound, int32_t number, int32_t port);
/* Cuts the bank's sounds. Unless `withoutWaiting`, returns only when the bank is gone. */
ZohtStatus zohtBankDestroy(ZohtHandle bank, bool withoutWaiting);
bool zohtBankIsValid(ZohtHandle bank);
ZohtStatus zohtBankStopSounds(ZohtHandle bank, float fadeSeconds);
int32_t zohtBankGetRefSoundCount(ZohtHandle bank);
int32_t zohtBankGetNumSounds(ZohtHandle bank);

/* ---- Sounds ----------------------------------------------------------------------------------- */

ZohtStatus zohtSoundPlay(ZohtHandle sound, float fadeSeconds, float startSeconds);
ZohtStatus zohtSoundStop(ZohtHandle sound, float fadeSeconds);
ZohtStatus zohtSoundSuspend(ZohtHandle sound, float fadeSeconds);
ZohtStatus zohtSoundResume(ZohtHandle sound, float fadeSeconds);
/* Volume 0..1, pitch 1/512..2, angle -1..1 in half-turns (0.5 is right); others are ignored. */
ZohtStatus zohtSoundSetVolume(ZohtHandle sound, float volume, float seconds);
ZohtStatus zohtSoundSetPitch(ZohtHandle sound, float pitch, float seconds);
ZohtStatus zohtSoundSetPanning(ZohtHandle sound, float angle, float seconds);
/* The two zero-one values feed the curves of a sound's sequences. */
ZohtStatus zohtSoundSetZeroOne(ZohtHandle sound, int32_t slot, float value, float seconds);
ZohtStatus zohtSoundSetSwitchValue(ZohtHandle sound, float value);
ZohtStatus zohtSoundSetPanSmoothing(ZohtHandle sound, bool smooth);
ZohtStatus zohtSoundSetVolumeSmoothing(ZohtHandle sound, bool smooth);
ZohtStatus zohtSoundSetEnableLowpass(ZohtHandle sound, bool enable);
ZohtStatus zohtSoundSetLowpassValue(ZohtHandle sound, float value, float seconds);
ZohtStatus zohtSoundSetDistance(ZohtHandle sound, float distance);
/* Only positional objects have a position; any other handle is refused. A move lets the driver hear the motion. */
ZohtStatus zohtSoundSetPosition(ZohtHandle sound, bool move, float x, float y, float z);
ZohtStatus zohtSoundAddPosition(ZohtHandle sound, bool move, float x, float y, float z);

/* A ZohtSoundState. */
int32_t zohtSoundGetState(ZohtHandle sound);
ZohtHandle zohtSoundGetParentBankHandle(ZohtHandle sound);
ZohtStatus zohtSoundGetElapsedTime(ZohtHandle sound, float* seconds);
ZohtStatus zohtSoundGetPlayLength(ZohtHandle sound, float* seconds);
ZohtStatus zohtSoundGetVolume(ZohtHandle sound, float* volume);
ZohtStatus zohtSoundGetPitch(ZohtHandle sound, float* pitch);
ZohtStatus zohtSoundGetPanning(ZohtHandle sound, float* angle, float* spread, float* height);
ZohtStatus zohtSoundGetZeroOne(ZohtHandle sound, int32_t slot, float* value);
ZohtStatus zohtSoundGetSwitchValue(ZohtHandle sound, float* value);
ZohtStatus zohtSoundGetPanSmoothing(ZohtHandle sound, bool* smooth);
ZohtStatus zohtSoundGetVolumeSmoothing(ZohtHandle sound, bool* smooth);
ZohtStatus zohtSoundGetEnableLowpass(ZohtHandle sound, bool* enabled);
ZohtStatus zohtSoundGetLowpassValue(ZohtHandle sound, float* value);
ZohtStatus zohtSoundGetDistance(ZohtHandle sound, float* distance);

/* ---- Categories, buses and effects ------------------------------------------------------------ */

ZohtStatus zohtGetCategoryHandle(ZohtHandle* category, int32_t index);
ZohtStatus zohtCategoryStop(ZohtHandle category, float fadeSeconds);
ZohtStatus zohtCategorySuspend(ZohtHandle category, float fadeSeconds);
ZohtStatus zohtCategoryResume(ZohtHandle category, float fadeSeconds);
ZohtStatus zohtCategorySetVolume(ZohtHandle category, float volume, float seconds);

ZohtStatus zohtGetBusHandle(ZohtHandle* bus, int32_t index);
ZohtStatus zohtGetBusEffectHandle(ZohtHandle bus, ZohtHandle* effect, int32_t slot);
ZohtStatus zohtEffectGetParameter(ZohtHandle effect, float* value, int32_t parameter);
ZohtStatus zohtEffectSetParameter(ZohtHandle effect, int32_t parameter, float value, float seconds);
ZohtStatus zohtEffectResetParameters(ZohtHandle effect, float seconds);
ZohtStatus zohtEffectGetAnalysisResult(ZohtHandle effect, float* left, float* right);
ZohtStatus zohtEffectSetBypass(ZohtHandle effect, bool bypass);

/* ---- Interactive music ------------------------------------------------------------------------ */

/* A music bank's sounds are pieces of interactive music: sections of layers, moved from section to section and from
 * mode to mode at musical places. zohtSoundPlay plays one from its first section in its first mode; the other sound
 * functions apply to it as they stand. */

/* A place on the musical grid. All three are -1 for a handle that names no music. */
typedef struct ZohtMusicTiming {
    int32_t bar;
    int32_t beat;
    int32_t unit;
} ZohtMusicTiming;

enum { ZOHT_MUSIC_LAYERS = 8 };

ZohtStatus zohtMusicPlayFrom(ZohtHandle music, int32_t section, int32_t mode, float fadeInSeconds, float startSeconds);
ZohtStatus zohtMusicPlayFromTiming(ZohtHandle music, int32_t bar, int32_t beat, int32_t unit, int32_t section,
                                   int32_t mode, float fadeInSeconds);
ZohtStatus zohtMusicSetLayerVolume(ZohtHandle music, int32_t layer, float volume, float seconds);
/* The move waits for the current section's sync point; the section's own record says how it fades. */
ZohtStatus zohtMusicSetNextSection(ZohtHandle music, int32_t section);
/* The operations by name answer ZOHT_NAME_NOT_FOUND for a name that the music lacks. */
ZohtStatus zohtMusicSetNextSectionByName(ZohtHandle music, const char* section);
ZohtStatus zohtMusicSetMode(ZohtHandle music, int32_t mode);
ZohtStatus zohtMusicSetModeByName(ZohtHandle music, const char* mode);
/* Holds a mix `amount` of the way from the mode in force to `mode`, reached over `seconds`. */
ZohtStatus zohtMusicBlendMode(ZohtHandle music, int32_t mode, float amount, float seconds);
ZohtStatus zohtMusicBlendModeByName(ZohtHandle music, const char* mode, float amount, float seconds);
/* Moves to that place of the section as soon as it can start, with no fade. */
ZohtStatus zohtMusicJumpTo(ZohtHandle music, int32_t section, int32_t bar, int32_t beat, int32_t unit);
ZohtStatus zohtMusicSetNextSectionAndTiming(ZohtHandle music, int32_t section, int32_t bar, int32_t beat, int32_t unit,
                                            int32_t playEffect, float offsetSeconds, float fadeSeconds);
ZohtStatus zohtMusicSetNextSectionAndTimingByName(ZohtHandle music, const char* section, int32_t bar, int32_t beat,
                                                  int32_t unit, int32_t playEffect, float offsetSeconds,
                                                  float fadeSeconds);
/* Cross-fades to the same bar, beat and unit of another section. */
ZohtStatus zohtMusicSyncTo(ZohtHandle music, int32_t section, float fadeSeconds);
ZohtStatus zohtMusicSyncToByName(ZohtHandle music, const char* section, float fadeSeconds);
/* Hands over to another music, not yet played, at the next sync point. */
ZohtStatus zohtMusicSetNextMusic(ZohtHandle music, ZohtHandle next, int32_t section, int32_t mode);

int32_t zohtMusicGetTransitionState(ZohtHandle music);
int32_t zohtMusicGetModeState(ZohtHandle music);
/* -1 for none. */
int32_t zohtMusicGetSectionIndex(ZohtHandle music);
int32_t zohtMusicGetNextSectionIndex(ZohtHandle music);
int32_t zohtMusicGetModeIndex(ZohtHandle music);
/* The unit that holds the play position, and the unit boundary nearest to it. */
ZohtMusicTiming zohtMusicGetJust(ZohtHandle music);
ZohtMusicTiming zohtMusicGetNear(ZohtHandle music);
int32_t zohtMusicGetUnitPerBeat(ZohtHandle music);
int32_t zohtMusicGetUnitPerBar(ZohtHandle music);
float zohtMusicGetTempo(ZohtHandle music);
/* Bars, with the fraction of the bar played. */
float zohtMusicGetMusicalTime(ZohtHandle music);
float zohtMusicGetPlaySec(ZohtHandle music);
float zohtMusicGetTransitionPlaySec(ZohtHandle music);
/* -1 for a handle that names no music. */
int32_t zohtGetNumSections(ZohtHandle music);
int32_t zohtGetNumModes(ZohtHandle music);
int32_t zohtGetNumLayers(ZohtHandle music);
/* `name` holds ZOHT_NAME_SIZE bytes. */
ZohtStatus zohtGetSectionName(ZohtHandle music, char* name, int32_t index);
ZohtStatus zohtGetModeName(ZohtHandle music, char* name, int32_t index);

/* ---- Positional sound ------------------------------------------------------------------------- */

/* Sounds placed about one listener, on a thread of the driver's own that wakes every 32 ms. Start it after
 * zohtInitialize and release it before zohtRelease. Positions and directions are the host's: the third axis points
 * the other way from the driver's. */
ZohtStatus zohtLayInitialize(void);
/* Lets every object end first. */
void zohtLayRelease(void);
bool zohtLayIsActive(void);
/* A move lets the driver hear the listener's motion; otherwise it jumps there. */
ZohtStatus zohtLayListenerSetTransformation(bool move, float px, float py, float pz, float fx, float fy, float fz,
                                            float ux, float uy, float uz);
/* A positional object for that sound of the bank, whose distances come from the sound's record. Play, stop, volume,
 * pitch and position go through the sound functions; it sounds once the listener is in its range. */
ZohtStatus zohtLayCreateDynamicSoundObject(ZohtHandle* object, ZohtHandle bank, int32_t number);

#ifdef __cplusplus
}
#endif
