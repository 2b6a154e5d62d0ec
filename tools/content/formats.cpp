#include "content/formats.h"

namespace content {

void PlanAllFormats(Builder& builder) {
    PlanPictures(builder);
}

}  // namespace content
