/*
 * Keeps sources and build output under one temporary folder, which must be declared before the
 * paths made from it. Write fills the source folder, and Build runs the planned jobs over it.
 */
#include "support/content_project.h"

#include "content/pack_writer.h"

namespace ember::test {

ContentProject::ContentProject()
    : _folders{.source = _root.Path() / "source",
               .output = _root.Path() / "output",
               .generated = _root.Path() / "generated",
               .work = _root.Path() / "work",
               .toolCache = _root.Path() / "tool-cache"} {}

void ContentProject::Write(const std::string& file, std::string_view text) const {
    Write(file, engine::AsBytes(text));
}

void ContentProject::Write(const std::string& file, engine::ByteView bytes) const {
    content::WriteIfChanged(_folders.source / file, bytes);
}

// Each call starts with a new builder, so `plan` has to add its jobs every time. The pack is
// written even when the result holds errors.
content::BuildResult ContentProject::Build(const std::function<void(content::Builder&)>& plan) const {
    content::Builder builder(_folders);
    plan(builder);
    content::BuildResult result = builder.Build();
    content::WriteGamePack(_folders);
    return result;
}

}  // namespace ember::test
