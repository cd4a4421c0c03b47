// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a replay file without ever waiting. The Feed setting is the user's
// text and may name a FIFO (whose open waits for a writer that may never
// come), a device that never ends (/dev/zero), a folder or a socket; only a
// regular file is replayed, and anything else is refused with the reason.
#pragma once

#include <QFile>
#include <QString>

namespace standin {

// Opens the regular file at `path` into `file` for reading; false, and
// `problem` says why ("cannot replay /x: it is a FIFO, not a regular file"),
// when it cannot be opened or is no regular file. Never blocks.
bool OpenReplayFile(QFile& file, const QString& path, QString& problem);

}  // namespace standin
