#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/job.h"

namespace content {

struct BuildResult {
    int jobsRun = 0;                  ///< The others were up to date.
    std::vector<std::string> errors;  ///< Each begins with a file and, where there is one, a line.
};

/// Collects the jobs of every format, and runs in parallel those whose sources changed.
class Builder {
public:
    using Work = std::function<void(Job&)>;
    using FileWork = std::function<void(Job&, const std::string& file)>;

    /// `version` identifies the builder's own code: when it changes, every job runs again.
    explicit Builder(BuildFolders folders, std::uint64_t version = 0);

    /// One job. Its name, which must be unique, is the source or folder to blame for an error without a place.
    void Add(std::string name, Work work);

    /// A job for each source in `folder` and below whose name ends in `suffix`.
    void AddForEach(std::string_view folder, std::string_view suffix, const FileWork& work);

    /// Runs the jobs, checks their references and removes what no job makes any more.
    BuildResult Build();

    const BuildFolders& Folders() const { return _folders; }

private:
    BuildFolders _folders;
    std::uint64_t _version;
    std::map<std::string, Work> _jobs;
};

}  // namespace content
