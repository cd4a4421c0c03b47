// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/PageSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <exception>

#include "app/pages/ExitFilter.h"
#include "stations/Intake.h"

namespace tarvik {

namespace {

// The widest text a number box shows in full, and the room for its frame.
constexpr const char* kNumberBoxDigits = "00000";
constexpr int kNumberBoxFramePixels = 12;

}  // namespace

void SetHint(QWidget* widget, const QString& hint) {
  widget->setStatusTip(hint);
  widget->setToolTip(hint);
}

void SetNumberBoxWidth(QLineEdit* box) {
  // The cap is the horizontal advance of five zero digits in the box's own font, plus 12 pixels
  // for the frame. Only the maximum width is set, so a layout may still make the box narrower.
  box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QString::fromLatin1(kNumberBoxDigits)) +
                       kNumberBoxFramePixels);
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked, const QString& hint) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  SetHint(box, hint);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  SetHint(button, hint);
  return button;
}

bool IsCurrentPage(const QWidget& page) {
  // A page control keeps its pages in a stack of its own.
  const auto* stack = qobject_cast<const QStackedWidget*>(page.parentWidget());
  // A page with no parent, or whose parent is not a QStackedWidget, never counts as shown.
  return stack != nullptr && stack->currentWidget() == &page;
}

void WatchExit(QLineEdit* box, std::function<void()> onExit) {
  // Each call installs one more filter, so a box watched twice calls both handlers.
  // StopExitWatches assumes the filter's parent is the box it watches.
  box->installEventFilter(new TExitFilter(box, std::move(onExit)));
}

void StopExitWatches(const QObject& window) {
  for (QObject* child : window.findChildren<QObject*>()) {
    // findChildren searches the whole tree under `window`, so boxes on every page are reached. The
    // filters are only taken off their boxes here; they are not deleted.
    if (auto* filter = dynamic_cast<TExitFilter*>(child)) filter->parent()->removeEventFilter(filter);
  }
}

void TPageLog::LogProblems(const char* handler, const std::function<void()>& body) const {
  try {
    // Only std::exception is caught. Anything else passes on to the caller, for example to
    // Guarded.
    body();
  } catch (const std::exception& e) {
    AddLogLine(ProblemIn(handler, e.what()));
  }
}

void TPageLog::Guarded(const std::function<void()>& handler) const {
  // The application-wide handler: the error's message alone, one log line.
  try {
    handler();
  } catch (const std::exception& e) {
    Unhandled(e.what());
  } catch (...) {
    // Between the two catch clauses nothing thrown by `handler` leaves this call.
    Unhandled("Unknown error");
  }
}

}  // namespace tarvik
