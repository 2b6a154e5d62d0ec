#pragma once

namespace ember {
class ProgressRecord;
}

namespace ember::test {

/// Gives a new game's record what a game always has by the time it is saved: somebody in the party, and a place on a
/// map where a party can stand, under the name that entering the map gives it, unless it has entered one. Needs the
/// event engine.
void MakePlayed(ProgressRecord& progress);

}  // namespace ember::test
