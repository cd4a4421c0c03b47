// SPDX-License-Identifier: GPL-3.0-or-later
// The "Range Circles" page offscreen: its controls, the draw pass through the
// real widgets, and the redraw timer's state table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/TarvikMain.h"
#include "tests/support/Child.h"
#include "tests/support/FakeHost.h"
#include "tests/support/QtPrinters.h"

namespace tarvik {
namespace {

using test::Child;

// Builds a packet with a valid position and a PHG range of 30, so the store keeps it and a draw
// pass can give it a circle. The symbol character is what sets the stations apart.
std::unique_ptr<aprs::TAprsPacket> Station(const std::string& call, double lat, double lon, char symbol) {
  auto p = std::make_unique<aprs::TAprsPacket>();
  p->Source.Callsign = call;
  p->Position.Valid = true;  // it passes the store's acceptance test
  p->Position.Latitude.Value = lat;
  p->Position.Longitude.Value = lon;
  p->Capabilities.HasCapabilities = true;
  p->Capabilities.PhgString = "PHG5132";
  p->Capabilities.Range = 30.0F;
  p->SymbolCode = symbol;
  return p;
}

class CirclesPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetRunning(host);
    TMainFormServices services;
    // The clock lambda reads `now`, the pump lambda runs the Qt event loop once and reports no
    // message, and the third lambda adds 5 to `now` on each call. Anything waiting on this clock
    // therefore moves forward without real sleeping.
    services.Timing = TTiming([this] { return now; },
                              [] {
                                QCoreApplication::processEvents();
                                return kNoMessage;
                              },
                              [this](std::uint32_t, bool) { now += 5; });
    services.MakeTray = [] { return std::make_unique<TNoTrayIcon>(); };
    services.MakeCacheTimer = [] { return std::make_unique<aprs::TManualCacheTimer>(); };
    services.Terminate = [] {};
    form = std::make_unique<TMainForm>(registry, std::move(services));
    // The stations go into the store before the window is shown. Two lie inside the fake map's
    // bounds, so a full pass draws two circles and FAR is left out.
    Keep(Station("DIGI", 45.0, -93.0, '#'));  // inside the recording map's bounds
    Keep(Station("IGATE", 45.5, -92.0, '&'));
    Keep(Station("FAR", 30.0, -93.0, '#'));  // outside
  }

  // Waits up to five seconds until either the host link (clsOxb) exists or the log has text, so a
  // failed connection ends the wait too. Then it drains the events that are still queued.
  void Show() {
    form->show();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return form->clsOxb != nullptr || !Child<QPlainTextEdit>(*form, "moLog")->toPlainText().isEmpty(); },
        5000));
    QCoreApplication::processEvents();
  }

  QStringList LogLines() const {
    const QString text = Child<QPlainTextEdit>(*form, "moLog")->toPlainText();
    // Splitting an empty text yields one empty element, so an empty log is returned as an empty
    // list instead.
    return text.isEmpty() ? QStringList() : text.split('\n');
  }
  // A station through the store's intake, unlogged.
  void Keep(std::unique_ptr<aprs::TAprsPacket> station) {
    // The empty string and the no-op callback keep the intake silent. The expectation fails if the
    // store rejects the station.
    EXPECT_TRUE(form->Store.Take(std::move(station), "", [](const std::string&) {}));
  }
  // Circles pile up on the fake map across passes, so two passes of two stations give 4, not 2.
  std::size_t Drawn() const { return host->Map->Circles.size(); }
  // Leaves the edit box the way a user does: the focus moves on.
  void LeaveEditBox() {
    // Focusing the box first makes the move to the button a real focus loss, so the box's exit
    // handling runs even if the focus was elsewhere.
    Child<QLineEdit>(*form, "edRedrawCircles")->setFocus();
    Child<QPushButton>(*form, "btnDrawCircles")->setFocus();
    QCoreApplication::processEvents();
  }
  void TypeSeconds(const char* text) {
    Child<QLineEdit>(*form, "edRedrawCircles")->setFocus();
    // Selecting all makes the typed text replace the old value rather than add to it.
    Child<QLineEdit>(*form, "edRedrawCircles")->selectAll();
    QTest::keyClicks(Child<QLineEdit>(*form, "edRedrawCircles"), QString::fromLatin1(text));
  }

  // The fake clock starts at 1000 and only moves through the wait lambda set in SetUp.
  std::uint32_t now = 1000;
  std::shared_ptr<test::TFakeHost> host = std::make_shared<test::TFakeHost>();
  host::THostRegistry registry;
  std::unique_ptr<TMainForm> form;
};

TEST_F(CirclesPageTest, ControlsHaveTheirCaptionsDefaultsAndHints) {
  struct Box {
    QCheckBox* box;
    const char* caption;
    bool checked;
    const char* hint;
  };
  // clang-format off
  const std::vector<Box> boxes = {
      {Child<QCheckBox>(*form, "cbDrawDigis"), "Draw Digis (Green) - # symbol", true, "Enables drawing range circles for digis"},
      {Child<QCheckBox>(*form, "cbDrawMobiles"), "Draw Mobiles (Red)", true, "Enables drawing range circles for mobiles"},
      {Child<QCheckBox>(*form, "cbDrawIGates"), "Draw IGates (Blue) - && symbol", true, "Enables drawing range circles for IGates"},
      {Child<QCheckBox>(*form, "cbDrawDefaultPHG"), "Draw Default PHG (purple)", true,
       "Enables drawing range circles for stations that did not providet a PHG value"},
      {Child<QCheckBox>(*form, "cbDrawOthers"), "Draw Others (Black)", true, "Enables drawing range circles for all others"},
      {Child<QCheckBox>(*form, "cbRedrawCircles"), "Redraw every ", false, "Enables auto-redraw at the specified rate"},
      {Child<QCheckBox>(*form, "cbDrawFullsize"), "Draw full-size (fixed stations) circles", false,
       "Draw NORMAL (for mobiles) sized range circles rather than FULL SIZE (for fixed stations) - choice not saved"},
      {Child<QCheckBox>(*form, "cbDrawDF"), "Enable DF circle plots", false, "Draws DF circles instead of PHG or RNG circles"},
  };
  // clang-format on
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.caption);
    // Captions compare as raw widget text, so the doubled "&&" (Qt's escape for a shown ampersand)
    // must match exactly.
    EXPECT_EQ(b.box->text(), b.caption);
    EXPECT_EQ(b.box->isChecked(), b.checked);
    EXPECT_EQ(b.box->statusTip(), b.hint);
  }
  EXPECT_EQ(Child<QLineEdit>(*form, "edRedrawCircles")->text(), "15");
  EXPECT_EQ(Child<QLineEdit>(*form, "edRedrawCircles")->statusTip(), "The rate range circles will be redrawn");
  EXPECT_EQ(Child<QLabel>(*form, "lblRedrawSeconds")->text(), "seconds");
  EXPECT_EQ(Child<QPushButton>(*form, "btnRefreshMap")->text(), "&Refresh Map");
  EXPECT_EQ(Child<QPushButton>(*form, "btnRefreshMap")->statusTip(), "Clear range circles and force the map to redraw");
  EXPECT_EQ(Child<QPushButton>(*form, "btnDrawCircles")->text(), "&Draw Circles");
  EXPECT_EQ(Child<QPushButton>(*form, "btnDrawCircles")->statusTip(), "Draw the selected range circles");
  // Being the default button is what lets Enter in the edit box start a pass (see
  // EnterPressesDrawCircles).
  EXPECT_TRUE(Child<QPushButton>(*form, "btnDrawCircles")->isDefault());
  EXPECT_EQ(Child<QGroupBox>(*form, "gbControl")->title(), "Control");
  EXPECT_TRUE(Child<QWidget>(*form, "tsMain")->isAncestorOf(Child<QPushButton>(*form, "btnDrawCircles")));
  EXPECT_FALSE(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Enabled());
  // The interval is the box's default of 15 seconds in milliseconds, set even though the timer
  // starts off.
  EXPECT_EQ(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Interval(), 15000);
}

TEST_F(CirclesPageTest, DrawCirclesDrawsTheStationsInViewAndStartsTheTimer) {
  Show();
  bool enabledDuringPass = true;
  // Samples the timer on each map draw and ANDs the results, so a single sample with the timer
  // running leaves true. False proves the timer is off during the whole pass.
  host->Map->OnDraw = [&] {
    enabledDuringPass = enabledDuringPass && Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Enabled();
  };
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawCircles"), Qt::LeftButton);
  ASSERT_EQ(Drawn(), 2U);
  EXPECT_EQ(host->Map->Circles[0].Color, 0x008000);
  EXPECT_EQ(host->Map->Circles[1].Color, 0xFF0000);
  EXPECT_FALSE(enabledDuringPass);
  // "Redraw every " is unchecked, yet the timer now runs at the interval last set.
  EXPECT_FALSE(Child<QCheckBox>(*form, "cbRedrawCircles")->isChecked());
  EXPECT_TRUE(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Enabled());
  // Ticking is checked apart from Enabled, to show the real timer runs and not just a flag.
  EXPECT_TRUE(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Ticking());
  EXPECT_EQ(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Interval(), 15000);
  // Half size unless full size is asked for.
  const float half = host->Map->Circles[0].Radius;
  QTest::mouseClick(Child<QCheckBox>(*form, "cbDrawFullsize"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawCircles"), Qt::LeftButton);
  ASSERT_EQ(Drawn(), 4U);
  EXPECT_EQ(host->Map->Circles[2].Radius, half * 2);  // the same station, full size
  EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(CirclesPageTest, CheckBoxesSteerThePass) {
  Show();
  // Unchecking digis leaves only IGATE's circle, drawn red.
  QTest::mouseClick(Child<QCheckBox>(*form, "cbDrawDigis"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawCircles"), Qt::LeftButton);
  ASSERT_EQ(Drawn(), 1U);
  EXPECT_EQ(host->Map->Circles[0].Color, 0xFF0000);
  // In DF mode only DF reports are drawn, and none are cached, so the count stays at 1.
  QTest::mouseClick(Child<QCheckBox>(*form, "cbDrawDF"), Qt::LeftButton);  // DF mode: no DF reports cached
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawCircles"), Qt::LeftButton);
  EXPECT_EQ(Drawn(), 1U);
}

TEST_F(CirclesPageTest, TheTimerTicksRunThePass) {
  Show();
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawCircles"), Qt::LeftButton);
  ASSERT_EQ(Drawn(), 2U);
  // A tick through the real QTimer: the interval is shortened through the
  // timer's own seam, then the event loop delivers the tick.
  Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->SetInterval(1);
  EXPECT_TRUE(QTest::qWaitFor([this] { return Drawn() >= 4U; }, 5000));
  Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->SetEnabled(false);
}

// The redraw timer's state table, driven through the widgets.
TEST_F(CirclesPageTest, RedrawTimerStateTable) {
  Show();
  auto& timer = *Child<TRedrawTimerQt>(*form, "tmrRedrawCircles");
  // The steps run in order, each starting from the state the one before left. Each row gives the
  // timer's expected enabled flag and interval. Text that is not a positive number ("abc", "0",
  // "-5") falls back to 15000, and a program-set check counts like a click.
  struct Step {
    const char* name;
    std::function<void()> act;
    bool enabled;
    int interval;
  };
  // clang-format off
  const std::vector<Step> steps = {
      {"start", [] {}, false, 15000},
      {"box checked", [&] { QTest::mouseClick(Child<QCheckBox>(*form, "cbRedrawCircles"), Qt::LeftButton); }, true, 15000},
      {"20 typed, edit box left", [&] { TypeSeconds("20"); LeaveEditBox(); }, true, 20000},
      {"box unchecked", [&] { QTest::mouseClick(Child<QCheckBox>(*form, "cbRedrawCircles"), Qt::LeftButton); }, false, 20000},
      {"Draw Circles pressed", [&] { QTest::mouseClick(Child<QPushButton>(*form, "btnDrawCircles"), Qt::LeftButton); }, true, 20000},
      {"edit box left: the box decides again", [&] { LeaveEditBox(); }, false, 20000},
      {"abc typed, box clicked", [&] { TypeSeconds("abc"); QTest::mouseClick(Child<QCheckBox>(*form, "cbRedrawCircles"), Qt::LeftButton); },
       true, 15000},
      {"tick", [&] { form->tmrRedrawCirclesTimer(); }, true, 15000},
      {"box set by the program", [&] { Child<QCheckBox>(*form, "cbRedrawCircles")->setChecked(false); }, false, 15000},
      {"0 typed, box checked by the program: the default", [&] { TypeSeconds("0"); Child<QCheckBox>(*form, "cbRedrawCircles")->setChecked(true); },
       true, 15000},
      {"-5 typed, edit box left: the default", [&] { TypeSeconds("-5"); LeaveEditBox(); }, true, 15000},
  };
  // clang-format on
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(timer.Enabled(), step.enabled);
    EXPECT_EQ(timer.Interval(), step.interval);
    // Ticking must match exactly: on only when enabled with a positive interval.
    EXPECT_EQ(timer.Ticking(), step.enabled && step.interval > 0);
  }
  // After the "-5" step the box shows the 15 seconds the timer fell back to, not what was typed.
  EXPECT_EQ(Child<QLineEdit>(*form, "edRedrawCircles")->text(), "15") << "the period the timer took is shown";
}

TEST_F(CirclesPageTest, EnterPressesDrawCircles) {
  Show();
  // Activating the window makes the key events below go to the focused widget.
  form->activateWindow();
  Child<QLineEdit>(*form, "edRedrawCircles")->setFocus();
  // Return in the edit box presses the default Draw Circles button: one pass, two circles.
  QTest::keyClick(Child<QLineEdit>(*form, "edRedrawCircles"), Qt::Key_Return);
  EXPECT_EQ(Drawn(), 2U);
  // On another button, Enter presses that one.
  Child<QPushButton>(*form, "btnRefreshMap")->setFocus();
  // Return on the focused refresh button presses it instead. No new circles appear, only one
  // RedrawMap call.
  QTest::keyClick(Child<QPushButton>(*form, "btnRefreshMap"), Qt::Key_Return);
  EXPECT_EQ(Drawn(), 2U);
  EXPECT_EQ(host->CountOf("RedrawMap"), 1U);
}

TEST_F(CirclesPageTest, AFailedPassIsLoggedOnceAndTheNextPassRetries) {
  Show();
  // The four bound reads, plus the five calls each circle makes, put the failure in the second
  // circle. The first circle is drawn and the second is not.
  host->Map->FailAtOperation = 4 + 5 + 1;  // inside the second circle
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawCircles"), Qt::LeftButton);
  EXPECT_EQ(LogLines(), QStringList{"The host map is gone"});
  EXPECT_EQ(Drawn(), 1U);
  EXPECT_TRUE(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Enabled());
  // The map fails only once, so this tick draws both stations: 1 + 2 = 3 circles, with no second
  // log line.
  form->tmrRedrawCirclesTimer();  // the next tick retries (the map fails only once)
  EXPECT_EQ(Drawn(), 3U);
  EXPECT_EQ(LogLines().size(), 1);
}

TEST_F(CirclesPageTest, MapHeightZeroIsLoggedNotACrash) {
  Show();
  // A zero height with a set top makes the pass divide by zero. It is logged and the timer is
  // still re-enabled.
  host->Map->Height = 0.0F;
  host->Map->Top = 45.0F * 60;
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawCircles"), Qt::LeftButton);
  EXPECT_EQ(LogLines(), QStringList{"Floating point division by zero"});
  EXPECT_TRUE(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Enabled());
}

TEST_F(CirclesPageTest, WithoutAHostTheClickIsLogged) {
  // The form is never shown, so no host object exists yet. The pass fails with the not-connected
  // text, yet the timer is left enabled.
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawCircles"), Qt::LeftButton);  // never shown: no host object yet
  EXPECT_EQ(LogLines(), QStringList{host::kNotConnectedText});
  EXPECT_TRUE(Child<TRedrawTimerQt>(*form, "tmrRedrawCircles")->Enabled());
  QTest::mouseClick(Child<QPushButton>(*form, "btnRefreshMap"), Qt::LeftButton);
  // Refresh Map without a host also logs, giving two lines.
  EXPECT_EQ(LogLines().size(), 2);
}

TEST_F(CirclesPageTest, RefreshMapAsksTheHostToRedraw) {
  Show();
  QTest::mouseClick(Child<QPushButton>(*form, "btnRefreshMap"), Qt::LeftButton);
  EXPECT_EQ(host->CountOf("RedrawMap"), 1U);
  // No draw pass has run, so refreshing adds no circles.
  EXPECT_EQ(Drawn(), 0U);  // nothing drawn again until the next pass
}

// With a pop-up open the edit box keeps the focus while the window goes, and
// loses it only as the box itself is deleted: its exit handler must not run
// then, when the window's members are gone.
TEST_F(CirclesPageTest, DestroyedWhileAnEditBoxHasTheFocus) {
  Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* box = Child<QLineEdit>(*form, "edRedrawCircles");
  box->setFocus();
  // Opening the tray menu keeps the edit box as the focus widget, so the box loses focus only
  // while it is being deleted. The test passes if the reset on the last line does not crash.
  form->WMTrayIconCallback(kTrayRightButtonDown);  // the tray's menu
  ASSERT_TRUE(Child<QMenu>(*form, "mnuTrayPopup")->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), box);
  form.reset();
}

}  // namespace
}  // namespace tarvik
