/*
 * Finds game data by name and hands it out as bytes, streams or textures. Data comes from bytes
 * held in memory, from one pack file and from plain files in the streaming folder, and each
 * function decides which of these it asks and in what order. Pictures can be decoded ahead on pool
 * threads: a decode waits as a future, may become a texture early, and ends when a load takes it
 * or the texture is kept. All of this state sits in one Files object, whose mutex covers the pack
 * and the bytes, while the texture maps have no lock and rely on use from the main thread. The
 * rest is small helpers for numbers, object destruction, timing, file writing and controller
 * input.
 */
#include "storage/file_util.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "core/util/parse.h"
#include "engine/app/fatal_error.h"
#include "engine/app/screen.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/texture.h"
#include "engine/input/action_player.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "engine/platform/thread_pool.h"
#include "engine/scene/scene_object.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"
#include "storage/background_job.h"
#include "storage/delimited_text_table.h"
#include "storage/pack_file.h"
#include "storage/preload_list.h"

namespace ember {
namespace {

constexpr int kBlankTextureSize = 2;
/// Pictures of this kind have no alpha.
constexpr std::string_view kOpaqueExtension = ".jpg";

// The single shared state behind FileUtil. preloadedTotal, too, is read and written only while the
// mutex is held. The texture maps are keyed in two ways: keptTextures and keptFileNames by
// PreloadList::TextureKey, the others by the file name as given, so moving an entry between them
// means converting the name.
struct Files {
    std::mutex mutex;  ///< Guards the next three, which pool threads use too.
    std::filesystem::path contentFolder;
    std::shared_ptr<const PackFile> pack;
    std::map<std::string, Bytes, std::less<>> preloadedBytes;
    int preloadedTotal = 0;

    std::map<std::string, engine::TextureHandle, std::less<>> keptTextures;  ///< By texture key.
    std::map<std::string, std::string, std::less<>> keptFileNames;           ///< Their file names, by texture key.
    /// The kept textures let go of, by file name, each with what may still hold it elsewhere.
    std::map<std::string, std::weak_ptr<engine::Object>, std::less<>> letGoTextures;
    /// Kept textures decoding again, by file name: kept as soon as they are made.
    std::set<std::string, std::less<>> keptOnceMade;
    /// Pictures that pool threads decode until LoadTextureNow takes them, by file name. Main thread only.
    std::map<std::string, std::future<std::optional<engine::TextureImage>>, std::less<>> pendingDecodes;
    /// Textures made from such decodes, which the renderer sends to the device before a load takes them.
    std::map<std::string, engine::TextureHandle, std::less<>> decodedTextures;

    std::chrono::steady_clock::duration stopwatchHeld{};  ///< Timed before the stopwatch last started or stopped.
    std::optional<std::chrono::steady_clock::time_point> stopwatchStart;  ///< While it runs.
    int injectedButtons = 0;
};

// Built on the first call, which the language makes safe even when two threads arrive together.
Files& GetFiles() {
    static Files files;
    return files;
}

// Opens the pack on first use, and again when the content folder differs from that of the last
// opening. The lock is held while opening, so threads that ask together get one pack. Callers
// receive a shared pointer, so a pack they are reading outlives a reset by OpenPack or Shutdown.
// Must not be called with the mutex held, because std::mutex cannot be locked twice by one thread.
std::shared_ptr<const PackFile> GetPack() {
    Files& files = GetFiles();
    const std::scoped_lock lock(files.mutex);
    if (!files.pack || files.contentFolder != engine::folders::Content()) {
        try {
            files.pack = std::make_shared<PackFile>(engine::folders::Streaming() / PackFile::kGamePackName);
        } catch (const DataError& error) {
            throw engine::FatalError(std::string("the game's content is missing or damaged: ") + error.what());
        }
        // Set only after the pack has opened: if that throws, the old folder stays recorded and
        // the next call tries again.
        files.contentFolder = engine::folders::Content();
    }
    return files.pack;
}

/// Names come from scripts and maps, so one that leads out of the streaming folder names no file.
std::unique_ptr<FileStream> OpenPlainFile(std::string_view name) {
    return engine::IsContainedName(name) ? FileStream::Open(engine::folders::Streaming() / name) : nullptr;
}

// The result is built under the lock, so the caller holds no reference into a map that other
// threads may change.
std::optional<Bytes> FindPreloaded(std::string_view name) {
    Files& files = GetFiles();
    const std::scoped_lock lock(files.mutex);
    const auto found = files.preloadedBytes.find(name);
    return found == files.preloadedBytes.end() ? std::nullopt : std::optional(found->second);
}

// Looks up by texture key, so file names that share a key share one kept texture. Null when none
// is kept.
engine::TextureHandle FindKeptTexture(std::string_view name) {
    const auto& kept = GetFiles().keptTextures;
    const auto found = kept.find(PreloadList::TextureKey(name));
    return found == kept.end() ? nullptr : found->second;
}

engine::TextureHandle CreateBlankTexture(std::string_view name) {
    // The search is case-sensitive and matches anywhere in the name, so "a.jpg" gets the format
    // without alpha and "a.JPG" the one with it.
    const bool opaque = name.find(kOpaqueExtension) != std::string_view::npos;
    engine::TextureHandle texture = engine::Texture::Create(
        kBlankTextureSize, kBlankTextureSize, opaque ? engine::TextureFormat::Rgb24 : engine::TextureFormat::Rgba32);
    texture->SetName(std::string(PreloadList::TextureKey(name)));
    return texture;
}

/// Reads and decodes a picture on a pool thread, and then puts it into a texture that is already in use.
class TextureLoadJob final : public BackgroundJob {
public:
    TextureLoadJob(engine::TextureHandle texture, std::string_view name) : _texture(std::move(texture)), _name(name) {}

private:
    void DoWork() override {
        if (const std::optional<Bytes> bytes = FileUtil::ReadBytes(_name)) {
            _image = engine::DecodeTextureImage(*bytes);
            if (!_image) {
                engine::ReportError(_name + " is not a picture");
            }
        }
        // Posted even when there is no picture, because Apply also gives up the texture handle and
        // calls Finish.
        Post([this] { Apply(); });
    }

    void Apply() {
        // A pool thread may be the last to hold the job, and textures end on the main thread only.
        const engine::TextureHandle texture = std::exchange(_texture, nullptr);
        if (texture && _image) {
            texture->LoadImage(std::move(*_image));
        }
        Finish();
    }

    engine::TextureHandle _texture;
    std::string _name;
    std::optional<engine::TextureImage> _image;
};

}  // namespace

void FileUtil::Initialize() {
    OpenPack();
    MaterialLibrary::Initialize();
    ScreenManager::Initialize();
}

// Drops the current pack and opens it anew, so a missing or damaged one shows up here as a
// FatalError. The inner block releases the mutex before GetPack locks it again.
void FileUtil::OpenPack() {
    {
        const std::scoped_lock lock(GetFiles().mutex);
        GetFiles().pack.reset();
    }
    GetPack();
}

void FileUtil::Shutdown() {
    Files& files = GetFiles();
    files.keptTextures.clear();
    files.keptFileNames.clear();
    files.letGoTextures.clear();
    files.keptOnceMade.clear();
    // The pool threads read through the pack, so their decodes must end before it is reset;
    // otherwise GetPack would open it again. wait() is used rather than get(), as it does not
    // rethrow what a decode threw.
    for (auto& [name, decode] : files.pendingDecodes) {
        decode.wait();
    }
    files.pendingDecodes.clear();
    files.decodedTextures.clear();
    const std::scoped_lock lock(files.mutex);
    files.pack.reset();
    files.preloadedBytes.clear();
    files.preloadedTotal = 0;
    files.injectedButtons = 0;
}

// Asks the preloaded bytes, the pack and then the plain files. ReadBytes does not ask the plain
// files, so a name found only there exists but is read through OpenStream.
bool FileUtil::Exists(std::string_view name) {
    {
        const std::scoped_lock lock(GetFiles().mutex);
        if (GetFiles().preloadedBytes.contains(name)) {
            return true;
        }
    }
    return GetPack()->Contains(name) || OpenPlainFile(name) != nullptr;
}

// A plain file comes before the pack's entry of the same name. Bytes given to ProvideBytes or
// Preload are not looked at here.
std::unique_ptr<ByteStream> FileUtil::OpenStream(std::string_view name) {
    if (std::unique_ptr<FileStream> file = OpenPlainFile(name)) {
        return file;
    }
    return GetPack()->OpenMemoryStream(name);
}

std::unique_ptr<ByteStream> FileUtil::OpenEntryStream(std::string_view name) {
    return GetPack()->OpenEntryStream(name);
}

// Preloaded bytes come before the pack. Called from pool threads as well, which is why both steps
// take the lock themselves.
std::optional<Bytes> FileUtil::ReadBytes(std::string_view name) {
    if (std::optional<Bytes> bytes = FindPreloaded(name)) {
        return bytes;
    }
    return GetPack()->ReadByName(name);
}

// Replaces what was held under the name, and from then on ReadBytes returns it in place of the
// pack's entry. It does not count towards PreloadedTotal.
void FileUtil::ProvideBytes(std::string name, Bytes bytes) {
    const std::scoped_lock lock(GetFiles().mutex);
    GetFiles().preloadedBytes.insert_or_assign(std::move(name), std::move(bytes));
}

bool FileUtil::Preload(std::string_view name) {
    Files& files = GetFiles();
    {
        // Held for the check alone: GetSize and ReadBytes below go through functions that lock the
        // same mutex.
        const std::scoped_lock lock(files.mutex);
        if (files.preloadedBytes.contains(name)) {
            return true;
        }
    }
    const int size = GetPack()->GetSize(name);
    std::optional<Bytes> bytes = ReadBytes(name);
    const std::scoped_lock lock(files.mutex);
    files.preloadedTotal += size;
    if (!bytes) {
        return false;
    }
    // If another thread stored the name while this one was reading, emplace leaves that entry as
    // it is.
    files.preloadedBytes.emplace(name, std::move(*bytes));
    return true;
}

int FileUtil::PreloadedTotal() {
    const std::scoped_lock lock(GetFiles().mutex);
    return GetFiles().preloadedTotal;
}

void FileUtil::QueueDrawCombinations() {
    engine::Renderer* renderer = engine::Renderer::Current();
    const std::optional<Bytes> list = ReadBytes(PreloadList::kDrawCombinationsName);
    if (renderer == nullptr || !list) {
        return;
    }
    std::vector<engine::DrawCombination> combinations;
    std::string_view text = engine::AsText(*list);
    while (!text.empty()) {
        // The last line may lack a line break: find then gives npos, which min turns into the
        // length of the text. For "a\nb" the ends are 1 and 1, and the removals 2 and 1
        // characters. Empty lines are skipped.
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (end > 0) {
            combinations.push_back(engine::ParseDrawCombination(text.substr(0, end)));
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    renderer->QueuePreparations(combinations);
}

// Returns nothing when there is no list, otherwise a line for the log, with the total in whole
// KiB: 1,572,864 bytes read as 1536. It goes through the rows twice, first to start every decode
// and then to collect the textures and read the other files.
std::optional<std::string> FileUtil::PreloadFromList() {
    QueueDrawCombinations();
    GameMain::CheckLanguage();
    const std::unique_ptr<ByteStream> stream = OpenStream(PreloadList::kName);
    if (!stream) {
        return std::nullopt;
    }
    DelimitedTextTable list;
    list.Parse(*stream, ',');
    // The pictures decode side by side, while the bytes are read.
    for (const DelimitedTextTable::Row& row : list.rows) {
        if (row.front().starts_with(PreloadList::kTextureMark)) {
            DecodeSoon(std::string_view(row.front()).substr(1));
        }
    }
    for (const DelimitedTextTable::Row& row : list.rows) {
        std::string_view name = row.front();
        if (name.starts_with(PreloadList::kTextureMark)) {
            name.remove_prefix(1);
            const std::string key(PreloadList::TextureKey(name));
            // Waits for the decode begun in the first pass. The file name is stored beside the
            // texture because the key alone is not enough to load the picture again after
            // LetGoOfKeptTexture.
            GetFiles().keptTextures[key] = LoadTextureNow(name);
            GetFiles().keptFileNames[key] = name;
        } else if (!name.empty()) {
            Preload(name);
        }
    }
    return fmt::format("preloaded {} KiB", PreloadedTotal() / 1024);
}

engine::TextureHandle FileUtil::LoadTexture(std::string_view name, bool deferred) {
    return deferred ? LoadTextureDeferred(name) : LoadTextureNow(name);
}

// Returns at once with a blank texture that the job fills later, so its size and contents change
// while in use. The texture is not recorded, so a second call for the same name starts a second
// load, unless the name is kept.
engine::TextureHandle FileUtil::LoadTextureDeferred(std::string_view name) {
    if (engine::TextureHandle kept = FindKeptTexture(name)) {
        return kept;
    }
    engine::TextureHandle texture = CreateBlankTexture(name);
    std::make_shared<TextureLoadJob>(texture, name)->Start();
    return texture;
}

namespace {

/// Makes the texture of a finished decode, for LoadTextureNow to take, and hands it to the renderer to send ahead.
/// Anything but a picture is left to the load, which reads the file again and reports what it finds.
void MakeDecodedTexture(const std::string& name) {
    Files& files = GetFiles();
    const auto decoding = files.pendingDecodes.find(name);
    // A load may have taken the decode this call was posted for, and a later DecodeSoon may have
    // begun another under the same name. One that is not ready is left alone, so this never
    // blocks.
    if (decoding == files.pendingDecodes.end() ||
        decoding->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    std::future<std::optional<engine::TextureImage>> decode = std::move(decoding->second);
    files.pendingDecodes.erase(decoding);
    std::optional<engine::TextureImage> image;
    try {
        image = decode.get();
    } catch (...) {
        // The pending entry is already gone, so the name can be decoded again. A mark in
        // keptOnceMade stays, and the next LoadTextureNow acts on it.
        return;
    }
    if (!image) {
        return;
    }
    engine::TextureHandle texture = CreateBlankTexture(name);
    texture->LoadImage(std::move(*image));
    if (files.keptOnceMade.erase(name) > 0) {
        files.keptTextures[std::string(PreloadList::TextureKey(name))] = texture;
    } else {
        files.decodedTextures.emplace(name, texture);
    }
    engine::Renderer::UploadSoon(texture);
    engine::Renderer::UploadSoon(texture->GetPalette());
}

}  // namespace

// Starts at most one decode for a name: a kept, pending or already made texture ends the call
// early. With uploadAhead the result also becomes a texture by itself; without it, the pixels wait
// in the future until LoadTextureNow takes them.
void FileUtil::DecodeSoon(std::string_view name, SoonDecode how) {
    Files& files = GetFiles();
    if (const engine::TextureHandle kept = FindKeptTexture(name)) {
        // Decoded at the start already, but perhaps never drawn since.
        if (how.uploadAhead) {
            engine::Renderer::UploadSoon(kept);
        }
        return;
    }
    if (files.pendingDecodes.contains(name) || files.decodedTextures.contains(name)) {
        return;
    }
    // A promise cannot be copied, so it is held by a shared pointer to keep the lambda copyable.
    // The name is captured as a string because the caller's view may be gone when the thread runs.
    auto decoded = std::make_shared<std::promise<std::optional<engine::TextureImage>>>();
    files.pendingDecodes.emplace(name, decoded->get_future());
    engine::ThreadPool::Shared().Run([decoded, how, name = std::string(name)] {
        try {
            const std::optional<Bytes> bytes = ReadBytes(name);
            decoded->set_value(bytes ? engine::DecodeTextureImage(*bytes, how.opaqueBlockSide, how.indexColours)
                                     : std::nullopt);
        } catch (...) {
            // Without this the exception would be lost on the pool thread; now it reaches whoever
            // calls get().
            decoded->set_exception(std::current_exception());
        }
        if (how.uploadAhead) {
            // Posted after the promise is set, so the decode is ready by then, and not called
            // directly, because MakeDecodedTexture changes maps that belong to the main thread.
            engine::ThreadPool::Shared().Post([name] { MakeDecodedTexture(name); });
        }
    });
}

// Counts a palette as a texture of its own: two kept textures, one with a palette, make 3. Null
// entries count as 0.
int FileUtil::KeptTextureCount() {
    int count = 0;
    for (const auto& [key, texture] : GetFiles().keptTextures) {
        count += texture ? 1 + (texture->GetPalette() ? 1 : 0) : 0;
    }
    return count;
}

// Decodes that no load has taken yet, whether still running, waiting as pixels or already made
// into textures.
std::size_t FileUtil::PendingDecodeCount() {
    return GetFiles().pendingDecodes.size() + GetFiles().decodedTextures.size();
}

// Tries the kept texture, the one made ahead, the pending decode and at last the file itself. An
// image passed in wins over all but the kept texture, and what was decoded for the name is then
// discarded.
engine::TextureHandle FileUtil::LoadTextureNow(std::string_view name, std::optional<engine::TextureImage> image) {
    if (engine::TextureHandle kept = FindKeptTexture(name)) {
        return kept;
    }
    auto& made = GetFiles().decodedTextures;
    if (const auto decoded = made.find(name); decoded != made.end()) {
        engine::TextureHandle texture = std::move(decoded->second);
        made.erase(decoded);
        if (!image) {
            return texture;
        }
    }
    auto& pending = GetFiles().pendingDecodes;
    if (const auto decoding = pending.find(name); decoding != pending.end()) {
        std::future<std::optional<engine::TextureImage>> decode = std::move(decoding->second);
        pending.erase(decoding);
        // Blocks until the pool thread is done, and rethrows what the decode threw. The entry was
        // erased first, so a failure does not leave a spent future in the map.
        std::optional<engine::TextureImage> decoded = decode.get();
        // A file that is no picture is read again below, which reports it.
        image = image ? std::move(image) : std::move(decoded);
    }
    // When neither an image nor bytes turn up, the caller still gets this blank texture and not
    // null.
    engine::TextureHandle texture = CreateBlankTexture(name);
    if (image) {
        texture->LoadImage(std::move(*image));
    } else if (const std::optional<Bytes> file = ReadBytes(name)) {
        texture->LoadImage(ByteView(*file));
    }
    // A screen that came before the decode of a kept picture was done takes it, and it stays kept.
    if (const auto keeping = GetFiles().keptOnceMade.find(name); keeping != GetFiles().keptOnceMade.end()) {
        GetFiles().keptOnceMade.erase(keeping);
        GetFiles().keptTextures[std::string(PreloadList::TextureKey(name))] = texture;
    }
    return texture;
}

// Stops keeping a texture without destroying it, and notes it for KeepTexturesAgain. Names that
// PreloadFromList did not list are ignored, as is a second call before the texture is kept again.
// The entry in keptFileNames stays, which also keeps the fileName reference valid to the end.
void FileUtil::LetGoOfKeptTexture(std::string_view name) {
    Files& files = GetFiles();
    const std::string_view key = PreloadList::TextureKey(name);
    const auto listed = files.keptFileNames.find(key);
    if (listed == files.keptFileNames.end()) {
        return;
    }
    const std::string& fileName = listed->second;
    std::weak_ptr<engine::Object> held;
    if (const auto kept = files.keptTextures.find(key); kept != files.keptTextures.end()) {
        if (kept->second) {
            // A weak pointer, so that the note does not itself keep the texture alive.
            held = kept->second->weak_from_this();
        }
        files.keptTextures.erase(kept);
    } else if (files.keptOnceMade.erase(fileName) > 0) {
        // Its decode to keep is not done yet: it is dropped, and its pool thread lets go of the pixels.
        files.pendingDecodes.erase(fileName);
    } else {
        return;
    }
    // For a decode that was dropped, held is empty, so KeepTexturesAgain has to decode the picture
    // anew.
    files.letGoTextures.emplace(fileName, std::move(held));
}

// Restores each texture by the cheapest way open: the same object if something still holds it,
// then one already made from a decode, and otherwise a new decode. The map is emptied by the
// exchange, so a second call finds nothing to do.
void FileUtil::KeepTexturesAgain() {
    Files& files = GetFiles();
    for (auto& [name, held] : std::exchange(files.letGoTextures, {})) {
        const std::shared_ptr<engine::Object> still = held.lock();
        if (still && !still->IsDestroyed()) {
            files.keptTextures[std::string(PreloadList::TextureKey(name))] =
                engine::TextureHandle::Of(static_cast<engine::Texture&>(*still));
            continue;
        }
        if (const auto made = files.decodedTextures.find(name); made != files.decodedTextures.end()) {
            files.keptTextures[std::string(PreloadList::TextureKey(name))] = std::move(made->second);
            files.decodedTextures.erase(made);
            continue;
        }
        // Marked before the decode begins, so that MakeDecodedTexture or LoadTextureNow, whichever
        // gets there first, keeps the result.
        files.keptOnceMade.insert(name);
        DecodeSoon(name, {.uploadAhead = true});
    }
}

// Destroys the texture unless it is among the kept ones, which other users get from the same
// handle. The search compares handles, not names.
void FileUtil::ReleaseTexture(const engine::TextureHandle& texture) {
    const auto isThisOne = [&texture](const auto& kept) { return kept.second == texture; };
    if (std::ranges::none_of(GetFiles().keptTextures, isThisOne)) {
        engine::DestroyNow(texture);
    }
}

// A leading '$' marks hexadecimal: "$1F" is 31, while "31" is read as decimal. Empty text is 0.
int FileUtil::ParseInt(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    return text.starts_with('$') ? ParseHex(text.substr(1)) : ParseDecimal(text);
}

// Scales the window's width to units in which its height is kScreenHeight, then steps back by the
// offset. At 1920 by 1080 the right edge lies at 16/9 of kScreenHeight.
int FileUtil::FromRightEdge(int offset) {
    return engine::Screen::GetWidth() * kScreenHeight / engine::Screen::GetHeight() - offset;
}

// A power of two is returned as it is: 5 gives 8, and 8 gives 8. Zero and negative values give 1.
// The result fits an int for values up to 1,073,741,824.
int FileUtil::NextPowerOfTwo(int value) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(value, 1))));
}

// Filled with zeros. Negative sizes count as 0, since the cast would otherwise turn them into
// enormous ones.
std::vector<std::vector<int>> FileUtil::NewIntGrid(int rows, int columns) {
    return std::vector(static_cast<std::size_t>(std::max(rows, 0)),
                       std::vector<int>(static_cast<std::size_t>(std::max(columns, 0))));
}

std::vector<std::vector<std::vector<int>>> FileUtil::NewIntCube(int count, int rows, int columns) {
    return std::vector(static_cast<std::size_t>(std::max(count, 0)), NewIntGrid(rows, columns));
}

void FileUtil::Destroy(const engine::Handle<engine::Object>& object) {
    engine::Destroy(object);
}

void FileUtil::DestroyImmediate(const engine::Handle<engine::Object>& object) {
    engine::DestroyNow(object);
}

// Destroys descendants before their parent and later siblings before earlier ones: for a parent
// with children A and B, the order is B, A, parent. The children are held in a list of their own,
// so the walk does not depend on the parent's list while objects go.
void FileUtil::DestroyRecursive(const engine::SceneObjectHandle& object) {
    if (!object) {
        return;
    }
    const std::vector<engine::SceneObjectHandle> children = object->GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        DestroyRecursive(*child);
    }
    engine::Destroy(object);
}

void FileUtil::RestartStopwatch() {
    Files& files = GetFiles();
    files.stopwatchHeld = {};
    files.stopwatchStart = std::chrono::steady_clock::now();
}

// Gives the time so far as hours, minutes, seconds and hundredths. With stop, the time is frozen
// and later reports repeat it until RestartStopwatch; without it, the stopwatch runs on.
std::string FileUtil::ReportStopwatch(std::string_view label, bool stop) {
    Files& files = GetFiles();
    std::chrono::steady_clock::duration elapsed = files.stopwatchHeld;
    if (files.stopwatchStart) {
        elapsed += std::chrono::steady_clock::now() - *files.stopwatchStart;
    }
    if (stop) {
        files.stopwatchHeld = elapsed;
        files.stopwatchStart.reset();
    }
    // Truncated, not rounded. 3,725,450 ms are 372,545 hundredths: 1 hour, 62 % 60 = 2 minutes,
    // 3725 % 60 = 5 seconds and 45 hundredths, shown as 01:02:05.45.
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 10;
    return fmt::format("{} {:02}:{:02}:{:02}.{:02}", label, hundredths / 360000, hundredths / 6000 % 60,
                       hundredths / 100 % 60, hundredths % 100);
}

bool FileUtil::WriteAllBytes(const std::filesystem::path& path, ByteView bytes) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) {
        file = std::fopen(path.c_str(), "wb");
    }
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose writes out what is still buffered, so its result counts as well. It stands first in
    // the condition so that the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

// A name that opens no stream leaves the buffer untouched, without an error.
void FileUtil::ReadInto(std::string_view name, std::span<std::uint8_t> buffer) {
    if (const std::unique_ptr<ByteStream> stream = OpenStream(name)) {
        stream->Read(buffer);
    }
}

namespace {

/// The bit of each of the controller's buttons, in the order of engine::kPadActionNames.
constexpr std::array<int, engine::kActionCount> kPadButtonBits = {12, 14, 15, 13, 0, 1, 2, 3, 5, 4, 8, 9};
// The stick must go beyond this, in either direction, to count as pressed; exactly 0.7 does not.
constexpr float kStickThreshold = 0.7F;
// The stick's directions take bits 16 to 19, above the highest button bit, 15, so the two groups
// never overlap in the mask.
constexpr int kStickRight = 0x40000;
constexpr int kStickLeft = 0x10000;
constexpr int kStickUp = 0x20000;
constexpr int kStickDown = 0x80000;

}  // namespace

// Holds one button for the next ReadPadButtons, replacing one that was not read yet. The bit
// number wraps at 32, so 33 means bit 1.
void FileUtil::InjectButton(int bit) {
    GetFiles().injectedButtons = static_cast<int>(1U << static_cast<unsigned>(bit & 31));
}

int FileUtil::ReadPadButtons() {
    // Taking the injected button also clears it, so it shows up in a single read.
    int mask = std::exchange(GetFiles().injectedButtons, 0);
    const engine::ActionPlayer& player = engine::ActionPlayer::Get();
    for (std::size_t button = 0; button < engine::kPadActionNames.size(); ++button) {
        if (player.IsHeld(engine::kPadActionNames[button])) {
            // The position in kPadActionNames picks the bit: holding the first action sets bit 12,
            // which is 0x1000.
            mask |= 1 << (kPadButtonBits[button] & 31);
        }
    }
    const float horizontal = player.GetAxis(engine::kMoveHorizontalAxis);
    const float vertical = player.GetAxis(engine::kMoveVerticalAxis);
    // Each axis adds at most one direction, but the two axes combine: 0.8 across and -0.9 up and
    // down give right and down, 0xC0000.
    mask |= horizontal > kStickThreshold ? kStickRight : horizontal < -kStickThreshold ? kStickLeft : 0;
    mask |= vertical > kStickThreshold ? kStickUp : vertical < -kStickThreshold ? kStickDown : 0;
    return mask;
}

}  // namespace ember
