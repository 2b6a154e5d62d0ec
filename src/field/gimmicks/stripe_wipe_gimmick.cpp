#include "field/gimmicks/stripe_wipe_gimmick.h"

#include <memory>

#include "core/game_main.h"
#include "field/field_manager.h"
#include "render/screen_manager.h"
#include "render/virtual_screen.h"

namespace ember {
namespace {

constexpr int kQueue = 8000;
constexpr int kStripeHeight = 4;
constexpr int kStripePitch = 8;  ///< A stripe of one comb, then the gap that the other comb fills.
constexpr int kStripeCount = 68;
constexpr engine::Color32 kBlack{0, 0, 0, 255};

}  // namespace

void StripeWipeGimmick::Start() {
    GameMain::Field().SetGimmick(std::make_unique<StripeWipeGimmick>());
}

void StripeWipeGimmick::Update() {
    const float t = static_cast<float>(_counter) / static_cast<float>(kFrames);
    if (t >= 1.0f) {
        ScreenManager::FillScreenColor(kQueue, kBlack);
        return;
    }
    ++_counter;
    // The left comb covers the rows 0-3 of every pitch, the right one the rows 4-7.
    const auto width = static_cast<float>(kScreenWidth + 16);
    const float leftEdge = engine::Lerp(-static_cast<float>(kScreenWidth), 0.0f, t) - 8.0f;
    const float rightEdge = engine::Lerp(static_cast<float>(kScreenWidth), 0.0f, t) - 8.0f;
    for (int stripe = 0; stripe < kStripeCount; ++stripe) {
        const auto top = static_cast<float>(stripe * kStripePitch);
        ScreenManager::FillScreenColor(kQueue, kBlack, leftEdge, top, width, kStripeHeight);
        ScreenManager::FillScreenColor(kQueue, kBlack, rightEdge, top + kStripeHeight, width, kStripeHeight);
    }
}

}  // namespace ember
