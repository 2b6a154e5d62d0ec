#pragma once

#include <string>
#include <string_view>

#include "content/job.h"
#include "text/sources/message_category.h"

namespace content {

/// Fails the build, blaming `where`, unless some file under text/messages has this message.
void ReferToMessage(Job& job, ember::MessageCategory category, int id, const Location& where);

/// The text in a row's "japanese" (language 0) or "english" column, with each "\n" made a line break.
/// An empty cell, or one that is not UTF-8, is a `ContentError`.
std::string ReadTranslation(const CsvRow& row, int language);

}  // namespace content
