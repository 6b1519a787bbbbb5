#pragma once
// What a printout of a grid looks like: the print settings a grid carries, and the header and footer
// codes. These codes shape a header or footer text:
//   /fn"name"   font family            /fz"size"   font size in points
//   /fb1 /fb0   bold on / off          /l /c /r    what follows goes to the left, centre or right
//   /n          ends a line            /p          the page number
//   //          a "/" printed as such
// A "/" that starts no code is printed as it stands. A value taken from data (a path, a name) must go
// through escapeHeaderText before it is placed into a header, so that it prints literally.

#include <QString>

#include <cstdint>
#include <vector>

namespace grid {

enum class PageOrientation { Portrait, Landscape };

enum class PrintExtent {
    UsedArea,  // up to the last row and column that hold data
    WholeGrid  // every row and column up to maxRows and maxCols
};

struct PrintSettings {
    int32_t marginTopTwips = 720, marginBottomTwips = 720;  // 1440 twips make an inch
    int32_t marginLeftTwips = 720, marginRightTwips = 720;
    QString jobName;
    QString header;             // header codes
    QString footer;             // header codes
    QString abortPrompt;        // question asked when the user stops a running print
    bool columnHeaders = true;  // print the captions of row 0
    bool rowHeaders = true;     // print the row numbers
    bool gridLines = true;
    bool border = true;        // a frame around the printed grid
    bool shadeHeaders = true;  // grey background under captions and row numbers
    bool colour = false;       // false: black on white whatever the cells say
    int32_t pageFrom = 0;      // first page to print, 0: from the first
    int32_t pageTo = 0;        // last page to print, 0: to the last
    PrintExtent extent = PrintExtent::UsedArea;
    PageOrientation orientation = PageOrientation::Portrait;
};

// One run of header text in one font.
struct HeaderRun {
    QString text;
    QString fontFamily;   // empty: the grid's font
    double fontSize = 0;  // 0: the grid's font size
    bool bold = false;
    bool pageNumber = false;  // the run stands for the page number (text is empty)
};

// One printed line of a header or footer: what goes to its left, centre and right. endStyle is the
// font in force where the line ends; an empty line is as tall as that font.
struct HeaderLine {
    std::vector<HeaderRun> left, centre, right;
    HeaderRun endStyle;
};

// Splits a header text into lines. Font, size and bold carry over from line to line; each line starts
// on the left.
std::vector<HeaderLine> parseHeaderCodes(const QString &codes);

// The text with each "/" doubled, so that it prints as it stands inside a header.
QString escapeHeaderText(const QString &text);

// The text of a run list with page numbers filled in (for tests and for measuring).
QString headerRunsText(const std::vector<HeaderRun> &runs, int page);

}  // namespace grid
