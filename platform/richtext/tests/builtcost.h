#pragma once
// What the loader builds of a document file, counted the way its estimate counts (loadcost.h): the
// RTF reader's result, or the decoded text's lines. The tests and the fuzz targets hold the estimate
// to never counting less.

#include "platform/richtext/loadcost.h"
#include "platform/richtext/internal/plaintext.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"

#include <QStringList>

#include <algorithm>
#include <string_view>

namespace richtext_test {

inline richtext::LoadCost builtFrom(const QByteArray &file, richtext::FileType type)
{
    using namespace richtext;
    LoadCost built;
    built.bytes = file.size();
    if (type == FileType::Text) {
        const QStringList lines = decodePlainText(file).text.split(QStringLiteral("\r\n"));
        built.lines = lines.size() - 1;
        for (const QString &line : lines) {
            built.chars += line.size();
            built.longestLine = std::max<int64_t>(built.longestLine, line.size());
        }
        return built;
    }
    const RtfReadResult read =
        readRtf(std::string_view(file.constData(), static_cast<std::size_t>(file.size())), QStringLiteral("Mincho"));
    return loadCostOf(read, file.size());
}

// True when every count of bound is at least that of built; an RTF file's longest paragraph and its
// formats are counted from what is built only.
inline bool bounds(const richtext::LoadCost &bound, const richtext::LoadCost &built, richtext::FileType type)
{
    return bound.chars >= built.chars && bound.lines >= built.lines && bound.runs >= built.runs &&
           bound.fonts >= built.fonts && bound.colors >= built.colors &&
           (type == richtext::FileType::RTF || bound.longestLine >= built.longestLine);
}

}  // namespace richtext_test
