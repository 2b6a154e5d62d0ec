// The battle's messages: the sequences that open and close window 0, and the typing of texts with their codes.

#include <gtest/gtest.h>

#include "battle/rules/army_battle_fixture.h"
#include "battle/rules/battle_text_codes.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/data_error.h"
#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "storage/file_util.h"

namespace ember {
namespace {

class BattleMessages : public test::ArmyBattleTest {
protected:
    void SetUp() override {
        ArmyBattleTest::SetUp();
        Battle().messageLines.assign(240, std::string());
    }

    /// Starts message `id` with this text through the default sequence, and runs the battle's frames until the
    /// sequence has closed the window or the frames run out. Returns the frames taken.
    int Show(int id, std::string text, int frames = 400) {
        if (HasIndex(Battle().messageLines, id)) {
            Battle().messageLines[static_cast<std::size_t>(id)] = std::move(text);
        }
        Battle().messageId = id;
        Battle().StartMessageSequence(BattleTables::Data().defaultSequence);
        int frame = 0;
        while (Battle().messageSequenceActive != 0 && frame < frames) {
            Step();
            ++frame;
        }
        return frame;
    }

    /// One frame of what the battle's update does with a message: the typing first, else the sequence.
    void Step() {
        if (Battle().messageTextActive != 0) {
            Battle().UpdateMessageText();
            const std::string shown = Battle().messageWindows[0].lines[0] + "|" + Battle().messageWindows[0].lines[1];
            if (lines.empty() || lines.back() != shown) {
                lines.push_back(shown);
            }
            ++typingFrames;
        } else if (Battle().messageSequenceActive != 0) {
            Battle().StepMessageSequence();
        }
    }

    std::vector<std::string> lines;  ///< Lines 0 and 1 of window 0 whenever they changed while typing.
    int typingFrames = 0;
};

TEST_F(BattleMessages, AShippedTextThatIsCutShortOrWhoseCodesAreBrokenIsRefusedWithItsName) {
    namespace Code = BattleTextCode;
    const auto shipped = [](std::string_view file) { return FileUtil::ReadBytes(file).value(); };
    for (std::size_t language = 0; language < 2; ++language) {
        EXPECT_NO_THROW(
            BattleState::ReadTextLines(Code::kMessageFiles[language], shipped(Code::kMessageFiles[language]), true));
        EXPECT_NO_THROW(
            BattleState::ReadTextLines(Code::kSideNameFiles[language], shipped(Code::kSideNameFiles[language]), false));
    }
    struct Case {
        std::string_view file;
        std::string_view from, to;  ///< `from` replaced once; empty: the text ends before the `to`-th line feed.
        std::string_view refusal;
    };
    const Case cases[] = {
        {Code::kMessageFiles[0], "", "200", "holds 200 lines"},
        {Code::kSideNameFiles[1], "", "40", "holds 40 lines"},
        {Code::kMessageFiles[1], "$27", "$2G", "'$2G' is no control code"},
        {Code::kMessageFiles[1], "$39$01", "$39 01", "$39 lacks its argument"},
        {Code::kMessageFiles[1], "standing$45", "standing$37", "message 235, the information page"},
    };
    for (const Case& damage : cases) {
        const Bytes bytes = shipped(damage.file);
        std::string text(bytes.begin(), bytes.end());
        if (damage.from.empty()) {
            std::size_t at = 0;
            for (int feeds = std::stoi(std::string(damage.to)); feeds > 0; --feeds) {
                at = text.find('\n', at) + 1;
            }
            text.resize(at);
        } else {
            const std::size_t at = text.find(damage.from);
            ASSERT_NE(at, std::string::npos) << damage.from;
            text.replace(at, damage.from.size(), damage.to);
        }
        try {
            BattleState::ReadTextLines(damage.file, Bytes(text.begin(), text.end()),
                                       damage.file.find("messages") != std::string_view::npos);
            ADD_FAILURE() << damage.file << " with " << damage.to << " is taken";
        } catch (const DataError& error) {
            const std::string_view message = error.what();
            EXPECT_TRUE(message.starts_with(std::string(damage.file) + ": ")) << message;
            EXPECT_NE(message.find(damage.refusal), std::string_view::npos) << message;
        }
    }
    EXPECT_THROW(BattleState::ReadTextLines(Code::kSideNameFiles[0], std::nullopt, false), DataError);
}

TEST_F(BattleMessages, ATextIsTypedACharacterAFrameWithItsCodesCarriedOut) {
    Battle().textLanguage = 1;
    BattleSide& b = Battle().SideOf(RuleSide::B);
    b.liveCount = 12;
    b.tally.passedFront = 2;
    Show(30, "Go$24$31$00!");
    // A character every other frame, each after a frame's wait; the codes before a character run with it.
    EXPECT_EQ(lines, (std::vector<std::string>{"|", "G|", "Go|", "Go|10!"}));
    EXPECT_FALSE(Battle().windowShown) << "the default sequence closes the window";
    EXPECT_EQ(Battle().shownMessageId, 30);
}

TEST_F(BattleMessages, TheInformationPageIsTypedWholeInOneFrame) {
    Battle().textLanguage = 1;
    Battle().messageLines[235] = "abc$24def";
    Battle().messageId = 235;
    Battle().StartMessageSequence(BattleTables::Data().defaultSequence);
    Step();  // opens the window
    Step();  // starts the text
    while (Battle().messageTextActive != 0 && typingFrames < 10) {
        Step();
    }
    EXPECT_EQ(lines.back(), "abc|def");
    EXPECT_EQ(typingFrames, 2) << "one frame's wait, then the whole page";
}

/// The report's window is as wide as its widest line with the sides' names written in, so that a long name such as
/// "Gravel Pass Raiders" shows whole. A name is typed as a text of its own inside the page; measuring that one in
/// place of the page had left the window at its narrow width and cut the line off.
TEST_F(BattleMessages, TheReportsWindowIsAsWideAsItsLinesWithTheSidesNamesWrittenIn) {
    Battle().textLanguage = 1;
    Battle().messageLines[235] = "$39$01: $31$01 standing$24$39$00: $31$00 standing";
    Battle().messageId = 235;
    Battle().StartMessageSequence(BattleTables::Data().defaultSequence);
    const BattleMessageWindow& window = Battle().messageWindows[0];
    for (int frame = 0; frame < 120 && !window.lines[1].ends_with(" standing"); ++frame) {
        Step();
    }
    ASSERT_TRUE(window.lines[1].ends_with(" standing")) << window.lines[0] << " / " << window.lines[1];
    for (const std::string& line : {window.lines[0], window.lines[1]}) {
        EXPECT_GE(Battle().textWidth, static_cast<int>(ScreenManager::MeasureTextFitted(line))) << line;
    }
}

/// A window that names the side that acts is as wide as that side's name: "The ranks of Gravel Pass Raiders" was
/// measured with a shorter stand-in for the name, and cut off.
TEST_F(BattleMessages, AWindowIsAsWideAsTheNameOfTheSideThatActs) {
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    Battle().LoadMessageLines();
    Battle().textLanguage = 1;
    Battle().SideOf(RuleSide::B).record.kind = 47;
    Battle().battleFlags |= 1;
    Battle().messageLines[30] = "The ranks of $27$24waver.$37";
    Battle().messageId = 30;
    Battle().StartMessageSequence(BattleTables::Data().defaultSequence);
    const BattleMessageWindow& window = Battle().messageWindows[0];
    for (int frame = 0; frame < 200 && !window.lines[0].ends_with("Raiders"); ++frame) {
        Step();
    }
    ASSERT_EQ(window.lines[0], "The ranks of Gravel Pass Raiders");
    EXPECT_GE(Battle().textWidth, static_cast<int>(ScreenManager::MeasureTextFitted(window.lines[0])));
}

/// The sides' names are plural ("Road Wardens") as often as singular ("Second Company"), so an English line that made
/// the acting side the subject of its verb ("Road Wardens has lost its leader") reads wrong for one or the other; each
/// names the side after "of", and the verb's subject is what belongs to it.
TEST_F(BattleMessages, TheActingSideIsNamedSoThatPluralAndSingularNamesBothRead) {
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    Battle().LoadMessageLines();
    ASSERT_GT(Battle().messageLines.size(), 221U);
    int naming = 0;
    for (const std::string& line : Battle().messageLines) {
        for (std::size_t at = line.find("$27"); at != std::string::npos; at = line.find("$27", at + 1)) {
            ++naming;
            EXPECT_TRUE(line.substr(0, at).ends_with(" of ")) << line;
            // Most sides are a company ("Wren's Company", "Ferry Company"): "A company of Ferry Company" says it twice.
            EXPECT_FALSE(line.substr(0, at).ends_with("ompany of ")) << line;
        }
    }
    EXPECT_GE(naming, 12) << "every line that names the side that acts";
}

TEST_F(BattleMessages, CodesAndTextsThatEndEarly) {
    Battle().textLanguage = 1;
    // A doubled dollar sign reads as one: code 0x25 with argument 8 waits max(max(4, 1) / 2, 1) frames.
    Battle().messageLines[31] = "$$25$08x";
    Battle().messageId = 31;
    Battle().ShowMessage();
    Battle().UpdateMessageText();
    Battle().UpdateMessageText();
    EXPECT_EQ(Battle().textWait, 2);

    // An empty text ends in its first frame.
    Battle().messageLines[32] = "";
    Battle().messageId = 32;
    Battle().textFrameDepth = 0;
    Battle().textWait = 0;
    Battle().ShowMessage();
    Battle().UpdateMessageText();
    Battle().UpdateMessageText();
    EXPECT_EQ(Battle().messageTextActive, 0);

    // A dollar sign without two digits after it is plain text, and a missing message shows nothing.
    lines.clear();
    Show(33, "5$ off$");
    EXPECT_EQ(lines.back(), "5$ off$|");
    EXPECT_LT(Show(239 + 100, "", 10), 10);
}

/// The party's own army goes by the party's name as an army's, in both languages, and the name is typed as it stands,
/// codes and all.
TEST_F(BattleMessages, AnInsertedNameIsTypedAsItStands) {
    Battle().textLanguage = 1;
    GameMain::Progress()._heroName = "Ann$24$2E{}";
    BattleSide& a = Battle().SideOf(RuleSide::A);
    a.record.kind = 4;
    Show(34, "$39$01 wins");
    EXPECT_EQ(lines.back(), "Ann$24$2E{}'s Company wins|");

    GameMain::SetLanguage(LanguageSetting::kJapanese);
    Battle().LoadMessageLines();
    Battle().textLanguage = 0;
    GameMain::Progress()._heroName = "Cor";
    Show(34, "$39$01");
    EXPECT_EQ(lines.back(), "Corの隊|");
    GameMain::Progress()._heroName.clear();
    Show(34, "$39$01");
    EXPECT_EQ(lines.back(), "指揮官の隊|") << "with no name yet, the company's own";
}

TEST_F(BattleMessages, NumbersAreFullWidthInTheFirstLanguage) {
    Battle().textLanguage = 0;
    EXPECT_EQ(Battle().FormatNumber(7, 3), "\u3000\u3000\uFF17");
    EXPECT_EQ(Battle().FormatNumber(40, 2), "\uFF14\uFF10");
    Battle().textLanguage = 1;
    EXPECT_EQ(Battle().FormatNumber(7, 3), "  7");
    EXPECT_EQ(Battle().FormatNumber(0, 2), " 0");
}

/// A count in running text is written with the digits it has: "Theirs: 6." and 「敵６人」, not with the gap of a second
/// digit before it, in either language and for every count that the texts insert.
TEST_F(BattleMessages, ACountInATextHasNoGapBeforeItsDigits) {
    struct Case {
        int language;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases{
        {1, "Ours: $31$01. Theirs: $31$00.", "Ours: 12. Theirs: 6."},
        {1, "Out: $29, gone: $2A, fighting: $28.", "Out: 3, gone: 1, fighting: 11."},
        {0, "味方$31$01人・敵$31$00人", "味方\uFF11\uFF12人・敵\uFF16人"},
    };
    BattleSide& ours = Battle().SideOf(RuleSide::A);
    ours.liveCount = 12;
    ours.tally = {3, 1, 0};
    Battle().SideOf(RuleSide::B).liveCount = 6;
    for (const Case& c : cases) {
        Battle().textLanguage = c.language;
        lines.clear();
        Show(30, c.text);
        ASSERT_FALSE(lines.empty()) << c.text;
        EXPECT_EQ(lines.back(), c.shown + "|") << c.text;
    }
}

/// The order list writes the uses left of an order with the times sign that the army's screen shows, "×1", and
/// nothing after an order of unlimited uses.
TEST_F(BattleMessages, TheOrderListCountsUsesWithTheTimesSign) {
    SideRecord& record = Battle().SideOf(RuleSide::A).record;
    record.actionList[0] = 12;
    record.actionUses[0] = 255;
    record.actionList[1] = 6;
    record.actionUses[1] = 1;
    Battle().windowLineCount = 2;
    Battle().ShowItemList();
    const BattleMessageWindow& window = Battle().messageWindows[0];
    EXPECT_FALSE(window.lines[0].ends_with("1")) << window.lines[0];
    EXPECT_TRUE(window.lines[1].ends_with(" \u00D71")) << window.lines[1];
    EXPECT_EQ(window.lines[1].find('x'), std::string::npos) << window.lines[1];
}

TEST_F(BattleMessages, ASequenceByteWithoutAMeaningHoldsTheSequence) {
    const std::array<std::uint8_t, 3> held{1, 12, 255};
    Battle().StartMessageSequence(held);
    for (int frame = 0; frame < 5; ++frame) {
        Battle().StepMessageSequence();
    }
    EXPECT_EQ(Battle().messageSequenceActive, 1);
    EXPECT_EQ(Battle().messageSequencePos, 1);
}

TEST_F(BattleMessages, APageHeldOpenTypesToItsWaitAndClosesOnCancel) {
    Battle().textLanguage = 1;
    Battle().holdState = BattleState::kHoldInfoPage;
    // Neither a wait without its quiet twin nor a text without any wait holds the frame for ever.
    for (const char* text : {"one$37two$45", "no wait at all"}) {
        SCOPED_TRACE(text);
        Battle().textFrameDepth = 0;
        Battle().messageLines[235] = text;
        Battle().messageId = 235;
        Battle().ShowMessage();
        Battle().Update();
        EXPECT_EQ(Battle().holdState, BattleState::kHoldInfoPage);
        Battle().inputCode = 32;
        EXPECT_TRUE(Battle().ClosePageOnCancel());
        EXPECT_EQ(Battle().holdState, 0);
        EXPECT_EQ(Battle().messageTextActive, 0);
        Battle().holdState = BattleState::kHoldInfoPage;
    }
}

TEST_F(BattleMessages, ThePageClosesOnCancelConfirmAndTheButtonThatOpenedItAndNothingElse) {
    struct Case {
        int code;
        bool closes;
    };
    // Cancel, confirm and the third button close it; a direction or the fourth button leaves it open.
    for (const Case c : {Case{32, true}, Case{16, true}, Case{64, true}, Case{1, false}, Case{2, false},
                         Case{128, false}, Case{0, false}}) {
        SCOPED_TRACE(c.code);
        Battle().textLanguage = 1;
        Battle().textFrameDepth = 0;
        Battle().holdState = BattleState::kHoldInfoPage;
        Battle().messageLines[235] = "one$45";
        Battle().messageId = 235;
        Battle().ShowMessage();
        Battle().Update();
        Battle().inputCode = c.code;
        EXPECT_EQ(Battle().ClosePageOnCancel(), c.closes);
        EXPECT_EQ(Battle().holdState, c.closes ? 0 : BattleState::kHoldInfoPage);
    }
}

}  // namespace
}  // namespace ember
