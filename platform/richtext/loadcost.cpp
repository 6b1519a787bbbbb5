// Counting what a document file will cost once loaded.

#include "platform/richtext/internal/loadcost.h"

#include "platform/richtext/richtextbox.h"

#include <cstring>

namespace richtext {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Line feeds, and carriage returns not followed by one.
int64_t textLines(const char *p, int64_t n)
{
    int64_t lines = 0;
    for (int64_t i = 0; i < n; ++i) {
        if (p[i] == '\n' || (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n'))) ++lines;
    }
    return lines;
}

// The control word \par (not \pard or any longer word) wherever it stands; a \par inside a skipped
// group is counted too, which errs on the safe side.
int64_t rtfParagraphs(const char *p, int64_t n)
{
    int64_t count = 0;
    for (const char *at = p, *end = p + n; (at = static_cast<const char *>(std::memchr(at, '\\', end - at)));) {
        if (end - at >= 4 && std::memcmp(at, "\\par", 4) == 0 && (end - at == 4 || !isLetter(at[4]))) ++count;
        // A doubled backslash is a literal one, which must not start the next word.
        at += (end - at >= 2 && at[1] == '\\') ? 2 : 1;
    }
    return count;
}

}  // namespace

LoadCost loadCostOf(const QByteArray &file, FileType type)
{
    LoadCost cost;
    cost.bytes = file.size();
    cost.lines =
        type == FileType::RTF ? rtfParagraphs(file.constData(), file.size()) : textLines(file.constData(), file.size());
    return cost;
}

}  // namespace richtext
