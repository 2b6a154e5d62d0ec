#include "content/battle_script.h"

#include <fmt/format.h>

#include <cctype>

#include "battle/rules/script_opcodes.h"

namespace content {
namespace {

namespace Code = ember::BattleScriptCode;

constexpr int kLargestByte = 255;
constexpr int kLargestWord = 65535;

/// Where an address argument waits for its label.
struct LabelUse {
    std::string label;
    int position = 0;
    Location where;
};

std::string StripComment(const std::string& text) {
    return text.substr(0, text.find('#'));
}

int FindOpcode(std::string_view word) {
    for (int opcode = 0; opcode < Code::kOpcodeCount; ++opcode) {
        if (Code::kOpcodes[static_cast<std::size_t>(opcode)].name == word) {
            return opcode;
        }
    }
    return -1;
}

bool IsLabelName(std::string_view word) {
    if (word.empty() || (std::isdigit(static_cast<unsigned char>(word.front())) != 0)) {
        return false;
    }
    for (const char c : word) {
        if ((std::isalnum(static_cast<unsigned char>(c)) == 0) && c != '_') {
            return false;
        }
    }
    return true;
}

class Assembler {
public:
    void Line(const SourceLine& line) {
        SourceLine stripped{StripComment(line.text), line.where};
        std::vector<std::string> words = stripped.Words();
        if (words.empty()) {
            return;
        }
        if (words.front().ends_with(':')) {
            Label(words.front().substr(0, words.front().size() - 1), line.where);
            words.erase(words.begin());
            if (words.empty()) {
                return;
            }
        }
        Statement(words, line.where);
    }

    AssembledBattleScript Finish() {
        for (const LabelUse& use : _uses) {
            const auto found = _script.labels.find(use.label);
            if (found == _script.labels.end()) {
                throw ContentError(use.where, fmt::format("no label '{}'", use.label));
            }
            const int address = found->second + ember::kScriptOrigin;
            _script.bytes[static_cast<std::size_t>(use.position)] = static_cast<std::uint8_t>(address & kLargestByte);
            _script.bytes[static_cast<std::size_t>(use.position) + 1] = static_cast<std::uint8_t>(address >> 8);
        }
        _script.bytes.resize(ember::kBattleScriptLength, Code::kEnd);
        _script.origins.resize(ember::kBattleScriptLength);
        return std::move(_script);
    }

private:
    void Label(const std::string& name, const Location& where) {
        if (!IsLabelName(name)) {
            throw ContentError(where, fmt::format("'{}' is not a label name", name));
        }
        if (!_script.labels.emplace(name, Position()).second) {
            throw ContentError(where, fmt::format("label '{}' is named twice", name));
        }
    }

    void Statement(const std::vector<std::string>& words, const Location& where) {
        const std::string& word = words.front();
        if (word == "org") {
            Origin(words, where);
        } else if (word == "end") {
            Expect(words, 1, where);
            Emit(Code::kEnd, where);
        } else if (word == "bytes") {
            for (std::size_t i = 1; i < words.size(); ++i) {
                Emit(static_cast<std::uint8_t>(Number(words[i], kLargestByte, where)), where);
            }
        } else {
            Instruction(words, where);
        }
    }

    void Origin(const std::vector<std::string>& words, const Location& where) {
        Expect(words, 2, where);
        const int target = Number(words[1], ember::kBattleScriptLength - 1, where);
        if (target < Position()) {
            throw ContentError(
                where, fmt::format("position {} lies behind the code before it, which reaches {}", target, Position()));
        }
        _script.bytes.resize(static_cast<std::size_t>(target), Code::kEnd);
        _script.origins.resize(static_cast<std::size_t>(target));
    }

    void Instruction(const std::vector<std::string>& words, const Location& where) {
        const int opcode = FindOpcode(words.front());
        if (opcode < 0) {
            throw ContentError(where, fmt::format("'{}' is no instruction", words.front()));
        }
        const std::string_view args = Code::kOpcodes[static_cast<std::size_t>(opcode)].args;
        Expect(words, args.size() + 1, where);
        Emit(static_cast<std::uint8_t>(opcode), where);
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& text = words[i + 1];
            if (args[i] == 'b') {
                Emit(static_cast<std::uint8_t>(Number(text, kLargestByte, where)), where);
            } else if (args[i] == 'w') {
                EmitWord(Number(text, kLargestWord, where), where);
            } else {
                if (!IsLabelName(text)) {
                    throw ContentError(where, fmt::format("'{}' is not a label name", text));
                }
                _uses.push_back({text, Position(), where});
                EmitWord(0, where);
            }
        }
    }

    static void Expect(const std::vector<std::string>& words, std::size_t count, const Location& where) {
        if (words.size() != count) {
            throw ContentError(where, fmt::format("'{}' takes {} argument(s)", words.front(), count - 1));
        }
    }

    static int Number(const std::string& text, int largest, const Location& where) {
        const int value = ParseInt(text, where);
        if (value < 0 || value > largest) {
            throw ContentError(where, fmt::format("{} is outside 0 to {}", value, largest));
        }
        return value;
    }

    void Emit(std::uint8_t value, const Location& where) {
        if (Position() >= ember::kBattleScriptLength) {
            throw ContentError(where,
                               fmt::format("the script is longer than its {} bytes", ember::kBattleScriptLength));
        }
        _script.bytes.push_back(value);
        _script.origins.push_back(where);
    }

    void EmitWord(int value, const Location& where) {
        Emit(static_cast<std::uint8_t>(value & kLargestByte), where);
        Emit(static_cast<std::uint8_t>(value >> 8), where);
    }

    int Position() const { return static_cast<int>(_script.bytes.size()); }

    AssembledBattleScript _script;
    std::vector<LabelUse> _uses;
};

/// What each byte turned out to be while the paths were followed.
enum class ByteRole : std::uint8_t { Unknown, Start, Inside };

class FlowChecker {
public:
    explicit FlowChecker(const AssembledBattleScript& script)
        : _script(script), _roles(script.bytes.size(), ByteRole::Unknown) {}

    void Follow(int entry, const Location& entryWhere) {
        _pending.push_back({entry, entryWhere});
        while (!_pending.empty()) {
            const auto [position, where] = _pending.back();
            _pending.pop_back();
            Visit(position, where);
        }
    }

private:
    struct Pending {
        int position;
        Location where;
    };

    void Visit(int position, const Location& from) {
        if (position < 0 || position >= std::ssize(_script.bytes)) {
            throw ContentError(from, fmt::format("a path leaves the script at position {}", position));
        }
        const auto at = static_cast<std::size_t>(position);
        if (_roles[at] == ByteRole::Start) {
            return;
        }
        if (_roles[at] == ByteRole::Inside) {
            throw ContentError(from, fmt::format("a path goes into the middle of an instruction at {}", position));
        }
        const int opcode = _script.bytes[at];
        const Location& here = _script.origins[at].file.empty() ? from : _script.origins[at];
        _roles[at] = ByteRole::Start;
        if (opcode == Code::kEnd) {
            return;
        }
        if (opcode >= Code::kOpcodeCount) {
            throw ContentError(here,
                               fmt::format("a path reaches byte {} at {}, which is no instruction", opcode, position));
        }
        const int length = Code::InstructionLength(opcode);
        if (position + length > std::ssize(_script.bytes)) {
            throw ContentError(here, "an instruction runs past the end of the script");
        }
        for (int k = 1; k < length; ++k) {
            ByteRole& role = _roles[at + static_cast<std::size_t>(k)];
            if (role == ByteRole::Start) {
                throw ContentError(here, fmt::format("an instruction at {} covers the start of another", position));
            }
            role = ByteRole::Inside;
        }
        FollowTargets(opcode, position, here);
        if (!Code::IsJump(opcode)) {
            _pending.push_back({position + length, here});
        }
    }

    void FollowTargets(int opcode, int position, const Location& here) {
        int offset = 1;
        for (const char arg : Code::kOpcodes[static_cast<std::size_t>(opcode)].args) {
            if (arg == 't') {
                const auto at = static_cast<std::size_t>(position + offset);
                const int address = _script.bytes[at] + 256 * _script.bytes[at + 1];
                _pending.push_back({address - ember::kScriptOrigin, here});
            }
            offset += arg == 'b' ? 1 : 2;
        }
    }

    const AssembledBattleScript& _script;
    std::vector<ByteRole> _roles;
    std::vector<Pending> _pending;
};

}  // namespace

AssembledBattleScript AssembleBattleScript(const std::vector<SourceLine>& lines) {
    Assembler assembler;
    for (const SourceLine& line : lines) {
        assembler.Line(line);
    }
    return assembler.Finish();
}

void CheckBattleScriptFlow(const AssembledBattleScript& script, std::span<const int> entries, const Location& where) {
    FlowChecker checker(script);
    for (const int entry : entries) {
        checker.Follow(entry, where);
    }
}

}  // namespace content
