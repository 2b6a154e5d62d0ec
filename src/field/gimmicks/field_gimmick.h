#pragma once

namespace ember {

/// A small behaviour of one map or one moment of the story, stepped by the field after its figures have moved and been
/// placed. The field holds at most one; a gimmick that is done drops itself from the field's slot.
class FieldGimmick {
public:
    FieldGimmick() = default;
    virtual ~FieldGimmick() = default;
    FieldGimmick(const FieldGimmick&) = delete;
    FieldGimmick& operator=(const FieldGimmick&) = delete;

    virtual void Update() = 0;
};

}  // namespace ember
