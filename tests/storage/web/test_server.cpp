/*
 * Runs a real nginx as a child process on four loopback ports for as long as the object lives. The
 * constructor makes two certificates, has SSL_CERT_FILE name one of them, then finds ports, writes
 * the configuration and starts nginx, trying again if it ends early. The destructor kills the
 * child and removes the variable, which belongs to the whole process.
 */
#include "storage/web/test_server.h"

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>

#include "core/util/parse.h"
#include "engine/net/connection.h"

namespace ember::test {
namespace {

// A format string: doubled braces come out single, and the empty pairs take three ports, the
// test's locations and the fourth port, in that order. nginx stays in the one process that was
// forked, so killing that process stops the server.
constexpr const char* kConfiguration = R"(
daemon off;
master_process off;
pid nginx.pid;
error_log error.log;
events {{}}
http {{
    access_log off;
    client_body_temp_path temp; proxy_temp_path temp; fastcgi_temp_path temp; uwsgi_temp_path temp; scgi_temp_path temp;
    server {{
        listen 127.0.0.1:{}; listen 127.0.0.1:{}; listen 127.0.0.1:{} ssl;
        ssl_certificate trusted.pem; ssl_certificate_key trusted.key;
        {}
    }}
    server {{
        listen 127.0.0.1:{} ssl;
        ssl_certificate stranger.pem; ssl_certificate_key stranger.key;
        return 200;
    }}
}})";

/// All are held at once, so that they differ.
std::array<int, 4> FindFreePorts() {
    std::array<int, 4> ports{};
    std::vector<int> holders;
    for (int& port : ports) {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        socklen_t size = sizeof address;
        const int holder = holders.emplace_back(socket(AF_INET, SOCK_STREAM, 0));
        if (bind(holder, generic, size) != 0 || getsockname(holder, generic, &size) != 0) {
            throw std::runtime_error("no free port");
        }
        port = ntohs(address.sin_port);
    }
    std::ranges::for_each(holders, close);
    return ports;
}

}  // namespace

TestServer::TestServer(std::string_view locations) {
    MakeCertificate("trusted");
    MakeCertificate("stranger");
    setenv("SSL_CERT_FILE", (_folder.Path() / "trusted.pem").c_str(), 1);
    // A port is free when it is found, but tests that run beside this one may take it before nginx binds it: the
    // server then starts again on other ports.
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::array<int, 4> ports = FindFreePorts();
        http = fmt::format("http://127.0.0.1:{}", ports[0]);
        other = fmt::format("http://127.0.0.1:{}", ports[1]);
        https = fmt::format("https://localhost:{}", ports[2]);
        untrusted = fmt::format("https://localhost:{}", ports[3]);
        const std::string rules =
            ReplaceAll(ReplaceAll(ReplaceAll(locations, "@https", https), "@http", http), "@other", other);
        const std::string configuration = fmt::format(kConfiguration, ports[0], ports[1], ports[2], rules, ports[3]);
        if (!engine::ReplaceFile(_folder.Path() / "nginx.conf", engine::AsBytes(configuration))) {
            throw std::runtime_error("cannot configure nginx");
        }
        // nginx opens its listening sockets before it serves, so an answer on the last port stands
        // for all four.
        if (Start(ports[3])) {
            return;
        }
    }
    throw std::runtime_error("nginx did not start");
}

TestServer::~TestServer() {
    // The constructor returns only with a running child, so this is never 0, which kill would take
    // for the caller's whole process group.
    kill(_process, SIGKILL);
    waitpid(_process, nullptr, 0);
    unsetenv("SSL_CERT_FILE");
}

void TestServer::MakeCertificate(std::string_view name) const {
    // -nodes leaves the key without a passphrase, so nginx can load it unattended.
    const std::string command = fmt::format(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN={1} "
        "-addext subjectAltName=DNS:localhost -keyout '{0}/{1}.key' -out '{0}/{1}.pem' 2>/dev/null",
        _folder.Path().string(), name);
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("cannot make a certificate");
    }
}

bool TestServer::Start(int port) {
    _process = fork();
    if (_process < 0) {
        throw std::runtime_error("cannot start nginx");
    }
    if (_process == 0) {
        // Has the kernel kill nginx if the test program dies before the destructor runs.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execl("/usr/sbin/nginx", "nginx", "-p", _folder.Path().c_str(), "-c", "nginx.conf", "-e", "stderr", nullptr);
        // Reached only when execl fails. _exit skips the exit handlers copied from the parent,
        // which then sees the child end.
        _exit(1);
    }
    // waitpid gives 0 while the child runs, so the loop lasts until a probe connects or nginx
    // ends.
    while (waitpid(_process, nullptr, WNOHANG) == 0) {
        try {
            const engine::Connection probe("127.0.0.1", port, std::chrono::seconds(1));
            return true;
        } catch (const engine::NetworkError&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The child is already reaped, and its id may be given to another process.
    _process = 0;
    return false;
}

}  // namespace ember::test
