// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/StationInfoPanel.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "standin/map/HeardByMenu.h"

namespace standin {

namespace {

// Converts the description's strings, which are passed on as std::string, for the widgets.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// The row names the station's description uses, for the catalogue: the panel
// shows each in the user's language (the values stay as they were made).
[[maybe_unused]] constexpr const char* kRowNames[] = {
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Course"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Speed"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Altitude"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Sent by"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Last heard"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Packets"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Position"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Distance"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Path"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Came by"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "PHG"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Comment"),
    QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "Weather"),
};

// The values that are whole fixed phrases; any other (a number, a path, a
// comment) is shown as made.
QString Value(const std::string& value) {
  // The English texts DescribeStation writes; QT_TRANSLATE_NOOP also lists them in the catalogue
  // under this class's context.
  static constexpr std::array kPhrases = {
      QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "none heard"),
      QT_TRANSLATE_NOOP("standin::TStationInfoPanel", "set your own position in Settings"),
  };
  // A value is translated only when it equals a phrase exactly. A phrase inside a longer value, or
  // any other value, stays as made.
  for (const char* phrase : kPhrases)
    if (value == phrase) return QCoreApplication::translate("standin::TStationInfoPanel", phrase);
  return Text(value);
}

}  // namespace

// Builds the title row with its close button, the symbol line, a scrolling form for the rows and a
// grid of buttons. Each button calls its callback only when one is set, so an unset callback
// leaves the button doing nothing.
TStationInfoPanel::TStationInfoPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("pnlStationInfo"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  m_title = new QLabel(this);
  m_title->setObjectName(QStringLiteral("lblInfoTitle"));
  QFont big = m_title->font();
  big.setBold(true);
  // The title is 1.3 times the panel's font size and bold, and can be selected for copying.
  big.setPointSizeF(big.pointSizeF() * 1.3);
  m_title->setFont(big);
  m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* close = new QToolButton(this);
  close->setObjectName(QStringLiteral("btnInfoClose"));
  close->setText(QStringLiteral("\u00D7"));
  close->setToolTip(tr("Close"));
  connect(close, &QToolButton::clicked, this, [this] {
    if (OnClose) OnClose();
  });
  head->addWidget(m_title, 1);
  head->addWidget(close);
  layout->addLayout(head);
  m_symbol = new QLabel(this);
  layout->addWidget(m_symbol);

  auto* scroll = new QScrollArea(this);
  // The form widens with the scroll area, so the wrapped values fill the panel's width.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget(scroll);
  m_rows = new QFormLayout(body);
  // Each label stays beside its value. Long values wrap inside their own labels instead, through
  // setWordWrap in Show.
  m_rows->setRowWrapPolicy(QFormLayout::DontWrapRows);
  m_rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll->setWidget(body);
  layout->addWidget(scroll, 1);

  auto* buttons = new QGridLayout;
  // Makes a named button owned by the panel in the grid cell given, and returns it so its signal
  // can be connected.
  const auto button = [this, buttons](const char* name, const QString& text, int row, int column) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    buttons->addWidget(b, row, column);
    return b;
  };
  connect(button("btnInfoCentre", tr("Centre"), 0, 0), &QPushButton::clicked, this, [this] {
    if (OnCentre) OnCentre();
  });
  m_follow = button("btnInfoFollow", tr("Follow"), 0, 1);
  // Follow stays down while following. toggled passes on the new state, and it also fires when
  // SetFollowing changes it.
  m_follow->setCheckable(true);
  connect(m_follow, &QPushButton::toggled, this, [this](bool on) {
    if (OnFollow) OnFollow(on);
  });
  connect(button("btnInfoCopy", tr("Copy position"), 1, 0), &QPushButton::clicked, this, [this] {
    if (OnCopy) OnCopy();
  });
  connect(button("btnInfoReport", tr("Full report"), 1, 1), &QPushButton::clicked, this, [this] {
    if (OnReport) OnReport();
  });
  QPushButton* heardBy = button("btnInfoHeardBy", tr("Heard by"), 2, 0);
  heardBy->setToolTip(tr("Lines to the receivers that heard this station directly, from the history"));
  // The menu is owned by the button and given through setMenu, so pressing "Heard by" opens the
  // choices. AddHeardByChoices fills it, and each choice hands its window to OnHeardBy.
  m_heardBy = new QMenu(heardBy);
  AddHeardByChoices(*m_heardBy, tarvik::TNetworkWindow::Day, [this](tarvik::TNetworkWindow window) {
    if (OnHeardBy) OnHeardBy(window);
  });
  heardBy->setMenu(m_heardBy);
  layout->addLayout(buttons);
  // The panel stays hidden until the first Show.
  hide();
}

// Only marks the choice in the menu; OnHeardBy is not called.
void TStationInfoPanel::SetHeardByWindow(tarvik::TNetworkWindow window) { CheckHeardByChoice(*m_heardBy, window); }

// Replaces the whole text each time: the title, the symbol and then every row.
void TStationInfoPanel::Show(const TStationInfo& info) {
  m_title->setText(Text(info.Title));
  m_symbol->setText(Text(info.Symbol));
  while (m_rows->rowCount() > 0) m_rows->removeRow(0);
  for (const auto& [label, value] : info.Rows) {
    auto* text = new QLabel(Value(value));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Labels are looked up by their English text, which kRowNames puts in the catalogue under this
    // context; a colon follows each one.
    m_rows->addRow(tr(label.c_str()) + QLatin1Char(':'), text);
  }
  // raise puts the panel above the sibling widgets it may overlap.
  show();
  raise();
}

// Matches the label the way Show wrote it, translated and followed by a colon, so callers pass the
// English name. The first match wins, and rows whose cells are not labels are passed over.
QString TStationInfoPanel::RowText(const QString& label) const {
  for (int row = 0; row < m_rows->rowCount(); ++row) {
    const auto* name = qobject_cast<QLabel*>(m_rows->itemAt(row, QFormLayout::LabelRole)->widget());
    const auto* value = qobject_cast<QLabel*>(m_rows->itemAt(row, QFormLayout::FieldRole)->widget());
    if (name && value && name->text() == tr(label.toUtf8().constData()) + QLatin1Char(':')) return value->text();
  }
  return {};
}

}  // namespace standin
