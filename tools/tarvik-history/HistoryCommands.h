// SPDX-License-Identifier: GPL-3.0-or-later
// The history tool's commands on an opened history.
#pragma once

#include <iosfwd>

#include "history/HistoryStore.h"
#include "tools/tarvik-history/HistoryImport.h"
#include "tools/tarvik-history/HistoryOptions.h"

namespace tarvik::history_tool {

// Each throws THistoryError when the history cannot be read or written.

// Stores the lines of the options' files; 0, or 1 when a file could not be read.
int RunImport(const TOptions& options, THistoryStore& store, const TClock& clock, std::ostream& out,
              std::ostream& errors);
// Writes the packets of the options' window and station as timed lines.
void RunExport(const TOptions& options, THistoryStore& store, std::ostream& out);
void RunStats(THistoryStore& store, std::ostream& out);
// Deletes the packets older than the options' days before `now`, then the
// oldest over the size cap.
void RunPrune(const TOptions& options, THistoryStore& store, std::int64_t now, std::ostream& out);

}  // namespace tarvik::history_tool
