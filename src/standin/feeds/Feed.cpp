// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/Feed.h"

#include "aprs/FeedLine.h"
#include "standin/feeds/ReplayFile.h"
#include "text/Units.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <cmath>

namespace standin {

void TFeed::SetState(const QString& state) {
  if (state == m_state) return;
  m_state = state;
  emit StateChanged(state);
}

TReplayFeed::TReplayFeed(QString path, bool loop, double rate, QString name)
    : m_path(std::move(path)), m_loop(loop), m_name(std::move(name)) {
  const double interval =
      rate > 0 ? std::min(units::kMillisecondsPerSecond / rate, static_cast<double>(units::kMillisecondsPerDay)) : 0;
  m_timer.setInterval(static_cast<int>(std::llrint(interval)));
  connect(&m_timer, &QTimer::timeout, this, &TReplayFeed::Tick);
}

QString TReplayFeed::Description() const { return m_name + QStringLiteral(": ") + m_path; }

void TReplayFeed::Start() {
  if (m_timer.isActive()) return;
  QString problem;
  if (!OpenReplayFile(m_file, m_path, problem)) {
    SetState(problem);
    return;
  }
  m_skipping = false;
  m_rewound = false;
  SetState(tr("running"));
  m_timer.start();
}

void TReplayFeed::Stop() {
  m_timer.stop();
  m_file.close();
  if (State() == tr("running")) SetState(tr("stopped"));
}

TReplayFeed::TStep TReplayFeed::Read(QByteArray& line) {
  if (m_file.atEnd()) return TStep::End;
  line = m_file.readLine(kMaxLineBytes + 1);
  if (line.isEmpty()) return TStep::End;  // a read error ends the file for us
  const bool whole = line.endsWith('\n') || m_file.atEnd();
  if (m_skipping) {
    // The rest of a line too long for a packet, a piece at a time.
    m_skipping = !whole;
    return TStep::Passed;
  }
  if (!whole) {
    m_skipping = true;
    return TStep::Passed;
  }
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  if (aprs::IsSkippedFeedLine(std::string_view(line.constData(), static_cast<std::size_t>(line.size()))))
    return TStep::Passed;
  return TStep::Line;
}

void TReplayFeed::Finish() {
  m_timer.stop();
  m_file.close();
  SetState(m_sent > 0 ? tr("finished") : tr("no packets in %1").arg(m_path));
}

void TReplayFeed::Tick() {
  // As fast as possible: as many lines as fit in a few milliseconds per turn of
  // the event loop, so that the receivers' per-turn work (a repaint) is shared
  // by many lines while the window stays responsive. At a set rate, one line.
  // Either way a turn reads for no longer than that: a file of comments or one
  // endless line goes on in the next turn.
  QElapsedTimer batch;
  batch.start();
  const QPointer<TReplayFeed> alive(this);
  do {
    QByteArray line;
    const TStep step = Read(line);
    if (step == TStep::End) {
      // A loop starts again, unless a whole pass from the start gave no line.
      if (!m_loop || m_sent == 0 || m_rewound || !m_file.seek(0)) {
        Finish();
        return;
      }
      m_rewound = true;
      m_skipping = false;
      continue;
    }
    if (step == TStep::Passed) continue;
    m_rewound = false;
    ++m_sent;
    emit LineReceived(line);
    // A receiver may have stopped the feed, or let go of it.
    if (!alive || !m_timer.isActive() || m_timer.interval() != 0) return;
  } while (batch.elapsed() < kBatchMilliseconds);
}

QString FindDemoFeed(const QString& applicationDir) {
  return FindDataFile(QStringLiteral("demo-feed.txt"), applicationDir);
}

QString FindDataFile(const QString& name, const QString& applicationDir) {
  const QDir folder(applicationDir);
  const QStringList candidates{folder.filePath(name), folder.filePath(QStringLiteral("data/") + name),
                               folder.filePath(QStringLiteral("../share/tarvik/") + name)};
  for (const QString& candidate : candidates)
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
  return {};
}

}  // namespace standin
