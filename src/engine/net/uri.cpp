/*
 * Turns text into http and https addresses in one normal form, and links into addresses. Parse
 * cuts the text from left to right into scheme, authority, path and query, and gives nothing when
 * the scheme, host or port is unfit. Resolve joins a link to its base as text and sends the result
 * through Parse again, so both share the same checks, dot removal and encoding.
 */
#include "engine/net/uri.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace engine {
namespace {

constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;
constexpr int kLastPort = 65535;
constexpr std::string_view kUnreserved = "-._~";
// The percent sign is allowed so that existing escapes survive: "a%20b c" becomes "a%20b%20c", not
// "a%2520b%20c".
constexpr std::string_view kAllowedInPath = "-._~!$&'()*+,;=:@/?%";
constexpr auto kNotFound = std::string_view::npos;

bool IsAlphanumericOr(char letter, std::string_view others) {
    return std::isalnum(static_cast<unsigned char>(letter)) != 0 || others.find(letter) != kNotFound;
}

std::string Encode(std::string_view text, std::string_view allowed) {
    std::string encoded;
    for (const char letter : text) {
        if (IsAlphanumericOr(letter, allowed)) {
            encoded += letter;
        } else {
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(letter));
        }
    }
    return encoded;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return lower;
}

// Reads the scheme, which must therefore be set before the port is worked out.
int DefaultPort(const Uri& uri) {
    return uri.IsSecure() ? kHttpsPort : kHttpPort;
}

// Colons are accepted only between brackets. An empty host fails, as does one with a user name,
// since "@" is in neither set of marks.
bool IsHost(std::string_view host) {
    const bool bracketed = host.starts_with('[') && host.ends_with(']');
    if (bracketed) {
        host = host.substr(1, host.size() - 2);
    }
    const std::string_view marks = bracketed ? ":." : "-._";
    return !host.empty() && std::ranges::all_of(host, [marks](char letter) { return IsAlphanumericOr(letter, marks); });
}

bool ParseAuthority(std::string_view authority, Uri& uri) {
    uri.port = DefaultPort(uri);
    // In "[::1]:8080" the last colon starts the port; in "[::1]" it belongs to the address, which
    // the closing bracket gives away.
    if (const std::size_t colon = authority.rfind(':'); colon != kNotFound && !authority.ends_with(']')) {
        const char* end = authority.data() + authority.size();
        const auto parsed = std::from_chars(authority.data() + colon + 1, end, uri.port);
        // The number must fill the rest of the text: "80x" stops early, an empty port has no
        // digits, and "-1" parses but is out of range.
        if (parsed.ec != std::errc{} || parsed.ptr != end || uri.port < 1 || uri.port > kLastPort) {
            return false;
        }
        authority = authority.substr(0, colon);
    }
    uri.host = Lower(authority);
    return IsHost(authority);
}

/// Works out the "." and ".." of a path that begins with a slash.
std::string RemoveDotSegments(std::string_view path) {
    // "/a/b/../c" keeps a and b, drops b, then adds c: "/a/c". A ".." at the root is ignored, and
    // an empty path gives "/".
    std::vector<std::string_view> kept;
    while (!path.empty()) {
        path.remove_prefix(1);
        const std::string_view segment = path.substr(0, path.find('/'));
        path.remove_prefix(segment.size());
        if (segment == ".." && !kept.empty()) {
            kept.pop_back();
        }
        if (segment != "." && segment != "..") {
            kept.push_back(segment);
        } else if (path.empty()) {
            // A final dot segment names a folder, so the empty segment keeps its slash: "/a/b/.."
            // gives "/a/", not "/a".
            kept.emplace_back();
        }
    }
    return fmt::format("/{}", fmt::join(kept, "/"));
}

std::string_view PathOf(std::string_view pathAndQuery) {
    return pathAndQuery.substr(0, pathAndQuery.find('?'));
}

}  // namespace

std::optional<Uri> Uri::Parse(std::string_view text) {
    text = text.substr(0, text.find('#'));
    const std::size_t schemeEnd = text.find("://");
    Uri uri;
    uri.scheme = Lower(text.substr(0, schemeEnd));
    if (schemeEnd == kNotFound || (uri.scheme != "http" && !uri.IsSecure())) {
        return std::nullopt;
    }
    text.remove_prefix(schemeEnd + 3);

    const std::string_view authority = text.substr(0, text.find_first_of("/?"));
    if (!ParseAuthority(authority, uri)) {
        return std::nullopt;
    }
    text.remove_prefix(authority.size());
    const std::string_view path = PathOf(text);
    // Only the path loses its dot segments; the query, with its question mark, is appended as it
    // was and then encoded along with the path.
    uri.pathAndQuery = Encode(RemoveDotSegments(path).append(text.substr(path.size())), kAllowedInPath);
    return uri;
}

std::optional<Uri> Uri::Resolve(std::string_view reference) const {
    reference = reference.substr(0, reference.find('#'));
    // A colon before any slash or question mark ends a scheme, so the link is absolute. In "/a:b"
    // the slash comes first and the colon is plain text.
    const std::size_t mark = reference.find_first_of(":/?");
    if (mark != kNotFound && reference[mark] == ':') {
        return Parse(reference);
    }
    if (reference.starts_with("//")) {
        return Parse(fmt::format("{}:{}", scheme, reference));
    }

    // From "/a/b?c", the link "/d" keeps nothing, "?d" keeps "/a/b", "d" keeps "/a/", and an empty
    // link keeps it all.
    std::string_view base = pathAndQuery;
    if (reference.starts_with('/')) {
        base = {};
    } else if (reference.starts_with('?')) {
        base = PathOf(base);
    } else if (!reference.empty()) {
        base = base.substr(0, PathOf(base).rfind('/') + 1);
    }
    return Parse(fmt::format("{}://{}:{}{}{}", scheme, host, port, base, reference));
}

bool Uri::HasSameOrigin(const Uri& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
}

std::string Uri::Authority() const {
    return port == DefaultPort(*this) ? host : fmt::format("{}:{}", host, port);
}

std::string Uri::ToString() const {
    return fmt::format("{}://{}{}", scheme, Authority(), pathAndQuery);
}

// Here the percent sign is escaped as well, so "50%" becomes "50%25". Encode a text once only, or
// its escapes are escaped again.
std::string PercentEncode(std::string_view text) {
    return Encode(text, kUnreserved);
}

}  // namespace engine
