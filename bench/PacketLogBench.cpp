// SPDX-License-Identifier: GPL-3.0-or-later
// The packet log under a steady feed: lines queued and flushed in batches of
// 50 into a log cut back from 1,000 to 500 lines, with the page shown and
// hidden, against the earlier cut that stepped a cursor over every removed line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <string>

#include "app/pages/PacketLogPage.h"

namespace {

constexpr int kBatch = 50;

std::string Line(int i) {
  return "TV" + std::to_string(i % 9000) + "-9>APRS,WIDE1-1,WIDE2-1,qAR,TV1GATE:!4903.50N/07201.75W>mobile " +
         std::to_string(i);
}

// The page inside a tab widget, as in the main window; the Station List page
// in front when the log is hidden.
struct TShownPage {
  explicit TShownPage(bool shown) {
    tabs.resize(1000, 700);
    tabs.addTab(new QWidget, QStringLiteral("Station List"));
    page = new tarvik::TPacketLogPage(&tabs);
    tabs.addTab(page, QStringLiteral("Packet Log"));
    if (shown) tabs.setCurrentWidget(page);
    tabs.show();
    QApplication::processEvents();
  }
  QTabWidget tabs;
  tarvik::TPacketLogPage* page = nullptr;
};

void BM_PacketLog(benchmark::State& state) {
  TShownPage shown(state.range(0) != 0);
  int i = 0;
  for (auto _ : state) {
    for (int n = 0; n < kBatch; ++n) shown.page->QueuePacketLogLine(Line(i++));
    // What the flush timer does when it fires, and what showing the page would.
    if (shown.page->isVisible()) shown.page->FlushPacketLog();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PacketLog)->ArgName("shown")->Arg(1)->Arg(0);

// The earlier flush, always writing, cutting by stepping a cursor block by block.
void BM_PacketLogCursorSteps(benchmark::State& state) {
  TShownPage shown(state.range(0) != 0);
  QPlainTextEdit& log = *shown.page->moLog;
  int lines = 0;
  int i = 0;
  for (auto _ : state) {
    std::string batch;
    for (int n = 0; n < kBatch; ++n) batch += (n ? "\n" : "") + Line(i++);
    log.appendPlainText(QString::fromStdString(batch));
    lines += kBatch;
    if (lines > 1000) {
      QTextCursor cursor(log.document());
      cursor.movePosition(QTextCursor::Start);
      cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, lines - 500);
      cursor.removeSelectedText();
      lines = 500;
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PacketLogCursorSteps)->ArgName("shown")->Arg(1)->Arg(0);

}  // namespace
