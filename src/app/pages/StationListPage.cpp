// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/StationListPage.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

#include "app/models/StationListModel.h"
#include "stations/StationList.h"
#include "stations/circles/DrawPass.h"
#include "stations/circles/RangeCircle.h"

namespace tarvik {

TStationListPage::TStationListPage(const TPageContext& context, host::TclsStationInfo& stationInfo,
                                   TStationListCircles circles, TWait wait, TClipboardWriter clipboard, QWidget* parent)
    : QWidget(parent),
      m_store(context.Store),
      m_host(context.Host),
      m_log(context.Log),
      m_showStatus(context.ShowStatus),
      m_stationInfo(stationInfo),
      m_circles(std::move(circles)),
      m_wait(std::move(wait)),
      m_clipboard(std::move(clipboard)) {
  setObjectName(QStringLiteral("tsStationList"));
  StationModel = new TStationListModel(this);
  // The model must exist before this call, since the list view is set over it. Every control comes
  // back as a child of this page.
  const TStationListControls c = CreateStationListControls(this, StationModel);
  lvStations = c.lvStations;
  cbPauseUpdates = c.cbPauseUpdates;
  btnClearList = c.btnClearList;
  btnReloadList = c.btnReloadList;
  lblStationCount = c.lblStationCount;
  lblExpiredPackets = c.lblExpiredPackets;
  lblStationsReplaced = c.lblStationsReplaced;
  lblHistoryNote = c.lblHistoryNote;
  miCopy = c.miCopy;
  miLocate = c.miLocate;
  miRemove = c.miRemove;

  // Each connection uses `this` as its context, so it ends when the page is destroyed.
  connect(btnClearList, &QPushButton::clicked, this, [this] { btnClearListClick(); });
  connect(btnReloadList, &QPushButton::clicked, this, [this] { btnReloadListClick(); });
  connect(miCopy, &QAction::triggered, this, [this] { miCopyClick(); });
  connect(miLocate, &QAction::triggered, this, [this] { miLocateClick(); });
  connect(miRemove, &QAction::triggered, this, [this] { miRemoveClick(); });
}

void TStationListPage::RefreshObjectView(bool force) {
  // RefreshingList is passed along with the page's visibility, the Pause Updates box and `force`,
  // so a call made while a rebuild runs can be turned away there.
  if (!ShouldRefreshStationList(RefreshingList, IsCurrentPage(*this), cbPauseUpdates->isChecked(), force)) return;
  // Painting is off while the rows are replaced and is switched back on by the guard below.
  lvStations->setUpdatesEnabled(false);
  RefreshingList = true;
  // The guard runs on every way out, including an exception that LogProblems does not catch. The
  // flag and painting are therefore never left stuck.
  const auto restore = qScopeGuard([this] {
    RefreshingList = false;
    lvStations->setUpdatesEnabled(true);
  });
  m_log.LogProblems("RefreshObjectView", [this] {
    // The selection follows its station through the rebuild, so that a row
    // the user picked is still picked when the list changes under it.
    const std::string selected = SelectedStation();
    StationModel->SetRows(m_store.StationRows());
    const int row = StationModel->RowOf(selected);
    // RowOf gives a negative row when the picked station is no longer in the store, and then this
    // call selects nothing.
    if (row >= 0) lvStations->selectRow(row);
  });
}

// Oxb() throws EHostNotConnected when the window has no host yet. Problems met while reading go to
// the packet log line by line.
void TStationListPage::ReadStationInfo() { m_store.ReadHostList(m_host.Oxb(), m_stationInfo, m_log.AddLogLine); }

void TStationListPage::btnClearListClick() {
  m_log.LogProblems("btnClearListClick", [this] {
    ShowHistoryNote({});
    m_store.Clear();
    // Forced, so the emptied list shows even while updates are paused.
    RefreshObjectView(true);
  });
}

void TStationListPage::btnReloadListClick() {
  m_log.LogProblems("btnReloadListClick", [this] {
    m_circles.HoldRedraw();
    // Redraw resumes on every way out, also when reading the host's list throws.
    const auto resume = qScopeGuard([this] { m_circles.ResumeRedraw(); });
    ShowHistoryNote({});
    m_store.Clear();
    try {
      ReadStationInfo();
    } catch (...) {
      // The cache has been emptied: the list must not go on showing the old stations.
      RefreshObjectView(true);
      // Rethrown so LogProblems still logs the failure as a problem in btnReloadListClick.
      throw;
    }
    RefreshObjectView(true);
  });
}

std::string TStationListPage::SelectedStation() const {
  return StationModel->CallsignAt(SelectedStationRow(*lvStations));
}

const aprs::TAprsPacket* TStationListPage::FindStation(const std::string& callsign) const {
  // An empty callsign, as when no row is picked, skips the store lookup.
  if (callsign.empty()) return nullptr;
  return m_store.Find(callsign);
}

void TStationListPage::miCopyClick() {
  m_log.LogProblems("miCopyClick", [this] {
    const aprs::TAprsPacket* station = FindStation(SelectedStation());
    if (station == nullptr) return;
    // The user's locale: the system's, unless the program has chosen another.
    const QString text = QString::fromStdString(StationCopyText(*station, QLocale().decimalPoint().toStdString()));
    // Without a clipboard writer, Copy builds the text and drops it.
    if (m_clipboard) m_clipboard(text);
  });
}

void TStationListPage::miLocateClick() {
  m_log.LogProblems("miLocateClick", [this] {
    const std::string callsign = SelectedStation();
    const aprs::TAprsPacket* found = FindStation(callsign);
    if (found == nullptr) return;
    // The circle blinks all the same: a large one may still reach into the view.
    TOxbMapSource map = m_host.Map();
    // Only a status message follows; the blinking goes ahead either way.
    if (!ReadMapBounds(map).Contains(found->Position.Latitude.Value, found->Position.Longitude.Value))
      m_showStatus(tr(" %1 is outside the map's view").arg(QString::fromStdString(callsign)));
    TLocateActions actions;
    // Found again before every circle: messages are dispatched between them.
    actions.Find = [this, callsign] { return FindStation(callsign); };
    actions.StationColor = [](const aprs::TAprsPacket& station) { return StationColor(station); };
    actions.Draw = [this](const aprs::TAprsPacket& station, std::int32_t color) { DrawLocateCircle(station, color); };
    actions.Wait = m_wait;
    BlinkRangeCircle(actions);
  });
}

void TStationListPage::DrawLocateCircle(const aprs::TAprsPacket& station, std::int32_t color) {
  TOxbMapSource map = m_host.Map();
  // The map is fetched for every circle, so a host lost between blinks throws at the next circle.
  PlotRangeCircle(map, station, color, m_circles.FullSize(), kLocatePenWidth);
}

void TStationListPage::miRemoveClick() {
  m_log.LogProblems("miRemoveClick", [this] {
    const int row = SelectedStationRow(*lvStations);
    if (row < 0) return;
    const std::string callsign = StationModel->CallsignAt(row);
    // The row is detached before the store entry goes, and it is detached even when the store has
    // no such callsign. In that case no rebuild follows.
    StationModel->Detach(row);
    if (callsign.empty() || !m_store.Remove(callsign)) return;
    RefreshObjectView(true);
  });
}

void TStationListPage::ShowCounters() {
  const TStoreCounters counters = m_store.Counters();
  // The store's counters are copied field by field into the page's counter type.
  const TCounterTexts texts = CounterTexts({counters.Count, counters.Expired, counters.Replaced});
  lblStationCount->setText(texts.Count);
  lblExpiredPackets->setText(texts.Expired);
  lblStationsReplaced->setText(texts.Replaced);
}

void TStationListPage::ShowHistoryNote(const QString& text) {
  lblHistoryNote->setText(text);
  // An empty text hides the label, so no blank strip stays above the list.
  lblHistoryNote->setVisible(!text.isEmpty());
}

}  // namespace tarvik
