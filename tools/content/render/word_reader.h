#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/image.h"
#include "content/source_text.h"

namespace content {

/// Takes the words of a source line one by one, up to a '#'. Whatever does not fit is a `ContentError` at that line.
class WordReader {
public:
    explicit WordReader(const SourceLine& line);

    bool AtEnd() const { return _next == _words.size(); }
    bool NextIsNumber() const;
    /// Takes the next word only if it is this one.
    bool Accept(std::string_view word);

    std::string Word();
    int Int(int low, int high);
    float Number();
    Pixel Color();

    void ExpectEnd() const;
    [[noreturn]] void Fail(std::string_view message) const;
    const Location& Where() const { return _where; }

private:
    std::vector<std::string> _words;
    std::size_t _next = 0;
    Location _where;
};

/// "RRGGBB" or "RRGGBBAA".
Pixel ParseColor(std::string_view text, const Location& where);

}  // namespace content
