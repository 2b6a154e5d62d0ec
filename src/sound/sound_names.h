#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ember {

/// Ends every sound name. Scripts leave it out; the commands that play by name append it.
inline constexpr char SoundSuffix[] = ".sab";

/// The three families of numbered sound effects. Scripts give the number, so the values are fixed.
enum class SoundCategory { Scene = 0, System = 1, Battle = 2 };

/// The fixed names of the game's sounds.
///
/// A *sound name* ("system_017.sab") is what the game's code asks for. A *full name* is a path
/// prefix and a sound name: the resource that holds the bank, and the name that a player carries.
class SoundNames {
public:
    static constexpr char BgmPathPrefix[] = "sound/music/";
    static constexpr char SePathPrefix[] = "sound/effects/";
    static constexpr char ConfigurationResource[] = "sound/driver.scnf";

    /// How the sound names of each SoundCategory begin, and those of numbered music.
    static constexpr std::array<std::string_view, 3> CategoryWords = {"scene", "system", "battle"};
    static constexpr std::string_view MusicWord = "tune";

    /// The music that BgmController plays for each of its numbers.
    static constexpr int BgmNameCount = 50;
    static const std::array<std::string, BgmNameCount> BgmNames;

    /// The sound name of a family's member: ("system", 17) gives "system_017.sab".
    static std::string Numbered(std::string_view word, int number);
    /// The sound name of a name as a script writes it, without SoundSuffix: "system_017" gives "system_017.sab".
    static std::string Scripted(std::string_view written);

    static std::string BgmFullName(std::string_view name);
    static std::string SeFullName(std::string_view name);
    /// The streamed copy of an interactive music, below the streaming folder.
    static std::string StreamedMusicFile(std::string_view name);
};

}  // namespace ember
