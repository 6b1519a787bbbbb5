#include "platform/host/file_dialog.h"

namespace host {

QString toolkitFilter(const QString &pairs)
{
    if (pairs.isEmpty())
        return {};
    const QStringList parts = pairs.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
        for (QString &p : list) {
            p = p.trimmed();
            if (p == u"*.*")
                p = u"*"_qs;
        }
        if (list.isEmpty())
            list << u"*"_qs;
        // The toolkit reads the patterns from the last parentheses of an entry, so the description
        // keeps whatever it shows and the real patterns follow it.
        entries << parts[i] + u" ("_qs + list.join(u' ') + u')';
    }
    return entries.join(u";;");
}

std::optional<QString> ScriptedFileDialog::choose(const FileRequest &request)
{
    requested.push_back(request);
    if (answers.empty())
        return std::nullopt;
    const bool chosen = answers.front().has_value();
    const QString path = chosen ? *answers.front() : QString();
    answers.pop_front();
    if (!chosen)
        return std::nullopt;
    return path;
}

}  // namespace host
