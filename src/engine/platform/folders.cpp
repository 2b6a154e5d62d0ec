/*
 * Holds the folder paths in one static, filled with defaults on first access and overwritten by
 * the setters. Nothing locks it, and the getters of stored paths return references into it, so a
 * folder must be set before other threads read it.
 */
#include "engine/platform/folders.h"

#include <cstdlib>

namespace engine::folders {
namespace fs = std::filesystem;
namespace {

fs::path DefaultContent() {
    std::error_code ignored;
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", ignored).parent_path();
    const fs::path installed = programFolder.parent_path() / "share" / "emberroad";
    const fs::path beside = programFolder / "content";
    // For a program in /usr/bin this weighs /usr/bin/content against /usr/share/emberroad. The
    // second wins only when it exists and the first does not; with neither, the first is returned.
    return !fs::is_directory(beside, ignored) && fs::is_directory(installed, ignored) ? installed : beside;
}

fs::path DefaultPersistent() {
    // The XDG rules have relative paths ignored, hence the test for a leading slash.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        return fs::path(data) / "emberroad";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : ".") / ".local" / "share" / "emberroad";
}

struct Folders {
    fs::path content = DefaultContent();
    fs::path persistent = DefaultPersistent();
    fs::path cloud;
};

Folders& Current() {
    static Folders current;
    return current;
}

}  // namespace

const fs::path& Content() {
    return Current().content;
}

void SetContent(fs::path folder) {
    Current().content = std::move(folder);
}

fs::path Streaming() {
    return Content() / "streaming";
}

const fs::path& Persistent() {
    return Current().persistent;
}

void SetPersistent(fs::path folder) {
    Current().persistent = std::move(folder);
}

const fs::path& Cloud() {
    return Current().cloud;
}

void SetCloud(fs::path folder) {
    Current().cloud = std::move(folder);
}

}  // namespace engine::folders
