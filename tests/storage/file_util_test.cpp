/*
 * Checks how files, textures, background loads and text tables get from their sources to the code
 * that reads them. Tests on the Files fixture write any sources of their own, call Build, and then
 * load from the content folder that it made. Asynchronous work has a part on a pool thread and a
 * part on the main thread, so results are looked at after FinishJobs or, in the engine tests,
 * after a Frame. Kept textures, the progress and the list registry are shared state, which is why
 * the fixture shuts the files down and the registry test starts by clearing.
 */
#include "storage/file_util.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "content/formats.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/texture.h"
#include "engine/input/injected_input.h"
#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "engine/platform/thread_pool.h"
#include "engine/scene/scene_object.h"
#include "storage/background_job.h"
#include "storage/delimited_text_table.h"
#include "storage/named_tables.h"
#include "storage/text_line_tables.h"
#include "storage/text_resource.h"
#include "support/content_project.h"
#include "support/engine_test.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

using Rows = std::vector<DelimitedTextTable::Row>;

/// The game's files, from a content folder that the real builder makes for the test.
class Files : public ::testing::Test {
protected:
    // The files are shut down here because the project member is destroyed only after this body
    // has run. The content folder then goes back to the one in use before the test.
    ~Files() override {
        FileUtil::Shutdown();
        GameMain::ClearRegistry();
        engine::folders::SetContent(_usualContent);
    }

    // Returns the builder's error messages, so an empty list means success. Both pictures are 3 by
    // 5, which lets a test tell them from the placeholder texture of 2 by 2.
    std::vector<std::string> Build() {
        const engine::Bytes picture = engine::EncodePng({3, 5, std::vector<engine::Color32>(15, {200, 100, 50})});
        engine::folders::SetContent(_project.Folders().output);
        return _project
            .Build([&picture](content::Builder& builder) {
                content::PlanTextTables(builder);
                builder.Add("fixtures", [&picture](content::Job& job) {
                    job.WritePacked("menu/frame.png", picture);
                    job.WritePacked("event/sky.png", picture);
                    job.WritePacked("both.txt", AsBytes("packed"));
                    job.WriteResource(engine::ResourceKind::Text, "note", AsBytes("resource"));
                });
            })
            .errors;
    }

    // The order matters: work on the pool posts its last step to the main thread, so running the
    // posted steps before the pool is idle could miss some.
    static void FinishJobs() {
        engine::ThreadPool::Shared().WaitUntilIdle();
        engine::ThreadPool::Shared().RunPosted();
    }

    test::ContentProject _project;
    // Taken when the fixture is made, before Build points the content folder elsewhere.
    std::filesystem::path _usualContent = engine::folders::Content();
};

TEST_F(Files, StreamsPreferPlainFilesWhileByteReadsSeeOnlyThePack) {
    Build();
    for (const char* name : {"both.txt", "plain.txt", "../outside.txt"}) {
        // The file outside the folder is really written, so the null stream below comes from its
        // path and not from its absence.
        ASSERT_TRUE(engine::ReplaceFile(engine::folders::Streaming() / name, AsBytes("plain")));
    }
    EXPECT_EQ(FileUtil::OpenStream("both.txt")->ReadToEnd(), ToBytes("plain"));
    EXPECT_EQ(FileUtil::ReadBytes("both.txt"), ToBytes("packed"));
    EXPECT_TRUE(FileUtil::Exists("plain.txt"));
    EXPECT_EQ(FileUtil::ReadBytes("plain.txt"), std::nullopt);
    EXPECT_EQ(FileUtil::OpenStream("../outside.txt"), nullptr);
    EXPECT_FALSE(FileUtil::Preload("missing"));
}

TEST_F(Files, APreloadedTextureIsSharedByFileNameAndNeverReleased) {
    // The line with a star is kept as a texture, the other one as bytes.
    _project.Write("preload/test.txt", "*menu/frame.png\nboth.txt\n");
    _project.Write("preload/draws.list", "T/0/0 5/10/5/10/0 - c cbr22 - -\n");
    ASSERT_EQ(Build(), std::vector<std::string>());
    // The draw combinations of the list are queued for the renderer to prepare once it draws.
    engine::Renderer renderer([] {});
    FileUtil::PreloadFromList();
    EXPECT_TRUE(renderer.HasQueuedPreparations());
    // A kept texture is found by "frame" alone, whatever the folder and extension. The sky picture
    // is not on the list, so its load makes a texture that its release ends.
    const engine::TextureHandle kept = FileUtil::LoadTexture("elsewhere/frame.jpg", true);
    const engine::TextureHandle own = FileUtil::LoadTexture("event/sky.png");
    EXPECT_EQ(kept->GetHeight(), 5);
    EXPECT_EQ(own->GetName(), "sky");
    FileUtil::ReleaseTexture(kept);
    FileUtil::ReleaseTexture(own);
    EXPECT_TRUE(kept);
    // A handle tests false once its texture has ended, so the caller's own copy shows the release.
    EXPECT_FALSE(own);
    // A picture that does not exist gives the placeholder and not an empty handle.
    EXPECT_EQ(FileUtil::LoadTexture("missing.png")->GetWidth(), 2);
}

TEST_F(Files, AKeptTextureLetGoOfEndsAndIsKeptAgainFromADecodeAheadOrAsItIsWhereItIsStillHeld) {
    _project.Write("preload/test.txt", "*menu/frame.png\n");
    ASSERT_EQ(Build(), std::vector<std::string>());
    FileUtil::PreloadFromList();
    // The temporary handle ends with this statement and only a weak pointer stays, so the test
    // itself does not hold the texture when it is let go of.
    const std::weak_ptr<engine::Object> first = FileUtil::LoadTexture("menu/frame.png")->weak_from_this();
    FileUtil::LetGoOfKeptTexture("elsewhere/frame.jpg");
    EXPECT_TRUE(first.expired()) << "nothing else held it";
    // Meanwhile it is a picture as any other, which its release ends.
    const engine::TextureHandle meanwhile = FileUtil::LoadTexture("menu/frame.png");
    EXPECT_EQ(meanwhile->GetHeight(), 5);
    FileUtil::ReleaseTexture(meanwhile);
    EXPECT_FALSE(meanwhile);
    FileUtil::LetGoOfKeptTexture("event/sky.png");  // Not a kept one: nothing to let go of.

    // The tests below compare with this count and not with zero, so decodes already waiting do not
    // matter.
    const std::size_t pending = FileUtil::PendingDecodeCount();
    FileUtil::KeepTexturesAgain();
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending + 1) << "it decodes on a pool thread";
    FinishJobs();
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending) << "made and kept without waiting for a load";
    {
        // The braces end this handle before the texture is let go of again. Were it still held, it
        // would be kept again as it is, and no decode would start.
        const engine::TextureHandle again = FileUtil::LoadTexture("menu/frame.png");
        FileUtil::ReleaseTexture(again);
        EXPECT_TRUE(again);
        EXPECT_EQ(again->GetHeight(), 5);
    }

    // A screen that shows it before its decode is done takes the decode, and it stays kept.
    FileUtil::LetGoOfKeptTexture("menu/frame.png");
    FileUtil::KeepTexturesAgain();
    {
        const engine::TextureHandle early = FileUtil::LoadTexture("menu/frame.png");
        EXPECT_EQ(early->GetPixel(2, 4), engine::Color32(200, 100, 50));
        // Getting the same texture twice shows that it is kept: a picture that is not kept gets a
        // new one at each load.
        EXPECT_EQ(FileUtil::LoadTexture("menu/frame.png"), early);
    }
    // Let go of again before its decode is done, it is decoded afresh at the next keeping.
    FileUtil::LetGoOfKeptTexture("menu/frame.png");
    FileUtil::KeepTexturesAgain();
    FileUtil::LetGoOfKeptTexture("menu/frame.png");
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending) << "the decode is dropped";
    // Lets the dropped decode run to its end. If its late result were kept after all, the next
    // keeping would have nothing to decode and the count below would be wrong.
    FinishJobs();
    FileUtil::KeepTexturesAgain();
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending + 1);
    FinishJobs();
    const engine::TextureHandle later = FileUtil::LoadTexture("menu/frame.png");
    EXPECT_EQ(FileUtil::LoadTexture("menu/frame.png"), later);

    // One that is still shown somewhere while let go of is kept again as it is, without a decode.
    FileUtil::LetGoOfKeptTexture("menu/frame.png");
    FileUtil::KeepTexturesAgain();
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending);
    // It is the very texture that was held throughout, so a screen showing it and later loads
    // share one.
    EXPECT_EQ(FileUtil::LoadTexture("menu/frame.png"), later);
}

TEST_F(Files, PreloadsCountThePacksSizesWithAMissingNameAsMinusOne) {
    // The blank line has to be passed over: counted as a missing name, it would bring the total
    // from 6 down to 5.
    _project.Write("preload/test.txt", "both.txt\n\n");
    ASSERT_EQ(Build(), std::vector<std::string>());
    // The six bytes of "packed" are less than one KiB, and the report rounds down.
    EXPECT_EQ(FileUtil::PreloadFromList(), "preloaded 0 KiB");
    EXPECT_EQ(FileUtil::PreloadedTotal(), 6);
    // A name already kept is not counted again.
    EXPECT_TRUE(FileUtil::Preload("both.txt"));
    EXPECT_FALSE(FileUtil::Preload("missing"));
    EXPECT_FALSE(FileUtil::Preload("missing"));
    // Each failed preload adds -1, even for a name that failed before, so two of them turn 6 into
    // 4.
    EXPECT_EQ(FileUtil::PreloadedTotal(), 6 - 2);
}

TEST_F(Files, WholeWritesKeepWhatLiesPastThemAndReadsIntoABufferStopAtEitherEnd) {
    Build();
    const std::filesystem::path path = engine::folders::Streaming() / "written.bin";
    EXPECT_TRUE(FileUtil::WriteAllBytes(path, AsBytes("longer text")));
    // Writing does not shorten a file that is already there: four new bytes replace the first four
    // of eleven, and "er text" stays.
    EXPECT_TRUE(FileUtil::WriteAllBytes(path, AsBytes("LONG")));
    EXPECT_EQ(engine::ReadFile(path), ToBytes("LONGer text"));
    // A path below a plain file cannot be created, and the failure comes back as false, not as an
    // exception.
    EXPECT_FALSE(FileUtil::WriteAllBytes(path / "under a file", AsBytes("x")));

    Bytes small(4, '-');
    // One file lies plainly in the streaming folder and the other only in the pack, so both
    // sources are read. A missing name leaves the buffer as it was.
    FileUtil::ReadInto("written.bin", small);
    EXPECT_EQ(small, ToBytes("LONG"));
    Bytes large(8, '-');
    FileUtil::ReadInto("both.txt", large);
    EXPECT_EQ(large, ToBytes("packed--"));
    FileUtil::ReadInto("missing", large);
    EXPECT_EQ(large, ToBytes("packed--"));
}

TEST(FileHelpers, NumbersGridsAndTheStopwatch) {
    // A power of two stays as it is and other values go up, as 5 to 8. The last case is the
    // largest power of two that an int of 32 bits can hold.
    for (const auto& [value, power] : std::vector<std::pair<int, int>>{{1, 1}, {5, 8}, {64, 64}, {1 << 30, 1 << 30}}) {
        EXPECT_EQ(FileUtil::NextPowerOfTwo(value), power) << value;
    }
    // A dollar sign marks hexadecimal, where spaces and letter case do not matter, and an empty
    // text counts as 0. Trailing letters in a decimal number are refused.
    for (const auto& [text, value] :
         std::vector<std::pair<std::string, int>>{{"$1F", 31}, {"$ 1f ", 31}, {"", 0}, {"-12", -12}}) {
        EXPECT_EQ(FileUtil::ParseInt(text), value) << text;
    }
    EXPECT_THROW(FileUtil::ParseInt("12a"), DataError);
    // The sizes run from the outermost level inwards: 2 grids of 3 rows with 4 zeros each.
    const auto cube = FileUtil::NewIntCube(2, 3, 4);
    ASSERT_EQ(cube.size(), 2U);
    EXPECT_EQ(cube[1], FileUtil::NewIntGrid(3, 4));
    EXPECT_EQ(cube[1][2], std::vector<int>(4));

    FileUtil::RestartStopwatch();
    const std::string held = FileUtil::ReportStopwatch("load", true);
    EXPECT_TRUE(held.starts_with("load 00:00:00.")) << held;
    EXPECT_EQ(held.size(), std::string("load 00:00:00.00").size());
    // The first report was told to hold the watch, so this one has to repeat its text down to the
    // hundredths.
    EXPECT_EQ(FileUtil::ReportStopwatch("load", false), held);
}

class FramedFiles : public test::EngineTest {};

TEST_F(FramedFiles, AResourceLoadedAsideIsHandedOverByAnObjectThatEndsOnceItHasDelivered) {
    // The loads may finish in any order, so the results are compared as a multiset.
    std::multiset<std::string> received;
    const auto receive = [&received](std::optional<Bytes> bytes) {
        received.emplace(bytes ? std::string(AsText(*bytes).substr(0, 1)) : "none");
    };
    const std::string first(AsText(*engine::ReadResource(engine::ResourceKind::Text, "names/variables")).substr(0, 1));
    BackgroundJob::LoadResourceAsync(engine::ResourceKind::Text, "names/variables", receive);
    BackgroundJob::LoadResourceAsync(engine::ResourceKind::Text, "missing", receive);
    // The callback that throws must not keep the others from their results or leave its load
    // pending. Its error is reported and counted once below.
    BackgroundJob::LoadResourceAsync(engine::ResourceKind::Text, "names/maps",
                                     [](const auto&) { throw std::runtime_error("expected failure"); });
    EXPECT_EQ(BackgroundJob::PendingLoadCount(), 3);
    EXPECT_TRUE(engine::SceneObject::Find(ResourceLoadBehaviour::kObjectName));
    // The reading is done by now, but the callbacks run in the frame that follows, on the main
    // thread.
    engine::ThreadPool::Shared().WaitUntilIdle();
    Frame();
    EXPECT_EQ(received, (std::multiset<std::string>{first, "none"}));
    EXPECT_EQ(BackgroundJob::PendingLoadCount(), 0);
    EXPECT_EQ(TakeErrorCount(), 1);
    // The object still lives through the frame in which it delivers, and only the next one shows
    // it gone.
    Frame();
    EXPECT_FALSE(engine::SceneObject::Find(ResourceLoadBehaviour::kObjectName));
}

TEST_F(FramedFiles, AnInjectedButtonCountsOnceBesideTheHeldButtonsAndTheStick) {
    FileUtil::InjectButton(33);
    engine::InjectedInput::SetPadButton("a", true);
    engine::InjectedInput::SetPadAxis("leftx", -1.0f);
    engine::InjectedInput::SetPadAxis("lefty", -1.0f);
    // Pad input set by a test takes effect with a frame, so the buttons are read after it.
    Frame();
    constexpr int kSouth = 1 << 0;
    constexpr int kInjected = 1 << 1;
    EXPECT_EQ(FileUtil::ReadPadButtons(), kInjected | kSouth | 0x10000 | 0x20000);
    // The first read uses up the injected button, while the held button and the stick come back
    // with each read.
    EXPECT_EQ(FileUtil::ReadPadButtons(), kSouth | 0x10000 | 0x20000);
    engine::InjectedInput::SetPadButton("a", false);
    engine::InjectedInput::SetPadAxis("leftx", 0.75f);
    engine::InjectedInput::SetPadAxis("lefty", 0.5f);
    Frame();
    // The sideways push of 0.75 counts as a direction but the 0.5 on the other axis does not, so
    // one bit is left.
    EXPECT_EQ(FileUtil::ReadPadButtons(), 0x40000);
}

TEST_F(FramedFiles, ARecursiveDestroyTakesTheWholeTreeAtTheEndOfTheFrame) {
    const engine::SceneObjectHandle root = engine::SceneObject::Create("root");
    std::vector<engine::SceneObjectHandle> tree{root};
    for (int i = 0; i < 2; ++i) {
        tree.push_back(engine::SceneObject::Create("child"));
        tree.back()->SetParent(root);
        tree.push_back(engine::SceneObject::Create("grandchild"));
        // The grandchild was just added, so the second place from the end holds its parent. The
        // tree becomes a root with two branches of two objects.
        tree.back()->SetParent(tree[tree.size() - 2]);
    }
    FileUtil::DestroyRecursive(root);
    // The objects are only marked here and stay alive until the frame ends, unlike the immediate
    // destroy at the end of this test.
    EXPECT_TRUE(std::ranges::all_of(tree, [](const auto& object) { return static_cast<bool>(object); }));
    Frame();
    EXPECT_TRUE(std::ranges::none_of(tree, [](const auto& object) { return static_cast<bool>(object); }));

    const engine::SceneObjectHandle now = engine::SceneObject::Create("now");
    FileUtil::DestroyImmediate(now);
    EXPECT_FALSE(now);
}

TEST_F(Files, DeferredTexturesArriveWhileTheMainThreadReadsToo) {
    Build();
    std::vector<engine::TextureHandle> textures;
    for (int i = 0; i < 40; ++i) {
        textures.push_back(FileUtil::LoadTexture("event/sky.png", true));
        // Reads the pack on the main thread while pool threads may be reading pictures from it, so
        // the two must not disturb each other.
        EXPECT_EQ(FileUtil::ReadBytes("both.txt"), ToBytes("packed"));
    }
    // This texture is gone before its picture arrives. Its job still has to run to the end, which
    // makes 41 jobs for 40 textures held.
    FileUtil::ReleaseTexture(FileUtil::LoadTexture("event/sky.png", true));
    // Until the picture arrives, the handle shows the placeholder.
    EXPECT_EQ(textures.front()->GetHeight(), 2);
    EXPECT_EQ(BackgroundJob::RunningCount(), 41);
    FinishJobs();
    EXPECT_TRUE(BackgroundJob::IsIdle());
    for (const engine::TextureHandle& texture : textures) {
        // The pixel (2, 4) lies outside a placeholder of 2 by 2, so the handles given out earlier
        // now show the real picture.
        EXPECT_EQ(texture->GetPixel(2, 4), engine::Color32(200, 100, 50));
    }
}

TEST_F(Files, PicturesDecodedSoonAreTakenByTheLoadThatNeedsThem) {
    Build();
    for (const std::string_view name : {"event/sky.png", "missing.png"}) {
        FileUtil::DecodeSoon(name);
        // Asking twice for one name must do no harm, nor may a name that does not exist.
        FileUtil::DecodeSoon(name);
    }
    const engine::TextureHandle sky = FileUtil::LoadTexture("event/sky.png");
    EXPECT_EQ(sky->GetPixel(2, 4), engine::Color32(200, 100, 50));
    EXPECT_EQ(sky->GetName(), "sky");
    EXPECT_EQ(FileUtil::LoadTexture("missing.png")->GetWidth(), 2);
    // The decode was taken: a second load decodes afresh.
    EXPECT_EQ(FileUtil::LoadTexture("event/sky.png")->GetPixel(2, 4), engine::Color32(200, 100, 50));
    // Leaves no decode running on the pool while the fixture shuts the files down.
    engine::ThreadPool::Shared().WaitUntilIdle();
}

TEST_F(Files, AsynchronousReadsCallBackAndFinishEvenWhenTheCallbackThrows) {
    Build();
    std::multiset<std::string> received;
    const auto receive = [&received](std::optional<Bytes> bytes) { received.emplace(bytes ? AsText(*bytes) : "none"); };
    BackgroundJob::ReadBytesAsync("both.txt", receive);
    BackgroundJob::ReadBytesAsync("missing", receive);
    // A callback that throws must still end its job, or IsIdle below would stay false.
    BackgroundJob::ReadBytesAsync("both.txt", [](const auto&) { throw std::runtime_error("expected failure"); });
    FinishJobs();
    EXPECT_EQ(received, (std::multiset<std::string>{"packed", "none"}));
    EXPECT_TRUE(BackgroundJob::IsIdle());
    // Takes away the expected error, so that it is not left for whatever looks at the reported
    // errors next.
    engine::ClearReportedErrors();
}

TEST_F(Files, AJobRunsFromItsStartUntilItsLastStepHasRunOnTheMainThread) {
    const auto job = std::make_shared<BackgroundJob>();
    // A job that was never started counts as done.
    EXPECT_TRUE(BackgroundJob::IsDone(*job));
    BackgroundJob::StartJob(*job);
    EXPECT_FALSE(BackgroundJob::IsDone(*job));
    engine::ThreadPool::Shared().WaitUntilIdle();
    // The pool is idle, yet the job still counts as running, because its last step waits for
    // RunPosted.
    EXPECT_EQ(BackgroundJob::RunningCount(), 1);
    engine::ThreadPool::Shared().RunPosted();
    EXPECT_TRUE(BackgroundJob::IsDone(*job));
    EXPECT_TRUE(BackgroundJob::IsIdle());
}

TEST_F(Files, NameTablesGoFromTheirSourcesToTheScripts) {
    _project.Write("names/variables/story.csv", "index,name\n3,lamp_lit\n511,lamp_oil\n");
    _project.Write("names/maps.csv", "index,japanese,english\n7,村,Village\n");
    _project.Write("names/constants.csv", "name,value\nprice,0x1234\n");
    // These values are set so that they can be seen to go: once the tables are built and read, the
    // progress is back at its start, with 0 for the value and no character for the member.
    GameMain::SetProgressValue(3, 1);
    GameMain::Progress()._members[0] = 1;
    ASSERT_EQ(Build(), std::vector<std::string>());

    TextLineTables tables;
    EXPECT_EQ(GameMain::GetProgressValue(3), 0);
    EXPECT_EQ(GameMain::Progress()._members[0], kNoCharacter);
    EXPECT_EQ(tables.IndexOf("lamp_oil"), 511);
    ASSERT_EQ(tables.CollectByPrefix("lamp"), 2);
    // MatchIndex goes through the matches of the CollectByPrefix call before it, so the two belong
    // together in this order.
    EXPECT_EQ(tables.MatchIndex(0), 3);
    EXPECT_EQ(tables.CodeOf("price"), 0x1234);
    EXPECT_EQ(tables.CodeOf(""), -1);
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    // Labels are looked up in the current language only. The English label is therefore unknown
    // after the change to Japanese, and the same map 7 is found by its Japanese one.
    EXPECT_EQ(tables.IndexOfLabel("Village"), 7);
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    EXPECT_EQ(tables.IndexOfLabel("Village"), -1);
    EXPECT_EQ(tables.IndexOfLabel("村"), 7);
}

TEST_F(Files, TheBuilderNamesTheLineOfEachMistake) {
    _project.Write("names/variables.csv", "index,name\n512,too_far\n");
    _project.Write("names/maps.csv", "index,japanese,english\n1,a|b,c\n");
    _project.Write("menu_tables/plans.csv", "id\nmany\n");
    _project.Write("preload/draws.list",
                   "# Drawn ahead.\nT/0/0 5/10/5/10/0 - c cbr22 - -\nT/0/0 5/10/5/10/0 4w c - - -\n");
    const std::vector<std::string> errors = Build();
    EXPECT_EQ(errors.size(), 4U);
    for (const std::string& error : errors) {
        const bool named = error.find(".csv:2") != std::string::npos || error.find("draws.list:3") != std::string::npos;
        EXPECT_TRUE(named) << error;
    }
}

TEST(TextLineTables, KeepsCarriageReturnsAndRefusesShortPairTables) {
    std::string pairs = "head\nhead\n";
    // The pair tables must have this many rows, so they are filled up to let the tests look at the
    // other two texts.
    for (int row = 0; row < TextLineTables::kPairCount; ++row) {
        pairs += "a|b\n";
    }
    const TextLineTables tables(
        {"head\nhead\nABC,1\r\nDEF\r\n", pairs, pairs, pairs, "head\nhead\nx1234,code\nx0000,cut"});
    EXPECT_EQ(tables.IndexOf("ABC"), 0);
    // A name ends at its comma, which is why ABC is clean, but without a comma the carriage return
    // stays part of the name.
    EXPECT_EQ(tables.IndexOf("DEF\r"), 1);
    // Nothing follows the last line end, and that empty row is found as index 2. Index 3 has no
    // row at all and gets a made-up name from its number.
    EXPECT_EQ(tables.IndexOf(""), 2);
    EXPECT_EQ(tables.VariableNames()[3], "unnamed_003");
    // The hexadecimal digits are two bytes with the low one first, so x1234 is 0x3412.
    EXPECT_EQ(tables.CodeOf("code"), 0x3412);
    // The last row has no line end and gives no constant.
    EXPECT_EQ(tables.CodeOf("cut"), -1);
    // Nine characters go, leaving the second line end. An empty line and the first pair now pass
    // for the two head lines, so the table is one row short.
    EXPECT_THROW(TextLineTables({"", pairs, pairs.substr(4 + 5), pairs, ""}), engine::DataError);
}

TEST(TextLineTables, ANameThatTwoRowsGiveAndAConstantWithoutAValueAreRefusedWhenRead) {
    std::string pairs = "head\nhead\n";
    for (int row = 0; row < TextLineTables::kPairCount; ++row) {
        pairs += "a|b\n";
    }
    const std::string head = "head\nhead\n";
    // Each case damages one text and leaves the other valid: a variable named twice, a constant
    // named twice, a value with too few digits and one that is not hexadecimal.
    const std::pair<std::string, std::string> refused[] = {
        {head + "met_elder\nheard_elder\nmet_elder\n", head},
        {head, head + "x1234,gate\nx0001,gate\n"},
        {head, head + "x12,short\n"},
        {head, head + "xZZ12,letters\n"},
    };
    for (const auto& [variables, codes] : refused) {
        try {
            TextLineTables({variables, pairs, pairs, pairs, codes});
            ADD_FAILURE() << "taken: " << variables << codes;
        } catch (const engine::DataError& error) {
            const std::string_view message = error.what();
            EXPECT_TRUE(message.find("names/") != std::string_view::npos) << message;
        }
    }
    // Rows left empty name nothing, so any number of them may stand.
    EXPECT_NO_THROW(TextLineTables({head + "a\n\n\nb\n", pairs, pairs, pairs, head + "x0100,one\n"}));
}

TEST(DelimitedTextTable, SplitsAtEverySeparatorAndAnyLineEnd) {
    // The last case drops the byte order mark and takes CR LF, LF and a lone CR each as one line
    // end. An empty line is a row with one empty field, a trailing comma adds an empty field, and
    // the final line end adds no row.
    const std::pair<const char*, Rows> cases[] = {
        {"", {}},
        {"a,b,,c", {{"a", "b", "", "c"}}},
        {"\xEF\xBB\xBFx\r\n\ny,\rz\n", {{"x"}, {""}, {"y", ""}, {"z"}}},
    };
    for (const auto& [text, rows] : cases) {
        DelimitedTextTable table;
        table.Parse(text, ',');
        EXPECT_EQ(table.rows, rows);
        EXPECT_EQ(table.count, std::ssize(rows));
    }
}

TEST(NamedTables, RowsTakeTheirTextsFromTheMessagesOrTheirOwnFields) {
    // Language 1 is English and 0 is Japanese, matching the fields and texts whose names end in 1
    // and 0.
    const auto english = [](MessageCategory category, int id) { return MessageTable::GetText(category, id, 1); };
    std::string text;
    // One text serves all the tables. Its 267 rows reach past the 256 skills, to where the actions
    // take their texts from other places.
    for (int row = 0; row < 267; ++row) {
        text += std::to_string(row) + ",1,2,3,4,5,own info ja,own info en\n";
    }
    MessageTable::Load();
    NamedTableRows lists;
    for (const std::string_view name : NamedTableSet::kTableNames) {
        NamedTableSet::ParseTable(name, text, lists);
    }
    // If the message were empty, the comparison after it would hold even with no text found.
    ASSERT_NE(english(MessageCategory::Item, 1), "");
    EXPECT_EQ(lists.categories[0].name1, english(MessageCategory::Item, 1));
    // Past the rows that have messages, a category takes its name from its own fields, here the
    // third.
    EXPECT_EQ(lists.categories[259].name1, "2");
    EXPECT_EQ(lists.categories[259].valueB, 5);
    EXPECT_EQ(lists.actions[255].id, 255);
    EXPECT_EQ(lists.actions[256].info1, "own info en");
    // Some rows past the skills borrow from another message category, here enemy skill 16, while
    // row 266 uses its own fifth field.
    EXPECT_EQ(lists.actions[259].name1, english(MessageCategory::EnemySkill, 16));
    EXPECT_EQ(lists.actions[266].name0, "4");
    EXPECT_EQ(lists.partyActions[64].col2, english(MessageCategory::Formation, 1));
    EXPECT_EQ(lists.formations[12].col2, "");
    EXPECT_EQ(lists.partyItems[6].info1, english(MessageCategory::SkillInfo, 12));
    // The second column of the party's command pages: what an action costs, how many of an item are left.
    ASSERT_NE(english(MessageCategory::System, 810), "");
    EXPECT_EQ(lists.partyActions[3].fixedText2, english(MessageCategory::System, 810));
    EXPECT_EQ(lists.partyActions[3].fixedText1, MessageTable::GetText(MessageCategory::System, 810, 0));
    for (const int row : {0, 256, 259, 266}) {
        EXPECT_EQ(lists.actions[row].fixedText2, english(MessageCategory::System, 810)) << row;
        EXPECT_EQ(lists.actions[row].fixedText1, MessageTable::GetText(MessageCategory::System, 810, 0)) << row;
    }
    EXPECT_EQ(lists.partyItems[2].fixedText2, english(MessageCategory::System, 1150));

    NamedTableRows cut;
    // The first row is complete and stays in the list. The second lacks a field and throws, so a
    // failed parse leaves the rows before the mistake in place.
    EXPECT_THROW(NamedTableSet::ParseTable(NamedTableSet::kPartyActions, "1,2,3\n1,2\n", cut), std::out_of_range);
    EXPECT_EQ(cut.partyActions.size(), 1U);
    // Past the skills an action needs eight fields, also where it borrows a skill's texts.
    std::string actions;
    for (int row = 0; row < 256; ++row) {
        actions += std::to_string(row) + ",1,2,3\n";
    }
    // Row 256 has its eight fields and is taken, which makes 257 rows. Row 257 has only four,
    // enough for a skill but not here, and stops the parse.
    actions += "256,1,2,3,4,5,6,7\n257,1,2,3\n";
    EXPECT_THROW(NamedTableSet::ParseTable(NamedTableSet::kActions, actions, cut), std::out_of_range);
    EXPECT_EQ(cut.actions.size(), 257U);
    EXPECT_THROW(NamedTableSet::LoadTable("unknown"), engine::DataError);
}

TEST(NamedTables, TheRegistryLoadsEachTableOnceAndStopsLoadingOnceCleared) {
    MessageTable::Load();
    // This refers to the registry's own lists, so calling sizes again shows what the registry
    // holds at that moment.
    const NamedTableRows& lists = ListRegistry::Lists();
    const auto sizes = [&lists] {
        return std::vector<std::size_t>{lists.categories.size(), lists.actions.size(), lists.partyActions.size(),
                                        lists.formations.size(), lists.plans.size(),   lists.partyItems.size()};
    };
    // The registry is shared by the whole program and may already be filled, so the test empties
    // it first.
    ListRegistry::ClearAll();
    ListRegistry::ReloadIfEnabled();
    const std::vector<std::size_t> loaded = sizes();
    EXPECT_EQ(std::ranges::count(loaded, 0U), 0);
    ListRegistry::ReloadIfEnabled();
    EXPECT_EQ(sizes(), loaded) << "a filled list is not read again";
    // The registry fills its own lists, and NamedTableSet does not count as loaded because of
    // that.
    EXPECT_FALSE(NamedTableSet::IsLoaded());
    ListRegistry::ClearIf(false);
    EXPECT_EQ(sizes(), loaded);

    // With true this does two things: it empties the lists and it turns loading off until
    // SetEnabled(true). ClearAll only empties them.
    ListRegistry::ClearIf(true);
    const std::vector<std::size_t> empty(loaded.size(), 0U);
    EXPECT_EQ(sizes(), empty);
    ListRegistry::ReloadIfEnabled();
    EXPECT_EQ(sizes(), empty) << "loading stays stopped";
    ListRegistry::SetEnabled(true);
    ListRegistry::ReloadIfEnabled();
    EXPECT_EQ(sizes(), loaded);

    ListRegistry::ClearAll();
    ListRegistry::ReloadIfEnabled();
    EXPECT_EQ(sizes(), loaded) << "clearing alone does not stop loading";

    const std::pair<std::string_view, int> numbers[] = {{"12", 12}, {"-12", -12}, {"+7", 7}, {"0", 0}};
    for (const auto& [text, value] : numbers) {
        EXPECT_EQ(ListRegistry::ParseInt(text), value) << text;
    }
    // This parser is stricter than FileUtil::ParseInt, which takes an empty text as 0 and "$1F" as
    // 31.
    for (const std::string_view text : {"", "1F", "$1F", "x"}) {
        EXPECT_THROW(ListRegistry::ParseInt(text), engine::DataError) << text;
    }
}

TEST(NamedTables, TablesWhoseRowsDoNotHoldTogetherAreRefusedWithTheirNames) {
    // The rows take texts from the messages, so these have to be loaded before a table is checked.
    MessageTable::Load();
    const auto key = [](std::string_view name) { return std::string(NamedTableSet::kKeyPrefix).append(name); };
    // Makes sure that the text ends with a line end, since a row added below would otherwise run
    // on from the last one.
    const auto shipped = [&key](std::string_view name) {
        std::string text = ReadTextResource(key(name));
        return text.ends_with('\n') ? text : text + '\n';
    };
    EXPECT_NO_THROW(NamedTableSet::CheckAll());
    const std::pair<std::string_view, std::string> cases[] = {
        {NamedTableSet::kPlans, ""},
        {NamedTableSet::kCategories, shipped(NamedTableSet::kCategories) + "5,own,own,1,9999,-1\n"},
        {NamedTableSet::kPartyActions, shipped(NamedTableSet::kPartyActions) + "1,0,0\n"},
        {NamedTableSet::kActions, shipped(NamedTableSet::kActions) + "1,2\n"},
        // A formation beyond the formations' messages showed an empty name and description.
        {NamedTableSet::kFormations, shipped(NamedTableSet::kFormations) + "1\n"},
    };
    for (const auto& [damaged, text] : cases) {
        // Gives the damaged text for one table and the shipped text for the rest, so the error can
        // only be about that table and must begin with its key.
        const auto read = [&](std::string_view name) { return name == damaged ? text : shipped(name); };
        try {
            NamedTableSet::CheckTables(read);
            ADD_FAILURE() << "a damaged copy of " << damaged << " is taken";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(key(damaged))) << error.what();
        }
    }
    // The same reader without damage passes, which shows that the refusals came from the changed
    // rows.
    EXPECT_NO_THROW(NamedTableSet::CheckTables(shipped));
}

}  // namespace
}  // namespace ember
