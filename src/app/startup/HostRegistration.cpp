// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/HostRegistration.h"

#include "standin/StandInHost.h"

namespace tarvik {

void RegisterHosts(host::THostRegistry& registry, const settings::TSettingsFolder& settingsFolder,
                   std::function<void(const std::shared_ptr<standin::TStandInHost>&)> started,
                   std::function<standin::THostHistory()> history) {
  // On Linux the host is the stand-in client built into the program; it is
  // started, with its window and feed, when the main window first connects.
  registry.SetStarter([settingsFolder, started = std::move(started),
                       history = std::move(history)]() -> std::shared_ptr<host::THostServer> {
    auto host = standin::StartStandInHost(settingsFolder, history ? history() : standin::THostHistory{});
    if (started) started(host);
    return host;
  });
}

}  // namespace tarvik
