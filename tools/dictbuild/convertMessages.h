#pragma once
// What a build-list row says about a source that cannot be converted, in its ｴﾗｰﾒｯｾｰｼﾞ cell.

#include "platform/excel/xlsbook.h"

#include <QString>

#include <cstdint>

// Why a book cannot be read: not a .xls book, protected, without a sheet, damaged or unreadable.
QString BookErrorMessage(excel::BookError error);
// A text source that cannot be read.
QString TextUnreadableMessage();
// A text saved as UTF-8 whose line (from 1) holds a character code page 932 lacks.
QString NotCp932LineMessage(int64_t line);
// The converted text could not be written into the work folder (a full disk, say): the system's reason.
QString WorkTextUnwritableMessage(const QString &reason);
