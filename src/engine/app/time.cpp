/*
 * Keeps a single frame counter and derives game time from it; real time comes from a steady clock
 * instead and never touches the counter.
 */
#include "engine/app/time.h"

#include <chrono>

namespace engine {
namespace {

int frameCount = 0;

}  // namespace

int Time::GetFrameCount() {
    return frameCount;
}

float Time::GetTime() {
    return static_cast<float>(frameCount) / kFramesPerSecond;
}

double Time::GetRealTime() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Time::SetFrameCount(int count) {
    frameCount = count;
}

}  // namespace engine
