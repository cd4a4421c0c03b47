// SPDX-License-Identifier: GPL-3.0-or-later
// The program's main sequence after the command line and the allocator.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "app/Application.h"
#include "app/UnixSignals.h"
#include "settings/SettingsFolder.h"

namespace standin {
class TStandInHost;
}

namespace tarvik {

class TMainForm;

// What a program that drives the whole of Tarvik from outside (the soak run in
// bench/) adds to its main sequence. The program itself adds nothing.
struct TProgramHooks {
  // Hears the stand-in host each time the program starts it.
  std::function<void(const std::shared_ptr<standin::TStandInHost>& host)> HostStarted;
  // Runs once the main window shows; what it returns is let go of when the event loop has ended.
  std::function<std::unique_ptr<QObject>(TMainForm& form, const settings::TSettingsFolder& folder)> WindowShown;
};

// Creates the data module and the main window, registers the host, lets
// SIGTERM and SIGINT work as "Close", runs the event loop, and takes
// everything down in order. Returns the exit code.
int RunTarvik(TApplication& app, TUnixSignals& unixSignals, const TProgramHooks& hooks = {});

// The application object, an argument Qt does not take refused with the
// usage, SIGTERM and SIGINT ending the program in order at any stage, the
// check for a running copy (which is left alone), then RunTarvik.
int RunProgram(int& argc, char** argv, const TProgramHooks& hooks = {});

}  // namespace tarvik
