#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace ember {

/// Receives the chosen path, or nothing when the developer cancelled. It may be called several times: the window
/// never closes itself.
using FileChooserCallback = std::function<void(const std::optional<std::string>&)>;

/// A developer window that walks the folders of the machine and hands a chosen file, or in directory mode a folder,
/// to a callback. Draw it with OnGui in each GUI pass of its owner.
class FileChooser {
public:
    static constexpr const char* kRoot = "/";
    static constexpr const char* kDefaultName = "untitled.txt";
    static constexpr int kMostNameLength = 256;

    /// With name mode the window has a name field, and a picked file only fills it. An empty start path opens the
    /// working folder.
    FileChooser(std::string title, FileChooserCallback callback, const std::string& startPath, int nameMode,
                engine::Rect rect);

    void OnGui();

    const std::string& GetCurrentDirectory() const { return _currentDirectory; }
    void SetCurrentDirectory(const std::string& directory);
    const std::optional<std::string>& GetPattern() const { return _pattern; }
    /// Only names that match it (with '*' and '?') can be chosen.
    void SetPattern(std::optional<std::string> pattern);
    int GetDirectoryMode() const { return _directoryMode; }
    void SetDirectoryMode(int mode);

    /// Takes effect after the pass that asked for it.
    void SetPending(const std::string& directory);
    void EnterDirectory(int index);
    void EnterOtherDirectory(int index);
    void PickFile(int index);
    static int IndexOf(const std::vector<std::string>& names, const std::string& name);

    const std::vector<std::string>& GetPathParts() const { return _pathParts; }
    const std::vector<std::string>& GetDirectories() const { return _directories; }
    const std::vector<std::string>& GetOtherDirectories() const { return _otherDirectories; }
    const std::vector<std::string>& GetFiles() const { return _files; }
    const std::vector<std::string>& GetOtherFiles() const { return _otherFiles; }
    const std::string& GetChosenName() const { return _chosenName; }
    bool NameMatches() const { return _nameMatches; }

private:
    void ApplyPending();
    void RebuildListing();
    void RebuildEntries();
    void DrawPathRow();
    void DrawListing();
    void DrawNameField();
    void DrawButtons();
    std::string Joined(const std::string& name) const;

    std::string _currentDirectory;
    std::optional<std::string> _pattern;
    int _directoryMode = 0;
    std::optional<std::string> _pendingDirectory;
    std::vector<std::string> _pathParts;
    std::vector<std::string> _files;
    std::vector<std::string> _fileEntries;
    int _selectedFile = -1;
    std::vector<std::string> _otherFiles;
    std::vector<std::string> _otherFileEntries;
    int _selectedOtherDirectory = -1;
    std::vector<std::string> _directories;
    std::vector<std::string> _directoryEntries;
    int _selectedDirectory = -1;
    std::vector<std::string> _otherDirectories;
    std::vector<std::string> _otherDirectoryEntries;
    std::string _title;
    engine::Rect _rect;
    bool _scrollToTop = true;
    FileChooserCallback _callback;
    std::string _chosenName;
    int _nameMode = 0;
    int _lastPicked = -1;
    bool _nameMatches = false;
};

}  // namespace ember
