/*
 * Holds up to two pending actions in one shared instance and hands each request to the platform
 * object, whose answer later runs one of them through Fire. Await stores the actions before the
 * platform gets the request, so an answer given during that very call already finds them. A new
 * request replaces whatever was still waiting.
 */
#include "core/util/callback_bridge.h"

namespace ember {

CallbackBridge& CallbackBridge::Instance() {
    static CallbackBridge instance;
    return instance;
}

void CallbackBridge::Request(const std::any& subject, bool twoAnswers, Action first, Action second) {
    Instance().Await(twoAnswers, std::move(first), std::move(second)).Request(subject, twoAnswers);
}

void CallbackBridge::Request2(const std::any& subject, const std::any& detail, bool twoAnswers, Action first,
                              Action second) {
    Instance().Await(twoAnswers, std::move(first), std::move(second)).Request2(subject, detail, twoAnswers);
}

void CallbackBridge::Send(std::string_view text, std::optional<std::string_view> detail) {
    if (detail) {
        Instance()._platform->SendBoth(text, *detail);
    } else {
        Instance()._platform->Send(text);
    }
}

void CallbackBridge::Query() {
    Instance()._platform->Query();
}

void CallbackBridge::Fire(Action& action) {
    // A copy runs, because the action may make a new request.
    if (const Action running = action) {
        running();
    }
    action = nullptr;
}

NullBridgeImpl& CallbackBridge::Await(bool twoAnswers, Action first, Action second) {
    // `first` is copied here and moved from only on the next line; in the other order the second
    // slot could get an emptied function.
    _second = twoAnswers ? std::move(second) : first;
    _first = std::move(first);
    return *_platform;
}

}  // namespace ember
