// SPDX-License-Identifier: GPL-3.0-or-later
// Labels whose text colour is chosen for its meaning (a red link, a red
// warning) drawn in a shade of that colour that reads on the window behind
// them, light or dark: the colour asked for stays what the label reports.
#pragma once

#include <QLabel>

namespace widgets {

// From a label's paintEvent: draws its plain text in its WindowText colour
// made readable on its background (theme::ReadableOn). False, drawing
// nothing, when the colour reads as it is or the text is rich: QLabel's own
// painting then does.
bool PaintReadable(QLabel& label);

// A label for a refusal or a warning: red, and readable in either theme.
class TWarningLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TWarningLabel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace widgets
