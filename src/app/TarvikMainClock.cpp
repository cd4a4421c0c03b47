// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's five-second clock, the expiry age and the page switch:
// the clock panels, the station list and coverage rebuilt when they are seen,
// the counters under the station list and the limit in the status bar (Clock.h).
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTimer>

#include "app/TarvikMain.h"

namespace tarvik {

void TMainForm::CreateClock() {
  tmrClock = new QTimer(this);
  tmrClock->setObjectName(QStringLiteral("tmrClock"));
  tmrClock->setInterval(kClockIntervalMs);
  connect(tmrClock, &QTimer::timeout, this, [this] { tmrClockTimer(); });
  tmrClock->start();
}

void TMainForm::PageControlChange() {
  if (PageControl->currentWidget() == tsStationList) tsStationList->RefreshObjectView(true);
  tsCoverage->RefreshCoverage();
}

void TMainForm::tmrClockTimer() {
  LogProblems("tmrClockTimer", [this] {
    const TClockPanels panels =
        ClockPanels(m_services.WallClock ? m_services.WallClock() : SystemWallClock(), QLocale());
    StatusPanels[1]->setText(panels.Local);
    StatusPanels[2]->setText(panels.Utc);
    if (TakeListChanged(ListChanged)) tsStationList->RefreshObjectView(false);
    tsCoverage->RefreshCoverage();
    tsDirectionFinding->UpdateFixes();  // reports that left the window, and any the short timer has not taken
    tsStationList->ShowCounters();
    const TLimitStatus limit =
        LimitStatus(Store.MaxStations(), Store.Counters().LetGo, TDfStore::kMaxGroups, Store.Df().GroupsLetGo());
    if (!limit.Text.isEmpty()) {
      StatusPanels[0]->setText(limit.Text);
      StatusPanels[0]->setToolTip(limit.ToolTip);
    }
  });
}

void TMainForm::edExpireTimeAge() {
  const TExpireAgeEntry entry = ReadExpireAge(tsMain->edExpireAge->text());
  tsMain->ShowExpireAgeRefusal(entry.Refusal);
  if (entry.Minutes) {
    Store.SetMaxAge(*entry.Minutes);
  } else {
    tsMain->edExpireAge->setText(QString::number(Store.MaxAge()));
  }
}

}  // namespace tarvik
