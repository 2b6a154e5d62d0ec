#pragma once

namespace ember {

/// The groups of the message table. Ids count from 1, so the name of table row n is message n + 1.
enum class MessageCategory {
    Character = 0,
    Enemy = 1,
    Place = 2,
    Item = 3,
    ItemInfo = 4,
    Formation = 5,
    FormationInfo = 6,
    CharacterInfo = 7,
    Skill = 8,
    EnemySkill = 9,
    SkillInfo = 10,
    PartyAction = 11,
    FormationEffect = 12,
    System = 13,  ///< The fixed texts of menus, dialogs and battles.
    Entrant = 14,
    TradeStatus = 15,
    TradeEntry = 16,
    TradeGroup = 17,
    TradeGroupInfo = 18,
    TradeMove = 19,
    TradeMoveInfo = 20,
    SpareA = 21,
    TradeKind = 22,
    SpareB = 23,
    SpareC = 24,
    ArmyFormation = 25,
    ArmyFormationInfo = 26,
    ArmyOrder = 27,
    ArmyOrderInfo = 28,
    ArmyTitle = 29,
    HelpTitle = 30,
    HelpGroup = 31,
    BattleLine = 32,
    None = 33,     ///< Holds no messages.
    Unknown = 35,  ///< What a word that names no category reads as.
};

inline constexpr int kMessageCategoryCount = 33;

}  // namespace ember
