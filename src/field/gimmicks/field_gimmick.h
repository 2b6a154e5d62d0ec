#pragma once

namespace ember {

/// A small behaviour of one map or one moment of the story, stepped by the field after its figures have moved and been
/// placed. The field holds at most one; a gimmick that is done calls `Finish`, and the field lets it go after that
/// update. Starting another replaces it without a further call.
class FieldGimmick {
public:
    FieldGimmick() = default;
    virtual ~FieldGimmick() = default;
    FieldGimmick(const FieldGimmick&) = delete;
    FieldGimmick& operator=(const FieldGimmick&) = delete;

    virtual void Update() = 0;
    bool IsFinished() const { return _finished; }

protected:
    void Finish() { _finished = true; }

private:
    bool _finished = false;
};

}  // namespace ember
