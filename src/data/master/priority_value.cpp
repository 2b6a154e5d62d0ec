/*
 * Ranks worn kinds so that one affinity is kept, and lets an override cover it until the next
 * ordinary call with a nonzero value.
 */
#include "data/master/priority_value.h"

#include "data/master/item_rows.h"

namespace ember {
namespace {

int ClassOf(int equipmentKind) {
    switch (equipmentKind) {
        case MasterRow132::kAccessory:
            return 4;
        case MasterRow132::kMail:
        case MasterRow132::kCoat:
            return 3;
        case MasterRow132::kClothes:
            return 2;
        case MasterRow132::kHands:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void PriorityValue::Apply(int value, int type) {
    if (value == 0) {
        return;
    }
    if (type == kOverride) {
        _value = value;
        return;
    }
    // A tie keeps the earlier item: mail, then a coat, both class 3, leaves the mail's value.
    if (ClassOf(type) > _priority) {
        _priority = ClassOf(type);
        _kept = value;
    }
    _value = _kept;
}

}  // namespace ember
