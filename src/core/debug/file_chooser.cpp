/*
 * Draws a window for browsing folders and hands the chosen path to a callback, or an empty
 * optional on cancel. A click on a folder or a path part only stores a pending folder; the end of
 * the pass makes it current, reads it from disk and rebuilds the lists, so the lists being drawn
 * do not change under the click. The name mode adds a field for typing a file name, and the
 * directory mode turns the choice from files to folders. Names and their decorated entries are
 * kept in parallel lists, so an index from a grid is valid in both.
 */
#include "core/debug/file_chooser.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/app/screen.h"
#include "engine/gui/gui.h"

namespace ember {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Gui;
using engine::GuiStyle;

constexpr char kSeparator = '/';
constexpr float kTitleSpace = 20.0f;
// The listing's part of the window height: a window 480 high gives it 264.
constexpr float kListingShare = 0.55f;
constexpr Color kBlue{0.35f, 0.55f, 1.0f, 1.0f};
constexpr Color kInk{0.08f, 0.06f, 0.04f, 1.0f};
constexpr Color kRed{0.85f, 0.1f, 0.1f, 1.0f};
constexpr Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr Color kPaper{0.96f, 0.93f, 0.84f, 1.0f};

// Without a pattern nothing matches, so callers that want every name must not split at all.
// fnmatch returns 0 for a match: "*.txt" accepts "a.txt".
bool Matches(const std::optional<std::string>& pattern, const std::string& name) {
    return pattern && fnmatch(pattern->c_str(), name.c_str(), 0) == 0;
}

/// The folder's sub-folders and files by name, in name order. A folder that cannot be read lists as empty.
struct Listing {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// An error at any point, even halfway through, discards the names gathered so far, so a partial
// listing is never returned.
Listing ReadFolder(const std::string& folder) {
    Listing listing;
    std::error_code error;
    fs::directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        // An entry whose kind cannot be read counts as a file, and its error does not end the
        // loop. Links are followed, so a link to a folder lists as a folder.
        std::error_code ignored;
        const std::string name = entries->path().filename().string();
        (entries->is_directory(ignored) ? listing.folders : listing.files).push_back(name);
    }
    if (error) {
        return {};
    }
    // The directory iterator promises no order. The sort compares bytes, so "Zoo" comes before
    // "apple".
    std::ranges::sort(listing.folders);
    std::ranges::sort(listing.files);
    return listing;
}

/// The names that match go to the first list and the others to the second, in their order.
void SplitByPattern(const std::vector<std::string>& names, const std::optional<std::string>& pattern,
                    std::vector<std::string>& matching, std::vector<std::string>& others) {
    // The targets are members that still hold the previous listing. `names` must not be one of
    // them, or it would be emptied here.
    matching.clear();
    others.clear();
    for (const std::string& name : names) {
        (Matches(pattern, name) ? matching : others).push_back(name);
    }
}

/// The folder without its last `count` parts; the root at the least.
std::string DropParts(const std::string& folder, int count) {
    // "/a/b/c" without 2 parts is "/a". The loop stops once only the root is left, so too large a
    // count does no harm, and a relative path that runs out falls back to kRoot.
    fs::path path(folder);
    for (int i = 0; i < count && path.has_relative_path(); ++i) {
        path = path.parent_path();
    }
    return path.empty() ? std::string(FileChooser::kRoot) : path.string();
}

GuiStyle MakeStyle(Color text, Color background = {}) {
    // One 64th of the screen width, cut to a whole number: 1920 gives 30, and 1000 gives 15.
    const auto size = static_cast<float>(static_cast<int>(static_cast<float>(engine::Screen::GetWidth()) / 64.0f));
    return GuiStyle{.text = text, .hoverText = text, .fontSize = size, .alignLeft = true, .background = background};
}

}  // namespace

FileChooser::FileChooser(std::string title, FileChooserCallback callback, const std::string& startPath, int nameMode,
                         engine::Rect rect)
    : _title(std::move(title)), _rect(rect), _callback(std::move(callback)), _nameMode(nameMode) {
    if (startPath.empty()) {
        std::error_code ignored;
        _pendingDirectory = fs::current_path(ignored).string();
        _chosenName = kDefaultName;
    } else {
        // "/data/a.txt" splits into folder "/data" and name "a.txt". A bare "a.txt" has no folder
        // and starts at kRoot, and "/data/" leaves the name empty.
        const fs::path path(startPath);
        _chosenName = path.filename().string();
        _pendingDirectory = path.has_parent_path() ? path.parent_path().string() : std::string(kRoot);
    }
    _lastPicked = -1;
    // Reads the start folder now, because the path row takes the last path part without checking
    // that there is one.
    ApplyPending();
}

// Takes effect at once, while clicks wait for the end of the pass. Naming the current folder again
// does not read it anew.
void FileChooser::SetCurrentDirectory(const std::string& directory) {
    _pendingDirectory = directory;
    ApplyPending();
}

// An empty optional turns the filter off. The folder is read from disk again, as it is for a
// change of directory mode.
void FileChooser::SetPattern(std::optional<std::string> pattern) {
    _pattern = std::move(pattern);
    RebuildListing();
}

void FileChooser::SetDirectoryMode(int mode) {
    _directoryMode = mode;
    RebuildListing();
}

void FileChooser::SetPending(const std::string& directory) {
    _pendingDirectory = directory;
    // Forgets the last pick, since the same index will mean another file in the new folder.
    _lastPicked = -1;
}

// The index counts in the plain names, not the bracketed entries; one out of range throws.
void FileChooser::EnterDirectory(int index) {
    SetPending(Joined(_directories.at(static_cast<std::size_t>(index))));
}

void FileChooser::EnterOtherDirectory(int index) {
    SetPending(Joined(_otherDirectories.at(static_cast<std::size_t>(index))));
}

void FileChooser::PickFile(int index) {
    if (_directoryMode == 0) {
        // Runs in the middle of OnGui, which goes on using the members afterwards, so the callback
        // must not destroy the chooser. The developer panel sets a flag on cancel and frees the
        // chooser once OnGui has returned.
        _callback(Joined(_files.at(static_cast<std::size_t>(index))));
    }
}

int FileChooser::IndexOf(const std::vector<std::string>& names, const std::string& name) {
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void FileChooser::ApplyPending() {
    // A request for the folder already shown is dropped, leaving scroll position and selection
    // alone. The comparison is by text, so "/a" and "/a/" count as different.
    if (!_pendingDirectory || *_pendingDirectory == _currentDirectory) {
        _pendingDirectory.reset();
        return;
    }
    // Must come before RebuildListing, which reads the current folder and clears the pending one.
    _currentDirectory = *_pendingDirectory;
    _scrollToTop = true;
    // The selections are indices into the old folder's lists and mean nothing in the new ones.
    _selectedFile = -1;
    _selectedDirectory = -1;
    _selectedOtherDirectory = -1;
    RebuildListing();
    _lastPicked = -1;
}

void FileChooser::RebuildListing() {
    _pathParts.clear();
    // "/a/b" splits into "", "a" and "b", where the empty first part stands for the root. The root
    // itself is handled apart, as splitting a lone separator would give two empty parts and show
    // it twice.
    if (_currentDirectory == kRoot) {
        _pathParts.emplace_back();
    } else {
        std::string part;
        for (const char character : _currentDirectory) {
            if (character == kSeparator) {
                _pathParts.push_back(part);
                part.clear();
            } else {
                part += character;
            }
        }
        _pathParts.push_back(part);
    }
    const Listing listing = ReadFolder(_currentDirectory);
    // The pattern applies to one kind only: to folders in directory mode, otherwise to files. The
    // other kind goes unfiltered into its main list.
    const bool filterFolders = _directoryMode != 0 && _pattern;
    if (filterFolders) {
        SplitByPattern(listing.folders, _pattern, _directories, _otherDirectories);
    } else {
        _directories = listing.folders;
        _otherDirectories.clear();
    }
    if (_directoryMode == 0 && _pattern) {
        SplitByPattern(listing.files, _pattern, _files, _otherFiles);
    } else {
        _files = listing.files;
        _otherFiles.clear();
    }
    _pendingDirectory.reset();
    // Must follow every change of the name lists, or a grid index would point at another name than
    // the one drawn.
    RebuildEntries();
}

void FileChooser::RebuildEntries() {
    const auto make = [](const std::vector<std::string>& names, std::string_view prefix, std::string_view suffix) {
        std::vector<std::string> entries;
        for (const std::string& name : names) {
            entries.push_back(std::string(prefix) + name + std::string(suffix));
        }
        return entries;
    };
    _directoryEntries = make(_directories, "[ ", " ]");
    _otherDirectoryEntries = make(_otherDirectories, "( ", " )");
    _fileEntries = make(_files, "  ", "");
    _otherFileEntries = make(_otherFiles, "  ", "");
}

std::string FileChooser::Joined(const std::string& name) const {
    // An absolute name replaces the folder: "/a" joined with "/b.txt" gives "/b.txt".
    return (fs::path(_currentDirectory) / name).string();
}

void FileChooser::OnGui() {
    Gui::BeginPanel(_rect, _title);
    Gui::Space(kTitleSpace);
    Gui::Label("Folder", MakeStyle(engine::kWhite));
    DrawPathRow();
    Gui::Label("Contents", MakeStyle(engine::kWhite));
    DrawListing();
    // The order matters: the listing may fill in the name, the field then checks it against the
    // files, and the buttons take their label from that check.
    if (_nameMode != 0) {
        DrawNameField();
    }
    DrawButtons();
    Gui::EndPanel();
    // Each pass draws what the last one listed; a change of folder shows in the next.
    ApplyPending();
}

void FileChooser::DrawPathRow() {
    const GuiStyle part = MakeStyle(kBlue, kPaper);
    const int count = static_cast<int>(_pathParts.size());
    for (int i = 0; i + 1 < count; ++i) {
        const std::string& name = _pathParts[static_cast<std::size_t>(i)];
        if (Gui::Button(name.empty() ? std::string(kRoot) : name, part)) {
            // For "/a/b/c" there are 4 parts: the button "a" at index 1 drops 2 and leads to "/a",
            // and the root at index 0 drops 3. The last part is the current folder and only a
            // label.
            SetPending(DropParts(_currentDirectory, count - 1 - i));
        }
        Gui::SameLine();
    }
    const std::string& last = _pathParts.back();
    Gui::Label(last.empty() ? std::string(kRoot) : last, MakeStyle(kInk, kPaper));
}

void FileChooser::DrawListing() {
    const float height = _rect.height * kListingShare;
    // The exchange clears the flag, so the list jumps to the top for one pass and can then be
    // scrolled freely.
    Gui::BeginScrollRows(height, std::exchange(_scrollToTop, false));
    const GuiStyle folders = MakeStyle(kBlue, kPaper);
    // The three grids act as one selection: a choice in one clears the other two.
    if (const int chosen = Gui::SelectionGrid(_selectedDirectory, _directoryEntries, folders); chosen >= 0) {
        _selectedDirectory = chosen;
        _selectedOtherDirectory = -1;
        _selectedFile = -1;
        EnterDirectory(chosen);
    }
    if (const int chosen = Gui::SelectionGrid(_selectedOtherDirectory, _otherDirectoryEntries, folders); chosen >= 0) {
        _selectedOtherDirectory = chosen;
        _selectedDirectory = -1;
        _selectedFile = -1;
        EnterOtherDirectory(chosen);
    }
    const GuiStyle files = MakeStyle(kInk, kPaper);
    if (const int chosen = Gui::SelectionGrid(_selectedFile, _fileEntries, files, _directoryMode == 0); chosen >= 0) {
        _selectedFile = chosen;
        _selectedDirectory = -1;
        _selectedOtherDirectory = -1;
        if (_nameMode == 0) {
            // Without the name field a pick is final and is reported at once; with it, a pick only
            // fills in the name.
            PickFile(chosen);
        } else if (chosen != _lastPicked) {
            // Copied only when the pick changes, so the same index coming back does not overwrite
            // what the user has typed since.
            _chosenName = _files.at(static_cast<std::size_t>(chosen));
            _lastPicked = chosen;
        }
    }
    // The files that miss the pattern are drawn for information: nothing is selected and the
    // result is ignored.
    Gui::SelectionGrid(-1, _otherFileEntries, files, false);
    Gui::EndScrollRows();
}

void FileChooser::DrawNameField() {
    // Checked before the field is drawn, so the message follows a typed change one pass later.
    _nameMatches = IndexOf(_files, _chosenName) >= 0;
    if (!_nameMatches) {
        Gui::Label("A new file of this name", MakeStyle(kYellow));
    } else {
        Gui::Label("This file is there already", MakeStyle(kRed, kPaper));
    }
    Gui::TextField(_chosenName, kMostNameLength);
}

void FileChooser::DrawButtons() {
    GuiStyle button = MakeStyle(engine::kWhite);
    button.alignLeft = false;
    if (Gui::Button("Cancel", button)) {
        // Only reports the cancel; closing the window is left to the owner, and the rest of the
        // pass is still drawn.
        _callback(std::nullopt);
    }
    Gui::SameLine();
    const char* confirm = _nameMode == 0 ? "Open" : (_nameMatches ? "Replace" : "Save");
    if (!Gui::Button(confirm, button)) {
        return;
    }
    if (_directoryMode != 0) {
        // Entering a clicked folder clears its selection at the end of that pass, so from the next
        // pass on the current folder is what gets reported.
        _callback(_selectedDirectory >= 0 ? Joined(_directories.at(static_cast<std::size_t>(_selectedDirectory)))
                                          : _currentDirectory);
    } else {
        _callback(Joined(_chosenName));
    }
}

}  // namespace ember
