// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/CoveragePage.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <array>
#include <stdexcept>
#include <string>

#include "app/models/CoverageModel.h"
#include "app/models/NetworkCoverageModel.h"
#include "aprs/APRSParser.h"
#include "history/HistoryRecord.h"
#include "stations/circles/CircleExport.h"
#include "stations/reach/NetworkExport.h"
#include "widgets/ElidedLabel.h"

namespace tarvik {

namespace {

// The extension of the chosen path, not the filter picked, decides the format later through
// ExportFormatOf.
constexpr const char* kExportFilter = "GeoJSON (*.geojson *.json);;KML (*.kml)";
constexpr std::string_view kKmlDocumentName = "Tarvik circles";
constexpr int kPercent = 100;
// The chooser's entries, in the windows' order.
constexpr std::array<const char*, kNetworkWindows> kWindowCaptions = {
    QT_TRANSLATE_NOOP("tarvik::TCoveragePage", "Last hour"), QT_TRANSLATE_NOOP("tarvik::TCoveragePage", "1 day"),
    QT_TRANSLATE_NOOP("tarvik::TCoveragePage", "7 days"), QT_TRANSLATE_NOOP("tarvik::TCoveragePage", "30 days")};
// Day is the second chooser entry; it is also the fallback of Window().
constexpr TNetworkWindow kFirstWindow = TNetworkWindow::Day;

// Writes `contents` to `path` through a temporary file: a failure leaves
// whatever was at `path` as it was. Throws with the path and the reason.
void WriteWhole(const QString& path, const std::string& contents) {
  // QSaveFile writes to a temporary file and replaces `path` only on commit.
  QSaveFile file(path);
  const auto fail = [&] {
    throw std::runtime_error("Cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
  };
  if (!file.open(QIODevice::WriteOnly)) fail();
  // A short write cancels the save, so commit is never tried and the old file stays.
  if (file.write(contents.data(), static_cast<qint64>(contents.size())) != static_cast<qint64>(contents.size())) {
    file.cancelWriting();
    fail();
  }
  if (!file.commit()) fail();
}

}  // namespace

// Returns an empty string when the user cancels, which ExportTo takes as "export nothing".
QString AskExportPathDialog(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, TCoveragePage::tr("Export circles"), QStringLiteral("circles.geojson"),
                                      QString::fromLatin1(kExportFilter));
}

// With a history, the table shows NetworkModel filled by the background job; without one, it shows
// CoverageModel built from the store and the window is fixed at the last hour.
TCoveragePage::TCoveragePage(const TPageContext& context, TExportPathAsker askExportPath, TCoverageHistory history,
                             QWidget* parent)
    : QWidget(parent),
      m_store(context.Store),
      m_host(context.Host),
      m_log(context.Log),
      m_askExportPath(std::move(askExportPath)),
      m_history(std::move(history)) {
  setObjectName(QStringLiteral("tsCoverage"));
  auto* layout = new QVBoxLayout(this);

  auto* chooser = new QHBoxLayout();
  cbCoverageWindow = new QComboBox(this);
  cbCoverageWindow->setObjectName(QStringLiteral("cbCoverageWindow"));
  for (const char* caption : kWindowCaptions) cbCoverageWindow->addItem(tr(caption));
  auto* windowLabel = new QLabel(tr("&Window:"), this);
  windowLabel->setBuddy(cbCoverageWindow);
  chooser->addWidget(windowLabel);
  chooser->addWidget(cbCoverageWindow);
  chooser->addStretch(1);
  layout->addLayout(chooser);

  CoverageModel = new TCoverageModel(this);
  NetworkModel = new TNetworkCoverageModel(this);
  auto* sorted = new QSortFilterProxyModel(this);
  sorted->setObjectName(QStringLiteral("CoverageSort"));
  if (HasHistory()) {
    sorted->setSourceModel(NetworkModel);
    // Set before the chooser's signal is connected, so it runs no handler.
    cbCoverageWindow->setCurrentIndex(static_cast<int>(kFirstWindow));
    SetHint(cbCoverageWindow, tr("The time the figures are measured over, read from the history"));
    // A compute function in m_history replaces ComputeFromHistory when one is given.
    m_job =
        std::make_unique<TCoverageJob>(m_history.Compute ? m_history.Compute : TCoverageCompute(&ComputeFromHistory));
    m_job->OnProgress = [this](double fraction) {
      // The fraction is truncated to a whole percent: 0.427 is shown as 42%.
      ShowStatus(tr("Reading the history: %1%").arg(static_cast<int>(fraction * kPercent)));
    };
    m_job->OnFinished = [this](TNetworkResult network, double seconds) { NetworkArrived(std::move(network), seconds); };
    m_job->OnFailed = [this](const std::string& message) {
      ShowStatus(QString::fromStdString(message));
      // A failure always reaches the status line and reaches the log only when AddLogLine is set.
      if (m_log.AddLogLine) m_log.AddLogLine("Problem in RefreshCoverage: " + message);
    };
  } else {
    sorted->setSourceModel(CoverageModel);
    cbCoverageWindow->setCurrentIndex(static_cast<int>(TNetworkWindow::Hour));
    cbCoverageWindow->setEnabled(false);
    SetHint(cbCoverageWindow, tr("Without a history, the stations heard within the expiry age"));
  }
  // The proxy sorts by SortRole rather than the shown text, whichever model is its source.
  sorted->setSortRole(TCoverageModel::SortRole);
  lvCoverage = new QTableView(this);
  lvCoverage->setObjectName(QStringLiteral("lvCoverage"));
  lvCoverage->setAccessibleName(tr("Coverage"));
  lvCoverage->setModel(sorted);
  lvCoverage->setSortingEnabled(true);
  lvCoverage->sortByColumn(static_cast<int>(TCoverageColumn::Callsign), Qt::AscendingOrder);
  lvCoverage->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvCoverage->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvCoverage->verticalHeader()->setVisible(false);
  lvCoverage->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(lvCoverage, 1);

  auto* panel = new QHBoxLayout();
  lblCoverageStatus = new widgets::TElidedLabel(this);
  lblCoverageStatus->setObjectName(QStringLiteral("lblCoverageStatus"));
  btnDrawReach = MakeButton(this, "btnDrawReach", tr("Draw &Reach"),
                            tr("Draw the measured reach of every receiver in view (orange)"));
  btnExport =
      MakeButton(this, "btnExport", tr("&Export..."),
                 HasHistory() ? tr("Write the window's reach rings, direct stations and links as GeoJSON or KML")
                              : tr("Write the circles last drawn and the reach circles as GeoJSON or KML"));
  btnExportCircles = MakeButton(this, "btnExportCircles", tr("Export &Circles..."),
                                tr("Write the circles last drawn and the reach circles as GeoJSON or KML"));
  btnExportCircles->setVisible(HasHistory());
  panel->addWidget(lblCoverageStatus, 1);
  panel->addWidget(btnDrawReach);
  panel->addWidget(btnExport);
  panel->addWidget(btnExportCircles);
  layout->addLayout(panel);

  connect(cbCoverageWindow, &QComboBox::currentIndexChanged, this, [this] { cbCoverageWindowChange(); });
  connect(btnDrawReach, &QPushButton::clicked, this, [this] { btnDrawReachClick(); });
  connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
  connect(btnExportCircles, &QPushButton::clicked, this, [this] { btnExportCirclesClick(); });
}

// The job goes first: its worker stops before the models it fills.
TCoveragePage::~TCoveragePage() { m_job.reset(); }

TNetworkWindow TCoveragePage::Window() const {
  const int index = cbCoverageWindow->currentIndex();
  // An index outside the windows, such as -1 for an empty chooser, falls back to kFirstWindow.
  return index >= 0 && index < kNetworkWindows ? static_cast<TNetworkWindow>(index) : kFirstWindow;
}

void TCoveragePage::RefreshCoverage() {
  // Nothing is refreshed while another page is showing.
  if (!IsCurrentPage(*this)) return;
  if (HasHistory()) {
    const std::int64_t now = UnixTime(aprs::NowUtc());
    // A new read starts only with no request in flight and either none made yet (m_requestedAt 0)
    // or at least kNetworkRefreshSeconds since the last request.
    if (!m_job->Busy() && (m_requestedAt == 0 || now - m_requestedAt >= kNetworkRefreshSeconds)) RequestNetwork();
    return;
  }
  // Without a history, the rows are rebuilt from the store on every refresh, with any failure
  // logged under "RefreshCoverage".
  m_log.LogProblems("RefreshCoverage", [this] { CoverageModel->SetRows(m_store.CoverageRows(aprs::NowUtc())); });
}

void TCoveragePage::RequestNetwork() {
  TCoverageRequest request;
  request.Database = m_history.Database;
  request.Now = UnixTime(aprs::NowUtc());
  // With no callsign provider the call is empty, and no own position is looked up.
  request.MyCall = m_history.MyCall ? m_history.MyCall() : std::string();
  // The own station's last position among the stations heard, when its beacon came back to it.
  if (const aprs::TAprsPacket* own = request.MyCall.empty() ? nullptr : m_store.Find(request.MyCall);
      own != nullptr && own->Position.Valid)
    request.MyPosition = TOwnPosition{own->Position.Latitude.Value, own->Position.Longitude.Value};
  // The refresh interval counts from when a read was requested, not from when it arrived.
  m_requestedAt = request.Now;
  // The "Reading" text appears only before the first answer; progress reports overwrite the status
  // either way.
  if (!m_network) ShowStatus(tr("Reading the history..."));
  m_job->Request(std::move(request));
}

void TCoveragePage::NetworkArrived(TNetworkResult network, double seconds) {
  const bool first = !m_network;
  m_network = std::move(network);
  m_networkSeconds = seconds;
  ShowNetworkRows();
  // The columns fit the first figures; later the user's widths stay.
  if (first) lvCoverage->resizeColumnsToContents();
}

void TCoveragePage::cbCoverageWindowChange() {
  // Changing the window re-filters the figures already held without reading the history again;
  // before the first answer it does nothing.
  if (m_network) ShowNetworkRows();
}

void TCoveragePage::ShowNetworkRows() {
  const TNetworkWindow window = Window();
  // Receivers are matched to stations in the store by callsign.
  std::vector<TNetworkRow> rows =
      NetworkRowsOf(*m_network, window, [this](const std::string& call) { return m_store.Find(call); });
  const auto w = static_cast<std::size_t>(window);
  // Only the links heard at least once within the chosen window are counted.
  const auto links = std::count_if(m_network->Edges.begin(), m_network->Edges.end(),
                                   [w](const TNetworkEdge& e) { return e.Counts[w] > 0; });
  ShowStatus(tr("%1: %2 receivers, %3 links (history read in %4 s)")
                 .arg(tr(kWindowCaptions[w]))
                 .arg(rows.size())
                 .arg(links)
                 .arg(m_networkSeconds, 0, 'f', 1));
  NetworkModel->SetRows(std::move(rows));
}

void TCoveragePage::btnDrawReachClick() {
  m_log.LogProblems("btnDrawReachClick", [this] {
    DrawReachAgain();
    lblCoverageStatus->setText(tr("Reach circles drawn: %1").arg(m_store.LastReachCircles().size()));
  });
}

void TCoveragePage::DrawReachAgain() {
  // Reach is drawn from the store's current coverage rows, whether or not a history is in use.
  TOxbMapSource map = m_host.Map();
  m_store.PlotReachCircles(map, m_store.CoverageRows(aprs::NowUtc()));
}

void TCoveragePage::ShowStatus(const QString& text) {
  lblCoverageStatus->setText(text);
  lblCoverageStatus->setToolTip(text);
}

void TCoveragePage::ExportTo(const std::function<std::string(TExportFormat format)>& contents,
                             const std::function<QString(const QString& path)>& written) {
  // With no path asker, the path is empty and the export silently does nothing.
  const QString path = m_askExportPath ? m_askExportPath(window()) : QString();
  if (path.isEmpty()) return;
  // The contents are built before anything is written; a write failure is shown in the status line
  // and rethrown to the LogProblems wrapper of the button.
  const std::string text = contents(ExportFormatOf(path.toStdString()));
  try {
    WriteWhole(path, text);
  } catch (const std::exception& e) {
    ShowStatus(QString::fromStdString(e.what()));
    throw;
  }
  ShowStatus(written(path));
}

void TCoveragePage::btnExportClick() {
  m_log.LogProblems("btnExportClick", [this] {
    // Once network figures have arrived Export writes them; before that, or without a history, it
    // writes the circles.
    if (m_network)
      ExportNetwork();
    else
      ExportCircles();
  });
}

void TCoveragePage::btnExportCirclesClick() {
  m_log.LogProblems("btnExportCirclesClick", [this] { ExportCircles(); });
}

void TCoveragePage::ExportNetwork() {
  const TNetworkFeatures features = NetworkFeaturesOf(*m_network, Window());
  // The document name uses the untranslated caption, while the status message translates it.
  const std::string name = "Tarvik network, " + std::string(kWindowCaptions[static_cast<std::size_t>(Window())]);
  ExportTo(
      [&](TExportFormat format) {
        return format == TExportFormat::Kml ? NetworkToKml(features, name) : NetworkToGeoJson(features);
      },
      [&](const QString& path) {
        return tr("%1: %2 rings, %3 stations, %4 links written to %5")
            .arg(tr(kWindowCaptions[static_cast<std::size_t>(features.Window)]))
            .arg(features.Rings.size())
            .arg(features.Points.size())
            .arg(features.Edges.size())
            .arg(path);
      });
}

void TCoveragePage::ExportCircles() {
  const std::vector<TExportCircle>& lastPass = m_store.LastPassCircles();
  const std::vector<TExportCircle>& lastReach = m_store.LastReachCircles();
  // A copy of the last pass's circles with the reach circles appended, so the message can report
  // the total alongside each part.
  std::vector<TExportCircle> circles = lastPass;
  circles.insert(circles.end(), lastReach.begin(), lastReach.end());
  ExportTo(
      [&](TExportFormat format) {
        return format == TExportFormat::Kml ? CirclesToKml(circles, kKmlDocumentName) : CirclesToGeoJson(circles);
      },
      [&](const QString& path) {
        return tr("%1 circles (%2 range, %3 reach) written to %4")
            .arg(circles.size())
            .arg(lastPass.size())
            .arg(lastReach.size())
            .arg(path);
      });
}

}  // namespace tarvik
