#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "engine/platform/files.h"

namespace ember::test {

/// An nginx of the test's own, on loopback. It answers the same on each of its ports.
class TestServer {
public:
    /// `locations` is nginx configuration, in which @http, @other and @https stand for the addresses below.
    explicit TestServer(std::string_view locations);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string http;
    std::string other;      ///< The same host, and another port.
    std::string https;      ///< With a certificate for "localhost", which this process trusts while the server lives.
    std::string untrusted;  ///< With one that it does not.

private:
    void MakeCertificate(std::string_view name) const;
    /// False when nginx ends before it answers, as it does when another program took one of its ports first.
    bool Start(int port);

    engine::TemporaryFolder _folder;
    pid_t _process = 0;
};

}  // namespace ember::test
