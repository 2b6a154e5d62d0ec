#pragma once

#include <coroutine>
#include <exception>
#include <utility>
#include <variant>

#include "storage/web/web_replies.h"

namespace ember {

/// How an operation ended; empty while it runs, and for one that ends with nothing to say.
using WebValue = std::variant<std::monostate, WebApiResult, WebApiError, TransportFailure, TokenResponse,
                              TokenInfoResponse, RevokeResponse>;

/// An operation of the web client: a coroutine that its caller advances once a frame, and that ends in a value.
class [[nodiscard]] WebOperation {
public:
    struct promise_type {
        WebOperation get_return_object() { return WebOperation(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(WebValue result) { value = std::move(result); }

        /// Nothing is thrown at the caller.
        void unhandled_exception() {
            try {
                throw;
            } catch (const std::exception& error) {
                value = WebApiError{.Message = error.what()};
            }
        }

        WebValue value;
    };

    WebOperation(WebOperation&& other) noexcept : _frame(std::exchange(other._frame, nullptr)) {}
    WebOperation& operator=(WebOperation&&) = delete;
    ~WebOperation() {
        if (_frame) {
            _frame.destroy();
        }
    }

    /// False once it has ended.
    bool MoveNext() {
        if (!_frame.done()) {
            _frame.resume();
        }
        return !_frame.done();
    }

    const WebValue& Current() const { return _frame.promise().value; }

    /// Whether it has ended in a result or an error.
    bool IsFinished() const {
        return std::holds_alternative<WebApiResult>(Current()) || std::holds_alternative<WebApiError>(Current());
    }

    /// Null unless it has ended in a result of that kind.
    template <typename T>
    const T* GetResult() const {
        const auto* result = std::get_if<WebApiResult>(&Current());
        return result != nullptr ? std::get_if<T>(&result->Value) : nullptr;
    }

private:
    using Frame = std::coroutine_handle<promise_type>;

    explicit WebOperation(Frame frame) : _frame(frame) {}

    Frame _frame;
};

}  // namespace ember
