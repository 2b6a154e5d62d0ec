#pragma once

namespace ember {

/// The forms that the challenger of the challenge battle takes, by its enemy row. It ends in one of two last forms,
/// the one reached after its four side forms or the one reached straight.
class ChallengeForm {
public:
    static constexpr int kFinalWithSides = 314;
    static constexpr int kFirstSide = 315;
    static constexpr int kLastSide = 318;
    static constexpr int kFinal = 319;

    static constexpr bool IsFinal(int id) { return id == kFinalWithSides || id == kFinal; }
    static constexpr bool IsSide(int id) { return id >= kFirstSide && id <= kLastSide; }
};

}  // namespace ember
