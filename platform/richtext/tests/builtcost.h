#pragma once
// What the loader builds of a document file, counted the way its estimate counts (loadcost.h): the
// RTF reader's fragment, or the decoded text's lines. The tests and the fuzz targets hold the estimate
// to never counting less.

#include "platform/richtext/internal/loadcost.h"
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
    built.lines = static_cast<int64_t>(read.fragment.paragraphs.size()) - 1;
    for (const Paragraph &p : read.fragment.paragraphs) {
        int64_t chars = 0;
        for (const TextRun &r : p.runs) chars += r.text.size();
        built.runs += static_cast<int64_t>(p.runs.size());
        built.chars += chars;
        built.longestLine = std::max(built.longestLine, chars);
    }
    return built;
}

// True when every count of bound is at least that of built.
inline bool bounds(const richtext::LoadCost &bound, const richtext::LoadCost &built)
{
    return bound.chars >= built.chars && bound.lines >= built.lines && bound.runs >= built.runs &&
           bound.longestLine >= built.longestLine;
}

}  // namespace richtext_test
