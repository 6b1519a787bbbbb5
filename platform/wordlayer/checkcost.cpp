// Counting what a part will cost once parsed.

#include "platform/wordlayer/checkcost.h"

#include <string_view>

namespace wordlayer {

int64_t CheckCost::treeBytes() const
{
    return partBytes + (elements + texts) * kNodeBytes + attributes * kAttributeBytes;
}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Counts a stretch of UTF-8 text between tags: its UTF-16 units (two for a character of four bytes).
// Entities count their letters, which is more than they stand for.
void countText(std::string_view text, CheckCost &cost)
{
    int64_t units = 0;
    bool blank = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        blank = blank && isSpace(text[i]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        ++units;
        if (b >= 0xF0) ++units;
    }
    if (text.empty()) return;
    ++cost.texts;       // a node of the tree, blank or not (blanks are kept)
    if (blank) return;  // the indentation of a pretty-printed part is no text
    cost.chars += units;
}

// The attributes of a tag after its name: each '=' outside quoted values.
int64_t attributesOf(std::string_view tag)
{
    int64_t count = 0;
    char quote = 0;
    for (const char c : tag) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            ++count;
        }
    }
    return count;
}

std::string_view localName(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

CheckCost checkCostOf(const QByteArray &part)
{
    CheckCost cost;
    cost.partBytes = part.size();
    const std::string_view in(part.constData(), static_cast<std::size_t>(part.size()));
    std::size_t pos = 0;
    while (pos < in.size()) {
        const std::size_t open = in.find('<', pos);
        countText(in.substr(pos, open == std::string_view::npos ? std::string_view::npos : open - pos), cost);
        if (open == std::string_view::npos) break;
        // The tag, to its '>' outside quoted values.
        std::size_t end = open + 1;
        char quote = 0;
        for (; end < in.size(); ++end) {
            const char c = in[end];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        const std::string_view tag = in.substr(open + 1, end - open - 1);
        pos = end + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        if (tag[0] == '/') continue;
        ++cost.elements;
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !isSpace(tag[nameEnd]) && tag[nameEnd] != '/') ++nameEnd;
        const std::string_view name = localName(tag.substr(0, nameEnd));
        const int64_t attributes = attributesOf(tag.substr(nameEnd));
        cost.attributes += attributes;
        if (name == "p" || name == "tr") ++cost.paragraphs;
        if (name == "tc") ++cost.cells;
    }
    return cost;
}

}  // namespace wordlayer
