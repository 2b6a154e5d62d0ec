/*
 * Reads the text of a model line by line into a ModelSource. The first word of a line picks its
 * reader, and the growing source is the only state: sprites and tracks join the latest animation,
 * while cycles and keys join its latest sprite. The order of the lines therefore carries meaning,
 * and a part must be described before a sprite can name it. Mistakes end in WordReader::Fail,
 * which the code relies on never to return. The limits checked here are what the model compiler's
 * arithmetic rests on.
 */
#include "content/render/model_source.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/render/word_reader.h"

namespace content {
namespace {

using namespace ember::model_file;

// Limits the hold of a cycle as well as the length of an animation, both in frames.
constexpr int kMaxLength = 3600;
constexpr int kMaxCopies = 64;
constexpr int kMaxGroup = 32767;

template <typename Value>
using Choices = std::initializer_list<std::pair<std::string_view, Value>>;

// Compares the word with each name exactly. The function ends without a value after Fail, so it
// depends on Fail leaving by an exception or the like.
template <typename Value>
Value ReadChoice(WordReader& words, std::string_view what, Choices<Value> choices) {
    const std::string word = words.Word();
    for (const auto& [name, value] : choices) {
        if (name == word) {
            return value;
        }
    }
    words.Fail(fmt::format("there is no {} called '{}'", what, word));
}

glm::vec2 ReadPair(WordReader& words) {
    const float x = words.Number();
    return {x, words.Number()};
}

class ModelParser {
public:
    // Keeps a reference, so the callable must live as long as the parser.
    explicit ModelParser(const PictureSizes& sizeOf) : _sizeOf(sizeOf) {}

    void ReadLine(WordReader words) {
        if (words.Accept("part")) {
            ReadPart(words);
        } else if (words.Accept("animation")) {
            ReadAnimation(words);
        } else if (words.Accept("sprite")) {
            ReadSprite(words);
        } else if (words.Accept("cycle")) {
            ReadCycle(words);
        } else if (words.Accept("key")) {
            ReadKey(words);
        } else if (words.Accept("track")) {
            ReadTrack(words);
        }
        // Catches words left over after a complete line, and unknown keywords too, since no branch
        // above has taken them.
        words.ExpectEnd();
    }

    ModelSource source;

private:
    void ReadPart(WordReader& words) {
        ModelSource::Part part;
        part.record.name = words.Word();
        // Sprites find their part by name, so a second part of the same name could never be
        // reached.
        if (FindPart(part.record.name) != source.parts.end()) {
            words.Fail(fmt::format("there is a part called '{}' already", part.record.name));
        }
        const std::string picture = words.Word();
        part.record.texture = AddPicture(picture);
        // By default a part's group is its own number; a "group" option may replace it below.
        part.record.group = static_cast<int>(source.parts.size());
        part.pictureSize = _sizeOf(picture, words.Where());
        part.cellSize = part.pictureSize;
        // The cell size has to come directly after the picture, because the default origin and
        // "feet" are both worked out from it. Among the later options "cell" is not known.
        if (words.Accept("cell")) {
            part.cellSize.x = words.Int(1, part.pictureSize.x);
            part.cellSize.y = words.Int(1, part.pictureSize.y);
        }
        part.origin = glm::vec2(part.cellSize) / 2.0F;
        // Options may come in any order, and when one is repeated its last value counts. Flags
        // only add up.
        while (ReadPartOption(words, part)) {
        }
        source.parts.push_back(std::move(part));
    }

    static bool ReadPartOption(WordReader& words, ModelSource::Part& part) {
        if (words.Accept("origin")) {
            // "feet" is the middle of the lower edge: a cell of 32 by 48 gives (16, 48), where the
            // default centre is (16, 24).
            part.origin = words.Accept("feet") ? glm::vec2(part.cellSize) * glm::vec2(0.5F, 1) : ReadPair(words);
        } else if (words.Accept("blend")) {
            part.record.blend = ReadChoice<BlendKind>(words, "blend",
                                                      {{"normal", BlendKind::Normal},
                                                       {"multiply", BlendKind::Multiply},
                                                       {"add", BlendKind::Additive},
                                                       {"subtract", BlendKind::Subtractive},
                                                       {"invert", BlendKind::Invert}});
        } else if (words.Accept("colour")) {
            part.record.color = words.Color();
        } else if (words.Accept("smooth")) {
            // Set in two places: the flag goes into the model with the record, while `smooth`
            // makes the compiler pull the cell's edges in further.
            part.smooth = true;
            part.record.flags |= static_cast<int>(FilterChoice::Smooth) << kFilterShift;
        } else if (words.Accept("group")) {
            part.record.group = words.Int(0, kMaxGroup);
        } else if (words.Accept("hidden")) {
            part.record.flags |= kPartHidden;
        } else {
            return false;
        }
        return true;
    }

    void ReadAnimation(WordReader& words) {
        ModelSource::Animation& animation = source.animations.emplace_back();
        animation.name = words.Word();
        animation.length = words.Int(1, kMaxLength);
    }

    void ReadSprite(WordReader& words) {
        const std::string name = words.Word();
        const auto part = FindPart(name);
        if (part == source.parts.end()) {
            words.Fail(fmt::format("there is no part called '{}'", name));
        }
        ModelSource::Sprite& sprite = CurrentAnimation(words).sprites.emplace_back();
        // Stored as a number because later parts may make the vector grow, which would invalidate
        // the iterator.
        sprite.part = static_cast<int>(part - source.parts.begin());
        if (words.Accept("ring")) {
            sprite.copies = words.Int(1, kMaxCopies);
        }
    }

    void ReadCycle(WordReader& words) {
        ModelSource::Sprite& sprite = CurrentSprite(words);
        // The hold must be at least 1, as the compiler divides by it. The loop below reads before
        // it tests, so a cycle without cells is an error.
        sprite.cycleHold = words.Int(1, kMaxLength);
        do {
            sprite.cycle.push_back(ReadCell(words));
        } while (!words.AtEnd());
    }

    void ReadKey(WordReader& words) {
        std::vector<ModelSource::Key>& keys = CurrentSprite(words).keys;
        // A key begins as a copy of the one before it, so a line names only what changes. After
        // "at 10 20", a key that gives just a turn stays at (10, 20).
        ModelSource::Key key = keys.empty() ? ModelSource::Key{} : keys.back();
        // Each key must be at least one frame later than the last, which keeps the compiler from
        // dividing by zero between two keys. The length itself is allowed, so a movement can aim
        // at the moment just past the last frame.
        key.time = words.Int(keys.empty() ? 0 : key.time + 1, CurrentAnimation(words).length);
        // Easing is the one value that does not carry over; without this an eased key would ease
        // all those after it.
        key.ease = ModelSource::Ease::Linear;
        while (ReadKeyValue(words, key)) {
        }
        keys.push_back(key);
    }

    bool ReadKeyValue(WordReader& words, ModelSource::Key& key) {
        using Ease = ModelSource::Ease;
        if (words.Accept("cell")) {
            key.cell = ReadCell(words);
        } else if (words.Accept("at")) {
            key.position = ReadPair(words);
        } else if (words.Accept("scale")) {
            key.scale.x = words.Number();
            // A single number scales both axes.
            key.scale.y = words.NextIsNumber() ? words.Number() : key.scale.x;
        } else if (words.Accept("turn")) {
            key.turn = words.Number();
        } else if (words.Accept("alpha")) {
            key.color.a = std::clamp(words.Number(), 0.0F, 1.0F);
        } else if (words.Accept("colour")) {
            const Pixel color = words.Color();
            // Keeps the alpha, so "alpha" and "colour" can come in either order. A full channel
            // becomes exactly 1, so plain white still counts as untinted when the compiler
            // compares it.
            key.color = {glm::vec3(color.r, color.g, color.b) / 255.0F, key.color.a};
        } else if (words.Accept("ease")) {
            key.ease = ReadChoice<Ease>(words, "ease", {{"in", Ease::In}, {"out", Ease::Out}, {"both", Ease::Both}});
        } else {
            return false;
        }
        return true;
    }

    void ReadTrack(WordReader& words) {
        DisplayModelFile::Track& track = CurrentAnimation(words).tracks.emplace_back();
        track.name = words.Word();
        // Flipped to y upwards, as the compiler does for vertices: "10 20" is stored as (10, -20).
        // The scale after it is optional and is not flipped.
        track.position = ReadPair(words) * glm::vec2(1, -1);
        if (!words.AtEnd()) {
            track.scale = ReadPair(words);
        }
    }

    // The range depends on the part of the current sprite: with 8 cells, 0 to 7 are allowed. The
    // compiler uses the number unchecked.
    int ReadCell(WordReader& words) { return words.Int(0, source.parts[CurrentSprite(words).part].CellCount() - 1); }

    // Lists each picture once, in order of first use, and returns its index, so parts cut from the
    // same picture share a texture.
    int AddPicture(const std::string& picture) {
        if (std::ranges::find(source.pictures, picture) == source.pictures.end()) {
            source.pictures.push_back(picture);
        }
        return static_cast<int>(std::ranges::find(source.pictures, picture) - source.pictures.begin());
    }

    std::vector<ModelSource::Part>::iterator FindPart(const std::string& name) {
        return std::ranges::find_if(source.parts, [&](const auto& part) { return part.record.name == name; });
    }

    ModelSource::Animation& CurrentAnimation(const WordReader& words) {
        if (source.animations.empty()) {
            words.Fail("an 'animation' line must come first");
        }
        return source.animations.back();
    }

    // Looks only in the latest animation. A "key" or "cycle" straight after a new "animation" line
    // therefore fails instead of changing a sprite of the previous animation.
    ModelSource::Sprite& CurrentSprite(const WordReader& words) {
        std::vector<ModelSource::Sprite>& sprites = CurrentAnimation(words).sprites;
        if (sprites.empty()) {
            words.Fail("a 'sprite' line must come first");
        }
        return sprites.back();
    }

    const PictureSizes& _sizeOf;
};

}  // namespace

ModelSource ParseModelSource(const std::vector<SourceLine>& lines, const Location& file, const PictureSizes& sizeOf) {
    ModelParser parser(sizeOf);
    for (const SourceLine& line : lines) {
        parser.ReadLine(WordReader(line));
    }
    // No single line is to blame here, so the error names the file. A model without parts or
    // sprites is accepted.
    if (parser.source.animations.empty()) {
        throw ContentError(file, "a model needs at least one animation");
    }
    return std::move(parser.source);
}

}  // namespace content
