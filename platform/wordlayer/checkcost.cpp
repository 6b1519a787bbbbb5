// Counting what a Word document will cost once open and checked.

#include "platform/wordlayer/checkcost.h"

#include <string_view>

namespace wordlayer {

int64_t CheckCost::memoryBytes() const
{
    return partBytes * kPerPartByte + elements * kPerElement + paragraphs * kPerParagraph + chars * kPerChar +
           hits() * kPerHit;
}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The UTF-16 units of a stretch of UTF-8 text that is not blank (the indentation of a pretty-printed
// part is no text): a unit for each byte that starts a character, two for one of four bytes. Entities
// count their letters, which is more than they stand for.
int64_t unitsOf(std::string_view text)
{
    int64_t units = 0;
    bool blank = true;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) ++units;
        if (b >= 0xF0) ++units;
        blank = blank && isSpace(c);
    }
    return blank ? 0 : units;
}

}  // namespace

CheckCost checkCostOf(const QByteArray &mainPart)
{
    CheckCost cost;
    cost.partBytes = mainPart.size();
    const std::string_view in(mainPart.constData(), static_cast<std::size_t>(mainPart.size()));
    std::size_t pos = 0;
    while (pos < in.size()) {
        const std::size_t open = in.find('<', pos);
        cost.chars += unitsOf(in.substr(pos, open == std::string_view::npos ? std::string_view::npos : open - pos));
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
        if (tag.empty() || tag[0] == '/' || tag[0] == '?' || tag[0] == '!') continue;
        ++cost.elements;
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !isSpace(tag[nameEnd]) && tag[nameEnd] != '/') ++nameEnd;
        std::string_view name = tag.substr(0, nameEnd);
        if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
        if (name == "p" || name == "tr") ++cost.paragraphs;
    }
    return cost;
}

}  // namespace wordlayer
