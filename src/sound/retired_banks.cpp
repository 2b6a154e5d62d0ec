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
    zohtBankDestroy(bank, true);
    retired.push_back({bank, std::move(bytes)});
}

void RetiredBanks::Collect() {
    std::erase_if(retired, [](const RetiredBank& bank) { return !zohtBankIsValid(bank.handle); });
}

int RetiredBanks::Count() {
    return static_cast<int>(retired.size());
}

}  // namespace ember
