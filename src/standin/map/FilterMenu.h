// SPDX-License-Identifier: GPL-3.0-or-later
// The View menu's "Show" entries: stations by kind, by how they were heard,
// by age and by distance from the own position.
#pragma once

#include <QMenu>
#include <functional>

#include "standin/base/MapFilter.h"

namespace standin {

// Adds the "Show" submenu to `view`, checked as `filter` says; `onChange`
// hears the whole filter after every choice.
void AddFilterMenu(QMenu& view, const TMapFilter& filter, std::function<void(const TMapFilter&)> onChange);

}  // namespace standin
