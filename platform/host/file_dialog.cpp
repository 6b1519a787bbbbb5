#include "platform/host/file_dialog.h"

#include <QRegularExpression>

namespace host {

QString toolkitFilter(const QString &pairs)
{
    if (pairs.isEmpty()) return {};
    const QStringList parts = pairs.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
        for (QString &p : list) {
            p = p.trimmed();
            if (p == u"*.*") p = u"*"_qs;
        }
        if (list.isEmpty()) list << u"*"_qs;
        // The toolkit reads the patterns from the last parentheses of an entry, so the description
        // keeps whatever it shows and the real patterns follow it.
        entries << parts[i] + u" ("_qs + list.join(u' ') + u')';
    }
    return entries.join(u";;");
}

namespace {

// The patterns of a toolkit entry, read from its last parentheses as the toolkit reads them.
QStringList entryPatterns(const QString &toolkitEntry)
{
    static const QRegularExpression lastPatterns(uR"(\(([^()]*)\)\s*$)"_qs);
    const QRegularExpressionMatch patterns = lastPatterns.match(toolkitEntry);
    if (!patterns.hasMatch()) return {};
    return patterns.captured(1).split(u' ', Qt::SkipEmptyParts);
}

}  // namespace

QString nameUnderFilter(const QString &name, const QString &toolkitEntry)
{
    if (name.isEmpty()) return name;
    const QString first = entryPatterns(toolkitEntry).value(0);
    static const QRegularExpression oneSuffix(uR"(^\*\.([^.*?\[\]]+)$)"_qs);
    const QRegularExpressionMatch suffix = oneSuffix.match(first);
    if (!suffix.hasMatch()) return name;
    // A leading dot starts a hidden name, not a suffix.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    if (dot > 0 && name.mid(dot + 1).compare(suffix.captured(1), Qt::CaseInsensitive) == 0) return name;
    return stem + u'.' + suffix.captured(1);
}

qsizetype filterTakingName(const QString &name, const QStringList &toolkitEntries)
{
    if (name.isEmpty()) return -1;
    for (qsizetype i = 0; i < toolkitEntries.size(); ++i) {
        for (const QString &pattern : entryPatterns(toolkitEntries[i])) {
            const QRegularExpression taking(QRegularExpression::wildcardToRegularExpression(pattern),
                                            QRegularExpression::CaseInsensitiveOption);
            if (taking.match(name).hasMatch()) return i;
        }
    }
    return -1;
}

std::optional<QString> ScriptedFileDialog::choose(const FileRequest &request)
{
    requested.push_back(request);
    if (answers.empty()) return std::nullopt;
    const bool chosen = answers.front().has_value();
    const QString path = chosen ? *answers.front() : QString();
    answers.pop_front();
    if (!chosen) return std::nullopt;
    return path;
}

}  // namespace host
