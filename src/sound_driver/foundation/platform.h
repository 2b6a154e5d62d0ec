#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "zoht.h"

namespace QARN::Sd {

/// The one lock over banks, sounds and all that hangs on them. The update pass holds it throughout; queries and
/// creations take it. It is never held while sleeping or joining a thread, and the render thread never takes it.
[[nodiscard]] std::unique_lock<std::recursive_mutex> LockDriver();

/// Refused when the system gives no thread. The owner tells its thread to end, then joins it.
ZohtStatus StartThread(std::thread& thread, const char* name, std::function<void()> body);
void JoinThread(std::thread& thread);

/// Microseconds since Initialize, on a clock that nobody can set.
class Timer {
public:
    static void Initialize();
    static std::int64_t GetTimeUSec();
    static constexpr std::int64_t GetFrequency() { return 1'000'000; }
};

/// The driver's own random numbers, so that what is heard never shifts the game's. Under the driver's lock.
class Random {
public:
    static void Seed(std::uint32_t seed);
    /// From 0 up to, but not including, `count`.
    static std::int64_t Below(std::int64_t count);
    /// Both ends included; `minimum` when they are the wrong way round.
    static std::int64_t Between(std::int64_t minimum, std::int64_t maximum);
    /// From 0 to 1.
    static float Fraction();
};

/// A binary file, for reading.
class File {
public:
    enum class Origin { FSEEK_SET = SEEK_SET, FSEEK_CUR = SEEK_CUR, FSEEK_END = SEEK_END };

    ZohtStatus Open(const char* path);
    /// The bytes read, which are fewer at the end of the file; -1 when it is not open.
    std::int64_t Read(void* buffer, std::size_t size);
    ZohtStatus Seek(std::int64_t offset, Origin origin);
    void Close() { _stream.reset(); }

private:
    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    std::unique_ptr<std::FILE, Closer> _stream;
};

}  // namespace QARN::Sd
