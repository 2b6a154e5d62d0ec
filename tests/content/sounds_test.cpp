#include <gtest/gtest.h>

#include "content/formats.h"
#include "sound_driver/files/config_file.h"
#include "sound_driver/files/sab_file.h"
#include "support/content_project.h"

namespace content {
namespace {

using ember::test::ContentProject;
using Errors = std::vector<std::string>;
namespace Sd = QARN::Sd;

std::vector<std::uint8_t> ReadOutput(const ContentProject& project, const std::string& resource) {
    return engine::ReadFile(project.Folders().output / engine::ResourcePath(engine::ResourceKind::Text, resource))
        .value_or(std::vector<std::uint8_t>{});
}

const char* const kCategories = "name,max_sounds\nmusic,2\neffects,16\n";

TEST(SoundContent, AnEffectAndATuneBecomeBanksThatTheDriverReads) {
    const ContentProject project;
    project.Write("sounds/categories.csv", kCategories);
    project.Write("sounds/menu.txt", "# The cursor.\nsystem_017  synth 0.05 square 1000 gain -20   # a click\n");
    project.Write("music/7_little.abc", "X:1\nT:Little\n% once\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\nCDEF GABc |]\n");
    ASSERT_EQ(project.Build(PlanSounds).errors, Errors{});

    std::vector<std::uint8_t> configuration = ReadOutput(project, "sound/driver.scnf");
    EXPECT_TRUE(Sd::ConfigFile::IsValid({configuration.data(), configuration.size()}));

    std::vector<std::uint8_t> effect = ReadOutput(project, "sound/effects/system_017.sab");
    ASSERT_TRUE(Sd::SabFile::IsValid({effect.data(), effect.size()}));
    const Sd::SabFile effectBank({effect.data(), effect.size()});
    const Sd::AudioBinaryFile::Material click = effectBank.GetMaterialChunk().Get(0);
    EXPECT_EQ(click.Raw().codec, Sd::Codec::MsAdpcm);
    EXPECT_EQ(click.Raw().channels, 1);
    EXPECT_FALSE(click.HasLoop());
    EXPECT_EQ(effectBank.GetSoundChunk().GetSound(0).GetName(), "system_017.sab");

    std::vector<std::uint8_t> tune = ReadOutput(project, "sound/music/tune_007.sab");
    ASSERT_TRUE(Sd::SabFile::IsValid({tune.data(), tune.size()}));
    const Sd::AudioBinaryFile::Material music = Sd::SabFile({tune.data(), tune.size()}).GetMaterialChunk().Get(0);
    EXPECT_EQ(music.Raw().codec, Sd::Codec::OggVorbis);
    EXPECT_EQ(music.Raw().sampleRate, 32000u);
    EXPECT_FALSE(music.HasLoop()) << "the tune says that it plays once";
}

TEST(SoundContent, RefusesAnEffectThatTheGameCannotName) {
    struct Case {
        const char* line;
        const char* error;
    };
    for (const Case& c : {
             Case{"tool_001 synth 0.1 sine 440",
                  "content/sounds/bad.txt:1: 'tool_001' is not of a family of effects: scene_, system_ or battle_"},
             Case{"system_17 synth 0.1 sine 440",
                  "content/sounds/bad.txt:1: 'system_17' should be written with three digits, as in system_017"},
             Case{"system_018", "content/sounds/bad.txt:1: an effect is a name and what sox makes of it"},
         }) {
        const ContentProject project;
        project.Write("sounds/categories.csv", kCategories);
        project.Write("sounds/bad.txt", c.line);
        EXPECT_EQ(project.Build(PlanSounds).errors, Errors{c.error}) << c.line;
    }
}

TEST(SoundContent, AFailedRecipeNamesItsLine) {
    const ContentProject project;
    project.Write("sounds/categories.csv", kCategories);
    project.Write("sounds/bad.txt", "# Nothing here.\nbattle_001 synth 0.1 nosuchwave 440\n");
    const BuildResult result = project.Build(PlanSounds);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_TRUE(result.errors[0].starts_with("content/sounds/bad.txt:2: sox failed")) << result.errors[0];
}

TEST(SoundContent, TwoSourcesForOneSoundAreRefused) {
    const ContentProject project;
    project.Write("sounds/categories.csv", kCategories);
    project.Write("sounds/a.txt", "scene_002 synth 0.1 sine 440\n");
    project.Write("sounds/b.txt", "scene_002 synth 0.1 sine 880\n");
    const Errors expected = {
        "content/sounds/b.txt: text asset 'sound/effects/scene_002.sab' is also defined in sounds/a.txt",
        "content/sounds/b.txt:1: sound 'scene_002.sab' is also defined in sounds/a.txt",
    };
    EXPECT_EQ(project.Build(PlanSounds).errors, expected);
}

}  // namespace
}  // namespace content
