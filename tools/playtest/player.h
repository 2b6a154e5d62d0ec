#pragma once

#include <string>

#include "engine/platform/random.h"
#include "playtest/script.h"
#include "playtest/session.h"

namespace playtest {

/// Carries out a script's steps, through the input devices alone.
class Player {
public:
    explicit Player(Session& session) : _session(session), _random(session.Options().seed) {}

    void Play(const Step& step);

private:
    struct Point {
        int x = 0;
        int y = 0;
    };

    void Wait(const Step& step);
    void Press(const Step& step);
    /// The window's close button, as the player would press it.
    void Close(const Step& step);
    void Defaults(const Step& step);
    void Hold(const Step& step);
    void Pad(const Step& step);
    void Click(const Step& step);
    void Touch(const Step& step);
    void Drag(const Step& step);
    void Until(const Step& step);
    void Mash(const Step& step);
    /// Plays a file's steps again and again while a condition holds, failing when it still holds after so many frames.
    void While(const Step& step);
    /// Plays a file's steps once when every condition before it holds.
    void If(const Step& step);
    void PlayBody(const Step& step);
    void Walk(const Step& step);
    void Expect(const Step& step);
    void Screenshot(const Step& step);
    void State(const Step& step);
    void Monkey(const Step& step);
    /// Starts a new game on a map, as its opening would. It starts from the title, as a player's new game does: an
    /// intro still running is skipped by the key that a player skips it with.
    void Field(const Step& step);
    void Give(const Step& step);
    void Join(const Step& step);
    void Topic(const Step& step);
    void Learn(const Step& step);
    void Skills(const Step& step);
    void Set(const Step& step);
    /// 1 puts the hero in reserve, from where the party is commanded as a whole; 0 has the hero lead again.
    void Reserve(const Step& step);

    /// `keys` is one name, or several joined by '+' that go down together.
    void HoldKeys(const std::string& keys, int frames);
    void HoldPadButton(const std::string& button, int frames);
    void ClickAt(Point point);
    void DragFinger(Point from, Point to, int frames);
    void MakeRandomMove();
    /// Skips what comes before the title and lets the title open.
    void ReachTitle();

    Session& _session;
    engine::Random _random;
};

}  // namespace playtest
