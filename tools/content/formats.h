#pragma once

namespace content {

class Builder;

/// Adds the jobs of every format.
void PlanAllFormats(Builder& builder);

void PlanPictures(Builder& builder);

}  // namespace content
