// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line text for the status bar that takes the room the bar gives it:
// what does not fit ends in "…", and the whole text is the tooltip.
#pragma once

#include <QWidget>

namespace standin {

class TElidedLabel final : public QWidget {
 public:
  explicit TElidedLabel(QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return m_text; }
  // The text as it is drawn at the label's present width.
  QString Shown() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_text;
};

}  // namespace standin
