#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/bytes.h"

namespace content {

/// One run of an outside program, in an empty folder of its own and without a shell.
struct ToolRun {
    std::vector<std::string> command;
    std::map<std::string, engine::Bytes> inputs;  ///< Files to put into that folder first.
    std::string output;                           ///< The file that the program leaves there.
};

/// The bytes of the run's output file. Results are kept in `cache` under the hash of command and inputs, so a run is
/// never repeated. Throws `std::runtime_error` with what the program printed when it fails.
engine::Bytes RunTool(const ToolRun& run, const std::filesystem::path& cache);

/// A 64-bit fingerprint for telling whether bytes changed. Pass an earlier one as `seed` to extend it.
std::uint64_t HashBytes(engine::ByteView bytes, std::uint64_t seed = 0);

/// Writes a build product, making its folders. A file that holds these bytes already keeps its time stamp.
void WriteIfChanged(const std::filesystem::path& path, engine::ByteView bytes);

}  // namespace content
