/*
 * Writes small content projects to disk, runs the asset planners over them, and judges the outcome
 * in one of two ways. Builds that should succeed are read back with the sound driver's own file
 * classes, so names, codecs, loop points and lengths are checked as the driver sees them. Builds
 * that should fail are compared with the expected error texts, including the file and, where one
 * is given, the line. Each test writes its own sources before it calls Build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "content/formats.h"
#include "sound_driver/files/config_file.h"
#include "sound_driver/files/mab_file.h"
#include "sound_driver/files/sab_file.h"
#include "support/content_project.h"

namespace content {
namespace {

using ember::test::ContentProject;
using Errors = std::vector<std::string>;
namespace Sd = QARN::Sd;

// An output that cannot be read comes back as an empty vector instead of failing here, which
// leaves the caller's IsValid assertion to judge it. Banks are looked up as Text resources, the
// kind under which the builder files them.
std::vector<std::uint8_t> ReadOutput(const ContentProject& project, const std::string& resource) {
    return engine::ReadFile(project.Folders().output / engine::ResourcePath(engine::ResourceKind::Text, resource))
        .value_or(std::vector<std::uint8_t>{});
}

const char* const kCategories = "name,max_sounds\nmusic,2\neffects,16\n";

// The sources decide the output names: 7_little.abc becomes tune_007.sab, its number padded to
// three digits, while system_017 from the recipe line keeps its name.
TEST(SoundContent, AnEffectAndATuneBecomeBanksThatTheDriverReads) {
    const ContentProject project;
    project.Write("sounds/categories.csv", kCategories);
    project.Write("sounds/menu.txt", "# The cursor.\nsystem_017  synth 0.05 square 1000 gain -20   # a click\n");
    // The '% once' line is a plain comment in ABC, but the builder takes it as the sign not to
    // loop the tune. The next test leaves it out and gets a loop.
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
    EXPECT_NEAR(effectBank.GetSoundChunk().GetSound(0).GetPlayLength(), 0.05f, 1e-4f);

    std::vector<std::uint8_t> tune = ReadOutput(project, "sound/music/tune_007.sab");
    ASSERT_TRUE(Sd::SabFile::IsValid({tune.data(), tune.size()}));
    const Sd::AudioBinaryFile::Material music = Sd::SabFile({tune.data(), tune.size()}).GetMaterialChunk().Get(0);
    EXPECT_EQ(music.Raw().codec, Sd::Codec::OggVorbis);
    EXPECT_EQ(music.Raw().sampleRate, 32000u);
    EXPECT_FALSE(music.HasLoop()) << "the tune says that it plays once";
    // A bar of eight eighths at 120 quarter notes a minute, and the tail that rings on after it.
    EXPECT_GT(Sd::SabFile({tune.data(), tune.size()}).GetSoundChunk().GetSound(0).GetPlayLength(), 2.0f);
}

// A looping tune has a lead-in before loopStart and then a loop of one whole pass. At 32000
// samples a second, four seconds of music need a loop of at least 128000 samples; a loop that took
// in much of the release tail would run past the 4.1 seconds allowed.
TEST(SoundContent, ALoopingTuneLoopsOnItsLastBarAndNotOnTheReleaseTail) {
    const ContentProject project;
    project.Write("sounds/categories.csv", kCategories);
    // Two bars of 4/4 at 120 quarter notes a minute are four seconds; the piano rings on for a while after them.
    project.Write("music/8_round.abc", "X:1\nT:Round\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nC E G c | c G E C |]\n");
    ASSERT_EQ(project.Build(PlanSounds).errors, Errors{});

    std::vector<std::uint8_t> tune = ReadOutput(project, "sound/music/tune_008.sab");
    ASSERT_TRUE(Sd::SabFile::IsValid({tune.data(), tune.size()}));
    const Sd::AudioBinaryFile::Material music = Sd::SabFile({tune.data(), tune.size()}).GetMaterialChunk().Get(0);
    ASSERT_TRUE(music.HasLoop());
    constexpr double kRate = 32000.0;
    // loopEnd is the last sample inside the loop, so the count needs the + 1: samples 1000 to
    // 128999 make 128000, exactly 4.0 seconds.
    const double loopSeconds = (music.Raw().loopEnd - music.Raw().loopStart + 1) / kRate;
    // The first pass rises from silence; the loop comes round where its ringing tail has died away.
    EXPECT_GT(music.Raw().loopStart, 0u);
    EXPECT_LT(music.Raw().loopStart, music.Raw().loopEnd - music.Raw().loopStart);
    // The MIDI writer may start the notes a few milliseconds late; a whole beat more would throw the loop off.
    EXPECT_GE(loopSeconds, 4.0);
    // One beat at this tempo is 0.5 seconds, so a beat too many would measure about 4.5 and fail
    // here.
    EXPECT_LT(loopSeconds, 4.1);
    // A looping tune plays for as long as its loop.
    const Sd::SabFile::Sound record = Sd::SabFile({tune.data(), tune.size()}).GetSoundChunk().GetSound(0);
    EXPECT_NEAR(record.GetPlayLength(), loopSeconds, 1e-4);
}

// The opening lines set the tempo and the beats in a bar. Each 'section' line gives a name, a
// number of bars and the section to play next, and its own ABC text follows. The two voices of a
// section become its layers. main names itself as next, which is what makes it loop.
const char* const kTwoSections = R"(# A little piece.
tempo 120
beats 4
section intro bars=1 next=main
X:1
M:4/4
L:1/4
Q:1/4=120
K:C
V:1
C D E F |]
V:2
C,4 |]
section main bars=2 next=main
X:1
M:4/4
L:1/4
Q:1/4=120
K:C
V:1
G A B c | c B A G |]
V:2
G,4 | C,4 |]
)";

TEST(SoundContent, AnInteractiveTuneBecomesAMusicBankWithALayerForEachVoice) {
    const ContentProject project;
    project.Write("sounds/categories.csv", kCategories);
    project.Write("music/9_piece.tune", kTwoSections);
    ASSERT_EQ(project.Build(PlanSounds).errors, Errors{});

    std::vector<std::uint8_t> bytes = ReadOutput(project, "sound/music/tune_009.sab");
    ASSERT_TRUE(Sd::MabFile::IsValid({bytes.data(), bytes.size()}));
    const Sd::MabFile file({bytes.data(), bytes.size()});
    const Sd::MabFile::Music music = file.GetMusicChunk().Get(0);
    EXPECT_EQ(music.GetNumber(), 9);
    ASSERT_EQ(music.Raw().sectionCount, 2);
    EXPECT_EQ(music.Raw().modeCount, 1);
    // At 120 beats a minute a bar of four beats is two seconds.
    const Sd::MabFile::Section intro = music.GetSection(0);
    const Sd::MabFile::Section main = music.GetSection(1);
    EXPECT_EQ(intro.GetName(), "intro");
    EXPECT_EQ(intro.Raw().nextSection, 1);
    EXPECT_EQ(intro.Raw().endSample, 64000);
    EXPECT_TRUE(main.LoopsOnItself());
    // Counted from the section's own start, two bars give 128000. Counted from the start of the
    // piece it would be 192000.
    EXPECT_EQ(main.Raw().endSample, 128000);
    ASSERT_EQ(main.Raw().layerCount, 2);
    const Sd::AudioBinaryFile::Material layer = file.GetMaterialChunk().Get(main.GetLayer(1).Raw().materialIndex);
    EXPECT_EQ(layer.Raw().codec, Sd::Codec::OggVorbis);
    // endSample is one past the end while loopEnd is the last sample played, hence 127999 against
    // 128000.
    EXPECT_EQ(layer.Raw().loopEnd, 127999u);
    EXPECT_FALSE(file.GetMaterialChunk().Get(intro.GetLayer(0).Raw().materialIndex).HasLoop());
    // One pass: the introduction's bar and the main section's two.
    EXPECT_FLOAT_EQ(music.GetPlayLength(), 6.0f);
}

TEST(SoundContent, AnInteractiveTuneNamesOnlyItsOwnSections) {
    const ContentProject project;
    project.Write("sounds/categories.csv", kCategories);
    project.Write("music/9_piece.tune", "tempo 120\nbeats 4\nsection intro bars=1 next=nowhere\nX:1\nK:C\nC4 |]\n");
    EXPECT_EQ(project.Build(PlanSounds).errors, Errors{"content/music/9_piece.tune:3: there is no section 'nowhere'"});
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
        // A new project for each case keeps one bad line from adding its error to the next case's
        // list.
        const ContentProject project;
        project.Write("sounds/categories.csv", kCategories);
        project.Write("sounds/bad.txt", c.line);
        EXPECT_EQ(project.Build(PlanSounds).errors, Errors{c.error}) << c.line;
    }
}

// What a script or a map asks to hear must ship: the builder refuses the rest, with the line that asked.
TEST(SoundContent, RefusesAScriptOrSceneThatPlaysASoundThatDoesNotShip) {
    const ContentProject project;
    project.Write("sounds/categories.csv", kCategories);
    project.Write("sounds/menu.txt", "system_121 synth 0.05 sine 440\n");
    project.Write("figures/figures.csv", "graphic,name\n");
    // Scripts name a sound without its ".sab": one written with it asks for a name that nothing ships.
    project.Write("scripts/a.txt",
                  "a|Music no 5\n|Chime\n|Knock\n|Sound system_999\n|Sound system_121\n|Sound system_121.sab\n"
                  "|Music stop\n|end\n");
    project.Write(
        "scripts/objects.csv",
        "name,command,a,b,c,d\nobj001,sound,scene_030,,,\nobj002,music,stop,,,\nobj003,sound,system_121,,,\n");
    // The command decides the family and the number is padded: SePlayAtUnit:12 asks for scene_012,
    // IfHit_HitSound:7 for scene_007 and SePlayC:3 for battle_003. SePlayB:121 draws no error,
    // since system_121 ships.
    project.Write("scenes/ally.scene",
                  "scripts 1\ndefault swing\nscript swing 0\n0: SePlayAtUnit:12_target / SePlayB:121\n"
                  "4: IfHit_HitSound:7_0 / SePlayC:3\n8: EndScript\n");
    // Script errors give line and column, both counted from 1: in 'a|Music no 5' the command
    // starts at column 3. The table gives only a line, and the scene neither. Chime carries no
    // number in the script, yet it asks for system_120.
    const Errors expected = {
        "content/scenes/ally.scene: there is no sound 'battle_003.sab'",
        "content/scenes/ally.scene: there is no sound 'scene_007.sab'",
        "content/scenes/ally.scene: there is no sound 'scene_012.sab'",
        "content/scripts/a.txt:1:3: there is no sound 'tune_005.sab'",
        "content/scripts/a.txt:2:2: there is no sound 'system_120.sab'",
        "content/scripts/a.txt:4:2: there is no sound 'system_999.sab'",
        "content/scripts/a.txt:6:2: there is no sound 'system_121.sab.sab'",
        "content/scripts/objects.csv:2: there is no sound 'scene_030.sab'",
    };
    // All three planners work on one Builder, so what the scripts and scenes ask for is checked
    // against the sounds that PlanSounds planned.
    Errors errors = project
                        .Build([](Builder& builder) {
                            PlanSounds(builder);
                            PlanEventScripts(builder);
                            PlanSceneScripts(builder);
                        })
                        .errors;
    // The expected list is alphabetical. Sorting makes the order of reporting irrelevant, but an
    // error reported twice would still fail the comparison.
    std::ranges::sort(errors);
    EXPECT_EQ(errors, expected);
}

TEST(SoundContent, RefusesAMapWhoseTuneDoesNotShip) {
    const ContentProject project;
    project.Write("maps/maps.csv",
                  "id,name,background,place,music\n0,square,battle/road,1,33\n1,inn,battle/road,2,0\n");
    // The list names pictures and places too, which this project leaves out: only what it says of sounds counts here.
    Errors sounds;
    std::ranges::copy_if(project.Build(PlanMaps).errors, std::back_inserter(sounds),
                         [](const std::string& error) { return error.find("sound") != std::string::npos; });
    EXPECT_EQ(sounds, Errors{"content/maps/maps.csv:2: there is no sound 'tune_033.sab'"})
        << "a map without music keeps what plays";
}

TEST(SoundContent, AFailedRecipeNamesItsLine) {
    const ContentProject project;
    project.Write("sounds/categories.csv", kCategories);
    project.Write("sounds/bad.txt", "# Nothing here.\nbattle_001 synth 0.1 nosuchwave 440\n");
    const BuildResult result = project.Build(PlanSounds);
    ASSERT_EQ(result.errors.size(), 1u);
    // Only the start of the message is fixed by the test. The line number counts the comment line
    // above the recipe, hence 2.
    EXPECT_TRUE(result.errors[0].starts_with("content/sounds/bad.txt:2: sox failed")) << result.errors[0];
}

TEST(SoundContent, TwoSourcesForOneSoundAreRefused) {
    const ContentProject project;
    project.Write("sounds/categories.csv", kCategories);
    project.Write("sounds/a.txt", "scene_002 synth 0.1 sine 440\n");
    project.Write("sounds/b.txt", "scene_002 synth 0.1 sine 880\n");
    // One clash gives two errors, one for the output file and one for the sound's name. a.txt
    // keeps the sound and b.txt is blamed. This list is compared unsorted, so the order of the two
    // messages counts.
    const Errors expected = {
        "content/sounds/b.txt: text asset 'sound/effects/scene_002.sab' is also defined in sounds/a.txt",
        "content/sounds/b.txt:1: sound 'scene_002.sab' is also defined in sounds/a.txt",
    };
    EXPECT_EQ(project.Build(PlanSounds).errors, expected);
}

}  // namespace
}  // namespace content
