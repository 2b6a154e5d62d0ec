#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/bytes.h"

struct ssl_st;

namespace engine {

class NetworkError : public std::runtime_error {
public:
    explicit NetworkError(const std::string& message, bool timeout = false)
        : std::runtime_error(message), _timeout(timeout) {}

    bool IsTimeout() const { return _timeout; }

private:
    bool _timeout;
};

/// A TCP connection, perhaps under TLS. Calls block, so use it off the main thread. Failures throw `NetworkError`.
class Connection {
public:
    /// Each read and write, and connecting itself, gives up after `timeout`.
    Connection(std::string_view host, int port, std::chrono::milliseconds timeout);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// The server must show a certificate for the host's name that leads to one the system trusts. The handshake,
    /// however steadily the server trickles it, gives up at the deadline.
    void StartTls(std::chrono::steady_clock::time_point deadline);

    void Write(ByteView bytes);
    /// Waits for at least one byte; 0 when the server has closed the connection.
    std::size_t Read(std::span<std::uint8_t> buffer);

private:
    class Socket {
    public:
        Socket(const std::string& host, int port, std::chrono::milliseconds timeout);
        ~Socket();
        Socket(const Socket&) = delete;
        Socket& operator=(const Socket&) = delete;

        int Descriptor() const { return _descriptor; }

    private:
        int _descriptor = -1;
    };

    struct FreeTls {
        void operator()(ssl_st* tls) const;
    };

    void Handshake(std::chrono::steady_clock::time_point deadline);

    std::string _host;
    std::chrono::milliseconds _timeout;
    Socket _socket;
    std::unique_ptr<ssl_st, FreeTls> _tls;
};

}  // namespace engine
