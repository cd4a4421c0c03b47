// SPDX-License-Identifier: GPL-3.0-or-later
// Sizing a report table's columns to their contents after each fix update,
// with 1,000 reports: measured over every row (Qt's default) and over the
// first 32, as the Direction Finding page now does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

constexpr int kReports = 1000;
constexpr int kColumns = 6;

void BM_ResizeColumns(benchmark::State& state) {
  QStandardItemModel model(kReports, kColumns);
  for (int row = 0; row < kReports; ++row)
    for (int column = 0; column < kColumns; ++column)
      model.setItem(row, column,
                    new QStandardItem(QStringLiteral("TV%1DF-%2 bearing %3").arg(row).arg(column).arg(row % 360)));
  QTableView table;
  table.setModel(&model);
  table.resize(900, 400);
  table.horizontalHeader()->setResizeContentsPrecision(static_cast<int>(state.range(0)));
  table.show();
  QApplication::processEvents();
  for (auto _ : state) table.resizeColumnsToContents();
}
BENCHMARK(BM_ResizeColumns)->ArgName("rows_measured")->Arg(1000)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
