#pragma once
// Why the document layer refused to open a file, in the program's own words: the Word window shows it
// as the detail of its message, termscan after the file's path. After a failed conversion the
// converter's own account follows it, after a file too large its size and the limit it passes.

#include "platform/wordlayer/document.h"

#include <QString>

QString Word_OpenFailureText(wordlayer::OpenStatus status, const wordlayer::Document &doc);
