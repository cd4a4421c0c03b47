// SPDX-License-Identifier: GPL-3.0-or-later
// A fix's warnings in one line for the page: how many reports disagree with
// the fix and which worst, then the fix's own warnings.
#pragma once

#include <string>

#include "stations/df/DfFix.h"

namespace tarvik {

// "2 reports disagree, worst: TV7DF at -5.2 σ; fewer than three bearings", or
// "none". The fix's warning of each report that disagrees is left to the
// count and the worst.
std::string DfWarningsText(const TDfFix& fix);

}  // namespace tarvik
