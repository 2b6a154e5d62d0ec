#pragma once

#include <coroutine>
#include <exception>
#include <memory>

namespace engine {

/// `co_await NextFrame{};` ends a coroutine's step.
struct NextFrame : std::suspend_always {};

/// A job that runs a step at a time: hand it to Behaviour::StartCoroutine, or call Step yourself.
///
///     Coroutine Scan(int slot) {
///         while (IsBusy()) {
///             co_await NextFrame{};
///         }
///         co_await Read(slot);  // another Coroutine, run to its end
///     }
///
/// Nothing runs before the first step, so take arguments by value, and do not write one as a capturing lambda.
class [[nodiscard]] Coroutine {
public:
    struct promise_type;

    /// One that has already finished.
    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept;
    Coroutine& operator=(Coroutine&& other) noexcept;
    ~Coroutine();

    /// Runs to the next wait; false once it has finished. What the body throws comes out here and finishes it.
    bool Step();

    bool IsDone() const;

    // Awaiting a coroutine runs its first step at once and goes on in the step in which it finishes.
    bool await_ready() { return !Step(); }
    void await_suspend(std::coroutine_handle<promise_type> waiter);
    void await_resume();

private:
    explicit Coroutine(std::coroutine_handle<promise_type> frame) : _frame(frame) {}

    void Advance();
    void RethrowFailure();

    std::coroutine_handle<promise_type> _frame;
};

struct Coroutine::promise_type {
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    Coroutine* awaited = nullptr;
    std::exception_ptr failure;
};

}  // namespace engine
