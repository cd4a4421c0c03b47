// SPDX-License-Identifier: GPL-3.0-or-later
// An icon drawn from an SVG file at whatever size and device pixel ratio it
// is asked for, so a double-density screen gets sharp edges, never a small
// bitmap blown up.
#pragma once

#include <QIcon>
#include <QString>

namespace widgets {

// The icon of the SVG at `path` (a file or a resource); a null icon when it
// cannot be read as SVG.
QIcon SvgIcon(const QString& path);

}  // namespace widgets
