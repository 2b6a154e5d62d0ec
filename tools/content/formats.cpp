#include "content/formats.h"

namespace content {

void PlanAllFormats(Builder& builder) {
    PlanPictures(builder);
    PlanButtons(builder);
    PlanTexts(builder);
    PlanMasterTables(builder);
}

}  // namespace content
