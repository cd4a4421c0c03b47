// SPDX-License-Identifier: GPL-3.0-or-later
// How the program finds or starts its host application.
#pragma once

#include <functional>
#include <memory>

#include "host/Oxbel32_TLB.h"
#include "settings/SettingsFolder.h"

namespace standin {
class TStandInHost;
struct THostHistory;
}  // namespace standin

namespace tarvik {

// Registers with `registry` the host that "running or new" starts; the
// stand-in host keeps its Oxbel32.INI in `settingsFolder`, beside tarvik.INI.
// `started`, when given, hears each stand-in host that is started; `history`,
// when given, says at each start which stored history the host restores its
// station list from, and how far back.
void RegisterHosts(host::THostRegistry& registry, const settings::TSettingsFolder& settingsFolder,
                   std::function<void(const std::shared_ptr<standin::TStandInHost>&)> started = {},
                   std::function<standin::THostHistory()> history = {});

}  // namespace tarvik
