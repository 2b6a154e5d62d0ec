// The content builder's check of the event scripts.

#include <gtest/gtest.h>

#include "content/formats.h"
#include "engine/platform/files.h"
#include "support/content_project.h"

namespace ember {
namespace {

/// The scripts, with the figures of the list defined by name as the figures' step does.
void PlanScripts(content::Builder& builder) {
    content::PlanEventScripts(builder);
    content::PlanTextTables(builder);
    builder.Add("figures", [](content::Job& job) {
        for (const content::CsvRow& row : job.ReadCsv("figures/figures.csv").rows) {
            job.Define("figure", row.Text("name"), row.where);
        }
    });
}

void WriteProject(const test::ContentProject& project, std::string_view script) {
    project.Write("figures/figures.csv", "graphic,name,sheet,layout,tinted,recolour\n0,wren,wren,hero,,\n");
    project.Write("names/variables.csv", "index,name\n0,met_elder\n");
    project.Write("scripts/story.txt", script);
}

TEST(EventScriptContent, AGoodScriptBuildsIntoOneTableBehindTheHeaders) {
    const test::ContentProject project;
    WriteProject(project,
                 "# a comment for writers\n"
                 "talk|Speaker wren\n"
                 "||こんにちは|Hello\n"
                 "\n"
                 "|IfVarInRange $<met_elder>$01\n"
                 "|<other>\n"
                 "|end\n"
                 "other|SetVar $<met_elder>$1\n"
                 "|end\n");
    ASSERT_EQ(project.Build(PlanScripts).errors, std::vector<std::string>());
    const auto table = engine::ReadFile(project.Folders().output / "resources" / "scripts" / "events.bytes");
    ASSERT_TRUE(table.has_value());
    const std::string text(engine::AsText(*table));
    EXPECT_TRUE(text.find("\n|end\ntalk|Speaker wren\n||こんにちは|Hello\n|IfVarInRange") != std::string::npos) << text;
}

TEST(EventScriptContent, MistakesAreRefusedWithTheirFileAndLine) {
    const struct {
        std::string_view script;
        int line;
    } cases[] = {
        {"a|Speaker wren\n|Spaeker wren\n|end\n", 2},   // an unknown keyword
        {"a|<nowhere>\n|end\n", 1},                     // a link to no script
        {"a|goto nowhere\n|end\n", 1},                  // a label that no row carries
        {"a|SetVar $<unknown>$1\n|end\n", 1},           // a variable without a name
        {"a|IfWorkEqual $01$02\n|;a note\n|end\n", 2},  // the line a condition passes over is a comment
        {"a|SetVar $<met_elder>$1\n", 1},               // the last script runs on past its end
        {"a|end\nA|end\n", 2},                          // one label twice
        {"a||*Spaeker wren|*Spaeker wren\n|end\n", 1},  // an unknown keyword in the text
    };
    for (const auto& [script, line] : cases) {
        const test::ContentProject project;
        WriteProject(project, script);
        const std::vector<std::string> errors = project.Build(PlanScripts).errors;
        ASSERT_FALSE(errors.empty()) << script;
        EXPECT_NE(errors[0].find(fmt::format("scripts/story.txt:{}", line)), std::string::npos) << script << "\n"
                                                                                                << errors[0];
    }
}

TEST(EventScriptContent, AFigureOrATextThatTheGameWouldPassOverIsRefusedAtItsColumn) {
    const struct {
        std::string_view script;
        std::string_view error;
    } cases[] = {
        // The line would go to the leader's balloon, or the command to nobody.
        {"a|Speaker gril\n|end\n", "content/scripts/story.txt:1:11: there is no figure 'gril'"},
        {"a|SpeakerByItem gril\n|end\n", "content/scripts/story.txt:1:17: there is no figure 'gril'"},
        {"a|face gril,left\n|end\n", "content/scripts/story.txt:1:8: there is no figure 'gril'"},
        {"a|pass on gril\n|end\n", "content/scripts/story.txt:1:11: there is no figure 'gril'"},
        {"a|vanish gril\n|end\n", "content/scripts/story.txt:1:10: there is no figure 'gril'"},
        {"a||*Speaker wren|*Speaker gril\n|end\n", "content/scripts/story.txt:1:27: there is no figure 'gril'"},
        // A text in one language only would show an empty balloon in the other.
        {"a|Speaker wren\n||かえり道|\n|end\n",
         "content/scripts/story.txt:2:8: a line of text must stand in both languages"},
        {"a|Speaker wren\n|||Home\n|end\n",
         "content/scripts/story.txt:2:3: a line of text must stand in both languages"},
    };
    for (const auto& [script, error] : cases) {
        const test::ContentProject project;
        WriteProject(project, script);
        EXPECT_EQ(project.Build(PlanScripts).errors, std::vector<std::string>{std::string(error)}) << script;
    }
    // A figure by its number, the one chosen, or a work value, names none.
    const test::ContentProject project;
    WriteProject(project,
                 "a|Speaker obj $81\n|Speaker selected,up\n|SpeakerByItem $02\n|face wren,up\n"
                 "|vanish object 3\n|appear $81\n|end\n");
    EXPECT_EQ(project.Build(PlanScripts).errors, std::vector<std::string>{});
}

TEST(EventScriptContent, ACreditLineWithoutItsNumberIsRefused) {
    for (const std::string_view row : {"x\tName\n", "$g\tName\n", "12 Name\n"}) {
        const test::ContentProject project;
        WriteProject(project, "a|end\n");
        project.Write("credits/staff_roll.en.tsv", "1\t$Heading\n2\t\n" + std::string(row));
        const std::vector<std::string> errors = project.Build(PlanScripts).errors;
        ASSERT_FALSE(errors.empty()) << row;
        EXPECT_NE(errors[0].find("credits/staff_roll.en.tsv:3"), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace ember
