#pragma once

#include <string>
#include <string_view>

/// Small named texts that outlive the process. They may hold secrets, so their file in the persistent folder is
/// readable by its owner only. Safe on any thread.
namespace engine::preferences {

bool Has(std::string_view key);
std::string Get(std::string_view key, std::string_view fallback = {});

/// Both write the file at once, and report an error when they cannot.
void Set(std::string_view key, std::string_view value);
void Remove(std::string_view key);

}  // namespace engine::preferences
