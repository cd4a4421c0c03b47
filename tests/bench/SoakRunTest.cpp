// SPDX-License-Identifier: GPL-3.0-or-later
// What a soak run asks of the program through [Soak] in Oxbel32.INI: its
// settings, the page and redraw applied to the real window, the stats file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "app/RedrawTimer.h"
#include "app/TarvikMain.h"
#include "bench/SoakRun.h"
#include "standin/StandInHost.h"
#include "tests/support/Child.h"
#include "tests/support/FakeHost.h"
#include "tests/support/QtPrinters.h"

namespace tarvik {
namespace {

using test::Child;

constexpr int kWaitMs = 10000;  // an upper bound for event-loop waits, never reached when things work

// Binary mode keeps the bytes as given, and the unnamed stream is destroyed at the end of the
// statement, so the file is closed before the path is returned.
std::string Write(const QTemporaryDir& dir, const char* name, const std::string& content) {
  const std::string path = dir.filePath(name).toStdString();
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The cases show that section and key names match regardless of case, spaces around keys and
// values are dropped, a relative Stats is resolved against the INI's folder, keys in other
// sections are ignored and a missing file gives empty settings.
TEST(SoakRun, SettingsComeFromTheSoakSection) {
  struct Case {
    const char* name;
    std::string ini;          // "" for no file
    std::string statsSuffix;  // after the folder; "" for none, "/..." for an absolute path as written
    std::string page;
    std::string redraw;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"all three", "[Host]\nFeed=demo\n[soak]\n stats = s/stats.txt \nPage=Station List\nRedraw=2\n",
       "/s/stats.txt", "Station List", "2"},
      {"absolute stats path", "[Soak]\nStats=/var/tmp/x.txt\n", "=/var/tmp/x.txt", "", ""},
      {"no section", "[Host]\nStats=no.txt\nPage=Packet Log\n", "", "", ""},
      {"no file", "", "", "", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const std::string ini =
        c.ini.empty() ? dir.filePath("Oxbel32.INI").toStdString() : Write(dir, "Oxbel32.INI", c.ini);
    const TSoakSettings soak = LoadSoakSettings(ini);
    // An empty suffix means no stats path, and a leading '=' means the rest must come back exactly
    // as written. Any other suffix is joined to the folder, so " s/stats.txt " becomes
    // <folder>/s/stats.txt.
    if (c.statsSuffix.empty())
      EXPECT_EQ(soak.Stats, "");
    else if (c.statsSuffix.front() == '=')
      EXPECT_EQ(soak.Stats, c.statsSuffix.substr(1));
    else
      EXPECT_EQ(soak.Stats, dir.path().toStdString() + c.statsSuffix);
    EXPECT_EQ(soak.Page, c.page);
    EXPECT_EQ(soak.Redraw, c.redraw);
  }
}

// Each test gets a new main window, shown as on screen. Its registry's running host is a
// test::TFakeHost, and its tray, cache timer, timing and termination are inert test versions.
class SoakWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetRunning(std::make_shared<test::TFakeHost>());
    TMainFormServices services;
    services.Timing = TTiming([] { return 0u; }, [] { return kQuitMessage; }, {});
    services.MakeTray = [] { return std::make_unique<TNoTrayIcon>(); };
    services.MakeCacheTimer = [] { return std::make_unique<aprs::TManualCacheTimer>(); };
    services.Terminate = [] {};
    form = std::make_unique<TMainForm>(registry, std::move(services));
    form->show();
  }

  // Declared before form, so the form is destroyed first and never outlives the registry it was
  // built over.
  host::THostRegistry registry;
  std::unique_ptr<TMainForm> form;
};

TEST_F(SoakWindowTest, PageAndRedrawAreAppliedAsClicksWould) {
  // The box is on already, at the design period: the new period must still take.
  Child<QCheckBox>(*form, "cbRedrawCircles")->setChecked(true);
  // With the box on, the timer already runs at its design period of 15000 ms, so the later check
  // proves that a new period replaces a running one.
  ASSERT_EQ(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Interval(), 15000);

  // An empty result means every choice was matched, and a Redraw of "2" must become a 2000 ms
  // interval.
  EXPECT_EQ(ApplySoakChoices(*form, {"", "Station List", "2"}), "");
  EXPECT_EQ(Child<QTabWidget>(*form, "PageControl")->currentWidget(), Child<QWidget>(*form, "tsStationList"));
  EXPECT_TRUE(Child<QCheckBox>(*form, "cbRedrawCircles")->isChecked());
  EXPECT_TRUE(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Ticking());
  EXPECT_EQ(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Interval(), 2000);
}

TEST_F(SoakWindowTest, NothingAskedChangesNothingAndAnUnknownPageIsNamed) {
  QWidget* const page = Child<QTabWidget>(*form, "PageControl")->currentWidget();
  EXPECT_EQ(ApplySoakChoices(*form, {}), "");
  // A page with no matching tab is named in the result. The current page, the unchecked box and
  // the 15000 ms period all stay as the fresh window had them.
  EXPECT_EQ(ApplySoakChoices(*form, {"", "Maps", ""}), "the page Maps");
  EXPECT_EQ(Child<QTabWidget>(*form, "PageControl")->currentWidget(), page);
  EXPECT_FALSE(Child<QCheckBox>(*form, "cbRedrawCircles")->isChecked());
  EXPECT_EQ(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Interval(), 15000);
}

// Two lines from one sender give lines=2 and heard=1. WindowShown reads [Soak] from the folder
// passed in, writes the stats file at once and switches the page.
TEST_F(SoakWindowTest, TheHooksApplyTheSoakSectionAndCountTheStartedHost) {
  QTemporaryDir dir;
  Write(dir, "Oxbel32.INI", "[Soak]\nStats=stats.txt\nPage=Station List\n");
  const TProgramHooks hooks = SoakHooks();
  standin::TStandInSettings settings;
  settings.Feed = "none";
  const auto host = std::make_shared<standin::TStandInHost>(settings, dir.path());
  host->HandleLine("N0CALL>APRS:>one");
  host->HandleLine("N0CALL>APRS:>two");
  hooks.HostStarted(host);
  const auto stats = hooks.WindowShown(*form, {dir.path().toStdString(), false});
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(Read(dir.filePath("stats.txt").toStdString()), "lines=2\ncached=0\nheard=1\n");
  EXPECT_EQ(Child<QTabWidget>(*form, "PageControl")->currentWidget(), Child<QWidget>(*form, "tsStationList"));
}

// The file is written during construction, which takes lines from 41 to 42; a timer tick calls the
// getter again and writes 43. qWaitFor runs the event loop so the timer can fire.
TEST(SoakRun, StatsFileIsWrittenAtOnceAndRewrittenOnTheTimer) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("stats.txt").toStdString();
  std::uint64_t lines = 41;
  const TSoakStats stats(
      path,
      [&lines] {
        return TRunStats{++lines, 7, 3};
      },
      1);
  EXPECT_EQ(Read(path), "lines=42\ncached=7\nheard=3\n");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Read(path) == "lines=43\ncached=7\nheard=3\n"; }, kWaitMs));
}

// One call happens at construction, so three calls mean at least two ticks came even though no
// write into the missing folder can succeed.
TEST(SoakRun, UnwritableStatsFileDoesNotStopTheRun) {
  int asked = 0;
  const TSoakStats stats(
      "/nonexistent/folder/stats.txt",
      [&asked] {
        return TRunStats{0, 0, ++asked};
      },
      1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return asked >= 3; }, kWaitMs));
}

}  // namespace
}  // namespace tarvik
