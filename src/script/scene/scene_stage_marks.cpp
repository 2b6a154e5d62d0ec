// The marks that float over a slot while its unit suffers a status: made when a report of the statuses arrives,
// drawn over the figure or the enemy, and cleared when the unit falls.

#include <fmt/format.h>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/scene_stage.h"
#include "script/scene/status_display_factory.h"

namespace ember {
namespace {

/// Where the marks of a member stand about its place: a row over its head, four to a row.
constexpr engine::Vec2 kMemberMarkBase{-18, -56};
constexpr float kMarkPitchX = 12;
constexpr float kMarkPitchY = -12;
constexpr int kMarksPerRow = 4;
/// An enemy shows only these marks.
constexpr std::array<bool, SceneStage::kMarksPerSlot> kEnemyMarks{true, false, true, true, true, true, false, false};

/// The columns that stand for the figure's colours rather than a mark.
constexpr std::size_t kTintColumn = 6;
constexpr std::size_t kGreyColumn = 7;
constexpr int kOwnColoursMode = 8;

void CheckMark(int mark) {
    if (mark < 0 || mark >= SceneStage::kMarksPerSlot) {
        throw ScriptError(fmt::format("there is no status mark {}", mark));
    }
}

}  // namespace

void SceneStage::AddStatusMark(int slot, int mark) {
    CheckMark(mark);
    auto& entry = _slotMarkSprites[static_cast<std::size_t>(CheckedSlot(slot))][static_cast<std::size_t>(mark)];
    if (!entry) {
        entry = StatusDisplayFactory::CreateMarkObject(mark);
        // The first member's marks stand over the guest's figure beside it.
        if (slot == 0 && GameState::EventCode21) {
            entry->SetRenderQueue(StatusDisplayFactory::kMarkQueue + 1);
        }
    }
}

void SceneStage::ShowSlotMark(int slot, int mark) {
    if (mark >= StatusDisplayFactory::kTintMode && mark <= kOwnColoursMode) {
        ApplyPartyPaletteVariant(slot, mark);
        return;
    }
    AddStatusMark(slot, mark);
}

void SceneStage::ClearSlotMarks(int slot) {
    const auto row = static_cast<std::size_t>(CheckedSlot(slot));
    for (std::size_t mark = 0; mark < kMarksPerSlot; ++mark) {
        if (auto& entry = _slotMarkSprites[row][mark]) {
            entry->Release();
            entry.reset();
        }
        _slotMarkIds[row][mark] = 0;
    }
}

void SceneStage::ReleaseStatusMarks() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ClearSlotMarks(slot);
    }
}

void SceneStage::DrawStatusMarks() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto row = static_cast<std::size_t>(slot);
        for (int mark = 0; mark < kMarksPerSlot; ++mark) {
            const auto column = static_cast<std::size_t>(mark);
            DisplayObject* object = _slotMarkSprites[row][column].get();
            if (object == nullptr || !object->HasModel() || _slotMarkIds[row][column] == 0) {
                continue;
            }
            engine::Vec2 place;
            if (slot < kSideSlots) {
                place = _slotPositions[row] + kMemberMarkBase +
                        engine::Vec2{kMarkPitchX * static_cast<float>(mark % kMarksPerRow),
                                     kMarkPitchY * static_cast<float>(mark / kMarksPerRow)};
            } else {
                if (!kEnemyMarks[column]) {
                    continue;
                }
                place = GetPosition(SceneValue{slot}, false, false);
                place.y -= static_cast<float>(GetSlotDimension(slot, 3, false) / 4);
            }
            object->SetPosition(place.x, place.y);
            object->Update();
            object->Draw();
        }
    }
}

void SceneStage::ShowStatusColours(const SceneRequest& report, std::size_t entry) {
    const int slot = report._targetSlots[entry];
    const auto row = static_cast<std::size_t>(slot);
    // A figure whose colours a timed blend holds keeps them.
    if (_paletteBlendActive[row]) {
        return;
    }
    const bool grey = report._targetStatusCodes[entry] == StatusCode::Status1;
    if (grey) {
        _slotMarkIds[row].fill(0);
        _slotMarkIds[row][kGreyColumn] = 1;
        ShowSlotMark(slot, StatusDisplayFactory::kOverlayMode);
        return;
    }
    const bool tinted = entry < report._targetFlagD.size() && report._targetFlagD[entry];
    _slotMarkIds[row][kTintColumn] = tinted ? 1 : 0;
    ShowSlotMark(slot, tinted ? StatusDisplayFactory::kTintMode : kOwnColoursMode);
}

void SceneStage::RefreshUnitStatus(const SceneRequest& report) {
    // Only an action's report runs its status lists beside its targets.
    if (report._targetStatusCodes.size() != report._targetSlots.size()) {
        return;
    }
    const auto show = [this](int slot, int mark) {
        auto& row = _slotMarkIds[static_cast<std::size_t>(slot)];
        row.fill(0);
        row[static_cast<std::size_t>(mark)] = 1;
        ShowSlotMark(slot, mark);
    };
    for (std::size_t j = 0; j < report._targetSlots.size(); ++j) {
        const int slot = report._targetSlots[j];
        // While one target of each side is shown alone, only those two show their statuses.
        if (slot < 0 || slot >= kSlotCount || (GameState::SingleTargetShown && j != 0 && j != kSideSlots)) {
            continue;
        }
        _slotMarkIds[static_cast<std::size_t>(slot)].fill(0);
        if (j < report._targetFlagC.size() && report._targetFlagC[j]) {
            show(slot, 1);
        }
        if (j < report._targetConditionLevels.size()) {
            switch (report._targetConditionLevels[j]) {
                case ConditionLevel::A:
                    show(slot, 3);
                    break;
                case ConditionLevel::B:
                    show(slot, 0);
                    break;
                case ConditionLevel::DeepC:
                case ConditionLevel::MiddleC:
                case ConditionLevel::LightC:
                    show(slot, 4);
                    break;
                case ConditionLevel::None:
                    break;
            }
        }
        const StatusCode code = report._targetStatusCodes[j];
        if (code == StatusCode::Status3 || code == StatusCode::Status4) {
            show(slot, 5);
        } else if (code == StatusCode::Status2) {
            show(slot, 2);
        }
        ShowStatusColours(report, j);
    }
}

}  // namespace ember
