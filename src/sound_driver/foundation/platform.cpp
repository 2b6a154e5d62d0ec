/*
 * Wraps what the driver needs from the system: its lock, threads, a clock, random numbers and
 * files. The lock, the timer's origin and the generator are shared by the whole process. The lock
 * is recursive, so a thread that holds it may take it again.
 */
#include "sound_driver/foundation/platform.h"

#include <pthread.h>

#include <chrono>
#include <random>
#include <system_error>

namespace QARN::Sd {
namespace {

std::recursive_mutex driverMutex;
std::chrono::steady_clock::time_point timerOrigin;
std::mt19937 generator;

}  // namespace

std::unique_lock<std::recursive_mutex> LockDriver() {
    return std::unique_lock(driverMutex);
}

ZohtStatus StartThread(std::thread& thread, const char* name, std::function<void()> body) {
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return ZOHT_REFUSED;
    }
    // Linux refuses names longer than 15 characters; the thread then runs on under its old name.
    pthread_setname_np(thread.native_handle(), name);
    return ZOHT_OK;
}

void JoinThread(std::thread& thread) {
    // Makes the call harmless for a thread that never started or was already joined.
    if (thread.joinable()) {
        thread.join();
    }
}

void Timer::Initialize() {
    timerOrigin = std::chrono::steady_clock::now();
}

std::int64_t Timer::GetTimeUSec() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timerOrigin)
        .count();
}

void Random::Seed(std::uint32_t seed) {
    generator.seed(seed);
}

std::int64_t Random::Below(std::int64_t count) {
    // `count` must not be zero, as it divides.
    return static_cast<std::int64_t>(generator()) % count;
}

std::int64_t Random::Between(std::int64_t minimum, std::int64_t maximum) {
    // Between(3, 5) is 3 + Below(3), hence 3, 4 or 5.
    return maximum < minimum ? minimum : minimum + Below(maximum - minimum + 1);
}

float Random::Fraction() {
    // Divided as double, which holds each 32-bit number exactly.
    return static_cast<float>(static_cast<double>(generator()) / std::mt19937::max());
}

ZohtStatus File::Open(const char* path) {
    // Also closes a file opened before; after a failure no stream is left and Read gives -1.
    _stream.reset(std::fopen(path, "rb"));
    return _stream ? ZOHT_OK : ZOHT_REFUSED;
}

std::int64_t File::Read(void* buffer, std::size_t size) {
    return _stream ? static_cast<std::int64_t>(std::fread(buffer, 1, size, _stream.get())) : -1;
}

ZohtStatus File::Seek(std::int64_t offset, Origin origin) {
    return _stream && std::fseek(_stream.get(), offset, static_cast<int>(origin)) == 0 ? ZOHT_OK : ZOHT_REFUSED;
}

}  // namespace QARN::Sd
