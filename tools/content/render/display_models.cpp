// Display models and their pictures: enemies and effects.

#include <algorithm>

#include <fmt/format.h>

#include "content/builder.h"
#include "content/formats.h"
#include "content/pictures.h"
#include "content/render/model_source.h"
#include "field/models/map_model_points.h"

namespace content {
namespace {

using ember::model_file::kModelSuffix;
using ember::model_file::kTextureSuffix;
using std::filesystem::path;

constexpr std::string_view kFolder = "models";
/// The enemies of the battle stage, and the one model there that only lends its motions' colours.
constexpr std::string_view kEnemyFolder = "models/enemies";
constexpr std::string_view kEnemyMotions = "motions";

void BuildPicture(Job& job, const std::string& file) {
    job.WritePacked(path(file).replace_extension(kTextureSuffix), EncodePng(job.ReadImage(file)));
}

glm::ivec2 PictureSize(Job& job, const path& picture, const Location& where) {
    for (const char* suffix : {".png", ".svg"}) {
        if (const std::string file = picture.string() + suffix; job.Exists(file)) {
            const Image image = job.ReadImage(file);
            return {image.width, image.height};
        }
    }
    throw ContentError(where, fmt::format("there is no picture {}.png or .svg", picture.string()));
}

/// The stage aims at an enemy's named points in whichever animation it shows, so every animation carries them all.
void CheckEnemyPoints(const ModelSource& source, const std::string& name, const Location& where) {
    if (name == kEnemyMotions) {
        return;
    }
    for (const ModelSource::Animation& animation : source.animations) {
        for (const std::string_view point : ember::map_model_points::kNames) {
            if (std::ranges::find(animation.tracks, point, &DisplayModelFile::Track::name) == animation.tracks.end()) {
                throw ContentError(
                    where, fmt::format("enemy {} has no point '{}' in animation '{}'", name, point, animation.name));
            }
        }
    }
}

void WriteModel(Job& job, const std::string& file, const std::string& name, std::string_view text) {
    const path folder = path(file).parent_path();
    const PictureSizes sizeOf = [&](const std::string& picture, const Location& where) {
        if (picture.find("..") != std::string::npos) {
            throw ContentError(where, "a model's pictures lie in its own folder or below");
        }
        return PictureSize(job, folder / picture, where);
    };
    const ModelSource source = ParseModelSource(SplitLines(text, file), {file}, sizeOf);
    if (folder.generic_string() == kEnemyFolder) {
        CheckEnemyPoints(source, name, {file});
    }
    job.WritePacked(folder / (name + kModelSuffix), WriteDisplayModel(CompileModel(source)));
}

/// A model with a CSV of the same name beside it is a template: each row makes one model of the family.
void BuildModel(Job& job, const std::string& file) {
    const std::string text = job.ReadText(file);
    const std::string family = path(file).replace_extension(".csv");
    if (!job.Exists(family)) {
        WriteModel(job, file, FileStem(file), text);
        return;
    }
    for (const CsvRow& row : job.ReadCsv(family).rows) {
        try {
            WriteModel(job, file, row.Text("name"), FillTemplate(text, row));
        } catch (const ContentError& error) {
            throw ContentError(row.where, error.what());
        }
    }
}

}  // namespace

void PlanDisplayModels(Builder& builder) {
    builder.AddForEach(kFolder, ".png", BuildPicture);
    builder.AddForEach(kFolder, ".svg", BuildPicture);
    builder.AddForEach(kFolder, ".model", BuildModel);
}

}  // namespace content
