/*
 * Counts requests by feature name in one map that lasts as long as the program; the message is
 * printed only when a count reaches 1.
 */
#include "core/util/unavailable.h"

#include <cstdio>
#include <map>
#include <string>

namespace ember {
namespace {

std::map<std::string, int, std::less<>>& Requests() {
    static std::map<std::string, int, std::less<>> requests;
    return requests;
}

}  // namespace

void ReportUnavailable(std::string_view feature) {
    const std::string name(feature);
    if (++Requests()[name] == 1) {
        std::fprintf(stderr, "emberroad: not available in this version: %s\n", name.c_str());
    }
}

int UnavailableCount(std::string_view feature) {
    // find adds no entry, so asking for a count does not change it.
    const auto found = Requests().find(feature);
    return found == Requests().end() ? 0 : found->second;
}

}  // namespace ember
