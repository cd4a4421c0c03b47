// SPDX-License-Identifier: GPL-3.0-or-later
// Tells assistive technology (a screen reader) what the user would otherwise
// only see: a message that arrived, a feed that was lost, a refusal in the
// status bar. Each is raised as an alert on the widget that shows it, which
// screen readers speak whatever has the focus.
#pragma once

#include <QStatusBar>
#include <QString>
#include <QWidget>

namespace widgets {

// Raises `text` as an alert on `source`; its accessible description holds the
// latest text, for a reader that asks again. Empty text says nothing.
void Announce(QWidget& source, const QString& text);

// Every message `bar` shows from now on is announced as it appears.
void AnnounceMessages(QStatusBar& bar);

}  // namespace widgets
