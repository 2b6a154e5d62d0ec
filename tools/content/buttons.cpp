// Menu buttons: one row makes the picture and its pressed twin, for each language.

#include <fmt/format.h>

#include "content/builder.h"
#include "content/formats.h"
#include "content/pictures.h"
#include "text/sources/picture_paths.h"

namespace content {
namespace {

/// The row with the three further cells that a shape may ask for: the label, the state and the language ("ja" or
/// "en"), by which a shape may set the letters of one language apart.
CsvRow WithLabelAndState(CsvRow row, const std::string& label, const std::string& state, int language) {
    auto columns = std::make_shared<std::vector<std::string>>(*row.columns);
    columns->insert(columns->end(), {"label", "state", "language"});
    row.columns = std::move(columns);
    row.cells.insert(row.cells.end(), {label, state, language == 1 ? "en" : "ja"});
    return row;
}

void BuildButton(Job& job, const CsvRow& row) {
    const std::string shapeFile = fmt::format("buttons/shapes/{}.svg", row.Text("shape"));
    if (!job.Exists(shapeFile)) {
        throw ContentError(row.where, fmt::format("{} does not exist", shapeFile));
    }
    const std::string shape = job.ReadText(shapeFile);
    const std::string& name = row.Text("name");
    for (const int language : {0, 1}) {
        const bool isTranslated = language == 1 && !row.Text("english").empty();
        const std::string& label = row.Text(isTranslated ? "english" : "japanese");
        job.WritePacked(
            ember::LocalizedPicturePath(name, language),
            job.RenderSvg(FillTemplate(shape, WithLabelAndState(row, label, "normal", language)), row.where));
        job.WritePacked(
            ember::LocalizedPicturePath(ember::PressedPictureName(name), language),
            job.RenderSvg(FillTemplate(shape, WithLabelAndState(row, label, "pressed", language)), row.where));
    }
}

}  // namespace

void PlanButtons(Builder& builder) {
    builder.AddForEach("buttons", ".csv", [](Job& job, const std::string& file) {
        for (const CsvRow& row : job.ReadCsv(file).rows) {
            BuildButton(job, row);
        }
    });
}

}  // namespace content
