/*
 * Turns table bytes into rolls, adds modifiers and level terms to values, and passes sounds and
 * music on to AudioManager. Many results travel through shared fields: rolls end in rollResult,
 * SetMove and SetBitAddress fill pairs of fields, and ApplyModifier leaves its input and modifier
 * for ReapplyModifier. Callers must read such a field before another helper overwrites it. Of the
 * sound calls here, only those through BattleSound::PlayNumber obey the mute flag.
 */
#include <algorithm>
#include <array>
#include <string>

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "sound/audio_manager.h"

// The battle's random draws on its fixed table, the side modifiers and levels, and the small helpers that every rule
// calls.

namespace ember {
namespace {

constexpr int kByteLimit = 255;
constexpr int kBattleSoundCategory = 2;
constexpr int kSceneSoundCategory = 0;
constexpr int kMutedBit = 0x80;

int ClampByte(int value) {
    return std::clamp(value, 0, kByteLimit);
}

int ModifierOf(const SideRecord& record, int modifier) {
    switch (modifier) {
        case 1:
            return record.modifierB;
        case 2:
            return record.modifierC;
        case 3:
            return record.modifierD;
        // Modifier 4, which Level uses, lands here together with every number outside 1 to 3.
        default:
            return record.modifierE;
    }
}

}  // namespace

void BattleState::RollScaled(int limit) {
    const int b = BattleTables::Data().randomTable[static_cast<std::size_t>(BattleTables::randomIndex & 255)];
    // A limit of 1 is an even-or-odd draw: an even byte gives 1. Otherwise the byte acts as a
    // percentage, capped at the limit: byte 57 with limit 20 gives 1140 / 100 = 11, and byte 100
    // or more gives 20.
    if (limit == 1) {
        rollResult = (b & 1) == 0 ? 1 : 0;
    } else {
        rollResult = std::min(limit, (b * limit) / 100);
    }
    BattleTables::AdvanceRandom();
}

void BattleState::ScaleRoll(int a, int b) {
    // Draws nothing from the table; it replaces the last roll with a percentage, rounded toward
    // zero.
    rollResult = (b * a) / 100;
}

int BattleState::ApplyModifier(const BattleSide& side, int modifier, int input) {
    modifierInput = input;
    modifierValue = BattleTables::DecodeSigned(ModifierOf(side.record, modifier));
    return ClampByte(input + modifierValue);
}

// Repeats the last ApplyModifier from the stored fields, so a call to Level or ApplyModifier in
// between changes the answer.
int BattleState::ReapplyModifier() {
    if ((modifierValue & 0x80) != 0) {
        modifierValue = BattleTables::DecodeSigned(modifierValue);
    }
    return ClampByte(modifierInput + modifierValue);
}

int BattleState::Level(RuleSide side, int value) {
    const BattleSide& s = SideOf(side);
    // The value is held to 0 to 255 twice. With value 250, modifier 20 and levelBase 30 the first
    // step gives 255 and the result is 225, not 240.
    return ClampByte(ApplyModifier(s, 4, value) + s.levelBias - s.levelBase);
}

void BattleState::AddLevelBaseA() {
    // levelBase collects the other side's weight and lowers the level, while levelBias collects
    // the side's own weight and raises it. Both add up over calls until SetUpBattle clears them.
    SideOf(RuleSide::A).levelBase += SideOf(RuleSide::B).record.levelWeight;
}

void BattleState::AddLevelBiasA() {
    SideOf(RuleSide::A).levelBias += SideOf(RuleSide::A).record.levelWeight;
}

void BattleState::AddLevelBaseB() {
    SideOf(RuleSide::B).levelBase += SideOf(RuleSide::A).record.levelWeight;
}

void BattleState::AddLevelBiasB() {
    SideOf(RuleSide::B).levelBias += SideOf(RuleSide::B).record.levelWeight;
}

int BattleState::LowerGaugeE(RuleSide side, int amount, int index) {
    CombatantRecord& c = SideOf(side).combatants.at(static_cast<std::size_t>(index));
    // Only the lower bound is checked here and only the upper one in RaiseGaugeE, so amounts must
    // not be negative.
    c.gaugeE = std::max(c.gaugeE - amount, 0);
    return c.gaugeE;
}

int BattleState::RaiseGaugeE(RuleSide side, int amount, int index) {
    CombatantRecord& c = SideOf(side).combatants.at(static_cast<std::size_t>(index));
    c.gaugeE = std::min(c.gaugeE + amount, c.gaugeEMax);
    return c.gaugeE;
}

void BattleState::SetMove(int first, int end) {
    moveDistance = end - first;
    // The quotient keeps its sign because it is taken before the distance loses it. From 100 to 40
    // with workAmount 8 gives quotient -7 and distance 60. A workAmount below 1 counts as 1, which
    // avoids dividing by zero.
    divQuotient = (end - first) / std::max(workAmount, 1);
    moveDistance = std::abs(moveDistance);
}

void BattleState::SetBitAddress(int bit) {
    bitByte = bit / 8;
    const int remainder = bit % 8;
    // Bit 0 is the highest bit of its byte: bit 10 gives byte 1 and mask 128 >> 2 = 32. The bit
    // number must not be negative.
    bitMask = remainder > 0 ? 128 >> remainder : 128;
}

int BattleState::GetTextLanguage() {
    textLanguage = GameMain::Language();
    return textLanguage;
}

void BattleState::PlayPageSound() {
    AudioManager::PlaySe(AudioManager::MakeSoundName(kSceneSoundCategory, 17));
}

void BattleState::PlaySystemSound2() {
    AudioManager::PlaySe(AudioManager::MakeSoundName(kSceneSoundCategory, 2));
}

void BattleState::PlaySoundNumber(int number) {
    BattleSound::PlayNumber(number);
}

void BattleSound::PlayNumber(int number) {
    // Tested before the mute flag, so sounds can be stopped while muted.
    if (number == 0) {
        AudioManager::StopAllSe();
        return;
    }
    if ((BattleTables::soundMuteFlags & kMutedBit) != 0) {
        return;
    }
    // The names are made once, so that a sound in the middle of a battle makes no new text.
    constexpr int kNumbers = 256;
    static const std::array<std::string, kNumbers> names = [] {
        std::array<std::string, kNumbers> made;
        for (int n = 0; n < kNumbers; ++n) {
            made[static_cast<std::size_t>(n)] = AudioManager::MakeSoundName(kBattleSoundCategory, n);
        }
        return made;
    }();
    // Numbers outside the table still play, but their name is made on the spot.
    if (number < 0 || number >= kNumbers) {
        AudioManager::PlaySe(AudioManager::MakeSoundName(kBattleSoundCategory, number));
        return;
    }
    AudioManager::PlaySe(names[static_cast<std::size_t>(number)]);
}

void BattleState::PlayMusic(int number) {
    AudioManager::PlayBgmByNumber(number);
}

}  // namespace ember
