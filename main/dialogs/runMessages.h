#pragma once
// The messages the unification and translated-word runs of the text window show, each in one place.

#include "platform/host/prompter.h"

#include <QString>

#include <cstdint>

// The stop question of the runs over parts: Yes ends every part, No only the current one.
host::Message Run_StopQuestion();

// A failure the user must see (error icon, OK, title "メッセージ").
host::Message Run_ErrorMessage(const QString &text);

// A part file that could not be read or written; path on a second line.
host::Message Run_WorkFileFailure(const QString &path);

// Occurrences a unification left because the document had changed at their place (title "メッセージ").
host::Message Run_SkippedMessage(int32_t skipped);
