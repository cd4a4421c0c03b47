// SPDX-License-Identifier: GPL-3.0-or-later
// The coverage rows as a table model, under Qt's model tester through resets.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <vector>

#include "app/models/CoverageModel.h"
#include "stations/circles/DrawPass.h"

namespace tarvik {
namespace {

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

TEST_F(CoverageModelTest, EachRefreshIsOneResetAndCellsShowTheRow) {
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  model.SetRows({Row("TV2DIG", 22.5, 34.54, 5), Row("TV1SHX", 5.0, std::nullopt, 0)});
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(Cells(0), QStringList({"TV2DIG", "digi", "22.5", "34.5", "5", "TV1SEX", "34.5", "too few", ""}));
  EXPECT_EQ(Cells(1), QStringList({"TV1SHX", "digi", "5.0", "-", "0", "-", "-", "too few", ""}));

  // Numbers sort as numbers; a missing figure below every figure.
  const int sort = TCoverageModel::SortRole;
  EXPECT_LT(model.index(1, 2).data(sort).toDouble(), model.index(0, 2).data(sort).toDouble());
  EXPECT_LT(model.index(1, 3).data(sort).toDouble(), 0.0);
  EXPECT_LT(model.index(1, 6).data(sort).toDouble(), 0.0);

  model.SetRows({Row("TV1IGT", std::nullopt, std::nullopt, 2)});
  EXPECT_EQ(Cells(0).value(0), "TV1IGT");
  model.SetRows({});
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(resets.count(), 3);
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Reach (mi)");
  EXPECT_FALSE(model.index(0, 0).isValid());
}

}  // namespace
}  // namespace tarvik
