// SPDX-License-Identifier: GPL-3.0-or-later
// The windows "Heard by" offers, as entries of a menu: the info panel's
// button, the Map menu and the map's context menu each carry them.
#pragma once

#include <QMenu>
#include <functional>

#include "stations/reach/Network.h"

namespace standin {

// "&Last hour", "1 &day", "&7 days", "&30 days".
QString HeardByChoiceText(tarvik::TNetworkWindow window);

// Adds one entry a window to `menu`, `chosen` checked, each calling
// `onChoice` with its window.
void AddHeardByChoices(QMenu& menu, tarvik::TNetworkWindow chosen,
                       const std::function<void(tarvik::TNetworkWindow)>& onChoice);

// Checks the entry of `window` among those AddHeardByChoices put in `menu`.
void CheckHeardByChoice(const QMenu& menu, tarvik::TNetworkWindow window);

}  // namespace standin
