#pragma once
// What the Word window tells the user under its messages when the document layer refuses a file: the
// reason in the program's own words, shown as the message's detail; after a failed conversion, followed
// by the converter's own account of it (Document::conversionFailure).

#include "platform/wordlayer/document.h"

#include <QString>

QString Word_OpenFailureText(wordlayer::OpenStatus status, const QString &conversionFailure = QString());
// After doc.saveAs(path) answered status: for a file that could not be written, the path the user chose
// and the system's reason (Document::writeFailure) on the lines below the reason.
QString Word_SaveFailureText(wordlayer::SaveStatus status, const QString &path, const wordlayer::Document &doc);
