#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/util/data_error.h"

namespace ember {

/// A script handed a command an argument that it cannot use. The player reports it once and drops the command.
class ScriptError : public DataError {
public:
    using DataError::DataError;
};

/// The argument of one command, split at every '_' into fields; empty fields are kept. Every read is checked, and a
/// missing or malformed field throws ScriptError before the handler has changed anything.
class CommandArgs {
public:
    CommandArgs(std::string_view name, std::string_view text);
    CommandArgs() = default;
    /// Reads another command's argument into this one. The texts and fields keep the room they had, so a player that
    /// reads its pending commands through one of these every frame makes nothing new once that room suffices.
    void Assign(std::string_view name, std::string_view text);

    /// The name by which the command was called; the conditional commands read the command they carry from it.
    const std::string& Name() const { return _name; }
    const std::string& Text() const { return _text; }
    int Count() const { return _count; }
    bool Has(int field) const { return field >= 0 && field < Count(); }

    const std::string& Field(int field) const;
    int Int(int field) const;
    float Float(int field) const;
    /// The field when there is one, else `fallback`.
    int IntOr(int field, int fallback) const;
    float FloatOr(int field, float fallback) const;
    bool IsInt(int field) const;
    bool IsFloat(int field) const;
    /// The whole argument as one number.
    int WholeInt() const;
    /// An index that must lie in [0, size).
    int Index(int field, int size) const;

    /// A float as the shortest text that reads back as the same float, for arguments that handlers pass on.
    static std::string FormatFloat(float value);
    /// Fields joined into an argument.
    static std::string Join(const std::vector<std::string>& fields);

private:
    [[noreturn]] void Fail(int field, std::string_view what) const;

    std::string _name;
    std::string _text;
    /// The first `_count` entries are the fields; any behind them are room kept from a longer argument.
    std::vector<std::string> _fields;
    int _count = 0;
};

}  // namespace ember
