#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// An absolute http or https address. Whatever an address cannot hold is percent-encoded, and the fragment dropped.
struct Uri {
    std::string scheme;  ///< In lower case, as is the host.
    std::string host;    ///< An IPv6 address keeps its brackets.
    int port = 0;
    std::string pathAndQuery;

    static std::optional<Uri> Parse(std::string_view text);
    /// The address that a link leads to from here.
    std::optional<Uri> Resolve(std::string_view reference) const;

    bool IsSecure() const { return scheme == "https"; }
    bool HasSameOrigin(const Uri& other) const;
    /// The host, with its port when that is not the scheme's own: what a request names as its Host.
    std::string Authority() const;
    std::string ToString() const;
};

/// Makes any text safe as one segment of a path, or as one value of a query or form.
std::string PercentEncode(std::string_view text);

}  // namespace engine
