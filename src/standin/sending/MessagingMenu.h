// SPDX-License-Identifier: GPL-3.0-or-later
// The host map window's share of messaging: a Messages menu ("Messages...",
// Ctrl+M, which opens the Messages window; "Send beacon now"; the beacon's
// line as it would go), "Messages: N unread" in the status bar while any wait,
// and the service's news (a message arrived, a beacon sent, a send refused)
// in the status bar's message.
#pragma once

namespace standin {

class TMapWindow;
class TMessagingService;

// Every connection made here ends with the window or the service, whichever goes first.
void AttachMessaging(TMapWindow& window, TMessagingService& service);

}  // namespace standin
