// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/DfPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "app/models/DfReportModel.h"
#include "aprs/APRSParser.h"
#include "stations/df/DfDraw.h"
#include "stations/df/DfOverlay.h"
#include "stations/df/DfSummary.h"
#include "widgets/ElidedLabel.h"

namespace tarvik {

namespace {

// Formats one coordinate as whole degrees, then minutes to three decimals, then the hemisphere
// letter picked by sign. The sign itself is dropped by fabs, and exactly 0 gets the positive
// letter. For example, 44.98 gives degrees 44 and minutes 0.98 × 60 = 58.8, shown as "44° 58.800'
// N". Degrees are zero-padded to degreeWidth and minutes to six characters, so 5.5 minutes shows
// as "05.500".
QString Hemisphere(double value, char positive, char negative, int degreeWidth) {
  const double magnitude = std::fabs(value);
  int degrees = static_cast<int>(magnitude);
  double minutes = (magnitude - degrees) * 60.0;
  // The test uses the same rounding that arg applies to three decimals. Without it, minutes just
  // under 60 would print as "60.000'".
  if (std::round(minutes * 1000.0) >= 60000.0) {  // 59.9996 shows as 0.000 of the next degree
    ++degrees;
    minutes = 0.0;
  }
  return QStringLiteral("%1° %2' %3")
      .arg(degrees, degreeWidth, 10, QLatin1Char('0'))
      .arg(minutes, 6, 'f', 3, QLatin1Char('0'))
      .arg(QLatin1Char(value < 0 ? negative : positive));
}

// The empty frequency names the group of reports that gave none; every other frequency is shown as
// given with " MHz" after it.
QString FrequencyText(const std::string& frequency) {
  return frequency.empty() ? TDfPage::tr("(none given)") : QString::fromStdString(frequency) + " MHz";
}

// One row selected at a time, read only, without row numbers.
template <class TTable>
TTable* MakeTable(TTable* table, const char* name) {
  table->setObjectName(QString::fromLatin1(name));
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setStretchLastSection(true);
  // Columns are sized to the first rows, not to every report of a long hunt:
  // a fix update costs the same with a thousand reports as with thirty.
  constexpr int kRowsMeasured = 32;
  table->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
  return table;
}

// Lets a box take Return and Enter itself: the window's shortcut for its
// default button would otherwise take them first, and the box would never
// hear that its text is done.
class TTakeEnter : public QObject {
 public:
  using QObject::QObject;
  // Accepting ShortcutOverride for Return or Enter makes Qt hand the key to the box as an ordinary
  // key press instead of firing the default button. Every other key and event goes on to the base
  // filter unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

// The row must already exist. The table owns each new item, and an item already in a cell is
// replaced.
void SetRow(QTableWidget& table, int row, const QStringList& cells) {
  for (int c = 0; c < cells.size(); ++c) table.setItem(row, c, new QTableWidgetItem(cells[c]));
}

}  // namespace

// Latitude takes two-digit degrees and longitude three. For example, lon -93.27 gives magnitude
// 93.27, so 93 degrees and 0.27 × 60 = 16.2 minutes, shown as "093° 16.200' W".
QString DfPositionText(double lat, double lon) {
  return Hemisphere(lat, 'N', 'S', 2) + ", " + Hemisphere(lon, 'E', 'W', 3);
}

// Builds the groups table, the row of controls, the reports view and the three labels, then wires
// them up. The map timer is created here but left stopped until "Draw Fix" or a successful
// UpdateMap. The closing RefreshHunt fills the table from the store's current fixes.
TDfPage::TDfPage(const TPageContext& context, TDfPageServices services, QWidget* parent)
    : QWidget(parent),
      m_store(context.Store),
      m_host(context.Host),
      m_log(context.Log),
      m_services(std::move(services)) {
  setObjectName(QStringLiteral("tsDirectionFinding"));
  auto* layout = new QVBoxLayout(this);

  const QStringList groupHeaders = {tr("Frequency"),  tr("Fix"),        tr("Locator"),    tr("Reports"),
                                    tr("50% region"), tr("95% region"), tr("95% ellipse")};
  lvDfGroups = MakeTable(new QTableWidget(0, static_cast<int>(groupHeaders.size()), this), "lvDfGroups");
  lvDfGroups->setHorizontalHeaderLabels(groupHeaders);
  lvDfGroups->setAccessibleName(tr("DF groups"));
  layout->addWidget(lvDfGroups, 2);

  auto* controls = new QHBoxLayout();
  btnCopyFix = MakeButton(this, "btnCopyFix", tr("&Copy"), tr("Copy the selected fix's position"));
  btnClearHunt =
      MakeButton(this, "btnClearHunt", tr("C&lear hunt"), tr("Forget every report of the selected frequency"));
  btnDrawFix = MakeButton(
      this, "btnDrawFix", tr("&Draw Fix"),
      tr("Draw the selected hunt on the map and keep it up to date there: its bearings, trails, \"not heard\" "
         "ground and the fix with its regions (grey when stale), or where the map draws only circles, the 95% "
         "region's circle and a mark at the fix"));
  btnExportFix = MakeButton(this, "btnExportFix", tr("&Export..."),
                            tr("Write the selected fix, its regions, bearings and circles as GeoJSON or KML"));
  auto* windowLabel = new QLabel(tr("&Window (minutes):"), this);
  edDfWindow = new QLineEdit(QString::number(m_store.Df().Window()), this);
  edDfWindow->setObjectName(QStringLiteral("edDfWindow"));
  // The validator keeps typing within 1 to kMaxDfWindowMinutes. The value only reaches the store
  // in edDfWindowExit.
  edDfWindow->setValidator(new QIntValidator(1, kMaxDfWindowMinutes, edDfWindow));
  SetNumberBoxWidth(edDfWindow);
  SetHint(edDfWindow, tr("Only reports this many minutes old or newer make a fix"));
  windowLabel->setBuddy(edDfWindow);
  // The filter is parented to the box, so it is deleted along with it.
  edDfWindow->installEventFilter(new TTakeEnter(edDfWindow));
  controls->addWidget(btnCopyFix);
  controls->addWidget(btnClearHunt);
  controls->addWidget(btnDrawFix);
  controls->addWidget(btnExportFix);
  cbDfHeat = new QCheckBox(tr("Likelihood &heat"), this);
  cbDfHeat->setObjectName(QStringLiteral("cbDfHeat"));
  SetHint(cbDfHeat, tr("Shade the drawn hunt by how likely each place is: the deeper, the likelier"));
  controls->addWidget(cbDfHeat);
  controls->addStretch(1);
  controls->addWidget(windowLabel);
  controls->addWidget(edDfWindow);
  layout->addLayout(controls);

  m_reports = new TDfReportModel(this);
  lvDfReports = MakeTable(new QTableView(this), "lvDfReports");
  lvDfReports->setAccessibleName(tr("DF reports"));
  lvDfReports->setModel(m_reports);
  layout->addWidget(lvDfReports, 3);
  lblDfWarnings = new QLabel(this);
  lblDfWarnings->setObjectName(QStringLiteral("lblDfWarnings"));
  lblDfWarnings->setWordWrap(true);
  layout->addWidget(lblDfWarnings);
  lblDfDirections = new QLabel(this);
  lblDfDirections->setObjectName(QStringLiteral("lblDfDirections"));
  lblDfDirections->setWordWrap(true);
  lblDfDirections->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(lblDfDirections);
  lblDfStatus = new widgets::TElidedLabel(this);
  lblDfStatus->setObjectName(QStringLiteral("lblDfStatus"));
  layout->addWidget(lblDfStatus);

  connect(lvDfGroups, &QTableWidget::itemSelectionChanged, this, [this] { ShowReports(); });
  connect(btnCopyFix, &QPushButton::clicked, this, [this] { btnCopyFixClick(); });
  connect(btnClearHunt, &QPushButton::clicked, this, [this] { btnClearHuntClick(); });
  connect(btnDrawFix, &QPushButton::clicked, this, [this] { btnDrawFixClick(); });
  connect(btnExportFix, &QPushButton::clicked, this, [this] { btnExportFixClick(); });
  // UpdateMap returns at once unless a hunt is followed, so toggling heat before "Draw Fix" only
  // sets what the next drawing will use.
  connect(cbDfHeat, &QCheckBox::toggled, this, [this](bool on) {
    m_live.ShowHeat(on);
    UpdateMap();
  });
  // Enter, or the focus moving on to another control, applies the box. Not
  // editingFinished: it also comes while the window is taken down, after the
  // store has gone; the window stops exit watches before then.
  connect(edDfWindow, &QLineEdit::returnPressed, this, [this] { edDfWindowExit(); });
  WatchExit(edDfWindow, [this] { edDfWindowExit(); });
  tmrDfMap = new QTimer(this);
  tmrDfMap->setObjectName(QStringLiteral("tmrDfMap"));
  // The timer repeats every kDfMapWatchMs while running; each tick goes through UpdateMap, which
  // stops it on failure.
  tmrDfMap->setInterval(kDfMapWatchMs);
  connect(tmrDfMap, &QTimer::timeout, this, [this] { UpdateMap(); });
  RefreshHunt();
}

// UpdateDfFixes returns true when the fixes changed, and FixesChanged then rebuilds the page or
// marks it due. Otherwise only the time-dependent parts are redone: the directions line, whose
// stale state depends on now, and the map.
void TDfPage::UpdateFixes() {
  m_log.LogProblems("UpdateFixes", [this] {
    if (m_store.UpdateDfFixes(aprs::NowUtc())) {
      FixesChanged();
    } else {
      // The fix may have gone stale.
      if (IsCurrentPage(*this) && isVisible()) ShowDirections(SelectedFix());
      UpdateMap();
    }
  });
}

// m_refreshDue defers the table rebuild until showEvent. The map is updated either way, because
// the host's map is visible whichever page is shown.
void TDfPage::FixesChanged() {
  if (IsCurrentPage(*this) && isVisible()) {
    RefreshHunt();
  } else {
    m_refreshDue = true;
  }
  UpdateMap();
}

void TDfPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_refreshDue) RefreshHunt();
}

// RedrawMap wipes everything drawn on the host's map, including the circles. RestoreMap, when set,
// draws those back.
void TDfPage::WipeMap() {
  m_host.Oxb().RedrawMap();
  if (m_services.RestoreMap) m_services.RestoreMap();
}

void TDfPage::UpdateMap() {
  if (!m_live.Following()) return;
  // done is set only after Update returns. If LogProblems' body does not get that far, done stays
  // false and the watch is stopped below.
  bool done = false;
  m_log.LogProblems("UpdateMap", [this, &done] {
    const auto& fixes = m_store.DfFixes();
    // A followed frequency with no fix now, for example one just cleared, reaches Update as
    // nullptr.
    const auto found = fixes.find(m_live.Frequency());
    TOxbMapSource map = m_host.Map();
    m_live.Update(
        map, m_store.Df(), found == fixes.end() ? nullptr : found->second, aprs::NowUtc(), [this] { WipeMap(); },
        m_store.DfFixPending(m_live.Frequency()), OwnPosition());
    done = true;
  });
  // A host that fails is logged once, not twice a second: the watch stops
  // until the next fix or "Draw Fix".
  if (!done) {
    tmrDfMap->stop();
  } else if (!tmrDfMap->isActive()) {
    tmrDfMap->start();
  }
}

// The selected item may sit in any column, so the frequency is read from column 0 of its row. It
// is stored under UserRole because the shown text carries " MHz" or "(none given)". The result is
// empty when the table has no rows.
std::string TDfPage::SelectedFrequency() const {
  const QList<QTableWidgetItem*> selected = lvDfGroups->selectedItems();
  const QTableWidgetItem* item = selected.isEmpty() ? lvDfGroups->item(0, 0) : selected.first();
  if (item == nullptr) return {};
  return lvDfGroups->item(item->row(), 0)->data(Qt::UserRole).toString().toStdString();
}

const TDfFix* TDfPage::SelectedFix() const { return SharedSelectedFix().get(); }

// The shared pointer keeps the fix alive for the caller even if the store replaces its entry. The
// rowCount check makes an empty table give no fix.
std::shared_ptr<const TDfFix> TDfPage::SharedSelectedFix() const {
  if (lvDfGroups->rowCount() == 0) return nullptr;
  const auto& fixes = m_store.DfFixes();
  const auto it = fixes.find(SelectedFrequency());
  return it == fixes.end() ? nullptr : it->second;
}

// The selection is read before the rows are cleared, so the same frequency can be selected again.
// If that frequency is gone, row 0 is selected instead. The signal blocker stops the rebuild and
// selectRow from calling ShowReports per row, so it is called once at the end.
void TDfPage::RefreshHunt() {
  m_refreshDue = false;
  const std::string keep = SelectedFrequency();
  const QSignalBlocker quiet(lvDfGroups);
  lvDfGroups->setRowCount(0);
  int row = 0;
  int selectRow = 0;
  for (const auto& entry : m_store.DfFixes()) {
    const auto& frequency = entry.first;
    const TDfFix& fix = *entry.second;  // a name of its own: a lambda below captures it
    lvDfGroups->insertRow(row);
    const TDfGroup* group = m_store.Df().Group(frequency);
    // A frequency with no group in the DF data counts 0 left out.
    const QString reports =
        tr("%1 used, %2 left out").arg(fix.Used.size()).arg(group != nullptr ? group->Rejected.size() : 0);
    if (fix.HasFix) {
      // The area lambda gives "-" when the fix has no region of that level.
      const auto area = [&fix](int level) {
        for (const TDfRegion& r : fix.Regions)
          if (r.Level == level) return tr("%1 sq mi").arg(r.AreaSquareMiles, 0, 'f', 2);
        return QStringLiteral("-");
      };
      SetRow(*lvDfGroups, row,
             {FrequencyText(frequency), DfPositionText(fix.Lat, fix.Lon),
              QString::fromStdString(aprs::LatLonToLocator(fix.Lon, fix.Lat)), reports, area(50), area(95),
              tr("%1 × %2 mi, %3°")
                  .arg(fix.SemiMajorMiles, 0, 'f', 2)
                  .arg(fix.SemiMinorMiles, 0, 'f', 2)
                  .arg(fix.OrientationDeg, 0, 'f', 0)});
    } else {
      // A fix with no used reports and no warnings has not been worked out yet; one with either of
      // them failed to give a position.
      const bool waiting = fix.Used.empty() && fix.Warnings.empty();
      SetRow(*lvDfGroups, row,
             {FrequencyText(frequency), waiting ? tr("computing...") : tr("no fix"), "", reports, "", "", ""});
    }
    lvDfGroups->item(row, 0)->setData(Qt::UserRole, QString::fromStdString(frequency));
    if (frequency == keep) selectRow = row;
    ++row;
  }
  if (row > 0) lvDfGroups->selectRow(selectRow);
  lvDfGroups->resizeColumnsToContents();
  ShowReports();
}

// The warnings are cleared first, so with no selected fix the label stays empty. The group and the
// reports still waiting (Ahead) are read at the same now. With no fix, the model gets nullptr and
// an empty list.
void TDfPage::ShowReports() {
  lblDfWarnings->clear();
  std::shared_ptr<const TDfFix> fix = SharedSelectedFix();
  const aprs::TDateTime now = aprs::NowUtc();
  m_reports->SetReports(fix, fix != nullptr ? m_store.Df().Group(fix->Frequency) : nullptr,
                        fix != nullptr ? m_store.Df().Ahead(fix->Frequency, now) : std::vector<TDfRejected>());
  ShowDirections(fix.get());
  if (fix == nullptr) return;
  lvDfReports->resizeColumnsToContents();
  lblDfWarnings->setText(tr("Warnings: %1").arg(QString::fromStdString(DfWarningsText(*fix))));
}

// The result is empty when there is no MyCall service, the call is empty, the station was never
// heard, or its last packet had no valid position. TLonLat takes longitude first.
std::optional<TLonLat> TDfPage::OwnPosition() const {
  const std::string myCall = m_services.MyCall ? m_services.MyCall() : std::string();
  const aprs::TAprsPacket* own = myCall.empty() ? nullptr : m_store.Find(myCall);
  if (own == nullptr || !own->Position.Valid) return std::nullopt;
  return TLonLat{own->Position.Longitude.Value, own->Position.Latitude.Value};
}

// A state prefix comes first: "No fix yet." or the stale notice, which ends with a space so the
// directions follow it. A fresh fix adds nothing. Directions, or the note that the own position is
// unknown, are added only when the fix has a position.
void TDfPage::ShowDirections(const TDfFix* fix) {
  if (fix == nullptr) {
    lblDfDirections->clear();
    return;
  }
  QString text;
  switch (DfFixStateAt(fix, aprs::NowUtc())) {
    case TDfFixState::NoFix: text = tr("No fix yet."); break;
    case TDfFixState::Stale: text = tr("Stale: no report for %1 minutes. ").arg(kDfStaleMinutes, 0, 'f', 0); break;
    case TDfFixState::Fresh: break;
  }
  const std::string myCall = m_services.MyCall ? m_services.MyCall() : std::string();
  if (fix->HasFix) {
    if (const std::optional<TLonLat> own = OwnPosition()) {
      const std::optional<TDfDirections> d = DfDirectionsFrom(own->Lat, own->Lon, *fix);
      text += tr("From %1: %2").arg(QString::fromStdString(myCall), QString::fromStdString(DfDirectionsText(*d)));
    } else {
      text += tr("Own position not known (%1 has not been heard with a position)")
                  .arg(myCall.empty() ? tr("the own station") : QString::fromStdString(myCall));
    }
  }
  lblDfDirections->setText(text);
}

// The label elides long text such as paths; the tooltip keeps the whole message.
void TDfPage::ShowStatus(const QString& text) {
  lblDfStatus->setText(text);
  lblDfStatus->setToolTip(text);
}

// Does nothing without a positioned fix or without a Clipboard service. The text is the same one
// the Fix column shows.
void TDfPage::btnCopyFixClick() {
  const TDfFix* fix = SelectedFix();
  if (fix == nullptr || !fix->HasFix) return;
  if (m_services.Clipboard) m_services.Clipboard(DfPositionText(fix->Lat, fix->Lon));
}

// If the cleared frequency is the one being followed, drawing stops first and the timer with it,
// so no tick redraws a hunt that is gone. The fixes are then recomputed and the table rebuilt,
// which moves the selection to another group.
void TDfPage::btnClearHuntClick() {
  m_log.LogProblems("btnClearHuntClick", [this] {
    if (lvDfGroups->rowCount() == 0) return;
    const std::string frequency = SelectedFrequency();
    if (m_live.Following() && m_live.Frequency() == frequency) {
      TOxbMapSource map = m_host.Map();
      m_live.Stop(map, [this] { WipeMap(); });
      tmrDfMap->stop();
    }
    m_store.ClearDfHunt(frequency);
    m_store.UpdateDfFixes(aprs::NowUtc());
    RefreshHunt();
    ShowStatus(tr("Hunt on %1 cleared").arg(FrequencyText(frequency)));
  });
}

// A map that answers QueryOverlay can draw the whole hunt even without a fix; otherwise only
// circles can be drawn, which need a position. UpdateMap draws at once, and the timer then keeps
// the drawing current.
void TDfPage::btnDrawFixClick() {
  m_log.LogProblems("btnDrawFixClick", [this] {
    const TDfFix* fix = SelectedFix();
    if (fix == nullptr) {
      ShowStatus(tr("No hunt to draw"));
      return;
    }
    TOxbMapSource map = m_host.Map();
    const bool wholeHunt = static_cast<bool>(host::QueryOverlay(map.GetMap()));
    if (!wholeHunt && !fix->HasFix) {
      ShowStatus(tr("No fix to draw"));
      return;
    }
    m_live.Follow(fix->Frequency);
    UpdateMap();
    tmrDfMap->start();
    ShowStatus((wholeHunt ? tr("Hunt on %1 drawn") : tr("Fix on %1 drawn")).arg(FrequencyText(fix->Frequency)));
  });
}

// Only a fix with a position is exported. An empty path means the user cancelled. The format comes
// from the path's extension. QSaveFile writes to a temporary file and replaces the target only on
// commit, so a failed write leaves the old file intact. The error is shown, then thrown for
// LogProblems.
void TDfPage::btnExportFixClick() {
  m_log.LogProblems("btnExportFixClick", [this] {
    const TDfFix* fix = SelectedFix();
    if (fix == nullptr || !fix->HasFix) {
      ShowStatus(tr("No fix to export"));
      return;
    }
    const QString path = m_services.AskExportPath ? m_services.AskExportPath(window()) : QString();
    if (path.isEmpty()) return;
    const std::string contents = DfFixFile(*fix, ExportFormatOf(path.toStdString()));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(contents.data(), static_cast<qint64>(contents.size())) != static_cast<qint64>(contents.size()) ||
        !file.commit()) {
      const QString said = tr("Cannot write %1: %2").arg(path, file.errorString());
      ShowStatus(said);
      throw std::runtime_error(said.toStdString());
    }
    ShowStatus(tr("Fix on %1 written to %2").arg(FrequencyText(fix->Frequency), path));
  });
}

// Text that does not parse, or is 0 or less, leaves the store's window as it is. The box is always
// rewritten from the store, so for example an emptied box shows the current window again. The
// fixes are then recomputed for the window and the table rebuilt.
void TDfPage::edDfWindowExit() {
  m_log.LogProblems("edDfWindowExit", [this] {
    bool ok = false;
    const int minutes = edDfWindow->text().toInt(&ok);
    if (ok && minutes > 0) m_store.SetDfWindow(minutes);
    edDfWindow->setText(QString::number(m_store.Df().Window()));
    m_store.UpdateDfFixes(aprs::NowUtc());
    RefreshHunt();
  });
}

}  // namespace tarvik
