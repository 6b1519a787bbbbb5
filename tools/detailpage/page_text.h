#pragma once
// Filling the page pieces and writing a page file.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

// One argument of a piece: a Shift-JIS text for %s or a number for %d.
struct PieceArg {
    PieceArg(std::string_view text) : text(text) {}
    PieceArg(const std::string &text) : text(text) {}
    PieceArg(const char *text) : text(text) {}
    PieceArg(int number) : isNumber(true), number(number) {}
    std::string_view text;
    bool isNumber = false;
    int number = 0;
};

// Appends piece (UTF-8 source text, written in Shift-JIS) to page with its arguments filled in:
// %s and %d take the next argument, %% is "%", a "%" before anything else stays as it is. Throws
// std::logic_error when the arguments do not fit the piece.
void Page_Append(std::string &page, std::string_view piece, std::initializer_list<PieceArg> args = {});

// The text escaped for an attribute value or element content (& < > "), so that a path or a name
// cannot open markup of its own. Shift-JIS in and out.
std::string Page_Escape(std::string_view cp932Text);

// Writes page as the file, every line feed not already preceded by a carriage return as CR LF,
// through the suite's one writer: a page is either the new one or the old one. 0, or the errno of the
// step that failed.
int Page_Write(const std::filesystem::path &file, std::string_view page);
