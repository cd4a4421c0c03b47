// SPDX-License-Identifier: GPL-3.0-or-later
// A figure in a table cell, written in the windows' language ("12,3" in
// German), without a thousands separator so that a column reads alike in
// every language. Files, exports and packets never take this way.
#pragma once

#include <QString>

namespace tarvik {

QString LocaleNumber(double value, int decimals);

}  // namespace tarvik
