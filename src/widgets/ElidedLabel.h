// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line label for status texts of any length: it shows as much as fits,
// with an ellipsis in the middle, and never widens its window. text() is the
// whole text.
#pragma once

#include <QLabel>

namespace widgets {

class TElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TElidedLabel(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace widgets
