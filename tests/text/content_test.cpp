// The sources of messages, help topics and menu prefabs, and the files that are made of them.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/formats.h"
#include "engine/platform/errors.h"
#include "menu/screens/settings/options_widgets.h"
#include "storage/byte_writer.h"
#include "support/content_project.h"
#include "text/sources/help_file.h"
#include "text/sources/message_file.h"

namespace ember {
namespace {

const std::string kMessageHeader = "category,id,japanese,english\n";
const std::string kHelpHeader = "topic,category,group,place,heroes,japanese,english\n";

Bytes ReadBuilt(const test::ContentProject& project, const char* name) {
    return engine::ReadFile(project.Folders().PackEntries() / name).value();
}

// An index put together by hand can take shapes that the build would not write.
Bytes Ints(std::initializer_list<int> values) {
    ByteWriter writer;
    for (const int value : values) {
        writer.WriteInt(value);
    }
    return writer.TakeBytes();
}

// Both plans share one build because a prefab's widgets name messages: `msg_system_2` is a mistake
// when no source has system message 2.
void PlanTextsAndPrefabs(content::Builder& builder) {
    content::PlanTexts(builder);
    content::PlanMenuPrefabChecks(builder);
}

TEST(MessageFiles, SeveralSourcesFeedOneCategory) {
    const test::ContentProject project;
    project.Write("text/messages/a.csv", kMessageHeader + "item,5,灯,Lamp\ncharacter,1,レン,Wren\n");
    // The quotes keep the comma inside the cell. The source holds a backslash and an n, which the
    // build turns into a line break.
    project.Write("text/messages/b.csv", kMessageHeader + "item,2,芯,\"Wick,\\nspare\"\n");
    // Comparing with an empty list, instead of asking `empty()`, prints the errors when this
    // fails.
    ASSERT_EQ(project.Build(content::PlanTexts).errors, std::vector<std::string>());

    const auto load = [&](int language) {
        return MessageFile::Decode(ReadBuilt(project, kMessageIndexFiles.at(language)),
                                   ReadBuilt(project, kMessageTextFiles.at(language)));
    };
    EXPECT_EQ(load(0).Text(MessageCategory::Item, 5), "灯");
    const MessageFile english = load(1);
    EXPECT_EQ(english.Text(MessageCategory::Character, 1), "Wren");
    EXPECT_EQ(english.Text(MessageCategory::Item, 2), "Wick,\nspare");
    // The highest item id is 5, so 1 and 4 are gaps: covered, but without text. Id 6 lies past the
    // end and the enemies have no message, so neither is covered.
    EXPECT_EQ(english.Text(MessageCategory::Item, 1), "");
    EXPECT_EQ(english.Text(MessageCategory::Item, 4), "");
    EXPECT_FALSE(english.Covers(MessageCategory::Item, 6));
    EXPECT_FALSE(english.Covers(MessageCategory::Enemy, 1));
}

TEST(MessageFiles, AnEmptyTextIsRefusedAtItsCell) {
    const test::ContentProject project;
    project.Write("text/messages/a.csv", kMessageHeader + "item,5,,Lamp\n");
    // `item,5,` takes seven columns, so the empty cell starts at column 8. In the second source
    // `灯` counts as one column, not as its three bytes, which puts the English cell at column 10.
    EXPECT_EQ(project.Build(content::PlanTexts).errors,
              std::vector<std::string>{"content/text/messages/a.csv:2:8: the japanese text is empty or not UTF-8"});
    project.Write("text/messages/a.csv", kMessageHeader + "item,5,灯,\"\"\n");
    EXPECT_EQ(project.Build(content::PlanTexts).errors,
              std::vector<std::string>{"content/text/messages/a.csv:2:10: the english text is empty or not UTF-8"});
}

TEST(MessageFiles, AnIndexWrittenByHandIsRead) {
    // A category starts with its highest id, followed by pairs of an id and the offset where its
    // text ends; a text begins where the one before ended. Here 5 opens the characters: 1 ends at
    // 1 ("a"), 2 at 3 ("bc"), 5 at 4 ("d"). Reaching id 5 closes the category, and the next 1
    // opens the enemies, whose single text runs from 4 to 6.
    const MessageFile file = MessageFile::Decode(Ints({5, 1, 1, 2, 3, 5, 4, 1, 1, 6}), engine::AsBytes("abcdef"));
    EXPECT_EQ(file.Text(MessageCategory::Character, 2), "bc");
    EXPECT_EQ(file.Text(MessageCategory::Character, 3), "");
    EXPECT_EQ(file.Text(MessageCategory::Character, 5), "d");
    EXPECT_EQ(file.Text(MessageCategory::Enemy, 1), "ef");
    EXPECT_FALSE(file.Covers(MessageCategory::Place, 1));
}

TEST(MessageFiles, AMalformedIndexIsRefused) {
    const std::map<std::string, Bytes> cases{
        {"negative size", Ints({-1})},
        {"huge size", Ints({2000000000, 2000000000, 1})},
        {"cut short", Ints({2, 1, 1})},
        {"id beyond the size", Ints({1, 2, 1})},
        {"id going back", Ints({3, 2, 1, 1, 1, 3, 1})},
        {"offset going back", Ints({2, 1, 4, 2, 1})},
        {"offset beyond the text", Ints({1, 1, 5})},
        {"offset inside a character", Ints({1, 1, 2})},
    };
    for (const auto& [name, index] : cases) {
        // The text is four bytes long, one for `a` and three for `灯`: offset 5 is past its end and
        // offset 2 falls inside the second character. The huge index is otherwise well formed,
        // with an id that reaches the size and an offset within the text, so its size alone must
        // have it refused.
        EXPECT_THROW(MessageFile::Decode(index, engine::AsBytes("a灯")), engine::DataError) << name;
    }
}

TEST(HelpFiles, PagesRunUpToTheNextTopicAndSkippedIdsAreBlank) {
    const test::ContentProject project;
    project.Write("text/messages/a.csv", kMessageHeader + "helpTitle,2,題,A\nhelpTitle,5,題,B\nhelpGroup,3,組,G\n");
    // Rows without a topic are further pages of the topic above them, which gives topic 2 three
    // pages. Topic 5 stands first in the source and still ends up at its own id.
    project.Write("text/help/a.csv", kHelpHeader + "5,3,3,,1 3,五,five\n2,1,,,,一,one\n,,,,,二,two\n,,,,,三,three\n");
    ASSERT_EQ(project.Build(content::PlanTexts).errors, std::vector<std::string>());

    const HelpTexts texts = HelpTexts::Decode(ReadBuilt(project, kHelpTextFiles[1]));
    const std::vector<HelpEntry> entries = DecodeHelpEntries(ReadBuilt(project, kHelpEntryFile), texts);
    // Entries are indexed by id from 0, so the highest topic, 5, makes six of them, and the
    // skipped ids have no pages.
    ASSERT_EQ(entries.size(), 6U);
    EXPECT_EQ(entries[4].id, 4);
    EXPECT_EQ(entries[4].pageCount, 0);
    EXPECT_EQ(entries[2].pageCount, 3);
    EXPECT_EQ(texts.Text(entries[2].firstKey + 2), "three");
    EXPECT_EQ(entries[5].pageCount, 1);
    EXPECT_EQ(entries[5].subcategory, 3);
    // The heroes `1 3` set the flags at 1 and 5: a hero's number in the source is not always the
    // index of his flag.
    EXPECT_EQ(entries[5].heroFlags, (std::array{false, true, false, false, false, true, false, false}));
}

TEST(HelpFiles, MalformedFilesAreRefused) {
    // Keys 1 and 2 are the only ones with a text, which is what makes `firstKey = 3` a mistake
    // below.
    const HelpTexts texts = HelpTexts::Decode(HelpTexts::Encode({{1, "a"}, {2, "b"}}));
    const std::map<std::string, std::vector<HelpEntry>> cases{
        {"ids going back", {{.id = 2}, {.id = 1}}},
        {"an id beyond the library", {{.id = 838}}},
        {"a key without a text", {{.id = 1, .firstKey = 3}}},
        {"pages out of order", {{.id = 1, .firstKey = 2}, {.id = 2, .firstKey = 1}}},
    };
    for (const auto& [name, entries] : cases) {
        EXPECT_THROW(DecodeHelpEntries(EncodeHelpEntries(entries), texts), engine::DataError) << name;
    }
    EXPECT_THROW(DecodeHelpEntries(Ints({1000000}), texts), engine::DataError);
    // A key may not occur twice, even with different texts.
    EXPECT_THROW(HelpTexts::Decode(HelpTexts::Encode({{1, "a"}, {1, "b"}})), engine::DataError);

    Bytes cut = HelpTexts::Encode({{1, "abc"}});
    cut.pop_back();
    EXPECT_THROW(HelpTexts::Decode(cut), engine::DataError);
}

TEST(TextSources, AMistakeFailsTheBuildWithItsFileAndLine) {
    const std::string messages = "text/messages/z.csv";
    const std::string help = "text/help/z.csv";
    const std::string prefab = "prefabs/menu/z.prefab";
    // Each mistake stands on the second line of its file. The first case is a mistake only
    // together with `a.csv`, which already has system message 1; the error is expected at the
    // later file.
    const std::vector<std::pair<std::string, std::string>> cases{
        {messages, kMessageHeader + "system,1,二度,twice"},
        {messages, kMessageHeader + "sytsem,2,あ,a"},
        {messages, kMessageHeader + "system,0,あ,a"},
        {messages, kMessageHeader + "system,2,あ,"},
        {help, kHelpHeader + "9,1,,,,題なし,no title"},
        {help, kHelpHeader + "1,1,,,,あ,{heor}"},
        {prefab, "Root\n  mgs_system_1 size=9,9"},
        {prefab, "Root\n  msg_sytsem_1 size=9,9"},
        {prefab, "Root\n  msg_system_1_rigth size=9,9"},
        {prefab, "Root\n  msg_system_2 size=9,9"},
        {prefab, "Root\n  msg_system_1"},
        {prefab, "Root\n  val size=9,9"},
        {prefab, "Root\n  pic_nowhere size=9,9"},
        {prefab, "Root\n  btn_nowhere size=9,9"},
    };
    for (const auto& [file, text] : cases) {
        const test::ContentProject project;
        // A fresh project for each case, with sources that are right in themselves, so that the
        // first error can come only from the file under test. The good prefab also shows a full
        // widget name: message, a name of its own, alignment.
        project.Write("text/messages/a.csv", kMessageHeader + "system,1,あ,a\nhelpTitle,1,題,Title\n");
        project.Write("prefabs/menu/a.prefab", "Root\n  Anchor\n    msg_system_1_Title_center size=9,9");
        project.Write(file, text);
        const std::vector<std::string> errors = project.Build(PlanTextsAndPrefabs).errors;
        ASSERT_FALSE(errors.empty()) << text;
        EXPECT_TRUE(errors[0].starts_with("content/" + file + ":2")) << errors[0];
    }
}

TEST(TextSources, TheOptionsPrefabHoldsEveryWidgetThatItsScreenFinds) {
    std::string texts = kMessageHeader;
    std::string prefab = "Options\n";
    for (const std::string_view name : kOptionsEntryNames) {
        prefab += fmt::format("  {} size=9,9\n", name);
    }
    // A widget such as `msg_system_73_Entry` needs its message, or the build would report that
    // instead.
    for (int id = 70; id <= 76; ++id) {
        texts += fmt::format("system,{},あ,a\n", id);
    }
    const test::ContentProject project;
    project.Write("text/messages/a.csv", texts);
    project.Write("prefabs/menu/options.prefab", prefab);
    EXPECT_EQ(project.Build(PlanTextsAndPrefabs).errors, std::vector<std::string>{});

    // Cut short, as a file that was half written.
    project.Write("prefabs/menu/options.prefab", prefab.substr(0, prefab.find("  msg_system_73_Entry")));
    // The cut falls at the start of a line, so what is left is still well formed. The error has no
    // line number, since the widget it names is nowhere in the file.
    EXPECT_EQ(project.Build(PlanTextsAndPrefabs).errors,
              std::vector<std::string>{
                  "content/prefabs/menu/options.prefab: the options screen needs the widget 'msg_system_73_Entry'"});
}

TEST(TextSources, TwoWidgetsMayNotShareAName) {
    const test::ContentProject project;
    project.Write("prefabs/menu/a.prefab", "Root\n  Row\n    val_hp size=9,9\n  Row\n    val_hp size=9,9");
    const std::vector<std::string> errors = project.Build(PlanTextsAndPrefabs).errors;
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_TRUE(errors[0].starts_with("content/prefabs/menu/a.prefab:5")) << errors[0];
}

}  // namespace
}  // namespace ember
