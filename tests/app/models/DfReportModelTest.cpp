// SPDX-License-Identifier: GPL-3.0-or-later
// The hunt's reports as a table model, under Qt's model tester through resets.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <memory>

#include "app/models/DfReportModel.h"

namespace tarvik {
namespace {

constexpr aprs::TDateTime kNoonJan2 = 25570.5;  // 1970-01-02 12:00:00 UTC

// Quality 8, hits 5 and range digit 3 are fixed, so the description cell reads "bearing N° Q8 N5
// R3".
TDfReport Bearing(const char* station, int degrees) {
  TDfReport r;
  r.Station = station;
  r.Time = kNoonJan2;
  r.Bearing = degrees;
  r.Quality = 8;
  r.Hits = 5;
  r.RangeDigit = 3;
  return r;
}

class DfReportModelTest : public ::testing::Test {
 protected:
  QStringList Cells(int row) const {
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells << model.index(row, c).data().toString();
    return cells;
  }

  TDfReportModel model;
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// The fix's used reports come first and the group's rejected reports after them. Residuals show
// two decimals, so -0.004 shows as "0.00". A set flag adds "beyond 3 σ". A rejected report shows
// "-" and "not used: " followed by its reason.
TEST_F(DfReportModelTest, UsedReportsThenThoseLeftOutEachRefreshOneReset) {
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  auto fix = std::make_shared<TDfFix>();
  fix->Used = {{Bearing("TV1DFA", 45), -0.004, false}, {Bearing("TV1DFB", 300), 3.5, true}};
  TDfGroup group;
  group.Rejected = {{Bearing("TV1DFC", 90), "a lone bearing"}};
  model.SetReports(fix, &group);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(Cells(0), QStringList({"TV1DFA", "02 12:00:00", "bearing 45° Q8 N5 R3", "0.00", ""}));
  EXPECT_EQ(Cells(1).value(3), "3.50");
  EXPECT_EQ(Cells(1).value(4), "beyond 3 σ");
  EXPECT_EQ(Cells(2), QStringList({"TV1DFC", "02 12:00:00", "bearing 90° Q8 N5 R3", "-", "not used: a lone bearing"}));

  group.Rejected.clear();  // the model keeps its own copy until the next refresh
  EXPECT_EQ(model.rowCount(), 3);
  // With no fix and an emptied group there are no rows. With a fix and no group, only the fix's
  // two used reports are shown.
  model.SetReports(nullptr, &group);
  EXPECT_EQ(model.rowCount(), 0);
  model.SetReports(fix, nullptr);
  EXPECT_EQ(model.rowCount(), 2);
  // Three SetReports calls give three resets.
  EXPECT_EQ(resets.count(), 3);
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Residual (σ)");
}

}  // namespace
}  // namespace tarvik
