/*
 * Steps a coroutine and, through it, the one it awaits: Advance goes down the chain to the
 * innermost unfinished coroutine, and a waiter resumes in the same step in which the awaited one
 * finishes.
 */
#include "engine/scene/coroutine.h"

#include <utility>

namespace engine {

Coroutine::Coroutine(Coroutine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    // The old frame ends up in the local and is destroyed with it; moving onto itself leaves the
    // frame in place.
    Coroutine taken(std::move(other));
    std::swap(_frame, taken._frame);
    return *this;
}

Coroutine::~Coroutine() {
    if (_frame) {
        _frame.destroy();
    }
}

bool Coroutine::Step() {
    Advance();
    RethrowFailure();
    return !IsDone();
}

bool Coroutine::IsDone() const {
    return !_frame || _frame.done();
}

void Coroutine::await_suspend(std::coroutine_handle<promise_type> waiter) {
    waiter.promise().awaited = this;
}

void Coroutine::await_resume() {
    RethrowFailure();
}

void Coroutine::Advance() {
    if (IsDone()) {
        return;
    }
    if (Coroutine*& awaited = _frame.promise().awaited; awaited != nullptr) {
        awaited->Advance();
        if (!awaited->IsDone()) {
            return;
        }
        awaited = nullptr;
    }
    _frame.resume();
}

void Coroutine::RethrowFailure() {
    if (_frame && _frame.promise().failure) {
        // Taken out as it is thrown, so a later Step returns false instead of throwing again.
        std::rethrow_exception(std::exchange(_frame.promise().failure, nullptr));
    }
}

}  // namespace engine
