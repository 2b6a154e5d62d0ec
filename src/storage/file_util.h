#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/object/handle.h"
#include "storage/byte_stream.h"

namespace ember {

/// What a picture decoded soon is readied with besides its pixels.
struct SoonDecode {
    /// Finds, with the decode, which squares of this side are opaque (engine::OpaqueBlocks); 0 for none.
    int opaqueBlockSide = 0;
    /// Makes the texture once the decode is done, and has the renderer send it to the device in the spare time of the
    /// frames before the one that first draws it. A preloaded picture is only sent.
    bool uploadAhead = false;
    /// Keeps a picture of few colours as indices and its colours (engine::IndexColours), for a texture that only
    /// paletted draws show.
    bool indexColours = false;
};

/// The way to the files that ship in the streaming folder, and to the textures made from them. A missing resource is
/// not an error here: reads give nothing, and texture loads a blank picture. Only ReadBytes may be called off the main
/// thread.
class FileUtil {
public:
    /// Opens the pack, and sets up the materials and the screen. Without the pack it throws engine::FatalError.
    static void Initialize();
    /// Opens the streaming folder's pack alone, in place of any other. A read that comes first does so by itself.
    static void OpenPack();
    /// Closes the pack, and forgets all that was preloaded.
    static void Shutdown();

    /// A plain file of that name, or else the pack's entry.
    static bool Exists(std::string_view name);
    static std::unique_ptr<ByteStream> OpenStream(std::string_view name);
    /// The pack's entry, read piece by piece instead of all at once.
    static std::unique_ptr<ByteStream> OpenEntryStream(std::string_view name);
    /// A preloaded resource or the pack's entry; never a plain file.
    static std::optional<Bytes> ReadBytes(std::string_view name);

    /// Keeps a resource's bytes in memory. False when there is no such resource.
    static bool Preload(std::string_view name);
    /// Serves these bytes under a name in place of the pack's, as a preloaded resource is served. Benchmarks lend the
    /// game maps of their own so.
    static void ProvideBytes(std::string name, Bytes bytes);
    /// Preloads what the preload list names. Its textures are then shared by file name, and released only by
    /// LetGoOfKeptTexture. Returns how much was preloaded, for a developer to read; nothing when there is no list.
    static std::optional<std::string> PreloadFromList();
    /// Lets go of a texture that the preload list keeps, known by any name with its file name, for a stretch of the
    /// game that never shows it: it ends with its last handle, and a load of it meanwhile is a load of any picture.
    static void LetGoOfKeptTexture(std::string_view name);
    /// Keeps again the textures let go of. One that is still held elsewhere is kept as it is; the others decode on a
    /// pool thread, are sent to the device ahead and are kept once made, so that the next screen to show one decodes
    /// nothing in its frame.
    static void KeepTexturesAgain();
    /// The pack sizes of the resources preloaded so far, in bytes; a name the pack lacks counted -1.
    static int PreloadedTotal();

    /// Hands the renderer the draw combinations that the game prepares ahead, from the list beside the preload list.
    static void QueueDrawCombinations();

    /// Starts reading and decoding a picture on a pool thread, for LoadTextureNow of the same name to take. A loader
    /// that knows the pictures that it is about to need starts them all at once, so that they decode side by side and
    /// away from its frame.
    static void DecodeSoon(std::string_view name, SoonDecode how = {});
    /// The pictures decoded soon that no load has taken yet, as decodes or as textures made from them.
    static std::size_t PendingDecodeCount();
    /// The textures that the preload list keeps now, with their palettes: a picture let go of for a battle counts
    /// again once its decode in the background has been kept.
    static int KeptTextureCount();

    /// A PNG or JPEG of the pack, by its name with the extension.
    static engine::TextureHandle LoadTexture(std::string_view name, bool deferred = false);
    /// Blank at first; the picture arrives in a later frame.
    static engine::TextureHandle LoadTextureDeferred(std::string_view name);
    /// Takes a picture decoded beforehand when one is given, instead of reading and decoding the name.
    static engine::TextureHandle LoadTextureNow(std::string_view name,
                                                std::optional<engine::TextureImage> image = std::nullopt);
    /// Destroys a texture at once, unless it is a preloaded one.
    static void ReleaseTexture(const engine::TextureHandle& texture);

    /// Decimal, or hexadecimal after '$'. The empty text is 0; a malformed one is a DataError.
    static int ParseInt(std::string_view text);
    /// The window's width in virtual pixels, less the offset.
    static int FromRightEdge(int offset);
    /// The smallest power of two not below a value from 1 to 2^30.
    static int NextPowerOfTwo(int value);
    /// Rows of zeros.
    static std::vector<std::vector<int>> NewIntGrid(int rows, int columns);
    /// Grids of zeros.
    static std::vector<std::vector<std::vector<int>>> NewIntCube(int count, int rows, int columns);

    /// Destroys an object after this frame's updates.
    static void Destroy(const engine::Handle<engine::Object>& object);
    /// Destroys an object at once.
    static void DestroyImmediate(const engine::Handle<engine::Object>& object);
    /// Destroys a scene object's children, the last first and each one's own children before it, then the object.
    static void DestroyRecursive(const engine::SceneObjectHandle& object);

    /// Times from now.
    static void RestartStopwatch();
    /// The time since the stopwatch was restarted, as hours, minutes, seconds and hundredths after the label; `stop`
    /// holds it there.
    static std::string ReportStopwatch(std::string_view label, bool stop);

    /// Writes the bytes at the start of a file, which is made when missing and keeps anything past them. False when
    /// the file cannot be written.
    static bool WriteAllBytes(const std::filesystem::path& path, ByteView bytes);
    /// Fills the buffer from the start of a resource, as far as either goes. A missing resource leaves it as it is.
    static void ReadInto(std::string_view name, std::span<std::uint8_t> buffer);

    /// Makes the next ReadPadButtons report this button, once.
    static void InjectButton(int bit);
    /// The controller's buttons and left stick as a mask, with the button injected since the last call.
    static int ReadPadButtons();
};

}  // namespace ember
