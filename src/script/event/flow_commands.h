/*
 * Numbers the commands of the message and flow table and declares the runners that carry them out.
 * RunFlowCommand offers a number to the window runner, then to the choice runner, then to the name
 * runner, and stops at the first that returns true. The last answer is not looked at, so a number
 * that no runner knows passes without an error.
 */
#pragma once

// The message and flow table is one family split by topic: windows and speakers, choices and text conditions,
// names and numbers. Each topic runs the commands of its own and answers whether the command was one of them.

namespace ember {

class EventScriptEngine;

namespace FlowCommands {

// The values run from 0 to 76 without a free number but are not listed in order. C++ accepts two
// names with one value, so search the whole list before adding one.
enum Command {
    kShowSystemLine = 0,
    kCloseCurrentWindow = 1,
    kCloseWindows = 2,
    kSetSpeaker = 3,
    kStartNarration = 4,
    kSetSubject = 5,
    kSpeakAsSubject = 6,
    kToggleSubjectSpeaker = 7,
    kContinueWindow = 8,
    kClearCurrentWindow = 9,
    kCloseWindowsAndFade = 10,
    kPlaceWindow = 11,
    kUsePlainWindows = 12,
    kUseFramedWindows = 13,
    kSetWindowSize = 14,
    kSetWindowSizeLarge = 15,
    kSetWindowSizeMedium = 16,
    kSetWindowSizeSmall = 17,
    kSetWindowPlacement = 18,
    kSetWindowTail = 19,
    kSetAllFrameStyles = 20,
    kSetFrameStyle = 21,
    kResetFrameStyles = 22,
    kFollowSpeaker = 23,
    kBeginChoiceList = 24,
    kChoose = 25,
    kChooseNoCancel = 26,
    kJumpByChoice = 27,
    kCallByChoice = 28,
    kRunTextColumn = 29,
    kWaitForConfirm = 30,
    kNewLine = 31,
    kSkipRandomSections = 32,
    kShowRecordedName = 36,
    kShowArticle = 38,
    kShowArticleCapitalised = 39,
    kTestSubjectKindZero = 53,
    kTestSubjectKindNonZero = 54,
    kShowModeText = 55,
    kShowEnemyName = 56,
    kShowGuestName = 59,
    kTestConditionGroupA = 42,
    kTestConditionGroupB = 43,
    // 45 to 50 have no names: RunChoiceCommand takes the whole range from 44 to 51 and subtracts
    // 44, so 47 tests condition 3.
    kTestCondition1 = 44,
    kTestCondition8 = 51,
    kShowRegisterCharacterName = 33,
    kShowCharacterName = 34,
    kShowRegisterValue = 40,
    kShowPartyMemberName = 41,
    kEnableMessages = 52,
    kSetHeroName = 57,
    kResetHeroName = 58,
    kShowVariable = 65,
    kShowVariable16 = 66,
    kShowMoney = 69,
    kShowVariable16Padded = 74,
    kShowVariablePadded = 75,
    kSetRangeStart = 60,
    kSetRangeEnd = 61,
    kSetWindowAlpha = 62,
    kFadeWindowsIn = 63,
    kFadeWindowsOut = 64,
    kSetWindowRows = 72,
    kStaffRoll = 76,
    kSetSubjectToPartner = 73,
    kShowMapName = 35,
    kShowRegisterItemName = 37,
    kShowMoneyTenThousands = 67,
    kShowMoneyHundredMillions = 68,
    kShowMoneyTenThousandsDecimal = 70,
    kShowMoneyHundredMillionsDecimal = 71,
};

bool RunWindowCommand(EventScriptEngine& engine, int command);
bool RunChoiceCommand(EventScriptEngine& engine, int command);
bool RunNameCommand(EventScriptEngine& engine, int command);

}  // namespace FlowCommands
}  // namespace ember
