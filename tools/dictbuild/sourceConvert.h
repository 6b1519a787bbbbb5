#pragma once
// Turning the sources of the build list into the text the dictionary library builds from: a code page
// 932 tab-separated text, narrowed to half width, in the work folder.

#include <QString>

#include <cstdint>
#include <vector>

class clsNarrow;

namespace grid {
class GridModel;
}

// Per build-list row (index 0 unused): the number of data rows of its prepared book (the sheet rows
// from row 3 to its last used row), 0 for text sources, unticked rows and books that cannot be read.
// Ticked book sources are first copied into the work folder (replacing an older copy), so that the
// count and the later conversion read one and the same state of the book.
std::vector<int32_t> PrepareSources(grid::GridModel &list, const QString &workFolder);

enum class ConvertError {
    None,
    NoSource,    // no file at the source path
    CannotRead,  // the source (or its copy) cannot be read, or is no .xls book
    NotCp932,    // a text saved as UTF-8 holds a character code page 932 lacks
    CannotWrite  // the converted text cannot be written
};

struct ConvertResult {
    QString path;  // the converted text; empty when there is no source
    ConvertError error = ConvertError::None;
    QString message;  // what is wrong with the source, for the row; empty when nothing is
    ConvertResult() = default;
    ConvertResult(QString path_, ConvertError error_, QString message_ = QString())
        : path(std::move(path_)), error(error_), message(std::move(message_))
    {
    }
    explicit operator bool() const { return error == ConvertError::None; }
};

// Converts one source into its text in the work folder (WorkTextPath), deleting an older text first, so
// that a failed conversion never leaves a previous text behind.
//
// A book (".xls"): the first sheet of its copy in the work folder (of the source itself when there is
// no copy) as tab-separated text, line n being sheet row n. With noYakugoFlg 1, every empty Japanese
// standard notation (column B) and English standard notation 1 (column E) of rows 3 to the last used row
// gets the mark "*?!" and its row number ("*?!12"); a cell of blanks only counts as empty. The marks
// live only in the text. A text source (any other name) is taken byte for byte, without marks, unless
// it was saved as UTF-8 (cp932::textFileAsCp932): then it is read as UTF-8, and refused when a line
// holds a character code page 932 lacks, which the dictionary could not hold.
// Then the whole text is narrowed by narrow and written as code page 932.
ConvertResult ConvertSource(const QString &source, const QString &workFolder, int16_t noYakugoFlg,
                            const clsNarrow &narrow);
