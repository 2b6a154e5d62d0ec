// The 3D models of the maps, written as shapes.

#include <filesystem>

#include "content/builder.h"
#include "content/formats.h"
#include "content/render/solid_model.h"
#include "field/models/model_data_file.h"
#include "field/models/model_scene_file.h"

namespace content {
namespace {

constexpr std::string_view kFolder = "models";
constexpr std::string_view kSuffix = ".3d";

void BuildSolidModel(Job& job, const std::string& file) {
    const std::string name = FileStem(file);
    // Both outputs come from this one parse, so the part indices in the scene match the meshes in
    // the data.
    const SolidModel model = ParseSolidModel(job.ReadLines(file), {file}, name);
    // Keeps the source's folder: for a file in "models/a" with the stem "mill", both outputs start
    // with "models/a/mill" and differ only in their suffix.
    const std::filesystem::path base = std::filesystem::path(file).parent_path() / name;
    job.WritePacked(base.string() + ember::model_data_file::kModelDataSuffix, WriteModelData(model.data));
    job.WritePacked(base.string() + ember::model_scene_file::kSceneFileSuffix, WriteModelScene(model.scene));
}

}  // namespace

void PlanSolidModels(Builder& builder) {
    builder.AddForEach(kFolder, kSuffix, BuildSolidModel);
}

}  // namespace content
