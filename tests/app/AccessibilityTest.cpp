// SPDX-License-Identifier: GPL-3.0-or-later
// The main window read by a screen reader: every control on every page has a name.
#include <gtest/gtest.h>

#include "app/TarvikMain.h"
#include "app/Timing.h"
#include "app/TrayIcon.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/FakeHost.h"
#include "tests/support/QtPrinters.h"

namespace tarvik {
namespace {

TEST(MainFormAccessibility, EveryControlOnEveryPageHasAName) {
  host::THostRegistry registry;
  registry.SetRunning(std::make_shared<test::TFakeHost>());
  TMainFormServices services;
  services.Timing = TTiming([] { return 0u; }, [] { return kQuitMessage; }, {});  // no waits
  services.MakeTray = [] { return std::make_unique<TNoTrayIcon>(); };
  services.MakeCacheTimer = [] { return std::make_unique<aprs::TManualCacheTimer>(); };
  services.Terminate = [] {};
  TMainForm form(registry, std::move(services));
  form.show();
  EXPECT_EQ(test::UnnamedControls(form), QStringList());
}

}  // namespace
}  // namespace tarvik
