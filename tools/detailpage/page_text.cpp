/*
 * Builds page text in Shift-JIS from UTF-8 pieces that hold printf-like placeholders, escapes
 * markup characters, and writes finished pages with CR LF line ends. Page_Append converts each
 * piece first and then fills %s and %d from its arguments in order, checking both their kind and
 * their count. Page_Escape walks the text one Shift-JIS character at a time, so only single-byte
 * characters are ever replaced. A caller builds a page with repeated Page_Append calls and hands
 * the whole text to Page_Write, which converts the line ends through withCrLf before the host
 * writer saves it.
 */
#include "tools/detailpage/page_text.h"

#include <stdexcept>

#include "platform/cp932/cp932.h"
#include "platform/host/whole_file.h"

void Page_Append(std::string &page, std::string_view piece, std::initializer_list<PieceArg> args)
{
    // Placeholders are searched in the converted bytes; argument texts are appended unconverted,
    // so they must already be Shift-JIS.
    const std::string format = cp932::fromUtf8(piece);
    auto next = args.begin();
    // Hands out the arguments strictly in order. It throws when none is left or when the next one
    // is of the other kind, so "%d" given a text throws.
    auto take = [&](bool number) -> const PieceArg & {
        if (next == args.end() || next->isNumber != number) throw std::logic_error("page piece arguments");
        return *next++;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A percent sign is never the second byte of a double-byte character.
        if (c != '%' || i + 1 >= format.size()) {
            page += c;
            continue;
        }
        switch (format[i + 1]) {
        case 's':
            page += take(false).text;
            ++i;
            break;
        case 'd':
            page += std::to_string(take(true).number);
            ++i;
            break;
        case '%':
            page += '%';
            ++i;
            break;
        // For an unknown letter only the '%' is appended and i is not advanced, so the letter is
        // copied on the next pass. For example, "50%," stays "50%,".
        default: page += '%'; break;
        }
    }
    // Arguments left over after the whole piece throw as well, so a piece with fewer placeholders
    // than arguments is caught.
    if (next != args.end()) throw std::logic_error("page piece arguments");
}

std::string Page_Escape(std::string_view cp932Text)
{
    std::string out;
    out.reserve(cp932Text.size());
    for (std::size_t i = 0; i < cp932Text.size();) {
        // A double-byte character is copied whole. The replacements below only look at single-byte
        // characters, so they never split a character.
        const std::size_t length = cp932::charLength(cp932Text, i);
        if (length == 1) {
            switch (cp932Text[i]) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += cp932Text[i]; break;
            }
        } else {
            out.append(cp932Text.substr(i, length));
        }
        i += length;
    }
    return out;
}

namespace {

std::string withCrLf(std::string_view text)
{
    std::string out;
    // Reserves room for about one added CR per 16 bytes; the string still grows past this when
    // more are needed.
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A LF already preceded by a CR is left alone, and a LF at index 0 always gets one. For
        // example, "a\nb\r\n" becomes "a\r\nb\r\n".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace

int Page_Write(const std::filesystem::path &file, std::string_view page)
{
    // A link in the data folder is not the user's: the page replaces it.
    return host::saveWholeFile(file, withCrLf(page), host::Links::Replace);
}
