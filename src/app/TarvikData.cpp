// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TarvikData.h"

#include <cstdio>

namespace tarvik {

namespace {

// A save that fails at exit outlives the window and its packet log; so
// does the account of a settings file too large to read.
void ReportOnStandardError(settings::TSettingsFile& file) {
  file.SetOnWriteFailed([](const settings::ESettingsWriteError& e) {
    std::fprintf(stderr, "tarvik: %s: %s\n", e.what(), e.Reason().c_str());
  });
  file.SetOnNotice([](const std::string& notice) { std::fprintf(stderr, "tarvik: %s\n", notice.c_str()); });
}

}  // namespace

TDM::TDM(const settings::TSettingsFolder& folder, const QString& executablePath)
    : SettingsFile(settings::SettingsFileIn(folder, executablePath.toStdString())) {
  ReportOnStandardError(SettingsFile);
}

TDM::TDM(const QString& settingsPath) : SettingsFile(settingsPath.toStdString()) {
  ReportOnStandardError(SettingsFile);
}

}  // namespace tarvik
