#pragma once

#include <cstdint>

#include "zoht.h"

namespace QARN::Sd::Driver {

/// Work that may block, such as reading a file.
class IDelegate {
public:
    virtual ~IDelegate() = default;

    virtual void Invoke() = 0;
};

/// Runs delegates one at a time and in order, on a thread of its own. Safe on any thread.
class DelegateManager {
public:
    static constexpr int kMaxWaiting = 48;

    /// Without a thread, the owner calls RunWaiting.
    static ZohtStatus Initialize(bool startThread);
    /// Waits for the delegate that is running, and drops the rest.
    static void Release();

    /// The delegate must live until IsExist is false for its number. Refused, with number 0, when too many wait.
    static ZohtStatus AddDelegate(std::uint32_t& number, IDelegate& delegate);
    /// Whether the request is waiting or running.
    static bool IsExist(std::uint32_t number);

    static void RunWaiting();
};

}  // namespace QARN::Sd::Driver
