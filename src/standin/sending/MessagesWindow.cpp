// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/sending/MessagesWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "messaging/MessageText.h"
#include "standin/sending/Conversation.h"
#include "standin/sending/MessagingService.h"

namespace standin {

namespace {

// Peer items carry only kPeerRole and the bulletins item carries only kBulletinsRole, so toBool()
// on a peer item reads false.
constexpr int kPeerRole = Qt::UserRole;
constexpr int kBulletinsRole = Qt::UserRole + 1;
constexpr int kPeersWidth = 200;
constexpr int kColumns = 4;
// Each table row is the font's line height plus 8 pixels.
constexpr int kRowPadding = 8;  // pixels over a line of text

// Message texts are bytes on the air: UTF-8 from most programs today, older
// ones send Latin-1. Each byte that is not UTF-8 shows as its Latin-1 letter.
QString AprsText(const std::string& bytes) {
  // Decodes the whole text as UTF-8; any error anywhere makes the whole text read as Latin-1, byte
  // for byte, so a Latin-1 text never shows replacement characters.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// For the texts this program built itself (times, labels, refusals), read as UTF-8 by
// fromStdString.
QString Ascii(const std::string& text) { return QString::fromStdString(text); }

// The fixed words of a row's direction and state in the user's language; any
// other (a retry's count, a bulletin's "FROM to GROUP") as the book made it.
QString RowWord(const std::string& word) {
  // QT_TRANSLATE_NOOP only marks the words for extraction; translate() looks them up at run time
  // under the same context. "no answer" comes back translated, while a word not in the table, such
  // as a retry's count, shows unchanged.
  static constexpr std::array kWords = {
      QT_TRANSLATE_NOOP("standin::TMessagesWindow", "sent"),
      QT_TRANSLATE_NOOP("standin::TMessagesWindow", "received"),
      QT_TRANSLATE_NOOP("standin::TMessagesWindow", "sending"),
      QT_TRANSLATE_NOOP("standin::TMessagesWindow", "acknowledged"),
      QT_TRANSLATE_NOOP("standin::TMessagesWindow", "rejected"),
      QT_TRANSLATE_NOOP("standin::TMessagesWindow", "no answer"),
      QT_TRANSLATE_NOOP("standin::TMessagesWindow", "bulletin"),
      QT_TRANSLATE_NOOP("standin::TMessagesWindow", "announcement"),
  };
  for (const char* known : kWords)
    if (word == known) return QCoreApplication::translate("standin::TMessagesWindow", known);
  return Ascii(word);
}

// Sets the object name, used to find the widget, and the name read out by accessibility tools.
void Name(QWidget* widget, const char* objectName, const QString& accessibleName) {
  widget->setObjectName(QLatin1String(objectName));
  widget->setAccessibleName(accessibleName);
}

}  // namespace

TMessagesWindow::TMessagesWindow(TMessagingService& service, QWidget* parent) : QWidget(parent), m_service(service) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("MessagesWindow"));
  setWindowTitle(tr("Messages"));
  setAccessibleName(tr("Messages"));

  m_peers = new QListWidget;
  Name(m_peers, "lstConversations", tr("Conversations"));

  // Four columns: time, direction or sender, text, and state or kind.
  m_rows = new QTableWidget(0, kColumns);
  Name(m_rows, "tblConversation", tr("Conversation"));
  m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_rows->setAlternatingRowColors(true);
  m_rows->setWordWrap(false);
  m_rows->verticalHeader()->hide();
  m_rows->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
  QHeaderView* header = m_rows->horizontalHeader();
  // Every column first fits its contents, and then the text column (2) takes whatever width is
  // left.
  for (int column = 0; column < kColumns; ++column) header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(2, QHeaderView::Stretch);

  auto* toLabel = new QLabel(tr("&To:"));
  Name(toLabel, "lblTo", tr("To"));
  m_to = new QLineEdit;
  Name(m_to, "edTo", tr("To call sign"));
  m_to->setPlaceholderText(tr("call sign"));
  // Nine characters, the longest call with its SSID.
  m_to->setMaxLength(9);  // the longest call sign with its SSID, "TV1ABC-15"
  toLabel->setBuddy(m_to);
  m_text = new QLineEdit;
  Name(m_text, "edMessage", tr("Message text"));
  // The field never holds more text than the book will send as one message.
  m_text->setMaxLength(static_cast<int>(tarvik::messaging::kMaxMessageText));
  m_text->setPlaceholderText(tr("message"));
  m_send = new QPushButton(tr("&Send"));
  Name(m_send, "btnSend", tr("Send"));
  m_refusal = new QLabel;
  Name(m_refusal, "lblRefusal", tr("Why the message was not sent"));
  m_refusal->setWordWrap(true);
  m_refusal->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* writeRow = new QHBoxLayout;
  writeRow->addWidget(toLabel);
  writeRow->addWidget(m_to);
  writeRow->addWidget(m_text, 1);
  writeRow->addWidget(m_send);
  auto* conversation = new QWidget;
  Name(conversation, "pnlConversation", tr("Conversation and writing"));
  auto* right = new QVBoxLayout(conversation);
  right->setContentsMargins(0, 0, 0, 0);
  right->addWidget(m_rows, 1);
  right->addLayout(writeRow);
  right->addWidget(m_refusal);

  auto* splitter = new QSplitter(Qt::Horizontal);
  Name(splitter, "splConversations", tr("Conversations and the chosen one"));
  splitter->addWidget(m_peers);
  splitter->addWidget(conversation);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  // The list starts 200 px wide and the conversation gets the other 600 px of the 800 px window.
  splitter->setSizes({kPeersWidth, kWidth - kPeersWidth});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
  resize(kWidth, kHeight);

  // A burst of changes (a restart's restored messages, several acks) is shown once.
  auto* refresh = new QTimer(this);
  refresh->setSingleShot(true);
  refresh->setInterval(0);
  connect(refresh, &QTimer::timeout, this, &TMessagesWindow::Refresh);
  connect(&m_service, &TMessagingService::Changed, refresh, qOverload<>(&QTimer::start));
  // FillPeers blocks the list's signals while it rebuilds, so this fires only for the user's
  // choice or for SelectPeer and SelectBulletins.
  connect(m_peers, &QListWidget::currentItemChanged, this, &TMessagesWindow::PeerChosen);
  connect(m_send, &QPushButton::clicked, this, &TMessagesWindow::Send);
  connect(m_text, &QLineEdit::returnPressed, this, &TMessagesWindow::Send);
  connect(m_to, &QLineEdit::textChanged, this, &TMessagesWindow::UpdateSendButton);
  connect(m_text, &QLineEdit::textChanged, this, &TMessagesWindow::UpdateSendButton);
  // Sets the button and the lists from the start, before any Changed has come.
  UpdateSendButton();
  Refresh();
}

// The choice goes through currentItemChanged into PeerChosen, which sets m_peer and marks it read.
// A peer not in the list changes nothing, and an item that is already current emits no signal.
void TMessagesWindow::SelectPeer(const QString& peer) {
  for (int row = 0; row < m_peers->count(); ++row) {
    QListWidgetItem* item = m_peers->item(row);
    if (!item->data(kBulletinsRole).toBool() && item->data(kPeerRole).toString() == peer) {
      m_peers->setCurrentItem(item);
      return;
    }
  }
}

// There is only the one bulletins item, so running the loop to the end selects no more than that
// one.
void TMessagesWindow::SelectBulletins() {
  for (int row = 0; row < m_peers->count(); ++row)
    if (m_peers->item(row)->data(kBulletinsRole).toBool()) m_peers->setCurrentRow(row);
}

void TMessagesWindow::Send() {
  // Upper-cased and trimmed here so that m_peer matches the book's call when the list is rebuilt.
  const QString to = m_to->text().trimmed().toUpper();
  const QString text = m_text->text();
  // The same test that disables the button; Return in the text field can still reach this point.
  if (to.isEmpty() || text.trimmed().isEmpty()) return;
  const std::string refusal = m_service.Write(to.toStdString(), text.toStdString());
  if (!refusal.empty()) {
    // On a refusal the text stays in the field, so it can be sent again once the cause is fixed.
    m_refusal->setText(tr("Not sent: %1").arg(Ascii(refusal)));
    return;
  }
  m_refusal->clear();
  m_text->clear();
  // The conversation it went to is the one shown from now on.
  m_peer = to;
  m_bulletins = false;
  Refresh();
}

void TMessagesWindow::Refresh() {
  FillPeers();
  FillRows();
}

void TMessagesWindow::FillPeers() {
  const tarvik::messaging::TMessageBook& book = m_service.Book();
  // clear() resets the scroll position, so it is saved here and put back after the rebuild.
  const int scrolled = m_peers->verticalScrollBar()->value();
  // Without the blocker, clear() and setCurrentItem would call PeerChosen, which would mark the
  // conversation read even while the window is in the background.
  const QSignalBlocker quiet(m_peers);
  m_peers->clear();
  bool readShown = false;
  for (const TPeerEntry& entry : PeerEntries(book)) {
    auto* item = new QListWidgetItem(Ascii(entry.Label), m_peers);
    item->setData(kPeerRole, Ascii(entry.Peer));
    QFont font = item->font();
    font.setBold(entry.Unread > 0);
    item->setFont(font);
    if (!m_bulletins && Ascii(entry.Peer) == m_peer) {
      m_peers->setCurrentItem(item);
      // Unread messages count as read only when the shown conversation has some and the window is
      // active. The MarkRead below leads to a later Changed and Refresh, in which the count is 0,
      // so the refreshes do not loop.
      readShown = entry.Unread > 0 && isActiveWindow();
    }
  }
  // The bulletins entry always comes last, after every peer.
  auto* bulletins = new QListWidgetItem(Ascii(BulletinsLabel(book)), m_peers);
  bulletins->setData(kBulletinsRole, true);
  bulletins->setToolTip(tr("Bulletins and announcements heard"));
  if (m_bulletins) m_peers->setCurrentItem(bulletins);
  m_peers->verticalScrollBar()->setValue(scrolled);
  // The book tells when the count changed; the list follows then.
  if (readShown) m_service.MarkRead(m_peer.toStdString());
}

void TMessagesWindow::FillRows() {
  const tarvik::messaging::TMessageBook& book = m_service.Book();
  std::vector<TConversationRow> rows;
  // The columns get new headers each time, because a bulletin's second and fourth columns hold its
  // sender and its kind.
  if (m_bulletins) {
    rows = BulletinRows(book);
    m_rows->setHorizontalHeaderLabels({tr("Time"), tr("From"), tr("Text"), tr("Kind")});
  } else {
    if (!m_peer.isEmpty()) rows = ConversationRows(book, m_peer.toStdString());
    m_rows->setHorizontalHeaderLabels({tr("Time"), tr("Direction"), tr("Text"), tr("State")});
  }
  // Row count set first; setItem then replaces each cell's item outright.
  m_rows->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < m_rows->rowCount(); ++row) {
    const TConversationRow& shown = rows[static_cast<std::size_t>(row)];
    const std::array<QString, kColumns> cells = {Ascii(shown.Time), RowWord(shown.Direction), AprsText(shown.Text),
                                                 RowWord(shown.State)};
    for (int column = 0; column < kColumns; ++column) {
      const QString& cell = cells[static_cast<std::size_t>(column)];
      auto* item = new QTableWidgetItem(cell);
      // The time cell's tooltip is the full UTC date; every other cell's tooltip repeats its text,
      // so a long text cut short by the column can still be read.
      item->setToolTip(column == 0 ? Ascii(shown.When) : cell);
      if (shown.Unread) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      m_rows->setItem(row, column, item);
    }
  }
  // Rows run oldest first, so the newest row sits at the bottom.
  m_rows->scrollToBottom();
}

void TMessagesWindow::PeerChosen() {
  QListWidgetItem* item = m_peers->currentItem();
  // Nothing is chosen, so the previous choice stays as it was.
  if (!item) return;
  m_refusal->clear();
  m_bulletins = item->data(kBulletinsRole).toBool();
  // The bulletins item has no peer role, and m_peer is emptied for it.
  m_peer = m_bulletins ? QString() : item->data(kPeerRole).toString();
  if (!m_bulletins) {
    // The next Send goes to the conversation now shown.
    m_to->setText(m_peer);
    // The book says when this changed the unread count; the list follows then.
    m_service.MarkRead(m_peer.toStdString());
  }
  // Only the rows are refilled here; the list's bold type and counts follow when the service's
  // Changed triggers a Refresh.
  FillRows();
}

void TMessagesWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Refresh through FillPeers marks the shown conversation read once the window is active.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Refresh();
}

void TMessagesWindow::UpdateSendButton() {
  // Mirrors Send's early return, so a click never leads to a silent no-op.
  m_send->setEnabled(!m_to->text().trimmed().isEmpty() && !m_text->text().trimmed().isEmpty());
}

}  // namespace standin
