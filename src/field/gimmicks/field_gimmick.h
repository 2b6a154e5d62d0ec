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
    /// A gimmick that draws the leader in its own way keeps the field from drawing it as usual.
    virtual bool DrawsLeader() const { return false; }

protected:
    void Finish() { _finished = true; }

private:
    bool _finished = false;
};

}  // namespace ember
