// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/PacketLogPage.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "app/pages/PageSupport.h"

namespace tarvik {

TPacketLogPage::TPacketLogPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tsLogView"));
  auto* layout = new QVBoxLayout(this);
  moLog = new QPlainTextEdit(this);
  moLog->setObjectName(QStringLiteral("moLog"));
  moLog->setAccessibleName(tr("Packet log"));
  moLog->setReadOnly(true);
  moLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The log is appended to and cut for as long as packets come; an undo history
  // of that would keep every line ever shown.
  moLog->setUndoRedoEnabled(false);
  SetHint(moLog, tr("Received packet list"));
  layout->addWidget(moLog);
  m_logFlush = new QTimer(this);
  m_logFlush->setSingleShot(true);
  m_logFlush->setInterval(kLogFlushMs);
  connect(m_logFlush, &QTimer::timeout, this, [this] { FlushPacketLog(); });
}

void TPacketLogPage::AddLogLine(const std::string& text) {
  m_logBatch.Add(text);
  FlushPacketLog();
}

void TPacketLogPage::QueuePacketLogLine(const std::string& line) {
  m_logBatch.Add(line);
  // A log nobody sees takes nothing: its batch keeps the newest lines, and
  // they are written when the page is shown.
  if (isVisible() && !m_logFlush->isActive()) m_logFlush->start();
}

void TPacketLogPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FlushPacketLog();
}

void TPacketLogPage::FlushPacketLog() {
  m_logFlush->stop();
  if (m_logBatch.Empty()) return;
  TLogUpdate update = m_logBatch.Take(m_logLines);
  if (update.DeleteOldest >= m_logLines) {
    moLog->clear();
  } else if (update.DeleteOldest > 0) {
    // Cut by position: moving a cursor block by block would lay out every line it passes.
    QTextDocument* document = moLog->document();
    QTextCursor cursor(document);
    cursor.setPosition(document->findBlockByNumber(update.DeleteOldest).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  m_logLines -= update.DeleteOldest;
  if (update.Append.empty()) return;
  std::string lines;
  for (std::size_t i = 0; i < update.Append.size(); ++i) {
    if (i > 0) lines += '\n';
    lines += update.Append[i];
  }
  moLog->appendPlainText(QString::fromLatin1(lines.data(), static_cast<qsizetype>(lines.size())));
  m_logLines += static_cast<int>(update.Append.size());
}

}  // namespace tarvik
