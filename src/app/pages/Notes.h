// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the "Range Circles" page's notes memo.
#pragma once

namespace tarvik {

extern const char* const kNotesText;

}  // namespace tarvik
