// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's pages share: a control's hint, the width of the small
// number boxes, check boxes and buttons made alike, an edit box's exit, whether
// a page is the one shown, how a handler reports a failure, and the station
// store and host connection every page works on.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "host/Oxbel32_TLB.h"
#include "stations/StationStore.h"
#include "stations/circles/MapSource.h"

class QCheckBox;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace tarvik {

// A control's hint: its tooltip, and the text the hint bar shows while the
// mouse is over it.
void SetHint(QWidget* widget, const QString& hint);
// An edit box just wide enough for a number of five digits.
void SetNumberBoxWidth(QLineEdit* box);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked, const QString& hint);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint);

// Whether `page` is the page its page control shows.
bool IsCurrentPage(const QWidget& page);

// Calls `onExit` when the focus leaves `box` for another control (see ExitFilter.h).
void WatchExit(QLineEdit* box, std::function<void()> onExit);
// Ends every exit watch under `window`. A window calls it before its members
// go: a box that loses the focus while it is deleted must not report an exit
// to handlers whose data is gone.
void StopExitWatches(const QObject& window);

// Where handlers report their failures: the packet log, and the
// application-wide handler that logs an error's message alone.
struct TPageLog {
  std::function<void(const std::string& text)> AddLogLine;
  std::function<void(const std::string& message)> Unhandled;

  // Runs a handler's body: an error is logged as "Problem in <handler>:
  // <message>" and ends the body there.
  void LogProblems(const char* handler, const std::function<void()>& body) const;
  // Runs a handler whose errors go to the application-wide handler.
  void Guarded(const std::function<void()>& handler) const;
};

// The window's host connection, made when the window is first shown and kept
// until it is destroyed; before and after, every use throws EHostNotConnected.
class THostLink {
 public:
  explicit THostLink(const std::unique_ptr<host::TclsOxb>& oxb) : m_oxb(oxb) {}
  host::TclsOxb& Oxb() const {
    if (!m_oxb) throw host::EHostNotConnected();
    return *m_oxb;
  }
  TOxbMapSource Map() const { return TOxbMapSource(Oxb()); }

 private:
  const std::unique_ptr<host::TclsOxb>& m_oxb;
};

// What every page works on.
struct TPageContext {
  TStationStore& Store;
  THostLink Host;
  TPageLog Log;
  // The window's status line, for what a command has to tell that is no failure.
  std::function<void(const QString& text)> ShowStatus;
};

}  // namespace tarvik
