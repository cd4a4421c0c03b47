// SPDX-License-Identifier: GPL-3.0-or-later
// The program's looks. System: the platform's own style and palette (Qt 6.4
// on Linux cannot tell whether the desktop is dark). Light and Dark: the
// Fusion style with a palette of this program's, and the map's colours to
// match. No Qt here: the settings that keep the choice read it too.
#pragma once

namespace theme {

enum class TTheme { System, Light, Dark };

}  // namespace theme
