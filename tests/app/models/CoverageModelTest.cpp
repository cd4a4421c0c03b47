// SPDX-License-Identifier: GPL-3.0-or-later
// The coverage rows as table models, under Qt's model tester through resets:
// the live rows, and a window's rows of the network (which receivers, each cell, the sort).
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <vector>

#include "app/models/CoverageModel.h"
#include "app/models/NetworkCoverageModel.h"
#include "aprs/APRSParser.h"
#include "stations/circles/DrawPass.h"
#include "tests/support/QtPrinters.h"

namespace tarvik {
namespace {

// A source count above zero also fills the farthest station and distance. With zero sources they
// stay empty and show as "-".
TCoverageRow Row(const char* call, std::optional<double> claim, std::optional<double> reach, int sources) {
  TCoverageRow row;
  row.Callsign = call;
  row.Color = kColorDigi;
  row.ClaimMiles = claim;
  row.ReachMiles = reach;
  row.Sources = sources;
  if (sources > 0) {
    row.FarthestCallsign = "TV1SEX";
    row.FarthestMiles = 34.52;
  }
  return row;
}

// The tester is declared after the model, so it is built after it and checks the model's
// invariants on every change. Fatal mode aborts at the first breach.
class CoverageModelTest : public ::testing::Test {
 protected:
  QStringList Cells(int row) const {
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells << model.index(row, c).data().toString();
    return cells;
  }

  TCoverageModel model;
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Every SetRows, including the empty one, must emit exactly one modelReset, so three calls give
// three resets.
TEST_F(CoverageModelTest, EachRefreshIsOneResetAndCellsShowTheRow) {
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  model.SetRows({Row("TV2DIG", 22.5, 34.54, 5), Row("TV1SHX", 5.0, std::nullopt, 0)});
  EXPECT_EQ(model.rowCount(), 2);
  // Figures show one decimal: 34.54 and the farthest 34.52 both show as "34.5", and 22.5 shows as
  // "22.5".
  EXPECT_EQ(Cells(0), QStringList({"TV2DIG", "digi", "22.5", "34.5", "5", "TV1SEX", "34.5", "too few", ""}));
  // A missing reach shows "-", and with zero sources the farthest station and distance show "-"
  // too.
  EXPECT_EQ(Cells(1), QStringList({"TV1SHX", "digi", "5.0", "-", "0", "-", "-", "too few", ""}));

  // Numbers sort as numbers; a missing figure below every figure.
  const int sort = TCoverageModel::SortRole;
  // The sort role gives numbers rather than text: claim 5.0 sorts below 22.5, and a missing reach
  // or farthest distance sorts below zero.
  EXPECT_LT(model.index(1, 2).data(sort).toDouble(), model.index(0, 2).data(sort).toDouble());
  EXPECT_LT(model.index(1, 3).data(sort).toDouble(), 0.0);
  EXPECT_LT(model.index(1, 6).data(sort).toDouble(), 0.0);

  model.SetRows({Row("TV1IGT", std::nullopt, std::nullopt, 2)});
  EXPECT_EQ(Cells(0).value(0), "TV1IGT");
  model.SetRows({});
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(resets.count(), 3);
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Reach (mi)");
  // Once the rows are emptied, no valid index is left.
  EXPECT_FALSE(model.index(0, 0).isValid());
}

TReceiverReach Reach(const char* call, TNetworkWindow window, std::optional<double> low, std::optional<double> high,
                     std::int64_t packets) {
  TReceiverReach r;
  r.Call = call;
  r.Window = window;
  r.MeasuredKm = low ? std::optional(*low + 1) : std::nullopt;
  r.CiLowKm = low;
  r.CiHighKm = high;
  r.Stations = 9;
  r.Packets = packets;
  return r;
}

// Of the four reaches, only the two Week ones heard by someone become rows. The Day entry for
// TV2DIG is left out, and so is TV3QRT, which heard nobody in the week.
TEST(NetworkCoverageModel, RowsOfReceiversHeardInTheWindowCellsAndNumericSort) {
  TNetworkResult network;
  network.Reaches = {Reach("TV2DIG", TNetworkWindow::Day, 12.34, 45.67, 1000),
                     Reach("TV2DIG", TNetworkWindow::Week, 12.34, 45.67, 1000),
                     Reach("TV1IGT", TNetworkWindow::Week, 9.5, std::nullopt, 900),
                     Reach("TV3QRT", TNetworkWindow::Week, std::nullopt, std::nullopt, 0)};
  // The claim is set only on the Week entry, and it shows as "10.0" in the TV2DIG row.
  network.Reaches[1].ClaimedKm = 10.0;
  network.Edges = {{"TV1SAX", "TV2DIG", {0, 1, 2, 2}, 0},
                   {"TV1SAX", "TV1IGT", {0, 0, 1, 1}, 0},
                   {"TV1SAX", "TV3QRT", {0, 0, 0, 1}, 0}};  // TV3QRT heard nobody in the week
  // Only TV2DIG is found by lookup, and its parsed packet is where the row gets "digi" and the PHG
  // power text. TV1IGT gets "-" and an empty last cell.
  const auto digi = aprs::ParsePacket("TV2DIG>APRS:!4500.00N/09300.00W#PHG0360");
  const auto lookup = [&](const std::string& call) { return call == "TV2DIG" ? digi.get() : nullptr; };

  TNetworkCoverageModel model;
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
  model.SetRows(NetworkRowsOf(network, TNetworkWindow::Week, lookup));
  ASSERT_EQ(model.rowCount(), 2);
  // With only a low bound, the interval is shown as "≥ 9.5". With both bounds it is shown as a
  // rounded "low - high" range.
  const QStringList expected[] = {
      {"TV2DIG", "digi", "10.0", "13.3", "12.3 - 45.7", "9", "1000", "too few", "power 0 W"},
      {"TV1IGT", "-", "-", "10.5", "\u2265 9.5", "9", "900", "too few", ""},
  };
  for (int r = 0; r < 2; ++r) {
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
    EXPECT_EQ(cells, expected[r]) << r;
  }
  // Numbers sort as numbers (9.5 before 12.3, 900 before 1000); a missing figure below every figure.
  const int sort = TNetworkCoverageModel::SortRole;
  for (const int column : {3, 4, 6})
    EXPECT_LT(model.index(1, column).data(sort).toDouble(), model.index(0, column).data(sort).toDouble()) << column;
  // TV1IGT has no claim, so its sort value falls below zero.
  EXPECT_LT(model.index(1, 2).data(sort).toDouble(), 0.0);
  EXPECT_EQ(IntervalText(std::nullopt, std::nullopt), "-");
}

}  // namespace
}  // namespace tarvik
