#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"

namespace ember {

class MemberSelectScreen;
class PartyRowsPanel;

/// The member whose skill slots are shown: the one chosen on the member selection below on the stack, which these
/// screens hand the member shown last back to when they leave.
class SkillMemberScreen : public MenuScreen {
public:
    explicit SkillMemberScreen(ScreenId id);

    int GetMemberSlot() const { return _memberSlot; }

protected:
    /// The member's figure and name.
    void ShowMember() const;
    void StepMember(int direction);
    /// Hands the member shown to the member selection, then back to the screen below.
    void ReturnWithMember();
    void CloseMenu();

    MemberSelectScreen* _memberSelect = nullptr;
    int _memberSlot = 0;
};

/// A member's eight skill slots. As the arranging screen a choice marks a slot, a second choice swaps the two, and a
/// choice of the marked slot again asks whether to empty it; as the removing screen a choice asks at once.
class SkillSlotScreen final : public SkillMemberScreen {
public:
    static constexpr std::string_view kPrefab = "skill_slots";
    static constexpr int kSlots = 8;

    explicit SkillSlotScreen(ScreenId id);

    int GetCursor() const { return _cursor; }
    bool IsSwapping() const { return _swapMode; }
    bool IsAsking() const { return _questionMode; }

private:
    bool Removes() const;
    void OnOpen() override;
    void OnUpdate() override;
    void Refresh();
    void BuildList();
    void ShowDetail();
    void Decide();
    void SwapStep(bool cancel);
    void QuestionStep();
    void SetQuestion(bool open);
    void Action();
    void Back();
    void StepMemberIfFree(int direction);

    int _cursor = 0;
    int _markedSlot = 0;
    int _savedCursor = 0;
    int _slotCount = 0;
    int _cursorLimit = 0;
    bool _swapMode = false;
    bool _questionMode = false;
    std::array<bool, kSlots> _slotFlags{};
};

/// Ten entries: nine kinds of skill to choose from and the way to empty slots.
class SkillCategoryScreen final : public SkillMemberScreen {
public:
    static constexpr std::string_view kPrefab = "skill_categories";
    static constexpr int kEntries = 10;
    static constexpr int kRemoveEntry = 9;

    explicit SkillCategoryScreen(ScreenId id);

    /// The skill type that the entry under the cursor lists.
    int GetCategoryType() const;
    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void ShowCategoryImage();
    void Decide();

    int _cursor = 0;
};

/// The party's skills of the chosen kind, eight a page in two columns.
class SkillChoiceScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "skill_choice";
    static constexpr int kPerPage = 8;

    explicit SkillChoiceScreen(ScreenId id);

    int GetSelectedSkill() const;
    const std::vector<int>& GetSkills() const { return _skills; }
    int GetPage() const { return _page; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void ShowPage();
    void ShowDetail();
    void Move(int code);
    void Decide();

    int _skillType = 0;
    std::vector<int> _skills;
    int _page = 0;
    int _lastPage = 0;
    int _cursor = 0;
    int _selectedIndex = 0;
};

/// The question whether to put the chosen skill into the member's first empty slot, or why it cannot go in.
class SkillSetScreen final : public SkillMemberScreen {
public:
    static constexpr std::string_view kPrefab = "skill_set";

    explicit SkillSetScreen(ScreenId id);

    bool CanSet() const { return _canSet; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Refresh();
    void ShowSkill();
    void ShowSlots();
    void Decide();
    void StepAndRefresh(int direction);

    int _chosenSkill = 0;
    bool _hasSkill = false;
    bool _canSet = false;
    bool _justSet = false;
    int _cursor = 0;
};

/// A member's learned skills, two columns of up to ten with the chosen one's cost and description. As the arranging
/// screen two choices exchange two skills; as the forgetting screen a choice goes on to the question.
class LearnedSkillListScreen final : public SkillMemberScreen {
public:
    static constexpr std::string_view kPrefab = "learned_skills";
    static constexpr int kRows = 10;

    explicit LearnedSkillListScreen(ScreenId id);

    int GetSelectedSkill() const;
    const std::vector<int>& GetSkillIds() const { return _skillIds; }
    bool IsReordering() const { return _pickedIndex >= 0; }

private:
    bool Arranges() const;
    void OnOpen() override;
    void OnUpdate() override;
    void BuildList();
    void Refresh();
    void ShowDetails();
    void StepIfFree(int direction);
    void Confirm();
    void Pick();
    void Back();

    int _cursor = 0;
    int _fixedCount = 0;
    int _rowCount = 0;
    std::vector<int> _skillIds;
    int _pickedIndex = -1;
};

/// The question before a member learns a skill from a teacher, at its price (screen 62) or as a gift (screen 71),
/// or forgets one (screen 66); then the answer for a moment before the screen goes back. A skill of a school that
/// drives out another is learned after a red warning; a member with eight skills and none to drive out is told at
/// once.
class SkillChangeConfirmScreen final : public SkillMemberScreen {
public:
    static constexpr std::string_view kPrefab = "skill_confirm";
    /// The answer stays up for so many updates.
    static constexpr int kShownFor = 16;

    explicit SkillChangeConfirmScreen(ScreenId id);

    bool IsDone() const { return _done; }
    bool IsWarning() const { return _warning; }
    int GetSkill() const { return _skill; }
    int GetPrice() const { return _price; }

private:
    bool Forgets() const;
    void OnOpen() override;
    void OnUpdate() override;
    /// False when there is nothing to ask.
    bool OpenLearning();
    void ShowRows();
    void Confirm();

    int _choice = 1;
    int _skill = 0;
    int _price = 0;
    bool _done = false;
    bool _warning = false;
    int _countdown = kShownFor - 1;
};

/// A member's learned skills in two columns, any of which the member may forget after a question on the same screen.
class SkillForgetScreen final : public SkillMemberScreen {
public:
    static constexpr std::string_view kPrefab = "skill_forget";
    static constexpr int kRows = 8;

    explicit SkillForgetScreen(ScreenId id);

    bool IsAsking() const { return _mode == 1; }
    const std::vector<int>& GetSkills() const { return _skills; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Refresh(bool resetCursor);
    void SwitchMember(int direction);
    void Decide();
    void Cancel();
    void SetMode(int mode);

    std::vector<int> _skills;
    std::array<int, 2> _cursors{};
    int _mode = 0;
};

/// The school that a teacher's offer teaches, 0 for none.
int SkillTypeForOffer(int offer);
/// A member of kind 0 may learn every school; any other but a guest the sun, the moon and the school of its kind.
bool MayLearnType(int member, int type);

/// A teacher's schools, up to four in a two by two grid: those of the current skill shop's offers (screen 59), or
/// the gifts that the story has opened (screen 68). A choice goes on to the member who is to learn.
class SkillTypeListScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "skill_types";
    static constexpr int kRows = 4;

    explicit SkillTypeListScreen(ScreenId id);

    /// The offer under the cursor, from 1; 0 with none.
    int GetSelectedOffer() const;
    /// The school of that offer.
    int GetSelectedType() const;
    const std::vector<int>& GetOffers() const { return _offers; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Decide();

    std::vector<int> _offers;
    int _cursor = 0;
};

/// The skills of the chosen school that the member does not know yet: the offer's, each at its price (screen 61),
/// or the school's one gift (screen 70). The page keys go to the other members who may learn the school.
class LearnableSkillListScreen final : public SkillMemberScreen {
public:
    static constexpr std::string_view kPrefab = "learnable_skills";
    static constexpr int kRows = 6;

    explicit LearnableSkillListScreen(ScreenId id);

    int GetSelectedSkill() const;
    /// What the teacher asks for it; 0 for a gift.
    int GetSelectedPrice() const;
    const std::vector<int>& GetSkills() const { return _skills; }

private:
    static constexpr std::string_view kHelp = "msg_system_none_Help";

    bool Sells() const;
    void OnOpen() override;
    void OnUpdate() override;
    void BuildList();
    /// Sets the price caption left-aligned with the coin at its left edge.
    void AlignHeader();
    void Refresh();
    void ShowHelp();
    void SwitchMember(int direction);
    void Decide();

    SkillTypeListScreen* _types = nullptr;
    int _cursor = 0;
    std::vector<int> _skills;
    std::vector<int> _prices;
};

/// A member's way into the skill slots: the party with the member dancing, the member's levels, and two entries,
/// arranging the slots and adding a skill to them.
class SkillMenuScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "skill_menu";
    /// The five weapon families and two rows for the schools begun.
    static constexpr int kLevelRows = 7;

    explicit SkillMenuScreen(ScreenId id);
    ~SkillMenuScreen() override;

    int GetCursor() const { return _cursor; }
    int GetMemberSlot() const { return _memberSlot; }

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;
    void ShowMember();
    void ShowValues();
    void Decide();

    int _cursor = 0;
    int _memberSlot = 0;
    std::unique_ptr<PartyRowsPanel> _partyRows;
};

void RegisterSkillScreens(ScreenFactory& factory);

}  // namespace ember
