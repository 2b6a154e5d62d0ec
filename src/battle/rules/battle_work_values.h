#pragma once

namespace ember {

/// The work values that the army battle's rules hand from one operation to the next: an operation leaves a result
/// here for the next one to read, and set-up borrows some of them for its counts.
struct BattleWorkValues {
    int walkCount = 0;  ///< Groups of a mark walk; formation number in set-up.
    int workValue = 0;
    int workAmount = 0;  ///< Entry count and fill size in set-up.
    int tally = 0;
    int workMagnitude = 0;
    int workFlags = 0;  ///< Group-loss bits of the compaction; groups of an unmark walk.
    int workIndex = 0;
    int moveDistance = 0;
    int contactTarget = -1;
    int workProduct = 0;
    int stanceValue = 0;
    int groupCursor = 0;
    int subTally = 0;
    int stanceClearMask = 0;
    int unmovedCount = 0;
    int effectMode = 0;
    int modifierInput = 0;
    int modifierValue = 0;
    int rollResult = 0;
    int cellIndex = 0;
    int cellType = 0;
    int divDividend = 0;
    int percentValue = 0;
    int divQuotient = 0;
    int divRemainder = 0;
    int factorValue = 0;
    int divDivisor = 1;
    int centerCount = 0;
    int centerSum = 0;
    int bitMask = 0;
    int bitByte = 0;
};

}  // namespace ember
