/*
 * Opens a TCP connection, can put TLS over it, and moves bytes either way. The constructor looks
 * the host up and connects; once StartTls has set `_tls`, Write and Read go through it instead of
 * the bare socket. Time-outs set on the socket bound its blocking calls, while the handshake runs
 * without blocking against a deadline. Failures reach the caller as NetworkError.
 */
#include "engine/net/connection.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace engine {
namespace {

// A blocking call that runs into the socket's time-out ends with EAGAIN, and a connect with
// EINPROGRESS, so both count as time-outs.
[[noreturn]] void ThrowSystemError(std::string_view doing, int error) {
    const bool timedOut = error == EAGAIN || error == EINPROGRESS;
    const std::string reason = timedOut ? "timed out" : std::generic_category().message(error);
    throw NetworkError(fmt::format("{}: {}", doing, reason), timedOut);
}

[[noreturn]] void ThrowTlsError(std::string_view doing, const SSL* tls) {
    // Taken first, because the library calls below may change errno.
    const int systemError = errno;
    if (const long verdict = tls != nullptr ? SSL_get_verify_result(tls) : X509_V_OK; verdict != X509_V_OK) {
        throw NetworkError(fmt::format("bad certificate: {}", X509_verify_cert_error_string(verdict)));
    }
    // An empty error queue gives a null reason. The cause is then sought in errno, as when a read
    // reaches the socket's time-out.
    const char* reason = ERR_reason_error_string(ERR_get_error());
    if (reason == nullptr) {
        ThrowSystemError(doing, systemError);
    }
    throw NetworkError(fmt::format("{}: {}", doing, reason));
}

// 2500 ms becomes 2 s and 500000 µs. The timeout must be above zero, since the system takes a zero
// timeval as no limit.
void SetTimeouts(int descriptor, std::chrono::milliseconds timeout) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    const timeval limit{seconds.count(), std::chrono::microseconds(timeout - seconds).count()};
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

// getaddrinfo wants an IPv6 address bare: of the 5 characters in "[::1]", the 3 from index 1 on
// are kept. A host that opens with a bracket must also end with one.
std::string WithoutBrackets(std::string_view host) {
    return std::string(host.starts_with('[') ? host.substr(1, host.size() - 2) : host);
}

/// Repeats a system call that a signal interrupted.
template <typename Call>
std::size_t Transfer(std::string_view doing, Call call) {
    ssize_t count = call();
    while (count < 0 && errno == EINTR) {
        count = call();
    }
    if (count < 0) {
        ThrowSystemError(doing, errno);
    }
    return static_cast<std::size_t>(count);
}

}  // namespace

Connection::Socket::Socket(const std::string& host, int port, std::chrono::milliseconds timeout) {
    addrinfo wanted{};
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found); error != 0) {
        throw NetworkError(fmt::format("cannot find {}: {}", host, gai_strerror(error)));
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);

    int error = 0;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        _descriptor = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (_descriptor < 0) {
            error = errno;
            continue;
        }
        // Set before connect, because the send time-out limits that too. Each address gets the
        // full time, so two silent ones take twice as long.
        SetTimeouts(_descriptor, timeout);
        if (connect(_descriptor, address->ai_addr, address->ai_addrlen) == 0) {
            return;
        }
        error = errno;
        // A constructor that throws gets no destructor call, so a failed descriptor is closed
        // here.
        close(_descriptor);
    }
    ThrowSystemError("cannot connect to " + host, error);
}

Connection::Socket::~Socket() {
    close(_descriptor);
}

void Connection::FreeTls::operator()(ssl_st* tls) const {
    SSL_free(tls);
}

// Members are built in the order of their declaration, so `_host` is ready when `_socket` connects
// to it. On destruction `_tls` goes first, while its descriptor is still open.
Connection::Connection(std::string_view host, int port, std::chrono::milliseconds timeout)
    : _host(WithoutBrackets(host)), _timeout(timeout), _socket(_host, port, timeout) {}

void Connection::StartTls(std::chrono::steady_clock::time_point deadline) {
    // The library writes with plain calls, and a server that hangs up must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // SSL_get_error also looks at this thread's error queue, where an old entry would make a later
    // call seem to have failed.
    ERR_clear_error();

    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!context || SSL_CTX_set_default_verify_paths(context.get()) != 1 ||
        SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION) != 1) {
        ThrowTlsError("cannot set up TLS", nullptr);
    }
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);

    _tls.reset(SSL_new(context.get()));
    SSL* tls = _tls.get();
    // The descriptor stays the Socket's to close. The host is given twice: as the name that the
    // certificate must match, and as the name sent to the server so that it can choose its
    // certificate.
    if (tls == nullptr || SSL_set_fd(tls, _socket.Descriptor()) != 1 || SSL_set1_host(tls, _host.c_str()) != 1 ||
        SSL_ctrl(tls, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, _host.data()) != 1) {
        ThrowTlsError("the TLS handshake failed", tls);
    }
    Handshake(deadline);
}

void Connection::Handshake(std::chrono::steady_clock::time_point deadline) {
    // The socket's time-out bounds each read, and a server that sends a byte a little inside it would hold the
    // handshake for ever: it runs without blocking, and every wait is cut to the deadline.
    const int descriptor = _socket.Descriptor();
    const int flags = fcntl(descriptor, F_GETFL);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    // Puts the old flags back on a return and on a throw alike; Read and Write need a blocking
    // socket for their time-outs.
    struct Blocking {
        int descriptor;
        int flags;
        ~Blocking() { fcntl(descriptor, F_SETFL, flags); }
    } restore{descriptor, flags};

    SSL* tls = _tls.get();
    for (int status = SSL_connect(tls); status != 1; status = SSL_connect(tls)) {
        const int wanted = SSL_get_error(tls, status);
        if (wanted != SSL_ERROR_WANT_READ && wanted != SSL_ERROR_WANT_WRITE) {
            ThrowTlsError("the TLS handshake failed", tls);
        }
        // Rounded up, so that 0.4 ms left still waits 1 ms instead of counting as a deadline
        // already reached.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            throw NetworkError("the server takes too long over the whole exchange", true);
        }
        pollfd ready{descriptor, static_cast<short>(wanted == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0};
        int count = 0;
        do {
            count = poll(&ready, 1, static_cast<int>(std::min(left, _timeout).count()));
        } while (count < 0 && errno == EINTR);
        if (count < 0) {
            ThrowSystemError("the TLS handshake failed", errno);
        }
        // Nothing came for the whole of `_timeout`. With a `_timeout` of 10 s but 3 s left, poll
        // waits 3 s, and the check above then reports the deadline instead.
        if (count == 0 && left > _timeout) {
            ThrowSystemError("the TLS handshake failed", EAGAIN);
        }
    }
}

void Connection::Write(ByteView bytes) {
    while (!bytes.empty()) {
        std::size_t count = 0;
        if (!_tls) {
            count = Transfer("cannot send",
                             [&] { return send(_socket.Descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL); });
        } else if (SSL_write_ex(_tls.get(), bytes.data(), bytes.size(), &count) != 1) {
            ThrowTlsError("cannot send", _tls.get());
        }
        bytes = bytes.subspan(count);
    }
}

std::size_t Connection::Read(std::span<std::uint8_t> buffer) {
    if (!_tls) {
        return Transfer("cannot receive", [&] { return recv(_socket.Descriptor(), buffer.data(), buffer.size(), 0); });
    }
    std::size_t count = 0;
    const int status = SSL_read_ex(_tls.get(), buffer.data(), buffer.size(), &count);
    // A TLS close notice is the regular end and returns the 0 still in `count`; other failures,
    // time-outs included, throw.
    if (status != 1 && SSL_get_error(_tls.get(), status) != SSL_ERROR_ZERO_RETURN) {
        ThrowTlsError("cannot receive", _tls.get());
    }
    return count;
}

}  // namespace engine
