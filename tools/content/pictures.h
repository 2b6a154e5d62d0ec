#pragma once

#include <string>

#include "content/csv.h"

namespace content {

/// Replaces each "{{column}}" with that cell of the row.
std::string FillTemplate(std::string svg, const CsvRow& row);

}  // namespace content
