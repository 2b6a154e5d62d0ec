#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "content/builder.h"
#include "engine/platform/files.h"

namespace ember::test {

/// A content folder of a test's own: write a few sources, build them, and look at the errors or load the result.
class ContentProject {
public:
    ContentProject();

    void Write(const std::string& file, std::string_view text) const;
    void Write(const std::string& file, engine::ByteView bytes) const;

    /// Builds with the jobs that `plan` adds, such as `content::PlanPictures`.
    content::BuildResult Build(const std::function<void(content::Builder&)>& plan) const;

    const content::BuildFolders& Folders() const { return _folders; }

private:
    engine::TemporaryFolder _root;
    content::BuildFolders _folders;
};

}  // namespace ember::test
