/*
 * Files each value under its type as it arrives; the flags are a snapshot taken by `Evaluate`, so
 * a later `Add` leaves them stale until it runs again.
 */
#include "data/battle/typed_value_set.h"

namespace ember {

void TypedValueSet::Add(int value, int type) {
    _all.push_back(value);
    if (type == kRequired) {
        _required.push_back(value);
    } else if (type == kOptional) {
        _optional.push_back(value);
    }
}

void TypedValueSet::Evaluate(bool extraFlag) {
    _extraFlag = extraFlag;
    _bothTypes = !_required.empty() && !_optional.empty();
    _onlyRequired = !_required.empty() && !_bothTypes;
    _onlyOptional = !_optional.empty() && !_bothTypes;
}

}  // namespace ember
