/*
 * Keeps a private copy of the configuration bytes, a parsed view on them, and one smoothed value
 * for each external parameter that the configuration lists. Initialize must succeed before the
 * rest has anything to work on: the parameter list is built there and nowhere else, so setting a
 * name it lacks is refused. Update moves the values on, and readers get the value reached so far.
 */
#include "sound_driver/control/environment.h"

#include <algorithm>

#include "sound_driver/foundation/memory.h"

namespace QARN::Sd::Driver {
namespace {

struct ExternalParameter {
    std::string_view name;
    DynamicValue value;
};

Array<std::uint8_t> configData;
ConfigFile config;
ScrambleTable scramble;
Array<ExternalParameter> parameters;

ExternalParameter* FindParameter(std::string_view name) {
    const auto found = std::ranges::find(parameters, name, &ExternalParameter::name);
    return found == parameters.end() ? nullptr : &*found;
}

}  // namespace

ZohtStatus Environment::Initialize(std::span<const std::uint8_t> configuration, const ScrambleTable& scrambleTable) {
    configData.assign(configuration.begin(), configuration.end());
    const FileView bytes(configData.data(), configData.size());
    if (!ConfigFile::IsValid(bytes)) {
        Release();
        return ZOHT_REFUSED;
    }
    // Bytes past the header's fileSize are cut off: of 1000 bytes with a fileSize of 900, config
    // sees the first 900. The view lies on configData, not on the caller's bytes, so that array
    // must not change while config is in use.
    config = ConfigFile(bytes.First(bytes.Read<CONFIGFILEHEADER>().fileSize));
    scramble = scrambleTable;

    const ConfigFile::ExternalParameterChunk chunk = config.GetExternalParameterChunk();
    for (int index = 0; index < chunk.Count(); ++index) {
        const ConfigFile::ExternalParameter record = chunk.Get(index);
        parameters.push_back({record.GetName(), DynamicValue()});
        if (record.IsRateLimited()) {
            parameters.back().value.LimitRate(record.Raw().riseRate, record.Raw().fallRate);
        }
    }
    return ZOHT_OK;
}

void Environment::Release() {
    // The view is dropped before the bytes beneath it are freed.
    config = {};
    FreeStorage(parameters);
    FreeStorage(configData);
}

void Environment::Update(float seconds) {
    for (ExternalParameter& parameter : parameters) {
        parameter.value.Advance(seconds);
    }
}

const ConfigFile& Environment::Config() {
    return config;
}

const ScrambleTable& Environment::GetScrambleTable() {
    return scramble;
}

std::int64_t Environment::GetNumMaxSounds() {
    const ConfigFile::CategoryChunk chunk = config.GetCategoryChunk();
    std::int64_t sum = 0;
    for (int index = 0; index < chunk.Count(); ++index) {
        // A negative limit counts as 0, so limits of 10, -1 and 5 give 15. The 64-bit sum holds
        // even when many large limits would overflow an int.
        sum += std::max<int>(chunk.Get(index).Raw().maxSounds, 0);
    }
    return sum;
}

ZohtStatus Environment::SetExternalParameter(std::string_view name, float value) {
    ExternalParameter* parameter = FindParameter(name);
    if (parameter == nullptr) {
        return ZOHT_REFUSED;
    }
    parameter->value.SetTarget(value, 0.0f);
    return ZOHT_OK;
}

std::optional<float> Environment::GetExternalParameter(std::string_view name) {
    const ExternalParameter* parameter = FindParameter(name);
    // An unknown name gives no value at all, since 0 may be the real value of a known one.
    return parameter != nullptr ? std::optional(parameter->value.GetValue()) : std::nullopt;
}

}  // namespace QARN::Sd::Driver
