// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfSummary.h"

#include <cmath>
#include <cstdio>

namespace tarvik {

std::string DfWarningsText(const TDfFix& fix) {
  std::string out;
  const TDfUsed* worst = nullptr;
  int flagged = 0;
  for (const TDfUsed& used : fix.Used) {
    if (!used.Flagged || used.Repeat) continue;
    ++flagged;
    if (worst == nullptr || std::fabs(used.Residual) > std::fabs(worst->Residual)) worst = &used;
  }
  if (worst != nullptr) {
    constexpr std::size_t kFigure = 32;
    char residual[kFigure];
    std::snprintf(residual, sizeof residual, "%.1f", worst->Residual);
    out = std::to_string(flagged) + (flagged == 1 ? " report disagrees" : " reports disagree") +
          ", worst: " + worst->Report.Station + " at " + residual + " σ";
  }
  // The count and the worst stand for the warnings of each report that disagrees.
  for (const std::string& warning : fix.Warnings) {
    if (worst != nullptr && warning.rfind(kDfDisagreePrefix, 0) == 0) continue;
    out += (out.empty() ? "" : "; ") + warning;
  }
  return out.empty() ? "none" : out;
}

}  // namespace tarvik
