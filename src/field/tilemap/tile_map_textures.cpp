/*
 * Loads, finds and releases the pictures a map is drawn from. Pages are held by ScreenManager
 * under a file name that several maps may share, so loading, early decoding and unloading all put
 * the name through SharedPageName first. Sheets belong to the map itself and are checked against
 * the sizes in its header. ReleaseTextures and ReloadTextures form a pair that also walks through
 * models, child maps and the chained map; reloading goes by the lengths of the texture lists,
 * which is why unloading must empty them.
 */
#include <algorithm>
#include <optional>

#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_map.h"
#include "render/images/palette_image.h"
#include "render/screen_manager.h"
#include "storage/file_util.h"

namespace ember {
namespace {

/// Maps that differ only in which part of one picture they show draw from a single page.
std::string SharedPageName(std::string_view name) {
    for (const std::string_view family : {"overview_lands", "overview_seas"}) {
        // Both the family and a '-' must occur in the name. A name with the family but no '-' is
        // kept, unless the line after the loop replaces it.
        if (name.find(family) != std::string_view::npos && name.find('-') != std::string_view::npos) {
            return map_files::PageFile(fmt::format("{}{}", map_files::kMapFolder, family), 0);
        }
    }
    return name == "maps/overview_night_0.png" ? "maps/overview_day_0.png" : std::string(name);
}

void KeepPixelsSharp(const engine::TextureHandle& texture) {
    // Point sampling and clamping keep a tile's edge from taking in colour from its neighbour or
    // from the far side of the picture.
    texture->filterMode = engine::FilterMode::Point;
    texture->wrapMode = engine::WrapMode::Clamp;
}

}  // namespace

engine::TextureHandle TileMap::GetPageTexture(std::string_view name, bool deferred) {
    return ScreenManager::GetTexture(SharedPageName(name), deferred);
}

void TileMap::DecodePagesSoon() const {
    for (int index = 0; index < pageCount; ++index) {
        const std::string file = SharedPageName(map_files::PageFile(mapName, index));
        // A missing file is passed over without complaint, since this only gets work done early;
        // LoadPage is the one that reports it.
        if (!ScreenManager::FindTexture(file) && FileUtil::Exists(file)) {
            FileUtil::DecodeSoon(file, {.opaqueBlockSide = map_files::kCellSize, .indexColours = true});
        }
    }
}

void TileMap::DecodePagesSoon(int id) {
    DecodePagesSoon(std::string(map_files::kMapFolder) + GetMapEntry(id).fileName);
}

void TileMap::DecodePagesSoon(std::string_view name) {
    // The page count stands in the map's file, which is not read yet; the pages are numbered without a gap.
    for (int index = 0;; ++index) {
        const std::string own = map_files::PageFile(name, index);
        const std::string file = SharedPageName(own);
        if (!FileUtil::Exists(file)) {
            return;
        }
        if (!ScreenManager::FindTexture(file)) {
            // The screen that asks opens a few frames later, which can send the pages to the device meanwhile.
            FileUtil::DecodeSoon(file,
                                 {.opaqueBlockSide = map_files::kCellSize, .uploadAhead = true, .indexColours = true});
        }
        // A map that draws from another's page has no pages of its own to follow.
        if (file != own) {
            return;
        }
    }
}

void TileMap::LoadPage(int index) {
    const std::string file = map_files::PageFile(mapName, index);
    if (!FileUtil::Exists(SharedPageName(file))) {
        // The test uses the shared name, but the message gives the map's own page name, which
        // tells which map asked.
        throw engine::DataError(file + " is missing");
    }
    // Appending is also what counts the page as loaded: ReloadTextures takes the list's length as
    // the next index.
    KeepPixelsSharp(_pageTextures.emplace_back(GetPageTexture(file, _plainFiles)));
}

void TileMap::LoadSheet(int index) {
    const std::string file = map_files::SheetFile(mapName, index);
    const auto bytes = FileUtil::ReadBytes(file);
    if (!bytes) {
        throw engine::DataError(file + " is missing");
    }
    // The optional lets the picture be built inside the try block and still be used after it.
    std::optional<PaletteImage> read;
    try {
        read.emplace(*bytes, file, PaletteImage::kSkipPaletteTexture);
    } catch (const engine::DataError& error) {
        throw engine::DataError(fmt::format("{}: {}", file, error.what()));
    }
    const PaletteImage& sheet = *read;
    if (!sheet.GetIndexTexture()) {
        throw engine::DataError(file + " is not an indexed picture");
    }
    // Tiles past a smaller sheet would be drawn from outside its picture.
    if (sheet.GetWidth() < sheetWidth || sheet.GetHeight() < sheetHeight) {
        throw engine::DataError(fmt::format("{} is {} x {}, where the map's sheets are {} x {}", file, sheet.GetWidth(),
                                            sheet.GetHeight(), sheetWidth, sheetHeight));
    }
    // Reached only when every check has passed, so a sheet that fails does not count as loaded.
    _sheetTextures.push_back(sheet.GetIndexTexture());
}

void TileMap::UnloadPagesAndSheets() {
    // Counts the pages actually held, not pageCount, so a map that is only partly loaded gives
    // back just what it took. The names are built anew from mapName, which must still be the one
    // the pages were loaded under.
    for (int page = 0; page < std::ssize(_pageTextures); ++page) {
        ScreenManager::UnloadTexture(SharedPageName(map_files::PageFile(mapName, page)));
    }
    _pageTextures.clear();
    // The list is emptied before the first handle is released, so the map no longer holds sheets
    // that are being given up.
    std::ranges::for_each(std::exchange(_sheetTextures, {}), FileUtil::ReleaseTexture);
}

void TileMap::ReleaseTextures() {
    // Object textures are not part of this: _objectTextures keeps its entries, and indices from
    // AddObjectTexture stay valid.
    UnloadPagesAndSheets();
    for (const auto& model : models) {
        model->ReleaseTextures();
    }
    for (const auto& child : childMaps) {
        child->ReleaseTextures();
    }
    if (chainedMap) {
        chainedMap->ReleaseTextures();
    }
}

void TileMap::ReloadTextures() {
    if (!IsLoaded()) {
        return;
    }
    // Starts from what is already there, so a second call loads nothing more, and one after a
    // failure goes on with the sheet that failed.
    while (std::ssize(_sheetTextures) < sheetCount) {
        LoadSheet(static_cast<int>(_sheetTextures.size()));
    }
    if (!_plainFiles) {
        // All pages are asked for before the first is loaded, so later ones can be decoded while
        // earlier ones are fetched.
        DecodePagesSoon();
    }
    while (std::ssize(_pageTextures) < pageCount) {
        LoadPage(static_cast<int>(_pageTextures.size()));
    }
    for (TileMapLayer& layer : layers) {
        if (!layer.materials.empty()) {
            layer.SetTextures(_pageTextures, _sheetTextures.front());
        }
    }
    for (const auto& model : models) {
        model->ReloadTextures();
    }
    for (const auto& child : childMaps) {
        child->ReloadTextures();
    }
    if (chainedMap) {
        chainedMap->ReloadTextures();
    }
}

int TileMap::AddObjectTexture(std::string_view name) {
    const engine::TextureHandle texture =
        FileUtil::LoadTexture(fmt::format("{}{}{}", map_files::kObjectFolder, name, map_files::kPictureExtension));
    KeepPixelsSharp(texture);
    // The name is what FindObjectTextureIndex searches by. Adding a name twice makes two entries,
    // and the search returns the first.
    texture->SetName(std::string(name));
    _objectTextures.push_back(texture);
    return static_cast<int>(_objectTextures.size()) - 1;
}

// Empty handles are skipped. The answer is -1 when nothing matches, which FindObjectTexture turns
// into an empty handle.
int TileMap::FindObjectTextureIndex(std::string_view name) const {
    const auto found = std::ranges::find_if(
        _objectTextures, [&](const engine::TextureHandle& texture) { return texture && texture->GetName() == name; });
    return found != _objectTextures.end() ? static_cast<int>(found - _objectTextures.begin()) : -1;
}

engine::TextureHandle TileMap::FindObjectTexture(std::string_view name) const {
    const int index = FindObjectTextureIndex(name);
    return index >= 0 ? _objectTextures[index] : engine::TextureHandle();
}

engine::Bytes TileMap::CopySubImage(engine::ByteView image, int imageWidth, int imageHeight, int x, int y, int width,
                                    int height) {
    // Takes one byte per pixel. The product is formed in 64 bits so that large sides cannot
    // overflow it.
    if (x < 0 || y < 0 || width < 0 || height < 0 || std::ssize(image) < std::int64_t{imageWidth} * imageHeight) {
        throw std::out_of_range("a rectangle starts outside its picture");
    }
    engine::Bytes copy(static_cast<std::size_t>(width) * height);
    // A rectangle may reach past the right or lower edge; only the part inside is copied. With a
    // picture 10 wide, x = 8 and width = 4, two columns are copied and the other two stay as the
    // new copy began. At x = 12 the count is -2 and the loop never runs.
    const int columnCount = std::min(width, imageWidth - x);
    for (int row = 0; row < std::min(height, imageHeight - y) && columnCount > 0; ++row) {
        std::copy_n(&image[(y + row) * imageWidth + x], columnCount, &copy[row * width]);
    }
    return copy;
}

}  // namespace ember
