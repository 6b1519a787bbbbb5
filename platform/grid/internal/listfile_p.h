#pragma once
// What the list-file writer and reader share.
//
// Layout of a list file (format version 1), one JSON object:
//   magic, version, kind       what the file is
//   font                       {family, size}
//   formats                    array of cell formats; columns and cells name one by its index
//   columns                    array of {caption, width, hidden, format}
//   rows                       array of rows, each an array of cells from column 1 on (trailing plain
//                              empty cells left out); a cell is its text, or {text, index?, format?}
//                              when it holds a combo choice or a format of its own
//   rowHeights                 optional array of [row, points]
// A format is {type, locked?, maxLength?, multiLine?, minimum?, maximum?, items?, editable?, maxDrop?,
// caption?, fore?, back?} with the fields its type uses; colours are "#rrggbb".

#include "platform/grid/gridmodel.h"

#include <QLatin1String>
#include <QString>

#include <optional>

namespace grid::listfile {

inline const QString kMagic = QStringLiteral("TermaQV5 grid list");
inline constexpr qint64 kMaxFileBytes = 1024LL * 1024 * 1024;

QString typeName(CellType type);
std::optional<CellType> typeFromName(const QString &name);
QString colorName(const Rgb &color);
std::optional<Rgb> colorFromName(const QString &name);

}  // namespace grid::listfile
