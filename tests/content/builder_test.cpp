#include <gtest/gtest.h>

#include "content/formats.h"
#include "support/content_project.h"

namespace content {
namespace {

using ember::test::ContentProject;
using Errors = std::vector<std::string>;

/// A format in which each line of a note names another note.
void PlanNotes(Builder& builder) {
    builder.AddForEach("notes", ".txt", [](Job& job, const std::string& file) {
        for (const SourceLine& line : job.ReadLines(file)) {
            job.Refer(kinds::kStreamingFile, line.text, line.where);
        }
        job.WriteLoose(FileStem(file), job.Read(file));
    });
}

TEST(ContentBuilder, RunsOnlyWhatChangedAndRemovesWhatIsGone) {
    const ContentProject project;
    project.Write("notes/a.txt", "b");
    project.Write("notes/b.txt", "");
    EXPECT_EQ(project.Build(PlanNotes).jobsRun, 2);
    EXPECT_EQ(project.Build(PlanNotes).jobsRun, 0);

    project.Write("notes/a.txt", "a");
    std::filesystem::remove(project.Folders().source / "notes/b.txt");
    EXPECT_EQ(project.Build(PlanNotes).jobsRun, 1);
    EXPECT_FALSE(std::filesystem::exists(project.Folders().output / "streaming/b"));
}

TEST(ContentBuilder, ABrokenReferenceFailsEveryBuildWithFileAndLine) {
    const ContentProject project;
    project.Write("notes/a.txt", "# a comment\n\nmissing\n");
    const Errors expected = {"content/notes/a.txt:3: there is no file 'missing'"};
    EXPECT_EQ(project.Build(PlanNotes).errors, expected);
    EXPECT_EQ(project.Build(PlanNotes).errors, expected);
}

TEST(ContentBuilder, ATemplateMakesAPictureForEachRow) {
    const ContentProject project;
    project.Write("pictures/ui/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2">
                                            <rect width="2" height="2" fill="{{fill}}"/></svg>)");
    project.Write("pictures/ui/dot.csv", "name,fill\nred,#f00\nblue,#00f\n");
    ASSERT_EQ(project.Build(PlanPictures).errors, Errors{});

    const auto png = engine::ReadFile(project.Folders().output / "resources/ui/blue.png");
    EXPECT_EQ(DecodePng(png.value(), {}).At(1, 1), (Pixel{0, 0, 255, 255}));
}

TEST(Csv, ReadsQuotedCellsAndNamesTheLineOfAMistake) {
    const CsvTable table = ParseCsv("id,text\r\n# note\n0x10,\"a, \"\"b\"\"\nc\"\n2,\n", "t.csv");
    ASSERT_EQ(table.rows.size(), 2U);
    EXPECT_EQ(table.rows[0].Int("id"), 16);
    EXPECT_EQ(table.rows[0].Text("text"), "a, \"b\"\nc");
    EXPECT_EQ(table.rows[1].where.line, 5);

    for (const char* broken : {"", "a,b\n1\n", "a\n\"open\n", "a\n\"x\"y\n"}) {
        EXPECT_THROW(ParseCsv(broken, "t.csv"), ContentError) << broken;
    }
}

}  // namespace
}  // namespace content
