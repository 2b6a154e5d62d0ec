/*
 * Prepares the state and the rule tables that the mini-game's tests run on. A test puts a complete
 * set of tables in use, either the shipped file's or a small one built row by row, and clears the
 * game state separately. An edit copies the set in use, changes one row and puts the copy in its
 * place, so edits made one after another add up. Where a row refers to another table, it counts
 * from 1 and leaves 0 for none.
 */
#include "management_fixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "minigame/management_data.h"
#include "storage/file_util.h"

namespace ember::test {

void ResetManagementState() {
    ManagementGame::DropState();
    ManagementGame::Switches() = {};
    ManagementGame::ScenarioIndex = 0;
}

void UseShippedManagementTables() {
    const std::unique_ptr<ByteStream> file = FileUtil::OpenStream(kManagementDataFile);
    // A failed assertion returns from this function alone; a fixture's constructor that called it
    // goes on with whatever tables were in use.
    ASSERT_NE(file, nullptr) << kManagementDataFile;
    ManagementGameTables::Use(ManagementGameTables::Read(file->ReadToEnd()));
}

ManagementData MakeManagementTables() {
    ManagementData data;
    for (int kind = 0; kind < 32; ++kind) {
        KindRecord row;
        row.minLevel = 1;
        row.maxLevel = 5;
        row.startShare = 50;
        row.kindCodes[0] = 3;
        row.kindCodes[1] = 7;
        data.kinds.push_back(row);
    }
    for (int entry = 0; entry < 8; ++entry) {
        EntryRecord row;
        row.basePrice = 10'000;
        row.baseValue = 20'000;
        row.valueRate = 50;
        row.incomeRate = 10;
        // Kinds run 1, 2, 3 in turn: entries 0, 3 and 6 are of kind 1, entries 1, 4 and 7 of kind
        // 2, entries 2 and 5 of kind 3.
        row.kind = static_cast<std::uint8_t>(1 + entry % 3);
        row.kindList = {static_cast<std::uint8_t>(5 + entry % 2), 0, 0, 0};
        // The weight tells the entries apart in sums: entries 0 and 4 share a listed kind and add
        // up to 1 + 5.
        row.kindWeights = {static_cast<std::int8_t>(entry + 1), 0, 0, 0};
        row.stageFlags = {1, 1, 1, 1};
        row.startStatus = 20;
        row.statusStep = 10;
        row.groupBonus = 4;
        row.groupWeight = 1.5f;
        row.scoreWeight = 2.5f;
        row.growthIdle = 1;
        row.growthOwned = 1;
        // The link is one more than the code it gives: 1 leads to rival 0 for entries 5 to 7, and
        // 22 gives entry 2 its code 21.
        row.rivalLink = entry >= 5 ? 1 : (entry == 2 ? 22 : 31);
        row.effectCode = 1;
        data.entries.push_back(row);
    }
    for (int rival = 0; rival < 26; ++rival) {
        RivalRecord row;
        row.guardedEntry = rival == 0 ? 6 : 0;
        row.targetBase = 1;
        row.targetRate = 128;
        row.matchCode = 64;
        row.groupList = {1, 2, 0, 0, 0, 0, 0, 0};
        row.behindLine = 128;
        row.aheadLine = 128;
        row.actionList = {1, 2, 3, 4};
        row.bandAction = {1, 1, 1};
        row.rollLowAction = {2, 2, 2};
        data.rivals.push_back(row);
    }
    for (int action = 0; action <= 40; ++action) {
        ActionRecord row;
        row.cost = 100;
        row.messageValue = static_cast<std::uint8_t>(action);
        data.actions.push_back(row);
    }
    data.kindPairs.resize(6);
    CodeListRecord codes;
    codes.codesA[0] = 13;  // Action 12 has no effect in a match about these entries.
    data.codeLists.push_back(codes);
    for (int group = 0; group < 48; ++group) {
        GroupRecord row;
        if (group == 0) {
            row.members = {1, 2, 3, 0, 0, 0, 0, 0, 0};
        } else if (group == 1) {
            // Entries 5 to 7, the same ones whose link names rival 0.
            row.members = {6, 7, 8, 0, 0, 0, 0, 0, 0};
        }
        data.groups.push_back(row);
    }
    return data;
}

namespace {

// Each table is copied by name; one added to the data and not here would come into use empty after
// an edit.
ManagementData CopyTables() {
    ManagementData data;
    data.rivals = ManagementGameTables::GetRivals();
    data.kinds = ManagementGameTables::GetKinds();
    data.entries = ManagementGameTables::GetEntries();
    data.actions = ManagementGameTables::GetActions();
    data.kindPairs = ManagementGameTables::GetKindPairs();
    data.codeLists = ManagementGameTables::GetCodeLists();
    data.groups = ManagementGameTables::GetGroups();
    return data;
}

}  // namespace

namespace {

// The member pointer picks the table. An index past its end throws before the copy is put in use,
// so the current tables stay as they were.
template <typename Row>
void EditRow(std::vector<Row> ManagementData::*rows, int index, const std::function<void(Row&)>& edit) {
    ManagementData data = CopyTables();
    edit((data.*rows).at(static_cast<std::size_t>(index)));
    ManagementGameTables::Use(std::move(data));
}

}  // namespace

void ManagementTest::EditAction(int action, const std::function<void(ActionRecord&)>& edit) {
    EditRow(&ManagementData::actions, action, edit);
}

void ManagementTest::EditEntry(int entry, const std::function<void(EntryRecord&)>& edit) {
    EditRow(&ManagementData::entries, entry, edit);
}

void ManagementTest::EditRival(int rival, const std::function<void(RivalRecord&)>& edit) {
    EditRow(&ManagementData::rivals, rival, edit);
}

void ManagementTest::EditKind(int kind, const std::function<void(KindRecord&)>& edit) {
    EditRow(&ManagementData::kinds, kind, edit);
}

}  // namespace ember::test
