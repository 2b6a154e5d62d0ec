/*
 * Builds small battle sheet projects and checks which errors come back. SheetProject holds a valid
 * palette list and sheet in memory; a test changes them first, and Build() then writes them into a
 * fresh project, so nothing carries over between cases. The field list is not written, so the
 * tests look for a given text among the errors instead of expecting none.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/formats.h"
#include "content/image.h"
#include "support/content_project.h"

namespace ember {
namespace {

using Errors = std::vector<std::string>;

// Fifteen colours of six digits, one space apart, so cutting 7 characters off the front drops
// exactly one colour.
constexpr const char* kKey =
    "111111 222222 333333 444444 555555 666666 777777 888888 999999 aaaaaa bbbbbb cccccc "
    "dddddd eeeeee ffffff";

/// A palette list, two sheets painted in its key colours and a field list, with one change.
struct SheetProject {
    SheetProject() {
        palettes = fmt::format("row,colours,note\nkey,{},\n", kKey);
        for (int row = 0; row < 120; ++row) {
            palettes += fmt::format("{},{},\n", row, kKey);
        }
        sheet = content::Image(128, 16);
        // This pixel has the second colour of the key at full alpha; the pixels left unpainted
        // must count as clear for the unchanged project to pass.
        sheet.At(3, 3) = {0x22, 0x22, 0x22, 255};
    }

    Errors Build() const {
        const test::ContentProject project;
        project.Write("battle/palettes.csv", palettes);
        project.Write("battle/sheet_a.png", content::EncodePng(sheet));
        project.Write("battle/sheet_b.png", content::EncodePng(sheet));
        return project.Build([](content::Builder& builder) { content::PlanBattleSheets(builder); }).errors;
    }

    std::string palettes;
    content::Image sheet;
};

bool Mentions(const Errors& errors, std::string_view part) {
    return std::ranges::any_of(errors, [&](const std::string& error) { return error.find(part) != std::string::npos; });
}

TEST(BattleSheets, TheSheetsAndPalettesOfTheKeyBuild) {
    const Errors errors = SheetProject().Build();
    // Only the field list, which this project leaves out, is missing.
    EXPECT_TRUE(std::ranges::all_of(errors, [](const std::string& error) {
        return error.find("fields.csv") != std::string::npos;
    })) << fmt::format("{}", fmt::join(errors, "\n"));
}

TEST(BattleSheets, ABrokenSheetOrPaletteListIsRefused) {
    struct Case {
        const char* what;
        std::function<void(SheetProject&)> change;
        const char* said;
    };
    // The half-clear pixel has a colour of the key, so it is refused for its alpha of 128 alone.
    // The second row 7 is added while all 120 rows are still there.
    const std::vector<Case> cases{
        {"a colour outside the key",
         [](SheetProject& p) {
             p.sheet.At(5, 5) = {1, 2, 3, 255};
         },
         "not clear or a colour of the key"},
        {"a half-clear pixel",
         [](SheetProject& p) {
             p.sheet.At(5, 5) = {0x22, 0x22, 0x22, 128};
         },
         "not clear or a colour of the key"},
        {"a sheet of the wrong width", [](SheetProject& p) { p.sheet = content::Image(120, 16); }, "128 pixels wide"},
        {"a palette short of a colour",
         [](SheetProject& p) {
             // The line break in the search keeps row 15 from matching, and the + 1 steps over it
             // so that the row before stays whole.
             const std::size_t row = p.palettes.find("\n5,") + 1;
             p.palettes.replace(row, p.palettes.find('\n', row) - row, "5," + std::string(kKey).substr(7) + ",");
         },
         "15 colours"},
        {"a row given twice", [](SheetProject& p) { p.palettes += fmt::format("7,{},\n", kKey); }, "each once"},
        {"a palette row missing", [](SheetProject& p) { p.palettes = p.palettes.substr(0, p.palettes.rfind("119,")); },
         "all 120 rows"},
    };
    for (const Case& row : cases) {
        SheetProject project;
        row.change(project);
        const Errors errors = project.Build();
        EXPECT_TRUE(Mentions(errors, row.said)) << row.what << ": " << fmt::format("{}", fmt::join(errors, "\n"));
    }
}

}  // namespace
}  // namespace ember
