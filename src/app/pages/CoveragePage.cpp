// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/CoveragePage.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>

#include "app/models/CoverageModel.h"
#include "aprs/APRSParser.h"
#include "stations/circles/CircleExport.h"
#include "widgets/ElidedLabel.h"

namespace tarvik {

namespace {

constexpr const char* kExportFilter = "GeoJSON (*.geojson *.json);;KML (*.kml)";
constexpr std::string_view kKmlDocumentName = "Tarvik circles";

// Writes `contents` to `path` through a temporary file: a failure leaves
// whatever was at `path` as it was. Throws with the path and the reason.
void WriteWhole(const QString& path, const std::string& contents) {
  QSaveFile file(path);
  const auto fail = [&] {
    throw std::runtime_error("Cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
  };
  if (!file.open(QIODevice::WriteOnly)) fail();
  if (file.write(contents.data(), static_cast<qint64>(contents.size())) != static_cast<qint64>(contents.size())) {
    file.cancelWriting();
    fail();
  }
  if (!file.commit()) fail();
}

}  // namespace

QString AskExportPathDialog(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, QStringLiteral("Export circles"), QStringLiteral("circles.geojson"),
                                      QString::fromLatin1(kExportFilter));
}

TCoveragePage::TCoveragePage(const TPageContext& context, TExportPathAsker askExportPath, QWidget* parent)
    : QWidget(parent),
      m_store(context.Store),
      m_host(context.Host),
      m_log(context.Log),
      m_askExportPath(std::move(askExportPath)) {
  setObjectName(QStringLiteral("tsCoverage"));
  auto* layout = new QVBoxLayout(this);

  CoverageModel = new TCoverageModel(this);
  auto* sorted = new QSortFilterProxyModel(this);
  sorted->setObjectName(QStringLiteral("CoverageSort"));
  sorted->setSourceModel(CoverageModel);
  sorted->setSortRole(TCoverageModel::SortRole);
  lvCoverage = new QTableView(this);
  lvCoverage->setObjectName(QStringLiteral("lvCoverage"));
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
  btnDrawReach =
      MakeButton(this, "btnDrawReach", "Draw &Reach", "Draw the measured reach of every receiver in view (orange)");
  btnExport = MakeButton(this, "btnExport", "&Export...",
                         "Write the circles last drawn and the reach circles as GeoJSON or KML");
  panel->addWidget(lblCoverageStatus, 1);
  panel->addWidget(btnDrawReach);
  panel->addWidget(btnExport);
  layout->addLayout(panel);

  connect(btnDrawReach, &QPushButton::clicked, this, [this] { btnDrawReachClick(); });
  connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
}

void TCoveragePage::RefreshCoverage() {
  if (!IsCurrentPage(*this)) return;
  m_log.LogProblems("RefreshCoverage", [this] { CoverageModel->SetRows(m_store.CoverageRows(aprs::NowUtc())); });
}

void TCoveragePage::btnDrawReachClick() {
  m_log.LogProblems("btnDrawReachClick", [this] {
    TOxbMapSource map = m_host.Map();
    const std::vector<TCoverageRow> rows = m_store.CoverageRows(aprs::NowUtc());
    m_store.PlotReachCircles(map, rows);
    lblCoverageStatus->setText(QStringLiteral("Reach circles drawn: %1").arg(m_store.LastReachCircles().size()));
  });
}

void TCoveragePage::ShowStatus(const QString& text) {
  lblCoverageStatus->setText(text);
  lblCoverageStatus->setToolTip(text);
}

void TCoveragePage::btnExportClick() {
  m_log.LogProblems("btnExportClick", [this] {
    const QString path = m_askExportPath ? m_askExportPath(window()) : QString();
    if (path.isEmpty()) return;
    const std::vector<TExportCircle>& lastPass = m_store.LastPassCircles();
    const std::vector<TExportCircle>& lastReach = m_store.LastReachCircles();
    std::vector<TExportCircle> circles = lastPass;
    circles.insert(circles.end(), lastReach.begin(), lastReach.end());
    const std::string contents = ExportFormatOf(path.toStdString()) == TExportFormat::Kml
                                     ? CirclesToKml(circles, kKmlDocumentName)
                                     : CirclesToGeoJson(circles);
    try {
      WriteWhole(path, contents);
    } catch (const std::exception& e) {
      ShowStatus(QString::fromStdString(e.what()));
      throw;
    }
    ShowStatus(QStringLiteral("%1 circles (%2 range, %3 reach) written to %4")
                   .arg(circles.size())
                   .arg(lastPass.size())
                   .arg(lastReach.size())
                   .arg(path));
  });
}

}  // namespace tarvik
