// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/FeedLine.h"

#include "text/Text.h"

namespace aprs {

// Only the untrimmed first character marks a comment, so " #x" is kept; the trim test first keeps
// front() off an empty line.
bool IsSkippedFeedLine(std::string_view line) { return text::Trim(line).empty() || line.front() == kFeedCommentMark; }

}  // namespace aprs
