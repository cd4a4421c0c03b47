// SPDX-License-Identifier: GPL-3.0-or-later
// The own station's conversations kept in the history: each message of the
// book as the history's record of it and back, and the two steps the host
// takes with them - keeping what changed, and restoring the newest at start.
//
// The stored state numbers are fixed here, apart from the book's enumeration,
// so that a history written by one version reads the same in the next.
#pragma once

#include <string_view>

#include "history/HistoryMessages.h"
#include "messaging/MessageBook.h"

namespace tarvik {
class THistoryStore;
}

namespace standin {

// The history's record of `message` of the own call `own` (upper-cased).
tarvik::THistoryMessage ToHistory(const tarvik::messaging::TMessage& message, std::string_view own);
// The message a record stands for. A state number this version does not know
// reads as "received" for a message heard and "no answer" for one written,
// so that nothing goes on the air on a guess.
tarvik::messaging::TMessage FromHistory(const tarvik::THistoryMessage& kept);

// Writes the messages the book changed since the last call. Throws THistoryError.
void KeepChanged(tarvik::messaging::TMessageBook& book, std::string_view own, tarvik::THistoryStore& store);
// Gives the book the newest messages kept for `own`, as many as it holds.
// Throws THistoryError.
void RestoreKept(tarvik::messaging::TMessageBook& book, std::string_view own, tarvik::THistoryStore& store);

}  // namespace standin
