#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace ember {

/// A platform's side of the bridge. This one, the desktop's, does nothing and never answers.
class NullBridgeImpl {
public:
    virtual ~NullBridgeImpl() = default;

    virtual void Request(const std::any& /*subject*/, bool /*twoAnswers*/) {}
    virtual void Request2(const std::any& /*subject*/, const std::any& /*detail*/, bool /*twoAnswers*/) {}
    virtual void Send(std::string_view /*text*/) {}
    virtual void SendBoth(std::string_view /*text*/, std::string_view /*detail*/) {}
    virtual void Query() {}
};

/// Hands requests to the platform, which answers later through `OnFirst` or `OnSecond`.
class CallbackBridge {
public:
    using Action = std::function<void()>;

    static CallbackBridge& Instance();

    /// Without `twoAnswers`, either answer runs the first action.
    static void Request(const std::any& subject, bool twoAnswers, Action first, Action second);
    static void Request2(const std::any& subject, const std::any& detail, bool twoAnswers, Action first, Action second);
    static void Send(std::string_view text, std::optional<std::string_view> detail = std::nullopt);
    static void Query();

    /// Each runs its action once.
    void OnFirst() { Fire(_first); }
    void OnSecond() { Fire(_second); }

private:
    static void Fire(Action& action);
    NullBridgeImpl& Await(bool twoAnswers, Action first, Action second);

    Action _first;
    Action _second;
    std::unique_ptr<NullBridgeImpl> _platform = std::make_unique<NullBridgeImpl>();
};

}  // namespace ember
