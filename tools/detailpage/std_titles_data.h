#pragma once
// The rows of the standard titles table as UTF-8 source text.

#include <cstddef>

namespace stdtitles {

struct QuotedTitle {
    const char *key;
    const char *title;
};

extern const char *const kStdKeys[];
extern const std::size_t kStdKeyCount;
extern const QuotedTitle kQuotedTitles[];
extern const std::size_t kQuotedTitleCount;

}  // namespace stdtitles
