#include "sound/retired_banks.h"

namespace ember {
namespace {

struct RetiredBank {
    ZohtHandle handle;
    BankBytes bytes;
};

std::vector<RetiredBank> retired;

}  // namespace

void RetiredBanks::Add(ZohtHandle bank, BankBytes bytes) {
    // Room for the banks of a few full pools, so that a sound's end makes nothing new.
    constexpr std::size_t kUsualCount = 64;
    zohtBankDestroy(bank, true);
    retired.reserve(kUsualCount);
    retired.push_back({bank, std::move(bytes)});
}

void RetiredBanks::Collect() {
    std::erase_if(retired, [](const RetiredBank& bank) { return !zohtBankIsValid(bank.handle); });
}

int RetiredBanks::Count() {
    return static_cast<int>(retired.size());
}

}  // namespace ember
