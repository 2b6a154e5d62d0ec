// Pictures and the font: sources that become named resources with little or no change.

#include "content/pictures.h"

#include <fmt/format.h>

#include "content/builder.h"
#include "content/formats.h"
#include "engine/platform/files.h"

namespace content {
namespace {

using engine::ResourceKind;

constexpr const char* kFontFile = "/usr/share/fonts/opentype/mplus/Mplus2-Medium.otf";

/// Pictures under "pictures" are named resources; those under "packed" are pack entries, named with ".png".
void WritePicture(Job& job, const std::string& file, engine::ByteView png) {
    if (file.starts_with("packed/")) {
        job.WritePacked(NameUnder("packed", file) + ".png", png);
    } else {
        job.WriteResource(ResourceKind::Texture, NameUnder("pictures", file), png);
    }
}

void BuildPng(Job& job, const std::string& file) {
    const engine::Bytes png = job.Read(file);
    DecodePng(png, {file});
    WritePicture(job, file, png);
}

/// An SVG with a CSV of the same name beside it is a template: each row makes one picture of the family.
void BuildSvg(Job& job, const std::string& file) {
    const std::string svg = job.ReadText(file);
    const std::filesystem::path family = std::filesystem::path(file).replace_extension(".csv");
    if (!job.Exists(family)) {
        WritePicture(job, file, job.RenderSvg(svg, {file}));
        return;
    }
    for (const CsvRow& row : job.ReadCsv(family).rows) {
        WritePicture(job, family.parent_path() / (row.Text("name") + ".svg"),
                     job.RenderSvg(FillTemplate(svg, row), row.where));
    }
}

void BuildFont(Job& job) {
    const auto font = engine::ReadFile(kFontFile);
    if (!font) {
        throw std::runtime_error(fmt::format("{} is missing; install fonts-mplus", kFontFile));
    }
    job.WriteResource(ResourceKind::Font, "fonts/main", *font);
}

}  // namespace

std::string FillTemplate(std::string svg, const CsvRow& row) {
    for (std::size_t open = svg.find("{{"); open != std::string::npos; open = svg.find("{{", open)) {
        const std::size_t close = svg.find("}}", open);
        if (close == std::string::npos) {
            throw ContentError(row.where, "the template has a '{{' that is never closed");
        }
        svg.replace(open, close + 2 - open, row.Text(svg.substr(open + 2, close - open - 2)));
    }
    return svg;
}

void PlanPictures(Builder& builder) {
    for (const char* folder : {"pictures", "packed"}) {
        builder.AddForEach(folder, ".png", BuildPng);
        builder.AddForEach(folder, ".svg", BuildSvg);
    }
    builder.Add("fonts", BuildFont);
}

}  // namespace content
