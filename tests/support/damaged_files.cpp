/*
 * Feeds a reader randomly damaged copies of one file and counts the refusals; the seed fixes the
 * sequence of damage.
 */
#include "support/damaged_files.h"

#include "engine/platform/errors.h"
#include "engine/platform/random.h"

namespace ember::test {
namespace {

constexpr int kSpoiltBytes = 3;
/// Every so many copies one is also cut short.
constexpr int kCutEvery = 5;

}  // namespace

// The original must hold at least one byte, since every hit indexes into it. A hit may write the
// value already there, so a copy can come out unchanged.
int CountRefusedCopies(const engine::Bytes& original, std::uint64_t seed, int copies,
                       const std::function<void(const engine::Bytes&)>& read) {
    engine::Random random(seed);
    int refused = 0;
    for (int copy = 0; copy < copies; ++copy) {
        engine::Bytes damaged = original;
        for (int hit = 0; hit < kSpoiltBytes; ++hit) {
            damaged[random.Range(0, static_cast<int>(damaged.size()))] =
                static_cast<std::uint8_t>(random.Range(0, 256));
        }
        // Copies 0, 5, 10 and so on are cut, possibly down to nothing.
        if (copy % kCutEvery == 0) {
            damaged.resize(random.Range(0, static_cast<int>(damaged.size())));
        }
        try {
            read(damaged);
        } catch (const engine::DataError&) {
            ++refused;
        }
    }
    return refused;
}

}  // namespace ember::test
