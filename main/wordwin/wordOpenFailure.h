#pragma once
// Why the document layer refused to open a file, in the program's own words: the Word window shows it
// as the detail of its message, termscan after the file's path. After a failed conversion the
// converter's own account follows it, after a file too large its size and the limit it passes. The
// same for a term check that passed the memory of its document.

#include "platform/wordlayer/document.h"
#include "platform/wordlayer/runbound.h"

#include <QString>

QString Word_OpenFailureText(wordlayer::OpenStatus status, const wordlayer::Document &doc);

// A term check that passed the memory its document may take, and was undone: the message, and as its
// detail how much the document held and the check needed beside the limit.
extern const QString Word_CheckTooLarge;
QString Word_CheckTooLargeText(const wordlayer::RunBound &bound);
